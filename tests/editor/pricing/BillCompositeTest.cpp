/*
 * Checks how a bill item's price is built from the rows beneath it and a fee template file. A
 * typical test adds bill and norm rows to the fixture's sheet, writes template files, calls
 * TotalCurrentPrice on one row and compares the cell texts left in that row, its neighbours and
 * the bill. Fees are taken either once on the bill's summed parts or, after settings(1), on each
 * row and then summed. The pricing object keeps templates and rows it has read from call to call,
 * so the later tests count reads and compare its sheet with that of a fresh object. Settings and
 * templates have to be in place before the pricing call they should affect.
 */
#include "PricingTestSupport.h"

#include "editor/pricing/PricingCells.h"
#include "foundation/modFuction.h"
#include "platform/ui/RecordingResponder.h"

using namespace pricetest;
using pricing::FeeBasis;

namespace {

// Adds nothing to PricingFixture but the suite's name. The framework constructs a new fixture for
// each test, so rows and templates do not carry over from one test to the next.
class BillComposite : public PricingFixture {};

// ---- class -> template and fee base ----------------------------------------------------------

TEST(BillClass, TemplateAndFeeBaseByClass)
{
    // olderName is looked up by class alone, so it cannot follow dwKind; name and basis are looked
    // up by both.
    struct Case {
        long billClass;
        long dwKind;
        const char* name;
        const char* olderName;
        FeeBasis basis;
    };
    // Only class 10 takes its template from dwKind. Its basis is the whole base price for kind 1
    // and base labour for the other kinds tried, even kind 4, although class 4 itself adds the
    // machine price. Kind 7 has no template name. Classes 0 and 17 fall back to the building
    // template but keep base labour, unlike class 1.
    const Case cases[] = {
        {1, 3, "建筑工程", "建筑工程", FeeBasis::BaseTotal},
        {2, 1, "装饰工程", "装饰工程", FeeBasis::BaseLabour},
        {3, 1, "安装工程", "安装工程", FeeBasis::BaseLabour},
        {4, 1, "市政工程", "市政工程", FeeBasis::BaseLabourMachine},
        {5, 1, "园林工程", "园林工程", FeeBasis::BaseLabour},
        {10, 1, "建筑工程", "建筑工程", FeeBasis::BaseTotal},
        {10, 2, "装饰工程", "建筑工程", FeeBasis::BaseLabour},
        {10, 3, "安装工程", "建筑工程", FeeBasis::BaseLabour},
        {10, 4, "市政工程", "建筑工程", FeeBasis::BaseLabour},
        {10, 5, "园林工程", "建筑工程", FeeBasis::BaseLabour},
        {10, 7, "", "建筑工程", FeeBasis::BaseLabour},
        {0, 2, "建筑工程", "建筑工程", FeeBasis::BaseLabour},
        {17, 1, "建筑工程", "建筑工程", FeeBasis::BaseLabour},
    };
    for (const Case& c : cases) {
        // The expectations below sit on the same lines for each case, so the trace is what tells
        // which class and kind failed.
        SCOPED_TRACE(testing::Message() << "class " << c.billClass << " kind " << c.dwKind);
        EXPECT_EQ(pricing::billTemplateName(c.billClass, c.dwKind), QString::fromUtf8(c.name));
        EXPECT_EQ(pricing::olderTemplateName(c.billClass), QString::fromUtf8(c.olderName));
        EXPECT_EQ(pricing::feeBasisOfClass(c.billClass, c.dwKind), c.basis);
    }
}

TEST(BillClass, RowLevelClassOfMeasureCodes)
{
    // A measure code with "0117" is classed by its row's system; any other code by its own class.
    EXPECT_EQ(pricing::rowLevelBillClass(QStringLiteral("011701001001"), 2, 2, 1), 2);
    EXPECT_EQ(pricing::rowLevelBillClass(QStringLiteral("011701001001"), 1, 2, 1), 1);
    // System 5 is not passed through as class 5: it comes out as 1.
    EXPECT_EQ(pricing::rowLevelBillClass(QStringLiteral("011701001001"), 5, 2, 2), 1);
    // System 0 says nothing about the row, so the result has to equal the class that GetCodeClass
    // reads from the code itself.
    EXPECT_EQ(pricing::rowLevelBillClass(QStringLiteral("011701001001"), 0, 2, 1),
              modFuction::GetCodeClass(QStringLiteral("011701001001"), 2, 1));
    // Without "0117" the row's system 2 is ignored and the code's own class 3 is returned.
    EXPECT_EQ(pricing::rowLevelBillClass(QStringLiteral("030101001001"), 2, 2, 1), 3);
}

// ---- bill-level method -------------------------------------------------------------------------

TEST_F(BillComposite, ExampleWithAndWithoutTemplate)
{
    // Bill of quantity 2, one norm of quantity 4 with labour 10.
    const int bill = rows.bill(QStringLiteral("010101001001"), 2);
    // The arguments are quantity, then labour, material and machine price, then the same three as
    // base prices. The ratio to the bill is 4 / 2 = 2, so labour 10 becomes a composite labour of
    // 20.00.
    const int norm = rows.norm(4, 10, 0, 0, 0, 0, 0);
    rows.empty();
    // Each template row holds an expression, a rate and a kind. A number in an expression names a
    // template row, so "1" with 10% takes a tenth of row 1, here R = 20, and kind 1 puts the 2.00
    // into the management fee.
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "10%", 1}});

    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::CompositeLabour), "20.00");
    EXPECT_EQ(text(norm, C::Amount), "40.00");
    EXPECT_EQ(text(bill, C::ManagementFee), "2.00");
    EXPECT_EQ(text(bill, C::Profit), "");
    EXPECT_EQ(text(bill, C::CompositePrice), "22.00");
    EXPECT_EQ(text(bill, C::UnitPrice), "22.00");
    EXPECT_EQ(text(bill, C::CompositeAmount), "44.00");
    EXPECT_EQ(text(bill, C::Amount), "44.00");

    // With the file gone the template read a moment ago must not be used again: the price drops to
    // the parts alone, and the fee cell written by the first pricing is emptied.
    QFile::remove(fees::BillFeeTemplatePath(dir.path(), QStringLiteral("建筑工程")));
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(bill, C::CompositePrice), "20.00");
    EXPECT_EQ(text(bill, C::UnitPrice), "20.00");
    EXPECT_EQ(text(bill, C::ManagementFee), "");
}

