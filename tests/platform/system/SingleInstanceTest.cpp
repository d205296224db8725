/*
 * Exercises SingleInstance in one process, with several instances sharing one socket path in a
 * temporary folder. The first to call tryHandOver gets false and listens; later ones get true and
 * pass on their arguments as text commands. Those arrive through commandReceived once an event
 * loop runs, which receive() provides. Other tests cover the newline framing of commands and the
 * naming of the socket.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/system/SingleInstance.h"

using sys::SingleInstance;

namespace {

// Runs the event loop until `count` commands have come in, or a few seconds have passed.
QStringList receive(SingleInstance& server, int count)
{
    QStringList got;
    QEventLoop loop;
    // With loop as the context object the connection ends when loop is destroyed, so a later
    // command cannot reach the dead got.
    QObject::connect(&server, &SingleInstance::commandReceived, &loop, [&](const QString& command) {
        got << command;
        if (got.size() >= count)
            loop.quit();
    });
    // On a timeout the list comes back short, and the caller's comparison fails instead of the
    // test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        name = dir.filePath(QStringLiteral("s"));
    }
    QTemporaryDir dir;
    QString name;
};

}  // namespace

TEST(SingleInstanceWire, CommandsSurviveTheLineFraming)
{
    const QString commands[] = {
        QStringLiteral("MAX"),
        QStringLiteral("CommandLine=/home/用户/工程 1/单位工程.ZQWJ"),
        QStringLiteral("CommandLine=a\nb\rc\\d\\n"),
        QString(),
    };
    for (const QString& c : commands) {
        // One trailing newline ends a command, so a newline inside it has to be escaped;
        // chopped(1) removes the terminator before decoding.
        const QByteArray wire = SingleInstance::encodeCommand(c);
        ASSERT_TRUE(wire.endsWith('\n'));
        EXPECT_EQ(wire.count('\n'), 1) << c.toStdString();
        EXPECT_EQ(SingleInstance::decodeCommand(wire.chopped(1)), c) << c.toStdString();
    }
    EXPECT_EQ(SingleInstance::decodeCommand("a\\qb\\"), QStringLiteral("a\\qb\\"));  // unknown escapes stay
}

TEST(SingleInstanceName, DependsOnTheProgramFolderAndLivesInTheRuntimeFolder)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    const QString nameA = SingleInstance::serverNameFor(a.path());
    EXPECT_EQ(nameA, SingleInstance::serverNameFor(a.path() + QStringLiteral("/./")));
    EXPECT_NE(nameA, SingleInstance::serverNameFor(b.path()));
    EXPECT_TRUE(nameA.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                 QStringLiteral("/mofan-")));
    EXPECT_EQ(SingleInstance::commandLineText({QStringLiteral("/a/b.BS")}), QStringLiteral("/a/b.BS"));
}

TEST_F(HandOver, TheSecondStartHandsItsCommandLineToTheFirst)
{
    SingleInstance first(name);
    EXPECT_FALSE(first.tryHandOver({}));
    ASSERT_TRUE(first.isListening());

    const QString file = QStringLiteral("/home/用户/工程 1/单位工程.ZQWJ");
    SingleInstance second(name);
    EXPECT_TRUE(second.tryHandOver({file}));
    EXPECT_FALSE(second.isListening());

    // Nothing was connected to the signal during the hand-over, so both commands must still be
    // waiting when receive() connects.
    EXPECT_EQ(receive(first, 2), (QStringList{QStringLiteral("MAX"), QStringLiteral("CommandLine=") + file}));

    // And again, with no argument.
    SingleInstance third(name);
    EXPECT_TRUE(third.tryHandOver({}));
    EXPECT_EQ(receive(first, 2), (QStringList{QStringLiteral("MAX"), QStringLiteral("CommandLine=")}));
}

TEST_F(HandOver, ASocketLeftBehindIsTakenOver)
{
    {
        // A plain file at the socket's path stands for what a dead process leaves: it occupies the
        // name but accepts no connection.
        QFile stale(name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(name);
    EXPECT_FALSE(first.tryHandOver({}));
    ASSERT_TRUE(first.isListening());

    SingleInstance second(name);
    EXPECT_TRUE(second.tryHandOver({QStringLiteral("/a/b.YS")}));
    // value(1) gives an empty string when too few commands came, where at(1) would go out of
    // range.
    EXPECT_EQ(receive(first, 2).value(1), QStringLiteral("CommandLine=/a/b.YS"));
}

TEST_F(HandOver, AnOverlongLineIsDroppedWithItsConnection)
{
    SingleInstance first(name);
    ASSERT_FALSE(first.tryHandOver({}));
    QStringList got;
    QObject::connect(&first, &SingleInstance::commandReceived, [&got](const QString& c) { got << c; });

    QLocalSocket raw;
    raw.connectToServer(name);
    ASSERT_TRUE(raw.waitForConnected(2000));
    // The first line is 71680 bytes long; the well-formed MAX behind it must not be delivered
    // either, since the connection is dropped.
    raw.write(QByteArray(70 * 1024, 'x') + "\nMAX\n");
    raw.waitForBytesWritten(2000);

    QEventLoop loop;
    QObject::connect(&raw, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The disconnect may already have happened during waitForBytesWritten, and then the signal
    // would not come again.
    if (raw.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    EXPECT_EQ(raw.state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(got.isEmpty());
}
