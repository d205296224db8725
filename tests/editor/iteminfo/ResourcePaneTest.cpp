// The item pane's read side: the resources of the current norm row from the library or from its
// conversion file, market prices, mix prices, amounts and totals, and what it tells when its
// input is missing or damaged.
#include "ItemPaneFixture.h"

#include "editor/materials/TempConversionFile.h"

#include <QFile>

using namespace panetest;

namespace {

// Shared library for the resource tests: norm 10 holds one labour line, two mixes, one machine,
// two coefficient lines and a main material, so one fill meets each way the pane treats a line.
// The expected ids, prices and amounts below are computed from these numbers, so changing one here
// shifts results in many tests.
class ResourcePaneTest : public ItemPaneFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the calls below already use the library and the
        // tests the pane that it prepares.
        ItemPaneFixture::SetUp();
        // The first price is the regional one, the second the base price: resource 1 shows 110.00
        // as regional and 100.00 as base. Codes come out as 10000 plus the id.
        lib.resource(1, QStringLiteral("综合工日"), QStringLiteral("AA"), 110, 100, QStringLiteral("工日"));
        lib.resource(2, QStringLiteral("水泥"), QStringLiteral("AC"), 0.45, 0.4, QStringLiteral("kg"));
        lib.resource(3, QStringLiteral("砂子"), QStringLiteral("AC"), 80, 70, QStringLiteral("m3"));
        lib.resource(4, QStringLiteral("混凝土C20"), QStringLiteral("BA"), 260, 250, QStringLiteral("m3"));
        lib.resource(5, QStringLiteral("水泥砂浆M5"), QStringLiteral("BA"), 180, 170, QStringLiteral("m3"));
        lib.resource(6, QStringLiteral("搅拌机"), QStringLiteral("AD"), 150, 140, QStringLiteral("台班"));
        lib.resource(123, QStringLiteral("混凝土C30"), QStringLiteral("BA"), 300, 290, QStringLiteral("m3"));
        // Norm 10 does not use plywood; it waits here for the test that takes it out of a formwork
        // norm.
        lib.resource(1357, QStringLiteral("胶合板"), QStringLiteral("AC"), 20, 18, QStringLiteral("m2"));
        lib.component(4, 2, 300);  // C20: 300 kg cement, 0.5 m3 sand
        lib.component(4, 3, 0.5);
        lib.component(5, 2, 200);
        lib.component(5, 3, 1);
        lib.component(123, 2, 400);
        lib.component(123, 3, 0.45);
        // The norm's lines are added in the order in which the tests expect them in the grid.
        lib.norm(10, QStringLiteral("1-1-10"), QStringLiteral("现浇混凝土 基础"));
        lib.line(10, 1, 1.2345);
        lib.line(10, 4, 1.015, 3);
        lib.line(10, 5, 0.2, 3);
        lib.line(10, 6, 0.1);
        // Negative resource ids carry coefficients, not resources: -1 sets labour to 1.2 and -3
        // sets machine to 1.1. There is no -2 line, so the material coefficient has to stay at its
        // plain 1.00.
        lib.line(10, -1, 1.2);
        lib.line(10, -3, 1.1);
        lib.line(10, 900, 2, 4);  // a main material: never listed
    }
};

TEST_F(ResourcePaneTest, ANormListsItsResourcesWithCoefficientsApartAndOneTotalRow)
{
    normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"1", "4", "5", "6", "-2"}));
    EXPECT_EQ(column(CJ::Code), (QStringList{"10001", "10004", "10005", "10006", ""}));
    // The labour coefficient is shown beside the list and not multiplied in: the quantity stays
    // 1.2345 and does not become 1.2345 x 1.2 = 1.4814.
    EXPECT_EQ(column(CJ::NormQuantity).first(), QStringLiteral("1.2345"));
    EXPECT_EQ(column(CJ::Quantity).first(), QStringLiteral("1.2345"));
    EXPECT_EQ(cj().text(1, CJ::BasePrice), QStringLiteral("100.00"));
    EXPECT_EQ(cj().text(1, CJ::RegionalPrice), QStringLiteral("110.00"));
    EXPECT_EQ(cj().text(1, CJ::LibraryName), QStringLiteral("综合工日"));
    EXPECT_EQ(cj().text(1, CJ::Kind), QStringLiteral("AA"));
    // The row data repeats the resource id as a number, next to the text in the id column.
    EXPECT_EQ(cj().rowData(1).toLongLong(), 1);
    EXPECT_EQ(pane->txtMan, QStringLiteral("1.2"));
    EXPECT_EQ(pane->txtMate, QStringLiteral("1.00"));
    EXPECT_EQ(pane->txtMach, QStringLiteral("1.1"));
    EXPECT_EQ(cj().text(cj().rows() - 1, CJ::Name), CJ::TotalRowName);
    // The totals grid carries the row's prices as the sheet has them.
    EXPECT_EQ(pane->vsfTotal().text(1, iteminfo::TotalGrid::MarketCol), QStringLiteral("123.46"));
    // These are not sums of the list: the amounts at regional prices would be 135.80 + 263.90 +
    // 36.00 + 15.00 = 450.70.
    EXPECT_EQ(pane->vsfTotal().text(1, iteminfo::TotalGrid::NormCol), QStringLiteral("100.00"));
    EXPECT_FALSE(pane->incomplete());
    EXPECT_TRUE(responder.texts().isEmpty());
    // Filling writes many cells but must not count as a change by the user.
    EXPECT_FALSE(pane->GetModify());
}

