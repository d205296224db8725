// One program folder, one program: this test process starts on a program folder as the program
// does (modStart::ClaimProgramFolder) and the real program is started beside it on the same
// folder, with another runtime folder or none, as another login or a bare terminal would.
#include "AppTestSupport.h"

#include "app/modStart.h"
#include "platform/system/ProgramFolderLock.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/RecordingResponder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>

#include <unistd.h>

namespace {

QStringList receive(sys::SingleInstance& server, int count)
{
    QStringList got;
    QEventLoop loop;
    QObject::connect(&server, &sys::SingleInstance::commandReceived, &loop, [&](const QString& command) {
        got << command;
        if (got.size() >= count)
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// The program started on the folder with a file, offscreen; XDG_RUNTIME_DIR as given, or none.
void startProgram(QProcess& p, const QString& home, const QString& file, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("MOFAN_HOME"));
    if (runtime.isEmpty())
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MOFAN_PROGRAM), {QStringLiteral("--home"), home, file});
}

class ProgramFolderRoad : public AppTest {
protected:
    QString runtimeFolder(const QString& name)
    {
        const QString folder = temp() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }
};

}  // namespace

TEST_F(ProgramFolderRoad, ASecondProgramHandsItsFileToTheFirstWhateverItsRuntimeFolder)
{
    sys::SingleInstance first(sys::SingleInstance::serverNameFor(home()));
    int exitCode = -1;
    ASSERT_TRUE(modStart::ClaimProgramFolder(first, home(), {}, &exitCode));
    ASSERT_TRUE(first.isListening());

    const QString file = temp() + QStringLiteral("/交来的 工程.ZQWJ");
    for (const QString& runtime : {runtimeFolder(QStringLiteral("别的登录")), QString()}) {
        QProcess second;
        startProgram(second, home(), file, runtime);
        ASSERT_TRUE(second.waitForStarted());
        const bool ended = second.waitForFinished(30000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
        }
        ASSERT_TRUE(ended) << "runtime " << runtime.toStdString() << ": the second program runs beside the first";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        EXPECT_EQ(receive(first, 2), (QStringList{QStringLiteral("MAX"), QStringLiteral("CommandLine=") + file}));
        // It went before touching the folder: nothing of a start of its own is there.
        EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/SysData")));
        EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Prj")));
    }
}

TEST_F(ProgramFolderRoad, AProgramThatCannotReachTheHolderSaysWhichProgramHoldsTheFolder)
{
    // The folder held by a program on another computer (a shared network folder), which no
    // command line can reach.
    sys::ProgramFolderLock held;
    ASSERT_EQ(held.take(home()), sys::ProgramFolderLock::Result::Taken);
    sys::FolderHolder elsewhere = sys::ProgramFolderLock::thisProcess(QStringLiteral("/run/user/1000/mofan-x"));
    elsewhere.host = QStringLiteral("另一台电脑");
    {
        QFile record(sys::ProgramFolderLock::lockFilePath(home()));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(sys::ProgramFolderLock::recordText(elsewhere));
    }
    const QString expected = modStart::FolderHeldMessage(home(), elsewhere);
    EXPECT_TRUE(expected.contains(QString::number(::getpid())));
    EXPECT_TRUE(expected.contains(QStringLiteral("另一台电脑")));
    EXPECT_TRUE(expected.contains(QDir::toNativeSeparators(home())));

    // The start in this process: the box, and the program ends.
    {
        ui::RecordingResponder boxes;
        sys::SingleInstance second(sys::SingleInstance::serverNameFor(home()));
        int exitCode = -1;
        EXPECT_FALSE(modStart::ClaimProgramFolder(second, home(), {QStringLiteral("/a/b.ZQWJ")}, &exitCode));
        EXPECT_EQ(exitCode, 1);
        ASSERT_EQ(boxes.texts(), QStringList{expected});
        EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Critical);
        EXPECT_FALSE(second.isListening());
    }

    // The real program says the same on its terminal before its box (which nobody answers
    // offscreen: it is ended once it has spoken).
    QProcess second;
    startProgram(second, home(), QStringLiteral("/a/b.ZQWJ"), runtimeFolder(QStringLiteral("别的登录")));
    ASSERT_TRUE(second.waitForStarted());
    QByteArray said;
    QDeadlineTimer limit(30000);
    while (!said.contains(expected.section(QLatin1Char('\n'), 0, 0).toLocal8Bit()) && second.state() == QProcess::Running
           && !limit.hasExpired()) {
        second.waitForReadyRead(200);
        said += second.readAllStandardError();
    }
    const bool stillRunning = second.state() == QProcess::Running;
    second.kill();
    second.waitForFinished();
    said += second.readAllStandardError();
    EXPECT_TRUE(said.contains(expected.section(QLatin1Char('\n'), 0, 0).toLocal8Bit())) << said.toStdString();
    EXPECT_TRUE(stillRunning) << "it waits on its box";
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/SysData")));
    EXPECT_EQ(sys::ProgramFolderLock::holder(home()).host, QStringLiteral("另一台电脑")) << "the holder's record stays";
}
