/*
 * Exercises the equipment page and its library: amounts computed after an edit, and subtotal and
 * total rows made by typing "0". Cells are set first and the edit handler is called afterwards,
 * because setting text alone computes nothing. The handler returns the row the cursor should go
 * to, or -1 when it should not move. Summary rows are recognised by their row data, and their sums
 * depend on the rows above them.
 */
#include "editor/materials/EquipmentPage.h"
#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

namespace S = materials::SBColumns;

namespace {

// Ends with the edit handler on the price, which fills in the amount that later subtotals add up.
// A normal entry doesn't move the cursor, hence -1.
void item(grid::GridModel& page, int row, const char* quantity, const char* price)
{
    page.setText(row, S::Name, QStringLiteral("设备%1").arg(row));
    page.setText(row, S::Quantity, QString::fromUtf8(quantity));
    page.setText(row, S::Price, QString::fromUtf8(price));
    EXPECT_EQ(materials::AfterSBEdit(page, row, S::Price), -1);
}

int typeZero(grid::GridModel& page, int row, int col = S::Name)
{
    page.setText(row, col, QStringLiteral("0"));
    return materials::AfterSBEdit(page, row, col);
}

}  // namespace

TEST(EquipmentPageTest, AFreshPageAndLibrary)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    // The caption row is included in the count, so sequence numbers run from 1 to 29.
    EXPECT_EQ(page.rows(), 30);
    EXPECT_EQ(page.cols(), 8);
    EXPECT_EQ(page.text(0, S::Amount), QStringLiteral("金额"));
    EXPECT_EQ(page.text(1, S::Sequence), QStringLiteral("1"));
    EXPECT_EQ(page.text(29, S::Sequence), QStringLiteral("29"));
    EXPECT_TRUE(page.isColHidden(S::Code));
    grid::GridModel library;
    materials::SetSBKGrid(library);
    EXPECT_EQ(library.rows(), 50);
    EXPECT_EQ(library.text(49, S::Sequence), QStringLiteral("49"));
}

TEST(EquipmentPageTest, AnAmountIsQuantityTimesPrice)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    // 2 × 3.456 = 6.912, kept to two decimals as "6.91".
    item(page, 1, "2", "3.456");
    EXPECT_EQ(page.text(1, S::Amount), QStringLiteral("6.91"));
    // A quantity that isn't a number counts as 0 and still gives a formatted amount.
    item(page, 2, "x", "3");
    EXPECT_EQ(page.text(2, S::Amount), QStringLiteral("0.00"));
    // The library computes the amount and nothing else.
    grid::GridModel library;
    materials::SetSBKGrid(library);
    library.setText(1, S::Quantity, QStringLiteral("3"));
    library.setText(1, S::Price, QStringLiteral("1.5"));
    materials::AfterSBKEdit(library, 1, S::Price);
    EXPECT_EQ(library.text(1, S::Amount), QStringLiteral("4.50"));
}

TEST(EquipmentPageTest, ZeroTypedMakesASubtotalThenATotalUnderIt)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    item(page, 1, "1", "100");
    item(page, 2, "1", "50");
    // The subtotal covers rows 1 and 2, 100 + 50, and the cursor moves on to row 4.
    EXPECT_EQ(typeZero(page, 3), 4);
    EXPECT_EQ(page.text(3, S::Name), materials::kSBSubtotalName);
    EXPECT_EQ(page.rowData(3).toInt(), materials::kSBSubtotalRow);
    EXPECT_EQ(page.text(3, S::Amount), QStringLiteral("150.00"));
    // Directly under a subtotal the same "0" makes a total, and it works from the hidden code
    // column too. The total is 150, not 300: items and their subtotal aren't both added.
    EXPECT_EQ(typeZero(page, 4, S::Code), 5);
    EXPECT_EQ(page.text(4, S::Name), materials::kSBTotalName);
    EXPECT_EQ(page.rowData(4).toInt(), materials::kSBTotalRow);
    EXPECT_EQ(page.text(4, S::Amount), QStringLiteral("150.00"));
}

TEST(EquipmentPageTest, TheSummaryRowRuleAtItsEdges)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    // Row 1: stays as typed.
    EXPECT_EQ(typeZero(page, 1), -1);
    EXPECT_EQ(page.text(1, S::Name), QStringLiteral("0"));
    // Row data may be unset or 0; both mean an ordinary row.
    EXPECT_FALSE(page.rowData(1).isValid() && page.rowData(1).toInt() != 0);
    EXPECT_FALSE(materials::MakeSBSummaryRow(page, 1));
    // A total not under a subtotal: only a subtotal results.
    item(page, 2, "1", "10");
    EXPECT_EQ(typeZero(page, 3), 4);
    item(page, 4, "1", "5");
    // Row 4 is an item, so row 5 doesn't sit directly under the subtotal in row 3 and becomes a
    // subtotal itself.
    ASSERT_TRUE(materials::MakeSBSummaryRow(page, 5));
    EXPECT_EQ(page.rowData(5).toInt(), materials::kSBSubtotalRow);
    // "0" in the quantity makes no summary row.
    page.setText(7, S::Quantity, QStringLiteral("0"));
    EXPECT_EQ(materials::AfterSBEdit(page, 7, S::Quantity), -1);
    EXPECT_EQ(page.text(7, S::Name), QString());
    // On the last row the cursor stays.
    EXPECT_EQ(typeZero(page, page.rows() - 1), page.rows() - 1);
}

TEST(EquipmentPageTest, TotalSBSumsSubtotalsAndTotals)
{
    grid::GridModel page;
    materials::SetSBGrid(page);
    item(page, 1, "1", "100");
    materials::MakeSBSummaryRow(page, 2);
    item(page, 3, "1", "30");
    materials::MakeSBSummaryRow(page, 4);
    // Directly under the subtotal in row 4, so this one becomes the total.
    materials::MakeSBSummaryRow(page, 5);
    EXPECT_DOUBLE_EQ(materials::TotalSB(page), 130.0);
    EXPECT_EQ(page.text(2, S::Amount), QStringLiteral("100.00"));
    // A subtotal starts again after the previous one: row 4 takes just the 30 from row 3, while
    // the total in row 5 takes 100 + 30.
    EXPECT_EQ(page.text(4, S::Amount), QStringLiteral("30.00"));
    EXPECT_EQ(page.text(5, S::Amount), QStringLiteral("130.00"));
    // An amount typed straight into column 6 counts at the next totalling only.
    page.setText(6, S::Amount, QStringLiteral("20"));
    EXPECT_EQ(page.text(5, S::Amount), QStringLiteral("130.00"));
    // Row 6 lies below the total row, yet its 20 is part of the returned sum: 130 + 20.
    EXPECT_DOUBLE_EQ(materials::TotalSB(page), 150.0);
}
