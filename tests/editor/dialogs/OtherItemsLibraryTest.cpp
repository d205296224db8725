/*
 * Checks how marked items of the other-items library are copied into the edit sheet and how its
 * rows are marked and unmarked. Both grids are built in memory; the copy reads the marks, fills
 * the sheet from its current row down and returns the number of items placed.
 */
#include "editor/dialogs/OtherItemsLibrary.h"
#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

namespace Q = dialogs::QTKColumns;

namespace {

// Row 0 is the heading, so n items need n + 1 rows. Names and prices follow the row number, item 2
// being "项目2" at "200.00", which lets a test tell from a copied cell which item it came from. No
// row is marked.
grid::GridModel library(int items)
{
    grid::GridModel g;
    g.setRows(items + 1);
    dialogs::SetQTKGrid(g);
    dialogs::RenumberQTK(g);
    for (int r = 1; r <= items; ++r) {
        g.setText(r, Q::Name, QStringLiteral("项目%1").arg(r));
        g.setText(r, Q::Unit, QStringLiteral("项"));
        g.setText(r, Q::Price, QStringLiteral("%1.00").arg(r * 100));
    }
    return g;
}

grid::GridModel sheet()
{
    grid::GridModel s;
    s.setCols(8);
    s.setRows(5);
    s.setFixedRows(1);
    s.setText(1, 2, QStringLiteral("暂列金额"));
    return s;
}

}  // namespace

TEST(OtherItemsLibraryTest, NoMarkedRowChangesNothing)
{
    const grid::GridModel lib = library(3);
    grid::GridModel s = sheet();
    s.setCurrentCell(2, 2);
    const grid::GridModel before = s;
    EXPECT_EQ(dialogs::PutQTKtoEdit(lib, s), 0);
    EXPECT_TRUE(s == before);
}

TEST(OtherItemsLibraryTest, MarkedItemsFillTheCurrentRowAndTheNextAndLeaveTheCursorOnABlankRow)
{
    grid::GridModel lib = library(4);
    lib.setText(2, Q::Mark, QStringLiteral("1"));
    lib.setText(4, Q::Mark, QStringLiteral("-1"));  // a ticked box
    grid::GridModel s = sheet();
    s.setCurrentCell(2, 2);
    // Items 2 and 4 go to rows 2 and 3 without a gap for the unmarked item 3. The sheet grows by
    // one row for each item, from 5 to 7, and the cursor ends on row 4, ready for the next entry.
    EXPECT_EQ(dialogs::PutQTKtoEdit(lib, s), 2);
    EXPECT_EQ(s.text(2, 1), QStringLiteral("2"));
    EXPECT_EQ(s.text(2, 2), QStringLiteral("项目2"));
    EXPECT_EQ(s.text(2, 5), QStringLiteral("200.00"));
    EXPECT_EQ(s.text(3, 2), QStringLiteral("项目4"));
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.text(4, 2), QString());
    EXPECT_EQ(s.rows(), 7);
    EXPECT_TRUE(s.isNode(3));
    EXPECT_EQ(s.outlineLevel(4), 0);
    EXPECT_EQ(s.text(1, 2), QStringLiteral("暂列金额"));
    EXPECT_EQ(lib.text(2, Q::Mark), QStringLiteral("1"));  // the marks stay
}

TEST(OtherItemsLibraryTest, AllAndNoneMarkEveryRowAndWithoutACurrentRowRowOneTakesTheItem)
{
    grid::GridModel lib = library(2);
    dialogs::TagQTKRows(lib, true);
    EXPECT_EQ(lib.text(1, Q::Mark), QStringLiteral("1"));
    EXPECT_EQ(lib.text(2, Q::Mark), QStringLiteral("1"));
    grid::GridModel s = sheet();
    // The current cell is in the heading row, which must not take an item, so row 1 is used and
    // its "暂列金额" is overwritten.
    s.setCurrentCell(0, 0);
    EXPECT_EQ(dialogs::PutQTKtoEdit(lib, s), 2);
    EXPECT_EQ(s.text(1, 2), QStringLiteral("项目1"));
    dialogs::TagQTKRows(lib, false);
    EXPECT_EQ(lib.text(2, Q::Mark), QStringLiteral("0"));
}
