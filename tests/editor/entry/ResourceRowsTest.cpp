/*
 * Checks how FillOneZC and FillOneCJ turn a stored resource record into one row of the entry grid.
 * Each test makes a norm system current through useSystemAt, calls the fill on a chosen or
 * selected row, then reads the cells back as text. The calls log shows which pricing hooks ran:
 * none for a main material, two for an explanation and one for a material. Rows are often filled
 * with junk first, so that a column the fill should empty cannot pass by having been blank
 * already.
 */
#include "EntryFixtures.h"
#include "EntryTestSupport.h"

using namespace entrytest;

namespace {

class ResourceRowsTest : public EntryFixture {
protected:
    // The explanation system installed at a position (with its own code) as the current system.
    void useSystemAt(int position)
    {
        // Several tests ask for the same position more than once, so the system is added only when
        // the position is not yet taken.
        if (!systems.count(position))
            addSystem(position, position, 1, kExplanationSystem);
        // Position and code are set to the same number because addSystem above was given the
        // position for both. A system whose code differs from its position would need the two set
        // apart.
        core->code.mlCurSystemXH = position;
        core->code.mlCurSystemID = position;
    }
};

TEST_F(ResourceRowsTest, AMainMaterialRowTakesItsPricesAndIsNotPriced)
{
    useSystemAt(2);
    // Every column from UnitPrice on starts as 9, so the empty MeasureFlag, LabourPrice and
    // ProvisionalPrice expected further down prove that the fill cleared them.
    for (int col = C::UnitPrice; col < C::Count; ++col)
        sheet().setText(3, col, QStringLiteral("9"));
    ASSERT_TRUE(core->FillOneZC(12, 3, 2));
    grid::GridModel& g = sheet();
    // The row data carries the record's ID, the same 7 that the RecordId column shows as text.
    EXPECT_EQ(g.rowData(3).toLongLong(), 7);
    EXPECT_EQ(cell(3, C::Code), QStringLiteral("主材-12"));
    EXPECT_EQ(cell(3, C::Name), QStringLiteral("地砖 600×600"));
    EXPECT_EQ(cell(3, C::Unit), QStringLiteral("m2"));
    EXPECT_EQ(cell(3, C::BaseQuantity), QStringLiteral("2.00"));
    EXPECT_EQ(cell(3, C::Quantity), QStringLiteral("2.00"));
    EXPECT_EQ(cell(3, C::UnitPrice), QStringLiteral("12.50"));
    EXPECT_EQ(cell(3, C::MaterialPrice), QStringLiteral("12.50"));
    // The amount is price times quantity: 12.50 × 2 = 25.00. The base side is worked out
    // separately as 11 × 2 = 22.00, with the base price shown as stored and only the product given
    // two decimals.
    EXPECT_EQ(cell(3, C::Amount), QStringLiteral("25.00"));
    EXPECT_EQ(cell(3, C::MaterialAmount), QStringLiteral("25.00"));
    EXPECT_EQ(cell(3, C::CompositeAmount), QStringLiteral("25.00"));
    EXPECT_EQ(cell(3, C::BaseUnitPrice), QStringLiteral("11"));
    EXPECT_EQ(cell(3, C::BaseAmount), QStringLiteral("22.00"));
    EXPECT_EQ(cell(3, C::RowKind), QStringLiteral("5"));
    EXPECT_EQ(cell(3, C::Volume), QStringLiteral("4"));
    EXPECT_EQ(cell(3, C::RecordId), QStringLiteral("7"));
    EXPECT_EQ(cell(3, C::Features), QStringLiteral("ZC"));
    EXPECT_EQ(cell(3, C::Level), QStringLiteral("2"));
    EXPECT_EQ(cell(3, C::RowSystem), QStringLiteral("2"));
    EXPECT_EQ(cell(3, C::Mark), QStringLiteral("0"));
    EXPECT_EQ(cell(3, C::MeasureFlag), QString());   // emptied with columns 10 on
    EXPECT_EQ(cell(3, C::LabourPrice), QString());
    EXPECT_EQ(cell(3, C::ProvisionalPrice), QString());
    EXPECT_TRUE(g.isNode(3));
    EXPECT_EQ(g.outlineLevel(3), 2);
    // A main material row gets its amounts inside the fill itself, so no pricing hook may run.
    EXPECT_TRUE(calls.empty());

    // Without a regional price the base price as stored; without any price nothing.
    ASSERT_TRUE(core->FillOneZC(14, 4, 3));
    // The stored 8.5 keeps its single decimal, while the amount is formatted: 8.5 × 3 = 25.50.
    EXPECT_EQ(cell(4, C::UnitPrice), QStringLiteral("8.5"));
    EXPECT_EQ(cell(4, C::Amount), QStringLiteral("25.50"));
    ASSERT_TRUE(core->FillOneZC(13, 5, 3));
    EXPECT_EQ(cell(5, C::UnitPrice), QString());
    // A missing price counts as zero in the product, so the amount reads 0.00 while the price cell
    // itself stays empty.
    EXPECT_EQ(cell(5, C::Amount), QStringLiteral("0.00"));
    EXPECT_EQ(cell(5, C::BaseUnitPrice), QStringLiteral("0"));
}

TEST_F(ResourceRowsTest, TheSamplesMainMaterialOfTheMainSystem)
{
    core->code.mlCurSystemXH = 0;  // none yet: the main system is taken
    core->code.mlCurSystemID = 0;
    ASSERT_TRUE(core->FillOneZC(1, 1, 1.5));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("成品实木镶板门扇"));
    // 560.00 × 1.5 = 840.00, so a fractional quantity goes into the amount unrounded.
    EXPECT_EQ(cell(1, C::UnitPrice), QStringLiteral("560.00"));
    EXPECT_EQ(cell(1, C::Amount), QStringLiteral("840.00"));
    EXPECT_EQ(cell(1, C::BaseUnitPrice), QStringLiteral("476"));
    EXPECT_EQ(cell(1, C::Volume), QStringLiteral("8"));
    EXPECT_EQ(cell(1, C::RowSystem), QStringLiteral("1"));
    // The fill writes the system it fell back on into the shared code state, so later entries
    // start from position 1 and not from 0.
    EXPECT_EQ(core->code.mlCurSystemXH, 1);
}