TEST_F(ResourcePaneTest, MixesWithoutMarketPricesArePricedFromTheirProportions)
{
    normRow(10);
    // Without a market-price page the mixes keep their regional prices.
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().text(rowOf(4), CJ::Price), QStringLiteral("260.00"));
    // The page prices only resource 999, which the norm does not use. Its mere presence switches
    // the mixes from regional prices to prices worked out from their proportions.
    writeSC({{999, 1, QStringLiteral("1")}});
    pane->FillCJtoVsf(0);
    // C20 = 300 x 0.45 + 0.5 x 80 = 175, red because it differs from its regional 260.
    const int mix = rowOf(4);
    EXPECT_EQ(cj().text(mix, CJ::Price), QStringLiteral("175.00"));
    EXPECT_EQ(cj().cellForeColor(mix, CJ::Price), QColor(255, 0, 0));
    // Amounts are rounded row by row and the total sums them.
    EXPECT_EQ(cj().text(1, CJ::Amount), QStringLiteral("135.80"));  // 1.2345 x 110 = 135.795
    // The half cent goes up, and the amount uses the calculated 175, not the regional 260.
    EXPECT_EQ(cj().text(mix, CJ::Amount), QStringLiteral("177.63"));  // 1.015 x 175 = 177.625
}

TEST_F(ResourcePaneTest, AmountsAreRoundedBeforeTheyAreTotalledAndCaleHJKeepsOneTotalRow)
{
    normRow(10);
    pane->FillCJtoVsf(0);
    // Cutting the grid to a header and two rows also drops the total row, so CaleHJ has to add it
    // again. The second call must then recognise that row and not sum or append it a second time.
    cj().setRows(3);
    for (int r : {1, 2}) {
        cj().setText(r, CJ::Quantity, QStringLiteral("1"));
        // 1.004 tells the two ways of rounding apart: rounded rows give 1.00 + 1.00 = 2.00, while
        // summing first would give 2.008 and so 2.01.
        cj().setText(r, CJ::Price, QStringLiteral("1.004"));
        cj().setText(r, CJ::ResourceId, QString::number(r));
    }
    pane->CaleHJ();
    pane->CaleHJ();
    ASSERT_EQ(cj().rows(), 4);
    EXPECT_EQ(column(CJ::Amount), (QStringList{"1.00", "1.00", "2.00"}));
    EXPECT_EQ(cj().text(3, CJ::ResourceId), QStringLiteral("-2"));
}

TEST_F(ResourcePaneTest, MixMarkReplacesTheFirstMixOnlyAndKeepsItsQuantity)
{
    // A positive mark on the row is the id of the mix to use instead. Mix 123 takes the place of
    // 4, the first mix of the norm, while 5, the second, stays.
    normRow(10, QStringLiteral("现浇混凝土 基础"), 123);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"1", "123", "5", "6", "-2"}));
    // The quantity still comes from the norm's line for mix 4; only the resource behind it
    // changes.
    EXPECT_EQ(cj().text(2, CJ::Quantity), QStringLiteral("1.015"));
    EXPECT_EQ(cj().text(2, CJ::Name), QStringLiteral("混凝土C30"));
    EXPECT_EQ(cj().rowData(2).toLongLong(), 123);
}

TEST_F(ResourcePaneTest, AMixTargetMissingFromTheLibraryStopsTheListAndIsTold)
{
    // No resource has the id 777. Unlike an ordinary missing resource, which is skipped, a missing
    // mix target ends the listing, so 5 and 6 do not appear although the library has them.
    normRow(10, QStringLiteral("现浇混凝土 基础"), 777);
    pane->FillCJtoVsf(0);
    // The rows before the mix are listed and totalled.
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"1", "-2"}));
    EXPECT_EQ(cj().text(2, CJ::Amount), QStringLiteral("135.80"));
    EXPECT_TRUE(pane->incomplete());
    ASSERT_EQ(responder.texts().size(), 1);
    // The message has to name both the missing target and the norm's code, so that the user can
    // find the row.
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("777")));
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("1-1-10")));
}

TEST_F(ResourcePaneTest, AResourceMissingFromTheLibraryIsNamedAndMarksTheListIncomplete)
{
    // The line points to a resource that has no library record. The other lines are still listed
    // and totalled, and the missing id is collected for the message.
    lib.line(10, 555, 3);
    normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"1", "4", "5", "6", "-2"}));
    EXPECT_TRUE(pane->incomplete());
    EXPECT_EQ(pane->missingResources(), QVector<long>{555});
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_TRUE(responder.lastText().contains(QStringLiteral("555")));
    // Told once for the same norm, however often the cursor comes back to it.
    pane->FillCJtoVsf(0);
    EXPECT_EQ(responder.texts().size(), 1);
    // The silent second fill must still set the mark: telling once limits the message, not the
    // state.
    EXPECT_TRUE(pane->incomplete());
    // A complete norm clears the mark.
    lib.norm(11, QStringLiteral("1-1-11"), QStringLiteral("人工挖土方"));
    lib.line(11, 1, 0.5);
    // Norm 11 uses only resource 1, which exists, so the fill has to reset what norm 10 left
    // behind.
    normRow(11);
    pane->FillCJtoVsf(0);
    EXPECT_FALSE(pane->incomplete());
}

