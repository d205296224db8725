// The rules of the price dialogs of the materials tab, without their windows: the ready-mix price
// list and its grade groups, the mix prices applied to the materials grid, the coefficient lines
// and their precedence, and the main-material price list.
#include "MaterialsFixture.h"

#include "editor/materials/PriceDialogRules.h"
#include "platform/db/Error.h"

using namespace mattest;

namespace {

namespace Z = materials::ZCList;
namespace C = SheetColumns;

// Fixture for tests that drive the dialog rules on plain grid models and a database connection.
// The base fixture supplies mainConn, the materials grid g() and the materials object; this class
// adds the price-list table and helpers that build list records, mix lines and the entry grid.
class PriceDialogRules : public MaterialsFixture {
protected:
    // The base set-up runs before the script, which works on the mainConn it provides.
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        // ID counts up from 1 in the order of insertion, and the tests count on that:
        // storedPrice(1) means the first shPrice call. CoreCode compares without regard to case.
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS D_SHPrice (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name TEXT,"
            " Unit TEXT, Kind INTEGER, BasePrice REAL, CorePrice REAL, CoreCode TEXT COLLATE NOCASE);"));
    }
    // Inserts and never updates, so two calls with the same code leave two records, which is how
    // the replacement rule is tested. The region defaults to Z3, the one the group prices are read
    // from.
    void shPrice(int code, int kind, double price, const QString& region = QStringLiteral("Z3"))
    {
        mainConn.execute(QStringLiteral("INSERT INTO D_SHPrice (Code, Name, Unit, Kind, BasePrice, CorePrice, CoreCode)"
                                        " VALUES (?, ?, 'm3', ?, ?, 0, ?)"),
                         {code, QStringLiteral("商品砼%1").arg(code), kind, price, region});
    }
    // Looks up by record ID, not by Code.
    double storedPrice(int id)
    {
        return mainConn.query(QStringLiteral("select BasePrice from D_SHPrice where ID=?"), {id}).number(0);
    }
    // A mix line of the materials grid: name, tax-included price, rate, market price.
    int mix(const QString& name, const QString& taxIncluded, const QString& rate, const QString& market)
    {
        // The quantity is 2, and the market price is passed for both price columns of the line, so
        // a new mix starts without a difference. The tests' amounts follow from this: 2 x 400
        // gives 800.
        const int r = line(QStringLiteral("2"), market, market, CJKind::Mix);
        g().setText(r, G::Name, name);
        g().setText(r, G::TaxIncludedPrice, taxIncluded);
        g().setText(r, G::TaxRate, rate);
        return r;
    }
    // The market-price entry grid as the dialog makes it.
    grid::GridModel entryGrid()
    {
        // A copy of the materials grid: typing into it leaves g() alone. The other rows are
        // hidden, not removed, so a row number means the same line in both grids, and
        // ApplyMixPrices can go from one to the other by row.
        grid::GridModel entry = g();
        materials::HideNonMixRows(entry);
        return entry;
    }
};

TEST_F(PriceDialogRules, AMixTakesItsGradeGroupByTheFirstThreeCharactersOfItsName)
{
    // The comparison is exact, without trimming or folding case. "C250" is cut to "C25" and falls
    // in group 2, while " C20" is cut to " C2" and "c20" differs in case, so both end in group 3,
    // the group of whatever does not match.
    const std::pair<const char*, int> cases[] = {
        {"C15混凝土", 1}, {"C20碎石混凝土", 1}, {"C25", 2}, {"C30商品砼", 3}, {"c20混凝土", 3},
        {"C2", 3},        {"", 3},             {"C250", 2}, {" C20", 3}};
    for (const auto& [name, group] : cases)
        EXPECT_EQ(materials::readyMixGroup(QString::fromUtf8(name)), group) << name;
}