TEST_F(BillComposite, BillItemWithoutRowsCopiesItsPriceAndAmount)
{
    // With no rows beneath it the bill's typed unit price is the source: 3 x 12.5 = 37.50. The
    // composite price is the cell's text as typed, "12.5", not reformatted to two decimals.
    const int bill = rows.bill(QStringLiteral("010101001001"), 3, {{C::UnitPrice, "12.5"}});
    rows.bill(QStringLiteral("010101002001"), 1);
    pricing->TotalCurrentPrice(sheet, bill);
    EXPECT_EQ(text(bill, C::Amount), "37.50");
    EXPECT_EQ(text(bill, C::CompositePrice), "12.5");
    EXPECT_EQ(text(bill, C::CompositeAmount), "37.50");
}

TEST_F(BillComposite, LastBillItemTakesItsRowsToTheSheetsEnd)
{
    // No top-level row follows: its rows still count (they used to be taken for none).
    rows.bill(QStringLiteral("010101001001"), 1);
    // This norm belongs to the first bill item; its labour of 1 must not turn up in the sums of
    // the second.
    rows.norm(1, 1, 0, 0);
    const int bill = rows.bill(QStringLiteral("010101002001"), 2);
    const int first = rows.norm(2, 10, 5, 1);
    const int second = rows.norm(1, 4, 0, 0);
    rows.mainMaterial(3, 2);
    // Pricing the second norm also fills the first one's composite cells, because the bill-level
    // method works through the bill's rows in one call.
    pricing->TotalCurrentPrice(sheet, second);
    EXPECT_EQ(text(first, C::CompositeLabour), "10.00");
    EXPECT_EQ(text(second, C::CompositeLabour), "2.00");
    // labour 10 + 2, material 5 + 3 (main material 3 x 2 / 2), machine 1
    EXPECT_EQ(text(bill, C::CompositeLabour), "12.00");
    EXPECT_EQ(text(bill, C::CompositeMaterial), "8.00");
    EXPECT_EQ(text(bill, C::CompositeMachine), "1.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "21.00");
    EXPECT_EQ(text(bill, C::CompositeAmount), "42.00");
}

TEST_F(BillComposite, BillLevelWritesPartsBasesAndEmptiesTheRowsFees)
{
    writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
    const int bill = rows.bill(QStringLiteral("010101001001"), 10);
    // Base prices differ from the regional ones.
    const int a = rows.norm(20, 30, 12, 3, 25, 10, 2, {{C::ManagementFee, "9"}, {C::CompositePrice, "9"}});
    const int b = rows.norm(5, 8, 0, 4, 6, 0, 3);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, a);

    // Row a: ratio 2; row b: ratio 0.5.
    EXPECT_EQ(text(a, C::CompositeLabour), "60.00");
    EXPECT_EQ(text(b, C::CompositeLabour), "4.00");
    // A part that comes to zero is written as an empty cell, not as "0.00".
    EXPECT_EQ(text(b, C::CompositeMaterial), "");
    EXPECT_EQ(text(a, C::FeeBase), "74.00");  // class 1: base unit price 37 x 2
    EXPECT_EQ(text(b, C::FeeBase), "4.50");   // 9 x 0.5
    EXPECT_EQ(text(a, C::ManagementFee), "");
    EXPECT_EQ(text(a, C::CompositePrice), "");

    // PL 64, PM 24, PJ 8; PB 78.5, PBL 53, PBJ 5.5. Template: fee 25.6 % and profit 15 % of base
    // labour M = 53.
    EXPECT_EQ(text(bill, C::CompositeLabour), "64.00");
    EXPECT_EQ(text(bill, C::CompositeMaterial), "24.00");
    EXPECT_EQ(text(bill, C::CompositeMachine), "8.00");
    // 53 x 25.6 % = 13.568, rounded to 13.57, and 53 x 15 % = 7.95. The composite price is 64 + 24
    // + 8 + 13.57 + 7.95 = 117.52, and the bill's quantity of 10 makes the amount 1175.20.
    EXPECT_EQ(text(bill, C::ManagementFee), "13.57");
    EXPECT_EQ(text(bill, C::Profit), "7.95");
    EXPECT_EQ(text(bill, C::CompositePrice), "117.52");
    EXPECT_EQ(text(bill, C::CompositeAmount), "1175.20");
    // The sum of the rows' fee bases, 74.00 + 4.50. It equals the base labour, material and
    // machine prices together, 53 + 20 + 5.5, because class 1 takes the whole base price.
    EXPECT_EQ(text(bill, C::FeeBase), "78.50");
    EXPECT_EQ(text(bill, C::BaseLabourPrice), "53.00");
    EXPECT_EQ(text(bill, C::BaseMachinePrice), "5.50");
    EXPECT_EQ(text(bill, C::BaseMaterialPrice), "20.00");
    // The bill gets its base parts but no base unit price or base amount; those two cells stay
    // empty.
    EXPECT_EQ(text(bill, C::BaseUnitPrice), "");
    EXPECT_EQ(text(bill, C::BaseAmount), "");
}

