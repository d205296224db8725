// The norm-mode budget table: its four columns per row kind as a table of cases (equal and
// differing prices, quantity 0, a title, rows without a name after the last named row), the total
// row, widths and captions, the compacted workbook grid; then the window over a fake editor: a
// failed repricing told with the table kept, the workbook's settings read back, a road test.
#include "AnalysisFixture.h"

#include "analysis/AnalysisOutput.h"
#include "analysis/budget/BudgetTable.h"
#include "analysis/budget/frmEdit_CreatYSB.h"
#include "platform/office/XlsxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace antest;
namespace B = analysis::budget;
namespace BC = analysis::budget::BudgetColumns;

namespace {

struct Case {
    QString name;
    const char *quantity, *price, *amount, *regional;
    // expected 地区单价, 地区合价, 差价, 差额
    const char *e16, *e17, *e18, *e19;
};

const Case kCases[] = {
    {QStringLiteral("土石方工程"), "", "", "", "", "", "", "", ""},                                  // a title
    {QStringLiteral("人工挖土"), "10", "20.00", "200.00", "20.00", "20.00", "200.00", "", ""},         // equal prices
    {QStringLiteral("机械挖土"), "10", "25.00", "250.00", "20.00", "20.00", "200.00", "5.00", "50.00"},
    {QStringLiteral("回填土"), "0", "30.00", "0.00", "25.00", "25.00", "", "5.00", "0.00"},            // quantity 0
    {QStringLiteral("运土"), "2.5", "8.00", "20.00", "9.50", "9.50", "23.75", "-1.50", "-3.75"},
    {QStringLiteral("  小    计"), "", "", "470.00", "", "", "", "", ""},                             // the last named row
    {QString(), "", "", "", "", "", "", "", ""},                                                   // rows without a name
    {QString(), "1", "3.00", "3.00", "2.00", "2.00", "2.00", "1.00", "1.00"},
};

void fill(grid::GridModel& sheet, grid::GridModel& repriced)
{
    for (const Case& c : kCases) {
        for (grid::GridModel* g : {&sheet, &repriced}) {
            Row r{"1", "1", "1-1", c.name, "m3", c.quantity};
            r.unitPrice = g == &sheet ? c.price : c.regional;
            addRow(*g, r);
            const int at = g->rows() - 1;
            g->setText(at, C::Amount, c.amount);
            // what the page holds in the four columns (the composite parts): never shown
            for (int col = BC::RegionalPrice; col <= BC::AmountDifference; ++col)
                g->setText(at, col, QStringLiteral("9.99"));
        }
    }
    sheet.setText(0, C::Name, QStringLiteral("名称"));
    sheet.setColWidth(C::Sequence, 500);
    sheet.setColWidth(C::Check, 400);
    sheet.setColWidth(C::RowSystem, 0);
    sheet.setColWidth(C::AuxText, 0);
    sheet.setColWidth(C::ContentRatio, 800);
}

TEST(BudgetTable, FourColumnsPerRowAndTheTotalBelowTheLastNamedRow)
{
    grid::GridModel sheet = emptySheet(), repriced = emptySheet(), table;
    fill(sheet, repriced);
    QString message;
    ASSERT_TRUE(B::CreatYSB(sheet, repriced, table, &message)) << message.toStdString();
    ASSERT_EQ(table.rows(), sheet.rows() + 1);
    int row = 1;
    for (const Case& c : kCases) {
        if (row == 7) {
            // below 小计: the total of every 差额 (50 + 0 - 3.75 + 1), the unnamed rows' too
            EXPECT_EQ(table.text(row, C::Name), B::kTotalCaption);
            EXPECT_EQ(table.text(row, BC::AmountDifference), QStringLiteral("47.25"));
            ++row;
        }
        const QString got[] = {table.text(row, 16), table.text(row, 17), table.text(row, 18), table.text(row, 19)};
        const char* want[] = {c.e16, c.e17, c.e18, c.e19};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got[k], QString::fromLatin1(want[k])) << row << " column " << 16 + k;
        ++row;
    }
    EXPECT_EQ(table.text(0, 16), QStringLiteral("地区单价"));
    EXPECT_EQ(table.text(0, 19), QStringLiteral("差额"));
    const std::pair<int, int> widths[] = {{0, 500}, {1, 400}, {2, 0},  {3, 1000}, {4, 3000}, {5, 600},
                                          {7, 0},   {8, 900}, {9, 800}, {10, 900}, {11, 0},    {14, 900},
                                          {16, 900}, {19, 900}, {20, 0}, {29, 900}, {33, 900},   {52, 0}};
    for (const auto& [col, twips] : widths)
        EXPECT_EQ(table.colWidth(col), twips) << col;
    EXPECT_GE(table.rowHeight(1), 300);

    // The same build again: one total row.
    grid::GridModel again;
    ASSERT_TRUE(B::CreatYSB(sheet, repriced, again, nullptr));
    EXPECT_TRUE(again == table);
}

