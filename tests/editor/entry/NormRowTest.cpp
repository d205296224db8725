#include "EntryFixtures.h"
#include "EntryTestSupport.h"

#include "editor/entry/DEMainMate.h"
#include "editor/entry/NormRecord.h"

using namespace entrytest;

namespace {

class NormRowTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        if (IsSkipped())
            return;
        addSystem(3, 3, 1, kThreeLevelSystem);
    }

    // Enters a code of system 3 on an empty row 1 (or the given row).
    bool enter(const QString& code, double quantity = 0, int row = 1)
    {
        select(row);
        number = quantity;
        return core->FillDeInfo(code, 3, number);
    }

    double number = 0;
};

struct MultipleCase {
    QString code;
    double quantity;
    QString column3, name, price, labour, material, machine, basePrice;
    QString column7;
    double quantityBack;
};

TEST_F(NormRowTest, MultiplesScaleThePricesAndMarkCodeAndName)
{
    const MultipleCase cases[] = {
        {QStringLiteral("1-1-1"), 0, QStringLiteral("1-1-1"), QStringLiteral("挖土方±20cm"), QStringLiteral("100.25"),
         QStringLiteral("60.00"), QStringLiteral("30.00"), QStringLiteral("10.25"), QStringLiteral("80.00"),
         QStringLiteral("0.00"), 0},
        {QStringLiteral("1-1-1*2"), 3, QStringLiteral("1-1-1*2"), QStringLiteral("挖土方+20cm×2"),
         QStringLiteral("200.50"), QStringLiteral("120.00"), QStringLiteral("60.00"), QStringLiteral("20.50"),
         QStringLiteral("160.00"), QStringLiteral("3.00"), 3},
        {QStringLiteral("1-1-1*-2"), 5, QStringLiteral("1-1-1*-2"), QStringLiteral("挖土方-20cm×2"),
         QStringLiteral("200.50"), QStringLiteral("120.00"), QStringLiteral("60.00"), QStringLiteral("20.50"),
         QStringLiteral("160.00"), QStringLiteral("-5.00"), -5},
        {QStringLiteral("1-1-1*0.5"), 1.25, QStringLiteral("1-1-1*0.5"), QStringLiteral("挖土方+20cm×0.5"),
         QStringLiteral("50.13"), QStringLiteral("30.00"), QStringLiteral("15.00"), QStringLiteral("5.13"),
         QStringLiteral("40.00"), QStringLiteral("1.25"), 1.25},
        {QStringLiteral("1-1-2*2"), 1, QStringLiteral("1-1-2*2"), QStringLiteral("运土 每增5km×2"),
         QStringLiteral("100.00"), QStringLiteral("40.00"), QStringLiteral("20.00"), QStringLiteral("40.00"),
         QStringLiteral("80.00"), QStringLiteral("1.00"), 1},
        {QStringLiteral("1-1-2*-3"), 2, QStringLiteral("1-1-2*-3"), QStringLiteral("运土 每减5km×3"),
         QStringLiteral("150.00"), QStringLiteral("60.00"), QStringLiteral("30.00"), QStringLiteral("60.00"),
         QStringLiteral("120.00"), QStringLiteral("-2.00"), -2},
    };
    for (const MultipleCase& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        prepare(kNormPricing, UnitDisplay::BaseUnits);
        ASSERT_TRUE(enter(c.code, c.quantity));
        EXPECT_EQ(cell(1, C::Code), c.column3);
        EXPECT_EQ(cell(1, C::Name), c.name);
        EXPECT_EQ(cell(1, C::UnitPrice), c.price);
        EXPECT_EQ(cell(1, C::LabourPrice), c.labour);
        EXPECT_EQ(cell(1, C::MaterialPrice), c.material);
        EXPECT_EQ(cell(1, C::MachinePrice), c.machine);
        EXPECT_EQ(cell(1, C::BaseUnitPrice), c.basePrice);
        EXPECT_EQ(cell(1, C::BaseQuantity), c.column7);
        EXPECT_DOUBLE_EQ(number, c.quantityBack);
    }
}

