// The materials tab filled from a unit work's GCCJ.mdb: lines, order, names, tax rules, colours,
// subtotals and the totals block of each pricing mode.
#include "MaterialsFixture.h"

#include "foundation/AppError.h"

#include <QFileInfo>

#include <tuple>

using namespace mattest;

namespace {

// Text colour the tests expect on a market price that differs from the region price, and on the
// name of a ready-made product taken from Tempcj.
const QColor kRed(255, 0, 0);

// The base SetUp leaves both libraries without resources, so a test that needs some calls
// library() or normAnalysis(), but not both: normAnalysis() already calls library(), and a second
// run would repeat IDs that are the primary key of D_CJ.
class MaterialsFillTest : public MaterialsFixture {
protected:
    // Library 1 of the examples below.
    void library()
    {
        // After the kind come the region price, the tax-included price, the rate and the Z8 base
        // price. Labour carries no tax, so both region prices are 110.
        lib().resource(1, 1, QStringLiteral("综合工日"), QStringLiteral("AA"), 110, 110, 0, 100, QStringLiteral("工日"));
        // The stored 5.6 and 0.09 do not reach the grid: a code beginning with 81 is taxed at
        // 0.03, which gives 5 x 1.03 = 5.15.
        lib().resource(2, 81001, QStringLiteral("水"), QStringLiteral("AC"), 5, 5.6, 0.09, 4.5, QStringLiteral("m3"));
        // The grid shows this BA resource as 混凝土C20[商品], so rows have to be looked up under the
        // longer name. It keeps the default unit "t".
        lib().resource(3, 8001, QStringLiteral("混凝土C20"), QStringLiteral("BA"), 300, 339, 0.13, 280);
        lib().resource(4, 9901, QStringLiteral("机械"), QStringLiteral("AD"), 800, 904, 0.13, 750);
        lib().resource(5, 2001, QStringLiteral("钢筋"), QStringLiteral("AC"), 4000, 4520, 0.13, 3500);
    }
    // Fee classes 1 and 3, a resource missing from its library, and two main materials.
    void normAnalysis()
    {
        library();
        // The rows are written out of order. The grid lists them by fee class and then by SysCode
        // as a number, so class 3 reads 8001, 9901, 81001; compared as text, 81001 would come
        // before 9901.
        cjhz(5, 2001, 2.0001, QStringLiteral("1"));
        cjhz(1, 1, 10.5, QStringLiteral("1"));
        cjhz(6, 3001, 1, QStringLiteral("1"));  // not in the library
        cjhz(2, 81001, 100, QStringLiteral("3"));
        cjhz(4, 9901, 0.5, QStringLiteral("3"));
        cjhz(3, 8001, 1.234, QStringLiteral("3"));
        // Written in reverse as well: code 2 has to be listed before code 5. The amounts are 200 x
        // 3 = 600 and 50 x 10 = 500, and the last argument returns as the line's MaterialId.
        zcb(5, QStringLiteral("石材"), 200, 3, 705);
        zcb(2, QStringLiteral("瓷砖"), 50, 10, 702);
    }
};

// A supplementary item's parts (table BCB) are lines of their own at the head of their fee class,
// priced by the item (its saved market prices are not theirs), in the class's subtotal and in the
// labour, material and machine totals.
TEST_F(MaterialsFillTest, SupplementaryItemsPartsAreLinesOfTheirFeeClass)
{
    normAnalysis();
    // gccj() adds only CJHZ to the template's tables, so the test makes BCB itself, and it must do
    // so before fill() closes the connection.
    gccj().execute(QStringLiteral("CREATE TABLE BCB (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, Name TEXT, DW TEXT,"
                                  " Kind TEXT, DJ REAL, DEDJ REAL, Number REAL, Bak1 TEXT, QFLX INTEGER, DMXH INTEGER,"
                                  " TabXH INTEGER)"));
    // Two parts of one item. The second has an empty Kind and still has to count as material. DEDJ
    // is 20 below DJ, which gives the base prices 280 and 130, and Bak1 '3' puts both parts in the
    // second fee class.
    for (const auto& [kind, name, price] : {std::tuple{"AA", "栏杆（人工费）", 300.0}, std::tuple{"", "栏杆（材料费）", 150.0}})
        gccj().execute(QStringLiteral("INSERT INTO BCB (Code, Name, DW, Kind, DJ, DEDJ, Number, Bak1, QFLX, DMXH, TabXH)"
                                      " VALUES ('补-1', ?, 'm', ?, ?, ?, 2.0004, '3', 1, 9, 2)"),
                       {QString::fromUtf8(name), QString::fromLatin1(kind), price, price - 20});
    fill();
    const QString sub = CJRowLabel::Subtotal;
    EXPECT_EQ(column(G::Name),
              (QStringList{QStringLiteral("综合工日"), QStringLiteral("钢筋"), sub, QStringLiteral("栏杆（人工费）"),
                           QStringLiteral("栏杆（材料费）"), QStringLiteral("混凝土C20[商品]"), QStringLiteral("机械"),
                           QStringLiteral("水"), sub, QStringLiteral("瓷砖"), QStringLiteral("石材"), sub,
                           QStringLiteral("人工费合计"), QStringLiteral("材料费合计"), QStringLiteral("机械费合计"),
                           QStringLiteral("合      计")}));
    const int labour = rowNamed(QStringLiteral("栏杆（人工费）"));
    // The lines numbered one after another as they were filled, the parts among them.
    EXPECT_EQ(column(G::Sequence).mid(0, 6), (QStringList{"1", "2", "", "3", "4", "5"}));
    EXPECT_EQ(g().text(labour, G::Code), QStringLiteral("补-1"));
    EXPECT_EQ(g().text(labour, G::Quantity), QStringLiteral("2.00"));
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("300.00"));
    EXPECT_EQ(g().text(labour, G::RegionPrice), QStringLiteral("300.00"));
    EXPECT_EQ(g().text(labour, G::BasePrice), QStringLiteral("280.00"));
    EXPECT_EQ(g().text(labour, G::MarketAmount), QStringLiteral("600.00"));  // 2.00 x 300.00, as shown
    EXPECT_EQ(g().text(labour, G::BaseAmount), QStringLiteral("560.00"));
    // The item's price fills both the market and the region column, so there is no difference to
    // show, and the cell stays empty instead of reading 0.00.
    EXPECT_EQ(g().text(labour, G::DifferenceAmount), QString());
    // A part is not a library resource, so it has no resource ID to carry.
    EXPECT_EQ(g().text(labour, G::MaterialId), QStringLiteral("0"));
    EXPECT_EQ(g().text(labour, G::KindCode), QStringLiteral("AA"));
    EXPECT_EQ(g().text(labour, G::GroupKey), QStringLiteral("3"));
    const auto sum = [&](const QString& name) { return g().text(rowNamed(name), G::MarketAmount); };
    EXPECT_EQ(sum(QStringLiteral("人工费合计")), QStringLiteral("1755.00"));  // 1155 + 600
    EXPECT_EQ(sum(QStringLiteral("材料费合计")), QStringLiteral("10270.20"));  // 9970.20 + 300
    EXPECT_EQ(sum(QStringLiteral("合      计")), QStringLiteral("12425.20"));
    // The second class's subtotal: 370.20 + 400 + 500 and the item's 900.
    int second = -1;
    // rowNamed() would return the first subtotal of the grid, that of class 1. Starting at the
    // labour part and stopping at the first match finds the one that closes class 3.
    for (int r = labour; r < g().rows() && second < 0; ++r)
        if (g().text(r, G::Name) == sub)
            second = r;
    ASSERT_GT(second, labour);
    EXPECT_EQ(g().text(second, G::MarketAmount), QStringLiteral("2170.20"));
}