// One explanation item in one system, with what its row must show. An empty volume means that the
// cell must be blank, and scaffolding stands for both the measure flag and the bill colour.
struct ExplanationCase {
    int position;
    long code;
    QString quantity;
    bool scaffolding;
    QString volume;
};

TEST_F(ResourceRowsTest, ExplanationRowsTakeTheirCoefficientsAndArePriced)
{
    // The same item gives different quantities by system: item 1 passed with quantity 1 ends as
    // 0.92 in system 5, 0.5 in system 15 and 1 in system 2. Only the first two set the scaffolding
    // flag, so the flag depends on the system as well as on the code.
    const ExplanationCase cases[] = {
        {5, 1, QStringLiteral("0.92"), true, QStringLiteral("17")},
        {5, 2, QStringLiteral("0.97"), false, QStringLiteral("20")},
        {5, 6, QStringLiteral("0.95"), false, QString()},
        {5, 144, QStringLiteral("0.91"), false, QString()},
        {5, 173, QStringLiteral("0.92"), false, QString()},
        {5, 7, QStringLiteral("1"), false, QString()},
        {15, 1, QStringLiteral("0.5"), true, QStringLiteral("17")},
        {15, 2, QStringLiteral("1"), false, QStringLiteral("20")},
        {15, 144, QStringLiteral("1"), false, QStringLiteral("2")},  // codes above 10 in system 15: volume 2
        {2, 1, QStringLiteral("1"), false, QStringLiteral("17")},
    };
    const QColor bill(231, 235, 239);
    for (const ExplanationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " item " + std::to_string(c.code));
        // System 15 is tried in the measures grid and the others in the sub-item grid. The hook
        // calls expected below carry this index, so it is set before anything is filled.
        gridIndex = c.position == 15 ? EditorGrid::Measures : EditorGrid::SubItems;
        // The hook log is compared whole at the end of each round and is not cleared in the loop,
        // so each round relies on prepare to start it empty.
        prepare(kBillPricing, UnitDisplay::BaseUnits);
        useSystemAt(c.position);
        ASSERT_TRUE(core->FillOneZC(c.code, 6, 1));
        EXPECT_EQ(cell(6, C::Code), QStringLiteral("说明-%1").arg(c.code));
        EXPECT_EQ(cell(6, C::RowKind), QStringLiteral("6"));
        EXPECT_EQ(cell(6, C::BaseQuantity), c.quantity);
        EXPECT_EQ(cell(6, C::Quantity), c.quantity);
        EXPECT_EQ(cell(6, C::Level), QStringLiteral("1"));
        EXPECT_EQ(sheet().outlineLevel(6), 1);
        EXPECT_EQ(cell(6, C::MeasureFlag), c.scaffolding ? QStringLiteral("1") : QString());
        // Comparing the equality with the flag checks both directions: a scaffolding row must have
        // the bill colour and any other row must not.
        EXPECT_EQ(sheet().cellBackColor(6, 3) == bill, c.scaffolding);
        EXPECT_EQ(cell(6, C::Volume), c.volume);
        if (c.code == 7)  // the kind without its trailing blanks
            EXPECT_EQ(cell(6, C::Features), QStringLiteral("ZS1"));
        // The order matters: the row's own price is worked out first, then the subtotals of the
        // grid, which is why the second call names no row.
        const std::vector<HookCall> priced = {{QStringLiteral("TotalCurrentPrice"), gridIndex, 6},
                                              {QStringLiteral("TotalXJ"), gridIndex}};
        EXPECT_EQ(calls, priced);
    }
    // The coefficient is the item's Price; an item without one leaves column 51 empty.
    prepare(kBillPricing, UnitDisplay::BaseUnits);
    useSystemAt(5);
    ASSERT_TRUE(core->FillOneZC(1, 1, 1));
    EXPECT_EQ(cell(1, C::MainMaterialPrice), QStringLiteral("0.08"));
    // The old text shows that an item without a price clears the cell and does not merely skip it.
    sheet().setText(2, C::MainMaterialPrice, QStringLiteral("old"));
    ASSERT_TRUE(core->FillOneZC(7, 2, 1));
    EXPECT_EQ(cell(2, C::MainMaterialPrice), QString());
}

