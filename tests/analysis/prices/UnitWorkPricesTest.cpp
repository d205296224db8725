// The information prices of one unit work: the grid listed from its materials grid, its page
// restored by code and name, the coefficient applied again to every priced row, and 设置为市场价
// as a plan over the materials grid and the sheet's main materials, applied whole or not at all.
#include <gtest/gtest.h>

#include "analysis/prices/PricesFixture.h"
#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/UnitWorkPrices.h"
#include "platform/grid/GridFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace analysis::prices;
using namespace pricetest;
namespace C = CJXXJGridColumns;
namespace M = CJGridColumns;
namespace S = SheetColumns;

// The listing takes the kinds AB, AC, BA and ZC and passes over labour (AA) and the machine (AD),
// so seven materials give five rows. Main materials differ from the rest in two ways: their code
// gains the prefix 主材-, and their current market price is shown, while the other rows start with
// an empty one.
TEST(UnitWorkPrices, TheGridListsTheMaterialsMixesAndMainMaterialsOfTheMaterialsGrid)
{
    grid::GridModel g;
    FillCJtoVsf(g, unitWorkMaterials());
    ASSERT_EQ(g.rows(), C::FirstDataRow + 5);
    EXPECT_EQ(g.text(C::CaptionRow, C::Code), QStringLiteral("编码"));
    // The order of these columns is the order of the values in each expected row below, so the two
    // lists have to be changed together.
    const int cols[] = {C::Number, C::Code, C::Name, C::Unit, C::Quantity, C::InfoPrice, C::MarketPrice,
                        C::NormPrice, C::MaterialId, C::Specialty, C::HSCode, C::ListRow};
    // The norm price comes from the base price of the materials grid: 300.00 for the cement, not
    // its market price of 320.00. The last value is the row in the materials grid and jumps from 4
    // to 6, because the machine in row 5 is not listed. The running number in the first column
    // therefore cannot replace it when prices are written back.
    const std::vector<QStringList> expected = {
        {"1", "03010012", "镀锌低碳钢丝", "t", "2.5", "", "", "4.76", "12", "1", "0", "2"},
        {"2", "0401031", "水泥 32.5", "t", "10", "", "", "300.00", "31", "1", "0", "3"},
        {"3", "80210001", "C20现浇混凝土", "t", "3", "", "", "400.00", "801", "1", "0", "4"},
        {"4", "主材-55001", "钢管", "t", "30", "", "12.30", "11.00", "5001", "1", "0", "6"},
        {"5", "主材-55002", "阀门", "t", "4", "", "60.00", "60.00", "5002", "1", "0", "7"},
    };
    for (int i = 0; i < int(expected.size()); ++i) {
        QStringList got;
        for (const int c : cols)
            got << g.text(C::FirstDataRow + i, c);
        EXPECT_EQ(got, expected[size_t(i)]) << i;
    }
}

// Labour, machine and the kind CA are all left out of the listing. An empty listing is still a
// valid input for the plan: it succeeds with nothing to write instead of reporting an error.
TEST(UnitWorkPrices, AUnitWorkWithoutListedKindsShowsTheCaptionRowAlone)
{
    grid::GridModel m = antest::emptyMaterials();
    material(m, "00010010", "综合工日", "12", "0", "118.00", "118.00", "1", "AA");
    material(m, "990101", "推土机", "1", "0", "800.00", "800.00", "901", "AD");
    material(m, "90001", "复合材料", "1", "0", "5.00", "5.00", "9", "CA");
    grid::GridModel g;
    FillCJtoVsf(g, m);
    EXPECT_EQ(g.rows(), C::FirstDataRow);
    const MarketPricePlan plan = planMarketPrices(g, m, antest::emptySheet(), false);
    EXPECT_TRUE(plan.ok());
    EXPECT_TRUE(plan.materials.empty());
}

