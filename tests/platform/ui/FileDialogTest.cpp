/*
 * Checks the file dialog functions without a user in front of them. A RecordingFileDialogResponder
 * answers from a queue and keeps the requests; the save tests add a RecordingResponder for the
 * overwrite question. The last test takes the responder away and lets a timer read and close the
 * real dialog.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "platform/ui/FileDialog.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

using namespace ui;

TEST(FileDialogFilter, ConvertsTheProgramsFiltersToNameFilters)
{
    struct Case {
        const char* filter;
        QStringList expected;
    };
    // A filter is a chain of description and pattern pairs joined by "|". Each pattern comes out
    // as written and then in the other letter case, so "*.qf" gives "*.qf *.QF", while "*.*"
    // becomes "*", which also matches names without a dot.
    const Case cases[] = {
        {"工程文件(*.ZQWJ)|*.ZQWJ|所有文件(*.*)|*.*",
         {QStringLiteral("工程文件(*.ZQWJ) (*.ZQWJ *.zqwj)"), QStringLiteral("所有文件(*.*) (*)")}},
        // A trailing "|" adds nothing.
        {"费用文件(*.qf)|*.qf|", {QStringLiteral("费用文件(*.qf) (*.qf *.QF)")}},
        // Several patterns of one pair, joined by ";".
        {"钢筋汇总文件(*.HZ;.MVHZ)|*.HZ;*.MVHZ", {QStringLiteral("钢筋汇总文件(*.HZ;.MVHZ) (*.HZ *.hz *.MVHZ *.mvhz)")}},
        {"图片文件|*.bmp;*.ico", {QStringLiteral("图片文件 (*.bmp *.BMP *.ico *.ICO)")}},
        // A description left without its pattern stands for itself.
        {"费用文件(*.fy)|*.fy|*.qf", {QStringLiteral("费用文件(*.fy) (*.fy *.FY)"), QStringLiteral("*.qf (*.qf *.QF)")}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(FileDialog, AsksTheResponderAndReturnsItsAnswer)
{
    RecordingFileDialogResponder files;
    // An empty string in the queue stands for a dialog that was cancelled.
    files.queueAnswers({QStringLiteral("/data/a.bs"), QString()});

    const QString filter = QStringLiteral("工程量汇总(*.bs)|*.bs|工程量清单(*.qd)|*.qd|预算文件(*.ys)|*.ys");
    EXPECT_EQ(getOpenFileName(QStringLiteral("打开..."), QStringLiteral("工程量汇总文件"), filter, 2),
              QStringLiteral("/data/a.bs"));
    EXPECT_TRUE(getOpenFileName(QStringLiteral("打开..."), {}, filter).isEmpty());  // cancelled
    EXPECT_TRUE(getExistingDirectory(QStringLiteral("选择文件夹")).isEmpty());       // queue used up: cancelled

    // The call that found the queue empty is recorded as well, so three calls give three requests.
    ASSERT_EQ(files.requests().size(), 3);
    const FileDialogRequest& first = files.requests().at(0);
    EXPECT_EQ(first.kind, FileDialogKind::Open);
    EXPECT_EQ(first.caption, QStringLiteral("打开..."));
    EXPECT_EQ(first.start, QStringLiteral("工程量汇总文件"));
    // The request holds the filter as the caller wrote it, before any conversion to name filters,
    // and the index unchanged.
    EXPECT_EQ(first.filter, filter);
    EXPECT_EQ(first.filterIndex, 2);
    EXPECT_EQ(files.lastRequest().kind, FileDialogKind::Directory);
}

TEST(FileDialog, OpenManyReturnsEveryChosenFile)
{
    RecordingFileDialogResponder files;
    // The whole list answers a single request, whereas queueAnswers gives one entry to each
    // request in turn.
    files.queueFiles({QStringLiteral("/x/1.sxxj"), QStringLiteral("/x/2.gxxj")});
    const QStringList chosen = getOpenFileNames(QStringLiteral("导入..."), QStringLiteral("/x"),
                                                QStringLiteral("市站信息文件(*.sxxj)|*.sxxj"));
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("/x/1.sxxj"), QStringLiteral("/x/2.gxxj")}));
    EXPECT_EQ(files.lastRequest().kind, FileDialogKind::OpenMany);
}

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        existing = dir.filePath(QStringLiteral("造价.ZQWJ"));
        // The file is really created, so that the overwrite check finds it on disk.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    QString existing;
    RecordingFileDialogResponder files;
    // Answers the overwrite question. A test that expects no question checks that its list of
    // requests stays empty.
    RecordingResponder boxes;
};

TEST_F(SaveDialog, ANewNameNeedsNoQuestion)
{
    files.queueAnswer(dir.filePath(QStringLiteral("新.ZQWJ")));
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), existing, QStringLiteral("套价文件(*.ZQWJ)|*.ZQWJ")),
              dir.filePath(QStringLiteral("新.ZQWJ")));
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(files.lastRequest().kind, FileDialogKind::Save);
}

TEST_F(SaveDialog, AnExistingFileIsTakenOnlyAfterYes)
{
    files.queueAnswer(existing);
    boxes.queueAnswers({Answer::Yes});
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), {}, {}), existing);
    ASSERT_EQ(boxes.requests().size(), 1);
    // The question names the file without its folder.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("造价.ZQWJ 已存在。\n要替换它吗？"));
    EXPECT_EQ(boxes.requests().at(0).buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.requests().at(0).defaultButton, 1);  // No is the default
}

TEST_F(SaveDialog, NoBringsTheDialogBackOnTheRefusedName)
{
    const QString other = dir.filePath(QStringLiteral("另一个.ZQWJ"));
    // The first dialog gives the existing file, No refuses it, and the second dialog gives a name
    // that is not on disk. One box answer is enough for two dialogs.
    files.queueAnswers({existing, other});
    boxes.queueAnswers({Answer::No});
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), {}, {}), other);
    ASSERT_EQ(files.requests().size(), 2);
    // The second dialog starts from the refused path, so the user can alter the name instead of
    // typing it again.
    EXPECT_EQ(files.requests().at(1).start, existing);
}

TEST_F(SaveDialog, NoThenCancelGivesNothing)
{
    // One answer is queued for two dialogs: the one that opens after No finds the queue empty and
    // counts as cancelled, which ends the asking.
    files.queueAnswer(existing);
    boxes.queueAnswers({Answer::No});
    EXPECT_TRUE(getSaveFileName(QStringLiteral("另存为..."), {}, {}).isEmpty());
    EXPECT_EQ(files.requests().size(), 2);
}

TEST_F(SaveDialog, WithoutConfirmationAnExistingFileIsTakenSilently)
{
    files.queueAnswer(existing);
    SaveOptions options;
    options.confirmOverwrite = false;
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), {}, {}, options), existing);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(SaveDialog, DefaultSuffixIsAddedToANameWithout)
{
    SaveOptions options;
    // The suffix is given with its dot, and the result has one dot, "费用.qf". A name that already
    // has a suffix, such as "费用.txt", is left as it is.
    options.defaultSuffix = QStringLiteral(".qf");
    files.queueAnswers({dir.filePath(QStringLiteral("费用")), dir.filePath(QStringLiteral("费用.txt"))});
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), {}, {}, options), dir.filePath(QStringLiteral("费用.qf")));
    EXPECT_EQ(getSaveFileName(QStringLiteral("另存为..."), {}, {}, options), dir.filePath(QStringLiteral("费用.txt")));
}

TEST(FileDialog, ResponderRestoresThePreviousOneWhenItGoes)
{
    FileDialogResponder* outer = fileDialogResponder();
    {
        RecordingFileDialogResponder files;
        // Creating the recorder is enough to install it, and leaving the scope puts the previous
        // one back, so recorders can be nested.
        EXPECT_EQ(fileDialogResponder(), &files);
    }
    EXPECT_EQ(fileDialogResponder(), outer);
}

// The real dialog (no responder): a pattern of Chinese characters, which Qt's own filters do not
// take, still shows the files it names and only those.
TEST(FileDialog, PatternsOfChineseCharactersShowTheirFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"办公楼.招标清单", "办公楼.投标清单", "说明.txt"}) {
        QFile f(dir.path() + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList shown;
    // Context object of the timers below: when it is destroyed at the end of the test, a pending
    // one is dropped and cannot call look afterwards.
    QObject guard;
    // The dialog call blocks in its own event loop, so the timers fire inside it. look tries again
    // every 20 ms until the dialog is there and its list has rows, with 250 retries or about five
    // seconds. It is a std::function because it has to call itself.
    std::function<void(int)> look = [&](int tries) {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                QTimer::singleShot(20, &guard, [&, tries] { look(tries - 1); });
            return;
        }
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        const QModelIndex root = view ? view->rootIndex() : QModelIndex();
        // The dialog fills its list in the background, so an empty list may just mean too early.
        // When the tries run out the dialog is rejected, as the blocked call would otherwise not
        // return.
        if (!view || view->model()->rowCount(root) == 0) {
            if (tries > 0)
                QTimer::singleShot(20, &guard, [&, tries] { look(tries - 1); });
            else
                dialog->reject();
            return;
        }
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            shown << view->model()->index(r, 0, root).data().toString();
        dialog->reject();
    };
    QTimer::singleShot(0, &guard, [&] { look(250); });
    // The real dialog, closed by the timer: no responder answers it.
    ui::FileDialogResponder* previous = ui::setFileDialogResponder(nullptr);
    const QString chosen = ui::getOpenFileName(QStringLiteral("导入招标文件..."), dir.path(),
                                               QStringLiteral("招标文件(*.招标清单)|*.招标清单"));
    ui::setFileDialogResponder(previous);
    // The dialog was rejected, so no name comes back; the result that matters is shown.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("办公楼.招标清单")});
}
