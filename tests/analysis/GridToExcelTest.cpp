// The grid-to-workbook class read back through the office reader: the fixed row and column left
// out, page breaks at the marked rows, merged blocks, zero-width columns, header codes, margins,
// centring and orientation, column letters past Z, progress, and the caller's grid untouched.
#include "platform/grid/GridModel.h"
#include "platform/office/GridToExcel.h"
#include "platform/office/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

grid::GridModel sample(int rows, int cols)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setMergeCells(grid::MergeMode::Free);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return g;
}

class GridToExcel : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("表.xlsx")); }
    office::XlsxReadSheet readBack()
    {
        office::XlsxReadSheet sheet;
        EXPECT_TRUE(office::readXlsxSheet(path(), 0, sheet));
        return sheet;
    }
    QTemporaryDir dir;
};

TEST_F(GridToExcel, FixedRowAndColumnStayOutAndTheLayoutIsSet)
{
    grid::GridModel g = sample(6, 5);
    g.setText(2, 1, QStringLiteral("同"));
    g.setText(2, 2, QStringLiteral("同"));
    g.setMergeRow(2, true);
    g.setColWidth(3, 0);
    g.setRowData(1, -1);
    g.setRowData(3, -1);
    g.setRowData(5, -1);
    const grid::GridModel before = g;
    office::GridToExcelSettings s;
    s.pageBreaks = true;
    s.landscape = true;
    s.title = QStringLiteral("工程量清单综合单价分析表");
    s.headerLeft = QStringLiteral("工程名称:A&B楼");
    s.headerRight = QStringLiteral("第&P页共&N页");
    QList<int> progress;
    const office::GridToExcelResult r = office::SaveToExcel(g, path(), s, [&](int p) { progress << p; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(g == before);  // the caller's grid is only read
    const office::XlsxReadSheet sheet = readBack();
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("r1c1"));
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("r1c4"));  // column 3 (width 0) is left out
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("r5c1"));
    ASSERT_EQ(sheet.merges.size(), 1);
    EXPECT_EQ(sheet.merges[0].row1, 1);
    EXPECT_EQ(sheet.merges[0].col1, 0);
    EXPECT_EQ(sheet.merges[0].col2, 1);
    // Breaks above grid rows 3 and 5 (sheet rows 2 and 4), never above the first row.
    EXPECT_EQ(sheet.rowBreaks, (QVector<int>{2, 4}));
    EXPECT_EQ(sheet.header, QStringLiteral("&L&\"宋体,常规\"&9\n\n\n工程名称:A&&B楼&C&\"黑体,常规\"&16工程量清单综合单价分析表"
                                           "&R&\"宋体,常规\"&9\n\n\n第&P页共&N页"));
    EXPECT_NEAR(sheet.marginLeft, 0.47244094488189, 1e-6);
    EXPECT_NEAR(sheet.marginTop, 1.41732283464567, 1e-6);
    EXPECT_NEAR(sheet.marginBottom, 0.590551181102362, 1e-6);
    EXPECT_NEAR(sheet.marginHeader, 0.78740157480315, 1e-6);
    EXPECT_NEAR(sheet.marginFooter, 0.393700787401575, 1e-6);
    EXPECT_TRUE(sheet.centerHorizontally);
    EXPECT_FALSE(sheet.centerVertically);
    EXPECT_EQ(sheet.orientation, QStringLiteral("landscape"));
    EXPECT_TRUE(sheet.wrap.value(QPoint(0, 0)));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 5);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_FALSE(progress.contains(0));
}

TEST_F(GridToExcel, BreaksOnlyWhenAskedAndForMoreThanThreeRows)
{
    const struct {
        int rows;
        bool breaks;
        int expected;
    } cases[] = {{6, true, 2}, {6, false, 0}, {4, true, 1}, {3, true, 0}};
    for (const auto& c : cases) {
        grid::GridModel g = sample(c.rows, 3);
        for (int r = 1; r < c.rows; ++r)
            g.setRowData(r, r % 2 ? -1 : 0);
        office::GridToExcelSettings s;
        s.pageBreaks = c.breaks;
        ASSERT_TRUE(office::SaveToExcel(g, path(), s).ok);
        EXPECT_EQ(readBack().rowBreaks.size(), c.expected) << c.rows << c.breaks;
    }
}