// One norm name with the row's mark, and the labour and machine coefficients expected from them as
// the pane shows them.
struct VariantCase {
    const char* name;
    long mark;
    const char* labour;
    const char* machine;
};

class VariantTest : public ResourcePaneTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTest, TheVariantsSetTheirCoefficientsFromTheNormName)
{
    lib.norm(20, QStringLiteral("6-1-20"), QStringLiteral("木构件"));
    // The norm has no coefficient lines of its own, so a value other than 1.00 can only come from
    // the variant.
    lib.line(20, 1, 2);
    normRow(20, QString::fromUtf8(GetParam().name), GetParam().mark);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(pane->txtMan, QString::fromLatin1(GetParam().labour));
    EXPECT_EQ(pane->txtMach, QString::fromLatin1(GetParam().machine));
    // The variants touch labour and machine only; material stays plain in each case.
    EXPECT_EQ(pane->txtMate, QStringLiteral("1.00"));
}

// Mark -2 makes the pane read the name. Installing gives 1.35, with both spellings accepted, and
// making gives 1.3. A name with both words also gives 1.3, so making must win over installing.
// With neither word, or with mark 0, the coefficients stay 1.00.
INSTANTIATE_TEST_SUITE_P(Names, VariantTest,
                         ::testing::Values(VariantCase{"钢屋架 安装", -2, "1.35", "1.35"},
                                           VariantCase{"钢屋架 安执", -2, "1.35", "1.35"},
                                           VariantCase{"钢屋架 制作", -2, "1.3", "1.3"},
                                           VariantCase{"钢屋架 制作安装", -2, "1.3", "1.3"},
                                           VariantCase{"钢屋架", -2, "1.00", "1.00"},
                                           VariantCase{"钢屋架 安装", 0, "1.00", "1.00"}));

TEST_F(ResourcePaneTest, WithoutPlywoodItsQuantityIsZero)
{
    lib.norm(30, QStringLiteral("10-1-30"), QStringLiteral("模板"));
    lib.line(30, 1357, 2.5);
    lib.line(30, 1, 1);
    // Mark -1 together with the bracketed note takes the plywood out of the norm. The row stays in
    // the list with 0.00 in place of the library's 2.5, so it remains visible that the norm has
    // plywood.
    normRow(30, QStringLiteral("模板[扣胶合板]"), -1);
    pane->FillCJtoVsf(0);
    const int r = rowOf(1357);
    // Stops here if the row was dropped instead of set to zero; the checks below need a real row.
    ASSERT_GT(r, 0);
    EXPECT_EQ(cj().text(r, CJ::NormQuantity), QStringLiteral("0.00"));
    EXPECT_EQ(cj().text(r, CJ::Quantity), QStringLiteral("0.00"));
    EXPECT_EQ(cj().text(r, CJ::Amount), QStringLiteral("0.00"));
}

TEST_F(ResourcePaneTest, RowsWithoutARecordOrOnAnotherTabFillNothing)
{
    const int r = normRow(10);
    // A negative record id stands for no norm record, so only the header row may remain.
    fb().setText(r, S::RecordId, QStringLiteral("-3"));
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().rows(), 1);
    // The valid record is put back first, so that the tab alone is the reason for the empty list
    // in the second half.
    fb().setText(r, S::RecordId, QStringLiteral("10"));
    fake->tab = 4;
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().rows(), 1);
}

TEST_F(ResourcePaneTest, ANormSystemThatCannotBeOpenedListsNothingAndSaysNothing)
{
    normRow(10);
    pane->FillCJtoVsf(0);
    // The list must be filled before the failure, otherwise the single header row at the end would
    // not prove that old resources are cleared.
    ASSERT_GT(cj().rows(), 1);
    // A copy of the environment is changed, so only the opening of norm systems fails and the rest
    // keeps working.
    editor::Environment env = editor::environment();
    env.openNormSystem = [](int) -> db::Connection* {
        throw AppError(14, QStringLiteral("NormBaseConnections"), QStringLiteral("找不到文件"));
    };
    editor::setEnvironment(env);
    normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().rows(), 1);
    EXPECT_TRUE(responder.texts().isEmpty());
}

// ---- market prices ----

TEST_F(ResourcePaneTest, MarketPricesReplaceTheRegionalOnesInRedWithTheirBasePrice)
{
    // The entry for 1 carries its own base price, 105.5, while the one for 6 has none; the machine
    // therefore keeps the library's 140.00.
    writeSC({{1, 1, QStringLiteral("110"), 0, 0, QStringLiteral("105.5")}, {6, 1, QStringLiteral("0")}});
    normRow(10);
    pane->FillCJtoVsf(0);
    // Equal to the regional price, still red; the base price kept with it replaces column 7.
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("110.00"));
    EXPECT_EQ(cj().cellForeColor(1, CJ::Price), QColor(255, 0, 0));
    EXPECT_EQ(cj().text(1, CJ::BasePrice), QStringLiteral("105.50"));
    // A market price of 0 is a price.
    const int machine = rowOf(6);
    EXPECT_EQ(cj().text(machine, CJ::Price), QStringLiteral("0.00"));
    // Without a base price in the market entry the library's value must stay and not be blanked or
    // set to 0.
    EXPECT_EQ(cj().text(machine, CJ::BasePrice), QStringLiteral("140.00"));
}

