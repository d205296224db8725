// Other items, day work and special items from a workbook sheet: the three layouts, replacing and
// appending, the numbering, and the window on a norm-mode unit work.
#include "common/QStringPrinter.h"
#include "editor/measures/QTDetails.h"
#include "editor/window/SampleWindowFixture.h"
#include "imports/OtherItemsImport.h"
#include "imports/QuantityFixture.h"
#include "imports/RoadSupport.h"
#include "imports/frmEdit_GetQTExcel.h"
#include "platform/office/XlsxWriter.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace wintest;
using imports::OtherItemsColumns;
using imports::OtherItemsKind;
using qtest::RealBoxes;

namespace {

// Cell (r, c) of the given rows lands at preview cell (r + 1, c + 1), because row 0 is the fixed
// header and column 0 is left for the row label. The workbook's second column is therefore preview
// column 2, which is the number the column settings use. The preview is 7 columns wide, so a
// source row can hold up to six cells.
grid::GridModel sheetPreview(const std::vector<QStringList>& rows)
{
    return qtest::previewGrid(rows);
}

// An empty table with 8 columns, which the day-work layout needs because its amount goes to column
// 7. The current cell starts on the first row below the fixed header.
grid::GridModel target(int rows = 8)
{
    grid::GridModel g;
    g.setCols(8);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setCurrentCell(1, 1);
    return g;
}

// After the heading come a quantity with a unit stuck to it, a row without a name, and a row whose
// quantity is no number and whose price has three decimals. Several tests count on exactly two of
// these three data rows being written.
const std::vector<QStringList> kRows = {
    {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")},
    {QStringLiteral("1"), QStringLiteral("普工"), QStringLiteral("工日"), QStringLiteral("12.5m3"), QStringLiteral("80")},
    {QStringLiteral("2"), QString(), QStringLiteral("工日"), QStringLiteral("3"), QStringLiteral("9")},
    {QStringLiteral("3"), QStringLiteral("技工"), QStringLiteral("工日"), QStringLiteral("abc"), QStringLiteral("120.125")},
};

// Each block fills a fresh target, so no layout sees cells left by another. Page puts name,
// quantity, price and amount in columns 2, 4, 5 and 6; day work puts number, name and amount in 0,
// 3 and 7; special items put name, content and amount in 1, 2 and 5.
TEST(OtherItemsImport, TheThreeLayouts)
{
    const grid::GridModel p = sheetPreview(kRows);
    {
        grid::GridModel page = target();
        // The return value counts written lines: the heading and the nameless row are left out.
        EXPECT_EQ(imports::OutOtherItems(page, p, OtherItemsColumns{}, OtherItemsKind::Page, imports::SheetFill::Replace), 2);
        // Replacing resizes the page by the preview, not by the lines written: 5 preview rows give
        // 10 page rows, up from the target's 8.
        EXPECT_EQ(page.rows(), p.rows() + 5);
        EXPECT_EQ(page.text(1, 2), QStringLiteral("普工"));
        // The leading number of "12.5m3" is taken and the tail dropped, so the amount is 12.5 × 80
        // = 1000.00.
        EXPECT_EQ(page.text(1, 4), QStringLiteral("12.50"));
        EXPECT_EQ(page.text(1, 5), QStringLiteral("80.00"));
        EXPECT_EQ(page.text(1, 6), QStringLiteral("1000.00"));
        // The skipped source row leaves no gap: preview row 4 lands in page row 2.
        EXPECT_EQ(page.text(2, 2), QStringLiteral("技工"));
        // A quantity that is no number becomes 0.00 and makes the amount 0.00, yet the line is
        // still imported.
        EXPECT_EQ(page.text(2, 4), QStringLiteral("0.00"));
        // The price keeps its third decimal, while 80 is padded to 80.00; rounding to two places
        // would change the user's price.
        EXPECT_EQ(page.text(2, 5), QStringLiteral("120.125"));
        EXPECT_EQ(page.text(2, 6), QStringLiteral("0.00"));
    }
    {
        grid::GridModel day = target();
        EXPECT_EQ(imports::OutOtherItems(day, p, OtherItemsColumns{}, OtherItemsKind::DayWork, imports::SheetFill::Replace), 2);
        EXPECT_EQ(day.text(1, 0), QStringLiteral("1"));
        EXPECT_EQ(day.text(2, 0), QStringLiteral("2"));  // the running number counts written rows only
        EXPECT_EQ(day.text(2, 3), QStringLiteral("技工"));
        EXPECT_EQ(day.text(1, 7), QStringLiteral("1000.00"));
    }
    {
        grid::GridModel special = target();
        // The heading has three cells but the item six; the sixth lands in preview column 6, the
        // last one there is.
        const grid::GridModel sp = sheetPreview({{QStringLiteral("序"), QStringLiteral("名称"), QStringLiteral("内容")},
                                                 {QStringLiteral("1"), QStringLiteral("幕墙"), QStringLiteral("玻璃幕墙"),
                                                  QStringLiteral("项"), QStringLiteral("暂估"), QStringLiteral("50000")}});
        EXPECT_EQ(imports::OutOtherItems(special, sp, OtherItemsColumns::defaults(OtherItemsKind::Special),
                                         OtherItemsKind::Special, imports::SheetFill::Replace), 1);
        EXPECT_EQ(special.text(1, 1), QStringLiteral("幕墙"));
        EXPECT_EQ(special.text(1, 2), QStringLiteral("玻璃幕墙"));
        // The special item's amount is carried over as written, without the two decimals the other
        // layouts add.
        EXPECT_EQ(special.text(1, 5), QStringLiteral("50000"));
    }
}

TEST(OtherItemsImport, AppendingFollowsTheLastNamedRowAndDayWorkNumbersWithoutLimit)
{
    grid::GridModel day = target(22);
    // Text in the name column is enough to make a row count as the last named one, even a total.
    // It stands in the table's last row, so the append has to add rows from 22 on.
    day.setText(21, 3, QStringLiteral("  合    计"));
    const grid::GridModel p = sheetPreview(kRows);
    imports::OutOtherItems(day, p, OtherItemsColumns{}, OtherItemsKind::DayWork, imports::SheetFill::Append);
    EXPECT_EQ(day.text(21, 3), QStringLiteral("  合    计"));
    EXPECT_EQ(day.text(22, 3), QStringLiteral("普工"));

    // 33000 lines exceed 32767, the largest signed 16-bit value, so a counter of that width would
    // fail here. The lines carry a name and nothing else, which is enough to be written.
    std::vector<QStringList> many(1, QStringList{QStringLiteral("h")});
    for (int i = 0; i < 33000; ++i)
        many.push_back({QString(), QStringLiteral("工")});
    grid::GridModel big = target();
    EXPECT_EQ(imports::OutOtherItems(big, sheetPreview(many), OtherItemsColumns{}, OtherItemsKind::DayWork,
                                     imports::SheetFill::Replace), 33000);
    EXPECT_EQ(big.text(33000, 0), QStringLiteral("33000"));
}

// The day-work table of the details as a unit work gets it: 一 人工 (lines 2-5, 小计 6), 二 材料
// (8-12, 小计 13), 三 施工机械 (15-19, 小计 20), 合计 21.
class DayWorkSections : public ::testing::Test {
protected:
    // Also called by hand between cases. Cutting the page to one row before growing it again drops
    // imported lines and any rows an earlier import inserted; the default sections are then
    // written and numbered afresh.
    void SetUp() override
    {
        grid::GridModel& g = details.page(4);
        g.setCols(9);
        g.setRows(1);
        g.setRows(measures::kDetailPageRows);
        g.setFixedRows(1);
        details.writeDefaultRows(4);
        details.RenumberRows(4);
        g.setCurrentCell(1, 1);
    }
    // A reference into the details, so what the import writes here is what TotalSB later sums.
    grid::GridModel& day() { return details.page(4); }
    // The named lines of each section, as "name amount", the section's 小计 and the 合计 after the
    // page totals of the details.
    QStringList sections()
    {
        // The totals must be computed before the rows are read, since the texts below include the
        // 小计 and 合计 amounts.
        details.TotalSB(4);
        const grid::GridModel& g = day();
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) {
            // Subtotal and total rows are known by their row marker and tested first. Of the rest,
            // a first column that starts with a non-digit is a section heading ("一" + "人工"), and a
            // row with a name is a line ("1 普工 1000.00"). Rows with neither, such as the unused
            // lines of a section, are left out.
            const int m = g.rowData(r).toInt();
            if (m == static_cast<int>(RowMarker::Subtotal))
                out << QStringLiteral("小计 ") + g.text(r, 7);
            else if (m == static_cast<int>(RowMarker::OtherItemsTotal))
                out << QStringLiteral("合计 ") + g.text(r, 7);
            else if (!g.text(r, 0).isEmpty() && !g.text(r, 0).front().isDigit())
                out << g.text(r, 0) + g.text(r, 3);
            else if (!g.text(r, 3).isEmpty())
                out << g.text(r, 0) + u' ' + g.text(r, 3) + u' ' + g.text(r, 7);
        }
        return out;
    }

    // Shared by all the cases of one test, which is why the page is rebuilt between them.
    measures::QTDetails details{measures::DetailEditor{}};
};

// Appended lines keep their section, by the workbook's own heading or else by their unit; the
// workbook's headings, subtotals and total are not lines; each section's 小计 and the 合计 sum
// what stands in them.
TEST_F(DayWorkSections, AppendedLinesGoToTheirSectionsAndTheSubtotalsFollow)
{
    const QStringList head = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"),
                              QStringLiteral("单价")};
    // The first cell stays empty, so the day-work numbers expected below come from the import and
    // the table, not from the workbook.
    const auto line = [](const char* name, const char* unit, const char* q, const char* price) {
        return QStringList{QString(), QString::fromUtf8(name), QString::fromUtf8(unit), QString::fromUtf8(q), QString::fromUtf8(price)};
    };
    // By unit, 工日 goes to 人工, t to 材料 and 台班 to 施工机械: 1750 + 800 + 600 = 3150. With headings, 配电箱
    // in 台 and 小型机具使用费 in 元 follow the heading above them, and the 人工小计 row's 200 is not added
    // again: 200 + 900 + 50 = 1150. In the last case six lines meet a section with four rows, so
    // it has to grow and push the later sections down: 1 + 2 + … + 6 = 21.
    const struct Case {
        const char* what;
        std::vector<QStringList> rows;
        int written;
        QStringList sections;
    } cases[] = {
        {"by unit",
         {head, line("普工", "工日", "10", "100"), line("技工", "工日", "5", "150"), line("水泥", "t", "2", "400"),
          line("载重汽车", "台班", "1", "600")},
         4,
         {QStringLiteral("一人工"), QStringLiteral("1 普工 1000.00"), QStringLiteral("2 技工 750.00"), QStringLiteral("小计 1750.00"),
          QStringLiteral("二材料"), QStringLiteral("1 水泥 800.00"), QStringLiteral("小计 800.00"), QStringLiteral("三施工机械"),
          QStringLiteral("1 载重汽车 600.00"), QStringLiteral("小计 600.00"), QStringLiteral("合计 3150.00")}},
        {"by the workbook's headings",
         {head, line("一、人工", "", "", ""), line("普工", "工日", "2", "100"), line("人工小计", "", "", "200"),
          line("二 材料", "", "", ""), line("配电箱", "台", "1", "900"), line("三 施工机械", "", "", ""),
          line("小型机具使用费", "元", "1", "50"), line("合  计", "", "", "")},
         3,
         {QStringLiteral("一人工"), QStringLiteral("1 普工 200.00"), QStringLiteral("小计 200.00"), QStringLiteral("二材料"),
          QStringLiteral("1 配电箱 900.00"), QStringLiteral("小计 900.00"), QStringLiteral("三施工机械"),
          QStringLiteral("1 小型机具使用费 50.00"), QStringLiteral("小计 50.00"), QStringLiteral("合计 1150.00")}},
        {"more lines than the section has rows",
         {head, line("普工", "工日", "1", "1"), line("技工", "工日", "1", "2"), line("木工", "工日", "1", "3"),
          line("瓦工", "工日", "1", "4"), line("钢筋工", "工日", "1", "5"), line("电工", "工日", "1", "6")},
         6,
         {QStringLiteral("一人工"), QStringLiteral("1 普工 1.00"), QStringLiteral("2 技工 2.00"), QStringLiteral("3 木工 3.00"),
          QStringLiteral("4 瓦工 4.00"), QStringLiteral("5 钢筋工 5.00"), QStringLiteral("6 电工 6.00"), QStringLiteral("小计 21.00"),
          QStringLiteral("二材料"), QStringLiteral("小计 0.00"), QStringLiteral("三施工机械"), QStringLiteral("小计 0.00"),
          QStringLiteral("合计 21.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a rebuilt table the lines of the previous case would stay, as the import
        // appends.
        SetUp();
        EXPECT_EQ(imports::OutOtherItems(day(), sheetPreview(c.rows), OtherItemsColumns{}, OtherItemsKind::DayWork,
                                         imports::SheetFill::Append),
                  c.written);
        EXPECT_EQ(sections(), c.sections);
    }
    // A second import adds after the lines already there.
    SetUp();
    imports::OutOtherItems(day(), sheetPreview({head, line("普工", "工日", "1", "10")}), OtherItemsColumns{},
                           OtherItemsKind::DayWork, imports::SheetFill::Append);
    imports::OutOtherItems(day(), sheetPreview({head, line("技工", "工日", "1", "20"), line("砂", "m3", "1", "5")}),
                           OtherItemsColumns{}, OtherItemsKind::DayWork, imports::SheetFill::Append);
    EXPECT_EQ(sections(), (QStringList{QStringLiteral("一人工"), QStringLiteral("1 普工 10.00"), QStringLiteral("2 技工 20.00"),
                                       QStringLiteral("小计 30.00"), QStringLiteral("二材料"), QStringLiteral("1 砂 5.00"),
                                       QStringLiteral("小计 5.00"), QStringLiteral("三施工机械"), QStringLiteral("小计 0.00"),
                                       QStringLiteral("合计 35.00")}));
}

// Adds nothing to the fixture; it gives the window tests a suite name of their own.
class OtherItemsWindowTest : public SampleWindowFixture {};

TEST_F(OtherItemsWindowTest, NormModePageIsFilledAndTotalledAndNothingToImportChangesNothing)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    office::XlsxSheet sheet;
    // The third row stays blank, so the workbook holds a heading, one item and an empty row.
    sheet.resize(3, 5);
    const QStringList head = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")};
    const QStringList item = {QStringLiteral("1"), QStringLiteral("总承包服务费"), QStringLiteral("项"), QStringLiteral("2"), QStringLiteral("150")};
    for (int c = 0; c < 5; ++c) {
        sheet.cell(0, c).text = head[c];
        sheet.cell(1, c).text = item[c];
    }
    const QString book = path(QStringLiteral("其他.xlsx"));
    ASSERT_TRUE(office::writeXlsx(book, {sheet}));

    // Yes with nothing to import: the page stays.
    const grid::GridModel before = *w->vsfEdit(EditorGrid::OtherItems);
    {
        // No workbook is loaded, so the button returns without even the overwrite question. The
        // block ends this dialog and its responder before the second pair is made.
        frmEdit_GetQTExcel d;
        d.setTargetEditor(w);
        ui::RecordingResponder boxes;
        boxes.setDefaultAnswer(ui::Answer::Yes);
        d.cmdPut_Click();
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_TRUE(*w->vsfEdit(EditorGrid::OtherItems) == before);
    }
    frmEdit_GetQTExcel d;
    d.setTargetEditor(w);
    ASSERT_TRUE(d.LoadWorkbook(book));
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    d.cmdPut_Click();
    // Exactly one question is asked, and the default answer Yes makes the import replace the page
    // from row 1.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("是否覆盖原有记录？")});
    const grid::GridModel& page = *w->vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(page.text(1, 2), QStringLiteral("总承包服务费"));
    // 2 × 150.
    EXPECT_EQ(page.text(1, 6), QStringLiteral("300.00"));
    // The import marks the unit work as needing a save; the flag's set value is -1, so a test
    // against 1 would miss it.
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
}

TEST_F(OtherItemsWindowTest, DayWorkIntoTheDetailTableAndColumnsBeyondThePreviewAreRefused)
{
    frmEdit_GetQTExcel d;
    // With this kind and a detail table set, the lines go to that table in the day-work layout and
    // no target editor is needed.
    d.setGetWindowKind(1);
    grid::GridModel table = target();
    d.setDetailTable(&table);
    d.vsfExcel() = sheetPreview(kRows);
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);
    // The preview has columns 0 to 6, so 9 lies outside it. The message names the column, and the
    // check comes before anything is written: the table is still empty afterwards.
    d.txtDJ->setText(QStringLiteral("9"));
    d.cmdPut_Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("第9列")));
    EXPECT_TRUE(table.text(1, 3).isEmpty());
    // Column 5 holds 单价 in this preview. The same dialog can be used again after the refusal.
    d.txtDJ->setText(QStringLiteral("5"));
    d.cmdPut_Click();
    EXPECT_EQ(table.text(1, 3), QStringLiteral("普工"));
    EXPECT_EQ(table.text(1, 0), QStringLiteral("1"));
}

