// Prices and price differences of the materials grid: the arithmetic of one line, the batch price
// commands, the flags and the main-material list, and the roll-ups into the fee bases.
#include "MaterialsFixture.h"

#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

using namespace mattest;

namespace {

// Foreground colours expected on a line: red once its market price departs from its region price,
// black when the two agree.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

class MaterialPricesTest : public MaterialsFixture {};

// Two roundings meet in one line. The market amount multiplies the price as rounded for display: 2
// x 12.35 = 24.70, where 2 x 12.3456 would show 24.69. The difference amount starts from the price
// as typed: 2 x 2.3456 = 4.6912, shown as 4.69. So the difference amount need not equal market
// amount less region amount, which here is 4.70.
TEST_F(MaterialPricesTest, ALineIsRecomputedFromItsPricesAsTyped)
{
    // Expected values are texts, so the number of decimals is tested along with the value. The
    // amount format changes the amounts alone; prices and the unit difference keep two decimals in
    // either setting.
    struct Case {
        const char* amountFormat;  // setting 16: "1" two decimals, "0" whole numbers
        const char* quantity;
        const char* market;
        const char* region;
        const char* base;
        const char* shownMarket, *marketAmount, *regionAmount, *difference, *differenceAmount, *baseAmount;
        bool red;
    };
    // In the 2.005 row the difference shows 0.00 and yet the line is red, because the colour
    // follows the unrounded difference. In the last row "abc" counts as 0 but stays in the cell as
    // typed, giving a difference of 0 - 5 = -5.00.
    const Case cases[] = {
        {"1", "2", "12.3456", "10.00", "9", "12.35", "24.70", "20.00", "2.35", "4.69", "18.00", true},
        {"0", "2", "12.3456", "10.00", "9", "12.35", "25", "20", "2.35", "5", "18", true},
        {"1", "3", "10", "10.00", "9", "10.00", "30.00", "30.00", "0.00", "0.00", "27.00", false},
        {"0", "3", "10", "10.00", "9", "10.00", "30", "30", "0.00", "0", "27", false},
        // halves away from zero, on the displayed quantity
        // the difference is that of the price as typed: 2.005 - 2 is a hair below 0.005
        {"1", "1.5", "2.005", "2", "0", "2.01", "3.02", "3.00", "0.00", "0.01", "0.00", true},
        {"1", "4", "7.5", "8.25", "8", "7.50", "30.00", "33.00", "-0.75", "-3.00", "32.00", true},
        {"1", "1", "abc", "5", "5", "abc", "0.00", "5.00", "-5.00", "-5.00", "5.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " amounts " + c.amountFormat);
        // Shrinking the grid to its header row drops the line of the previous case, so the colours
        // and amounts read below belong to the new line.
        g().setRows(1);
        modFuction::SetAmountFormat(QString::fromLatin1(c.amountFormat).toInt());
        const int r = line(QString::fromLatin1(c.quantity), QString::fromLatin1(c.market),
                           QString::fromLatin1(c.region), QStringLiteral("AC"));
        g().setText(r, G::BasePrice, QString::fromLatin1(c.base));
        // TotalCurrentCJPrice takes no row argument; it recomputes the line under the cursor, so
        // the cursor must be placed before the call.
        g().setCurrentCell(r, G::MarketPrice);
        materials->TotalCurrentCJPrice();
        EXPECT_EQ(g().text(r, G::MarketPrice), QString::fromLatin1(c.shownMarket));
        EXPECT_EQ(g().text(r, G::MarketAmount), QString::fromLatin1(c.marketAmount));
        EXPECT_EQ(g().text(r, G::RegionAmount), QString::fromLatin1(c.regionAmount));
        EXPECT_EQ(g().text(r, G::PriceDifference), QString::fromLatin1(c.difference));
        EXPECT_EQ(g().text(r, G::DifferenceAmount), QString::fromLatin1(c.differenceAmount));
        EXPECT_EQ(g().text(r, G::BaseAmount), QString::fromLatin1(c.baseAmount));
        EXPECT_EQ(g().cellForeColor(r, G::MarketPrice), c.red ? kRed : kBlack);
        // The tax-included price takes the same colour as the market price, although this test
        // never fills that cell.
        EXPECT_EQ(g().cellForeColor(r, G::TaxIncludedPrice), c.red ? kRed : kBlack);
    }
}

// Kind 2 derives the tax-included price as market x (1 + rate); kinds 0 and 1 go the other way and
// divide by (1 + rate). The source price is rounded to two decimals first and written back in that
// form, and the result is computed from the rounded value.
TEST_F(MaterialPricesTest, TheTaxIncludedPriceAndTheMarketPriceConvertAtTheLinesRate)
{
    struct Case {
        int kind;
        const char* rate;
        const char* taxIncluded;
        const char* market;
        const char* wantTaxIncluded;
        const char* wantMarket;
    };
    // The rounding order shows in two rows: unrounded, 12.345 x 1.13 = 13.94985 would give 13.95
    // rather than 13.96, and 10.005 / 1.13 would give 8.85 rather than 8.86. An empty rate counts
    // as 0, and a negative one is accepted as long as 1 + rate is not zero: 10 / 0.5 = 20.
    const Case cases[] = {
        {2, "0.17", "", "100", "117.00", "100.00"},
        {0, "0.17", "117", "", "117.00", "100.00"},
        {1, "0.17", "117", "", "117.00", "100.00"},
        {2, "0.13", "", "12.345", "13.96", "12.35"},   // the market price rounded first: 12.35 x 1.13 = 13.9555
        {0, "0.13", "10.005", "", "10.01", "8.86"},    // 10.01 / 1.13 = 8.858...
        {0, "0.03", "103", "", "103.00", "100.00"},
        {2, "", "", "8", "8.00", "8.00"},              // no rate
        {0, "-0.5", "10", "", "10.00", "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " rate " + c.rate);
        g().setRows(1);
        const int r = line(QStringLiteral("1"), QString::fromLatin1(c.market), QStringLiteral("1"), QStringLiteral("AC"));
        g().setText(r, G::TaxRate, QString::fromLatin1(c.rate));
        g().setText(r, G::TaxIncludedPrice, QString::fromLatin1(c.taxIncluded));
        g().setCurrentCell(r, G::TaxIncludedPrice);
        EXPECT_TRUE(materials->ChangeCJPrice(c.kind));
        EXPECT_EQ(g().text(r, G::TaxIncludedPrice), QString::fromLatin1(c.wantTaxIncluded));
        EXPECT_EQ(g().text(r, G::MarketPrice), QString::fromLatin1(c.wantMarket));
        // ChangeCJPrice converts the pair of prices and stops there. The amounts remain empty
        // until a separate recalculation such as TotalCurrentCJPrice runs.
        EXPECT_EQ(g().text(r, G::MarketAmount), QString()) << "no amounts";
    }
}

// At a rate of -1 the divisor 1 + rate is zero, so the conversion from the tax-included price has
// no result. The call must report this and return false before it writes either price.
TEST_F(MaterialPricesTest, ATaxRateOfMinusOneIsRefusedWithAMessage)
{
    const int r = line(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("AC"));
    g().setText(r, G::TaxRate, QStringLiteral("-1"));
    g().setText(r, G::TaxIncludedPrice, QStringLiteral("6"));
    g().setCurrentCell(r, G::TaxRate);
    ui::RecordingResponder boxes;
    EXPECT_FALSE(materials->ChangeCJPrice(0));
    // This has to be a fatal assertion, since the next check takes the first recorded request and
    // needs the list not to be empty.
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("税率不能为-1！")});
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(g().text(r, G::TaxIncludedPrice), QStringLiteral("6"));
    EXPECT_EQ(g().text(r, G::MarketPrice), QStringLiteral("5"));
    // From the market price the rate -1 gives a tax-included price of 0, which is no fault.
    EXPECT_TRUE(materials->ChangeCJPrice(2));
    // Kind 2 multiplies instead of dividing, so the same rate yields 5 x (1 - 1) = 0 and
    // overwrites the 6 that the refused call had left.
    EXPECT_EQ(g().text(r, G::TaxIncludedPrice), QStringLiteral("0.00"));
}

// Both commands rewrite the market price of kinds AA, AB and AC and pass over the rest. They also
// bring the line amounts and the summary rows up to date themselves, which is why price() runs
// just once, before them.
TEST_F(MaterialPricesTest, CoefficientsAndTheResetTouchOnlyLabourAndMaterials)
{
    const int labour = line(QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("AA"));
    const int material = line(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("AB"));
    const int other = line(QStringLiteral("1"), QStringLiteral("20元"), QStringLiteral("20"), QStringLiteral("AC"));
    // One line for each kind the commands must pass over. Their market price of 30 differs from
    // the region price of 25, so a reset that reached them by mistake would show.
    QList<int> untouched;
    for (const char* kind : {"AD", "ZC", "BA", "CA"})
        untouched << line(QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("25"), QString::fromLatin1(kind));
    price();

    // A coefficient of zero or below is ignored. If it were applied, the first call would wipe the
    // prices to 0 and the later factor of 1.1 could not bring them back.
    materials->TotalCJCoe(0, 0);
    materials->TotalCJCoe(0, -1);
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("50.00"));

