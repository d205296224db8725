// 文件比对: the settings read from the boxes, the pairing by position from the start row, the code,
// quantity and price tests with their threshold, clean marks at every run, the refusals before
// anything is marked, the row alignment and the result's workbook.
#include <gtest/gtest.h>

#include "analysis/AnalysisFixture.h"
#include "analysis/prices/PriceComparison.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxWriter.h"

#include <QTemporaryDir>

namespace {

using namespace analysis::prices;
namespace S = SheetColumns;

// The sheet's copy: code, quantity, unit price, composite amount per row.
grid::GridModel sheet(const std::vector<std::array<const char*, 4>>& rows)
{
    grid::GridModel s = antest::emptySheet();
    for (const auto& r : rows) {
        const int at = s.rows();
        s.setRows(at + 1);
        s.setText(at, S::Code, QString::fromLatin1(r[0]));
        s.setText(at, S::Quantity, QString::fromLatin1(r[1]));
        s.setText(at, S::UnitPrice, QString::fromLatin1(r[2]));
        s.setText(at, S::CompositeAmount, QString::fromLatin1(r[3]));
    }
    grid::GridModel data;
    InitDataVsf(data, s);
    return data;
}

// The workbook's sheet as the window mirrors it: row 0 the column numbers, column 0 the row
// numbers; columns 1 name, 2 code, 5 quantity, 6 market price, 7 provincial price.
grid::GridModel workbook(const std::vector<std::array<const char*, 4>>& rows)
{
    grid::GridModel g;
    g.setRows(1 + int(rows.size()));
    g.setCols(8);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 1; c < 8; ++c)
        g.setText(0, c, QString::number(c));
    int r = 1;
    for (const auto& row : rows) {
        g.setText(r, 0, QString::number(r));
        g.setText(r, 1, QStringLiteral("名称%1").arg(r));
        g.setText(r, 2, QString::fromUtf8(row[0]));
        g.setText(r, 5, QString::fromUtf8(row[1]));
        g.setText(r, 6, QString::fromUtf8(row[2]));
        g.setText(r, 7, QString::fromUtf8(row[3]));
        ++r;
    }
    return g;
}

bool red(const grid::GridModel& g, int row, int col)
{
    return g.cellForeColor(row, col) == kDifferenceText;
}
bool yellow(const grid::GridModel& g, int row)
{
    return g.cellBackColor(row, 1) == kDifferenceRow && g.cellBackColor(row, g.cols() - 1) == kDifferenceRow;
}

ComparisonSettings settings(int provincial = 0, bool priceTests = true, int start = 1)
{
    ComparisonSettings s;
    s.provincialCol = provincial;
    s.priceTests = priceTests;
    s.startRow = start;
    return s;
}

TEST(PriceComparison, SettingsAreReadFromTheBoxesAsNumbers)
{
    struct Case {
        const char* code;
        const char* start;
        const char* provincial;
        const char* threshold;
        bool ok;
        int codeCol, startRow, provincialCol;
        double t;
    } cases[] = {
        {"2", "0", "", "0.03", true, 2, 1, 0, 0.03},       // start row 0 is row 1
        {"2", "1", "0", "0.03", true, 2, 1, 0, 0.03},
        {"2.5", "3", "7", "0.1", true, 2, 3, 7, 0.1},      // a half to the even neighbour
        {"3.5", "2.5", "", "", true, 4, 2, 0, 0},
        {"abc", "1", "", "0.03", false, 0, 0, 0, 0},       // text counts 0: no column
        {"9", "1", "", "0.03", false, 0, 0, 0, 0},         // beyond the workbook's 7 columns
        {"2", "-1", "", "0.03", false, 0, 0, 0, 0},
        {"2", "1", "8", "0.03", false, 0, 0, 0, 0},
        {"2", "1", "", "-0.5", false, 0, 0, 0, 0},
        {"2", "1", "", "1e999", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ComparisonSettings s;
        QString error;
        const bool ok = readComparisonSettings(QString::fromLatin1(c.code), QStringLiteral("5"), QStringLiteral("6"),
                                               QString::fromLatin1(c.provincial), QString::fromLatin1(c.start),
                                               QString::fromLatin1(c.threshold), true, 7, 10, s, &error);
        EXPECT_EQ(ok, c.ok) << c.code << " " << c.start << " " << error.toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty()) << c.code;
            continue;
        }
        EXPECT_EQ(s.codeCol, c.codeCol) << c.code;
        EXPECT_EQ(s.startRow, c.startRow) << c.start;
        EXPECT_EQ(s.provincialCol, c.provincialCol) << c.provincial;
        EXPECT_DOUBLE_EQ(s.threshold, c.t) << c.threshold;
    }
}

