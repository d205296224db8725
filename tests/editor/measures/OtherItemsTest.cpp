/*
 * Checks the other-items sheet functions on grid models held in memory: loading the default list,
 * computing amounts and totals, deciding which cells take typing, and filling a row from a user
 * library. A typical test builds an empty sheet with `otherItems()`, writes cells and row markers,
 * calls the function under test and compares the resulting text. The markers kept as row data link
 * loading and totalling: the loader sets the total marker, and the totalling code relies on it to
 * know where to write sums. Only the last library test touches the disk, inside a temporary
 * directory.
 */
#include "editor/measures/OtherItems.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Q = measures::OtherItemsColumns;

// Markers live in the row data, not in the cell text: the totals tests mark rows that have no name
// and still expect sums there.
constexpr int kSubtotal = -2;
constexpr int kTotal = -10;

// `rows` includes the fixed header row, so `otherItems(9)` leaves rows 1 to 8 for items.
grid::GridModel otherItems(int rows = 30)
{
    grid::GridModel g;
    g.setCols(8);
    g.setRows(rows);
    g.setFixedRows(1);
    return g;
}

// Leaves the amount and the row data alone; a test that needs either sets it separately. Values
// are text, so blank and non-numeric input can be tried too.
void item(grid::GridModel& g, int row, const QString& name, const QString& quantity, const QString& price)
{
    g.setText(row, Q::Name, name);
    g.setText(row, Q::Quantity, quantity);
    g.setText(row, Q::UnitPrice, price);
}

// Both ends are inclusive; `from` greater than `to` gives an empty list.
QStringList column(const grid::GridModel& g, int col, int from, int to)
{
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << g.text(r, col);
    return out;
}

// ---- default lists ------------------------------------------------------------------------------

struct LaterListCase {
    // Only 1 and 2 appear here. With 0 the loader builds an outline without a total row, which has
    // its own test below.
    int billSpec;
    // Decides how long the list is: four items for a bid, six for a settlement, each followed by
    // the total row.
    long budgetKind;
    QStringList names;  // rows 1.. up to the total row
    QStringList notes;
};

TEST(LoadQTDefault, LaterStandardsListTheirItemsAndTheTotalByBudgetKind)
{
    // Compared character by character, so the two leading spaces and the four inner ones are part
    // of the expected text.
    const QString total = QStringLiteral("  合    计");
    const LaterListCase cases[] = {
        {2, BudgetKind::Bid,
         {QStringLiteral("暂列金额"), QStringLiteral("特殊项目费用"), QStringLiteral("计日工"), QStringLiteral("总承包服务费"), total},
         {QStringLiteral("明细详见表-15"), QStringLiteral("明细详见表-16"), QStringLiteral("明细详见表-17"),
          QStringLiteral("明细详见表-18"), QString()}},
        {1, BudgetKind::Settlement,
         {QStringLiteral("暂列金额"), QStringLiteral("特殊项目费用"), QStringLiteral("计日工"), QStringLiteral("总承包服务费"),
          QStringLiteral("索赔及现场签证"), QStringLiteral("价格调整费用"), total},
         {QStringLiteral("明细详见表-15"), QStringLiteral("明细详见表-16"), QStringLiteral("明细详见表-17"),
          QStringLiteral("明细详见表-18"), QStringLiteral("明细详见表-19"), QStringLiteral("明细详见表-09、表-10"), QString()}},
    };
    for (const LaterListCase& c : cases) {
        SCOPED_TRACE(c.budgetKind);
        grid::GridModel g = otherItems(40);
        // Row 3 is chosen because its new item has a name but a blank quantity, so a surviving "2"
        // would be noticed.
        item(g, 3, QStringLiteral("旧项目"), QStringLiteral("2"), QStringLiteral("5"));
        // Row 8 lies below the total row in both cases (5 and 7), where the loop at the end looks
        // for leftover markers.
        g.setRowData(8, kSubtotal);
        measures::LoadQTDefault(g, {false, c.billSpec, c.budgetKind});
        // The sheet starts with 40 rows and must shrink to the header plus 19. A failed ASSERT
        // leaves the whole test, so the second case would not run either.
        ASSERT_EQ(g.rows(), 20);
        // Names start at row 1 and end with the total, so the list's size is also the total's row
        // number: 5 for the bid, 7 for the settlement.
        const int totalRow = static_cast<int>(c.names.size());
        EXPECT_EQ(column(g, Q::Name, 1, totalRow), c.names);
        EXPECT_EQ(column(g, Q::Note, 1, totalRow), c.notes);
        EXPECT_EQ(g.text(1, Q::Number), QStringLiteral("1"));
        EXPECT_EQ(g.text(1, Q::Unit), QStringLiteral("项"));
        EXPECT_EQ(g.text(2, Q::Unit), QStringLiteral("项"));
        EXPECT_TRUE(g.text(3, Q::Unit).isEmpty());
        EXPECT_TRUE(g.text(3, Q::Quantity).isEmpty()) << "the old rows are gone";
        EXPECT_TRUE(g.text(totalRow, Q::Number).isEmpty());
        EXPECT_EQ(g.rowData(totalRow).toInt(), kTotal);
        for (int r = totalRow + 1; r < g.rows(); ++r) {
            EXPECT_TRUE(g.text(r, Q::Name).isEmpty());
            // An unset row data value reads as 0 through `toInt()`, so a row that was cleared and
            // one that was never marked both pass.
            EXPECT_NE(g.rowData(r).toInt(), kSubtotal) << r;
        }
    }
}

