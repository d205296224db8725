/*
 * Runs the real start script under bash in a controlled environment and checks its two output
 * streams and exit code. The helper sets up the display variables and the PATH, waits for the
 * script to end and returns what it printed. One test gives no display and expects a notice plus a
 * call to xvfb-run; the other gives one and expects the program's own output alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ScriptRun {
    QString out;
    QString err;
    int code = -1;
};

// Runs scripts/start-program.sh with a stand-in xvfb-run that only says how it was called.
ScriptRun startProgram(const QString& display, const QStringList& arguments)
{
    // Deleted with everything in it when the function returns, so the script has to finish before
    // that.
    QTemporaryDir bin;
    EXPECT_TRUE(bin.isValid());
    QFile fake(bin.path() + "/xvfb-run");
    EXPECT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\necho \"xvfb-run $*\"\n");
    fake.close();
    fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables go first, so a desktop on the test machine cannot decide which branch the
    // script takes.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    env.insert("PATH", bin.path() + ":" + env.value("PATH"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("bash", QStringList{qEnvironmentVariable("MOFAN_SOURCE_DIR") + "/scripts/start-program.sh"} + arguments);
    EXPECT_TRUE(p.waitForFinished(20000));
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()), p.exitCode()};
}

}  // namespace

TEST(StartScript, WithoutADisplayItSaysItRunsUnderAVirtualOneAndHowToStopIt)
{
    const ScriptRun run = startProgram(QString(), {"/bin/echo", "--home", "/tmp/x"});
    EXPECT_EQ(run.code, 0);
    const QStringList said = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(said.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(said.first().contains("virtual display")) << run.err.toStdString();
    EXPECT_TRUE(said.first().contains("Ctrl+C")) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("xvfb-run -a -s ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.trimmed().endsWith("/bin/echo --home /tmp/x")) << run.out.toStdString();
}

TEST(StartScript, OnADisplayItStartsTheProgramSilently)
{
    const ScriptRun run = startProgram(":42", {"/bin/echo", "--home", "/tmp/x"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(run.out, "--home /tmp/x\n");
}
