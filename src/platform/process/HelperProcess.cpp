#include "platform/process/HelperProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace proc {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The helper's resident memory in bytes, from the system's account of the process; 0 when it
// cannot be read (the process has just ended).
qint64 residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    static const long pageSize = ::sysconf(_SC_PAGESIZE);
    return fields[1].toLongLong() * pageSize;
}

}  // namespace

QProcessEnvironment helperEnvironment()
{
    static const QStringList kept = {QStringLiteral("PATH"), QStringLiteral("TMPDIR"), QStringLiteral("LANG"), QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"),
                                     QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                     QStringLiteral("UBSAN_OPTIONS")};
    const QProcessEnvironment parent = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment out;
    for (const QString& name : kept)
        if (parent.contains(name))
            out.insert(name, parent.value(name));
    return out;
}

QString helperProgram(const QString& name, const QString& built)
{
    const QString beside = QCoreApplication::instance() ? QDir(QCoreApplication::applicationDirPath()).filePath(name) : name;
    if (QCoreApplication::instance() && QFileInfo(beside).isExecutable())
        return beside;
    if (!built.isEmpty() && QFileInfo(built).isExecutable())
        return built;
    return beside;
}

HelperRun runHelper(const QString& program, const QStringList& arguments, const HelperLimits& limits,
                    const std::function<bool(const QByteArray&)>& onOutput)
{
    HelperRun run;
    QProcess helper;
    helper.setProgram(program);
    helper.setArguments(arguments);
    helper.setProcessEnvironment(helperEnvironment());
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    const int cpuSeconds = limits.cpuSeconds;
    // The sanitizers reserve far more address space than they use: there only the watch on the
    // resident memory below holds the helper.
    qint64 addressSpace = limits.memoryBytes + (qint64(512) << 20);
    if (kSanitized)
        addressSpace = 0;
    helper.setChildProcessModifier([cpuSeconds, addressSpace] {
        // A group of its own, so that a helper killed for a limit takes the programs it started
        // with it.
        ::setpgid(0, 0);
        // A helper goes with the program: a killed program leaves no reader running.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const struct rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const struct rlimit cpu {rlim_t(cpuSeconds), rlim_t(cpuSeconds + 1)};
        ::setrlimit(RLIMIT_CPU, &cpu);
        if (addressSpace > 0) {
            const struct rlimit memory {rlim_t(addressSpace), rlim_t(addressSpace)};
            ::setrlimit(RLIMIT_AS, &memory);
        }
    });
    helper.start(QIODevice::ReadOnly);
    if (!helper.waitForStarted()) {
        run.end = HelperEnd::NotStarted;
        return run;
    }
    const qint64 pid = helper.processId();
    // The helper's group (its number is the helper's): what it started goes with it, whether it
    // was killed or ended by itself.
    struct GroupEnd {
        qint64 group;
        ~GroupEnd()
        {
            if (group > 0)
                ::kill(-pid_t(group), SIGKILL);
        }
    } groupEnd{pid};
    QElapsedTimer clock;
    clock.start();
    HelperEnd killedFor = HelperEnd::Finished;
    while (helper.state() != QProcess::NotRunning) {
        helper.waitForReadyRead(50);
        const QByteArray more = helper.readAllStandardOutput();
        run.reply += more;
        if (run.reply.size() > limits.largestReply)
            killedFor = HelperEnd::ReplyTooLarge;
        else if (clock.hasExpired(limits.timeoutMs))
            killedFor = HelperEnd::TimedOut;
        else if (residentBytes(pid) > limits.memoryBytes)
            killedFor = HelperEnd::TooMuchMemory;
        else if (!more.isEmpty() && onOutput && !onOutput(run.reply))
            killedFor = HelperEnd::Stopped;
        if (killedFor != HelperEnd::Finished) {
            ::kill(-pid_t(pid), SIGKILL);
            helper.kill();
            helper.waitForFinished(-1);
            run.end = killedFor;
            return run;
        }
    }
    run.reply += helper.readAllStandardOutput();
    if (run.reply.size() > limits.largestReply) {
        run.end = HelperEnd::ReplyTooLarge;
        return run;
    }
    if (helper.exitStatus() != QProcess::NormalExit) {
        // The system's signal for a process past its processor time (the hard limit a second
        // later kills it outright).
        run.end = helper.exitCode() == SIGXCPU ? HelperEnd::TooMuchProcessorTime : HelperEnd::Crashed;
        return run;
    }
    run.end = HelperEnd::Finished;
    run.exitCode = helper.exitCode();
    return run;
}

}  // namespace proc