// Checks one whole page priced by norms. Of the six CJHZ rows five become lines: resource 6 is
// left out without stopping the fill or leaving a gap.
TEST_F(MaterialsFillTest, NormPricingListsTheLinesByFeeClassWithSubtotalsMainMaterialsAndTheTotalsBlock)
{
    normAnalysis();
    fill();
    const QString sub = CJRowLabel::Subtotal;
    EXPECT_EQ(column(G::Name),
              (QStringList{QStringLiteral("综合工日"), QStringLiteral("钢筋"), sub, QStringLiteral("混凝土C20[商品]"),
                           QStringLiteral("机械"), QStringLiteral("水"), sub, QStringLiteral("瓷砖"),
                           QStringLiteral("石材"), sub, QStringLiteral("人工费合计"), QStringLiteral("材料费合计"),
                           QStringLiteral("机械费合计"), QStringLiteral("合      计")}));
    // Library lines carry the CJID and main materials their ZCID. Rows the fill adds itself have
    // negative IDs: -2 for a subtotal, -5, -6 and -7 for labour, materials and machines, -10 for
    // the grand total.
    EXPECT_EQ(column(G::MaterialId), (QStringList{"1", "5", "-2", "3", "4", "2", "-2", "702", "705", "-2", "-5", "-6",
                                                  "-7", "-10"}));
    EXPECT_EQ(column(G::Code).mid(0, 2), (QStringList{"1", "2001"}));
    EXPECT_EQ(column(G::Sequence).mid(0, 2), (QStringList{"1", "2"}));

    // The library line: prices, tax, quantity as displayed, amounts.
    const int labour = rowNamed(QStringLiteral("综合工日"));
    EXPECT_EQ(g().text(labour, G::Tick), QStringLiteral("1"));
    EXPECT_EQ(g().text(labour, G::Unit), QStringLiteral("工日"));
    EXPECT_EQ(g().text(labour, G::Quantity), QStringLiteral("10.50"));
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("110.00"));
    EXPECT_EQ(g().text(labour, G::RegionPrice), QStringLiteral("110.00"));
    EXPECT_EQ(g().text(labour, G::BasePrice), QStringLiteral("100.00"));
    EXPECT_EQ(g().text(labour, G::MarketAmount), QStringLiteral("1155.00"));
    EXPECT_EQ(g().text(labour, G::BaseAmount), QStringLiteral("1050.00"));
    EXPECT_EQ(g().text(labour, G::PriceDifference), QString()) << "equal prices leave the difference empty";
    EXPECT_EQ(g().text(labour, G::DifferenceAmount), QString());
    EXPECT_EQ(g().text(labour, G::KindCode), QStringLiteral("AA"));
    // NormBase takes the row's QFLX, TempLink its HSCode and GroupKey its Bak1. Main materials
    // show 51, 0 and an empty key in these columns.
    EXPECT_EQ(g().text(labour, G::NormBase), QStringLiteral("1"));
    EXPECT_EQ(g().text(labour, G::TempLink), QStringLiteral("0"));
    EXPECT_EQ(g().text(labour, G::GroupKey), QStringLiteral("1"));
    EXPECT_EQ(g().text(labour, G::MainMaterialList), QString());
    EXPECT_EQ(g().colWidth(G::Provisional), 500);

    // The quantity shows rounded, 2.0001 as 2.00, and the line is priced with the quantity as it
    // shows: 2.00 x 4,000.00 = 8,000.00, as whoever multiplies the printed line gets it.
    const int steel = rowNamed(QStringLiteral("钢筋"));
    EXPECT_EQ(g().text(steel, G::Quantity), QStringLiteral("2.00"));
    EXPECT_EQ(g().text(steel, G::MarketAmount), QStringLiteral("8000.00"));

    // Tax rules: the library's rate and price; "81" codes 3 %; main materials 17 %.
    EXPECT_EQ(g().text(steel, G::TaxIncludedPrice), QStringLiteral("4520.00"));
    EXPECT_EQ(g().text(steel, G::TaxRate), QStringLiteral("0.13"));
    const int water = rowNamed(QStringLiteral("水"));
    EXPECT_EQ(g().text(water, G::TaxRate), QStringLiteral("0.03"));
    EXPECT_EQ(g().text(water, G::TaxIncludedPrice), QStringLiteral("5.15"));
    // ZCB is given no tax rate, so the 17 % comes from the fill: 50 x 1.17 = 58.50.
    const int tiles = rowNamed(QStringLiteral("瓷砖"));
    EXPECT_EQ(g().text(tiles, G::TaxRate), QStringLiteral("0.17"));
    EXPECT_EQ(g().text(tiles, G::TaxIncludedPrice), QStringLiteral("58.50"));

    // Main materials: their price in every price column, flagged for the list, green.
    EXPECT_EQ(g().text(tiles, G::Code), QStringLiteral("2"));
    EXPECT_EQ(g().text(tiles, G::Unit), QStringLiteral("m3"));
    EXPECT_EQ(g().text(tiles, G::RegionPrice), QStringLiteral("50.00"));
    // The ZCB row holds DEDJ 0, yet the base price column shows DJ, so the main material adds no
    // difference between base and market.
    EXPECT_EQ(g().text(tiles, G::BasePrice), QStringLiteral("50.00"));
    EXPECT_EQ(g().text(tiles, G::MarketAmount), QStringLiteral("500.00"));
    EXPECT_EQ(g().text(tiles, G::MainMaterialList), QStringLiteral("1"));
    EXPECT_EQ(g().text(tiles, G::KindCode), QStringLiteral("ZC"));
    EXPECT_EQ(g().text(tiles, G::NormBase), QStringLiteral("51"));
    EXPECT_EQ(g().text(tiles, G::TempLink), QStringLiteral("0"));
    EXPECT_EQ(g().text(tiles, G::GroupKey), QString());
    EXPECT_EQ(g().cellBackColor(tiles, G::Tick), QColor(192, 255, 192));
    EXPECT_EQ(g().cellBackColor(tiles, g().cols() - 1), QColor(192, 255, 192));
    EXPECT_FALSE(g().cellBackColor(tiles, G::Sequence).isValid());

    // Sums as displayed: each group, then labour, materials (main materials included), machines.
    const auto sum = [&](const QString& label, int nth = 0) {
        int seen = 0;
        for (int r = 1; r < g().rows(); ++r)
            if (g().text(r, G::Name) == label && seen++ == nth)
                return g().text(r, G::MarketAmount);
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(sum(sub, 0), QStringLiteral("9155.00"));  // 1155 + 8000
    // 1.234 x 300 = 370.20, 0.50 x 800 = 400, 100 x 5 = 500
    EXPECT_EQ(sum(sub, 1), QStringLiteral("1270.20"));
    EXPECT_EQ(sum(sub, 2), QStringLiteral("1100.00"));  // 500 + 600
    EXPECT_EQ(sum(QStringLiteral("人工费合计")), QStringLiteral("1155.00"));
    EXPECT_EQ(sum(QStringLiteral("材料费合计")), QStringLiteral("9970.20"));
    EXPECT_EQ(sum(QStringLiteral("机械费合计")), QStringLiteral("400.00"));
    // Both ways of adding agree: 1155.00 + 9970.20 + 400.00 by kind, and 9155.00 + 1270.20 +
    // 1100.00 by group. A line missed by one of them would break the match.
    EXPECT_EQ(sum(QStringLiteral("合      计")), QStringLiteral("11525.20"));
    const int total = rowNamed(QStringLiteral("合      计"));
    EXPECT_EQ(g().text(total, G::DifferenceAmount), QString()) << "a difference sum of 0 stays empty";
    EXPECT_EQ(g().text(total, G::Code), QString());
}