TEST_F(PriceDialogRules, TheGroupPricesComeFromRegionZ3OfTheKindAndALaterRecordReplacesAnEarlierOne)
{
    // The code is the group number and picks the place in the result. For kind 2, code 1 is first
    // 300 and then 310, code 2 is 320, and code 3 stays 0 because its only record of that kind
    // belongs to Z8. Code 4 has no place and must not write past the three.
    shPrice(1, 2, 300);
    shPrice(2, 2, 320);
    shPrice(1, 2, 310);  // the later record of code 1
    shPrice(3, 2, 999, QStringLiteral("Z8"));
    shPrice(4, 2, 500);  // no such group
    shPrice(3, 1, 280);  // the other kind
    EXPECT_EQ(materials::LoadReadyMixPrices(mainConn, 2), (materials::ReadyMixPrices{310, 320, 0}));
    EXPECT_EQ(materials::LoadReadyMixPrices(mainConn, 1), (materials::ReadyMixPrices{0, 0, 280}));
}

TEST_F(PriceDialogRules, OnLoadOnlyUnpricedMixesTakeTheListPriceAndAMixPricedAtRateZeroKeepsItsPrice)
{
    // Three states of a mix: no price yet, priced with a rate, and priced at rate 0. The last one
    // guards against taking a zero rate for a missing price.
    const int unpriced = mix(QStringLiteral("C20混凝土"), QStringLiteral("0.00"), QStringLiteral("0.03"), QStringLiteral("0.00"));
    const int priced = mix(QStringLiteral("C25混凝土"), QStringLiteral("412.00"), QStringLiteral("0.03"), QStringLiteral("400.00"));
    const int rateZero = mix(QStringLiteral("C30混凝土"), QStringLiteral("300.00"), QStringLiteral("0"), QStringLiteral("300.00"));
    const int steel = line(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), CJKind::MaterialAC);
    grid::GridModel entry = entryGrid();
    EXPECT_TRUE(entry.isRowHidden(steel));
    // One price for each grade group in order, so the C20 line takes 351.5, and the C25 and C30
    // lines would take 360 and 370 if they were open to change.
    const materials::ReadyMixPrices prices{351.5, 360, 370};

    // The last argument chooses the mode: 0 fills the gaps, 1 overwrites. The list price arrives
    // unformatted, as "351.5" and not "351.50"; two decimals appear only when ApplyMixPrices
    // writes to the materials grid.
    materials::PutSHPrice(entry, prices, 0);
    EXPECT_EQ(entry.text(unpriced, G::TaxIncludedPrice), QStringLiteral("351.5"));
    EXPECT_EQ(entry.text(priced, G::TaxIncludedPrice), QStringLiteral("412.00"));
    EXPECT_EQ(entry.text(rateZero, G::TaxIncludedPrice), QStringLiteral("300.00"));
    // The steel line would fall in group 3 by its name, so only its being no mix keeps the list
    // price out of it.
    EXPECT_EQ(entry.text(steel, G::TaxIncludedPrice), QString());

    // The confirmed ready-mix list overwrites every listed mix, priced or not.
    materials::PutSHPrice(entry, {350, 360, 370}, 1);
    EXPECT_EQ(entry.text(unpriced, G::TaxIncludedPrice), QStringLiteral("350"));
    EXPECT_EQ(entry.text(priced, G::TaxIncludedPrice), QStringLiteral("360"));
    EXPECT_EQ(entry.text(rateZero, G::TaxIncludedPrice), QStringLiteral("370"));
    EXPECT_EQ(entry.text(steel, G::TaxIncludedPrice), QString());
}