TEST_F(ResourcePaneTest, TheFeeKeyOfANormModeRowIsItsFeeClassRow)
{
    // Data rows 1 and 2 pair norm system 1 with fee classes 1 and 2. The fee key is the number of
    // the matching row, and it picks among market prices of the same resource: key 1 finds 111,
    // key 2 finds 222.
    grid::GridModel total;
    total.setCols(3);
    total.setRows(3);
    total.setText(1, 1, QStringLiteral("1"));
    total.setText(1, 2, QStringLiteral("1"));
    total.setText(2, 1, QStringLiteral("1"));
    total.setText(2, 2, QStringLiteral("2"));
    ASSERT_TRUE(grid::GridFile::save(total, page(UnitWorkFiles::TotalFY)));
    writeSC({{1, 1, QStringLiteral("111"), 0, 1}, {1, 1, QStringLiteral("222"), 0, 2}});
    const int r = normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(pane->feeKey(), 1);
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("111.00"));
    fb().setText(r, S::FeeType, QStringLiteral("2"));  // the row's own fee class 2
    pane->FillCJtoVsf(0);
    EXPECT_EQ(pane->feeKey(), 2);
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("222.00"));
}

TEST_F(ResourcePaneTest, InBillModeTheFeeKeyIsTheNormSystemIndex)
{
    // Here the key comes straight from the norm system index 1; this test writes no fee class page
    // to look it up in.
    useMode(kBillPricing);
    writeSC({{1, 1, QStringLiteral("99"), 0, 1}});
    normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(pane->feeKey(), 1);
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("99.00"));
}

TEST_F(ResourcePaneTest, ReadyMixConcreteTakesTheMarketPriceOfTheFirstMixOnly)
{
    writeSC({{4, 1, QStringLiteral("400")}, {5, 1, QStringLiteral("350")}});
    // The last argument is the ready-mix flag: 1 for concrete, which covers one mix, and 2 for
    // mortar, which covers all mixes of the norm.
    normRow(10, QStringLiteral("商品混凝土 基础"), 0, 1);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().text(rowOf(4), CJ::Price), QStringLiteral("400.00"));
    // The mortar is priced from its proportions: 200 x 0.45 + 1 x 80.
    EXPECT_EQ(cj().text(rowOf(5), CJ::Price), QStringLiteral("170.00"));
    // The first mix uses up the flag. From then on mixes are priced from their proportions even
    // where a market price exists, as the 350 for the mortar shows, and their proportions may be
    // opened again. An empty refusal means allowed.
    EXPECT_FALSE(pane->readyMix());
    EXPECT_EQ(pane->mixProportionsRefusal(rowOf(5)), QString());
}

TEST_F(ResourcePaneTest, ReadyMixMortarTakesMarketPricesForEveryMix)
{
    writeSC({{4, 1, QStringLiteral("400")}, {5, 1, QStringLiteral("350")}});
    normRow(10, QStringLiteral("砌筑 [商浆]"), 0, 2);
    pane->FillCJtoVsf(0);
    // With flag 2 nothing is used up, so both mixes take their market prices and not 175 and 170.
    EXPECT_EQ(cj().text(rowOf(4), CJ::Price), QStringLiteral("400.00"));
    EXPECT_EQ(cj().text(rowOf(5), CJ::Price), QStringLiteral("350.00"));
}

TEST_F(ResourcePaneTest, AReadyMixWithoutMarketPriceKeepsItsRegionalPrice)
{
    writeSC({{5, 1, QStringLiteral("350")}});
    normRow(10, QStringLiteral("商品混凝土 基础"), 0, 1);
    pane->FillCJtoVsf(0);
    // A ready-mix is bought whole, so without a market price it falls back to the regional 260 and
    // not to the 175 of its components.
    EXPECT_EQ(cj().text(rowOf(4), CJ::Price), QStringLiteral("260.00"));
    // The flag went with the first mix: the mortar comes from its proportions.
    EXPECT_EQ(cj().text(rowOf(5), CJ::Price), QStringLiteral("170.00"));
}

TEST_F(ResourcePaneTest, AUnitWorkWithoutMarketPricesShowsNoneOfThePreviousOnes)
{
    writeSC({{1, 1, QStringLiteral("500")}});
    normRow(10);
    pane->FillCJtoVsf(0);
    // Makes sure that the market price was really loaded before its page is removed.
    ASSERT_EQ(cj().text(1, CJ::Price), QStringLiteral("500.00"));
    ASSERT_TRUE(QFile::remove(page(UnitWorkFiles::SC)));
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("110.00"));
    // -0.01 is the answer for no entry. It cannot be 0, because 0 is a valid market price.
    EXPECT_DOUBLE_EQ(pane->FindSJPrice(1, 1, 0, 0), -0.01);
    EXPECT_EQ(pane->vsfSJ().rows(), 1);
}