TEST_F(MaterialsFillTest, BillPricingStartsTheTotalsBlockWithTheGrandTotalAndShowsTheProvisionalAmount)
{
    // Has to come before the grid is used, since it builds new pages and a new materials grid. The
    // libraries belong to the fixture and stay.
    useMode(kBillPricing);
    library();
    lib(2).resource(1, 1, QStringLiteral("安装工日"), QStringLiteral("AA"), 120, 120, 0, 100, QStringLiteral("工日"));
    cjhz(5, 2001, 2, QStringLiteral("1"));
    // The last argument is the library position, so resource 1 is read from library 2 as 安装工日 at
    // 120, not from library 1 at 110.
    cjhz(1, 1, 1, QStringLiteral("2"), 2);
    fill();
    // Only the boundary between the two classes gets a subtotal. The last group has none, because
    // in this mode the block opens with the grand total where norm pricing puts a subtotal.
    EXPECT_EQ(column(G::Name), (QStringList{QStringLiteral("钢筋"), CJRowLabel::Subtotal, QStringLiteral("安装工日"),
                                            QStringLiteral("合计"), QStringLiteral("其中：人工费合计"),
                                            QStringLiteral("      材料费合计"), QStringLiteral("      其中：暂估材料费"),
                                            QStringLiteral("      机械费合计")}));
    const int provisional = rowNamed(CJRowLabel::BillProvisionalTotal);
    EXPECT_EQ(g().text(provisional, G::MarketAmount), QString()) << "nothing is priced provisionally";
    EXPECT_EQ(g().text(provisional, G::RegionAmount), QString());

    // Marks the steel line as provisional and sums again without a new fill, so the row numbers
    // found above still hold. The provisional sum is a part of the total and not added to it: 2 x
    // 4000 = 8000 within 8000 + 120 = 8120.
    g().setText(rowNamed(QStringLiteral("钢筋")), G::Provisional, QStringLiteral("-1"));
    materials->TotalCJXJ();
    EXPECT_EQ(g().text(provisional, G::MarketAmount), QStringLiteral("8000.00"));
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("合计")), G::MarketAmount), QStringLiteral("8120.00"));
}

