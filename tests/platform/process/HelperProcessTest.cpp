// The helper programs run under limits: each way a helper can go wrong ends as what it is, and a
// helper never outlives the program nor sees its secrets.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process/HelperProcess.h"

namespace {

proc::HelperRun shell(const QByteArray& script, const proc::HelperLimits& limits, const std::function<bool(const QByteArray&)>& onOutput = {})
{
    return proc::runHelper(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromUtf8(script)}, limits, onOutput);
}

TEST(HelperProcess, EachWayAHelperGoesWrongEndsAsWhatItIs)
{
    proc::HelperLimits limits;
    limits.timeoutMs = 1000;
    limits.memoryBytes = qint64(64) << 20;
    limits.largestReply = 4096;
    const struct {
        const char* script;
        proc::HelperEnd end;
        int exitCode;
    } cases[] = {
        {"printf done; exit 3", proc::HelperEnd::Finished, 3},
        {"kill -SEGV $$", proc::HelperEnd::Crashed, -1},
        {"exec sleep 30", proc::HelperEnd::TimedOut, -1},
        {"exec tail /dev/zero", proc::HelperEnd::TooMuchMemory, -1},
        {"exec yes", proc::HelperEnd::ReplyTooLarge, -1},
    };
    for (const auto& c : cases) {
        const proc::HelperRun run = shell(c.script, limits);
        EXPECT_EQ(run.end, c.end) << c.script;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
    }
    EXPECT_EQ(shell("printf done", limits).reply, QByteArray("done"));
    EXPECT_EQ(proc::runHelper(QStringLiteral("/no/such/helper"), {}, limits).end, proc::HelperEnd::NotStarted);
    // The caller may stop a helper as its reply comes.
    EXPECT_EQ(shell("printf x; exec sleep 30", limits, [](const QByteArray& soFar) { return soFar != "x"; }).end, proc::HelperEnd::Stopped);
}

// Whether a process is gone (or dead, waiting to be reaped by whoever inherited it), waiting a
// little for a kill to land.
bool goneSoon(const QByteArray& pid)
{
    for (int i = 0; i < 100; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        if (text.mid(text.lastIndexOf(')') + 2, 1) == "Z")
            return true;
        QThread::msleep(20);
    }
    return false;
}

// A helper may start programs of its own; however the helper ends (killed for a limit, or by
// itself), they end with it.
TEST(HelperProcess, WhatAHelperStartedEndsWithIt)
{
    proc::HelperLimits limits;
    limits.timeoutMs = 1000;
    limits.memoryBytes = qint64(64) << 20;
    limits.largestReply = 4096;
    QTemporaryDir dir;
    const struct {
        const char* ending;
        proc::HelperEnd end;
    } cases[] = {
        {"exec sleep 30", proc::HelperEnd::TimedOut},
        {"exec tail /dev/zero", proc::HelperEnd::TooMuchMemory},
        {"exec yes", proc::HelperEnd::ReplyTooLarge},
        {"exit 0", proc::HelperEnd::Finished},
    };
    for (const auto& c : cases) {
        const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
        QFile::remove(pidFile);
        const QByteArray script = "sleep 30 </dev/null >/dev/null 2>&1 & echo $! > '" + QFile::encodeName(pidFile) + "'; " + c.ending;
        EXPECT_EQ(shell(script, limits).end, c.end) << c.ending;
        QFile f(pidFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.ending;
        const QByteArray child = f.readAll().trimmed();
        ASSERT_FALSE(child.isEmpty()) << c.ending;
        EXPECT_TRUE(goneSoon(child)) << c.ending << ": the helper's child " << child.constData() << " still runs";
        if (!goneSoon(child))
            ::kill(child.toInt(), SIGKILL);
    }
}

// A helper that spins is ended by its processor time, told apart from a crash, long before the
// wall-clock time.
TEST(HelperProcess, AHelperThatSpinsIsEndedByItsProcessorTime)
{
    proc::HelperLimits limits;
    limits.timeoutMs = 60000;
    limits.cpuSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    const proc::HelperRun run = shell("while :; do :; done", limits);
    EXPECT_EQ(run.end, proc::HelperEnd::TooMuchProcessorTime);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST(HelperProcess, AHelperGetsNoSecretAndGoesWithTheProgram)
{
    qputenv("MOFAN_DB_PASSWORD", "secret");
    const QProcessEnvironment environment = proc::helperEnvironment();
    qunsetenv("MOFAN_DB_PASSWORD");
    EXPECT_FALSE(environment.contains(QStringLiteral("MOFAN_DB_PASSWORD")));
    for (const QString& name : environment.keys())
        EXPECT_FALSE(name.startsWith(QStringLiteral("MOFAN"))) << name.toStdString();

    // A program that is killed while its helper runs: the helper is killed with it.
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("helper.pid"));
    const pid_t program = ::fork();
    if (program == 0) {
        shell("echo $$ > '" + QFile::encodeName(pidFile) + "'; exec sleep 30", proc::HelperLimits{});
        ::_exit(0);
    }
    ASSERT_GT(program, 0);
    QByteArray helper;
    for (int i = 0; i < 200 && helper.isEmpty(); ++i) {
        QThread::msleep(20);
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            helper = f.readAll().trimmed();
    }
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    ASSERT_FALSE(helper.isEmpty());
    // Gone, or dead and waiting to be reaped by whoever inherited it.
    const auto dead = [&helper] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(helper)));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
    };
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = dead();
        if (!gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
}

}  // namespace