TEST_F(ResourcePaneTest, AMarketPricePageChangedBetweenRowsIsReadAgain)
{
    writeSC({{1, 1, QStringLiteral("500")}});
    normRow(10);
    pane->FillCJtoVsf(0);
    ASSERT_EQ(cj().text(1, CJ::Price), QStringLiteral("500.00"));
    // The new page changes one price and adds another. A pane that kept the old page would still
    // show 500.00, and the machine its regional 150.00.
    writeSC({{1, 1, QStringLiteral("5000")}, {6, 1, QStringLiteral("1")}});
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("5000.00"));
    EXPECT_EQ(cj().text(rowOf(6), CJ::Price), QStringLiteral("1.00"));
}

TEST_F(ResourcePaneTest, MarketPriceLookUpsMatchAllFourKeysAndTheFirstRowWins)
{
    // The first two entries share all four keys and differ only in their prices. The other two
    // differ from them in one key each, so a look-up that ignores a key returns a wrong price.
    writeSC({{1, 1, QStringLiteral("5"), 0, 3, QStringLiteral("4")},
             {1, 1, QStringLiteral("6"), 0, 3, QStringLiteral("7")},
             {1, 2, QStringLiteral("8"), 0, 3},
             {1, 1, QStringLiteral("9"), 2, 3}});
    normRow(10);
    // The look-ups search the page that a fill has loaded, so the fill has to come before them.
    pane->FillCJtoVsf(0);
    EXPECT_DOUBLE_EQ(pane->FindSJPrice(1, 1, 0, 3), 5);
    EXPECT_DOUBLE_EQ(pane->GetSJDEPrice(1, 1, 0, 3), 4);
    EXPECT_DOUBLE_EQ(pane->FindSJPrice(1, 2, 0, 3), 8);
    EXPECT_DOUBLE_EQ(pane->FindSJPrice(1, 1, 2, 3), 9);
    EXPECT_DOUBLE_EQ(pane->FindSJPrice(1, 1, 1, 3), -0.01);
    EXPECT_DOUBLE_EQ(pane->GetSJDEPrice(2, 1, 0, 3), -0.01);
}

// ---- mix prices ----

TEST_F(ResourcePaneTest, MixPricesRoundEachComponentOnlyWhenAsked)
{
    // The components are priced at 1.005 so that the third argument matters: rounding each gives
    // 1.01 + 1.01 = 2.02, while the plain sum is 2.01. A double holds 1.005 slightly too low, so
    // the rounding must allow for that to reach 1.01.
    lib.resource(40, QStringLiteral("灰浆"), QStringLiteral("BA"), 0, 0);
    lib.resource(41, QStringLiteral("甲"), QStringLiteral("AC"), 1.005, 1);
    lib.resource(42, QStringLiteral("乙"), QStringLiteral("AC"), 1.005, 1);
    lib.component(40, 41, 1);
    lib.component(40, 42, 1);
    EXPECT_DOUBLE_EQ(pane->TotalMixPrice(1, 40, 1, 0), 2.02);
    EXPECT_DOUBLE_EQ(pane->TotalMixPrice(1, 40, 0, 0), 2.01);
}

TEST_F(ResourcePaneTest, MixComponentsFallBackFromMarketToRegionalToNothing)
{
    lib.resource(40, QStringLiteral("灰浆"), QStringLiteral("BA"), 0, 0);
    lib.resource(41, QStringLiteral("甲"), QStringLiteral("AC"), 10, 1);
    lib.resource(42, QStringLiteral("乙"), QStringLiteral("AC"), 20, 1);
    // Inserted directly, because the helper used above also gives a resource its prices and this
    // one must have none.
    lib.conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Name, Kind) VALUES (43, 10043, '丙', 'AC')"));
    lib.component(40, 41, 1);
    lib.component(40, 42, 1);
    lib.component(40, 43, 1);  // no regional price: counts 0
    writeSC({{41, 1, QStringLiteral("0")}});
    normRow(10);
    // Loads the market page; without it component 41 would count with its regional 10 and the sum
    // would be 30.
    pane->FillCJtoVsf(0);
    // 41 at its market price 0, 42 at its regional 20, 43 at nothing.
    EXPECT_DOUBLE_EQ(pane->TotalMixPrice(1, 40, 0, 0), 20);
    EXPECT_DOUBLE_EQ(pane->TotalMixPrice(1, 99, 0, 0), 0);  // no components
}

