// Borrowed norms (the menu of norm systems, the borrowed row, the price-table warning) and
// supplementary items (both dialog tabs, numbering, the move to the other items), on the entry
// fixture's unit work.
#include "EntryFixtures.h"
#include "EntryTestSupport.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/SheetContext.h"
#include "editor/entry/BorrowedNorms.h"
#include "editor/entry/SupplementaryItems.h"
#include "platform/ui/CommandBars.h"

#include <QWidget>

namespace {

using namespace entrytest;
namespace B = editor::SupplementaryColumns;

// Tests the menu, the borrowed row, the price check and the part title. The cases run directly
// against the fixture's sheet and main database, so each one first lays out the rows or systems it
// depends on.
class BorrowedNormTest : public EntryFixture {
protected:
    // Leaves exactly three systems whose XH and SystemCode are both n. With the two equal, the
    // menu looks the same whichever is compared, so a test must change one of them to tell them
    // apart.
    void threeSystems()
    {
        mainConn.execute(QStringLiteral("DELETE FROM DEIndex"));
        const char* names[] = {"建筑", "安装", "市政"};
        for (int n = 1; n <= 3; ++n)
            mainConn.execute(QStringLiteral("INSERT INTO DEIndex (XH, Name, SystemCode, DbName) VALUES (?, ?, ?, ?)"),
                             {n, QString::fromUtf8(names[n - 1]), n, QStringLiteral("N%1.mdb").arg(n)});
    }
};

TEST_F(BorrowedNormTest, MenuListsEverySystemAndHidesTheMainOneByItsCode)
{
    threeSystems();
    // The second argument is the main system's code. Code 1 belongs to the first row, so tools[0]
    // is hidden but still returned, and the list keeps its size of 3.
    const QList<editor::BorrowedNormTool> tools = editor::AddmnuAddDE(mainConn, 1);
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools[0].id, 1201);
    EXPECT_EQ(tools[0].key, QStringLiteral("AddDE_1"));
    EXPECT_EQ(tools[1].caption, QStringLiteral("2. 安装"));
    EXPECT_EQ(tools[2].tag, QStringLiteral("3"));
    EXPECT_TRUE(tools[0].hidden);
    EXPECT_FALSE(tools[1].hidden);
    EXPECT_FALSE(tools[2].hidden);

    // A main system whose code is not its place in the table: the code decides.
    mainConn.execute(QStringLiteral("UPDATE DEIndex SET SystemCode = 7 WHERE XH = 2"));
    // The codes are now 1, 7, 3 for XH 1, 2, 3. Passing 7 must hide index 1; treating 7 as a
    // position would match none of the three rows.
    const QList<editor::BorrowedNormTool> byCode = editor::AddmnuAddDE(mainConn, 7);
    EXPECT_FALSE(byCode[0].hidden);
    EXPECT_TRUE(byCode[1].hidden);

    QWidget host;
    ui::CommandBars bar(&host);
    ui::BandDef band;
    band.name = editor::kBorrowedMenuBand;
    band.kind = ui::BandKind::Popup;
    bar.build({band});
    // The popup band has to be built before it is filled. The list passed is the first one, made
    // for code 1, so AddDE_1 is the invisible tool, and it still counts among the band's three
    // keys.
    editor::fillBorrowedMenu(bar, tools);
    EXPECT_EQ(bar.toolKeys(editor::kBorrowedMenuBand).size(), 3);
    EXPECT_FALSE(bar.isVisible(QStringLiteral("AddDE_1")));
    EXPECT_TRUE(bar.isVisible(QStringLiteral("AddDE_2")));
    EXPECT_EQ(bar.tag(QStringLiteral("AddDE_3")), QStringLiteral("3"));
}

