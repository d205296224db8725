/*
 * Splits a print-data grid into a title grid and a body grid and checks both, then saves such a
 * pair and reads it back. The printData helper builds the input in memory: PrintRow::Metadata rows
 * of headings and column settings, then three body rows. Most checks call the ShowPrintTable
 * overload that takes this grid; the overload that takes a folder and a table number loads the
 * grid from a file first and returns false when there is none. The file checks work in a temporary
 * directory.
 */
#include "reports/PrintData.h"
#include "reports/ReportInputs.h"
#include "reports/PrintTable.h"
#include "reports/ShowPrintTable.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Print data of four columns (the last hidden) and three body rows.
grid::GridModel printData(int levels)
{
    grid::GridModel d;
    d.setRows(PrintRow::Metadata + 3);
    d.setCols(4);
    d.setFixedRows(PrintRow::Metadata);
    d.setText(0, 0, QStringLiteral("分部分项工程量清单"));
    // The number of heading levels is stored as text in this cell: 2 gives the title grid two
    // fixed rows, 1 gives it one.
    d.setText(0, 1, QString::number(levels));
    const int widths[] = {600, 2000, 1200, 0};
    for (int c = 0; c < 4; ++c) {
        d.setColWidth(c, widths[c]);
        d.setColData(c, c + 1);
        d.setText(PrintRow::Header1, c, c == 0 ? QStringLiteral("序号") : QStringLiteral("金额"));
        d.setText(PrintRow::Header2, c, c == 0 ? QStringLiteral("序号") : QStringLiteral("列%1").arg(c));
        d.setText(PrintRow::Alignment, c, c == 2 ? QStringLiteral("7") : QStringLiteral("4"));
        d.setText(PrintRow::Merge, c, c == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        // Blank zero is on for column 2 alone, the column that holds "0.00", "0%" and "abc" in the
        // three body rows.
        d.setText(PrintRow::BlankZero, c, c == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        d.setText(PrintRow::Caption, c, QStringLiteral("cap%1").arg(c));
    }
    const int b = PrintRow::Metadata;
    d.setText(b, 0, QStringLiteral("1"));
    d.setText(b, 1, QStringLiteral("土方"));
    d.setText(b, 2, QStringLiteral("0.00"));
    d.setRowData(b, kStressedRow);
    d.setText(b + 1, 1, QStringLiteral("税率"));
    d.setText(b + 1, 2, QStringLiteral("0%"));
    d.setText(b + 2, 0, QStringLiteral("合计"));
    d.setText(b + 2, 1, QStringLiteral("合计"));
    d.setText(b + 2, 2, QStringLiteral("abc"));
    d.setRowData(b + 2, kFullWidthRow);
    return d;
}

}  // namespace

TEST(ShowPrintTable, HeadingsCarriedRowsAndBody)
{
    grid::GridModel title, body;
    ShowPrintTable(printData(2), title, body);
    ASSERT_EQ(title.rows(), PrintRow::Metadata);
    EXPECT_EQ(title.fixedRows(), 2);
    EXPECT_EQ(title.text(0, 1), QStringLiteral("金额"));
    EXPECT_EQ(title.text(1, 1), QStringLiteral("列1"));
    EXPECT_EQ(title.rowHeight(0), kTitleRowHeight);
    EXPECT_EQ(title.rowHeight(2), 0);
    EXPECT_EQ(title.text(2, 2), QStringLiteral("cap2"));  // print-data row 3 in title row 2
    // Print-data rows move up by one in the title grid, so its last row would match the first body
    // row, whose column 0 holds "1". The empty text shows that no body row slips in.
    EXPECT_EQ(title.text(PrintRow::Metadata - 1, 0), QString());
    EXPECT_TRUE(title.mergeRow(0) && title.mergeRow(1) && title.mergeCol(2));
    EXPECT_EQ(title.cellFontName(0, 1), QStringLiteral("黑体"));
    EXPECT_EQ(title.colWidth(1), 2000);
    EXPECT_EQ(title.colData(2).toInt(), 3);
    EXPECT_EQ(title.cellBorders(0, 0).top, 1);
    EXPECT_EQ(title.cellBorders(0, 3).top, 0);  // the hidden edge column is left out

    ASSERT_EQ(body.rows(), 3);
    EXPECT_EQ(body.fixedRows(), 0);
    EXPECT_EQ(body.text(0, 2), QString());                // blank zero
    EXPECT_EQ(body.text(1, 2), QStringLiteral("0%"));      // a percentage stays
    EXPECT_EQ(body.text(2, 2), QStringLiteral("abc"));     // full-width rows keep their texts
    EXPECT_EQ(body.rowData(0).toInt(), kStressedRow);
    EXPECT_EQ(body.cellFontName(0, 1), QStringLiteral("黑体"));
    EXPECT_EQ(body.rowData(2).toInt(), kFullWidthRow);
    EXPECT_TRUE(body.mergeRow(2));
    EXPECT_FALSE(body.mergeRow(1));
    EXPECT_TRUE(body.mergeCol(0));
    EXPECT_FALSE(body.mergeCol(1));
    EXPECT_EQ(body.colWidth(2), 1200);
    EXPECT_EQ(body.cellBorders(2, 0).bottom, 1);
    EXPECT_EQ(body.cellBorders(0, 0).top, 0);
}

// On screen the two heading rows are laid out as on paper: 序号 once across both rows, the group
// caption once across its columns (the hidden one included), the second captions under them.
TEST(ShowPrintTable, TheTwoHeadingRowsShowAsPrinted)
{
    grid::GridModel title, body;
    ShowPrintTable(printData(2), title, body);
    const QString money = QStringLiteral("金额");
    // A heading cell lists row, column, rows spanned, columns spanned and text: {0, 1, 1, 3}
    // starts at row 0, column 1 and covers one row and three columns.
    const std::vector<grid::HeadingCell> expected = {
        {0, 0, 2, 1, QStringLiteral("序号")}, {0, 1, 1, 3, money}, {1, 1, 1, 1, QStringLiteral("列1")},
        {1, 2, 1, 1, QStringLiteral("列2")}, {1, 3, 1, 1, QStringLiteral("列3")}};
    EXPECT_EQ(grid::headingCells(title), expected);

    // The same two grids are filled again, so the spans of the two-level table must be gone. With
    // one level, equal neighbouring captions stay separate cells.
    ShowPrintTable(printData(1), title, body);
    const std::vector<grid::HeadingCell> single = {{0, 0, 1, 1, QStringLiteral("序号")}, {0, 1, 1, 1, money},
                                                   {0, 2, 1, 1, money}, {0, 3, 1, 1, money}};
    EXPECT_EQ(grid::headingCells(title), single);
}

TEST(ShowPrintTable, OneLevelAndBlankZeroOnTextWithoutNumber)
{
    grid::GridModel d = printData(1);
    d.setText(PrintRow::Metadata + 2, 2, QStringLiteral("abc"));
    // An invalid QVariant takes the full-width mark off the row. The blank-zero rule then applies
    // to it, and "abc", having no number, is emptied, while the marked row in the first test keeps
    // it.
    d.setRowData(PrintRow::Metadata + 2, QVariant());
    grid::GridModel title, body;
    ShowPrintTable(d, title, body);
    EXPECT_EQ(title.fixedRows(), 1);
    EXPECT_EQ(title.rowHeight(1), 0);
    EXPECT_EQ(title.text(1, 1), QStringLiteral("列1"));  // level-2 captions carried hidden
    EXPECT_EQ(body.text(2, 2), QString());
}

TEST(ShowPrintTable, NoBodyRowsAndFromFile)
{
    grid::GridModel d = printData(2);
    d.setRows(PrintRow::Metadata);
    grid::GridModel title, body;
    ShowPrintTable(d, title, body);
    EXPECT_EQ(body.rows(), 0);
    EXPECT_EQ(title.text(0, 0), QStringLiteral("序号"));

    QTemporaryDir dir;
    grid::GridModel loaded;
    // Neither table gives five body rows, so finding five after the failed load shows that the
    // body was left alone.
    body.setRows(5);
    EXPECT_FALSE(ShowPrintTable(dir.path(), QStringLiteral("3"), loaded, title, body));
    EXPECT_EQ(body.rows(), 5);  // no data file: the page keeps what it showed
    // QTemporaryDir creates just the top directory, so the print data folder below it is made
    // before saving.
    QDir().mkpath(printDataFolder(dir.path()));
    ASSERT_TRUE(grid::GridFile::save(printData(2), printTablePath(dir.path(), QStringLiteral("3"))));
    EXPECT_TRUE(ShowPrintTable(dir.path(), QStringLiteral("3"), loaded, title, body));
    EXPECT_EQ(body.rows(), 3);
    EXPECT_EQ(loaded.rows(), PrintRow::Metadata + 3);
}

TEST(ShowPrintTable, SavedBackAfterAWidthChangeGivesTheSameTable)
{
    QTemporaryDir dir;
    grid::GridModel title, body;
    const grid::GridModel d = printData(2);
    ShowPrintTable(d, title, body);
    title.setColWidth(1, 2300);
    body.setColWidth(1, 2300);
    ReportInputs inputs;
    QDir().mkpath(printDataFolder(dir.path()));
    const QString path = printTablePath(dir.path(), QStringLiteral("3"));
    // The table's title is passed separately because the title grid starts at the first heading
    // row and does not hold it.
    SavePrintTable(title, body, path, d.text(0, 0), inputs);
    grid::GridModel loaded;
    ASSERT_TRUE(ShowPrintTable(dir.path(), QStringLiteral("3"), loaded, title, body));
    EXPECT_EQ(title.colWidth(1), 2300);
    EXPECT_EQ(title.text(0, 1), QStringLiteral("金额"));
    EXPECT_EQ(title.text(2, 2), QStringLiteral("cap2"));
    EXPECT_EQ(body.rowData(0).toInt(), kStressedRow);
}