TEST_F(NormRowTest, ARowGetsItsIdentityKindAndCodeParts)
{
    ASSERT_TRUE(enter(QStringLiteral("1-1-1-2"), 2));
    grid::GridModel& g = sheet();
    EXPECT_EQ(g.rowData(1).toLongLong(), 63);
    EXPECT_EQ(cell(1, C::RecordId), QStringLiteral("63"));
    EXPECT_EQ(cell(1, C::RowKind), QStringLiteral("2"));  // a conversion variant
    EXPECT_EQ(cell(1, C::RowSystem), QStringLiteral("3"));
    EXPECT_EQ(cell(1, C::Volume), QStringLiteral("1"));
    EXPECT_EQ(cell(1, C::Chapter), QStringLiteral("1"));
    EXPECT_EQ(cell(1, C::Item), QStringLiteral("1"));
    EXPECT_EQ(cell(1, C::Variant), QStringLiteral("2"));
    EXPECT_EQ(cell(1, C::Adjustment), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::Check), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::Mark), QStringLiteral("0"));
    EXPECT_EQ(cell(1, C::Level), QStringLiteral("1"));
    EXPECT_EQ(cell(1, C::Unit), QStringLiteral("10m3"));
    EXPECT_EQ(cell(1, C::MeasureFlag), QStringLiteral("0"));
    EXPECT_TRUE(g.isNode(1));
    EXPECT_EQ(g.outlineLevel(1), 1);
    EXPECT_EQ(slot.NeedSave, -1);
    EXPECT_EQ(slot.NeedCollect, -1);
    EXPECT_EQ(slot.NeedAnalyseSJ, -1);

    ASSERT_TRUE(enter(QStringLiteral("1-1-1"), 2, 2));
    EXPECT_EQ(cell(2, C::RowKind), QStringLiteral("1"));
}

struct QuantityCase {
    QString code;
    int display;
    double quantity;  // 0: the bill's
    QString column7, column8;  // column 8 "<kept>": left as it was
    double back;
};

TEST_F(NormRowTest, TheQuantityIsTheOneGivenOrTheBillsInBothUnitDisplays)
{
    const QString kept = QStringLiteral("<kept>");
    const QuantityCase cases[] = {
        {QStringLiteral("1-1-1"), UnitDisplay::BaseUnits, 12.5, QStringLiteral("12.50"), kept, 12.5},
        {QStringLiteral("1-1-1"), UnitDisplay::NormUnits, 12.5, QStringLiteral("12.50"), QStringLiteral("12.50"), 12.5},
        {QStringLiteral("1-1-1"), UnitDisplay::BaseUnits, 0, QStringLiteral("100.00"), kept, 0},
        {QStringLiteral("1-1-1"), UnitDisplay::NormUnits, 0, QStringLiteral("100.00"), QStringLiteral("10.00"), 0},
        {QStringLiteral("1-1-3"), UnitDisplay::BaseUnits, 3, QStringLiteral("1.00"), kept, 1},
        {QStringLiteral("1-1-3"), UnitDisplay::NormUnits, 0, QStringLiteral("100.00"), QStringLiteral("100.00"), 0},
        {QStringLiteral("1-1-4"), UnitDisplay::NormUnits, 0, QStringLiteral("100.00"), kept, 0},
    };
    for (const QuantityCase& c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " display " + std::to_string(c.display) + " quantity "
                     + std::to_string(c.quantity));
        prepare(kBillPricing, c.display);
        putBill(1, QStringLiteral("010101001001"));
        putNorm(2, QStringLiteral("1-1-2"));
        sheet().setText(2, C::Quantity, kept);
        select(2);
        number = c.quantity;
        ASSERT_TRUE(core->FillDeInfo(c.code, 3, number));
        EXPECT_EQ(sheet().row(), 2);
        EXPECT_EQ(cell(2, C::Code), c.code);
        EXPECT_EQ(cell(2, C::BaseQuantity), c.column7);
        EXPECT_EQ(cell(2, C::Quantity), c.column8);
        EXPECT_DOUBLE_EQ(number, c.back);
    }
}