TEST_F(BorrowedNormTest, RowTakesTheSystemAndColourAndTheRowThereMovesDown)
{
    putNorm(3, QStringLiteral("1-1-1"));
    select(3);
    // The return value is the row of the new line. It takes the selected position 3, so the norm
    // that stood there is expected at 4, and the cursor waits in the code column of the new row.
    EXPECT_EQ(editor::InsertBorrowedRow(sheet(), QStringLiteral("2")), 3);
    EXPECT_EQ(cell(3, C::RowSystem), QStringLiteral("2"));
    EXPECT_TRUE(cell(3, C::Code).isEmpty());
    EXPECT_EQ(cell(4, C::Code), QStringLiteral("1-1-1"));
    EXPECT_TRUE(sheet().isNode(3));
    EXPECT_EQ(sheet().outlineLevel(3), 1);
    // The colour is checked at C::Check and at the sheet's last column, to show that it spans the
    // row and not just the cell that was written.
    EXPECT_EQ(sheet().cellBackColor(3, C::Check), editor::kBorrowedRowColor);
    EXPECT_EQ(sheet().cellBackColor(3, sheet().cols() - 1), editor::kBorrowedRowColor);
    EXPECT_EQ(sheet().row(), 3);
    EXPECT_EQ(sheet().col(), C::Code);

    // With row 0 selected there is no place for a borrowed row, and -1 tells the caller so.
    select(0);
    EXPECT_EQ(editor::InsertBorrowedRow(sheet(), QStringLiteral("2")), -1);
}

TEST_F(BorrowedNormTest, PriceTableOfTheRegionDecidesTheWarning)
{
    addSystem(2, 2, 1, kBorrowedSystem);     // no material prices at all
    addSystem(3, 3, 1, kExplanationSystem);  // prices for 济南
    EXPECT_FALSE(editor::BorrowedSystemHasPrices(QStringLiteral("2"), region));
    EXPECT_TRUE(editor::BorrowedSystemHasPrices(QStringLiteral("3"), region));

    // An unknown system is reported, not taken as the first one.
    try {
        // FAIL returns from the test body at once, so if no error is thrown the checks further
        // down do not run either.
        editor::BorrowedSystemHasPrices(QStringLiteral("9"), region);
        FAIL() << "no error for an unknown system";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("没有编号为9的定额系统！"));
    }
    // The region's suffix goes into a table name only when it is a plain name.
    editor::RegionInfo hostile = region;
    hostile.DJCode = QStringLiteral("SD WHERE 1=1; DROP TABLE D_DM; --");
    EXPECT_THROW(editor::BorrowedSystemHasPrices(QStringLiteral("3"), hostile), AppError);
    // A region code with a quote is only a value.
    hostile = region;
    // The copy is taken afresh so that the table suffix is valid again and the call gets as far as
    // the region code. Compared as a value, the text matches no price row and gives false; spliced
    // into the SQL, its OR '1'='1' would be true for every row.
    hostile.CoreCode = QStringLiteral("JN' OR '1'='1");
    EXPECT_FALSE(editor::BorrowedSystemHasPrices(QStringLiteral("3"), hostile));
}

TEST_F(BorrowedNormTest, PartTitleOnAnItemRowAndOnTheLastRow)
{
    prepare(kNormPricing, UnitDisplay::BaseUnits);
    editor::SheetContext ctx;
    ctx.pricingMode = kNormPricing;
    ctx.topItemLevel = 1;
    putNorm(2, QStringLiteral("1-1-1"));
    select(2);
    // The title takes row 2 and the norm moves to row 3. The result is the title's row, while the
    // current row follows the norm, so the two differ here.
    EXPECT_EQ(editor::AddPart(sheet(), QStringLiteral("土石方工程"), ctx), 2);
    EXPECT_EQ(cell(2, C::Name), QStringLiteral("土石方工程"));
    EXPECT_EQ(cell(2, C::RowKind), QStringLiteral("7"));
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet().row(), 3);  // the code is typed on the norm row below

    const int last = sheet().rows() - 1;
    select(last);
    // On the last row the title is written into the row itself: the row count stays the same, and
    // with no row below to move to, the cursor stays on the title.
    EXPECT_EQ(editor::AddPart(sheet(), QStringLiteral("砌筑工程"), ctx), last);
    EXPECT_EQ(sheet().rows() - 1, last);
    EXPECT_EQ(cell(last, C::Name), QStringLiteral("砌筑工程"));
    EXPECT_EQ(sheet().row(), last);
}