TEST_F(PriceDialogRules, TypedMixPricesDifferentAfterFormattingReachTheMaterialsGridWithTheirMarketPrice)
{
    // 350.00 / 1.03 is 339.81 after rounding, so this line is consistent from the start and any
    // change to it would come from the apply step.
    const int same = mix(QStringLiteral("C20混凝土"), QStringLiteral("350.00"), QStringLiteral("0.03"), QStringLiteral("339.81"));
    const int changed = mix(QStringLiteral("C25混凝土"), QStringLiteral("0.00"), QStringLiteral("0.03"), QStringLiteral("0.00"));
    const int steel = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::MaterialAC);
    // A mark can also be stored as -1. Applying with the provisional box ticked rewrites it as 1.
    g().setText(same, G::Provisional, QStringLiteral("-1"));
    // The rows are priced before the entry grid is copied, so that both grids start from the same
    // figures.
    price();
    grid::GridModel entry = entryGrid();
    // 350.004 formats to 350.00, the text already in the grid, so the row counts as unchanged
    // although the typed text differs.
    entry.setText(same, G::TaxIncludedPrice, QStringLiteral("350.004"));
    entry.setText(changed, G::TaxIncludedPrice, QStringLiteral("412"));
    const QString sameMarket = g().text(same, G::MarketPrice);

    // The result lists only the rows whose price changed. For the changed one, 412 / 1.03 gives
    // the market price 400.00, the amount is 2 x 400 = 800.00, and the difference is the same
    // 800.00 because the line began at price 0.
    EXPECT_EQ(materials::ApplyMixPrices(entry, *materials, true), QList<int>{changed});
    EXPECT_EQ(g().text(same, G::TaxIncludedPrice), QStringLiteral("350.00"));
    EXPECT_EQ(g().text(same, G::MarketPrice), sameMarket);
    EXPECT_EQ(g().text(changed, G::TaxIncludedPrice), QStringLiteral("412.00"));
    EXPECT_EQ(g().text(changed, G::MarketPrice), QStringLiteral("400.00"));
    EXPECT_EQ(g().text(changed, G::MarketAmount), QStringLiteral("800.00"));
    EXPECT_EQ(g().text(changed, G::DifferenceAmount), QStringLiteral("800.00"));
    // Every listed mix is marked provisional, changed or not; other lines are not.
    EXPECT_EQ(g().text(same, G::Provisional), QStringLiteral("1"));
    EXPECT_EQ(g().text(changed, G::Provisional), QStringLiteral("1"));
    EXPECT_EQ(g().text(steel, G::Provisional), QString());

    // Unticked, an existing mark stays.
    EXPECT_TRUE(materials::ApplyMixPrices(entry, *materials, false).isEmpty());
    EXPECT_EQ(g().text(same, G::Provisional), QStringLiteral("1"));
}

TEST_F(PriceDialogRules, TheMarketPricesFollowTheEntryInBillModeAndInNormModeOnlyForSummaryKindOne)
{
    // With 2 as the first argument the summary kind has no say, even when it is empty. With 1 only
    // the text "1" gives true, so an empty kind means the market prices do not follow.
    EXPECT_TRUE(materials::MarketPricesFollowEntry(2, QString()));
    EXPECT_TRUE(materials::MarketPricesFollowEntry(2, QStringLiteral("2")));
    EXPECT_TRUE(materials::MarketPricesFollowEntry(1, QStringLiteral("1")));
    EXPECT_FALSE(materials::MarketPricesFollowEntry(1, QStringLiteral("2")));
    EXPECT_FALSE(materials::MarketPricesFollowEntry(1, QString()));
}

TEST_F(PriceDialogRules, TheListShownIsStoredWholeOrNotAtAll)
{
    shPrice(1, 2, 300);
    shPrice(2, 2, 320);
    shPrice(3, 2, 340);
    grid::GridModel list;
    list.setCols(10);
    // Row 0 is the header, so three records make four rows. Column 0 holds the record ID that
    // saving uses to find the record, column 1 the code and column 4 the price.
    materials::LoadSHPrice(list, mainConn, 2);
    ASSERT_EQ(list.rows(), 4);
    EXPECT_EQ(list.text(2, 1), QStringLiteral("2"));
    EXPECT_EQ(list.text(2, 4), QStringLiteral("320"));

    // A row whose record is gone is skipped; the rows after it are written.
    list.setText(1, 4, QStringLiteral("305"));
    // No record has ID 99, so the update for this row touches nothing and record 2 keeps 320.
    list.setText(2, 0, QStringLiteral("99"));
    // Text that is not a number is stored as 0 and does not stop the save.
    list.setText(3, 4, QStringLiteral("abc"));
    materials::SaveSHPrice(list, mainConn);
    EXPECT_EQ(storedPrice(1), 305);
    EXPECT_EQ(storedPrice(2), 320);
    EXPECT_EQ(storedPrice(3), 0);

    // A failure on the way leaves every price as it was.
    mainConn.executeScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON D_SHPrice WHEN NEW.BasePrice = 666"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // Row 1 is written before row 2 hits the trigger. That record 1 still reads 305 and not 310
    // afterwards shows that the updates share one transaction and are rolled back together.
    list.setText(1, 4, QStringLiteral("310"));
    // Points the row at its real record again; with ID 99 the trigger would not fire and nothing
    // would fail.
    list.setText(2, 0, QStringLiteral("2"));
    list.setText(2, 4, QStringLiteral("666"));
    EXPECT_THROW(materials::SaveSHPrice(list, mainConn), db::Error);
    EXPECT_EQ(storedPrice(1), 305);
    EXPECT_EQ(storedPrice(2), 320);
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(mainConn.transactionLevel(), 0);
}