TEST(LoadQTDefault, The2003ListHasItsTwoPartsAndTheServiceFeeRow)
{
    grid::GridModel g = otherItems(30);
    item(g, 25, QStringLiteral("旧项目"), QStringLiteral("2"), QStringLiteral("5"));
    measures::LoadQTDefault(g, {false, 0, BudgetKind::Bid});
    ASSERT_EQ(g.rows(), 11);
    EXPECT_EQ(g.outlineCol(), Q::Number);
    // Indexed by `r - 1` because row 0 is the header. The two 2s are rows 8 and 9, blank lines
    // nested under number 2.2.
    const int levels[] = {0, 1, 1, 1, 0, 1, 1, 2, 2, 1};
    for (int r = 1; r <= 10; ++r) {
        EXPECT_TRUE(g.isNode(r)) << r;
        EXPECT_EQ(g.outlineLevel(r), levels[r - 1]) << r;
        // The sequence is a plain running count while the number follows the outline: row 6 has
        // sequence 6 but number 2.1.
        EXPECT_EQ(g.text(r, Q::Sequence), QString::number(r));
    }
    EXPECT_EQ(column(g, Q::Number, 1, 10),
              (QStringList{"1", "1.1", "1.2", "1.3", "2", "2.1", "2.2", "", "", "2.3"}));
    EXPECT_EQ(column(g, Q::Name, 1, 10),
              (QStringList{"(一)招标人部分", "(1)预留金", "(2)材料购置费", "(3)其他", "(二)投标人部分", "(4)总承包服务费",
                           "(5)零星工作项目费", "", "", "(6)其他"}));
    EXPECT_EQ(column(g, Q::Unit, 1, 10), (QStringList{"", "元", "元", "", "", "元", "元", "", "", "元"}));
    EXPECT_EQ(g.text(6, Q::Quantity), QStringLiteral("1"));
    for (int r = 1; r <= 10; ++r)
        EXPECT_NE(g.rowData(r).toInt(), kTotal) << "no total row";
}

// Here the loader trims instead of replacing: the header and rows 1 to 20 stay, so row 20
// survives, row 22 is cut, and the level 2 given to row 4 is flattened to 0.
TEST(LoadQTDefault, NormModeKeepsTwentyRowsOfTextOnOneLevel)
{
    grid::GridModel g = otherItems(25);
    item(g, 20, QStringLiteral("保留"), QStringLiteral("1"), QStringLiteral("9"));
    item(g, 22, QStringLiteral("超出"), QStringLiteral("1"), QStringLiteral("9"));
    g.setNode(4, true);
    g.setOutlineLevel(4, 2);
    measures::LoadQTDefault(g, {true, 2, BudgetKind::Budget});
    ASSERT_EQ(g.rows(), 21);
    EXPECT_EQ(g.outlineCol(), Q::Number);
    EXPECT_EQ(g.text(20, Q::Name), QStringLiteral("保留"));
    EXPECT_EQ(g.text(20, Q::UnitPrice), QStringLiteral("9"));
    for (int r = 1; r < g.rows(); ++r)
        EXPECT_EQ(g.outlineLevel(r), 0) << r;

    grid::GridModel small = otherItems(3);
    measures::LoadQTDefault(small, {true, 0, BudgetKind::Budget});
    EXPECT_EQ(small.rows(), 21) << "a short sheet is padded";
}

