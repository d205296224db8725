#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QProcessEnvironment;

// A helper program of our own run as a short-lived process: the readers of files from outside
// (the .xls workbooks, the Access databases) run their libraries there, so that a damaged or
// crafted file that trips up a library ends that process and never the program. The helper runs
// killed with the program, with no core file, a limit on processor time, its memory watched (and, outside the sanitizer
// builds, its address space limited), a wall-clock time past which it is killed, standard input
// from nowhere, standard error dropped, and only the environment a helper needs: no password,
// no setting of the program's own. It runs in a process group of its own, and whatever ends
// it, the programs it started end with that group: none outlives the run.
namespace proc {

struct HelperLimits {
    int timeoutMs = 60000;
    int cpuSeconds = 30;
    qint64 memoryBytes = qint64(1) << 30;   // the most the helper may hold in memory
    qint64 largestReply = qint64(256) << 20;  // the most it may write to its standard output
};

enum class HelperEnd {
    Finished,      // it ended by itself: see exitCode
    NotStarted,    // the program is missing or cannot run
    Crashed,       // ended by a signal (a library that tripped, or a limit of the system)
    TimedOut,      // killed past the wall-clock time
    TooMuchProcessorTime,  // ended by the system for using up its processor time
    TooMuchMemory, // killed for holding more memory than allowed
    ReplyTooLarge, // killed for writing more than the largest reply
    Stopped,       // killed because the caller asked to stop
};

struct HelperRun {
    HelperEnd end = HelperEnd::NotStarted;
    int exitCode = -1;
    QByteArray reply;  // its standard output, whole
};

// Runs `program` with `arguments` and waits for it. `onOutput`, when given, sees the reply as it
// grows (everything so far) and may return false to stop the helper.
HelperRun runHelper(const QString& program, const QStringList& arguments, const HelperLimits& limits,
                    const std::function<bool(const QByteArray& soFar)>& onOutput = {});

// What a helper gets of the environment: the search path, the temporary folder, the locale, the
// library path, and the sanitizers' options of a test build. Nothing else (no MOFAN_DB_PASSWORD, no MOFAN_HOME).
QProcessEnvironment helperEnvironment();

// The helper `name` beside the running program (as installed, and in the build folder beside
// mofan), else `built` (where this build put it) when that exists, else the name beside.
QString helperProgram(const QString& name, const QString& built);

}  // namespace proc