// ---- supplementary items ------------------------------------------------------------------------

class SupplementaryTest : public EntryFixture {
protected:
    // Both dialog grids start with row 0 alone, so items begin at row 1. The pricing hook just
    // records the row it is given, which lets a test check which rows were priced and how often.
    void SetUp() override
    {
        EntryFixture::SetUp();
        newBC.setCols(B::Count);
        newBC.setRows(1);
        oldBC.setCols(B::Count);
        oldBC.setRows(1);
        ctx.pricingMode = kBillPricing;
        ctx.mainSystemCode = 1;
        ctx.TotalCurrentPrice = [this](grid::GridModel&, int row) { priced.push_back(row); };
    }

    // Appends one dialog row and returns its index. Base price is price - 10 and base labour is
    // labour - 5, so the derived base material comes out 5 below the derived material.
    // QString::number keeps six significant digits by default, so longer test values would be
    // rounded.
    int addItem(grid::GridModel& g, const QString& name, double quantity, double price, double labour, double machine,
                const QString& type = QStringLiteral("税前"), const QString& system = QString(),
                const QString& specialty = QStringLiteral("建筑"), double provisional = 0, int id = 0)
    {
        const int d = g.rows();
        g.setRows(d + 1);
        g.setText(d, B::Name, name);
        g.setText(d, B::Unit, QStringLiteral("m2"));
        g.setText(d, B::Quantity, QString::number(quantity));
        g.setText(d, B::Price, QString::number(price));
        g.setText(d, B::Labour, QString::number(labour));
        g.setText(d, B::Material, QStringLiteral("999"));  // never read
        g.setText(d, B::Machine, QString::number(machine));
        g.setText(d, B::BasePrice, QString::number(price - 10));
        g.setText(d, B::BaseLabour, QString::number(labour - 5));
        g.setText(d, B::BaseMachine, QString::number(machine));
        g.setText(d, B::Specialty, specialty);
        g.setText(d, B::Type, type);
        g.setText(d, B::System, system);
        g.setText(d, B::Provisional, QString::number(provisional));
        g.setText(d, B::Id, QString::number(id));
        return d;
    }

    // newBC holds items still to be inserted; oldBC holds items already in the sheet, tied to
    // their sheet row by the Id column.
    grid::GridModel newBC;
    grid::GridModel oldBC;
    editor::SupplementaryContext ctx;
    // Rows passed to TotalCurrentPrice, in call order. It grows over several calls within a test
    // until it is cleared.
    std::vector<int> priced;
};