TEST_F(ResourcePaneTest, MixProportionsListTheComponentsWithTheirPrices)
{
    // A component without a regional price is left out of this list, whereas the mix price
    // calculation counts it as 0. The grid therefore ends with a header and two components.
    lib.conn.execute(QStringLiteral("INSERT INTO D_CJ (ID, SysCode, Name, Kind) VALUES (43, 10043, '丙', 'AC')"));
    lib.component(4, 43, 1);  // no regional price row: left out
    writeSC({{3, 1, QStringLiteral("12.3456")}});
    normRow(10);
    pane->FillCJtoVsf(0);
    const int mix = rowOf(4);
    // The proportions are loaded for the current row of the resource grid, so the mix has to be
    // selected first.
    cj().setCurrentCell(mix, CJ::Name);
    ASSERT_EQ(pane->mixProportionsRefusal(mix), QString());
    // The grid is set up before the components are loaded into it.
    pane->InitPBGrid();
    pane->LoadPBInfo();
    EXPECT_TRUE(pane->pbVisible);
    grid::GridModel& pb = pane->vsfPB();
    ASSERT_EQ(pb.rows(), 3);
    EXPECT_EQ(pb.text(0, iteminfo::PBColumns::Name), QStringLiteral("材料名称"));
    EXPECT_EQ(pb.text(1, iteminfo::PBColumns::Sequence), QStringLiteral("1"));
    EXPECT_EQ(pb.text(1, iteminfo::PBColumns::Code), QStringLiteral("10002"));
    EXPECT_EQ(pb.text(1, iteminfo::PBColumns::Quantity), QStringLiteral("300"));
    EXPECT_EQ(pb.text(1, iteminfo::PBColumns::Price), QStringLiteral("0.45"));
    EXPECT_EQ(pb.text(1, iteminfo::PBColumns::Amount), QStringLiteral("135.00"));
    EXPECT_EQ(pb.text(2, iteminfo::PBColumns::Price), QStringLiteral("12.3456"));  // unformatted
    // The amount is rounded although the price beside it is not: 0.5 x 12.3456 = 6.1728 becomes
    // 6.17.
    EXPECT_EQ(pb.text(2, iteminfo::PBColumns::Amount), QStringLiteral("6.17"));
}

TEST_F(ResourcePaneTest, MixProportionsAreRefusedForOtherRows)
{
    normRow(10);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(pane->mixProportionsRefusal(1), iteminfo::kNoMixProportionsText);  // labour
    const int mix = rowOf(4);
    // A number other than 0 marks the row as a temporary material. That alone causes the refusal,
    // since the same row is accepted again once the number is back at 0.
    cj().setText(mix, CJ::TempNumber, QStringLiteral("2"));  // a temporary material
    EXPECT_EQ(pane->mixProportionsRefusal(mix), iteminfo::kNoMixProportionsText);
    cj().setText(mix, CJ::TempNumber, QStringLiteral("0"));
    EXPECT_EQ(pane->mixProportionsRefusal(mix), QString());
    normRow(10, QStringLiteral("商品混凝土"), 0, 2);  // ready-mix mortar keeps the flag
    pane->FillCJtoVsf(0);
    // Flag 2 outlives the fill, and while it is set even a true mix is refused.
    EXPECT_TRUE(pane->readyMix());
    EXPECT_EQ(pane->mixProportionsRefusal(rowOf(4)), iteminfo::kNoMixProportionsText);
}

// ---- converted rows ----

class ConvertedRowTest : public ResourcePaneTest {
protected:
    // A conversion file 7.hs: a library resource, a temporary material with "{" and one without,
    // the total row; coefficients 1.35;1;1.35;.
    QString writeConversion()
    {
        grid::GridModel g;
        g.setCols(CJ::Count);
        g.setRows(5);
        g.setFixedRows(1);
        const QStringList captions = CJ::headerCaptions();
        for (int c = 0; c < CJ::Count; ++c)
            g.setText(0, c, captions[c]);
        // The header cell of this column stores the coefficients for labour, material and machine
        // in place of its caption, so it must be written after the captions.
        g.setText(0, CJ::Kind, QStringLiteral("1.35;1;1.35;"));
        // Writes one resource row. A temp number of 0 means a library resource. All three price
        // columns get the same value, so a later difference shows which of them the pane has
        // refreshed.
        const auto line = [&](int r, long id, const QString& name, const QString& qty, const QString& price, long temp) {
            g.setText(r, CJ::Code, QString::number(10000 + id));
            g.setText(r, CJ::Name, name);
            g.setText(r, CJ::Quantity, qty);
            g.setText(r, CJ::NormQuantity, qty);
            g.setText(r, CJ::BasePrice, price);
            g.setText(r, CJ::RegionalPrice, price);
            g.setText(r, CJ::Price, price);
            g.setText(r, CJ::ResourceId, QString::number(id));
            g.setText(r, CJ::TempNumber, QString::number(temp));
            g.setRowData(r, qlonglong(id));
        };
        line(1, 1, QStringLiteral("综合工日"), QStringLiteral("2"), QStringLiteral("110.00"), 0);
        line(2, 2, QStringLiteral("水泥{白}"), QStringLiteral("3"), QStringLiteral("1.00"), 1);
        line(3, 3, QStringLiteral("中砂"), QStringLiteral("4"), QStringLiteral("5.00"), 2);
        // Marks one quantity in red, so that the tests can see whether the colour survives saving
        // and loading.
        g.setForeColor(grid::CellRange(1, CJ::Quantity), QColor(255, 0, 0));
        g.setText(4, CJ::Name, CJ::TotalRowName);
        // The id -2 lets the pane recognise the saved total row and reuse it. The row has no
        // amount here, so the total must be calculated after loading.
        g.setText(4, CJ::ResourceId, QStringLiteral("-2"));
        const QString path = materials::TempConversionFile::path(slot.WorkFolder, 7);
        EXPECT_TRUE(grid::GridFile::save(g, path));
        return path;
    }
    // Makes norm 10 a converted row. It finds its resources through the number 7 in its conversion
    // column, the same number that writeConversion uses for the path. The file itself is not
    // written here, so a test can leave it out.
    int convertedRow()
    {
        const int r = normRow(10, QStringLiteral("现浇混凝土 基础"), 0, 0, SheetRowKind::OwnConversions);
        fb().setText(r, S::Code, QStringLiteral("1-1-10H"));
        fb().setText(r, S::ConversionFile, QStringLiteral("7"));
        return r;
    }
};

