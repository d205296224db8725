// The earlier 生成全费价模式 over a fake editor: the run as it opens with its boxes per mode, the
// table kept as QFJ and .ZHDJ, 导出全费单价 and 导出到Excel through the responders, the workbook of
// PuttoExcel, the layout arithmetic; and a road test with real keys and a real box.
#include "legacy/fullfee/EarlierFullFee.h"
#include "legacy/fullfee/frmEdit_QFJ1.h"

#include "../../analysis/AnalysisFixture.h"
#include "../../analysis/fullfee/FullFeeFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeOutput.h"
#include "platform/grid/GridFile.h"
#include "platform/office/XlsxReader.h"
#include "startup/AppFolders.h"

#include <QCheckBox>
#include <QPushButton>

using namespace legacy::fullfee;
using namespace analysis::fullfee;
using antest::addRow;
using antest::Row;
namespace S = SheetColumns;
namespace F = FullFeeColumns;

namespace {

using EarlierEditor = fftest::FullFeeEditor;

// Fixture for a window over one small unit work: a bill of quantity 3 at 40, the norm below it, a
// total row and a fee table. The window takes ownership of the editor, so a test must hand it to
// exactly one window and builds a further editor for a second one.
class EarlierWindow : public antest::WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The application folders point into the temporary directory before a window exists, so a
        // run has its folders in place when it opens.
        modStart::RecordAppFolders(dir.path());
        work = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        editor = new EarlierEditor;
        editor->slot.WorkFolder = work;
        editor->slot.PricingMode = kBillPricing;
        editor->slot.InfoText[5] = QStringLiteral("教学楼");
        editor->slot.InfoCode[26] = 1;
        addRow(editor->subItems, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3",
                                     .quantity = "3", .unitPrice = "40"});
        addRow(editor->subItems, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .quantity = "3", .unitPrice = "20"});
        addRow(editor->subItems, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
        // The second fee row takes 110 % of the first, and the first is the unit price: 40 x 1.1 =
        // 44.00, then 44.00 x 3 = 132.00. The tests below expect these two figures.
        editor->fees = fftest::feeGrid({{"直接费", "", "A", "0"}, {"工程造价", "110%", "1", "1"}});
        // The other items have their full grid but no filled cell, so they add nothing to the
        // totals.
        editor->otherItems.setCols(8);
        editor->otherItems.setRows(7);
    }
    QString page(const QString& name) const { return QDir(work).filePath(name); }

    QString work;
    EarlierEditor* editor = nullptr;  // owned by the window
};

// No button is pressed before the first checks: opening the window alone runs the calculation,
// fills the table and writes both files.
TEST_F(EarlierWindow, ABillModeUnitWorkOpensWithBothBoxesTickedAndKeepsItsZhdj)
{
    frmEdit_QFJ1 window(editor);
    window.show();
    EXPECT_TRUE(window.check(QStringLiteral("chkShow"))->isVisible());
    EXPECT_TRUE(window.check(QStringLiteral("chkShow"))->isChecked());
    EXPECT_TRUE(window.check(QStringLiteral("chkNoDE"))->isChecked());
    EXPECT_EQ(window.statusText(), QStringLiteral("生成完毕！")) << boxes.lastText().toStdString();
    EXPECT_EQ(window.progress(), 100);
    const grid::GridModel& g = window.table();
    // Rows 1 and 2 are read below, so a shorter table has to stop the test here.
    ASSERT_GT(g.rows(), 2);
    EXPECT_EQ(g.text(1, F::FullPrice), QStringLiteral("44.00"));  // the class spread writes it "0.00"
    EXPECT_EQ(g.text(1, F::FullAmount), QStringLiteral("132.00"));
    EXPECT_NE(g.text(2, S::Name), QStringLiteral("人工挖土"));  // 只显示清单
    grid::GridModel saved;
    // The file is named after InfoText[5] of the slot and lies in the full-fee folder, while QFJ
    // below goes to the unit work's own folder.
    ASSERT_TRUE(grid::GridFile::load(fullFeeFolder() + QStringLiteral("/教学楼.ZHDJ"), saved));
    EXPECT_EQ(saved.text(1, F::FullAmount), QStringLiteral("132.00"));
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::QFJ), saved));
    EXPECT_EQ(saved.rows(), g.rows());
    // The editor's pages are not rewritten.
    for (const QString& name : {UnitWorkFiles::FB, UnitWorkFiles::CS, UnitWorkFiles::FY})
        EXPECT_FALSE(QFile::exists(page(name))) << name.toStdString();
    // With the norms shown again.
    window.check(QStringLiteral("chkNoDE"))->setChecked(false);
    // The run is repeated by the button after the box is cleared; only then is row 2 expected to
    // hold the norm that follows its bill.
    window.button(QStringLiteral("cmdCreat"))->click();
    EXPECT_EQ(window.table().text(2, S::Name), QStringLiteral("人工挖土"));
}