TEST_F(MaterialsFillTest, AnAnalysisWithoutResourceRowsStillListsItsMainMaterialsWithTheTotalsBlock)
{
    // zcb() opens the database through gccj(), which also creates CJHZ. The table therefore exists
    // and is empty, which is not the same case as having no analysis at all.
    zcb(2, QStringLiteral("瓷砖"), 50, 10, 702);
    zcb(5, QStringLiteral("石材"), 200, 3, 705);
    fill();
    EXPECT_EQ(column(G::Name),
              (QStringList{QStringLiteral("瓷砖"), QStringLiteral("石材"), CJRowLabel::Subtotal,
                           QStringLiteral("人工费合计"), QStringLiteral("材料费合计"), QStringLiteral("机械费合计"),
                           QStringLiteral("合      计")}));
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("合      计")), G::MarketAmount), QStringLiteral("1100.00"));
}

TEST_F(MaterialsFillTest, AnAnalysisWithNothingDeletesThePageAndLeavesTheHeaderRow)
{
    // An old line and an old page file are there first, so the test can tell that the fill removes
    // both.
    line(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("AC"));
    edtest::writeFile(page(UnitWorkFiles::CJ), QByteArray("old page"));
    // Called only for its effect: it creates the database with an empty CJHZ. Without it this
    // would be the case of the next test, where the old line stays.
    gccj();
    fill();
    EXPECT_EQ(g().rows(), 1);
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::CJ)));
}