TEST(BudgetTable, TotalsOnlyRowsAboveTheLastNameAndRefusesAMismatchedCopy)
{
    grid::GridModel sheet = emptySheet(), repriced = emptySheet(), table;
    grid::GridModel none = emptySheet();
    // no row with a name: no total row
    addRow(sheet, {"1", "1", "1-1", "", "m3", "1"});
    addRow(repriced, {"1", "1", "1-1", "", "m3", "1"});
    ASSERT_TRUE(B::CreatYSB(sheet, repriced, table, nullptr));
    EXPECT_EQ(table.rows(), 2);
    // a copy that is not row for row builds nothing
    QString message;
    table.setRows(5);
    EXPECT_FALSE(B::CreatYSB(sheet, none, table, &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(table.rows(), 5);
    grid::GridModel narrow;
    narrow.setCols(10);
    narrow.setRows(2);
    EXPECT_FALSE(B::CreatYSB(narrow, narrow, table, &message));
}

TEST(BudgetTable, TheWorkbookGridKeepsTheColumnsWithAWidth)
{
    grid::GridModel sheet = emptySheet(), repriced = emptySheet(), table, temp;
    fill(sheet, repriced);
    ASSERT_TRUE(B::CreatYSB(sheet, repriced, table, nullptr));
    B::FillTempFromYSB(table, temp);
    // 0, 1, 3, 4, 5, 8, 9, 10, 14, 16..19, 29, 33 and the empty column 0
    ASSERT_EQ(temp.cols(), 1 + 15);
    ASSERT_EQ(temp.rows(), 1 + table.rows());
    for (int c = 0; c < temp.cols(); ++c)
        EXPECT_EQ(temp.text(0, c), QString()) << c;
    for (int r = 0; r < temp.rows(); ++r)
        EXPECT_EQ(temp.text(r, 0), QString()) << r;
    EXPECT_EQ(temp.text(1, 4), QStringLiteral("名称"));  // the name column, fourth with a width
    EXPECT_EQ(temp.text(1, 10), QStringLiteral("地区单价"));
    EXPECT_EQ(temp.text(4, 13), QStringLiteral("50.00"));
    EXPECT_EQ(temp.colWidth(3), 3000);  // the third column, whatever it holds
    EXPECT_EQ(temp.colWidth(4), 3000);
    EXPECT_EQ(temp.colWidth(1), 500);
}

class BudgetWindow : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        editor = new FakeEditor;
        editor->slot.WorkFolder = dir.path();
        editor->slot.InfoText[5] = QStringLiteral("一号楼");
        fill(editor->subItems, editor->repriced);
    }

    FakeEditor* editor = nullptr;  // owned by the window
};

TEST_F(BudgetWindow, AFailedRepricingIsToldAndTheTableStays)
{
    frmEdit_CreatYSB w(editor);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("生成工程预算表(显示市场价与地区价差额)"));
    EXPECT_FALSE(w.cmdExcel->isEnabled());
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    ASSERT_EQ(w.table().rows(), editor->subItems.rows() + 1);  // one total row
    EXPECT_TRUE(w.cmdExcel->isEnabled());
    const grid::GridModel before = w.table();
    editor->repriceError = QStringLiteral("定额库未能打开。");
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("定额库未能打开。")});
    EXPECT_TRUE(w.table() == before);
    EXPECT_EQ(editor->repricings, 3);
}

TEST_F(BudgetWindow, TheWorkbookIsALandscapeTableWithTheUnitWorksName)
{
    frmEdit_CreatYSB w(editor);
    QTest::mouseClick(w.cmdCreat, Qt::LeftButton);
    const QString proposal = QDir(modStart::AppFolders.Excel).filePath(QStringLiteral("工程预算表.xlsx"));
    files.queueAnswer(proposal);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    EXPECT_EQ(w.lbl->text(), QStringLiteral("导出完毕!"));
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:一号楼"))) << sheet.header.toStdString();
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程预算表")));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("第&P页共&N页")));
    EXPECT_EQ(sheet.text(0, 3), QStringLiteral("名称"));
    EXPECT_EQ(sheet.text(0, 9), QStringLiteral("地区单价"));
    EXPECT_EQ(sheet.text(3, 12), QStringLiteral("50"));  // a number, shown with two decimals
    EXPECT_TRUE(sheet.isNumber.value(QPoint(12, 3)));
    EXPECT_TRUE(sheet.rowBreaks.isEmpty());
    EXPECT_GT(sheet.characterWidth(2), sheet.characterWidth(1));  // the third column is 3000 twips
}

// Road test: the window run modally, 生成 by the space key, the repricing's failure as a real box
// closed by a timer, then 生成 again once it works, 输出EXCEL by the space key, closed by Escape.
TEST_F(BudgetWindow, RoadTestBuildATableThroughAFailure)
{
    frmEdit_CreatYSB w(editor);
    editor->repriceError = QStringLiteral("定额库未能打开。");
    files.queueAnswer(analysis::proposedPath(QStringLiteral("工程预算表")));
    QString seen;
    bool ran = false;
    QTimer::singleShot(0, &w, [&] {
        seen = pressSpaceThroughBox(w.cmdCreat);
        editor->repriceError.clear();
        QTest::keyClick(w.cmdCreat, Qt::Key_Space);
        pressSpace(w.cmdExcel);
        ran = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(seen, QStringLiteral("定额库未能打开。"));
    EXPECT_EQ(w.table().text(7, C::Name), B::kTotalCaption);
    EXPECT_TRUE(QFile::exists(analysis::proposedPath(QStringLiteral("工程预算表"))));
}

}  // namespace