// The page comes back by code value and exact name; rows the page lacks keep the listing.
TEST(UnitWorkPrices, ThePageIsRestoredByCodeValueAndExactName)
{
    QTemporaryDir dir;
    grid::GridModel page;
    setupInfoPriceGrid(page);
    page.setRows(C::FirstDataRow + 4);
    // Each row holds code, name, information price, inquiry price and market price. Two of the
    // stored market prices carry 5 % on top (5.10 x 1.05 gives 5.36, 420.00 x 1.05 gives 441.00),
    // so the checks below can tell a market price worked out again from one copied off the page.
    const std::vector<std::array<const char*, 5>> stored = {
        {"3010012", "镀锌低碳钢丝", "5.10", "", "5.36"},    // code 03010012 by its value
        {"0401031", "水泥 32.5 ", "350.00", "", "350.00"},  // a blank more: another name
        {"80210001", "C20现浇混凝土", "", "420.00", "441.00"},
        {"主材-55002", "阀门", "66.00", "", "66.00"},
    };
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 5; ++k)
            page.setText(C::FirstDataRow + i, std::array{C::Code, C::Name, C::InfoPrice, C::InquiryPrice, C::MarketPrice}[size_t(k)],
                         QString::fromUtf8(stored[size_t(i)][size_t(k)]));
    // The source of the prices is kept in a cell of the fixed row, outside the data rows.
    // Restoring has to hand it back through the out parameter and also put it into the listed
    // grid.
    page.setText(C::FixedRow, C::SourceText, QStringLiteral("/信息价/济南.sxxj"));
    const QString path = dir.filePath(QStringLiteral("CJXXJ"));
    ASSERT_TRUE(grid::GridFile::save(page, path));

    grid::GridModel g;
    FillCJtoVsf(g, unitWorkMaterials());
    QString source, error;
    ASSERT_TRUE(restoreInfoPricePage(g, path, &source, &error)) << error.toStdString();
    EXPECT_EQ(source, QStringLiteral("/信息价/济南.sxxj"));
    EXPECT_EQ(g.text(C::FixedRow, C::SourceText), source);
    const auto prices = [&](const char* name) {
        const int r = rowOfName(g, QString::fromUtf8(name));
        return QStringList{g.text(r, C::InfoPrice), g.text(r, C::InquiryPrice), g.text(r, C::Coefficient), g.text(r, C::MarketPrice)};
    };
    // The market price is 5.10 and not the stored 5.36: it is built again from the information
    // price with a coefficient amount of 0.
    EXPECT_EQ(prices("镀锌低碳钢丝"), (QStringList{"5.10", "", "0", "5.10"}));
    // The code matches but the stored name ends in a blank, so the row stays as listed and 350.00
    // is dropped. Such a miss does not make the restore fail.
    EXPECT_EQ(prices("水泥 32.5"), (QStringList{"", "", "", ""}));
    // With no information price on the page, the inquiry price is the base of the market price.
    EXPECT_EQ(prices("C20现浇混凝土"), (QStringList{"", "420.00", "0", "420.00"}));
    EXPECT_EQ(prices("阀门"), (QStringList{"66.00", "", "0", "66.00"}));
    EXPECT_EQ(prices("钢管"), (QStringList{"", "", "", "12.30"}));  // the listing's market price
}

// A page that exists but cannot be read is an error that names the file, while a page that does
// not exist counts as success. A unit work whose prices were never saved must open without a
// message.
TEST(UnitWorkPrices, ADamagedPageIsNamedAndTheListingStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CJXXJ"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no grid file here");
    f.close();
    grid::GridModel g;
    FillCJtoVsf(g, unitWorkMaterials());
    // A full copy, so that the comparison below also catches a restore that changed some cells
    // before it failed.
    const grid::GridModel listed = g;
    QString source, error;
    EXPECT_FALSE(restoreInfoPricePage(g, path, &source, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("CJXXJ"))) << error.toStdString();
    EXPECT_TRUE(g == listed);
    // No page: nothing to restore, nothing said.
    EXPECT_TRUE(restoreInfoPricePage(g, dir.filePath(QStringLiteral("none")), &source, &error));
}