    materials->TotalCJCoe(0, 1.1);
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("55.00"));
    EXPECT_EQ(g().text(labour, G::MarketAmount), QStringLiteral("55.00"));
    EXPECT_EQ(g().text(material, G::MarketPrice), QStringLiteral("11.00"));
    EXPECT_EQ(g().text(other, G::MarketPrice), QStringLiteral("22.00")) << "the leading number";
    for (int r : untouched)
        EXPECT_EQ(g().text(r, G::MarketPrice), QStringLiteral("30.00")) << g().text(r, G::KindCode).toStdString();
    EXPECT_EQ(g().text(rowNamed(CJRowLabel::NormGrandTotal), G::MarketAmount),
              QStringLiteral("219.00"));  // 55 + 22 + 22 + 4 x 30

    // The reset copies the region price into the market price, so the difference becomes zero and
    // the red colour goes back to black. It does not undo the coefficient: the material goes to
    // its region price 8, not to the 10 it started with.
    materials->ResetCJSJPrice();
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("50.00"));
    EXPECT_EQ(g().text(material, G::MarketPrice), QStringLiteral("8.00"));
    EXPECT_EQ(g().text(material, G::DifferenceAmount), QStringLiteral("0.00"));
    EXPECT_EQ(g().cellForeColor(material, G::MarketPrice), kBlack);
    for (int r : untouched)
        EXPECT_EQ(g().text(r, G::MarketPrice), QStringLiteral("30.00"));
    EXPECT_EQ(g().text(rowNamed(CJRowLabel::NormGrandTotal), G::DifferenceAmount),
              QStringLiteral("20.00"));  // the four untouched lines, 5 each
}

