// Cells read as views and copied between grids without their texts read: whatever form a text is
// kept in, the view and the copy give exactly what text() gives, and the copy is the grid setText
// would have made.
#include <gtest/gtest.h>

#include "platform/grid/GridCells.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>

#include <vector>

using namespace grid;

namespace {

// Texts of every form a cell keeps: empty, digits, bytes, a few wide units, longer ones as bytes
// (short and long) and as UTF-16.
const std::vector<QString>& texts()
{
    static const std::vector<QString> list = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("-12345.678901"),
        QStringLiteral("12.50"),
        QStringLiteral("kg"),
        QStringLiteral("m3"),
        QStringLiteral("主材"),
        QStringLiteral("0101010010010001"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz012345"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 and more than thirty-two"),
        QStringLiteral("材料12 规格3 挖一般土方 三类土"),
        QStringLiteral(" 12.5 "),
    };
    return list;
}

GridModel filled()
{
    GridModel g;
    g.setCols(int(texts().size()) + 2);
    g.setRows(3);
    for (int c = 0; c < int(texts().size()); ++c)
        g.setText(1, c, texts()[size_t(c)]);
    return g;
}

TEST(GridCells, AViewIsTheCellsText)
{
    const GridModel g = filled();
    TextBuffer buffer;
    for (int c = 0; c < g.cols(); ++c) {
        EXPECT_EQ(textView(g, 1, c, buffer).toString(), g.text(1, c)) << c;
        EXPECT_TRUE(textView(g, 0, c, buffer).isEmpty());
    }
    // Outside the grid, as text() answers.
    EXPECT_TRUE(textView(g, -1, 0, buffer).isEmpty());
    EXPECT_TRUE(textView(g, 1, g.cols(), buffer).isEmpty());
    EXPECT_TRUE(textView(g, g.rows(), 0, buffer).isEmpty());
}

TEST(GridCells, CopiedCellsAreTheGridSetTextMakes)
{
    const GridModel from = filled();
    const int n = int(texts().size());
    // Every column into the reversed one, over a row that already holds texts (an empty text
    // empties a cell), and a column outside the source row that empties one too.
    GridModel copied;
    copied.setCols(n + 2);
    copied.setRows(3);
    GridModel expected = copied;
    for (int c = 0; c < n + 2; ++c) {
        copied.setText(2, c, QStringLiteral("旧%1").arg(c));
        expected.setText(2, c, QStringLiteral("旧%1").arg(c));
    }
    std::vector<std::pair<int, int>> cols;
    for (int c = 0; c < n; ++c)
        cols.push_back({c, n - 1 - c});
    cols.push_back({from.cols() + 5, n});
    copyRowCells(copied, 2, from, 1, cols.data(), cols.size());
    for (const auto& [source, target] : cols)
        expected.setText(2, target, from.text(1, source));
    EXPECT_TRUE(copied == expected);
    // Into a row of no cells yet, and from a row outside the grid: nothing to copy but empties.
    copyRowCells(copied, 1, from, 1, cols.data(), cols.size() - 1);
    for (const auto& [source, target] : cols)
        expected.setText(1, target, from.text(1, source));
    copyRowCells(copied, 0, from, 99, cols.data(), cols.size());
    EXPECT_TRUE(copied == expected);
    // And they are saved as the texts they are.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.grid")), b = dir.filePath(QStringLiteral("b.grid"));
    ASSERT_TRUE(GridFile::save(copied, a));
    ASSERT_TRUE(GridFile::save(expected, b));
    GridModel back;
    ASSERT_TRUE(GridFile::load(a, back));
    EXPECT_TRUE(back == expected);
}

