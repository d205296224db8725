// Machine-shift market prices from the component prices of JXCLB, with and without the working
// shifts per year ("TB"), and restored to the region prices.
#include "MaterialsFixture.h"

#include "editor/materials/MachineShiftPrices.h"

using namespace mattest;

namespace {

namespace X = materials::JXCLBColumns;

// Runs the machine-shift repricing against small norm libraries and a price list saved as a page.
// SetUp gives norm bases 1 and 2 a component table, component() and machine() fill library and
// grid under matching IDs, and writeJXCLB() saves the list that CreatJXDJ2 looks for in the work
// folder. The list therefore has to be written before that call; the checks then read the market
// prices back from the grid.
class MachineShiftPricesTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        for (int position : {1, 2})
            lib(position).conn.execute(
                QStringLiteral("CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL)"));
        // A norm base number doubles as its position here, so a line with base 7 asks for a
        // library the fixture has not set up.
        access.position = [](long code) { return int(code); };
        access.open = [this](int position) { return &libraries.at(position)->conn; };
    }
    void component(long machine, long id, double number, int position = 1)
    {
        lib(position).conn.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?,?,?)"),
                                   {qlonglong(machine), qlonglong(id), number});
    }
    // The ID given here is the one component() stores as MixMateID, which ties a grid line to its
    // components. Kinds other than the default "AD" make the lines that the machine-shift code has
    // to leave alone.
    int machine(long id, const char* market, const char* region, const char* kind = "AD")
    {
        const int r = line(QStringLiteral("1"), QString::fromLatin1(market), QString::fromLatin1(region),
                           QString::fromLatin1(kind));
        g().setText(r, G::MaterialId, QString::number(id));
        return r;
    }
    // The component price list: norm base, material ID, price, kind.
    void writeJXCLB(std::initializer_list<std::tuple<int, long, const char*, const char*>> rows)
    {
        grid::GridModel list;
        list.setCols(16);
        // Row 0 stays as the empty header; the loop adds one row before it writes each entry, so
        // data starts at row 1.
        list.setRows(1);
        for (const auto& [base, id, price, kind] : rows) {
            const int r = list.rows();
            list.setRows(r + 1);
            list.setText(r, X::NormBase, QString::number(base));
            list.setText(r, X::MaterialId, QString::number(id));
            list.setText(r, X::Price, QString::fromLatin1(price));
            list.setText(r, X::Kind, QString::fromLatin1(kind));
        }
        // ASSERT_TRUE returns from the enclosing function, so this helper has to stay void.
        ASSERT_TRUE(grid::GridFile::save(list, page(UnitWorkFiles::JXCLB)).ok);
    }

    materials::NormSystemAccess access;
};

TEST_F(MachineShiftPricesTest, TheRuleOfOneShift)
{
    EXPECT_DOUBLE_EQ(materials::machineShiftPrice(12, 100, 2, 250), 212);
    // Fewer shifts raise the labour part: 12 + 100 x 2 x 250 / 200 = 262, against 212 at 250
    // shifts.
    EXPECT_DOUBLE_EQ(materials::machineShiftPrice(12, 100, 2, 200), 262);
    EXPECT_DOUBLE_EQ(materials::machineShiftPrice(1.234, 33.33, 1, 300), 29.01);  // 27.775 -> 27.78
    // With zero shifts nothing is divided: the first argument comes back unrounded and without the
    // labour part.
    EXPECT_DOUBLE_EQ(materials::machineShiftPrice(4.567, 100, 2, 0), 4.567);
}