TEST_F(MaterialsFillTest, WithoutAnAnalysisTheGridKeepsItsLines)
{
    line(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("AC"));
    // gccj() is not called here, so this test creates no GCCJ.mdb. The fill then returns without
    // an error and before it clears the grid: the header and the one line remain.
    materials->FillCJHZ();
    EXPECT_EQ(g().rows(), 2);
}

TEST_F(MaterialsFillTest, EveryGroupBoundaryGetsItsSubtotalHoweverManyThereAre)
{
    library();
    // The same resource in fourteen classes must not be merged. Its quantity equals the class
    // number, so the amounts run from 110 to 1540 and a subtotal that took in a neighbouring line
    // would show a different figure.
    for (int feeClass = 1; feeClass <= 14; ++feeClass)
        cjhz(1, 1, feeClass, QString::number(feeClass));
    fill();
    const QStringList ids = column(G::MaterialId);
    EXPECT_EQ(ids.count(QStringLiteral("-2")), 14) << "13 boundaries and the block's own";
    // Index i of the list is grid row i + 1, because column() leaves out the header. The check
    // does not rest on the order of the classes, only on each line being followed by its subtotal.
    for (int i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == QLatin1String("1"))
            EXPECT_EQ(ids[i + 1], QStringLiteral("-2")) << "line " << i + 1;
    // Each subtotal holds its one line.
    for (int r = 2; r < g().rows(); ++r)
        if (g().text(r, G::MaterialId) == QLatin1String("-2") && g().text(r - 1, G::MaterialId) == QLatin1String("1"))
            EXPECT_EQ(g().text(r, G::MarketAmount), g().text(r - 1, G::MarketAmount)) << r;
}