TEST_F(BillComposite, ClassTenFollowsTheUnitWorksSpecialty)
{
    // A supplementary bill code: kind 3 takes the installation template and base labour, kind 1
    // the building template and the whole base price.
    writeTemplate(QStringLiteral("安装工程"), {{"A", "", 0}, {"B", "", 0}, {"2", "10%", 1}});
    writeTemplate(QStringLiteral("建筑工程"), {{"A", "", 0}, {"B", "", 0}, {"2", "20%", 1}});
    const int bill = rows.bill(QStringLiteral("补-001"), 1);
    const int norm = rows.norm(1, 10, 20, 0, 10, 20, 0);
    rows.empty();
    // The rest of the test means something only if this code really has class 10, so it stops here
    // otherwise.
    ASSERT_EQ(modFuction::GetCodeClass(QStringLiteral("补-001"), 2, 3), 10);

    facts.dwKind = 3;
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::FeeBase), "10.00");
    // The fee base written to the row and the amount the template charges are separate: the row
    // shows base labour 10.00, while the template's own expression takes B.
    EXPECT_EQ(text(bill, C::ManagementFee), "3.00");  // 10 % of B = 30

    // The changed kind takes effect at the next pricing with the same pricing object. The fee is
    // now 20 % of 30; the installation template would have left it at 3.00.
    facts.dwKind = 1;
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::FeeBase), "30.00");
    EXPECT_EQ(text(bill, C::ManagementFee), "6.00");
}

TEST_F(BillComposite, TheLastRowOfAKindCounts)
{
    // Two rows have kind 1. On R = 10 they give 1.00 and 3.00; the later one replaces the earlier,
    // and they are not added up to 4.00.
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "10%", 1}, {"1", "30%", 1}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(1, 10, 0, 0);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(bill, C::ManagementFee), "3.00");
}