// A change of the coefficient reaches every row that carries a price, old ones too.
TEST(UnitWorkPrices, TheCoefficientIsAppliedAgainToEveryPricedRow)
{
    grid::GridModel g;
    FillCJtoVsf(g, unitWorkMaterials());
    const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    const int cement = rowOfName(g, QStringLiteral("水泥 32.5"));
    const int concrete = rowOfName(g, QStringLiteral("C20现浇混凝土"));
    const int pipe = rowOfName(g, QStringLiteral("钢管"));
    g.setText(wire, C::InfoPrice, QStringLiteral("100"));
    // Entered at 5 % on purpose: the 10 % below must replace that amount and be taken from the
    // price itself. Added on top of the old market price of 105.00 it would give 115.50 instead of
    // 110.00.
    ASSERT_TRUE(enterPrice(g, wire, C::InfoPrice, 0.05));
    g.setText(cement, C::InquiryPrice, QStringLiteral("300"));
    ASSERT_TRUE(enterPrice(g, cement, C::InquiryPrice, 0.05));
    g.setText(concrete, C::MarketPrice, QStringLiteral("405.00"));  // typed by hand: no price of its own
    // The return value counts the rows that were priced again. Wire and cement carry an
    // information or inquiry price; concrete and pipe have a market price alone, which gives the
    // coefficient no base, so they are neither counted nor changed.
    EXPECT_EQ(applyCoefficient(g, 0.10), 2);
    EXPECT_EQ((QStringList{g.text(wire, C::Coefficient), g.text(wire, C::MarketPrice)}), (QStringList{"10.00", "110.00"}));
    EXPECT_EQ((QStringList{g.text(cement, C::Coefficient), g.text(cement, C::MarketPrice)}), (QStringList{"30.00", "330.00"}));
    EXPECT_EQ(g.text(concrete, C::MarketPrice), QStringLiteral("405.00"));
    EXPECT_EQ(g.text(pipe, C::MarketPrice), QStringLiteral("12.30"));
    // A coefficient of 0 still runs over both rows and counts them. It takes the surcharge off
    // again, 110.00 back to 100.00, and leaves 0.00 as the amount.
    EXPECT_EQ(applyCoefficient(g, 0), 2);
    EXPECT_EQ((QStringList{g.text(wire, C::Coefficient), g.text(wire, C::MarketPrice)}), (QStringList{"0.00", "100.00"}));
}

// What each listed row gives the materials grid, with and without 含税.
TEST(UnitWorkPrices, ThePlanWritesEveryRowWithAMarketPrice)
{
    // The planned price is the figure of the grid brought to two decimals, so 412.5 becomes
    // 412.50. With 含税 it stays tax-included here, 5.65 and not 5.00; the tax is taken off later,
    // when the editor reprices the row.
    struct Case {
        const char* name;
        bool taxIncluded;
        const char* info;
        const char* market;  // column 9 before the plan
        int expectedRow;     // -1: not in the plan
        const char* price;
    } cases[] = {
        {"镀锌低碳钢丝", false, "5.00", "5.00", 2, "5.00"},
        {"镀锌低碳钢丝", true, "5.65", "5.65", 2, "5.65"},
        {"水泥 32.5", false, "", "", -1, ""},               // no market price: left alone
        {"C20现浇混凝土", false, "", "412.5", 4, "412.50"},  // typed by hand
        {"钢管", false, "", "12.30", -1, ""},                // still its listed price
        {"钢管", true, "", "12.30", -1, ""},                 // ... which 含税 must not take as tax-included
        {"钢管", true, "13.90", "13.90", 6, "13.90"},
    };
    for (const Case& c : cases) {
        const grid::GridModel m = unitWorkMaterials();
        grid::GridModel g;
        FillCJtoVsf(g, m);
        const int r = rowOfName(g, QString::fromUtf8(c.name));
        g.setText(r, C::InfoPrice, QString::fromLatin1(c.info));
        g.setText(r, C::MarketPrice, QString::fromLatin1(c.market));
        // The empty sheet limits this test to the materials part of the plan; the sheet rows have
        // a test of their own.
        const MarketPricePlan plan = planMarketPrices(g, m, antest::emptySheet(), c.taxIncluded);
        ASSERT_TRUE(plan.ok()) << c.name;
        // For an expected row of -1 the whole plan must be empty, not just free of the named
        // material. That holds because the untouched pipe and valve, which do show a market price,
        // stay out of the plan as well.
        std::vector<int> rows;
        QString price;
        for (const auto& p : plan.materials)
            if (p.row == c.expectedRow || c.expectedRow < 0) {
                rows.push_back(p.row);
                price = p.price;
            }
        if (c.expectedRow < 0) {
            EXPECT_TRUE(plan.materials.empty()) << c.name << " " << c.taxIncluded;
        } else {
            ASSERT_EQ(rows.size(), 1u) << c.name;
            EXPECT_EQ(price, QString::fromLatin1(c.price)) << c.name;
        }
    }
}

// The listing remembers rows by number, and the materials grid may have changed since. The number
// is therefore checked again while planning, and a row that fails the check is left out without an
// error.
TEST(UnitWorkPrices, ARowNumberThatIsNoLongerARowOfTheMaterialsIsSkipped)
{
    const grid::GridModel m = unitWorkMaterials();
    grid::GridModel g;
    FillCJtoVsf(g, m);
    const int r = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    g.setText(r, C::MarketPrice, QStringLiteral("5.00"));
    // The materials occupy rows 1 to 7. The four values are the heading row, a row past the end, a
    // negative row and a number too large for an int, which must not turn into some valid row on
    // conversion.
    for (const char* row : {"0", "99", "-3", "1e30"}) {
        g.setText(r, C::ListRow, QString::fromLatin1(row));
        EXPECT_TRUE(planMarketPrices(g, m, antest::emptySheet(), false).materials.empty()) << row;
    }
}