// ---- coefficients -------------------------------------------------------------------------------

materials::CoefficientEntries entries(std::initializer_list<std::pair<int, const char*>> lines)
{
    // Lines not named keep their default entry. The named ones are ticked, so a test has to clear
    // the tick itself to check an unticked box.
    materials::CoefficientEntries e;
    for (const auto& [line, text] : lines)
        e[static_cast<size_t>(line)] = {true, QString::fromUtf8(text)};
    return e;
}

TEST_F(PriceDialogRules, OneCoefficientLineOfHigherPrecedenceRunsAloneElseEachKindLine)
{
    using namespace materials;
    // The cases cover both precedence and activity. A line with the text 0, nothing or no number
    // is inactive and does not block those below it: AllLine at "0" lets LabourLine at 1.5 run.
    // When kind lines run together they come out as labour, material, machine, whatever the order
    // in which they were given.
    struct Case {
        CoefficientEntries e;
        QList<int> chosen;
    } cases[] = {
        {entries({{LabourLine, "1.1"}, {AllLine, "1.2"}}), {AllLine}},
        {entries({{PrincipalLine, "1.1"}, {SelectionLine, "1.2"}, {MachineLine, "2"}}), {PrincipalLine}},
        {entries({{SelectionLine, "1.2"}, {LabourLine, "2"}}), {SelectionLine}},
        {entries({{MachineLine, "2"}, {LabourLine, "1.5"}, {MaterialLine, "0.9"}}), {LabourLine, MaterialLine, MachineLine}},
        {entries({{AllLine, "0"}, {LabourLine, "1.5"}}), {LabourLine}},
        {entries({{AllLine, ""}, {MaterialLine, "x"}}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenCoefficientLines(c.e), c.chosen);
    // An unticked box is inactive, whatever it holds.
    CoefficientEntries unticked = entries({{AllLine, "2"}});
    unticked[AllLine].ticked = false;
    EXPECT_TRUE(ChosenCoefficientLines(unticked).isEmpty());
}

TEST_F(PriceDialogRules, EachLineChangesItsKindsAndTheSelectionTheSameRowsWhicheverWayItWasDragged)
{
    using namespace materials;
    // One line for each kind, in ascending rows, because the results are compared in grid order.
    // The composite belongs to none of the three kind lines and is reached through AllLine or a
    // selection.
    const int labour = line(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), CJKind::Labour);
    const int ab = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::MaterialAB);
    const int mixRow = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::Mix);
    const int composite = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::Composite);
    const int machine = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::Machine);
    const int mainMaterial = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::MainMaterial);
    // The last argument is the code, left empty here. Such a line still counts for MaterialLine
    // but is passed over by AllLine and by a selection.
    const int noCode = line(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), CJKind::MaterialAC, QStringLiteral("1"), QString());
    // Both lines carry the mark that PrincipalLine looks for, yet only the MaterialAB line is
    // returned: the mark alone does not bring in a main material.
    g().setText(ab, G::MainMaterialList, QStringLiteral("1"));
    g().setText(mainMaterial, G::MainMaterialList, QStringLiteral("1"));

    EXPECT_EQ(RowsOfCoefficientLine(g(), LabourLine), QList<int>{labour});
    EXPECT_EQ(RowsOfCoefficientLine(g(), MaterialLine), (QList<int>{ab, mixRow, noCode}));
    EXPECT_EQ(RowsOfCoefficientLine(g(), MachineLine), QList<int>{machine});
    EXPECT_EQ(RowsOfCoefficientLine(g(), AllLine), (QList<int>{labour, ab, mixRow, composite, machine, mainMaterial}));
    EXPECT_EQ(RowsOfCoefficientLine(g(), PrincipalLine), QList<int>{ab});

    // The drag covers composite, machine, mainMaterial and noCode. The main material and the line
    // without a code drop out, which leaves these two.
    const QList<int> selected{composite, machine};
    g().setSelection(composite, G::Name, noCode, G::Name);  // dragged down
    EXPECT_EQ(RowsOfCoefficientLine(g(), SelectionLine), selected);
    // Here the start row lies below the end row. The range has to be put in order first, or a loop
    // from start to end would find no rows.
    g().setSelection(noCode, G::Name, composite, G::Name);  // dragged up
    EXPECT_EQ(RowsOfCoefficientLine(g(), SelectionLine), selected);
    g().setCurrentCell(mainMaterial, G::Name);  // a main material alone
    EXPECT_TRUE(RowsOfCoefficientLine(g(), SelectionLine).isEmpty());
}