TEST(GridCells, ACopyWithinOneGrid)
{
    GridModel g = filled();
    GridModel expected = g;
    std::vector<std::pair<int, int>> cols;
    for (int c = 0; c < int(texts().size()); ++c)
        cols.push_back({c, c});
    copyRowCells(g, 2, g, 1, cols.data(), cols.size());
    for (int c = 0; c < int(texts().size()); ++c)
        expected.setText(2, c, expected.text(1, c));
    EXPECT_TRUE(g == expected);
    EXPECT_THROW(copyRowCells(g, 3, g, 1, cols.data(), cols.size()), std::out_of_range);
    const std::pair<int, int> outside{0, g.cols()};
    EXPECT_THROW(copyRowCells(g, 1, g, 1, &outside, 1), std::out_of_range);
}

}  // namespace

namespace {

// A grid copied with room in every row is the grid copied, and stays so as every row is written.
TEST(GridCells, ACopyWithRoomIsTheCopy)
{
    GridModel from = filled();
    from.setCols(from.cols() + 3);
    from.setRows(6);
    from.setText(4, 1, QStringLiteral("短"));
    from.setBold(CellRange(4, 0, 5, 2), true);
    from.setRowData(5, QStringLiteral("data"));
    from.setCurrentCell(4, 1);
    GridModel roomy;
    copyWithRowRoom(from, roomy);
    GridModel plain = from;
    EXPECT_TRUE(roomy == plain);
    EXPECT_EQ(roomy.row(), 4);
    EXPECT_EQ(roomy.col(), 1);
    GridModel widened = from;
    reserveRowCells(widened);
    EXPECT_TRUE(widened == plain);
    for (GridModel* g : {&roomy, &plain, &widened})
        for (int r = 0; r < g->rows(); ++r)
            g->setText(r, g->cols() - 1, QString::number(r));
    EXPECT_TRUE(roomy == plain);
    EXPECT_TRUE(widened == plain);
    copyWithRowRoom(roomy, roomy);
    EXPECT_TRUE(roomy == plain);
}

}  // namespace

namespace {

// A copy of some rows with room is the grid with the other rows removed, and stays so as its rows
// are written; texts, formats, row data, outline and the fixed rows go with their rows.
TEST(GridCells, ACopyOfSomeRowsIsTheGridWithoutTheOthers)
{
    GridModel from = filled();
    from.setCols(from.cols() + 3);
    from.setRows(7);
    from.setFixedRows(1);
    from.setText(4, 1, QStringLiteral("短"));
    from.setText(5, 2, QStringLiteral("a longer text than a cell keeps in itself, kept in the store"));
    from.setBold(CellRange(4, 0, 5, 2), true);
    from.setRowData(5, QStringLiteral("data"));
    from.setNode(4, true);
    from.setOutlineLevel(5, 1);
    from.setCurrentCell(4, 1);
    const GridModel before = from;
    const std::vector<bool> keep = {true, false, true, false, true, true};  // row 6 past the end: left out
    GridModel some;
    copyRowsWithRoom(from, some, keep);
    GridModel expected = from;
    expected.removeRows(6);
    expected.removeRows(3);
    expected.removeRows(1);
    EXPECT_EQ(some.rows(), 4);
    EXPECT_EQ(some.fixedRows(), 1);
    EXPECT_EQ(some.row(), -1);
    EXPECT_EQ(some.text(2, 1), QStringLiteral("短"));
    EXPECT_TRUE(some.cellBold(3, 2));
    EXPECT_EQ(some.rowData(3).toString(), QStringLiteral("data"));
    EXPECT_EQ(some.outlineLevel(3), 1);
    expected.setCurrentCell(-1, -1);
    EXPECT_TRUE(some == expected);
    for (GridModel* g : {&some, &expected})
        for (int r = 0; r < g->rows(); ++r)
            g->setText(r, g->cols() - 1, QString::number(r));
    EXPECT_TRUE(some == expected);
    EXPECT_TRUE(from == before) << "the source is only read";
    // No row kept: the header alone is a grid of no rows.
    GridModel none;
    copyRowsWithRoom(from, none, {});
    EXPECT_EQ(none.rows(), 0);
}

}  // namespace