// The answer must agree with what the loader discards. In norm mode that starts at row 21, so the
// same 2 × 5 counts there but not in row 20; a different row limit in the loader would change
// these cases too.
TEST(LoadQTDefault, TheQuestionIsNeededOnlyWhereAmountsWouldBeDropped)
{
    struct Case {
        bool normMode;
        int row;
        QString quantity, price, amount;
        bool marker;
        bool drops;
    };
    const Case cases[] = {
        {false, 3, "2", "5", "", false, true},     // quantity and price make an amount
        {false, 3, "", "", "10.00", false, true},  // an amount fed by the details
        {false, 3, "2", "", "", false, false},     // a quantity without price
        {false, 3, "", "", "30.00", true, false},  // a subtotal row's sum is no amount of its own
        {true, 20, "2", "5", "", false, false},    // norm mode keeps rows 1 to 20
        {true, 21, "2", "5", "", false, true},
        {false, 3, "abc", "5", "", false, false},  // text counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        grid::GridModel g = otherItems(25);
        // The row has a name in each case, so the cases expecting false also show that losing a
        // name alone does not call for the question.
        item(g, c.row, QStringLiteral("项目"), c.quantity, c.price);
        g.setText(c.row, Q::Amount, c.amount);
        if (c.marker)
            g.setRowData(c.row, kSubtotal);
        EXPECT_EQ(measures::DefaultListDropsAmounts(g, {c.normMode, 2, 3}), c.drops);
    }
}

// ---- totals --------------------------------------------------------------------------------------

TEST(TotalQTPrice, SubtotalsSumTheirBlockAndTheTotalEveryItemAbove)
{
    grid::GridModel g = otherItems(9);
    item(g, 1, QStringLiteral("甲"), QStringLiteral("2"), QStringLiteral("10.5"));
    item(g, 2, QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("100"));
    g.setRowData(3, kSubtotal);
    // Quantities and prices have no meaning on summary rows; this one and the price in row 6 must
    // be blanked by the calculation.
    g.setText(3, Q::Quantity, QStringLiteral("5"));
    item(g, 4, QStringLiteral("丙"), QStringLiteral("3"), QStringLiteral("1.1"));
    g.setRowData(5, kSubtotal);
    g.setRowData(6, kTotal);
    g.setText(6, Q::UnitPrice, QStringLiteral("7"));
    // A zero quantity must give a blank amount, not "0.00", and the stale 99.00 below must not
    // reach the sums.
    item(g, 7, QStringLiteral("丁"), QStringLiteral("0"), QStringLiteral("8"));
    g.setText(7, Q::Amount, QStringLiteral("99.00"));  // typed by hand: recomputed
    item(g, 8, QStringLiteral("戊"), QStringLiteral("2"), QStringLiteral("4"));

    // Rows 1 and 2 give 21 + 100 = 121. The next block starts afresh at 3 × 1.1 = 3.30. The total
    // adds items only, 121 + 3.30 = 124.30, without counting subtotals again. The returned value
    // also takes in row 8: 124.30 + 8 = 132.30.
    const double kept = measures::TotalQTPrice(g, QStringLiteral("0.00"));
    EXPECT_EQ(column(g, Q::Amount, 1, 8),
              (QStringList{"21.00", "100.00", "121.00", "3.30", "3.30", "124.30", "", "8.00"}));
    EXPECT_TRUE(g.text(3, Q::Quantity).isEmpty());
    EXPECT_TRUE(g.text(6, Q::UnitPrice).isEmpty());
    EXPECT_DOUBLE_EQ(kept, 132.30) << "an item below the total row counts in the kept total";
}

// Summing first would give 20.8, shown as 21, beside two rows of 10. Rounding each row first keeps
// the column consistent: 10 + 10 = 20.
TEST(TotalQTPrice, WholeAmountsAreRoundedBeforeTheyAreSummed)
{
    grid::GridModel g = otherItems(4);
    item(g, 1, QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("10.4"));
    item(g, 2, QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("10.4"));
    g.setRowData(3, kSubtotal);
    const double kept = measures::TotalQTPrice(g, QStringLiteral("0"));
    EXPECT_EQ(column(g, Q::Amount, 1, 3), (QStringList{"10", "10", "20"}));
    EXPECT_DOUBLE_EQ(kept, 20);
}