TEST_F(MachineShiftPricesTest, MachinePricesAreMadeFromTheComponentsOfTheirOwnNormBase)
{
    component(3, 1, 2);
    component(3, 70, 200);
    component(3, 5, 4);
    component(4, 1, 1);      // labour but no working shifts
    component(4, 5, 1);
    component(6, 5, 1.5);    // consumables only
    component(7, 80, 1);     // a component without a price row
    component(8, 80, 1);
    component(10, 5, 1);     // after a machine without components
    // Base 2's price 99 for material 5 stands above base 1's price 3. A lookup by material ID
    // alone would take 99 and give machine 6 a price of 148.50 instead of 4.50.
    writeJXCLB({{1, 1, "100", "AA"}, {1, 70, "0", "TB"}, {2, 5, "99", ""}, {1, 5, "3", ""}});
    const int m3 = machine(3, "40.00", "40.00");
    const int m4 = machine(4, "40.00", "40.00");
    const int m6 = machine(6, "40.00", "40.00");
    const int m7 = machine(7, "0.00", "0.00");
    const int m8 = machine(8, "5.00", "5.00");
    const int m9 = machine(9, "9.00", "9.00");
    const int m10 = machine(10, "9.00", "9.00");
    const int labour = machine(1, "100.00", "100.00", "AA");
    price();

    const materials::MachinePriceOutcome out = materials::CreatJXDJ2(*materials, slot.WorkFolder, access);
    EXPECT_FALSE(out.failed);
    // Material 5 gives 4 x 3 = 12 and labour gives 100 x 2 x 250 / 200 = 250. The 200 shifts are
    // the component's number; the "TB" price of 0 plays no part.
    EXPECT_EQ(g().text(m3, G::MarketPrice), QStringLiteral("262.00"));
    EXPECT_EQ(g().text(m3, G::PriceDifference), QStringLiteral("222.00"));
    // Labour without shifts cannot be converted, so the old price stays and this machine is the
    // single entry in withoutShifts.
    EXPECT_EQ(g().text(m4, G::MarketPrice), QStringLiteral("40.00"));
    EXPECT_EQ(g().text(m6, G::MarketPrice), QStringLiteral("4.50"));
    EXPECT_EQ(g().text(m7, G::MarketPrice), QStringLiteral("0.00"));
    // Its component 80 has no price row, so the old 5.00 is kept and not overwritten with zero.
    EXPECT_EQ(g().text(m8, G::MarketPrice), QStringLiteral("5.00"));
    EXPECT_EQ(g().text(m9, G::MarketPrice), QStringLiteral("9.00"));
    // 1 x 3 = 3.00: machine 9, which has no components and keeps its price, does not stop the
    // lines after it.
    EXPECT_EQ(g().text(m10, G::MarketPrice), QStringLiteral("3.00"));
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("100.00"));
    ASSERT_EQ(out.withoutShifts.size(), 1);
    EXPECT_TRUE(out.text().contains(QStringLiteral("TB")));
    EXPECT_TRUE(out.withoutShifts.first().contains(g().text(m4, G::Name)));
}

TEST_F(MachineShiftPricesTest, WithoutTheListNothingChangesAndAnUnreadableBaseEndsTheRun)
{
    component(3, 5, 4);
    const int m = machine(3, "40.00", "40.00");
    price();
    // A missing price list is not a failure, though machine 3 does have a component.
    EXPECT_FALSE(materials::CreatJXDJ2(*materials, slot.WorkFolder, access).failed);
    EXPECT_EQ(g().text(m, G::MarketPrice), QStringLiteral("40.00"));

    writeJXCLB({{1, 5, "3", ""}});
    g().setText(m, G::NormBase, QStringLiteral("7"));  // no such norm base
    EXPECT_TRUE(materials::CreatJXDJ2(*materials, slot.WorkFolder, access).failed);
    // The grid is untouched by the failed run; with base 1 the price would have become 4 x 3 =
    // 12.00.
    EXPECT_EQ(g().text(m, G::MarketPrice), QStringLiteral("40.00"));
}

TEST_F(MachineShiftPricesTest, RestoringTouchesOnlyChangedMachineShifts)
{
    const int m = machine(3, "55.00", "40.00");
    const int same = machine(4, "40.00", "40.00");
    const int material = machine(5, "12.00", "10.00", "AC");
    price();
    // The colour is set after price(), so RestoreJXPrice is the one call that could disturb it
    // before the check.
    g().setForeColor(grid::CellRange(same, G::MarketPrice), QColor(1, 2, 3));  // untouched rows keep it
    const materials::MachinePriceOutcome out = materials::RestoreJXPrice(*materials);
    EXPECT_TRUE(out.text().isEmpty());
    EXPECT_EQ(g().text(m, G::MarketPrice), QStringLiteral("40.00"));
    EXPECT_EQ(g().text(m, G::PriceDifference), QStringLiteral("0.00"));
    EXPECT_EQ(g().cellForeColor(same, G::MarketPrice), QColor(1, 2, 3));
    // The market price differs from the region price here too, but kind "AC" keeps the line out of
    // the restore.
    EXPECT_EQ(g().text(material, G::MarketPrice), QStringLiteral("12.00"));
}

}  // namespace