// The edge case of the boundary check: the main material is the last line and the only one of its
// group, so a subtotal is due both right before it and right after it.
TEST_F(MaterialsFillTest, ASingleLastLineInAGroupOfItsOwnGetsASubtotalBeforeIt)
{
    library();
    cjhz(1, 1, 1, QStringLiteral("1"));
    zcb(2, QStringLiteral("瓷砖"), 50, 10, 702);
    fill();
    EXPECT_EQ(column(G::Name).mid(0, 4), (QStringList{QStringLiteral("综合工日"), CJRowLabel::Subtotal,
                                                      QStringLiteral("瓷砖"), CJRowLabel::Subtotal}));
}

// Covers the two kinds of Tempcj row, told apart by a "{" in the name. Both CJHZ rows point to the
// same library resource and differ in HSCode, so they have to stay two lines.
TEST_F(MaterialsFillTest, TemporaryMaterialsTakeTheirNamesAndPricesFromTempcj)
{
    library();
    grid::GridModel temp;
    temp.setCols(10);
    temp.setRows(3);
    // By column index: 1 code, 2 name, 4 unit, 7 base price, 8 region price, 9 market price.
    const QStringList wet = {"", "8002", "砂浆{湿拌}", "", "m3", "", "", "250", "320", "330"};
    // The 999 in the region column must not appear on the line, since without a "{" the region
    // price is the library's 300.
    const QStringList own = {"", "8003", "砂浆M5改", "", "m3", "", "", "200", "999", "210"};
    for (int c = 0; c < 10; ++c) {
        temp.setText(1, c, wet[c]);
        temp.setText(2, c, own[c]);
    }
    ASSERT_TRUE(grid::GridFile::save(temp, page(UnitWorkFiles::Tempcj)));
    // The last argument, HSCode, is the row in Tempcj, where row 0 is the header. Links 1 and 2
    // therefore reach the two rows written above.
    cjhz(3, 8001, 2, QStringLiteral("1"), 1, 1);
    cjhz(3, 8001, 1, QStringLiteral("1"), 1, 2);
    fill();

    // A ready-made product ("{"): its own region price, market and base prices.
    const int product = rowNamed(QStringLiteral("砂浆{湿拌}"));
    ASSERT_GT(product, 0);
    EXPECT_EQ(g().cellForeColor(product, G::Name), kRed);
    EXPECT_EQ(g().text(product, G::Unit), QStringLiteral("m3"));
    EXPECT_EQ(g().text(product, G::RegionPrice), QStringLiteral("320.00"));
    EXPECT_EQ(g().text(product, G::MarketPrice), QStringLiteral("330.00"));
    EXPECT_EQ(g().text(product, G::BasePrice), QStringLiteral("250.00"));
    EXPECT_EQ(g().text(product, G::PriceDifference), QStringLiteral("10"));
    // 330 - 320 = 10 for each unit, times the quantity 2.
    EXPECT_EQ(g().text(product, G::DifferenceAmount), QStringLiteral("20.00"));
    EXPECT_EQ(g().cellForeColor(product, G::MarketPrice), kRed);
    EXPECT_EQ(g().text(product, G::TempLink), QStringLiteral("1"));

    // A changed mix keeps the library's region price: its market price differs.
    const int changed = rowNamed(QStringLiteral("砂浆M5改"));
    ASSERT_GT(changed, 0);
    EXPECT_EQ(g().text(changed, G::RegionPrice), QStringLiteral("300.00"));
    EXPECT_EQ(g().text(changed, G::MarketPrice), QStringLiteral("210.00"));
    EXPECT_EQ(g().text(changed, G::PriceDifference), QStringLiteral("-90"));
    EXPECT_EQ(g().cellForeColor(changed, G::MarketPrice), kRed);
    EXPECT_EQ(g().text(changed, G::TaxIncludedPrice), QStringLiteral("339.00")) << "the library's";
}