TEST_F(ConvertedRowTest, AConvertedRowShowsItsFileWithThePricesOfTheRegionOfTheMoment)
{
    writeConversion();
    lib.regionPrice(1, QStringLiteral("QD"), 120);
    lib.regionPrice(2, QStringLiteral("QD"), 0.5);
    lib.regionPrice(3, QStringLiteral("QD"), 90);
    convertedRow();
    // The region changes after the file was saved, so the prices of 110.00 in it are out of date
    // and have to come from the library again.
    setRegion(QStringLiteral("QD"));
    pane->FillCJtoVsf(1);
    EXPECT_EQ(pane->txtMan, QStringLiteral("1.35"));
    // Taken over as written in the file, hence 1 and not 1.00.
    EXPECT_EQ(pane->txtMate, QStringLiteral("1"));
    EXPECT_EQ(pane->txtMach, QStringLiteral("1.35"));
    // The library resource follows the region in columns 7 to 9; the quantity and its mark stay.
    EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("120.00"));
    EXPECT_EQ(cj().text(1, CJ::RegionalPrice), QStringLiteral("120.00"));
    // The file has 110.00 in this column too; the library's base price replaces it.
    EXPECT_EQ(cj().text(1, CJ::BasePrice), QStringLiteral("100.00"));
    EXPECT_EQ(cj().text(1, CJ::Quantity), QStringLiteral("2"));
    EXPECT_EQ(cj().cellForeColor(1, CJ::Quantity), QColor(255, 0, 0));
    // A temporary material named with "{" keeps every price; one without takes only the regional.
    EXPECT_EQ(cj().text(2, CJ::RegionalPrice), QStringLiteral("1.00"));
    EXPECT_EQ(cj().text(2, CJ::Price), QStringLiteral("1.00"));
    EXPECT_EQ(cj().text(3, CJ::RegionalPrice), QStringLiteral("90.00"));
    EXPECT_EQ(cj().text(3, CJ::Price), QStringLiteral("5.00"));
    // Amounts and the one total row: 240 + 3 + 20.
    EXPECT_EQ(cj().rows(), 5);
    // 2 x 120 + 3 x 1 + 4 x 5. The third row counts with its own price of 5.00 and not with the
    // regional 90.00.
    EXPECT_EQ(cj().text(4, CJ::Amount), QStringLiteral("263.00"));
}

TEST_F(ConvertedRowTest, AMissingConversionFileLeavesTheHeaderAndPlainCoefficients)
{
    convertedRow();
    pane->FillCJtoVsf(1);
    EXPECT_EQ(cj().rows(), 1);
    EXPECT_EQ(pane->txtMan, QStringLiteral("1.00"));
    // A missing file is passed over in silence; only a file that exists but cannot be read is
    // reported.
    EXPECT_TRUE(responder.texts().isEmpty());
}

struct DamagedCase {
    const char* file;  // the page made unreadable
};

// Builds on the converted row, because such a row reads the conversion file as well as the market
// price and fee pages, so one setup serves each damaged page.
class DamagedInputTest : public ConvertedRowTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedInputTest, ADamagedPageIsToldOnceWithItsFileAndNothingIsWritten)
{
    const QString hs = writeConversion();
    writeSC({{1, 1, QStringLiteral("500")}});
    const QString name = QString::fromLatin1(GetParam().file);
    // "hs" stands for the conversion file, which has a path of its own; other names are pages of
    // the unit work.
    const QString damaged = name == QLatin1String("hs") ? hs : page(name);
    {
        // The block closes the file before it is read back, so that the text is on disk when its
        // bytes are kept for comparison.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a grid file at all");
    }
    const QByteArray before = testfiles::readFile(damaged);
    convertedRow();
    pane->FillCJtoVsf(1);
    // The second fill meets the same damage and must not tell it again.
    pane->FillCJtoVsf(1);
    ASSERT_EQ(responder.texts().size(), 1);
    EXPECT_TRUE(responder.lastText().startsWith(iteminfo::kLoadFailedText));
    EXPECT_TRUE(responder.lastText().contains(QFileInfo(damaged).fileName()));
    EXPECT_EQ(responder.requests().last().caption, ui::kShortTitle);
    // The damaged page must stay byte for byte as it was, so that nothing in it is lost by
    // overwriting it with an empty one.
    EXPECT_EQ(testfiles::readFile(damaged), before);
    if (name == QLatin1String("SC"))
        EXPECT_EQ(cj().text(1, CJ::Price), QStringLiteral("110.00"));  // no market price from it
}