// Each test of a pair and where its mark lands.
TEST(PriceComparison, DifferencesAreMarkedByTheirThreshold)
{
    struct Case {
        const char* what;
        std::array<const char*, 4> workbookRow;  // code, quantity, market price, provincial price
        bool codeRed, quantityRed, priceRed, provincialRed, rowYellow;
    } cases[] = {
        {"the same", {"010101001001", "10", "25.50", "255.00"}, false, false, false, false, false},
        {"another code", {"010101001002", "10", "25.50", "255.00"}, true, false, false, false, false},
        {"a code in a number cell", {"10101001001", "10", "25.50", "255.00"}, false, false, false, false, false},
        {"a number of other digits", {"10101001002", "10", "25.50", "255.00"}, true, false, false, false, false},
        {"case and blanks count", {"010101001001 ", "10", "25.50", "255.00"}, true, false, false, false, false},
        {"quantity 1 and 1.0000001", {"010101001001", "10.0000001", "25.50", "255.00"}, false, true, false, false, true},
        {"market price 0.02 apart", {"010101001001", "10", "25.52", "255.00"}, false, false, false, false, false},
        {"market price just the threshold apart", {"010101001001", "10", "25.53", "255.00"}, false, false, false, false, false},
        {"market price 0.05 apart", {"010101001001", "10", "25.55", "255.00"}, false, false, true, false, true},
        {"provincial price 0.05 apart", {"010101001001", "10", "25.50", "255.05"}, false, false, false, true, false},
        {"an empty price reads 0", {"010101001001", "10", "", "255.00"}, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        grid::GridModel excel = workbook({c.workbookRow});
        const ComparisonResult r = CompareExcel(excel, sheet({{"010101001001", "10", "25.50", "255.00"}}), settings(7));
        ASSERT_TRUE(r.ok()) << c.what << " " << r.error.toStdString();
        EXPECT_EQ(r.compared, 1) << c.what;
        EXPECT_EQ(red(excel, 1, 2), c.codeRed) << c.what;
        EXPECT_EQ(red(excel, 1, 5), c.quantityRed) << c.what;
        EXPECT_EQ(red(excel, 1, 6), c.priceRed) << c.what;
        EXPECT_EQ(red(excel, 1, 7), c.provincialRed) << c.what;
        EXPECT_EQ(yellow(excel, 1), c.rowYellow) << c.what;
        EXPECT_EQ(r.differing, c.codeRed || c.quantityRed || c.priceRed || c.provincialRed ? 1 : 0) << c.what;
    }
}

TEST(PriceComparison, UntickedThePriceTestsAreOffAndWithoutAProvincialColumnItIsNotCompared)
{
    const grid::GridModel data = sheet({{"A", "1", "10.00", "10.00"}});
    grid::GridModel excel = workbook({{"A", "1", "99.00", "99.00"}});
    ASSERT_TRUE(CompareExcel(excel, data, settings(7, false)).ok());
    EXPECT_FALSE(red(excel, 1, 6));
    EXPECT_FALSE(red(excel, 1, 7));
    EXPECT_FALSE(yellow(excel, 1));
    ASSERT_TRUE(CompareExcel(excel, data, settings(0, true)).ok());
    EXPECT_TRUE(red(excel, 1, 6));
    EXPECT_FALSE(red(excel, 1, 7));
}

// Rows pair by position from the start row; every run starts from clean marks.
TEST(PriceComparison, RowsPairFromTheStartRowAndEachRunStartsClean)
{
    const grid::GridModel data = sheet({{"A", "1", "10.00", ""}, {"B", "2", "20.00", ""}});
    grid::GridModel excel = workbook({{"编码", "数量", "单价", ""}, {"A", "1", "10.00", ""}, {"B", "3", "20.00", ""}});
    ComparisonResult r = CompareExcel(excel, data, settings(0, true, 2));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.compared, 2);
    EXPECT_FALSE(red(excel, 1, 2));  // the heading row is not compared
    EXPECT_FALSE(red(excel, 2, 5));
    EXPECT_TRUE(red(excel, 3, 5));
    EXPECT_TRUE(yellow(excel, 3));
    // Lined up again: row 3 now agrees, and its old marks are gone.
    excel.setText(3, 5, QStringLiteral("2"));
    r = CompareExcel(excel, data, settings(0, true, 2));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.differing, 0);
    EXPECT_FALSE(red(excel, 3, 5));
    EXPECT_FALSE(yellow(excel, 3));
}

// Refused before anything is marked: more workbook rows than sheet rows, text or huge figures.
TEST(PriceComparison, BadRowsAreToldAndNothingIsMarked)
{
    const grid::GridModel data = sheet({{"A", "1", "10.00", ""}});
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 4>> rows;
        const char* told;
    } cases[] = {
        {"a workbook longer than the sheet", {{"A", "1", "9.00", ""}, {"B", "1", "9.00", ""}}, "分部分项只有1行"},
        {"letters as a quantity", {{"A", "一", "9.00", ""}}, "“一”不是数字"},
        {"a price too large", {{"A", "1", "1e300", ""}}, "“1e300”不是数字"},
        {"a provincial price of letters", {{"A", "1", "9.00", "约9元"}}, "“约9元”不是数字"},
    };
    for (const Case& c : cases) {
        grid::GridModel excel = workbook(c.rows);
        excel.setForeColor(grid::CellRange(1, 1), kDifferenceText);  // a mark of an earlier run
        const grid::GridModel before = excel;
        const ComparisonResult r = CompareExcel(excel, data, settings(7));
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.told))) << c.what << ": " << r.error.toStdString();
        EXPECT_TRUE(excel == before) << c.what;
    }
}