TEST_F(NormRowTest, MeasureNormsAreMarkedAndColouredAndDecorationItemsMarked)
{
    const QColor bill(231, 235, 239);
    ASSERT_TRUE(enter(QStringLiteral("4-2-1"), 1, 1));
    EXPECT_EQ(cell(1, C::Name), QStringLiteral("垂直运输[措]"));
    EXPECT_EQ(cell(1, C::MeasureFlag), QStringLiteral("1"));
    EXPECT_EQ(sheet().cellBackColor(1, 1), bill);
    EXPECT_EQ(sheet().cellBackColor(1, C::Count - 1), bill);
    EXPECT_FALSE(sheet().cellBackColor(1, 0).isValid());

    ASSERT_TRUE(enter(QStringLiteral("10-1-1"), 1, 2));  // volume 10: coloured, not marked
    EXPECT_EQ(cell(2, C::Name), QStringLiteral("模板支撑"));
    EXPECT_EQ(sheet().cellBackColor(2, 5), bill);

    ASSERT_TRUE(enter(QStringLiteral("1-1-3"), 1, 3));  // JS Null
    EXPECT_EQ(cell(3, C::MeasureFlag), QStringLiteral("0"));
    EXPECT_FALSE(sheet().cellBackColor(3, 5).isValid());

    const std::pair<QString, bool> decoration[] = {
        {QStringLiteral("11-1-1"), false}, {QStringLiteral("11-1-2"), true},  {QStringLiteral("11-1-6"), true},
        {QStringLiteral("11-1-7"), false}, {QStringLiteral("10-2-62"), false}, {QStringLiteral("10-2-63"), true},
        {QStringLiteral("10-2-75"), true}, {QStringLiteral("10-2-76"), false},
    };
    for (const auto& [code, isDecoration] : decoration) {
        SCOPED_TRACE(code.toStdString());
        sheet().setText(4, C::BaseLabourAmount, QStringLiteral("12.00"));
        sheet().setText(4, C::FeeBase, QStringLiteral("33.00"));
        ASSERT_TRUE(enter(code, 1, 4));
        EXPECT_EQ(cell(4, C::Name).endsWith(QStringLiteral("<装饰>")), isDecoration);
        EXPECT_EQ(cell(4, C::FeeType), isDecoration ? QStringLiteral("2") : QString());
        // The old amounts are gone until the row is priced, the fee base with them.
        EXPECT_EQ(cell(4, C::FeeBase), QString());
    }

    // The same numbers in a norm system at another position are no decoration items.
    addSystem(4, 4, 1, kThreeLevelSystem);
    select(5);
    number = 1;
    ASSERT_TRUE(core->FillDeInfo(QStringLiteral("11-1-2"), 4, number));
    EXPECT_EQ(cell(5, C::Name), QStringLiteral("装饰二"));
    EXPECT_EQ(cell(5, C::RowSystem), QStringLiteral("4"));
}

TEST_F(NormRowTest, AReplacedNormKeepsNoneOfTheOldAmounts)
{
    grid::GridModel& g = sheet();
    for (int col = C::ContentRatio; col <= C::BaseMachineAmount; ++col)
        g.setText(1, col, QStringLiteral("7.77"));
    g.setText(1, C::Features, QStringLiteral("特征"));
    g.setText(1, C::Quantity, QStringLiteral("3.5"));
    ASSERT_TRUE(enter(QStringLiteral("1-1-1"), 2));
    for (int col = C::Amount; col <= C::BaseMachineAmount; ++col) {
        SCOPED_TRACE(col);
        if (col >= C::BaseUnitPrice && col <= C::BaseMachinePrice)
            EXPECT_NE(cell(1, col), QStringLiteral("7.77"));
        else
            EXPECT_EQ(cell(1, col), QString());
    }
    EXPECT_EQ(cell(1, C::ContentRatio), QStringLiteral("7.77"));
    EXPECT_EQ(cell(1, C::Features), QStringLiteral("特征"));
    EXPECT_EQ(cell(1, C::Quantity), QStringLiteral("3.5"));  // base-unit display: the handler's
    EXPECT_EQ(cell(1, C::UnitPrice), QStringLiteral("100.25"));
}