TEST_F(BillComposite, ItsOwnBasesOnly)
{
    // Letters beyond the seven read 0, whatever the fee tab holds.
    writeTemplate(QStringLiteral("建筑工程"), {{"D", "", 0}, {"A", "", 0}, {"1+2", "10%", 1}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(1, 10, 5, 5);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(bill, C::ManagementFee), "2.00");
}

TEST_F(BillComposite, ARefusedTemplateIsToldOnceAndGivesNoFee)
{
    // Row 2 refers to a row beyond the sheet's 60: the engine refuses the sheet.
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1+61", "10%", 1}, {"1", "5%", 2}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int a = rows.norm(1, 10, 0, 0);
    const int b = rows.norm(1, 20, 0, 0);
    rows.empty();
    // Collects the message boxes raised from here on, so it has to exist before the pricing that
    // raises them.
    ui::RecordingResponder boxes;
    {
        // Makes the two calls one recalculation, which is why the same template error is told once
        // and not once per norm. The block ends it before the checks.
        pricing::SheetPricing::Recalculation whole(*pricing);
        pricing->TotalCurrentPrice(sheet, a);
        pricing->TotalCurrentPrice(sheet, b);
    }
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("费用文件有误！")));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("建筑工程.qf 第2行")));
    EXPECT_EQ(text(bill, C::ManagementFee), "");
    EXPECT_EQ(text(bill, C::Profit), "");
    EXPECT_EQ(text(bill, C::CompositePrice), "30.00");

    // The next recalculation tells it again.
    pricing->TotalCurrentPrice(sheet, a);
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(BillComposite, AFeeBaseOutOfRangeNamesItsRowNotTheTemplate)
{
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "10%", 1}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(1, 1e15, 0, 0);
    rows.empty();
    ui::RecordingResponder boxes;
    pricing->TotalCurrentPrice(sheet, norm);
    ASSERT_EQ(boxes.texts().size(), 1);
    // The message names the bill's row, not the norm's, though the huge price was typed in the
    // norm: the amount that leaves the range is the one summed for the bill.
    EXPECT_EQ(boxes.lastText(), pricing::amountOutOfRangeText(bill));
    EXPECT_FALSE(boxes.lastText().contains(QStringLiteral("费用文件有误")));
    EXPECT_EQ(text(bill, C::ManagementFee), "");

    // Just below the limit the template prices it.
    boxes.clear();
    // Unit and labour price are set along with their base counterparts, so none of the four keeps
    // the 1e15. A tenth of 999999999999.99 is 99999999999.999, which rounds to the 100000000000.00
    // expected below.
    for (const int col : {C::UnitPrice, C::LabourPrice, C::BaseUnitPrice, C::BaseLabourPrice})
        sheet.setText(norm, col, QStringLiteral("999999999999.99"));
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(text(bill, C::ManagementFee), "100000000000.00");
}

TEST_F(BillComposite, ADamagedTemplateIsToldAndGivesNoFee)
{
    // The file exists but cannot be read as a template. Unlike a missing file, which gives no fee,
    // this one is reported by name; the price is the parts alone in both cases.
    testfiles::writeFile(fees::BillFeeTemplatePath(dir.path(), QStringLiteral("建筑工程")), "not a grid");
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(1, 10, 0, 0);
    rows.empty();
    ui::RecordingResponder boxes;
    pricing->TotalCurrentPrice(sheet, norm);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("建筑工程.qf")));
    EXPECT_EQ(text(bill, C::CompositePrice), "10.00");
}

TEST_F(BillComposite, ZeroBillQuantityGivesZeroParts)
{
    writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
    // The norm's ratio would be 3 / 0. It counts as zero instead, so the parts come out empty and
    // nothing is divided by the bill's quantity.
    const int bill = rows.bill(QStringLiteral("010101001001"), 0);
    const int norm = rows.norm(3, 10, 0, 0);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::CompositeLabour), "");
    // Zero is written in two ways here: the unit price and amount show "0.00", while the composite
    // price and composite amount are left empty.
    EXPECT_EQ(text(bill, C::UnitPrice), "0.00");
    EXPECT_EQ(text(bill, C::Amount), "0.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "");
    EXPECT_EQ(text(bill, C::CompositeAmount), "");
}

// ---- row-level method --------------------------------------------------------------------------