// Taking the tax off divides by 1 + rate, which is 0 for a rate of -1. Without 含税 there is no such
// division, so the same materials give a valid plan.
TEST(UnitWorkPrices, ATaxRateOfMinusOneStopsThePlanWithTaxIncludedPrices)
{
    grid::GridModel m = unitWorkMaterials();
    m.setText(3, M::TaxRate, QStringLiteral("-1"));
    grid::GridModel g;
    FillCJtoVsf(g, m);
    // The wire in row 2 has a normal rate and comes before the cement in row 3. It must still be
    // missing from the failed plan, so that no caller can apply a part of it.
    g.setText(rowOfName(g, QStringLiteral("镀锌低碳钢丝")), C::MarketPrice, QStringLiteral("5.00"));
    g.setText(rowOfName(g, QStringLiteral("水泥 32.5")), C::MarketPrice, QStringLiteral("330.00"));
    const MarketPricePlan taxed = planMarketPrices(g, m, antest::emptySheet(), true);
    EXPECT_FALSE(taxed.ok());
    EXPECT_TRUE(taxed.error.contains(QStringLiteral("水泥 32.5"))) << taxed.error.toStdString();
    EXPECT_TRUE(taxed.materials.empty());
    EXPECT_TRUE(planMarketPrices(g, m, antest::emptySheet(), false).ok());
}

// The sheet's main-material rows by code value and exact name, at the tax-excluded price.
TEST(UnitWorkPrices, MainMaterialPricesGoIntoEverySheetRowOfTheSameMaterial)
{
    // In the sheet the pipe stands in rows 3 and 5 and the valve in row 7. Row 6 has the valve's
    // code with the pipe's name, so it matches neither; comparing by code or by name alone would
    // write a price into it.
    const grid::GridModel m = unitWorkMaterials();
    const grid::GridModel sheet = sheetWithMainMaterials();
    struct Case {
        bool taxIncluded;
        const char* pipe;   // 钢管's market price in the grid
        const char* valve;  // 阀门's
        std::vector<std::pair<int, const char*>> rows;
    } cases[] = {
        {false, "13.00", "60.00", {{3, "13.00"}, {5, "13.00"}}},        // 阀门 at its norm price: not written
        {false, "13.00", "65.00", {{7, "65.00"}, {3, "13.00"}, {5, "13.00"}}},
        {true, "14.69", "60.00", {{3, "13.00"}, {5, "13.00"}}},         // 14.69 / 1.13
        {false, "0", "60.00", {}},
        {false, "11.00", "60.00", {}},                                   // the norm price
    };
    for (const Case& c : cases) {
        grid::GridModel g;
        FillCJtoVsf(g, m);
        const int pipe = rowOfName(g, QStringLiteral("钢管"));
        const int valve = rowOfName(g, QStringLiteral("阀门"));
        // Information and market price are set to the same figure, as an entry at a coefficient of
        // 0 would leave them.
        g.setText(pipe, C::InfoPrice, QString::fromLatin1(c.pipe));
        g.setText(pipe, C::MarketPrice, QString::fromLatin1(c.pipe));
        g.setText(valve, C::InfoPrice, QString::fromLatin1(c.valve));
        g.setText(valve, C::MarketPrice, QString::fromLatin1(c.valve));
        const MarketPricePlan plan = planMarketPrices(g, m, sheet, c.taxIncluded);
        ASSERT_TRUE(plan.ok());
        std::vector<std::pair<int, QString>> got;
        for (const auto& p : plan.sheetRows)
            got.push_back({p.row, p.price});
        std::vector<std::pair<int, QString>> expected;
        for (const auto& [row, price] : c.rows)
            expected.push_back({row, QString::fromLatin1(price)});
        // The order is compared too: the valve, listed after the pipe, has its sheet row planned
        // first, while the rows of one material run downwards. In the 含税 case the valve at 60.00
        // stays out although 60.00 / 1.13 is 53.10, so the norm price is compared with the figure
        // shown in the grid, before the tax is taken off.
        EXPECT_EQ(got, expected) << c.pipe << " " << c.valve << " " << c.taxIncluded;
    }
}

