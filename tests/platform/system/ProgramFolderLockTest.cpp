// One program folder, one program: the folder's lock is held by one process at a time, for as
// long as it lives and no longer, and a second start reaches the holder named in the lock file
// whatever its own runtime folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/system/ProgramFolderLock.h"
#include "platform/system/SingleInstance.h"

using sys::FolderHolder;
using sys::ProgramFolderLock;
using sys::SingleInstance;

namespace {

QStringList receive(SingleInstance& server, int count)
{
    QStringList got;
    QEventLoop loop;
    QObject::connect(&server, &SingleInstance::commandReceived, &loop, [&](const QString& command) {
        got << command;
        if (got.size() >= count)
            loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// Sets an environment variable (or removes it) for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QByteArray& value, bool set = true)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A process that holds the folder: forked, it takes the lock, names a socket, says its number
// through a pipe and waits until it is killed.
struct Holder {
    pid_t pid = -1;
    explicit Holder(const QString& folder)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            ProgramFolderLock lock;
            const bool taken = lock.take(folder) == ProgramFolderLock::Result::Taken && lock.publish(QStringLiteral("/no/such/socket"));
            const char answer = taken ? 'y' : 'n';
            if (::write(fds[1], &answer, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char answer = 0;
        if (::read(fds[0], &answer, 1) != 1 || answer != 'y')
            end();
        ::close(fds[0]);
    }
    void end()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~Holder() { end(); }
};

}  // namespace

TEST(ProgramFolderLock, AnotherProcessHoldsTheFolderUntilItEndsAndSaysWhoItIs)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("程序文件夹"));
    Holder other(folder);
    ASSERT_GT(other.pid, 0);

    ProgramFolderLock lock;
    EXPECT_EQ(lock.take(folder), ProgramFolderLock::Result::Held);
    EXPECT_FALSE(lock.held());
    const FolderHolder h = ProgramFolderLock::holder(folder);
    ASSERT_TRUE(h.known);
    EXPECT_EQ(h.pid, other.pid);
    EXPECT_EQ(h.host, QSysInfo::machineHostName());
    EXPECT_FALSE(h.user.isEmpty());
    EXPECT_EQ(h.socket, QStringLiteral("/no/such/socket"));
    EXPECT_TRUE(h.started.isValid());

    // Killed, whatever it was doing: the folder is free, and the new holder's record replaces
    // the old one.
    other.end();
    ASSERT_EQ(lock.take(folder), ProgramFolderLock::Result::Taken);
    ASSERT_TRUE(lock.publish(QStringLiteral("/run/mine")));
    EXPECT_EQ(ProgramFolderLock::holder(folder).pid, qint64(::getpid()));
    EXPECT_EQ(ProgramFolderLock::holder(folder).socket, QStringLiteral("/run/mine"));
    // Within one process too, a second claim on the folder is refused.
    ProgramFolderLock second;
    EXPECT_EQ(second.take(folder), ProgramFolderLock::Result::Held);
    lock.release();
    EXPECT_EQ(second.take(folder), ProgramFolderLock::Result::Taken);
}

TEST(ProgramFolderLock, AProgramItStartedDoesNotKeepTheFolderHeld)
{
    QTemporaryDir dir;
    ProgramFolderLock lock;
    ASSERT_EQ(lock.take(dir.path()), ProgramFolderLock::Result::Taken);
    QProcess helper;
    helper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(helper.waitForStarted());
    lock.release();
    ProgramFolderLock next;
    EXPECT_EQ(next.take(dir.path()), ProgramFolderLock::Result::Taken) << "the helper still holds the folder";
    helper.kill();
    helper.waitForFinished();
}

TEST(ProgramFolderLock, OnlyAWholeRecordCounts)
{
    FolderHolder h = ProgramFolderLock::thisProcess(QStringLiteral("/run/user/1000/mofan-1"));
    h.user = QStringLiteral("用户\n甲");
    const QByteArray text = ProgramFolderLock::recordText(h);
    const FolderHolder back = ProgramFolderLock::parseRecord(text);
    EXPECT_TRUE(back.known);
    EXPECT_EQ(back.pid, h.pid);
    EXPECT_EQ(back.user, QStringLiteral("用户 甲"));
    EXPECT_EQ(back.socket, h.socket);
    for (const QByteArray& partial : {text.left(text.size() - 2), text.mid(3), QByteArray(), QByteArray("pid=12\nend\n")})
        EXPECT_FALSE(ProgramFolderLock::parseRecord(partial).known) << partial.constData();
}

// The second start finds the first through the lock file, with another runtime folder or none.
TEST(ProgramFolderLock, ASecondStartHandsOverWhateverItsRuntimeFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("home"));
    const QString runtimeA = dir.filePath(QStringLiteral("runA"));
    const QString runtimeB = dir.filePath(QStringLiteral("runB"));
    QDir().mkpath(runtimeA);
    QDir().mkpath(runtimeB);
    QFile::setPermissions(runtimeA, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(runtimeB, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    std::unique_ptr<SingleInstance> first;
    {
        EnvironmentValue runtime("XDG_RUNTIME_DIR", QFile::encodeName(runtimeA));
        first = std::make_unique<SingleInstance>(SingleInstance::serverNameFor(folder));
        ASSERT_EQ(first->claim(folder, {}), SingleInstance::Claim::First);
    }
    ASSERT_TRUE(first->isListening());
    EXPECT_TRUE(ProgramFolderLock::holder(folder).socket.startsWith(runtimeA));

    const QString file = QStringLiteral("/home/用户/工程 1/单位工程.ZQWJ");
    for (const bool withRuntime : {true, false}) {
        EnvironmentValue runtime("XDG_RUNTIME_DIR", QFile::encodeName(runtimeB), withRuntime);
        SingleInstance second(SingleInstance::serverNameFor(folder));
        EXPECT_NE(second.serverName(), first->serverName());
        EXPECT_EQ(second.claim(folder, {file}, 2000), SingleInstance::Claim::HandedOver) << withRuntime;
        EXPECT_FALSE(second.isListening());
        EXPECT_EQ(receive(*first, 2), (QStringList{QStringLiteral("MAX"), QStringLiteral("CommandLine=") + file}));
    }
}

// A holder that cannot take a command line (another user's, another computer's, one that named
// no socket, or one that never says who it is) is told at once, or after the wait.
TEST(ProgramFolderLock, AHolderThatTakesNoCommandLineIsReportedAsHolding)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ProgramFolderLock held;
    ASSERT_EQ(held.take(folder), ProgramFolderLock::Result::Taken);
    const FolderHolder self = ProgramFolderLock::thisProcess(QStringLiteral("/no/such/socket"));
    const struct {
        const char* name;
        QString user, host, socket;
        bool record;
        int atMostMs;
    } cases[] = {
        {"another user", QStringLiteral("别人"), self.host, self.socket, true, 1000},
        {"another computer", self.user, QStringLiteral("别的电脑"), self.socket, true, 1000},
        {"no socket", self.user, self.host, QString(), true, 1000},
        {"no record yet", self.user, self.host, self.socket, false, 5000},
        {"a socket nobody answers", self.user, self.host, self.socket, true, 5000},
    };
    for (const auto& c : cases) {
        FolderHolder h = self;
        h.user = c.user;
        h.host = c.host;
        h.socket = c.socket;
        QFile record(ProgramFolderLock::lockFilePath(folder));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (c.record)
            record.write(ProgramFolderLock::recordText(h));
        record.close();

        SingleInstance second(dir.filePath(QStringLiteral("s")));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(second.claim(folder, {}, 1500), SingleInstance::Claim::Held) << c.name;
        EXPECT_LT(clock.elapsed(), c.atMostMs) << c.name;
        EXPECT_EQ(second.holder().known, c.record) << c.name;
        if (c.record)
            EXPECT_EQ(second.holder().user, c.user) << c.name;
        EXPECT_FALSE(second.isListening()) << c.name;
    }
}