// The first argument of SelectCJasZL picks the criterion: 1 is a least amount, 2 a least quantity,
// 3 a range of rows and 4 a least percentage of the material total. Criteria 1, 2 and 4 use the
// value and skip labour and machines; criterion 3 uses the two row numbers and takes whatever kind
// lies between them.
TEST_F(MaterialPricesTest, TheMainMaterialListIsChosenByAmountQuantityRangeAndShare)
{
    // Rows 1-3 materials worth 500, 300 and 200; row 4 labour worth 900; row 5 a machine; row 6 a
    // material without a code, worth nothing.
    const auto build = [&] {
        g().setRows(1);
        line(QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("AC"));
        line(QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("AB"));
        line(QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("ZC"));
        line(QStringLiteral("9"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("AA"));
        line(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AD"));
        // The sixth argument is the code, left empty here. With a quantity of 4 and an amount of 0
        // this line tells the criteria apart: it passes "quantity >= 3", but fails "amount >= 0"
        // for want of a code.
        line(QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("AC"), QStringLiteral("1"),
             QString());
        price();
    };
    struct Case {
        int kind;
        double value;
        int start, end;
        const char* marked;  // rows 1..6 of the lines
    };
    // The thresholds are inclusive, and the cases sit on either side of an edge: 300 marks the
    // line worth 300 and 300.01 does not. For shares, 500 of 1000 is 50 %, so 50.01 marks nothing.
    // A range with its end before its start also marks nothing.
    const Case cases[] = {
        {1, 300, 0, 0, "110000"},  // amount >= 300, code required
        {1, 300.01, 0, 0, "100000"},
        {1, 0, 0, 0, "111000"},    // labour and machines never
        {2, 3, 0, 0, "110001"},    // quantity >= 3, no code test
        {2, 4.01, 0, 0, "100000"},
        {4, 25, 0, 0, "110000"},   // shares of 1000 (labour and machines left out): 50 %, 30 %, 20 %
        {4, 20, 0, 0, "111000"},   // a share equal to the threshold counts
        {4, 50.01, 0, 0, "000000"},
        {3, 0, 2, 4, "011100"},
        {3, 0, 1, 5, "000000"},    // the start must be above 1
        {3, 0, 2, 6, "011111"},    // any kind, summary rows too
        {3, 0, 4, 2, "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value) + " " + std::to_string(c.start) + "-" +
                     std::to_string(c.end));
        build();
        // Selecting never clears earlier marks, so the list has to start empty for the pattern to
        // be that of this one criterion.
        materials->ClearAllCJ();
        materials->SelectCJasZL(c.kind, c.value, c.start, c.end);
        QString marked;
        for (int r = 1; r <= 6; ++r)
            marked += g().text(r, G::MainMaterialList) == QLatin1String("1") ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(marked, QString::fromLatin1(c.marked));
    }
}

TEST_F(MaterialPricesTest, ARangeReachingTheLastRowMarksNothingAndMarksOnlyAdd)
{
    line(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AC"));
    line(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AC"));
    line(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AC"));
    // No summary rows are built here, so the last row is itself a line. Criterion 3 needs an end
    // below the last row: 2 to 3 marks nothing, while 2 to 2 marks row 2.
    const int last = g().rows() - 1;  // 3
    materials->SelectCJasZL(3, 0, 2, last);
    EXPECT_EQ(g().text(2, G::MainMaterialList), QString());
    materials->SelectCJasZL(3, 0, 2, last - 1);
    EXPECT_EQ(g().text(2, G::MainMaterialList), QStringLiteral("1"));
    // No line here comes near an amount of 1e9, so the criterion matches nothing, and the mark set
    // in row 2 must outlast it.
    materials->SelectCJasZL(1, 1e9, 0, 0);
    EXPECT_EQ(g().text(2, G::MainMaterialList), QStringLiteral("1")) << "no criterion clears a mark";

    materials->SelectAllCJ();
    EXPECT_EQ(column(G::MainMaterialList), (QStringList{"1", "1", "1"}));
    // Clearing writes "0" rather than an empty text, so a cleared line differs from one that was
    // never marked.
    materials->ClearAllCJ();
    EXPECT_EQ(column(G::MainMaterialList), (QStringList{"0", "0", "0"}));
}

// The column of the selection decides which flag MarkCJCol changes, and its argument decides how:
// 1 ticks, 2 clears. A ticked flag is stored as "-1" and a cleared one as an empty text.
TEST_F(MaterialPricesTest, BatchFlagsTickTheSelectionAndPaintIt)
{
    for (qint32 mode : {kBillPricing, kNormPricing}) {
        SCOPED_TRACE(mode);
        useMode(mode);
        const int a = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("AC"));
        const int b = line(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("AC"));
        line(QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("AC"));
        price();
        // The provisional total row exists in bill pricing alone. In norm pricing the lookup gives
        // -1, which must not be used as a row number, hence the branches on the mode below.
        const int provisional = rowNamed(CJRowLabel::BillProvisionalTotal);

        // The cursor in column 5 ticks the provisional flag.
        g().setSelection(b, G::Unit, a, G::Unit);
        materials->MarkCJCol(1);
        EXPECT_EQ(column(G::Provisional).mid(0, 3), (QStringList{"-1", "-1", ""}));
        EXPECT_EQ(g().cellBackColor(a, G::Tick), QColor(214, 231, 255));
        EXPECT_EQ(g().cellBackColor(b, g().cols() - 1), QColor(214, 231, 255));
        EXPECT_FALSE(g().cellBackColor(a, G::Sequence).isValid());
        // Ticking refreshes the provisional total without another price() call: 1 x 10 + 2 x 10 =
        // 30.00.
        if (mode == kBillPricing)
            EXPECT_EQ(g().text(provisional, G::MarketAmount), QStringLiteral("30.00"));
        else
            EXPECT_EQ(provisional, -1);

        // In column 20 the owner-supplied flag; clearing paints white.
        g().setSelection(a, G::OwnerSupplied, a, G::OwnerSupplied);
        materials->MarkCJCol(1);
        EXPECT_EQ(g().text(a, G::OwnerSupplied), QStringLiteral("-1"));
        // Clearing one flag leaves the other alone: line a is still owner-supplied afterwards, yet
        // its row is painted white, so the colour reflects the last command and not the flags that
        // remain.
        g().setSelection(a, G::Provisional, b, G::Provisional);
        materials->MarkCJCol(2);
        EXPECT_EQ(column(G::Provisional).mid(0, 2), (QStringList{"", ""}));
        EXPECT_EQ(g().text(a, G::OwnerSupplied), QStringLiteral("-1"));
        EXPECT_EQ(g().cellBackColor(a, G::Tick), QColor(255, 255, 255));
        if (mode == kBillPricing)
            EXPECT_EQ(g().text(provisional, G::MarketAmount), QString());
    }
}

TEST_F(MaterialPricesTest, ThePartialSummaryAddsTheSelectedRowsSummaryRowsIncluded)
{
    line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("AC"));
    line(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("8"), QStringLiteral("AC"));
    g().setText(2, G::AreaIndex, QStringLiteral("0.250"));
    price();  // rows: 1, 2, subtotal, labour, material, machine, total
    g().setSelection(2, G::Name, 2, G::Name);
    materials::SelectionSums s = materials->ShowCJSelectXJ();
    EXPECT_DOUBLE_EQ(s.quantity, 2);
    EXPECT_DOUBLE_EQ(s.marketAmount, 20);
    EXPECT_DOUBLE_EQ(s.regionAmount, 16);
    EXPECT_DOUBLE_EQ(s.differenceAmount, 4);
    EXPECT_DOUBLE_EQ(s.index, 0.25);
    // Selecting from the last row up to row 1 gives the same sums as selecting downwards. Each of
    // the four rows named below holds 30, so the lines are counted again through their summaries;
    // the labour and machine totals add nothing.
    g().setSelection(g().rows() - 1, G::Name, 1, G::Name);
    s = materials->ShowCJSelectXJ();
    EXPECT_DOUBLE_EQ(s.marketAmount, 30 * 4) << "lines, subtotal, material total and grand total";
}

// The fifth argument of line() is the fee class as text. Its leading number is rounded with halves
// going to the even neighbour, so 2.5 falls in class 2 and 3.5 in class 4. The kind code then
// picks labour, material or machine within the class, and index 0 holds the totals over the
// classes.
TEST_F(MaterialPricesTest, PriceDifferencesGoToTheirFeeClassAndCostGroup)
{
    // quantity x (market - region) per line
    line(QStringLiteral("2"), QStringLiteral("55"), QStringLiteral("50"), QStringLiteral("AA"), QStringLiteral("1"));
    line(QStringLiteral("1"), QStringLiteral("12.333"), QStringLiteral("10"), QStringLiteral("AC"), QStringLiteral("1"));
    line(QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("AD"), QStringLiteral("2.5"));
    line(QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("ZC"), QStringLiteral("3.5"));
    line(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2"), QString(), QStringLiteral("3.5abc"));
    // Two differences of 0.004 in separate classes: each vanishes when its class is rounded, but
    // together they add 0.008 to the unrounded totals.
    line(QStringLiteral("1"), QStringLiteral("0.004"), QStringLiteral("0"), QStringLiteral("AC"), QStringLiteral("5"));
    line(QStringLiteral("1"), QStringLiteral("0.004"), QStringLiteral("0"), QStringLiteral("AC"), QStringLiteral("6"));
    materials->TotalCJPrice();
    const materials::FeeClassDifferences& d = materials->feeClassDifferences();
    const auto expect = [&](int c, double total, double labour, double material, double machine) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(d[size_t(c)].total, total);
        EXPECT_DOUBLE_EQ(d[size_t(c)].labour, labour);
        EXPECT_DOUBLE_EQ(d[size_t(c)].material, material);
        EXPECT_DOUBLE_EQ(d[size_t(c)].machine, machine);
    };
    expect(1, 12.33, 10, 2.33, 0);  // 10 + 2.333
    expect(2, -3, 0, 0, -3);        // 2.5 counts as class 2
    expect(4, 3, 0, 3, 0);          // 3.5 as class 4; main materials and an empty kind are materials
    expect(5, 0, 0, 0, 0);          // 0.004 rounds away in its class...
    expect(6, 0, 0, 0, 0);
    // Adding up the rounded classes would give 12.33 - 3 + 3 = 12.33; the unrounded sum is 12.341,
    // hence 12.34. Material likewise is 2.333 + 3 + 0.008 = 5.341, shown as 5.34.
    expect(0, 12.34, 10, 5.34, -3); // ...but the totals round once: 10 + 2.333 - 3 + 3 + 0.008
    expect(3, 0, 0, 0, 0);
}

// Row k of the page receives the differences of class k, and row 0 the totals. Here class 1 gets 2
// x 5 = 10 and class 2 gets 2 x (7.125 - 8) = -1.75, which makes 8.25 in all.
TEST_F(MaterialPricesTest, PriceDifferencesAreWrittenIntoTotalFY)
{
    line(QStringLiteral("2"), QStringLiteral("55"), QStringLiteral("50"), QStringLiteral("AA"), QStringLiteral("1"));
    line(QStringLiteral("2"), QStringLiteral("7.125"), QStringLiteral("8"), QStringLiteral("AD"), QStringLiteral("2"));
    grid::GridModel fees;
    fees.setCols(32);
    fees.setRows(4);
    fees.setText(3, 17, QStringLiteral("old"));
    fees.setText(1, 4, QStringLiteral("1234.00"));
    // The page must be on disk before TotalCJPrice runs, since the command updates the existing
    // page and keeps the cells that are not differences, such as the 1234.00 in row 1.
    ASSERT_TRUE(grid::GridFile::save(fees, page(UnitWorkFiles::TotalFY)));
    materials->TotalCJPrice();

    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::TotalFY), saved));
    const auto row = [&](int k) {
        return QStringList{saved.text(k, TotalFYColumns::PriceDifference), saved.text(k, TotalFYColumns::LabourDifference),
                           saved.text(k, TotalFYColumns::MaterialDifference),
                           saved.text(k, TotalFYColumns::MachineDifference)};
    };
    EXPECT_EQ(row(0), (QStringList{"8.25", "10", "0", "-1.75"}));
    EXPECT_EQ(row(1), (QStringList{"10", "10", "0", "0"}));
    EXPECT_EQ(row(2), (QStringList{"-1.75", "0", "0", "-1.75"}));
    // A class without lines is written as zeros, so differences from an earlier run cannot linger
    // in its row.
    EXPECT_EQ(row(3), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(saved.text(1, 4), QStringLiteral("1234.00"));
    // The fee grid held in memory is updated together with the file, so the two agree after the
    // command.
    EXPECT_EQ(pages->vsfTotal().text(2, TotalFYColumns::PriceDifference), QStringLiteral("-1.75"));
}

// The three cases fail at different points: an empty grid returns early, a bad class throws before
// anything is stored, and an oversized page throws after the records have been replaced.
TEST_F(MaterialPricesTest, PriceDifferenceFailuresKeepWhatTheyMust)
{
    line(QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("AC"), QStringLiteral("1"));
    materials->TotalCJPrice();
    ASSERT_DOUBLE_EQ(materials->feeClassDifferences()[1].total, 2);

    // Without lines nothing changes.
    grid::GridModel kept = g();
    // With just the header row left the command returns without resetting, so the difference of 2
    // from the earlier run stays.
    g().setRows(1);
    materials->TotalCJPrice();
    EXPECT_DOUBLE_EQ(materials->feeClassDifferences()[1].total, 2);
    g() = kept;

    // A class outside 0..25: nothing written, neither the records nor the page.
    grid::GridModel fees;
    fees.setCols(32);
    fees.setRows(3);
    ASSERT_TRUE(grid::GridFile::save(fees, page(UnitWorkFiles::TotalFY)));
    const QByteArray before = edtest::readFile(page(UnitWorkFiles::TotalFY));
    const int r = line(QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("AC"),
                       QStringLiteral("26"));
    // The class is checked before the records or the page are touched, so a single bad line stops
    // the whole roll-up, including the valid line in class 1.
    EXPECT_THROW(materials->TotalCJPrice(), AppError);
    EXPECT_DOUBLE_EQ(materials->feeClassDifferences()[1].total, 2);
    g().setText(r, G::GroupKey, QStringLiteral("-1"));
    EXPECT_THROW(materials->TotalCJPrice(), AppError);
    EXPECT_EQ(edtest::readFile(page(UnitWorkFiles::TotalFY)), before);

    // A page of 27 rows: the records change, the page keeps its differences.
    g().setText(r, G::GroupKey, QStringLiteral("3"));
    // Classes 0 to 25 fill rows 0 to 25, so a page of 27 rows has one row without a class. After
    // this exception the records already hold 1 x (20 - 10) = 10 for class 3 while the file is
    // unchanged byte for byte; a caller that catches it must expect the two to differ.
    fees.setRows(27);
    ASSERT_TRUE(grid::GridFile::save(fees, page(UnitWorkFiles::TotalFY)));
    const QByteArray tooLong = edtest::readFile(page(UnitWorkFiles::TotalFY));
    EXPECT_THROW(materials->TotalCJPrice(), AppError);
    EXPECT_DOUBLE_EQ(materials->feeClassDifferences()[3].total, 10);
    EXPECT_EQ(edtest::readFile(page(UnitWorkFiles::TotalFY)), tooLong);
}

// Sums quantity x price over the lines flagged as owner-supplied. The third line is never flagged,
// so its 700 must not appear in any sum.
TEST_F(MaterialPricesTest, OwnerSuppliedSums)
{
    const int a = line(QStringLiteral("2"), QStringLiteral("10.5"), QStringLiteral("10"), QStringLiteral("AC"));
    const int b = line(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("AC"));
    line(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("4"), QStringLiteral("AC"));
    g().setText(a, G::TaxIncludedPrice, QStringLiteral("11.87"));
    g().setText(b, G::TaxIncludedPrice, QStringLiteral("4.52"));

    materials->TotalJBPrice();
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().market, 0);
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().taxIncluded, 0);
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().separateBase, 0);

    // Both "-1" and "1" count as ticked, and so does "True" for the separate base flag.
    g().setText(a, G::OwnerSupplied, QStringLiteral("-1"));
    g().setText(b, G::OwnerSupplied, QStringLiteral("1"));
    g().setText(b, G::SeparateBaseFlag, QStringLiteral("True"));
    materials->TotalJBPrice();
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().market, 2 * 10.5 + 3 * 4);
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().taxIncluded, 2 * 11.87 + 3 * 4.52);
    // The separate base takes the market amount of line b, 3 x 4 = 12, and not its tax-included
    // 13.56.
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().separateBase, 12);

    // An error shows its text and keeps the sums.
    g().setText(a, G::Quantity, QStringLiteral("1e308"));
    g().setText(a, G::MarketPrice, QStringLiteral("1e308"));
    ui::RecordingResponder boxes;
    materials->TotalJBPrice();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("溢出"));
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_DOUBLE_EQ(materials->ownerSupplied().market, 33);
}