TEST_F(PriceDialogRules, CoefficientsMultiplyTheMarketPricesAsTheyStandAndRecomputeTheRows)
{
    using namespace materials;
    EXPECT_FALSE(ApplyCoefficients(*materials, entries({{AllLine, "2"}}))) << "only the header row";

    const int labour = line(QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("100"), CJKind::Labour);
    const int steel = line(QStringLiteral("1"), QStringLiteral("10.05"), QStringLiteral("10.05"), CJKind::MaterialAC);
    // At rate 0 the tax-included price equals the market price, so both read 121.00 below.
    g().setText(labour, G::TaxRate, QStringLiteral("0"));
    price();
    ASSERT_TRUE(ApplyCoefficients(*materials, entries({{LabourLine, "1.1"}})));
    // The second run starts from the result of the first: 100 x 1.1 = 110, then 110 x 1.1 = 121.
    // Applying a coefficient twice therefore multiplies twice. The amount is 2 x 121 = 242, and
    // the difference against the original 2 x 100 is 42.
    ASSERT_TRUE(ApplyCoefficients(*materials, entries({{LabourLine, "1.1"}})));
    EXPECT_EQ(g().text(labour, G::MarketPrice), QStringLiteral("121.00"));
    EXPECT_EQ(g().text(labour, G::TaxIncludedPrice), QStringLiteral("121.00"));
    EXPECT_EQ(g().text(labour, G::MarketAmount), QStringLiteral("242.00"));
    EXPECT_EQ(g().text(labour, G::DifferenceAmount), QStringLiteral("42.00"));
    EXPECT_EQ(g().text(steel, G::MarketPrice), QStringLiteral("10.05"));

    ASSERT_TRUE(ApplyCoefficients(*materials, entries({{MaterialLine, "1.5"}})));
    EXPECT_EQ(g().text(steel, G::MarketPrice), QStringLiteral("15.08"));  // 15.075 rounded half up
    // The tax is added to the rounded market price: 15.08 x 1.13 gives 17.04, while 15.075 x 1.13
    // would give 17.03.
    EXPECT_EQ(g().text(steel, G::TaxIncludedPrice), QStringLiteral("17.04"));
}

TEST_F(PriceDialogRules, AFailingCoefficientRunLeavesTheGridAsItWas)
{
    using namespace materials;
    // This line alone would succeed, 100 x 1e10 being an ordinary number. It stands before the
    // failing one so that the comparison at the end also catches a row changed ahead of the
    // failure.
    line(QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("100"), CJKind::Labour);
    // 1e300 x 1e10 is 1e310, above the largest double of about 1.8e308.
    line(QStringLiteral("1"), QStringLiteral("1e300"), QStringLiteral("1"), CJKind::MaterialAC);
    price();
    const grid::GridModel before = g();
    // The second line's price leaves the range of numbers: the sums overflow.
    EXPECT_ANY_THROW(ApplyCoefficients(*materials, entries({{AllLine, "1e10"}})));
    EXPECT_TRUE(g() == before);
}