struct AdjustmentCase {
    QString code;
    QString name, adjustment, price, labour, material, machine, basePrice, baseMaterial;
};

TEST_F(NormRowTest, AdjustmentsPriceAndMarkTheNorm)
{
    const AdjustmentCase cases[] = {
        // deduct plywood: 2.5 × 1.05 of material 1357 out of the unit price
        {QStringLiteral("10-4-12'"), QStringLiteral("胶合板模板 矩形柱[扣胶合板]"), QStringLiteral("-1"),
         QStringLiteral("421.25"), QStringLiteral("200.00"), QStringLiteral("171.25"), QStringLiteral("50.00"),
         QStringLiteral("334.37"), QStringLiteral("154.37")},
        // class 3-4 materials: labour and machine times 1.3 (制作), 1.35 (安装), 1
        {QStringLiteral("5-1-7'"), QStringLiteral("木门窗制作[3-4类材]"), QStringLiteral("-2"), QStringLiteral("115.00"),
         QStringLiteral("52.00"), QStringLiteral("50.00"), QStringLiteral("13.00"), QStringLiteral("102.00"),
         QStringLiteral("50.00")},
        {QStringLiteral("5-2-3'"), QStringLiteral("木结构安装[3-4类材]"), QStringLiteral("-2"), QStringLiteral("117.50"),
         QStringLiteral("54.00"), QStringLiteral("50.00"), QStringLiteral("13.50"), QStringLiteral("0.00"),
         QStringLiteral("0.00")},
        {QStringLiteral("5-3-1'"), QStringLiteral("木材运输[3-4类材]"), QStringLiteral("-2"), QStringLiteral("100.00"),
         QStringLiteral("40.00"), QStringLiteral("50.00"), QStringLiteral("10.00"), QStringLiteral("0.00"),
         QStringLiteral("0.00")},
        // mix substitution: the grade at the head of the name replaced
        {QStringLiteral("4-1-1.107"), QStringLiteral("M7.5混合砂浆砌砖墙"), QStringLiteral("101"),
         QStringLiteral("3046.00"), QStringLiteral("1000.00"), QStringLiteral("1946.00"), QStringLiteral("100.00"),
         QStringLiteral("2523.00"), QStringLiteral("1643.00")},
        {QStringLiteral("4-1-1.1"), QStringLiteral("M7.5混合砂浆砌砖墙"), QStringLiteral("101"),
         QStringLiteral("3046.00"), QStringLiteral("1000.00"), QStringLiteral("1946.00"), QStringLiteral("100.00"),
         QStringLiteral("2523.00"), QStringLiteral("1643.00")},
        {QStringLiteral("4-1-2.107*2"), QStringLiteral("砖基础[换M7.5混合]"), QStringLiteral("101"),
         QStringLiteral("4096.00"), QStringLiteral("1400.00"), QStringLiteral("2596.00"), QStringLiteral("100.00"),
         QStringLiteral("3648.00"), QStringLiteral("2368.00")},
        {QStringLiteral("4-1-2.109*2"), QStringLiteral("砖基础×2[换水泥砂浆 1:2]"), QStringLiteral("102"),
         QStringLiteral("4480.00"), QStringLiteral("1400.00"), QStringLiteral("2980.00"), QStringLiteral("100.00"),
         QStringLiteral("3984.00"), QStringLiteral("2704.00")},
        // a mix material numbered above 32767; its three-character grade replaces the norm's
        // four-character one and nothing else
        {QStringLiteral("4-1-1.201"), QStringLiteral("M10混合砂浆砌砖墙"), QStringLiteral("40000"),
         QStringLiteral("3115.00"), QStringLiteral("1000.00"), QStringLiteral("2015.00"), QStringLiteral("100.00"),
         QStringLiteral("2546.00"), QStringLiteral("1666.00")},
        // 500 and above: a mix number, not one of the norm's own mixes; a mix of another kind
        // than the name's keeps the name and is told after it
        {QStringLiteral("4-1-1.500"), QStringLiteral("M5.0混合砂浆砌砖墙[换C50混凝土]"), QStringLiteral("106"),
         QStringLiteral("3460.00"), QStringLiteral("1000.00"), QStringLiteral("2360.00"), QStringLiteral("100.00"),
         QStringLiteral("2960.00"), QStringLiteral("2080.00")},
    };
    for (const AdjustmentCase& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        prepare(kNormPricing, UnitDisplay::BaseUnits);
        ASSERT_TRUE(enter(c.code, 1));
        EXPECT_EQ(cell(1, C::Name), c.name);
        EXPECT_EQ(cell(1, C::Adjustment), c.adjustment);
        EXPECT_EQ(cell(1, C::UnitPrice), c.price);
        EXPECT_EQ(cell(1, C::LabourPrice), c.labour);
        EXPECT_EQ(cell(1, C::MaterialPrice), c.material);
        EXPECT_EQ(cell(1, C::MachinePrice), c.machine);
        EXPECT_EQ(cell(1, C::BaseUnitPrice), c.basePrice);
        EXPECT_EQ(cell(1, C::BaseMaterialPrice), c.baseMaterial);
    }
}