TEST(PriceComparison, InsertedAndDeletedRowsKeepTheirPositionsShown)
{
    const grid::GridModel data = sheet({{"A", "1", "1", ""}, {"B", "1", "1", ""}, {"C", "1", "1", ""}});
    grid::GridModel excel = workbook({{"A", "1", "1", ""}, {"C", "1", "1", ""}});
    excel.setCurrentCell(2, 1);
    ASSERT_TRUE(insertComparisonRow(excel));
    ASSERT_EQ(excel.rows(), 4);
    EXPECT_EQ(excel.text(2, 2), QString());
    EXPECT_EQ(excel.text(3, 2), QStringLiteral("C"));
    EXPECT_EQ((QStringList{excel.text(1, 0), excel.text(2, 0), excel.text(3, 0)}), (QStringList{"1", "2", "3"}));
    excel.setText(2, 2, QStringLiteral("B"));
    excel.setText(2, 5, QStringLiteral("1"));
    excel.setText(2, 6, QStringLiteral("1"));
    ComparisonResult r = CompareExcel(excel, data, settings());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.differing, 0);
    // Deleting the second-to-last row: the new last row shows its new position.
    excel.setCurrentCell(2, 1);
    ASSERT_TRUE(deleteComparisonRow(excel));
    EXPECT_EQ(excel.text(2, 0), QStringLiteral("2"));
    EXPECT_EQ(excel.text(2, 2), QStringLiteral("C"));
    r = CompareExcel(excel, data, settings());
    EXPECT_TRUE(red(excel, 2, 2));  // C against B
    // Without a current data row, neither does anything.
    excel.setCurrentCell(0, 1);
    EXPECT_FALSE(insertComparisonRow(excel));
    EXPECT_FALSE(deleteComparisonRow(excel));
}

TEST(PriceComparison, TheSheetsCopyShowsOnlyTheComparedColumns)
{
    grid::GridModel data = sheet({{"A", "1", "1", ""}});
    for (const int c : {S::Sequence, S::Code, S::Name, S::Unit, S::Quantity, S::UnitPrice, S::Amount, S::BaseUnitPrice, S::BaseAmount})
        EXPECT_GT(data.colWidth(c), 0) << c;
    for (const int c : {S::Check, S::RowSystem, S::LabourPrice, S::CompositeAmount, S::RowKind, S::RecordId})
        EXPECT_EQ(data.colWidth(c), 0) << c;
}

// The result: the shown columns from 1, the code column as text with its leading zeros, the marks.
TEST(PriceComparison, TheResultsWorkbookKeepsCodesAsTextAndTheMarks)
{
    grid::GridModel excel = workbook({{"010101001001", "10", "25.50", ""}, {"010101001002", "3", "9.00", ""}});
    excel.setColWidth(3, 0);  // a hidden column is left out
    const ComparisonResult r = CompareExcel(excel, sheet({{"010101001001", "10", "25.50", ""}, {"010101001002", "4", "9.00", ""}}), settings());
    ASSERT_TRUE(r.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("比对.xlsx"));
    ASSERT_TRUE(analysis::exporting::PuttoExcel(excel, path, comparisonOptions(2)).ok);
    office::XlsxReadSheet back;
    ASSERT_TRUE(office::readXlsxSheet(path, 0, back));
    // Grid columns 1, 2, 4, 5, 6, 7 land in A..F.
    EXPECT_EQ(back.text(0, 1), QStringLiteral("2"));
    EXPECT_EQ(back.text(1, 1), QStringLiteral("010101001001"));
    EXPECT_EQ(back.numberFormat.value(QPoint(1, 1)), QStringLiteral("@"));
    EXPECT_FALSE(back.isNumber.value(QPoint(1, 1)));
    EXPECT_EQ(back.text(2, 3), QStringLiteral("3"));
    EXPECT_TRUE(back.isNumber.value(QPoint(3, 2)));
    // The marks go with the cells: the differing quantity red on yellow, its row yellow.
    const office::XlsxSheet written = analysis::exporting::putSheet(excel, comparisonOptions(2));
    const office::XlsxStyle& quantity = written.styles[written.cell(2, 3).style];
    EXPECT_EQ(quantity.color, kDifferenceText);
    EXPECT_EQ(quantity.fill, kDifferenceRow);
    EXPECT_EQ(written.styles[written.cell(2, 0).style].fill, kDifferenceRow);
    EXPECT_FALSE(written.styles[written.cell(1, 3).style].fill.isValid());
}

}  // namespace
