/*
 * Prices one row of a sheet through TotalCurrentPrice2 and checks what that leaves in the row and
 * in its parent. Each test builds bills, norms and main materials row by row, and where a
 * composite is expected it first writes a fee template into the temporary work folder. The row
 * number passed is the child's, while the totals are largely read from the parent. Cells are
 * compared as text, so "0.00" (written as zero) and "" (emptied or not written) are different
 * results.
 */
#include "PricingTestSupport.h"

using namespace pricetest;

namespace {

class OlderVariant : public PricingFixture {};

// Formulas refer to template rows by number: rows 2 and 3 take 10% and 5% of row 1, and row 4 adds
// all three. Parts of 35.00 thus give 35.00 + 3.50 + 1.75 = 40.25.
const std::vector<TemplateRow> kWithComposite = {
    {"A", "", 0}, {"1", "10%", 1}, {"1", "5%", 2}, {"1+2+3", "", 4}};

TEST_F(OlderVariant, ThePartsOfTheChildrenAndTheCompositeFromTheTemplate)
{
    writeTemplate(QStringLiteral("建筑工程"), kWithComposite);
    const int bill = rows.bill(QStringLiteral("010101001001"), 1,
                               {{C::FeeBase, "9"}, {C::BaseLabourPrice, "9"}, {C::BaseUnitPrice, "9"}});
    const int a = rows.norm(1, 10, 0, 0);
    rows.add(SheetLevel::MainMaterial, {{C::CompositeLabour, "5"}});
    const int b = rows.norm(1, 20, 0, 0);
    rows.add(SheetLevel::MainMaterial, {{C::CompositeLabour, "7"}});  // beneath the last child: outside
    rows.empty();

    // Both norms must be priced before the bill is complete: it adds up 10 from a, 5 from the main
    // material under a and 20 from b. The 7 lies past the last child row, where the summed span
    // ends.
    pricing->TotalCurrentPrice2(sheet, a);
    pricing->TotalCurrentPrice2(sheet, b);
    EXPECT_EQ(text(bill, C::CompositeLabour), "35.00");
    EXPECT_EQ(text(bill, C::CompositeMaterial), "0.00");
    EXPECT_EQ(text(bill, C::ManagementFee), "3.50");
    EXPECT_EQ(text(bill, C::Profit), "1.75");
    EXPECT_EQ(text(bill, C::CompositePrice), "40.25");
    EXPECT_EQ(text(bill, C::UnitPrice), "40.25");
    EXPECT_EQ(text(bill, C::CompositeAmount), "40.25");
    EXPECT_EQ(text(bill, C::Amount), "40.25");
    // Not written: the fee base and base parts; emptied: the base price and base amounts.
    EXPECT_EQ(text(bill, C::FeeBase), "9");
    EXPECT_EQ(text(bill, C::BaseLabourPrice), "9");
    EXPECT_EQ(text(bill, C::BaseUnitPrice), "");
    EXPECT_EQ(text(b, C::CompositeLabour), "20.00");
}

TEST_F(OlderVariant, WithoutTemplateTheCompositeIsZero)
{
    const int bill = rows.bill(QStringLiteral("010101001001"), 2);
    const int norm = rows.norm(4, 10, 3, 0);
    rows.empty();
    // Parts are per unit of the bill: 4 x 10 / 2 = 20.00 labour and 4 x 3 / 2 = 6.00 material.
    // Lacking a template, the fee and the composite are still written, as 0.00.
    pricing->TotalCurrentPrice2(sheet, norm);
    EXPECT_EQ(text(bill, C::CompositeLabour), "20.00");
    EXPECT_EQ(text(bill, C::CompositeMaterial), "6.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "0.00");
    EXPECT_EQ(text(bill, C::CompositeAmount), "0.00");
    EXPECT_EQ(text(bill, C::ManagementFee), "0.00");
}

TEST_F(OlderVariant, AMainMaterialMakesItsNormTheBillRow)
{
    rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(2, 10, 0, 0);
    const int main = rows.mainMaterial(6, 3);
    rows.empty();
    // The norm is the parent here, so its quantity is the divisor: 6 x 3 / 2 = 9.00, in the main
    // material and in the norm's own total.
    pricing->TotalCurrentPrice2(sheet, main);
    EXPECT_EQ(text(main, C::CompositeMaterial), "9.00");
    EXPECT_EQ(text(norm, C::CompositeMaterial), "9.00");
    EXPECT_EQ(text(norm, C::CompositePrice), "0.00");
}

TEST_F(OlderVariant, ZeroParentQuantity)
{
    rows.bill(QStringLiteral("010101001001"), 0);
    const int norm = rows.norm(4, 10, 3, 0);
    rows.empty();
    // A quantity of 0 cannot divide 4 x 10, so the parts are written as 0.00.
    pricing->TotalCurrentPrice2(sheet, norm);
    EXPECT_EQ(text(norm, C::CompositeLabour), "0.00");
    EXPECT_EQ(text(norm, C::CompositeMaterial), "0.00");
}

TEST_F(OlderVariant, ClassTenTakesTheBuildingTemplate)
{
    writeTemplate(QStringLiteral("建筑工程"), kWithComposite);
    writeTemplate(QStringLiteral("安装工程"), {{"A", "", 0}, {"1", "50%", 1}, {"1+2", "", 4}});
    facts.dwKind = 3;
    const int bill = rows.bill(QStringLiteral("补-001"), 1);
    const int norm = rows.norm(1, 10, 0, 0);
    rows.empty();
    // Both templates exist, and the figures tell which was read: the building one gives 10 x 10% =
    // 1.00 and 10 + 1 + 0.50 = 11.50, the installation one would give 5.00 and 15.00.
    pricing->TotalCurrentPrice2(sheet, norm);
    EXPECT_EQ(text(bill, C::ManagementFee), "1.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "11.50");
}

TEST_F(OlderVariant, OneMethodEverywhereTwoDecimalsNoRefreshNoEmptying)
{
    // Norm mode, row-level setting and the measure flag change nothing; the amount pattern is not used.
    facts.pricingMode = 1;
    settings(1, 0, "0");
    pricing->setMeasureRecalculation(true);
    rows.bill(QStringLiteral("010101001001"), 1);
    const int norm = rows.norm(1, 12.345, 0, 0);
    const int x = rows.add(1, {{C::RowKind, "6"}, {C::Unit, "R"}, {C::ExplanationCoefficient, "1"},
                               {C::Quantity, "1"}, {C::UnitPrice, "5"}});
    const int title = rows.title(1);
    sheet.setText(title, C::UnitPrice, QStringLiteral("2"));
    sheet.setText(title, C::Quantity, QStringLiteral("1"));
    rows.empty();

    // 12.345 becomes 12.35; the pattern "0" set above would have given a whole number.
    pricing->TotalCurrentPrice2(sheet, norm);
    EXPECT_EQ(text(norm, C::Amount), "12.35");
    EXPECT_EQ(text(norm, C::BaseAmount), "12.35");
    EXPECT_EQ(text(norm, C::MaterialAmount), "0.00");
    EXPECT_EQ(text(norm, C::FeeBase), "");
    EXPECT_EQ(text(norm, C::ManagementFee), "");

    // The entered unit price keeps its text "5"; only the amount is formatted. The title row is
    // treated alike: 2 x 1 = 2.00.
    pricing->TotalCurrentPrice2(sheet, x);
    EXPECT_EQ(text(x, C::UnitPrice), "5");
    EXPECT_EQ(text(x, C::Amount), "5.00");
    pricing->TotalCurrentPrice2(sheet, title);
    EXPECT_EQ(text(title, C::Amount), "2.00");
}

TEST_F(OlderVariant, ARowWithoutParentOnlyGetsItsAmounts)
{
    const int bill = rows.bill(QStringLiteral("010101001001"), 2, {{C::UnitPrice, "3"}});
    rows.empty();
    // With no parent to total, the call stops after 2 x 3 = 6.00. A bill's composite cells are
    // filled by calls on its children.
    pricing->TotalCurrentPrice2(sheet, bill);
    EXPECT_EQ(text(bill, C::Amount), "6.00");
    EXPECT_EQ(text(bill, C::CompositePrice), "");
    EXPECT_EQ(text(bill, C::CompositeLabour), "");
}

}  // namespace