// ---- main materials -----------------------------------------------------------------------------

class MainMaterialList : public PriceDialogRules {
protected:
    // Builds two main materials with a labour line between them, so that list rows 1 and 2 do not
    // simply run parallel to the materials rows.
    void SetUp() override
    {
        PriceDialogRules::SetUp();
        tile = line(QStringLiteral("10"), QStringLiteral("50.00"), QStringLiteral("50.00"), CJKind::MainMaterial, QStringLiteral("1"), QStringLiteral("2"));
        g().setText(tile, G::Name, QStringLiteral("瓷砖"));
        g().setText(tile, G::MaterialId, QStringLiteral("702"));
        g().setText(tile, G::TaxIncludedPrice, QStringLiteral("56.50"));
        labour = line(QStringLiteral("2"), QStringLiteral("100"), QStringLiteral("100"), CJKind::Labour);
        // Market price 20.00 against region price 18.00 at quantity 4 gives the difference of 8.00
        // that the saving test expects to vanish.
        pipe = line(QStringLiteral("4"), QStringLiteral("20.00"), QStringLiteral("18.00"), CJKind::MainMaterial, QStringLiteral("1"), QStringLiteral("3"));
        g().setText(pipe, G::Name, QStringLiteral("钢管"));
        g().setText(pipe, G::MaterialId, QStringLiteral("703"));
        g().setText(pipe, G::TaxIncludedPrice, QStringLiteral("22.60"));
        // Pricing comes before the list is filled, because the list keeps the values at load and
        // later judges changes against them.
        price();
        materials::InitZCGrid(list);
        materials::FillZCGrid(list, g());
    }
    // Appends a main-material row to the sub-items sheet and returns its number. Name, record ID
    // and unit price are the three values by which saving decides whether a sheet row follows the
    // materials grid.
    int sheetRow(const QString& name, const QString& id, const QString& unitPrice)
    {
        grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
        const int s = fb.rows();
        fb.setRows(s + 1);
        fb.setText(s, C::RowKind, QStringLiteral("5"));
        fb.setText(s, C::RecordId, id);
        fb.setText(s, C::Name, name);
        fb.setText(s, C::UnitPrice, unitPrice);
        return s;
    }
    grid::GridModel list;
    // Row numbers in the materials grid, not in the list: tile is list row 1, pipe is list row 2,
    // and labour is not listed.
    int tile = 0, labour = 0, pipe = 0;
};

TEST_F(MainMaterialList, ListsTheMainMaterialsInGridOrderWithTheirRowsAndValuesAtLoad)
{
    ASSERT_EQ(list.rows(), 3);
    EXPECT_EQ(list.text(1, Z::Sequence), QStringLiteral("1"));
    EXPECT_EQ(list.text(1, Z::Code), QStringLiteral("2"));
    EXPECT_EQ(list.text(1, Z::Name), QStringLiteral("瓷砖"));
    EXPECT_EQ(list.text(1, Z::Price), QStringLiteral("50.00"));
    // The list remembers the materials row of its line; that is the way back to the grid once rows
    // have been skipped.
    EXPECT_EQ(list.text(1, Z::MaterialsRow), QString::number(tile));
    EXPECT_EQ(list.text(2, Z::MaterialsRow), QString::number(pipe));
    EXPECT_EQ(list.text(2, Z::TaxIncluded), QStringLiteral("22.60"));
    EXPECT_EQ(list.text(0, Z::Name), QStringLiteral("主材名称及规格"));
    EXPECT_TRUE(list.isColHidden(Z::OriginalPrice));
    EXPECT_FALSE(list.isColHidden(Z::TaxRate));
}