TEST_F(NormRowTest, AnAdjustmentWithNothingToAdjustIsRefusedAndTheRowStaysAsItWas)
{
    const QString codes[] = {
        QStringLiteral("10-4-13'"),   // deduct plywood, but the norm has no plywood
        QStringLiteral("4-1-3.107"),  // its mix line has no quantity
        QStringLiteral("4-1-4.107"),  // it has no mix line
    };
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        prepare(kBillPricing, UnitDisplay::BaseUnits);
        putBill(1, QStringLiteral("010101001001"));
        putNorm(2, QStringLiteral("1-1-1"));
        putNorm(3, QStringLiteral("1-1-2"));
        ui::RecordingResponder boxes;
        for (int row : {2, 1}) {  // a norm row replaced; a new row under the bill item
            select(row);
            const grid::GridModel before = sheet();
            number = 1;
            EXPECT_FALSE(core->FillDeInfo(code, 3, number)) << row;
            EXPECT_TRUE(sheet() == before) << row;
            EXPECT_EQ(sheet().row(), row);
        }
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(slot.NeedSave, 0);
    }
}

TEST_F(NormRowTest, ALongNameWidensTheNameColumn)
{
    sheet().setColWidth(C::Name, 1000);
    ASSERT_TRUE(enter(QStringLiteral("1-1-1*2"), 1));
    EXPECT_EQ(sheet().colWidth(C::Name), 1000);
    sheet().setText(1, C::Name, QString());
    ASSERT_TRUE(enter(QStringLiteral("1-1-1-2*0.123456789012345"), 1, 2));
    EXPECT_GT(sheet().colWidth(C::Name), 1000);
}

// ---- the substituted-material price ----