TEST_F(MaterialsFillTest, ALinkWithoutTempcjIsFilledFromTheLibraryAndABrokenLinkStopsTheFill)
{
    library();
    cjhz(1, 1, 1, QStringLiteral("1"));
    // HSCode 1 asks for row 1 of a Tempcj that is not there yet. The fill then uses the library's
    // name and leaves it uncoloured.
    cjhz(3, 8001, 1, QStringLiteral("1"), 1, 1);
    fill();
    EXPECT_GT(rowNamed(QStringLiteral("混凝土C20[商品]")), 0);
    EXPECT_FALSE(g().cellForeColor(rowNamed(QStringLiteral("混凝土C20[商品]")), G::Name).isValid());

    // Tempcj has no row 1: the lines before stay, no totals block.
    grid::GridModel temp;
    temp.setCols(10);
    temp.setRows(1);
    ASSERT_TRUE(grid::GridFile::save(temp, page(UnitWorkFiles::Tempcj)));
    // Calls the grid directly, because the first fill() has already closed the database. The link
    // now points past the only row, the header, and that raises an error where a missing file did
    // not.
    EXPECT_THROW(materials->FillCJHZ(), AppError);
    // The concrete line and the totals of the first fill are gone as well, so the grid was cleared
    // before the error and not put back.
    EXPECT_EQ(column(G::Name), QStringList{QStringLiteral("综合工日")});
}

TEST_F(MaterialsFillTest, AClosedLibraryStopsTheFill)
{
    library();
    cjhz(1, 1, 1, QStringLiteral("1"));
    cjhz(1, 1, 1, QStringLiteral("2"), 7);  // no library at position 7
    // The fixture's openNormSystem throws db::Error for a position it has no library for, and the
    // error has to leave the fill. The line of class 1, written before it, stays without a
    // subtotal or totals block.
    EXPECT_THROW(fill(), std::exception);
    EXPECT_EQ(column(G::Name), QStringList{QStringLiteral("综合工日")});
}

