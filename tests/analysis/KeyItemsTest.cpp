// Key-item screening: the rows taken per pricing mode, the stable descending order, the shares,
// the count's edges and a zero total; the options dialog and the result window bound to its editor.
#include "AnalysisFixture.h"
#include "common/WindowFit.h"

#include "analysis/tables/KeyItems.h"
#include "analysis/tables/KeyItemsWindows.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "startup/AppFolders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace antest;
namespace T = analysis::tables;

namespace {

// Bills with amounts 50, 80, 50, 0; a norm row under the first with amount 500.
grid::GridModel sheet()
{
    // The amounts are picked for their traps: A1 and A3 tie at 50, A4 has none, and the norm row's
    // 500 would top the list and swell the total if bill mode let it in.
    grid::GridModel s = emptySheet();
    s.setText(0, C::Code, QStringLiteral("项目编码"));
    const auto row = [&](const char* level, const char* code, const char* amount, const char* quantity) {
        addRow(s, {QString::fromLatin1(level), "", QString::fromLatin1(code), QStringLiteral("项"), "m3", QString::fromLatin1(quantity),
                   "", "", "", "", "", "", "", "", "", "", ""});
        // The amount goes in by a second call, onto the row that addRow has just appended, so the
        // two calls must stay in this order.
        s.setText(s.rows() - 1, C::Amount, QString::fromLatin1(amount));
    };
    row("0", "A1", "50", "1");
    row("1", "1-1", "500", "9");
    row("0", "A2", "80", "2");
    row("0", "A3", "50", "3");
    row("0", "A4", "", "4");
    // A subtotal line has level 0 like a bill but no code, which makes it show up as an empty
    // string in codes().
    addRow(s, {"0", "", "", QStringLiteral("  小    计"), "", "", "", "", "", "", "", "", "", "", "", "", "-2"});
    return s;
}

QStringList codes(const grid::GridModel& t)
{
    // Starts below the header row and keeps empty codes, so the length of the list is also the
    // number of result rows.
    QStringList out;
    for (int r = 1; r < t.rows(); ++r)
        out << t.text(r, C::Code);
    return out;
}

TEST(KeyItems, RankedPerModeWithTiesInSheetOrder)
{
    grid::GridModel t;
    T::KeyItemsRequest bill;
    // The default request ranks bills by amount, and the return value is the total the shares are
    // taken from: 50 + 80 + 50 = 180, without the norm's 500.
    EXPECT_EQ(T::buildKeyItems(sheet(), bill, t), 180);
    // A1 comes before A3 because equal amounts keep their sheet order; an unstable sort could swap
    // them. Two rows with empty codes follow the four bills.
    EXPECT_EQ(codes(t), (QStringList{"A2", "A1", "A3", "A4", "", ""}));
    // 80 / 180 = 0.4444, so the share has two decimals; a row whose amount is 0 gets an empty
    // cell, not 0.00%.
    EXPECT_EQ(t.text(1, 15), QStringLiteral("44.44%"));
    EXPECT_EQ(t.text(4, 15), QString());  // amount 0
    EXPECT_EQ(t.text(0, 1), QStringLiteral("序号"));
    EXPECT_EQ(t.text(0, 15), QStringLiteral("比例"));
    T::KeyItemsRequest norm;
    norm.pricingMode = 1;
    norm.column = C::Quantity;
    // Ranking by quantity does not change what is summed: the total is still of amounts, now with
    // the norm row in it, 180 + 500 = 680.
    EXPECT_EQ(T::buildKeyItems(sheet(), norm, t), 680);
    EXPECT_EQ(codes(t).mid(0, 5), (QStringList{"1-1", "A4", "A3", "A2", "A1"}));
}

TEST(KeyItems, CountEdgesAndZeroTotal)
{
    // The sheet has six rows below its header, so a count from 1 to 5 gives that many rows plus
    // the header: "2" gives 3 and "5" gives 6. Zero, a negative, text, a number too large to hold,
    // or a count of six or more gives the full seven. "2.5" counts as 2.
    const struct {
        const char* typed;
        int expectedRows;
    } cases[] = {{"2", 3}, {"0", 7}, {"-3", 7}, {"abc", 7}, {"6", 7}, {"99999999999999", 7}, {"5", 6}, {"2.5", 3}};
    for (const auto& c : cases) {
        grid::GridModel t;
        T::KeyItemsRequest r;
        r.showAll = false;
        r.count = T::keyItemsCount(QString::fromLatin1(c.typed));
        T::buildKeyItems(sheet(), r, t);
        EXPECT_EQ(t.rows(), c.expectedRows) << c.typed;
    }
    // With every amount blank the total is 0, and the share column must stay empty instead of
    // showing the result of a division by zero.
    grid::GridModel s = sheet();
    for (int r = 1; r < s.rows(); ++r)
        s.setText(r, C::Amount, QString());
    grid::GridModel t;
    EXPECT_EQ(T::buildKeyItems(s, {}, t), 0);
    for (int r = 1; r < t.rows(); ++r)
        EXPECT_EQ(t.text(r, 15), QString());
}

TEST(KeyItems, ResultWindowIsBoundToItsEditorAndExports)
{
    QTemporaryDir dir;
    const QString saved = modStart::AppFolders.Excel;
    // The folder setting is global to the program, so the old value is kept and put back at the
    // end of the test.
    modStart::AppFolders.Excel = dir.path();
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
    // Held by a pointer so that the test can destroy it midway and watch the result window follow.
    auto editorWindow = std::make_unique<QObject>();
    struct WindowedEditor : FakeEditor {
        QObject* owner = nullptr;
        QObject* window() const override { return owner; }
    };
    auto* e = new WindowedEditor;
    e->owner = editorWindow.get();
    e->subItems = sheet();
    e->slot.PricingMode = 2;
    {
        // The dialog lives only in this block; the result window is looked up after the dialog has
        // gone and so must not depend on it.
        frmFindSJ options(e);
        EXPECT_TRUE(options.chkPoint->isChecked());
        options.optOnly->setChecked(true);
        options.txtCount->setText(QStringLiteral("2"));
        QTest::mouseClick(options.cmdSure, Qt::LeftButton);
    }
    // A QPointer turns null when its object is deleted, which is what the check after the editor
    // closes relies on.
    QPointer<frmFindSJShow> shown = frmFindSJ::shown();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(codes(shown->table()), (QStringList{"A2", "A1"}));
    EXPECT_FALSE(shown->mnuFPrint->isEnabled());
    EXPECT_FALSE(shown->table().isColHidden(15));
    // Opened wide enough for its columns, 合价 and 比例 at the right included.
    EXPECT_TRUE(ColumnsFitAsFarAsTheScreenAllows(*shown->vsfFind));
    // Pressed again while open: brought forward with its rows; the share box applies.
    {
        auto* again = new WindowedEditor;
        // An empty sheet would list no coded rows, so finding A2 and A1 again shows that the
        // second press reused the open window without recomputing it.
        again->subItems = emptySheet();
        frmFindSJ options(again);
        options.chkPoint->setChecked(false);
        QTest::mouseClick(options.cmdSure, Qt::LeftButton);
    }
    EXPECT_EQ(frmFindSJ::shown(), shown.data());
    EXPECT_EQ(codes(shown->table()), (QStringList{"A2", "A1"}));
    EXPECT_TRUE(shown->table().isColHidden(15));
    // The share column is shown again before measuring, so the width is checked with that column
    // taking up room.
    shown->setShareShown(true);
    EXPECT_TRUE(ColumnsFitAsFarAsTheScreenAllows(*shown->vsfFind));
    const QString proposal = dir.filePath(QStringLiteral("重点项目排查.xlsx"));
    // The answer has to be queued before the click, because the file dialog is asked for while the
    // click is being handled.
    files.queueAnswer(proposal);
    QTest::mouseClick(shown->mnuFExcel, Qt::LeftButton);
    office::XlsxReadSheet s;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, s));
    EXPECT_EQ(s.text(0, 0), QStringLiteral("序号"));  // from grid column 1 on
    EXPECT_EQ(s.text(1, 2), QStringLiteral("A2"));
    // The editor closes: the window goes with it.
    editorWindow.reset();
    // No event loop runs here, so an object released with deleteLater goes only when its deferred
    // delete is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    modStart::AppFolders.Excel = saved;
}