// Joins loader and totals: no marker is set by hand, so the sum 100 + 200 + 300 + 400 lands in row
// 5 only if the loader marked that row.
TEST(TotalQTPrice, TheLaterListTotalsItsItems)
{
    grid::GridModel g = otherItems();
    measures::LoadQTDefault(g, {false, 2, BudgetKind::Bid});
    for (int r = 1; r <= 4; ++r) {
        g.setText(r, Q::Quantity, QStringLiteral("1"));
        g.setText(r, Q::UnitPrice, QString::number(r * 100));
    }
    EXPECT_DOUBLE_EQ(measures::TotalQTPrice(g, QStringLiteral("0.00")), 1000);
    EXPECT_EQ(g.text(5, Q::Amount), QStringLiteral("1000.00"));
}

// ---- what the cells take -------------------------------------------------------------------------

// The items the detail pages feed are found by their names, wherever they stand; their quantity
// and price take no typing while the details feed the sheet, and no amount is ever typed.
TEST(OtherItemsCells, TheDetailsFeedTheirItemsByNameAndTheAmountIsComputed)
{
    grid::GridModel g = otherItems();
    measures::LoadQTDefault(g, {false, 2, BudgetKind::Settlement});
    // Everything from row 2 down moves by one: 计日工 to row 4, 总承包服务费 to 5, 索赔及现场签证 to 6, 价格调整费用 to
    // 7 and the total to 8.
    g.insertRows(2);  // a row of the user's own after 暂列金额
    item(g, 2, QStringLiteral("场地清理"), QStringLiteral("1"), QStringLiteral("80"));
    g.setText(4, Q::Name, QStringLiteral("改名的计日工"));  // no longer the list's item
    // -1 means the page has no row to feed. Page 4 gets it because its item in row 4 was renamed
    // above.
    const struct {
        int page;
        int row;
    } fed[] = {{1, 1}, {2, -1}, {3, 3}, {4, -1}, {5, 5}, {6, 6}, {7, -1}};
    for (const auto& f : fed)
        EXPECT_EQ(measures::DetailFedRow(g, f.page), f.row) << f.page;
    // The reverse lookup reports "none" as 0, not -1.
    EXPECT_EQ(measures::DetailPageOfRow(g, 2), 0);
    EXPECT_EQ(measures::DetailPageOfRow(g, 7), 0) << "价格调整费用 is the adjustment table's";
    EXPECT_EQ(measures::DetailPageOfRow(g, 8), 0) << "the total row";

    using K = measures::OtherItemsCell;
    // Row 1 appears with the feed on and off to show that its price changes kind while its amount
    // stays computed. Row 4 is typed even with the feed on, since its new name no longer matches.
    const struct {
        int row, col;
        bool detailsFeed;
        K kind;
    } cells[] = {
        {1, Q::UnitPrice, true, K::FromDetails}, {1, Q::Quantity, true, K::FromDetails}, {1, Q::Name, true, K::Typed},
        {1, Q::UnitPrice, false, K::Typed},      {1, Q::Amount, false, K::Computed},    {2, Q::UnitPrice, true, K::Typed},
        {2, Q::Amount, true, K::Computed},       {4, Q::UnitPrice, true, K::Typed},     {6, Q::UnitPrice, true, K::FromDetails},
        {7, Q::UnitPrice, true, K::Typed},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " feed " << c.detailsFeed);
        EXPECT_EQ(measures::OtherItemsCellKind(g, c.row, c.col, {c.detailsFeed, false}), c.kind);
        // The refusal text is empty exactly when the cell takes typing, so the two functions must
        // change together.
        EXPECT_EQ(measures::RefusedOtherItemsCellText(g, c.row, c.col, {c.detailsFeed, false}).isEmpty(), c.kind == K::Typed);
    }
    // The message has to name both the item and the detail page where the figure can be changed.
    const QString word = measures::RefusedOtherItemsCellText(g, 6, Q::UnitPrice, {true, false});
    EXPECT_TRUE(word.contains(QStringLiteral("“索赔及现场签证”"))) << word.toStdString();
    EXPECT_TRUE(word.contains(QStringLiteral("6.索赔及现场签证"))) << word.toStdString();
}

// Under the 2003 standard the measure rates price the service-fee row: its quantity (1 or 0) is
// typed, its price is not; the other rows take both.
TEST(OtherItemsCells, TheRatesPriceTheServiceFeeOfThe2003List)
{
    grid::GridModel g = otherItems();
    measures::LoadQTDefault(g, {false, 0, BudgetKind::Bid});
    // Confirms that row 6 is the service-fee row before the checks below rely on that position.
    ASSERT_EQ(g.text(6, Q::Number), QStringLiteral("2.1"));
    using K = measures::OtherItemsCell;
    EXPECT_EQ(measures::OtherItemsCellKind(g, 6, Q::UnitPrice, {false, true}), K::FromRates);
    EXPECT_EQ(measures::OtherItemsCellKind(g, 6, Q::Quantity, {false, true}), K::Typed);
    EXPECT_EQ(measures::OtherItemsCellKind(g, 2, Q::UnitPrice, {false, true}), K::Typed);
    EXPECT_EQ(measures::OtherItemsCellKind(g, 6, Q::UnitPrice, {false, false}), K::Typed) << "norm mode prices it by hand";
    EXPECT_TRUE(measures::RefusedOtherItemsCellText(g, 6, Q::UnitPrice, {false, true}).contains(QStringLiteral("费率")));
}

