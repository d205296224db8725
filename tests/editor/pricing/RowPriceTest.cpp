/*
 * Prices single rows with TotalCurrentPrice and checks the amounts left in the row and in the bill
 * item above it. Mode, settings and the measure flag choose among three calculation paths, which
 * differ in rounding, in emptying zeros and in whether the row gets a composite price of its own.
 * Each test sets these first, builds a small sheet and then prices one row, so the expected texts
 * rest on both the arithmetic and the path taken. GetJFKind, which picks the basis for fees, is
 * checked as a plain table.
 */
#include "PricingTestSupport.h"

using namespace pricetest;

namespace {

class RowPrice : public PricingFixture {};

TEST_F(RowPrice, PathChoiceByModeSettingAndMeasureFlag)
{
    // The amounts tell the path: norm mode writes every amount with the amount pattern; the
    // full bill path writes the amount with two decimals; the row-level path the amount with the
    // pattern and the parts with two decimals, and gives the row its own composite price.
    struct Case {
        qint32 mode;
        long setting12;
        bool measureFlag;
        const char* amount;
        const char* labour;
        bool rowLevel;
    };
    // Mode 1 ignores both switches. In mode 2 the row-level path is taken when setting 12 is 1 or
    // the flag is set; a setting of 2 counts like 0. The price 12.345 shows the rounding: 12 under
    // the pattern "0", 12.35 with two decimals.
    const Case cases[] = {
        {1, 0, false, "12", "12", false},    {1, 1, false, "12", "12", false},
        {1, 0, true, "12", "12", false},     {1, 1, true, "12", "12", false},
        {2, 0, false, "12.35", "12.35", false}, {2, 2, false, "12.35", "12.35", false},
        {2, 1, false, "12", "12.35", true},  {2, 0, true, "12", "12.35", true},
        {2, 1, true, "12", "12.35", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " setting 12 " << c.setting12 << " flag "
                                        << c.measureFlag);
        // The sheet is emptied for each case, since a composite price left by a row-level case
        // would hide that another path writes none.
        sheet.clear();
        SheetBuilder b(sheet);
        const int bill = b.bill(QStringLiteral("010101001001"), 1);
        const int norm = b.norm(1, 12.345, 0, 0);
        b.empty();
        facts.pricingMode = c.mode;
        settings(c.setting12, 0, "0");
        pricing->setMeasureRecalculation(c.measureFlag);
        pricing->TotalCurrentPrice(sheet, norm);
        EXPECT_EQ(text(norm, C::Amount), c.amount);
        EXPECT_EQ(text(norm, C::LabourAmount), c.labour);
        EXPECT_EQ(text(norm, C::CompositePrice), c.rowLevel ? "12.35" : "");
        // The bill item gets the same composite price on every path, so this checks the result and
        // not the choice of path.
        EXPECT_EQ(text(bill, C::CompositePrice), "12.35");
    }
}

// Only systems 1 and 3 look at the volume: 9 gives kind 2, the other volumes tried give 1. System
// 2 gives 1 either way, systems 8 to 10 give 3, and the remaining ones here, 0 included, fall back
// to 2.
TEST(GetJFKind, FeeBasisKindBySystemAndVolume)
{
    struct Case {
        long system, volume, kind;
    };
    const Case cases[] = {{1, 9, 2}, {1, 3, 1}, {3, 9, 2}, {3, 1, 1}, {2, 9, 1}, {2, 1, 1}, {8, 1, 3},
                          {9, 9, 3}, {10, 2, 3}, {5, 9, 2}, {15, 1, 2}, {0, 0, 2}, {11, 9, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(pricing::SheetPricing::GetJFKind(c.system, c.volume), c.kind)
            << "system " << c.system << " volume " << c.volume;
}

TEST_F(RowPrice, NormModeFeeBase)
{
    // Base amount 100 (labour 40, material 50, machine 10) on a quantity of 1.
    struct Case {
        const char* feeType;
        const char* system;
        const char* volume;
        long mainSystem;
        const char* feeBase;
    };
    // An explicit type 1 takes the whole 100 and type 2 the labour of 40, whatever the system.
    // Without a type the kind follows from system and volume, as with system 1, where volume 9
    // gives 40 and volume 3 gives 100. Main system 15 overrides that: the same row of volume 3
    // then gives 40.
    const Case cases[] = {
        {"", "1", "9", 1, "40.00"},   {"", "1", "3", 1, "100.00"}, {"", "1", "3", 15, "40.00"},
        {"0", "9", "1", 1, "50.00"},  {"", "5", "1", 1, "40.00"},  {"", "2", "9", 15, "40.00"},
        {"", "2", "9", 1, "100.00"}, {"1", "9", "1", 1, "100.00"}, {"2", "1", "3", 1, "40.00"},
    };
    facts.pricingMode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type '" << c.feeType << "' system " << c.system << " volume " << c.volume);
        sheet.clear();
        SheetBuilder b(sheet);
        const int norm = b.norm(1, 40, 50, 10, -1, -1, -1,
                                {{C::FeeType, QString::fromLatin1(c.feeType)},
                                 {C::RowSystem, QString::fromLatin1(c.system)},
                                 {C::Volume, QString::fromLatin1(c.volume)}});
        facts.mainSystem = c.mainSystem;
        pricing->TotalCurrentPrice(sheet, norm);
        EXPECT_EQ(text(norm, C::FeeBase), c.feeBase);
    }
}

TEST_F(RowPrice, ZeroAmountsAreEmptiedOnTheFullPath)
{
    // With quantity 2 the norm comes to 2 * 10 + 2 * 3 = 26, which over the bill quantity of 2
    // gives the composite price 13.00.
    const int bill = rows.bill(QStringLiteral("010101001001"), 2);
    const int norm = rows.norm(2, 10, 0, 3);
    const int main = rows.mainMaterial(4, 0);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::LabourAmount), "20.00");
    EXPECT_EQ(text(norm, C::MaterialAmount), "");
    EXPECT_EQ(text(norm, C::BaseMaterialAmount), "");
    EXPECT_EQ(text(norm, C::MachineAmount), "6.00");
    EXPECT_EQ(text(norm, C::Amount), "26.00");
    EXPECT_EQ(text(norm, C::MainMaterialAmount), "");