// Two refusals in their order. The mode "0" in the heading row of the sub-items stops the first
// window; the second has "1" there, gets past that check and stops at the absent total fee file.
TEST_F(EarlierWindow, ANormModeUnitWorkIsRefusedUntilMarketPricesAreSummedAndWithoutTotalFY)
{
    editor->slot.PricingMode = kNormPricing;
    editor->subItems.setText(0, S::MarketDifferenceModeCol, QStringLiteral("0"));
    // A separate editor, because the first window deletes its own at the end of the block. It is
    // copied after the pricing mode is set, so only the market mode differs.
    auto* second = new EarlierEditor;
    second->slot = editor->slot;
    second->subItems = editor->subItems;
    second->subItems.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    {
        frmEdit_QFJ1 window(editor);
        // Set before show(), so that the type is in place when the window opens; the box stays
        // hidden in norm mode with it.
        window.setQDType(2);
        window.show();
        EXPECT_FALSE(window.check(QStringLiteral("chkShow"))->isVisible());
        EXPECT_FALSE(window.check(QStringLiteral("chkNoDE"))->isChecked());
        EXPECT_EQ(boxes.lastText(), kMarketModeRefusal);
        EXPECT_EQ(window.table().rows(), 0);
    }
    frmEdit_QFJ1 window(second);
    window.show();
    EXPECT_EQ(boxes.lastText(), kNoFeeFile);
    // Both editors share one work folder through the copied slot, so this covers the two refused
    // runs together.
    EXPECT_FALSE(QFile::exists(page(UnitWorkFiles::QFJ)));
}

TEST_F(EarlierWindow, SavedAsZhdjAndExportedToTheWorkbook)
{
    frmEdit_QFJ1 window(editor);
    window.show();
    // The chosen name has no extension; the file is looked for below with .ZHDJ added.
    const QString chosen = dir.filePath(QStringLiteral("另一份"));
    // One queued answer serves one file dialog. The next click finds the queue empty, which counts
    // as a cancelled dialog.
    files.queueAnswer(chosen);
    window.button(QStringLiteral("cmdSL"))->click();
    EXPECT_EQ(files.lastRequest().start, fullFeeFolder() + QStringLiteral("/教学楼"));
    EXPECT_TRUE(files.lastRequest().filter.contains(QStringLiteral("*.ZHDJ")));
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(chosen + QStringLiteral(".ZHDJ"), saved));
    EXPECT_EQ(saved.text(1, F::FullPrice), QStringLiteral("44.00"));
    // Cancelled: nothing; a folder that cannot take the file: told.
    window.button(QStringLiteral("cmdSL"))->click();
    files.queueAnswer(dir.filePath(QStringLiteral("no/such/folder/x")));
    window.button(QStringLiteral("cmdSL"))->click();
    EXPECT_FALSE(boxes.lastText().isEmpty());

    const QString proposal = analysis::proposedPath(kStyleOneTitle);
    // The proposed path itself is given as the answer, so the same variable checks the dialog's
    // start and then opens the written workbook.
    files.queueAnswer(proposal);
    window.button(QStringLiteral("cmdExcel"))->click();
    EXPECT_EQ(files.lastRequest().start, proposal);
    EXPECT_EQ(window.statusText(), QStringLiteral("导出完毕!"));
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:教学楼"))) << sheet.header.toStdString();
}