// ---- the user library ------------------------------------------------------------------------

class FillUserQTTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library.setCols(8);
        library.setRows(6);
        const auto row = [&](int r, const char* number, const char* name, const char* unit, const char* price) {
            library.setText(r, 1, QString::fromUtf8(number));
            library.setText(r, 2, QString::fromUtf8(name));
            library.setText(r, 3, QString::fromUtf8(unit));
            // The same "9" in each row differs from the sheet's quantity of 3, so copying this
            // column over the quantity would show.
            library.setText(r, 4, QStringLiteral("9"));
            library.setText(r, 5, QString::fromUtf8(price));
        };
        row(1, "1", "脚手架租赁", "月", "1200.00");
        row(2, "2", "垃圾外运", "车", "350");
        // Shares number 2 with the row above; the first match has to win.
        row(3, "2", "重复编号", "项", "1");
        row(4, "", "", "", "");  // a spare row of the library: no item
        // Has a name but no number. A blank number converts to 0, so asking for item 0 must not
        // pick this row.
        row(5, "", "无编号", "项", "5");
        sheet = otherItems(6);
        item(sheet, 2, QStringLiteral("原名称"), QStringLiteral("3"), QStringLiteral("4.00"));
        sheet.setText(2, Q::Unit, QStringLiteral("个"));
        // `FillUserQT` is given no row; it fills the sheet's current one, so the cursor has to be
        // placed first.
        sheet.setCurrentCell(2, Q::Number);
    }

    grid::GridModel library;
    grid::GridModel sheet;
};

TEST_F(FillUserQTTest, TheFirstItemOfTheNumberFillsTheRowAndTheCursorGoesToTheQuantity)
{
    ASSERT_TRUE(measures::FillUserQT(sheet, library, 2));
    EXPECT_EQ(sheet.text(2, Q::Name), QStringLiteral("垃圾外运"));
    EXPECT_EQ(sheet.text(2, Q::Unit), QStringLiteral("车"));
    EXPECT_EQ(sheet.text(2, Q::UnitPrice), QStringLiteral("350"));
    EXPECT_EQ(sheet.text(2, Q::Quantity), QStringLiteral("3")) << "the quantity is the user's";
    // The library number goes into the same row data that holds -2 or -10 on summary rows; a
    // positive number cannot be mistaken for either.
    EXPECT_EQ(sheet.rowData(2).toInt(), 2);
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(sheet.col(), Q::Quantity);
}

TEST_F(FillUserQTTest, AMissingNumberOrTextLeavesRowAndCursor)
{
    for (long number : {7L, 0L}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(measures::FillUserQT(sheet, library, number));
        EXPECT_EQ(sheet.text(2, Q::Name), QStringLiteral("原名称"));
        EXPECT_EQ(sheet.text(2, Q::Unit), QStringLiteral("个"));
        EXPECT_EQ(sheet.text(2, Q::UnitPrice), QStringLiteral("4.00"));
        // Stricter than comparing with 0: a failed lookup must not store anything in the row data.
        EXPECT_FALSE(sheet.rowData(2).isValid());
        EXPECT_EQ(sheet.col(), Q::Number);
    }
}

TEST_F(FillUserQTTest, TheLibraryIsReadFromItsFileAndAMissingFileChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(measures::kUserQTFile);
    // Nothing has been saved under this path yet, so the call must fail and leave the row as it
    // was; the same call succeeds once the library is written.
    EXPECT_FALSE(measures::FillUserQT(sheet, path, 1));
    EXPECT_EQ(sheet.text(2, Q::Name), QStringLiteral("原名称"));
    ASSERT_TRUE(grid::GridFile::save(library, path));
    EXPECT_TRUE(measures::FillUserQT(sheet, path, 1));
    EXPECT_EQ(sheet.text(2, Q::Name), QStringLiteral("脚手架租赁"));
    EXPECT_EQ(sheet.rowData(2).toInt(), 1);
}

}  // namespace
