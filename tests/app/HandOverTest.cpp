/*
 * Follows a file or command from a starting program into the main window. A second instance passes
 * its arguments over a socket to the first, whose signal feeds MDIForm_LinkExecute; MDIForm_Load
 * takes the start-up file directly. From there a path is opened as a unit work, given to the
 * project manager or refused with a message. The tests read the outcome from PrjWindows, from the
 * callbacks set as project manager and from the texts a RecordingResponder collects.
 */
#include "AppTestSupport.h"

#include "app/CommandLine.h"
#include "app/MDIfrmMain.h"
#include "app/ProjectManagerSeam.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

#include <QCoreApplication>

#include <sys/stat.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace {

// Lets the event loop run until the condition holds or a generous limit has passed.
template <typename Condition>
bool waitFor(Condition condition)
{
    // The limit is 20 seconds; each pass handles events for at most about 50 ms before the
    // condition is looked at again.
    QDeadlineTimer limit(20000);
    while (!condition() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so a condition that came true during the last pass still counts as success.
    return condition();
}

}  // namespace

TEST_F(AppTest, ASecondStartHandsItsFileToTheFirstWhichOpensIt)
{
    prepareFoldersOnly();
    const QString file = makeUnitWorkFile(temp(), QStringLiteral("交来的工程"), ".ZQWJ");
    const QString socket = temp() + "/instance";

    MDIfrmMain w;
    sys::SingleInstance first(socket);
    // Has to come before the second instance's call: a failed hand-over is what turns this
    // instance into the listener.
    ASSERT_FALSE(first.tryHandOver({}));  // nobody there yet: this one listens
    ASSERT_TRUE(first.isListening());
    QStringList received;
    QObject::connect(&first, &sys::SingleInstance::commandReceived, &w, [&](const QString& command) {
        received << command;
        w.MDIForm_LinkExecute(command);
    });

    sys::SingleInstance second(socket);
    ui::RecordingResponder boxes;
    // From the whole argument list just the file reaches the first instance: the commands received
    // are MAX and then CommandLine= with the path, without the --home pair.
    EXPECT_TRUE(second.tryHandOver(modStart::FileArguments({"mofan", "--home", home(), file})));
    EXPECT_FALSE(second.isListening());

    // exists() is asked before the slot is indexed, because there may be no slots until the file
    // is opened.
    ASSERT_TRUE(waitFor([] { return PrjWindows.exists() && PrjWindows[1].inUse(); }));
    EXPECT_EQ(received, (QStringList{"MAX", "CommandLine=" + file}));
    EXPECT_EQ(PrjWindows[1].FilePath(), file);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(AppTest, AHandedOverQuantityFileGoesToTheProjectManagerUnchanged)
{
    MDIfrmMain w;
    QStringList made;
    // The second callback is the one that receives a quantity file's path; the first is given a
    // tab number.
    app::setProjectManager({[](int) {}, [&](const QString& text) { made << text; }, nullptr, nullptr});
    ui::RecordingResponder boxes;
    w.MDIForm_LinkExecute("CommandLine=/数据/工程量 汇总.BS");
    EXPECT_EQ(made, QStringList{"/数据/工程量 汇总.BS"});
    EXPECT_TRUE(boxes.requests().isEmpty());
    // Quoted, the text does not end in the extension: it is opened as a unit work instead.
    w.MDIForm_LinkExecute("CommandLine=\"/数据/a.ys\"");
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{"该工程文件不存在！"});
}

TEST_F(AppTest, WithoutAProjectManagerAQuantityFileIsRefusedPlainly)
{
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    w.MDIForm_Load("/数据/工程量.bs");
    EXPECT_EQ(boxes.texts(), QStringList{app::kNoProjectManagerText.arg("/数据/工程量.bs")});
}

TEST_F(AppTest, AnOlderEditionsProjectFileIsRefused)
{
    prepareFoldersOnly();
    QFile old(temp() + "/旧工程.ZQWJ");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The length is given explicitly because the text holds a zero byte: written as a plain C
    // string it would end after FMZ.
    old.write("FMZ\x00\x0c rest of an old file", 22);
    old.close();
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    w.MDIForm_Load(old.fileName());
    EXPECT_EQ(boxes.texts(), QStringList{modStart::kObsoleteProjectText});
    EXPECT_FALSE(PrjWindows.exists());
}

TEST_F(AppTest, WithoutAFileTheProjectManagerIsShownWhenThereIsOne)
{
    MDIfrmMain w;
    ui::RecordingResponder boxes;
    w.MDIForm_Load(QString());  // no project manager yet: the main window simply stays
    EXPECT_TRUE(boxes.requests().isEmpty());

    QList<int> shown;
    app::setProjectManager({[&](int tab) { shown << tab; }, nullptr, nullptr, nullptr});
    w.MDIForm_Load(QString());
    w.MDIForm_LinkExecute("CommandLine=");
    w.MDIForm_LinkExecute("MAX");
    w.MDIForm_LinkExecute("something else");
    // Of the four calls, the empty load and the empty CommandLine= each show the manager with tab
    // -1; MAX and the unknown command add nothing.
    EXPECT_EQ(shown, (QList<int>{-1, -1}));
}

// Reading the head of a pipe would wait for a writer for ever: only plain files are opened, and
// anything else at the path, handed over or on the command line, is said not to exist.
TEST_F(AppTest, APipeOrAFolderGivenAsTheFileIsSaidNotToExistAndNothingWaits)
{
    prepareFoldersOnly();
    const QString pipe = temp() + "/管道.ZQWJ";
    const QString quantityPipe = temp() + "/管道.BS";
    const QString folder = temp() + "/文件夹.ZQWJ";
    // A real named pipe without a writer: opening it for reading in the usual blocking way would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(quantityPipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(modStart::HasObsoleteHead(pipe));

    MDIfrmMain w;
    QStringList made;
    app::setProjectManager({[](int) {}, [&](const QString& text) { made << text; }, nullptr, nullptr});
    ui::RecordingResponder boxes;
    w.MDIForm_Load(pipe);
    w.MDIForm_LinkExecute("CommandLine=" + quantityPipe);
    // The quotes around the path are removed before it is looked up, as the expected message names
    // the folder without them.
    w.MDIForm_Load("\"" + folder + "\"");
    EXPECT_EQ(boxes.texts(), (QStringList{modStart::kNoSuchFileText.arg(pipe), modStart::kNoSuchFileText.arg(quantityPipe),
                                          modStart::kNoSuchFileText.arg(folder)}));
    // Guards the comparison above: if the message template had no place for the path, both sides
    // would be the same bare text and still match.
    EXPECT_TRUE(boxes.texts().first().contains(pipe));
    // Even with a project manager set, the pipe ending in .BS is not passed on to it.
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(PrjWindows.exists() && PrjWindows[1].inUse());
}