TEST_F(GridToExcel, MergesAndColumnsPastZ)
{
    grid::GridModel g = sample(4, 32);
    for (int c = 27; c <= 29; ++c)
        g.setText(2, c, QStringLiteral("合"));
    g.setMergeRow(2, true);
    g.setColWidth(5, 0);
    office::GridToExcelSettings s;
    s.clearHiddenColumns = false;
    ASSERT_TRUE(office::SaveToExcel(g, path(), s).ok);
    office::XlsxReadSheet sheet = readBack();
    ASSERT_EQ(sheet.merges.size(), 1);
    EXPECT_EQ(sheet.merges[0].col1, 26);  // AA
    EXPECT_EQ(sheet.merges[0].col2, 28);  // AC
    EXPECT_EQ(sheet.text(0, 30), QStringLiteral("r1c31"));
    EXPECT_TRUE(sheet.hidden.value(4));  // kept, hidden, when zero-width columns stay
    s.clearHiddenColumns = true;
    ASSERT_TRUE(office::SaveToExcel(g, path(), s).ok);
    sheet = readBack();
    EXPECT_EQ(sheet.merges[0].col1, 25);
    EXPECT_EQ(sheet.text(0, 4), QStringLiteral("r1c6"));
}

// Between 40 and 70 the progress counts the cell blocks (a merged block, or a cell outside the
// merges): one step a block below 45 of them, about thirty steps above; one block takes none.
TEST_F(GridToExcel, TheProgressBetweenFortyAndSeventyCountsEveryCellBlock)
{
    const auto steps = [&](const grid::GridModel& g) {
        QList<int> progress;
        EXPECT_TRUE(office::SaveToExcel(g, path(), {}, [&](int p) { progress << p; }).ok);
        // After 40, up to the 70 that ends the blocks (the counter itself may pass 70).
        const int from = int(progress.indexOf(40)), to = int(progress.lastIndexOf(70));
        return progress.mid(from + 1, to - from - 1);
    };
    const auto counting = [](int from, int to) {
        QList<int> out;
        for (int p = from; p <= to; ++p)
            out << p;
        return out;
    };
    // 3 x 3 single cells: nine blocks, nine steps.
    EXPECT_EQ(steps(sample(4, 4)), counting(41, 49));
    // Three cells of a row merged into one block: seven blocks.
    grid::GridModel merged = sample(4, 4);
    for (int c = 1; c <= 3; ++c)
        merged.setText(2, c, QStringLiteral("合"));
    merged.setMergeRow(2, true);
    EXPECT_EQ(steps(merged), counting(41, 47));
    // 10 x 10 cells: a step every third block, 33 steps.
    EXPECT_EQ(steps(sample(11, 11)), counting(41, 73));
    // One cell is one block: no steps.
    EXPECT_TRUE(steps(sample(2, 2)).isEmpty());
}

TEST_F(GridToExcel, AGridWithoutRowsIsNotWrittenAndRowHeightIsBounded)
{
    grid::GridModel g = sample(1, 4);
    QList<int> progress;
    const office::GridToExcelResult r = office::SaveToExcel(g, path(), {}, [&](int p) { progress << p; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(progress.last(), 0);
    EXPECT_FALSE(QFile::exists(path()));
    office::GridToExcelSettings s;
    s.setRowHeight(-5);
    EXPECT_EQ(s.rowHeight(), 0);
    s.setRowHeight(45);
    EXPECT_EQ(s.rowHeight(), 30);
}

TEST_F(GridToExcel, AFailedWriteIsToldAndLeavesNoFile)
{
    // The folder of the target is a file: nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QList<int> progress;
    const office::GridToExcelResult r =
        office::SaveToExcel(sample(3, 3), blocker + QStringLiteral("/a.xlsx"), {}, [&](int p) { progress << p; });
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(progress.last(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("blocker")});
}

}  // namespace