TEST_F(ResourceRowsTest, AnItemThatIsNotThereLeavesTheRowAsItWas)
{
    useSystemAt(2);
    putNorm(2, QStringLiteral("1-1-1"));
    ui::RecordingResponder boxes;
    EXPECT_FALSE(core->FillOneZC(999, 2, 1));
    // FillOneCJ takes no row argument and works on the selected row. The copy is taken after the
    // selection, so moving the cursor does not count as a change to the grid.
    select(2);
    const grid::GridModel selected = sheet();
    EXPECT_FALSE(core->FillOneCJ(999, 0));
    // An unknown number is refused silently. Messages are kept for the database failure tested
    // below.
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(sheet() == selected);
    EXPECT_TRUE(calls.empty());

    // A database that cannot be read: the message, and the row as it was.
    core->code.mlCurSystemXH = 9;
    EXPECT_FALSE(core->FillOneZC(12, 2, 1));
    EXPECT_FALSE(core->FillOneCJ(1, 0));
    // One message for each failed call, in call order, with a different text for main materials
    // and for materials.
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("未找到对应主材！"), QStringLiteral("找不到该项材机！")}));
    EXPECT_TRUE(sheet() == selected);
}

TEST_F(ResourceRowsTest, AMaterialRowCarriesItsPriceInThePartOfItsKind)
{
    useSystemAt(2);
    // Each case names the one price column and the one base price column that its kind of material
    // may fill.
    const struct {
        long code;
        int part, basePart;
        QString price, basePrice;
    } cases[] = {
        {1, C::LabourPrice, C::BaseLabourPrice, QStringLiteral("110.00"), QStringLiteral("100.00")},
        {2, C::MaterialPrice, C::BaseMaterialPrice, QStringLiteral("350.50"), QStringLiteral("0.00")},
        {3, C::MachinePrice, C::BaseMachinePrice, QStringLiteral("160.125"), QStringLiteral("150.00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The grid is not prepared again in this loop, so the log is cleared by hand to keep the
        // previous case's hook call out.
        calls.clear();
        // Junk in every column from Check on makes a price left in another kind's column visible.
        for (int col = C::Check; col < C::Count; ++col)
            sheet().setText(4, col, QStringLiteral("x"));
        sheet().setRowData(4, 77);
        select(4);
        ASSERT_TRUE(core->FillOneCJ(c.code, 0));
        EXPECT_EQ(cell(4, C::Code), QStringLiteral("材机-%1").arg(c.code));
        EXPECT_EQ(cell(4, C::UnitPrice), c.price);
        EXPECT_EQ(cell(4, C::BaseUnitPrice), c.basePrice);
        // The price must stand in its own part and the other two parts must be empty. For item 1
        // that is 110.00 under labour and nothing under material or machine.
        for (int col : {C::LabourPrice, C::MaterialPrice, C::MachinePrice})
            EXPECT_EQ(cell(4, col), col == c.part ? c.price : QString()) << col;
        for (int col : {C::BaseLabourPrice, C::BaseMaterialPrice, C::BaseMachinePrice})
            EXPECT_EQ(cell(4, col), col == c.basePart ? c.basePrice : QString()) << col;
        EXPECT_EQ(cell(4, C::BaseQuantity), QStringLiteral("0"));
        EXPECT_EQ(cell(4, C::Quantity), QStringLiteral("0.00"));
        EXPECT_EQ(cell(4, C::RowKind), QStringLiteral("4"));
        EXPECT_EQ(cell(4, C::Level), QStringLiteral("1"));
        EXPECT_EQ(cell(4, C::RowSystem), QStringLiteral("2"));
        EXPECT_EQ(cell(4, C::Check), QString());
        EXPECT_EQ(cell(4, C::Mark), QString());
        // The row data survives, unlike in a main material row, where the fill replaces it with
        // the record's ID.
        EXPECT_EQ(sheet().rowData(4).toInt(), 77);
        EXPECT_EQ(sheet().outlineLevel(4), 1);
        // Only the row itself is priced. The subtotal hook that follows for an explanation row is
        // absent here.
        EXPECT_EQ(calls, (std::vector<HookCall>{{QStringLiteral("TotalCurrentPrice"), 2, 4}}));
    }
}

}  // namespace