TEST_F(BillComposite, RowLevelEachRowItsOwnFees)
{
    // Switches from one fee on the bill's sums to fees on each row; it has to come before the
    // pricing calls.
    settings(1);
    writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    // 10.01 is chosen by its rounding. Per row the fee 2.5626 becomes 2.56, and two rows give
    // 5.12; on the summed labour of 20.02 it would be 5.1251, rounded to 5.13. That cent separates
    // the two methods.
    const int a = rows.norm(1, 10.01, 0, 0);
    const int b = rows.norm(1, 10.01, 0, 0);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, a);
    pricing->TotalCurrentPrice(sheet, b);
    // Each row: fee 25.6 % of 10.01 = 2.56, profit 1.50, composite 14.07.
    for (int r : {a, b}) {
        EXPECT_EQ(text(r, C::ManagementFee), "2.56");
        EXPECT_EQ(text(r, C::Profit), "1.50");
        EXPECT_EQ(text(r, C::CompositePrice), "14.07");
        EXPECT_EQ(text(r, C::FeeBase), "10.01");
    }
    // The sum of the rows, not a fee on the summed parts (which would give 28.15).
    EXPECT_EQ(text(bill, C::CompositePrice), "28.14");
    EXPECT_EQ(text(bill, C::ManagementFee), "5.12");
    EXPECT_EQ(text(bill, C::Profit), "3.00");
    EXPECT_EQ(text(bill, C::CompositeLabour), "20.02");
    EXPECT_EQ(text(bill, C::UnitPrice), "28.14");
    EXPECT_EQ(text(bill, C::Amount), "28.14");
    EXPECT_EQ(text(bill, C::FeeBase), "20.02");
}

TEST_F(BillComposite, RowLevelWithoutTemplateTheCompositeIsTheParts)
{
    settings(1);
    const int bill = rows.bill(QStringLiteral("010101001001"), 2);
    // The two 7s stand for fees of an earlier pricing; with no template they must be cleared. The
    // composite price is (10 + 3 + 1) x 4 / 2 = 28.00, and twice that is the bill's amount.
    const int norm = rows.norm(4, 10, 3, 1, -1, -1, -1, {{C::ManagementFee, "7"}, {C::Profit, "7"}});
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::ManagementFee), "");
    EXPECT_EQ(text(norm, C::Profit), "");
    EXPECT_EQ(text(norm, C::CompositePrice), "28.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "28.00");
    EXPECT_EQ(text(bill, C::CompositeAmount), "56.00");
    // The bill's fee is a sum over its rows and shows "0.00", whereas the norm's own fee cell is
    // empty.
    EXPECT_EQ(text(bill, C::ManagementFee), "0.00");
}

TEST_F(BillComposite, RowLevelSumsEveryRowBeneathTheBill)
{
    // The main material beneath the last norm counts as the one beneath the first does.
    settings(1);
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int a = rows.norm(1, 10, 0, 0);
    const int am = rows.mainMaterial(1, 5);
    const int b = rows.norm(1, 20, 0, 0);
    const int bm = rows.mainMaterial(1, 7);
    rows.empty();
    // Main material rows are priced by calls of their own, like norms. The bill then sums all
    // four: 10 + 5 + 20 + 7 = 42.00, of which 5 + 7 = 12.00 is material.
    for (int r : {a, am, b, bm})
        pricing->TotalCurrentPrice(sheet, r);
    EXPECT_EQ(text(bill, C::CompositePrice), "42.00");
    EXPECT_EQ(text(bill, C::CompositeMaterial), "12.00");
}

TEST_F(BillComposite, RowLevelMeasureCodesByTheirSystem)
{
    settings(1);
    // The fee tells which template was read: M is the base labour 10 and gives 1.00, while B is 30
    // and gives 3.00.
    writeTemplate(QStringLiteral("装饰工程"), {{"M", "", 0}, {"1", "10%", 1}, {"1+2", "", 4}});
    writeTemplate(QStringLiteral("建筑工程"), {{"B", "", 0}, {"1", "10%", 1}, {"1+2", "", 4}});
    const int bill = rows.bill(QStringLiteral("011701001001"), 1, {{C::RowSystem, "2"}});
    const int norm = rows.norm(1, 10, 20, 0, 10, 20, 0);
    rows.empty();
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::FeeBase), "10.00");
    EXPECT_EQ(text(norm, C::ManagementFee), "1.00");

    // Only the bill's cell changes, yet the norm beneath it gets another template and another fee
    // base, from base labour 10 to the whole base price 30.
    sheet.setText(bill, C::RowSystem, QStringLiteral("1"));
    pricing->TotalCurrentPrice(sheet, norm);
    EXPECT_EQ(text(norm, C::FeeBase), "30.00");
    EXPECT_EQ(text(norm, C::ManagementFee), "3.00");
}