// The road on a norm-mode unit work: 浏览 by a key and the file dialog answered, a row deleted
// with 删行, the columns named with the Enter chain, 导入 by a key and the overwrite question a
// real box closed by its first button; the page totalled.
TEST_F(OtherItemsWindowTest, RoadBrowseDeleteMapAndImportByKeys)
{
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    frmEdit* w = showWindow(prepareUnitWork(setup));
    office::XlsxSheet sheet;
    // An extra 编号 column moves the name to column 3, so the default column numbers do not fit and
    // have to be set in the dialog.
    sheet.resize(4, 6);
    const QStringList rows[] = {
        {QStringLiteral("序号"), QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("单价")},
        {QStringLiteral("1"), QStringLiteral("Q1"), QStringLiteral("总承包服务费"), QStringLiteral("项"), QStringLiteral("2"), QStringLiteral("150")},
        {QStringLiteral("2"), QStringLiteral("Q2"), QStringLiteral("不要的行"), QStringLiteral("项"), QStringLiteral("1"), QStringLiteral("9")},
        {QStringLiteral("3"), QStringLiteral("Q3"), QStringLiteral("计日工"), QStringLiteral("工日"), QStringLiteral("3.5"), QStringLiteral("80")},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            sheet.cell(r, c).text = rows[r][c];
    const QString book = path(QStringLiteral("其他项目.xlsx"));
    ASSERT_TRUE(office::writeXlsx(book, {sheet}));

    frmEdit_GetQTExcel d;
    d.setTargetEditor(w);
    d.show();
    // The dialog must be on screen before focus and key presses can be relied on.
    QApplication::processEvents();
    ui::RecordingFileDialogResponder files;
    // Queued before the key press, because the file dialog is asked for while the click is being
    // handled.
    files.queueAnswer(book);
    auto* browse = d.findChild<QPushButton*>(QStringLiteral("cmdView"));
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Space);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入EXCEL文件..."));
    // Four sheet rows plus the preview's own header.
    ASSERT_EQ(d.vsfExcel().rows(), 5);
    EXPECT_EQ(d.cmbSheet->count(), 1);

    // Preview row 3 is the sheet's third row, 不要的行: row 0 is the header and row 1 the workbook's
    // heading.
    d.vsfExcel().setCurrentCell(3, 1);
    auto* del = d.findChild<QPushButton*>(QStringLiteral("cmdDel"));
    del->setFocus();
    QTest::keyClick(del, Qt::Key_Space);
    ASSERT_EQ(d.vsfExcel().rows(), 4);
    EXPECT_EQ(d.vsfExcel().text(3, 0), QStringLiteral("3"));  // the row that moved up is numbered anew

    // The names stand in column 3: 序号列 2 and Enter fill 名称 3, 单位 4, 数量 5; 单价 is typed.
    d.txtCode->setFocus();
    // Selecting first makes the typed digit replace the old number instead of joining it.
    d.txtCode->selectAll();
    QTest::keyClicks(d.txtCode, QStringLiteral("2"));
    QTest::keyClick(d.txtCode, Qt::Key_Return);
    EXPECT_EQ(d.txtName->text(), QStringLiteral("3"));
    EXPECT_EQ(d.txtDW->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtSL->text(), QStringLiteral("5"));
    EXPECT_TRUE(d.txtName->hasFocus());
    d.txtDJ->setText(QStringLiteral("6"));
    // Enter in the quantity field ends the chain on the import button, so the price field has to
    // be filled beforehand.
    d.txtSL->setFocus();
    QTest::keyClick(d.txtSL, Qt::Key_Return);
    ASSERT_TRUE(d.cmdPut->hasFocus());

    // Must exist before the key press, since the question opens and is answered within it.
    RealBoxes boxes;
    QTest::keyClick(d.cmdPut, Qt::Key_Space);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("是否覆盖原有记录？")});
    // A completed import closes the dialog as accepted.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const grid::GridModel& page = *w->vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(page.text(1, 2), QStringLiteral("总承包服务费"));
    EXPECT_EQ(page.text(1, 6), QStringLiteral("300.00"));
    EXPECT_EQ(page.text(2, 2), QStringLiteral("计日工"));
    EXPECT_EQ(page.text(2, 4), QStringLiteral("3.50"));
    // 3.5 × 80, with the quantity shown as 3.50.
    EXPECT_EQ(page.text(2, 6), QStringLiteral("280.00"));
    // The deleted row is looked for down the whole page, not just where it would have landed.
    for (int r = 1; r < page.rows(); ++r)
        EXPECT_NE(page.text(r, 2), QStringLiteral("不要的行"));
}

}  // namespace