TEST(UnitWorkPrices, ThePlanIsAppliedThroughTheEditorAndMarksTheUnitWorkChanged)
{
    WritingEditor editor;
    editor.materials = unitWorkMaterials();
    editor.subItems = sheetWithMainMaterials();
    // The fake editor reprices the row its cursor is on, so applying the plan has to move the
    // cursor to each planned row first. Starting on row 1, which is not in the plan, makes a
    // cursor left behind visible at the end.
    editor.materials.setCurrentCell(1, M::Name);
    grid::GridModel g;
    FillCJtoVsf(g, editor.materials);
    const int wire = rowOfName(g, QStringLiteral("镀锌低碳钢丝"));
    const int pipe = rowOfName(g, QStringLiteral("钢管"));
    g.setText(wire, C::InfoPrice, QStringLiteral("5.65"));
    g.setText(wire, C::MarketPrice, QStringLiteral("5.65"));
    g.setText(pipe, C::InfoPrice, QStringLiteral("14.69"));
    g.setText(pipe, C::MarketPrice, QStringLiteral("14.69"));
    const MarketPricePlan plan = planMarketPrices(g, editor.materials, editor.subItems, true);
    QString error;
    ASSERT_TRUE(applyMarketPricePlan(plan, editor, &error)) << error.toStdString();
    EXPECT_EQ(editor.materials.text(2, M::TaxIncludedPrice), QStringLiteral("5.65"));
    // 5.65 / 1.13. The plan's price goes into the tax-included column and the editor derives the
    // market price from it; the pipe likewise gets 14.69 / 1.13 = 13.00.
    EXPECT_EQ(editor.materials.text(2, M::MarketPrice), QStringLiteral("5.00"));
    EXPECT_EQ(editor.materials.text(6, M::MarketPrice), QStringLiteral("13.00"));
    EXPECT_EQ(editor.repricedMaterials, (std::vector<int>{2, 6}));
    EXPECT_EQ(editor.repricedSheetRows, (std::vector<int>{3, 5}));
    for (const int row : {3, 5}) {
        // The editor's sheet repricing fills in just the amount, so both price columns must have
        // been written by the plan itself, and before that call: the amount of row 3 is 30 x 13.00
        // = 390.00.
        EXPECT_EQ(editor.subItems.text(row, S::UnitPrice), QStringLiteral("13.00"));
        EXPECT_EQ(editor.subItems.text(row, S::MaterialPrice), QStringLiteral("13.00"));
    }
    EXPECT_EQ(editor.subItems.text(3, S::Amount), QStringLiteral("390.00"));
    // The change is marked once for the whole plan, not once per row.
    EXPECT_EQ(editor.changes, 1);
    EXPECT_EQ(editor.materials.row(), 1);  // the editor's cursor back where it stood
}

// A step that fails leaves the unit work as it was: no half-set rows.
TEST(UnitWorkPrices, AFailingRowPutsTheWholeUnitWorkBack)
{
    WritingEditor editor;
    editor.materials = unitWorkMaterials();
    editor.subItems = sheetWithMainMaterials();
    // Both grids are copied before the plan runs, because a failure among the materials must leave
    // the sheet untouched as well.
    const grid::GridModel materialsBefore = editor.materials;
    const grid::GridModel sheetBefore = editor.subItems;
    grid::GridModel g;
    FillCJtoVsf(g, editor.materials);
    for (const char* name : {"镀锌低碳钢丝", "水泥 32.5", "钢管"}) {
        const int r = rowOfName(g, QString::fromUtf8(name));
        g.setText(r, C::InfoPrice, QStringLiteral("20"));
        g.setText(r, C::MarketPrice, QStringLiteral("20"));
    }
    // The plan writes rows 2, 3 and 6 in this order. When row 3 is refused, the wire in row 2
    // already has its new price, so the test shows a real restore and not merely an early stop.
    editor.refuseRow = 3;  // 水泥, the second row written
    const MarketPricePlan plan = planMarketPrices(g, editor.materials, editor.subItems, false);
    ASSERT_EQ(plan.materials.size(), 3u);
    QString error;
    EXPECT_FALSE(applyMarketPricePlan(plan, editor, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("水泥 32.5"))) << error.toStdString();
    EXPECT_TRUE(editor.materials == materialsBefore);
    EXPECT_TRUE(editor.subItems == sheetBefore);
    // A plan that was put back must not mark the unit work as changed.
    EXPECT_EQ(editor.changes, 0);

    // An editor gone, or one whose grids cannot be written, is told and nothing runs.
    editor.refuseRow = -1;
    editor.living = false;
    EXPECT_FALSE(applyMarketPricePlan(plan, editor, &error));
    EXPECT_TRUE(editor.materials == materialsBefore);
}