TEST_F(BillComposite, BillItemWithoutRowsOnTheRowLevelPath)
{
    settings(1);
    // The same rule as on the bill-level path: the amount is 2 x 4, and the composite price copies
    // the text "4" unchanged.
    const int bill = rows.bill(QStringLiteral("010101001001"), 2, {{C::UnitPrice, "4"}});
    rows.empty();
    pricing->TotalCurrentPrice(sheet, bill);
    EXPECT_EQ(text(bill, C::Amount), "8.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "4");
    EXPECT_EQ(text(bill, C::CompositeAmount), "8.00");
}

// ---- norms entered one by one -------------------------------------------------------------------

// A norm row entered under the bill item as entry puts it: inserted after the bill's rows, its
// cells written, then priced.
int enterNorm(grid::GridModel& g, pricing::SheetPricing& p, int bill, double quantity, double labour, double material)
{
    // The group's end is its last row, so one past it is directly behind the bill's rows and
    // before the next bill item.
    const int at = pricing::nodeGroup(g, bill).end + 1;
    g.insertRows(at);
    g.setNode(at, true);
    g.setOutlineLevel(at, SheetLevel::Norm);
    // Base prices repeat the regional ones, the unit price is labour plus material, and the
    // machine price is left empty.
    const Cells cells{{C::Level, QString::number(SheetLevel::Norm)}, {C::Code, QStringLiteral("1-1-1")},
                      {C::Quantity, num(quantity)},        {C::RowKind, QStringLiteral("1")},
                      {C::UnitPrice, num(labour + material)}, {C::LabourPrice, num(labour)},
                      {C::MaterialPrice, num(material)},    {C::BaseUnitPrice, num(labour + material)},
                      {C::BaseLabourPrice, num(labour)},    {C::BaseMaterialPrice, num(material)}};
    for (const auto& [col, text] : cells)
        g.setText(at, col, text);
    p.TotalCurrentPrice(g, at);
    return at;
}

// Flattens the cell texts row by row for a single comparison. Node flags and outline levels are
// not part of it, so a difference there goes unnoticed unless it changes a text.
QStringList everyCell(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            out << g.text(r, c);
    return out;
}

TEST_F(BillComposite, NormsEnteredUnderABillItemAreEachReadOnce)
{
    // Entering a bill item's norms one after another costs each norm its own row: the rows
    // entered before it are not read again.
    writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
    const int bill = rows.bill(QStringLiteral("010101001001"), 3);
    // A following bill item closes the group, so the norms are inserted in the middle of the sheet
    // and not at its end.
    rows.bill(QStringLiteral("010101002001"), 1);
    for (int n = 0; n < 3; ++n)
        enterNorm(sheet, *pricing, bill, 1.5 + n, 10.3 + n, 4.07 * n);
    // Rows inserted above and removed above move the bill item, not what was read of it.
    sheet.insertRows(1, 2);
    sheet.removeRows(1);
    for (int n = 3; n < 6; ++n)
        enterNorm(sheet, *pricing, bill + 1, 1.5 + n, 10.3 + n, 4.07 * n);
    // One read per norm. Reading the whole group at each entry would give 1 + 2 + 3 + 4 + 5 + 6 =
    // 21, and losing what was remembered at the shift would give 1 + 1 + 1 + 4 + 1 + 1 = 9.
    EXPECT_EQ(pricing->compositeRowsRead(), 6);

    // And the sheet is the one every row read again gives.
    grid::GridModel again = sheet;
    // A new object has nothing remembered, so its single call has to read the six rows and serves
    // as the reference.
    pricing::SheetPricing fresh([this] { return facts; });
    fresh.setSettings(pricing->settings());
    // The bill now stands at bill + 1 and its six norms at bill + 2 to bill + 7, so this is the
    // last of them.
    fresh.TotalCurrentPrice(again, bill + 7);
    EXPECT_EQ(fresh.compositeRowsRead(), 6);
    EXPECT_EQ(everyCell(again), everyCell(sheet));
}

TEST_F(BillComposite, AfterAnyChangeOfItsRowsTheCompositeIsTheOneEveryRowGives)
{
    // Whatever changed since the last norm was entered, the next one leaves the sheet as pricing
    // every row of the bill item again would: each change below is made between two entries.
    writeTemplate(QStringLiteral("建筑工程"), shippedTemplate());
    // Other rates than the first template's, so that fees kept from before a change of class would
    // show in the comparison.
    writeTemplate(QStringLiteral("装饰工程"), shippedTemplate("30%", "10%"));
    // The table of changes is built before the pricing object of each round exists, so the lambda
    // reaches it through this pointer. It is set anew in each round and must not be used after
    // that round.
    pricing::SheetPricing* longLivedPricing = nullptr;
    using Change = std::function<void(grid::GridModel& g, int bill)>;
    // Each change gets the sheet and the bill's row as it was before the change; bill + 1 to bill
    // + 3 are the three norms already entered.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"nothing", [](grid::GridModel&, int) {}},
        {"an earlier norm's labour price", [](grid::GridModel& g, int bill) { g.setText(bill + 1, C::LabourPrice, QStringLiteral("99.5")); }},
        {"an earlier norm's quantity", [](grid::GridModel& g, int bill) { g.setText(bill + 2, C::Quantity, QStringLiteral("7")); }},
        {"a composite cell typed over", [](grid::GridModel& g, int bill) { g.setText(bill + 1, C::CompositeLabour, QStringLiteral("1")); }},
        {"the bill item's quantity", [](grid::GridModel& g, int bill) { g.setText(bill, C::Quantity, QStringLiteral("4.5")); }},
        {"the bill item's class", [](grid::GridModel& g, int bill) { g.setText(bill, C::Code, QStringLiteral("011101001001")); }},
        {"a row inserted above", [](grid::GridModel& g, int) { g.insertRows(1); g.setNode(1, true); g.setOutlineLevel(1, 0); }},
        {"a row removed above", [](grid::GridModel& g, int) { g.removeRows(1); }},
        {"an earlier norm removed", [](grid::GridModel& g, int bill) { g.removeRows(bill + 1); }},
        {"a row inserted among its rows", [](grid::GridModel& g, int bill) {
             // This row gets a quantity and a labour price but is not priced itself. The next
             // entry has to pick it up all the same.
             g.insertRows(bill + 1);
             g.setNode(bill + 1, true);
             g.setOutlineLevel(bill + 1, SheetLevel::Norm);
             g.setText(bill + 1, C::Quantity, QStringLiteral("2"));
             g.setText(bill + 1, C::LabourPrice, QStringLiteral("3.3"));
         }},
        {"an empty row inserted among its rows", [](grid::GridModel& g, int bill) { g.insertRows(bill + 2); }},
        {"an earlier norm out of the bill item", [](grid::GridModel& g, int bill) { g.setOutlineLevel(bill + 1, 0); }},
        {"a price changed in a batch", [](grid::GridModel& g, int bill) {
             // The batch ends with the lambda, so its change is told before the next norm is
             // entered.
             grid::GridModel::BatchUpdate batch(g);
             g.setText(bill + 1, C::MaterialPrice, QStringLiteral("12.25"));
         }},
        {"a copy priced, then changed", [&longLivedPricing](grid::GridModel& g, int bill) {
             // The same pricing object prices a copy with the same rows at the same places. What
             // it remembers of one sheet must not be used for the other.
             grid::GridModel other = g;
             other.setText(bill + 1, C::LabourPrice, QStringLiteral("8"));
             longLivedPricing->TotalCurrentPrice(other, bill + 1);
             g.setText(bill + 2, C::MaterialPrice, QStringLiteral("8"));
         }},
        {"the sheet assigned", [](grid::GridModel& g, int bill) {
             // The price is changed in the copy, and the sheet receives it by assignment, without
             // a setText of its own that could announce the cell.
             grid::GridModel other = g;
             other.setText(bill + 2, C::LabourPrice, QStringLiteral("8"));
             g = other;
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Each round begins with an empty sheet and a new long-lived object, so one change cannot
        // hide or cause a failure in the next.
        sheet = grid::GridModel();
        SheetBuilder b(sheet);
        // A bill item and a norm above the tested one, so that rows exist there to be shifted or
        // removed.
        b.bill(QStringLiteral("010101000001"), 2);
        b.norm(1, 5, 1, 0);
        const int bill = b.bill(QStringLiteral("010101001001"), 3);
        b.bill(QStringLiteral("010101002001"), 1);
        pricing::SheetPricing longLived([this] { return facts; });
        longLivedPricing = &longLived;
        longLived.setSettings(pricing->settings());
        for (int n = 0; n < 3; ++n)
            enterNorm(sheet, longLived, bill, 1.5 + n, 10.3 + n, 4.07 * n);

        int billNow = bill;
        change(sheet, bill);
        // Some changes move the bill, so it is found again by its code. Two codes are looked for
        // because the change of class overwrites the code.
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Code) == QLatin1String("010101001001") || sheet.text(r, C::Code) == QLatin1String("011101001001"))
                billNow = r;
        // Copied after the change and before the entry: both sheets then receive the same norm,
        // one from the object with a memory, the other from a fresh one.
        grid::GridModel before = sheet;
        const int row = enterNorm(sheet, longLived, billNow, 2.25, 6.6, 1.1);
        pricing::SheetPricing fresh([this] { return facts; });
        fresh.setSettings(pricing->settings());
        enterNorm(before, fresh, billNow, 2.25, 6.6, 1.1);
        EXPECT_EQ(everyCell(sheet), everyCell(before)) << row;
    }

    // Inside a batch update changes are told only at its end: a norm entered inside one after a
    // change is priced from every row too.
    sheet = grid::GridModel();
    SheetBuilder b(sheet);
    const int bill = b.bill(QStringLiteral("010101001001"), 3);
    b.bill(QStringLiteral("010101002001"), 1);
    for (int n = 0; n < 3; ++n)
        enterNorm(sheet, *pricing, bill, 1.5 + n, 10.3 + n, 4.07 * n);
    grid::GridModel before = sheet;
    {
        // The pricing object has not yet been told of the changed price when the norm is entered,
        // so here it cannot rely on notices to know that its memory is out of date.
        grid::GridModel::BatchUpdate batch(sheet);
        sheet.setText(bill + 1, C::LabourPrice, QStringLiteral("99.5"));
        enterNorm(sheet, *pricing, bill, 2.25, 6.6, 1.1);
    }
    // The copy was taken before the batch, so the same price change has to be repeated on it.
    before.setText(bill + 1, C::LabourPrice, QStringLiteral("99.5"));
    pricing::SheetPricing fresh([this] { return facts; });
    fresh.setSettings(pricing->settings());
    enterNorm(before, fresh, bill, 2.25, 6.6, 1.1);
    EXPECT_EQ(everyCell(sheet), everyCell(before));
}