TEST_F(MainMaterialList, AnEditedCellTurnsRedAndTheOtherPriceFollows)
{
    // Setting the text alone computes nothing; AfterZCEdit has to be told which column was edited
    // to know which price to derive. Here 60 x 1.13 gives 67.80.
    list.setText(1, Z::Price, QStringLiteral("60"));
    materials::AfterZCEdit(list, 1, Z::Price);
    EXPECT_EQ(list.cellForeColor(1, Z::Price), QColor(255, 0, 0));
    EXPECT_EQ(list.text(1, Z::TaxIncluded), QStringLiteral("67.80"));
    EXPECT_TRUE(materials::isChangedZCRow(list, 1));

    // A name changed and changed back is no change, but its cell stays red.
    list.setText(2, Z::Name, QStringLiteral("焊接钢管"));
    materials::AfterZCEdit(list, 2, Z::Name);
    list.setText(2, Z::Name, QStringLiteral("钢管"));
    materials::AfterZCEdit(list, 2, Z::Name);
    EXPECT_EQ(list.cellForeColor(2, Z::Name), QColor(255, 0, 0));
    EXPECT_FALSE(materials::isChangedZCRow(list, 2));

    // A new rate gives the price through the division; rounded back to the price at load it is no
    // change.
    list.setText(2, Z::TaxRate, QStringLiteral("0.130"));
    materials::AfterZCEdit(list, 2, Z::TaxRate);
    EXPECT_EQ(list.text(2, Z::Price), QStringLiteral("20.00"));
    EXPECT_FALSE(materials::isChangedZCRow(list, 2));
    // Editing the tax-included price works in the same direction: 23.73 / 1.13 = 21.00, which
    // differs from the 20.00 at load, so the row is now changed.
    list.setText(2, Z::TaxIncluded, QStringLiteral("23.73"));
    materials::AfterZCEdit(list, 2, Z::TaxIncluded);
    EXPECT_EQ(list.text(2, Z::Price), QStringLiteral("21.00"));
    EXPECT_TRUE(materials::isChangedZCRow(list, 2));
}

TEST_F(MainMaterialList, ACoefficientOtherThanZeroOrOneMultipliesEveryPrice)
{
    // 1 would alter nothing and 0 would wipe out the prices, so both leave the list untouched.
    materials::MultiplyZCPrices(list, 1);
    materials::MultiplyZCPrices(list, 0);
    EXPECT_EQ(list.text(1, Z::Price), QStringLiteral("50.00"));
    // 50 x 1.05 = 52.50, and with tax 52.50 x 1.13 = 59.325, rounded to 59.33. The cells turn red
    // as after a typed edit.
    materials::MultiplyZCPrices(list, 1.05);
    EXPECT_EQ(list.text(1, Z::Price), QStringLiteral("52.50"));
    EXPECT_EQ(list.text(1, Z::TaxIncluded), QStringLiteral("59.33"));
    EXPECT_EQ(list.text(2, Z::Price), QStringLiteral("21.00"));
    EXPECT_EQ(list.cellForeColor(2, Z::Price), QColor(255, 0, 0));
}