INSTANTIATE_TEST_SUITE_P(Pages, DamagedInputTest,
                         ::testing::Values(DamagedCase{"hs"}, DamagedCase{"SC"}, DamagedCase{"TotalFY"}));

// ---- the editor shown ----

TEST_F(ResourcePaneTest, ThePaneShowsTheEditorItIsBoundToAndNothingOnceItIsGone)
{
    normRow(10);
    // A second unit work in another editor, its current row another norm.
    PrjWindowInfo otherSlot = slot;
    // A folder of its own keeps the second unit work's pages apart from those of the first.
    otherSlot.WorkFolder = path(QStringLiteral("Prj/2/安装工程"));
    QDir().mkpath(otherSlot.WorkFolder);
    UnitWorkPages otherPages(otherSlot, mainConn);
    otherPages.SetColLayout();
    otherPages.InitEmptyPage(EditorGrid::SubItems);
    lib.norm(11, QStringLiteral("1-1-11"), QStringLiteral("人工挖土方"));
    // Norm 11 shares only resource 6 with norm 10, so the list shows at once which editor was
    // read.
    lib.line(11, 6, 0.25);
    grid::GridModel& other = otherPages.vsfEdit(EditorGrid::SubItems);
    other.setRows(2);
    other.setText(1, S::RowSystem, QStringLiteral("1"));
    other.setText(1, S::RowKind, rowKindText(SheetRowKind::Norm));
    other.setText(1, S::RecordId, QStringLiteral("11"));
    // The pane works on the current row, so the second grid needs one before it is bound.
    other.setCurrentCell(1, S::Code);
    auto second = std::make_unique<FakeEditor>(otherPages);

    pane->FillCJtoVsf(0);
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"1", "4", "5", "6", "-2"}));
    pane->bind(second.get());
    // Binding alone clears the list; the resources of the new editor appear only with the next
    // fill.
    EXPECT_EQ(cj().rows(), 1);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(column(CJ::ResourceId), (QStringList{"6", "-2"}));
    // Destroys the editor while the pane is still bound to it. The pane has to notice this itself,
    // since nobody unbinds it, and the next fill must find no editor instead of using a dead one.
    second.reset();
    EXPECT_EQ(pane->editor(), nullptr);
    pane->FillCJtoVsf(0);
    EXPECT_EQ(cj().rows(), 1);
    EXPECT_EQ(pane->vsfTotal().text(1, iteminfo::TotalGrid::MarketCol), QString());
}

// ---- small members ----

TEST(ResourceGridEditRule, CellsAreEditableByColumnAndPricesOnlyOnRenamedResources)
{
    grid::GridModel g;
    g.setCols(CJ::Count);
    g.setRows(3);
    // Row 1 keeps its library name and row 2 is renamed, which is the only difference that opens
    // the price columns.
    g.setText(1, CJ::Name, QStringLiteral("水泥"));
    g.setText(1, CJ::LibraryName, QStringLiteral("水泥"));
    g.setText(2, CJ::Name, QStringLiteral("白水泥"));
    g.setText(2, CJ::LibraryName, QStringLiteral("水泥"));
    for (int col = 0; col < CJ::Count; ++col) {
        const bool always = col == CJ::Code || col == CJ::Name || col == CJ::Quantity;
        // The range relies on the three price columns lying side by side; a column inserted
        // between them would be expected to be editable too.
        const bool price = col >= CJ::BasePrice && col <= CJ::Price;
        EXPECT_EQ(iteminfo::ResourcePane::CanEditCell(g, 1, col), always) << col;
        EXPECT_EQ(iteminfo::ResourcePane::CanEditCell(g, 2, col), always || price) << col;
    }
}

TEST_F(ResourcePaneTest, TheWhereUsedListNamesTheNormsOfTheShownNormSystem)
{
    grid::GridModel list;
    list.setCols(4);
    list.setRows(1);
    pane->FindCJWinShowBelongDE(list, 6);
    // The norm system is taken from the norm last shown, so before the first fill there is nothing
    // to search and only the header remains.
    EXPECT_EQ(list.rows(), 1);  // no norm row shown yet
    lib.norm(11, QStringLiteral("1-1-11"), QStringLiteral("人工挖土方"), 1, 1, 11);
    lib.line(11, 6, 0.25);
    normRow(10);
    pane->FillCJtoVsf(0);
    pane->FindCJWinShowBelongDE(list, 6);
    // The header, norm 10 with its 0.1 of the machine, and norm 11 with 0.25.
    ASSERT_EQ(list.rows(), 3);
    EXPECT_EQ(list.text(1, 1), QStringLiteral("1-1-10"));
    EXPECT_EQ(list.text(2, 0), QStringLiteral("2"));
    EXPECT_EQ(list.text(2, 3), QStringLiteral("0.25"));
    // The first norm found becomes the current row.
    EXPECT_EQ(list.row(), 1);
    // A resource that no norm uses must clear the earlier result, not leave it standing.
    pane->FindCJWinShowBelongDE(list, 9999);
    EXPECT_EQ(list.rows(), 1);
}

}  // namespace