// ---- the template cache ------------------------------------------------------------------------

TEST_F(BillComposite, ATemplateIsReadOnceUntilItsFileChanges)
{
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "10%", 1}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int a = rows.norm(1, 10, 0, 0);
    const int b = rows.norm(1, 10, 0, 0);
    rows.empty();
    for (int i = 0; i < 5; ++i) {
        pricing->TotalCurrentPrice(sheet, a);
        pricing->TotalCurrentPrice(sheet, b);
    }
    // Ten pricings, one read of the file. The fee is 10 % of the two norms' labour, 20.
    EXPECT_EQ(pricing->templates().reads(), 1);
    EXPECT_EQ(text(bill, C::ManagementFee), "2.00");

    // A new rate (a file of another size) is read at the next pricing.
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "12.5%", 1}});
    pricing->TotalCurrentPrice(sheet, a);
    EXPECT_EQ(pricing->templates().reads(), 2);
    EXPECT_EQ(text(bill, C::ManagementFee), "2.50");
}

TEST_F(BillComposite, WhileTemplatesAreHeldEachIsLookedUpOnce)
{
    // A run of entries (an import) looks each template up once, not once for every row priced; a
    // template its writer forgets is read again, and after the run a changed file is seen.
    writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "10%", 1}});
    const int bill = rows.bill(QStringLiteral("010101001001"), 1);
    const int a = rows.norm(1, 10, 0, 0);
    rows.empty();
    {
        // While this object lives, a template already looked up is used without looking at its
        // file again.
        pricing::HeldFeeTemplates held(*pricing);
        pricing->TotalCurrentPrice(sheet, a);
        EXPECT_EQ(text(bill, C::ManagementFee), "1.00");
        // The file on disk now says 12.5 %, but the held 10 % still applies: the fee stays 1.00
        // and the read count stays 1.
        writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "12.5%", 1}});
        pricing->TotalCurrentPrice(sheet, a);
        EXPECT_EQ(text(bill, C::ManagementFee), "1.00");
        EXPECT_EQ(pricing->templates().reads(), 1);
        // Its writer forgets it: the new rate at once, and kept from then on.
        pricing->forgetTemplate(fees::BillFeeTemplatePath(dir.path(), QStringLiteral("建筑工程")));
        pricing->TotalCurrentPrice(sheet, a);
        EXPECT_EQ(text(bill, C::ManagementFee), "1.25");
        // Forgetting worked for one lookup only. The template read after it is held in turn, so
        // this 20 % is not seen inside the block.
        writeTemplate(QStringLiteral("建筑工程"), {{"R", "", 0}, {"1", "20%", 1}});
        pricing->TotalCurrentPrice(sheet, a);
        EXPECT_EQ(text(bill, C::ManagementFee), "1.25");
        EXPECT_EQ(pricing->templates().reads(), 2);
    }
    // With the hold over, the file is checked again and read a third time: 20 % of 10 is 2.00.
    pricing->TotalCurrentPrice(sheet, a);
    EXPECT_EQ(text(bill, C::ManagementFee), "2.00");
    EXPECT_EQ(pricing->templates().reads(), 3);
}

}  // namespace