// Builds an equipment page below an empty header row, with the amount in column 6. The row data
// tells the rows apart: 0 is an ordinary line, -2 a subtotal and -10 the grand total.
grid::GridModel equipmentPage(const QList<QPair<int, QString>>& rows)
{
    grid::GridModel sb;
    sb.setCols(8);
    sb.setRows(1);
    for (const auto& [marker, amount] : rows) {
        const int r = sb.rows();
        sb.setRows(r + 1);
        sb.setRowData(r, marker);
        sb.setText(r, 6, amount);
    }
    return sb;
}

TEST_F(MaterialPricesTest, TheEquipmentTotalComesFromTheUnitWorksOwnPage)
{
    // The first subtotal is 100.5 + 20 = 120.50; the second starts afresh with 7.255, and "abc"
    // adds 0, giving 7.26. The last line stands below the grand total row, so that row shows
    // 127.76, while equipmentTotal() includes the line and stays unrounded: 127.755 + 1 = 128.755.
    grid::GridModel sb = equipmentPage(
        {{0, "100.5"}, {0, "20"}, {-2, "x"}, {0, "7.255"}, {0, "abc"}, {-2, ""}, {-10, "0"}, {0, "1"}});
    ASSERT_TRUE(grid::GridFile::save(sb, page(UnitWorkFiles::SB)));
    materials->TotalSBPrice();
    EXPECT_DOUBLE_EQ(materials->equipmentTotal(), 128.755);
    // The page is loaded again because the subtotals and the grand total are written back to the
    // file, replacing the placeholder texts in those rows.
    grid::GridModel saved;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::SB), saved));
    EXPECT_EQ(saved.text(3, 6), QStringLiteral("120.50"));
    EXPECT_EQ(saved.text(6, 6), QStringLiteral("7.26"));
    EXPECT_EQ(saved.text(7, 6), QStringLiteral("127.76"));

    // Another unit work with its own page: each window sums its own.
    PrjWindowInfo otherSlot = slot;
    otherSlot.WorkFolder = path(QStringLiteral("Prj/2/安装工程"));
    QDir().mkpath(otherSlot.WorkFolder);
    UnitWorkPages otherPages(otherSlot, mainConn);
    materials::MaterialsGrid other(otherPages, region);
    ASSERT_TRUE(grid::GridFile::save(equipmentPage({{0, "5"}, {-10, ""}}), otherSlot.WorkFolder + QStringLiteral("/SB")));
    other.TotalSBPrice();
    EXPECT_DOUBLE_EQ(other.equipmentTotal(), 5);
    // A second run over the page that now holds computed totals gives the same sum, so subtotal
    // and grand total rows are not counted as lines. It also shows that the other window's run
    // left this one's total alone.
    materials->TotalSBPrice();
    EXPECT_DOUBLE_EQ(materials->equipmentTotal(), 128.755);

    // Without the page, or with a damaged one, the total stays.
    QFile::remove(otherSlot.WorkFolder + QStringLiteral("/SB"));
    // A page that is missing or cannot be read raises no exception here; the total of 5 from the
    // last good run remains in place.
    other.TotalSBPrice();
    EXPECT_DOUBLE_EQ(other.equipmentTotal(), 5);
    edtest::writeFile(otherSlot.WorkFolder + QStringLiteral("/SB"), QByteArray("damaged"));
    other.TotalSBPrice();
    EXPECT_DOUBLE_EQ(other.equipmentTotal(), 5);
}

// Group 1 is labour, 3 is machine and 2 is material. Group 2 is also the fallback, so an unknown
// or empty kind counts as material, in line with the class 4 sums of the fee class test.
TEST_F(MaterialPricesTest, CostGroupsOfKindCodes)
{
    const std::pair<const char*, int> cases[] = {{"AA", 1}, {"AD", 3}, {"AB", 2}, {"AC", 2}, {"BA", 2},
                                                 {"CA", 2}, {"ZC", 2}, {"TB", 2}, {"JJ", 2}, {"", 2}};
    for (const auto& [kind, group] : cases)
        EXPECT_EQ(materials::MaterialsGrid::GetCJKindGroup(QString::fromLatin1(kind)), group) << kind;
}

}  // namespace