// Station files averaged per code and merged in one step, as 导入... does with several files:
// codes listed by some files only, a code twice in one file, the last rows, a price of 0, and the
// fallback to the norm price; the same grid as averaging first and merging the average.
TEST(UnitWorkPrices, SeveralStationFilesAveragePerCodeAndFallBackToTheNormPrice)
{
    QTemporaryDir dir;
    // Writes one station file with a heading row and the given code and price pairs, and returns
    // its path.
    const auto stationFile = [&](const char* name, const std::vector<std::pair<const char*, const char*>>& rows) {
        grid::GridModel g;
        g.setCols(13);
        g.setRows(1 + int(rows.size()));
        g.setFixedRows(1);
        for (int r = 0; r < int(rows.size()); ++r) {
            g.setText(r + 1, StationColumns::Code, QString::fromLatin1(rows[size_t(r)].first));
            g.setText(r + 1, StationColumns::Price, QString::fromLatin1(rows[size_t(r)].second));
        }
        const QString path = dir.filePath(QString::fromUtf8(name));
        // EXPECT and not ASSERT, since the lambda returns a value and a fatal assertion can only
        // be used where the function returns void.
        EXPECT_TRUE(grid::GridFile::save(g, path));
        return path;
    };
    // Codes are compared by value, so 3010012 and 03010012 are one material. In the second file 6
    // therefore counts and 99 does not; taking both would raise the average of the wire from 6.00
    // to 29.25.
    const QStringList files{
        stationFile("一.sxxj", {{"3010012", "5"}, {"401031", "300"}, {"80210001", "0"}}),
        stationFile("二.SXXJ", {{"03010012", "6"}, {"3010012", "99"}, {"401031", "310"}}),  // its first row of a code counts
        stationFile("三.sxxj", {{"401031", "320"}, {"3010012", "7"}}),                        // the last row counts too
    };
    grid::GridModel g;
    FillCJtoVsf(g, unitWorkMaterials());
    struct Row {
        const char* name;
        QStringList prices;  // information, inquiry, coefficient amount, market price at 10 %
    } expected[] = {
        {"镀锌低碳钢丝", {"6.00", "", "0.60", "6.60"}},        // (5 + 6 + 7) / 3
        {"水泥 32.5", {"310.00", "", "31.00", "341.00"}},      // (300 + 310 + 320) / 3
        {"C20现浇混凝土", {"", "400.00", "40.00", "440.00"}},  // 0 in the one file: its norm price
        {"钢管", {"", "", "", "12.30"}},                       // a main material: untouched
    };
    // Copied before the merge, so that the two-step way below starts from the same listing.
    grid::GridModel stepwise = g;
    QString error;
    int matched = 0;
    ASSERT_TRUE(mergeStationFiles(g, files, 0.10, &error, &matched)) << error.toStdString();
    // Wire, cement and concrete. The concrete counts as matched although its price of 0 is
    // replaced by the norm price, which goes into the inquiry column and not the information
    // column.
    EXPECT_EQ(matched, 3);
    for (const Row& row : expected) {
        const int r = rowOfName(g, QString::fromUtf8(row.name));
        EXPECT_EQ((QStringList{g.text(r, C::InfoPrice), g.text(r, C::InquiryPrice), g.text(r, C::Coefficient), g.text(r, C::MarketPrice)}),
                  row.prices)
            << row.name;
    }
    grid::GridModel average;
    ASSERT_TRUE(averageStationFiles(files, average, &error));
    mergeStationFile(stepwise, average, 0.10);
    EXPECT_TRUE(stepwise == g);

    // A file that cannot be read: named, and the grid as it was.
    const grid::GridModel before = g;
    QFile junk(dir.filePath(QStringLiteral("坏.sxxj")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no grid");
    junk.close();
    // The readable file comes first, so the grid may not be touched until all files have been
    // read. It already holds merged prices here, and those must survive the failure.
    EXPECT_FALSE(mergeStationFiles(g, {files[0], junk.fileName()}, 0.10, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("坏.sxxj"))) << error.toStdString();
    EXPECT_TRUE(g == before);
}

}  // namespace