// The export grid has a blank first column and an extra row above the captions: captions land in
// row 1, the first bill in row 2, the total in row 3.
TEST(EarlierOutput, TheExportTableTakesTheNamedRowsInItsWidths)
{
    grid::GridModel t = antest::emptySheet();
    t.setText(0, S::Name, QStringLiteral("名称"));
    t.setText(0, F::FullPrice, QStringLiteral("全费单价"));
    addRow(t, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3", .quantity = "3"});
    t.setText(1, S::Sequence, QStringLiteral("1"));
    t.setText(1, F::FullPrice, QStringLiteral("44"));
    t.setText(1, F::FullAmount, QStringLiteral("132.00"));
    addRow(t, Row{.level = "0", .kind = "0", .code = "X"});  // a code alone: left out
    addRow(t, Row{.level = "0", .kind = "8", .name = "  合    计"});
    grid::GridModel out;
    FillExcelGrid(t, out);
    const int widths[] = {300, 600, 1400, 3500, 800, 1000, 1000, 1100};
    ASSERT_EQ(out.cols(), 8);
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(out.colWidth(c), widths[c]) << c;
    // Four rows are one on top, the captions, the bill and the total; the row with a code but no
    // name is dropped.
    ASSERT_EQ(out.rows(), 4);
    EXPECT_EQ(out.text(1, 3), QStringLiteral("名称"));
    EXPECT_EQ(out.text(1, 6), QStringLiteral("全费单价"));
    const QStringList row2 = {"", "1", "010101001001", "挖土方", "m3", "3", "44", "132.00"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(out.text(2, c), row2[c]) << c;
    EXPECT_EQ(out.text(3, 3), QStringLiteral("  合    计"));
    // The extension is added only where it is absent, and an existing one is recognised in lower
    // case and left as typed.
    EXPECT_EQ(zhdjPath(QStringLiteral("/a/b")), QStringLiteral("/a/b.ZHDJ"));
    EXPECT_EQ(zhdjPath(QStringLiteral("/a/b.zhdj")), QStringLiteral("/a/b.zhdj"));
}

TEST(EarlierOutput, PuttoExcelWritesTheShownColumnsTheSecondAsText)
{
    QTemporaryDir dir;
    grid::GridModel t;
    // Thirty columns with one hidden leave 29, enough to pass column Z and test the two-letter
    // column names.
    t.setCols(30);
    t.setRows(2);
    for (int c = 0; c < 30; ++c) {
        t.setColWidth(c, c == 1 ? 0 : 1200);
        t.setText(0, c, QStringLiteral("H%1").arg(c));
        t.setText(1, c, QString::number(c));
    }
    // A code with a leading zero shows whether the cell is text: stored as a number it would come
    // back without the zero.
    t.setText(1, 2, QStringLiteral("010101001001"));
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    ASSERT_TRUE(PuttoExcel(t, path).ok);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, sheet));
    // Grid column 1 (no width) is left out: 29 columns, A, B (grid column 2, text) ... AC.
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("H0"));
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("H2"));
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(sheet.text(0, 26), QStringLiteral("H27"));  // AA
    EXPECT_EQ(sheet.text(0, 28), QStringLiteral("H29"));
}

// The table gets 5000 - 120 = 4880 in width and 4000 - 1600 = 2400 in height, with the frame of
// 600 directly under it. A window of width 120 or height 1600 leaves the table nothing, and the
// layout is refused.
TEST(EarlierOutput, TheLayoutOfResize)
{
    const struct {
        int w, h;
        bool ok;
        QRect table, frame;
    } cases[] = {
        {5000, 4000, true, QRect(0, 0, 4880, 2400), QRect(0, 2400, 4880, 600)},
        {120, 4000, false, {}, {}},
        {5000, 1600, false, {}, {}},
    };
    for (const auto& c : cases) {
        WindowLayout l;
        EXPECT_EQ(layoutFor(c.w, c.h, 600, l), c.ok) << c.w << "x" << c.h;
        // The rectangles count only when the layout was accepted; the refused cases carry empty
        // ones as fillers.
        if (c.ok) {
            EXPECT_EQ(l.table, c.table);
            EXPECT_EQ(l.frame, c.frame);
        }
    }
}

// Shown modally: 只显示清单 unticked with the space key, 生成全费价 and 关闭 pressed with it; then a
// norm-mode unit work's refusal as a real box closed by a timer.
TEST_F(EarlierWindow, RoadModalWindowRealKeysAndABox)
{
    auto* norm = new EarlierEditor;
    norm->slot = editor->slot;
    norm->slot.PricingMode = kNormPricing;
    auto* window = new frmEdit_QFJ1(editor);
    bool ran = false;
    QString shownNorm;
    QTimer poll;
    poll.setInterval(20);
    // exec() blocks this function, so the keys are sent from a timer that fires inside the
    // window's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is up or another one is active, and the poll
        // simply tries again.
        auto* shown = qobject_cast<frmEdit_QFJ1*>(QApplication::activeModalWidget());
        if (!shown || ran)
            return;
        // Marked and stopped before the first key, so that events handled during the key presses
        // cannot start the sequence a second time.
        ran = true;
        poll.stop();
        antest::pressSpace(shown->check(QStringLiteral("chkNoDE")));
        antest::pressSpace(shown->button(QStringLiteral("cmdCreat")));
        // Read before the window is closed, straight after the run that shows the norms.
        shownNorm = shown->table().text(2, S::Name);
        antest::pressSpace(shown->button(QStringLiteral("cmdCancel")));
    });
    poll.start();
    window->exec();
    EXPECT_TRUE(ran);
    EXPECT_EQ(shownNorm, QStringLiteral("人工挖土"));
    EXPECT_FALSE(window->isVisible());
    // Closing only hides the window; deleting it also releases its editor.
    delete window;

    norm->subItems = antest::emptySheet();
    QString seen;
    {
        // The closer must stand before the window opens, since a real box would otherwise wait for
        // a user and show() would not return.
        antest::BoxCloser closer;
        frmEdit_QFJ1 refused(norm);
        refused.show();
        seen = closer.seen;
    }
    EXPECT_EQ(seen, kMarketModeRefusal);
}

}  // namespace