TEST_F(MainMaterialList, PricesRatesAndCoefficientsOutOfRangeAreRefused)
{
    const QString refused = QStringLiteral("数值超出范围，不能输入！");
    // NaN and infinity parse as numbers, so they need refusing as much as values that are too
    // large. The name column takes the same text "1e308" because it is not read as a number.
    const struct {
        int col;
        const char* typed;
        bool refused;
    } cases[] = {
        {Z::Price, "52.5", false},      {Z::Price, "1e308", true},      {Z::Price, "NaN", true},
        {Z::Price, "1e15", true},       {Z::TaxIncluded, "inf", true},  {Z::TaxIncluded, "60", false},
        {Z::TaxRate, "-1", true},       {Z::TaxRate, "0.13", false},    {Z::TaxRate, "1e300", true},
        {Z::Name, "1e308", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(materials::RefusedZCText(list, 1, c.col, QString::fromLatin1(c.typed)), c.refused ? refused : QString())
            << c.col << " " << c.typed;
    // This judges the products and not the coefficient by itself: 50 x 1.05 fits, while 50 x 1e14
    // = 5e15 lies above the 1e15 already refused as a typed price.
    EXPECT_TRUE(materials::ZCPricesInRange(list, 1.05));
    EXPECT_FALSE(materials::ZCPricesInRange(list, 1e14));
}

TEST_F(MainMaterialList, SavingWritesTheChangedRowsWithoutADifferenceAndTheMatchingSheetRowsFollow)
{
    // One row that matches the pipe in name, ID and unit price at load, then one with its own
    // price, one with another name, and one that matches the tile, whose list row is not edited.
    // Only the first may follow.
    const int follows = sheetRow(QStringLiteral("钢管"), QStringLiteral("703"), QStringLiteral("20.00"));
    const int ownPrice = sheetRow(QStringLiteral("钢管"), QStringLiteral("703"), QStringLiteral("25.00"));
    const int otherName = sheetRow(QStringLiteral("钢管DN20"), QStringLiteral("703"), QStringLiteral("20.00"));
    const int tileRow = sheetRow(QStringLiteral("瓷砖"), QStringLiteral("702"), QStringLiteral("50.00"));
    ASSERT_EQ(g().text(pipe, G::DifferenceAmount), QStringLiteral("8.00"));

    // The cells are set without AfterZCEdit, so saving has to find the change from the values
    // themselves and not from the red colour.
    list.setText(2, Z::Name, QStringLiteral("焊接钢管"));
    list.setText(2, Z::Price, QStringLiteral("30"));
    list.setText(2, Z::TaxIncluded, QStringLiteral("33.90"));
    list.setText(2, Z::TaxRate, QStringLiteral("0.135"));
    QList<int> repriced;
    grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
    // Returns the number of list rows written, and calls back with each sheet row it repriced so
    // that the caller can recompute it. The sheet is matched by the old name 钢管, since the new one
    // is not there yet.
    EXPECT_EQ(materials::SaveZCPrice(list, *materials, fb, [&](int s) { repriced << s; }), 1);

    EXPECT_EQ(g().text(pipe, G::Name), QStringLiteral("焊接钢管"));
    EXPECT_EQ(g().text(pipe, G::MarketPrice), QStringLiteral("30.00"));
    // The new price goes into the region price as well as the market price. Both amounts become 4
    // x 30 = 120.00, which is what brings the difference down to zero.
    EXPECT_EQ(g().text(pipe, G::RegionPrice), QStringLiteral("30.00"));
    EXPECT_EQ(g().text(pipe, G::MarketAmount), QStringLiteral("120.00"));
    EXPECT_EQ(g().text(pipe, G::RegionAmount), QStringLiteral("120.00"));
    EXPECT_EQ(g().text(pipe, G::TaxIncludedPrice), QStringLiteral("33.90"));
    // The rate is kept with two decimals, so 0.135 becomes 0.14.
    EXPECT_EQ(g().text(pipe, G::TaxRate), QStringLiteral("0.14"));
    // Compared as numbers, so the check does not depend on how a zero difference is written in the
    // cell.
    EXPECT_EQ(modFuction::LeadingNumber(g().text(pipe, G::PriceDifference)), 0);
    EXPECT_EQ(modFuction::LeadingNumber(g().text(pipe, G::DifferenceAmount)), 0);
    EXPECT_EQ(g().text(tile, G::MarketPrice), QStringLiteral("50.00"));

    EXPECT_EQ(repriced, QList<int>{follows});
    EXPECT_EQ(fb.text(follows, C::Name), QStringLiteral("焊接钢管"));
    EXPECT_EQ(fb.text(follows, C::UnitPrice), QStringLiteral("30.00"));
    EXPECT_EQ(fb.text(follows, C::MaterialPrice), QStringLiteral("30.00"));
    EXPECT_EQ(fb.text(ownPrice, C::UnitPrice), QStringLiteral("25.00"));
    EXPECT_EQ(fb.text(otherName, C::Name), QStringLiteral("钢管DN20"));
    EXPECT_EQ(fb.text(tileRow, C::UnitPrice), QStringLiteral("50.00"));
}

TEST_F(MainMaterialList, WithoutAChangeNothingIsWritten)
{
    const grid::GridModel before = g();
    grid::GridModel& fb = pages->vsfEdit(EditorGrid::SubItems);
    // The callback fails the test if it is called at all, so an unchanged list may not reprice a
    // sheet row either.
    EXPECT_EQ(materials::SaveZCPrice(list, *materials, fb, [](int) { ADD_FAILURE(); }), 0);
    EXPECT_TRUE(g() == before);
}

}  // namespace