    // The bill step empties the zero amounts of every row of its bill item, a main material's too.
    pricing->TotalCurrentPrice(sheet, main);
    EXPECT_EQ(text(main, C::MainMaterialAmount), "");
    // The total stays visible as 0.00; only the zero parts are emptied.
    EXPECT_EQ(text(main, C::Amount), "0.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "13.00");
}

// With no bill row above there is no bill step to empty the zero, so the main material amount
// stays as 0.00.
TEST_F(RowPrice, AZeroMainMaterialShowsItsAmountOutsideABillItem)
{
    facts.pricingMode = 1;
    rows.norm(1, 10, 0, 0);
    const int main = rows.mainMaterial(4, 0);
    pricing->TotalCurrentPrice(sheet, main);
    EXPECT_EQ(text(main, C::MainMaterialAmount), "0.00");
    EXPECT_EQ(text(main, C::MaterialAmount), "");
}

TEST_F(RowPrice, MainMaterialAmountOnBothPaths)
{
    for (long rowLevel : {0L, 1L}) {
        SCOPED_TRACE(rowLevel);
        sheet.clear();
        SheetBuilder b(sheet);
        b.bill(QStringLiteral("010101001001"), 1);
        b.norm(1, 1, 0, 0);
        const int main = b.mainMaterial(2.5, 3.1);
        b.empty();
        settings(rowLevel);
        pricing->TotalCurrentPrice(sheet, main);
        EXPECT_EQ(text(main, C::MainMaterialAmount), "7.75");
        // The amount 2.5 * 3.1 = 7.75 appears in both columns, because a main material counts in
        // full as material.
        EXPECT_EQ(text(main, C::MaterialAmount), "7.75");
    }
}

TEST_F(RowPrice, TitleRowOnEachPath)
{
    // The amounts of 5 are leftovers that fit neither path. Quantity and unit price are filled
    // too, so the row-level path has something it could calculate from and must not.
    const int title = rows.title(0);
    sheet.setText(title, C::Amount, QStringLiteral("5"));
    sheet.setText(title, C::LabourAmount, QStringLiteral("5"));
    sheet.setText(title, C::Quantity, QStringLiteral("1"));
    sheet.setText(title, C::UnitPrice, QStringLiteral("3"));
    rows.empty();

    // Row level: its amounts go, nothing is formed.
    settings(1);
    pricing->TotalCurrentPrice(sheet, title);
    EXPECT_EQ(text(title, C::Amount), "");
    EXPECT_EQ(text(title, C::LabourAmount), "");

    // Full path: formed from its price cells, zeros emptied.
    settings(0);
    pricing->TotalCurrentPrice(sheet, title);
    // Formed as 1 * 3 from quantity and unit price; the labour price is missing, so that amount is
    // zero and is emptied.
    EXPECT_EQ(text(title, C::Amount), "3.00");
    EXPECT_EQ(text(title, C::LabourAmount), "");
}

TEST_F(RowPrice, AmountPatternFollowsSetting16)
{
    for (const char* pattern : {"0", "0.00"}) {
        SCOPED_TRACE(pattern);
        sheet.clear();
        SheetBuilder b(sheet);
        const int bill = b.bill(QStringLiteral("010101001001"), 3);
        // Region and base get different labour prices to keep their roundings apart: 1.5 * 10.333
        // = 15.4995 becomes 15.50, and 1.5 * 7.777 = 11.6655 becomes 11.67 or 12.
        const int norm = b.norm(1.5, 10.333, 0, 0, 7.777, 0, 0);
        b.empty();
        settings(0, 0, pattern);
        pricing->TotalCurrentPrice(sheet, norm);
        const bool whole = QLatin1String(pattern) == QLatin1String("0");
        // The bill-mode parts keep two decimals; the base amounts and the bill's amount follow the pattern.
        EXPECT_EQ(text(norm, C::LabourAmount), "15.50");
        EXPECT_EQ(text(norm, C::Amount), "15.50");
        EXPECT_EQ(text(norm, C::BaseLabourAmount), whole ? "12" : "11.67");
        EXPECT_EQ(text(bill, C::CompositePrice), "5.17");
        // The bill amount is formed from the composite price already rounded: 15.50 / 3 gives
        // 5.17, and 3 * 5.17 = 15.51, not 15.50. The pattern "0" makes it 16.
        EXPECT_EQ(text(bill, C::Amount), whole ? "16" : "15.51");
        EXPECT_EQ(text(bill, C::CompositeAmount), whole ? "16" : "15.51");
    }
}

// Row 0 is the header and sheet.rows() is one past the last row, so the two calls cover both ends.
// Each reports its own fault message, nothing is thrown to the caller, and the header text
// survives.
TEST_F(RowPrice, ARowOutsideTheSheetIsAFailure)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    const QString header = sheet.text(0, C::Amount);
    ui::RecordingResponder boxes;
    pricing->TotalCurrentPrice(sheet, 0);
    pricing->TotalCurrentPrice(sheet, sheet.rows());
    EXPECT_EQ(boxes.texts(), QStringList({pricing::kPricingFaultText, pricing::kPricingFaultText}));
    EXPECT_EQ(boxes.requests().front().caption, ui::kProductTitle);
    EXPECT_EQ(sheet.text(0, C::Amount), header);
}

TEST_F(RowPrice, AMeasureRowOfTheSheetEditTakesTheFullPath)
{
    // While the flag is clear a measure row priced by itself takes the full path.
    const int bill = rows.bill(QStringLiteral("011701001001"), 1);
    const int norm = rows.norm(1, 12.345, 0, 0);
    rows.empty();
    // The whole-number pattern makes the path visible: the row-level path would write 12 and a
    // composite price for the norm, the full path writes 12.35 and leaves that cell empty.
    settings(0, 0, "0");
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::Amount), "12.35");
    EXPECT_EQ(text(norm, C::CompositePrice), "");
    EXPECT_EQ(text(bill, C::CompositeLabour), "12.35");
}

}  // namespace