TEST_F(MaterialsFillTest, LibraryMachinePricesComeBeforeTheSavedPricesAndTheTotals)
{
    library();
    // ID 4 exists in both libraries with different machines, so a price has to be looked up in the
    // library the line came from.
    lib(2).resource(4, 9902, QStringLiteral("挖掘机"), QStringLiteral("AD"), 800, 904, 0.13, 750);
    lib(2).resource(7, 9903, QStringLiteral("吊车"), QStringLiteral("AD"), 600, 678, 0.13, 500);
    lib(2).marketPrice(4, 850.0);
    // The row exists but its price is NULL, so the crane keeps its region price of 600 instead of
    // dropping to 0.
    lib(2).marketPrice(7, QVariant());  // no price in the library
    lib().marketPrice(4, 999.0);        // position 1 has none of its machines priced so
    cjhz(4, 9901, 1, QStringLiteral("1"));
    cjhz(4, 9902, 2, QStringLiteral("1"), 2);
    cjhz(7, 9903, 1, QStringLiteral("1"), 2);

    QStringList seen;
    // Records each call with the row count at that moment. Four rows are the header and three
    // machines, so no summary row exists yet, and the 850 shows that the library's machine price
    // is already in place.
    materials->LoadSJFile = [&](int kind, const QString& file) {
        seen << QStringLiteral("%1:%2:%3").arg(kind).arg(file).arg(g().rows());
        EXPECT_EQ(g().text(rowNamed(QStringLiteral("挖掘机")), G::MarketPrice), QStringLiteral("850.00"));
    };
    fill();
    EXPECT_EQ(seen, QStringList{QStringLiteral("1::4")}) << "once, before the summary rows";
    const int excavator = rowNamed(QStringLiteral("挖掘机"));
    // 2 x 850 = 1700, and the difference is 2 x (850 - 800) = 100. The other two machines have
    // none, so the grand total below is also 100.
    EXPECT_EQ(g().text(excavator, G::MarketAmount), QStringLiteral("1700.00"));
    EXPECT_EQ(g().text(excavator, G::PriceDifference), QStringLiteral("50.00"));
    EXPECT_EQ(g().text(excavator, G::DifferenceAmount), QStringLiteral("100.00"));
    EXPECT_EQ(g().cellForeColor(excavator, G::MarketPrice), kRed);
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("吊车")), G::MarketPrice), QStringLiteral("600.00"));
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("机械")), G::MarketPrice), QStringLiteral("800.00"));
    EXPECT_EQ(g().text(rowNamed(CJRowLabel::NormGrandTotal), G::DifferenceAmount), QStringLiteral("100.00"));
}

TEST_F(MaterialsFillTest, TheAreaIndexNeedsABuildingArea)
{
    library();
    cjhz(1, 1, 12.5, QStringLiteral("1"));
    fill();
    EXPECT_EQ(g().text(1, G::AreaIndex), QString());
    // 12.5 / 1000 = 0.0125, shown with three decimals as 0.013. The area is read during the fill,
    // so the grid has to be filled again to show it.
    slot.BuildingArea = 1000;
    materials->FillCJHZ();
    EXPECT_EQ(g().text(1, G::AreaIndex), QStringLiteral("0.013"));
}

TEST_F(MaterialsFillTest, TheReferencePriceDisplayChangesOnlyTheBasePricesOfLibraryLines)
{
    normAnalysis();
    // Only labour and steel get a Z5 price. The other lines have to keep the base price they
    // already show.
    lib().basePrice(1, QStringLiteral("Z5"), 53);
    lib().basePrice(5, QStringLiteral("Z5"), 3000);
    fill();
    // A copy, not a reference: g() returns the live grid, and comparing that with itself below
    // would pass whatever changed.
    const grid::GridModel before = g();
    materials->FillCJDQPrice(QStringLiteral("Z5"));
    EXPECT_EQ(g().colWidth(G::BasePrice), 900);
    EXPECT_EQ(g().colWidth(G::BaseAmount), 1000);
    const int labour = rowNamed(QStringLiteral("综合工日"));
    EXPECT_EQ(g().text(labour, G::BasePrice), QStringLiteral("53.00"));
    // 10.50 x 53 = 556.50, so the amount follows the new price, as does the subtotal in row 3.
    EXPECT_EQ(g().text(labour, G::BaseAmount), QStringLiteral("556.50"));
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("水")), G::BasePrice), QStringLiteral("4.50")) << "no Z5 price";
    EXPECT_EQ(g().text(rowNamed(QStringLiteral("瓷砖")), G::BasePrice), QStringLiteral("50.00"));
    // 556.50 + 2.00 x 3000 in the first subtotal
    EXPECT_EQ(g().text(3, G::BaseAmount), QStringLiteral("6556.50"));
    for (int r = 1; r < g().rows(); ++r)
        for (int c : {G::MarketPrice, G::RegionPrice, G::MarketAmount, G::RegionAmount, G::Name})
            EXPECT_EQ(g().text(r, c), before.text(r, c)) << r << "," << c;
}

}  // namespace