class SubstitutedPriceTest : public NormRowTest {
protected:
    modFuction::DEMainMateInfo mix(qint64 normId, double price, double basePrice, long material)
    {
        editor::NormRecord norm;
        norm.ID = normId;
        norm.CorePrice = price;
        norm.CorePriceZ = basePrice;
        modFuction::DEMainMateInfo info;
        info.CorePrice = -1;
        info.CorePriceZ = -1;
        info.MateID = -1;
        info.Name = QStringLiteral("untouched");
        modFuction::FillDEMainMate(info, systemConnection(3), norm, material, region.CoreCode, region.BaseCode,
                                   region.DJCode);
        return info;
    }
    modFuction::DEMainMateInfo plywood(qint64 normId, double price, double basePrice)
    {
        editor::NormRecord norm;
        norm.ID = normId;
        norm.CorePrice = price;
        norm.CorePriceZ = basePrice;
        modFuction::DEMainMateInfo info;
        info.CorePrice = -1;
        info.Name = QStringLiteral("untouched");
        modFuction::FillDEMainMate2(info, systemConnection(3), norm, 0, region.CoreCode, region.BaseCode,
                                    region.DJCode);
        return info;
    }
};

TEST_F(SubstitutedPriceTest, AMixIsReplacedAtTheNormsConsumption)
{
    // Substituting the norm's own mix gives its own prices, rounded.
    modFuction::DEMainMateInfo same = mix(40, 3000.004, 2500, 100);
    EXPECT_DOUBLE_EQ(same.CorePrice, 3000);
    EXPECT_EQ(same.Name, QStringLiteral("M5.0混合"));
    EXPECT_EQ(same.MateID, 100);

    // A name not beginning with C or M comes back whole; the ID is read whole above 32767.
    EXPECT_EQ(mix(40, 3000, 2500, 102).Name, QStringLiteral("水泥砂浆 1:2"));
    const modFuction::DEMainMateInfo big = mix(40, 3000, 2500, 40000);
    EXPECT_EQ(big.MateID, 40000);
    EXPECT_EQ(big.Name, QStringLiteral("M10混合砂"));

    // No regional price for the substitute: the price drops by the replaced mix (2.3 × 200).
    const modFuction::DEMainMateInfo noPrice = mix(40, 3000, 2500, 103);
    EXPECT_DOUBLE_EQ(noPrice.CorePrice, 2540);
    EXPECT_DOUBLE_EQ(noPrice.CorePriceZ, 2500 + 690 - 414);

    // Each amount is rounded before the difference: 0.50 - 0.50, not 0.504 - 0.496.
    EXPECT_DOUBLE_EQ(mix(44, 10, 10, 105).CorePrice, 10.00);

    // Nothing to correct: the record is left as it was but for the empty name.
    for (const auto& [norm, material] : {std::pair<qint64, long>{42, 101}, {43, 101}, {40, 0}, {40, 9999}}) {
        const modFuction::DEMainMateInfo none = mix(norm, 3000, 2500, material);
        EXPECT_TRUE(none.Name.isEmpty()) << norm << " " << material;
        EXPECT_DOUBLE_EQ(none.CorePrice, -1);
        EXPECT_EQ(none.MateID, -1);
    }
}

TEST_F(SubstitutedPriceTest, PlywoodIsDeductedWithTheMaterialCoefficient)
{
    const modFuction::DEMainMateInfo deducted = plywood(30, 500, 400);
    EXPECT_DOUBLE_EQ(deducted.CorePrice, 421.25);   // 500 - Round2(2.5 × 1.05 × 30)
    EXPECT_DOUBLE_EQ(deducted.CorePriceZ, 334.37);  // 400 - Round2(2.625 × 25)
    EXPECT_EQ(deducted.MateID, 1357);
    EXPECT_EQ(deducted.Name, QStringLiteral("胶合板模板 "));

    const modFuction::DEMainMateInfo zero = plywood(35, 123.456, 0);
    EXPECT_DOUBLE_EQ(zero.CorePrice, 123.46);
    EXPECT_FALSE(zero.Name.isEmpty());

    const modFuction::DEMainMateInfo none = plywood(31, 300, 0);
    EXPECT_TRUE(none.Name.isEmpty());
    EXPECT_DOUBLE_EQ(none.CorePrice, -1);
}

}  // namespace