// Road test: the options dialog run modally and driven by keys: a count typed, Enter to 确定,
// space on it; the result window then closed by its 关闭 with the space key.
TEST(KeyItems, RoadTestOptionsByKeys)
{
    ui::RecordingResponder boxes;
    auto* e = new FakeEditor;
    e->subItems = sheet();
    e->slot.PricingMode = 2;
    frmFindSJ options(e);
    bool ran = false;
    // exec() blocks until the dialog closes, so the key presses are scheduled first and run inside
    // its modal loop.
    QTimer::singleShot(0, &options, [&] {
        options.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&options));
        options.optOnly->setChecked(true);
        options.txtCount->setFocus();
        // Selecting the text makes the typed 3 replace what the box held instead of being added to
        // it.
        options.txtCount->selectAll();
        QTest::keyClicks(options.txtCount, QStringLiteral("3"));
        QTest::keyClick(options.txtCount, Qt::Key_Return);
        // Enter in the count box only moves the focus to the button; it is the space key that
        // accepts the dialog.
        EXPECT_TRUE(options.cmdSure->hasFocus());
        QTest::keyClick(options.cmdSure, Qt::Key_Space);
        ran = true;
    });
    EXPECT_EQ(options.exec(), QDialog::Accepted);
    // Shows that the scripted keys ran to their end, so the accepted result came with them.
    ASSERT_TRUE(ran);
    QPointer<frmFindSJShow> shown = frmFindSJ::shown();
    ASSERT_TRUE(shown);
    // Three rows cut the list just after the tie: 80, then both 50s in sheet order.
    EXPECT_EQ(codes(shown->table()), (QStringList{"A2", "A1", "A3"}));
    pressSpace(shown->mnuFExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