TEST_F(SupplementaryTest, NewItemsGoInDialogOrderWithDerivedMaterialAndNumbering)
{
    putNorm(12, QStringLiteral("1-1-1"));
    addItem(newBC, QStringLiteral("甲"), 2, 100, 30, 20);
    addItem(newBC, QString(), 1, 1, 1, 1);  // no name: skipped
    addItem(newBC, QStringLiteral("乙"), 3, 50, 10, 5, QStringLiteral("税后"));
    addItem(newBC, QStringLiteral("丙"), 4, 10, 1, 1);
    select(12);
    // The result is the first inserted row. Three named items push the norm from 12 to 15; the
    // unnamed one leaves no gap between them.
    EXPECT_EQ(editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx), 12);
    EXPECT_EQ(cell(12, C::Name), QStringLiteral("甲"));
    EXPECT_EQ(cell(13, C::Name), QStringLiteral("乙"));
    EXPECT_EQ(cell(14, C::Name), QStringLiteral("丙"));
    EXPECT_EQ(cell(15, C::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet().row(), 12);

    // Material is what remains of the price: 100 - 30 - 20 = 50. The 999 in the dialog's material
    // column must not show up.
    EXPECT_EQ(cell(12, C::MaterialPrice), QStringLiteral("50.00"));
    EXPECT_EQ(cell(12, C::UnitPrice), QStringLiteral("100.00"));
    EXPECT_EQ(cell(12, C::BaseMaterialPrice), QStringLiteral("45.00"));  // 90 - 25 - 20
    EXPECT_EQ(cell(12, C::Unit), QStringLiteral("m2"));
    EXPECT_EQ(cell(12, C::AuxText), QStringLiteral("m2"));
    EXPECT_EQ(cell(12, C::Level), QStringLiteral("1"));
    EXPECT_EQ(cell(12, C::Mark), QStringLiteral("0"));
    // The item was added with an empty system, so the main system's code from ctx is used.
    EXPECT_EQ(cell(12, C::RowSystem), QStringLiteral("1"));
    // Row kind 9 marks a before-tax item (税前) and 10 an after-tax one (税后).
    EXPECT_EQ(cell(12, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(cell(13, C::RowKind), QStringLiteral("10"));
    // Numbered together whatever their kinds, top to bottom.
    EXPECT_EQ(cell(12, C::Code), QStringLiteral("补-1"));
    EXPECT_EQ(cell(13, C::Code), QStringLiteral("补-2"));
    EXPECT_EQ(cell(14, C::Code), QStringLiteral("补-3"));
    EXPECT_EQ(cell(14, C::RecordId), QStringLiteral("3"));
    EXPECT_EQ(priced.size(), 3u);
}

TEST_F(SupplementaryTest, SystemAndVolumeRules)
{
    // column2 is the expected RowSystem. System and specialty decide together: 14 with 装饰 gives
    // volume 1 and item 1709, but 14 with 建筑 gives volume 50 and no item. Systems 0 and 16 are
    // both stored as 1, and a specialty already given as "9" comes through as volume 9.
    struct Case {
        const char* system;
        const char* specialty;
        const char* column2;
        const char* volume;
        const char* chapter;
        const char* item;
    } cases[] = {
        {"0", "建筑", "1", "50", "", ""},   {"16", "装饰", "1", "9", "", ""},   {"14", "装饰", "14", "1", "", "1709"},
        {"15", "装饰", "15", "1", "10", ""}, {"14", "建筑", "14", "50", "", ""}, {"1", "9", "1", "9", "", ""},
        {"3", "装饰", "3", "9", "", ""},     {"15", "安装", "15", "2", "", ""},  {"5", "装饰", "5", "50", "", ""},
    };
    for (const Case& c : cases) {
        // The sheet and the dialog grid are both reset for each case. Otherwise items of earlier
        // cases would be inserted again and row 1 would not hold the item under test.
        prepare(kBillPricing, UnitDisplay::BaseUnits);
        newBC.setRows(1);
        addItem(newBC, QStringLiteral("项"), 1, 10, 1, 1, QStringLiteral("税前"), QString::fromUtf8(c.system),
                QString::fromUtf8(c.specialty));
        select(1);
        editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
        SCOPED_TRACE(std::string(c.system) + " " + c.specialty);
        EXPECT_EQ(cell(1, C::RowSystem), QString::fromUtf8(c.column2));
        EXPECT_EQ(cell(1, C::Volume), QString::fromUtf8(c.volume));
        EXPECT_EQ(cell(1, C::Chapter), QString::fromUtf8(c.chapter));
        EXPECT_EQ(cell(1, C::Item), QString::fromUtf8(c.item));
    }
}

TEST_F(SupplementaryTest, ContentRatioAndProvisionalSumOfTheBillItem)
{
    putBill(1, QStringLiteral("010101001001"), QStringLiteral("20"));
    putNorm(2, QStringLiteral("1-1-1"));
    putBill(3, QStringLiteral("010101002001"), QStringLiteral("0"));
    putNorm(4, QStringLiteral("1-1-2"));
    addItem(newBC, QStringLiteral("甲"), 5, 10, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 8);
    addItem(newBC, QStringLiteral("乙"), 2, 10, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 3);
    select(2);
    // The ratio is the item's quantity over the bill's: 5 / 20 = 0.25 and 2 / 20 = 0.10. The two
    // new rows also push the second bill from 3 to 5 and its norm from 4 to 6, which is why the
    // next part works on those rows.
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    EXPECT_EQ(cell(2, C::ContentRatio), QStringLiteral("0.25"));
    EXPECT_EQ(cell(3, C::ContentRatio), QStringLiteral("0.10"));
    // 5 x 8 + 2 x 3: both items, not only the last one written.
    EXPECT_EQ(cell(1, C::ProvisionalPrice), QStringLiteral("46.00"));

    // Under a bill of quantity 0 the ratio is left alone.
    newBC.setRows(1);
    addItem(newBC, QStringLiteral("丙"), 5, 10, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 2);
    select(6);
    // The new item goes in at row 6, ahead of the norm that carries this text. An empty ratio
    // there shows that a fresh row was inserted and that no division by the zero quantity was
    // written.
    sheet().setText(6, C::ContentRatio, QStringLiteral("keep"));
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    EXPECT_EQ(cell(5, C::Code), QStringLiteral("010101002001"));
    EXPECT_TRUE(cell(6, C::ContentRatio).isEmpty());
    // The provisional amount does not depend on the bill's quantity: 5 x 2 = 10.
    EXPECT_EQ(cell(5, C::ProvisionalPrice), QStringLiteral("10.00"));

    // Norm mode: no ratio, no bill amount.
    prepare(kNormPricing, UnitDisplay::BaseUnits);
    // The context carries its own pricing mode, so it has to be switched along with the sheet.
    // newBC still holds the last item, which is inserted once more.
    ctx.pricingMode = kNormPricing;
    select(1);
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    EXPECT_TRUE(cell(1, C::ContentRatio).isEmpty());
}

TEST_F(SupplementaryTest, ExistingItemsAreRewrittenAndStaleIdsSkipped)
{
    addItem(newBC, QStringLiteral("甲"), 2, 0, 0, 0);
    addItem(newBC, QStringLiteral("乙"), 2, 10, 1, 1);
    select(3);
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    putNorm(5, QStringLiteral("1-1-1"));
    // Colours the item's row red so that the later check for black proves the rewrite resets the
    // text colour.
    sheet().setForeColor(grid::CellRange(3, C::Check, 3, sheet().cols() - 1), QColor(255, 0, 0));

    // The last argument is the sheet row to rewrite. Of the three entries, 3 is a supplementary
    // item, 5 is a norm and 0 is no item row, so just the first may change the sheet.
    addItem(oldBC, QStringLiteral("甲改"), 3, 40, 10, 5, QStringLiteral("税后"), QString(), QStringLiteral("建筑"), 0, 3);
    addItem(oldBC, QStringLiteral("not an item"), 1, 1, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 0, 5);
    addItem(oldBC, QStringLiteral("zero"), 1, 1, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 0, 0);
    priced.clear();
    select(1);
    // With false the items come from oldBC and are written in place. newBC is still filled, yet
    // nothing is inserted: the norm stays in row 5.
    editor::PutBCtoEdit(sheet(), newBC, oldBC, false, ctx);
    EXPECT_EQ(cell(3, C::Name), QStringLiteral("甲改"));
    EXPECT_EQ(cell(3, C::RowKind), QStringLiteral("10"));
    EXPECT_EQ(cell(3, C::MaterialPrice), QStringLiteral("25.00"));
    EXPECT_EQ(sheet().cellForeColor(3, C::Name), QColor(0, 0, 0));
    EXPECT_EQ(cell(5, C::Name), QStringLiteral("定额1-1-1"));
    EXPECT_EQ(priced, std::vector<int>{3});
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("补-1"));
}

TEST_F(SupplementaryTest, MoveToOtherItemsLeavesNoItemCountedTwice)
{
    addItem(newBC, QStringLiteral("甲"), 2.5, 10, 1, 1);
    addItem(newBC, QStringLiteral("乙"), 3, 20, 1, 1, QStringLiteral("税后"));
    addItem(newBC, QStringLiteral("丙"), 4, 30, 1, 1);
    select(1);
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    // Rebuilds the dialog's list from the sheet, turning the row kind back into the tax type and
    // storing the sheet row as Id. The move relies on those Ids, so the list must be made after
    // the insertion.
    for (int row = 1; row <= 3; ++row)
        addItem(oldBC, cell(row, C::Name), modFuction::LeadingNumber(cell(row, C::Quantity)),
                modFuction::LeadingNumber(cell(row, C::UnitPrice)), 1, 1,
                cell(row, C::RowKind) == QStringLiteral("10") ? QStringLiteral("税后") : QStringLiteral("税前"),
                QString(), QStringLiteral("建筑"), 0, row);

    grid::GridModel& other = pages->vsfEdit(EditorGrid::OtherItems);
    other.setRows(1);  // an empty other-items grid
    // Two of the three items are before-tax, hence 2. They land in consecutive rows although they
    // came from sheet rows 1 and 3, and removing them brings 乙 up to row 1.
    EXPECT_EQ(editor::PutBCtoQT(sheet(), other, oldBC), 2);
    ASSERT_GE(other.rows(), 3);
    EXPECT_EQ(other.text(1, 2), QStringLiteral("甲"));
    EXPECT_EQ(other.text(1, 4), QStringLiteral("2.50"));
    EXPECT_EQ(other.text(1, 5), QStringLiteral("10.00"));
    EXPECT_EQ(other.text(2, 2), QStringLiteral("丙"));
    // The after-tax item stays in the sheet only; the before-tax ones left it.
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("乙"));
    for (int row = 1; row < other.rows(); ++row)
        EXPECT_NE(other.text(row, 2), QStringLiteral("乙"));
    for (int row = 2; row < sheet().rows(); ++row)
        EXPECT_NE(cell(row, C::RowKind), QStringLiteral("9"));

    // Items go above the last named row of a filled grid.
    other.setRows(4);
    other.setText(3, 2, QStringLiteral("合计"));
    // The earlier Ids point at rows that have since been removed or shifted, so the list is
    // emptied and later refilled with the one new item at row 1.
    oldBC.setRows(1);
    select(1);
    newBC.setRows(1);
    addItem(newBC, QStringLiteral("丁"), 1, 5, 1, 1);
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    addItem(oldBC, QStringLiteral("丁"), 1, 5, 1, 1, QStringLiteral("税前"), QString(), QStringLiteral("建筑"), 0, 1);
    // The total stood in row 3, after 甲 and 丙. The moved item takes that row and the total goes
    // down to 4.
    EXPECT_EQ(editor::PutBCtoQT(sheet(), other, oldBC), 1);
    EXPECT_EQ(other.text(3, 2), QStringLiteral("丁"));
    EXPECT_EQ(other.text(4, 2), QStringLiteral("合计"));
}

TEST_F(SupplementaryTest, FillOneBCDEMakesABeforeTaxItem)
{
    addItem(newBC, QStringLiteral("甲"), 1, 1, 0, 0);
    select(4);
    editor::PutBCtoEdit(sheet(), newBC, oldBC, true, ctx);
    select(2);
    // Works on the current sheet row without a dialog grid. The row is filled in place, since the
    // item in row 4 does not move, but that item is renumbered from 补-1 to 补-2 because the new one
    // stands above it.
    editor::FillOneBCDE(sheet());
    EXPECT_EQ(cell(2, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(cell(2, C::Level), QStringLiteral("1"));
    EXPECT_EQ(cell(2, C::Code), QStringLiteral("补-1"));
    EXPECT_EQ(cell(4, C::Code), QStringLiteral("补-2"));
}

}  // namespace
