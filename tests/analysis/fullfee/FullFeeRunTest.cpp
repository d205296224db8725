// The full-fee runs: fee sheets and class sheets read, measure and template rates, the run by
// bill item over a small unit work (spread, sections, removals, totals) and the run by norm
// (class choice, base letters, totals, refusals).
#include "analysis/fullfee/FullFeeRun.h"

#include "../AnalysisFixture.h"
#include "FullFeeFixture.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/fees/FeeTab.h"

#include <gtest/gtest.h>

using namespace analysis::fullfee;
using antest::addRow;
using antest::Row;
using fftest::feeGrid;
namespace S = SheetColumns;
namespace F = FullFeeColumns;

namespace {

// The sheet used by most runs: direct costs, 5 % regulatory fees, 10 % VAT, the total.
grid::GridModel standardFees()
{
    return feeGrid({{"分部分项工程费", "", "A", "0"},
                    {"措施及其他项目费", "", "B", "0"},
                    {"规费", "5%", "1+2", "0"},
                    {"增值税", "10%", "1+2+3", "0"},
                    {"工程造价", "", "1+2+3+4", "0"}});
}

int rowNamed(const grid::GridModel& g, const QString& name, int from = 1)
{
    for (int r = from; r < g.rows(); ++r)
        if (g.text(r, S::Name) == name)
            return r;
    return -1;
}

void setCells(grid::GridModel& g, int row, std::initializer_list<std::pair<int, const char*>> cells)
{
    for (const auto& [c, t] : cells)
        g.setText(row, c, QString::fromUtf8(t));
}

}  // namespace

// ---- fee sheets --------------------------------------------------------------------------------

TEST(FullFeeSheets, TheRegulatoryAndVatRowsAreFoundAndTooLongASheetIsNamed)
{
    FeeSheetRows rows;
    QString error;
    ASSERT_TRUE(LoadFYinfo(feeGrid({{"规费", "5%", "A", "0"}, {"规费及增值税", "", "1", "0"}, {"增值税", "9%", "1", "0"}, {"合计", "", "1+2+3", "0"}}),
                           QStringLiteral("FY"), rows, &error));
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.regulatoryRow, 2);  // the later one; 规费 wins over 增值税
    EXPECT_EQ(rows.vatRow, 3);
    EXPECT_DOUBLE_EQ(rows.rows[0].Rate, 0.05);  // the fee grid's row rule
    EXPECT_EQ(rows.rows[3].Formula, QStringLiteral("1+2+3"));

    grid::GridModel tooLong = feeGrid({});
    tooLong.setRows(62);
    rows.rows.assign(1, {});
    EXPECT_FALSE(LoadFYinfo(tooLong, QStringLiteral("FY3"), rows, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("FY3"))) << error.toStdString();
    EXPECT_EQ(rows.count(), 1);  // as it was
}

TEST(FullFeeSheets, OnlyFyFollowedByDigitsIsAClassSheetTakenInNameOrder)
{
    const std::pair<const char*, int> cases[] = {{"FY", 0}, {"FY1", 1}, {"FY12", 12}, {"FY_HZ", 0}, {"FYx", 0}, {"FY2a", 0}, {"FY26", 26}};
    for (const auto& [name, slot] : cases)
        EXPECT_EQ(classSheetSlot(QString::fromUtf8(name)), slot) << name;

    const auto page = [](const char* name, int rows) {
        FeePage p;
        p.name = QString::fromUtf8(name);
        p.grid = feeGrid({});
        for (int i = 1; i <= rows; ++i) {
            p.grid.setRows(i + 1);
            p.grid.setText(i, 2, p.name);
            p.grid.setText(i, 6, QStringLiteral("A"));
        }
        return p;
    };
    const ClassSheets sheets = LoadDEFYinfo({page("FY10", 2), page("FY_HZ", 3), page("FY26", 2), page("FY2", 1), page("FY1", 3)});
    EXPECT_EQ(sheets.slot[1].count(), 3);
    EXPECT_EQ(sheets.slot[1].rows[0].Name, QStringLiteral("FY1"));  // FY_HZ takes no slot
    EXPECT_EQ(sheets.slot[2].count(), 0);                           // a single fee row is no class sheet
    EXPECT_EQ(sheets.slot[10].count(), 2);                          // read after FY26 was skipped
    ASSERT_EQ(sheets.skipped.size(), 1);
    EXPECT_TRUE(sheets.skipped[0].contains(QStringLiteral("FY26")));
}

// ---- rates -----------------------------------------------------------------------------------

TEST(FullFeeRates, TheRateFieldFollowsTheSpecialtyAndItem84TakesItsFixedRates)
{
    const auto record = [](long system, long id, const char* base, std::initializer_list<std::pair<const char*, const char*>> fields) {
        CsfRecord r;
        r.system = system;
        r.id = id;
        r.base = QString::fromUtf8(base);
        for (const auto& [n, t] : fields)
            r.fields.emplace_back(QString::fromUtf8(n), QString::fromUtf8(t));
        return r;
    };
    const std::vector<CsfRecord> records = {
        record(1, 10, "Z", {{"FL1", "1.5"}, {"FL2", "2"}, {"SZFL3", "7"}, {"RGFL", "25"}, {"JXFL", ""}}),
        record(4, 84, "R", {{"FL1", "3"}, {"FL2", "3"}, {"SZFL3", "9"}, {"RGFL", "20"}, {"JXFL", "10"}}),
    };
    struct Case {
        long specialty, subKind, projectClass, feeFile;
        double rate1, rate84;
    } cases[] = {
        {1, 3, 2, 2, 0.02, 0.03},     // FL + class for every specialty's items
        {4, 3, 1, 1, 0.07, 0.09},     // municipal: SZFL + sub-kind, item 84 too with fee file 1
        {4, 3, 1, 2, 0.07, 0.0098},   // fee file 2: item 84's fixed rate
        {4, 3, 1, 3, 0.07, 0.0069},
    };
    for (const Case& c : cases) {
        RateTables t;
        QString error;
        UnitWorkCodes codes{c.specialty, 0, c.subKind, c.projectClass, c.feeFile};
        ASSERT_TRUE(LoadCSFL(records, codes, t, &error)) << error.toStdString();
        EXPECT_EQ(t.count[1], 1);
        EXPECT_NEAR(t.measure[1][1].rate, c.rate1, 1e-12) << c.specialty << c.feeFile;
        EXPECT_NEAR(t.measure[4][1].rate, c.rate84, 1e-12) << c.specialty << c.feeFile;
        EXPECT_DOUBLE_EQ(t.measure[1][1].labour, 0.25);
        EXPECT_DOUBLE_EQ(t.measure[1][1].machine, 0.0);  // empty counts as 0
        EXPECT_EQ(t.measure[1][1].base, QStringLiteral("Z"));
    }
    // A sub-kind outside 1..8 keeps the field's value for item 84.
    RateTables t;
    QString error;
    EXPECT_FALSE(LoadCSFL(records, UnitWorkCodes{4, 0, 9, 1, 2}, t, &error));  // no field SZFL9
    EXPECT_TRUE(error.contains(QStringLiteral("SZFL9"))) << error.toStdString();
    EXPECT_FALSE(LoadCSFL(records, UnitWorkCodes{1, 0, 0, 0, 0}, t, &error));  // class 0: no FL0
    EXPECT_TRUE(error.contains(QStringLiteral("FL0")));

    std::vector<CsfRecord> many(13, record(2, 1, "R", {{"FL1", "1"}}));
    EXPECT_FALSE(LoadCSFL(many, UnitWorkCodes{1, 0, 0, 1, 0}, t, &error));
    many.pop_back();
    EXPECT_TRUE(LoadCSFL(many, UnitWorkCodes{1, 0, 0, 1, 0}, t, &error));
    EXPECT_EQ(t.count[2], 12);
}

TEST(FullFeeRates, TemplateRatesReadWithAndWithoutPercentMissingGivesZero)
{
    std::array<grid::GridModel, 6> templates;
    templates[1] = feeGrid({{"管理费", "25.6%", "A", "1"}, {"利润", "12%", "A", "2"}, {"利润", "15%", "A", "2"}});
    templates[3] = feeGrid({{"管理费", "0.3", "A", "1"}});
    RateTables t;
    t.management[2] = 9;  // an earlier value is not kept
    LoadQFRate(templates, t);
    EXPECT_DOUBLE_EQ(t.management[1], 0.256);
    EXPECT_DOUBLE_EQ(t.profit[1], 0.15);
    EXPECT_DOUBLE_EQ(t.management[3], 0.3);
    EXPECT_DOUBLE_EQ(t.management[2], 0.0);
    EXPECT_DOUBLE_EQ(t.profit[5], 0.0);
}

// ---- the run by bill item ----------------------------------------------------------------------

class BillRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A building bill with one norm, then the sheet's total row. The bill's management fee and
        // profit are those of its composite price, 10 % each of its base labour 20 per unit; its
        // fee base (column 15) is the base total a building bill carries there.
        addRow(sub, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3", .quantity = "10",
                        .cLabour = "10", .cMaterial = "25", .cMachine = "5", .management = "2.00", .profit = "2.00",
                        .unitPrice = "44"});
        setCells(sub, 1, {{S::FeeBase, "30"}});
        addRow(sub, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .unit = "m3", .quantity = "10", .unitPrice = "5"});
        setCells(sub, 2, {{S::BaseAmount, "300"}, {S::BaseLabourAmount, "200"}});
        addRow(sub, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
        // A rate-based measure item (type 100) and a priced one.
        addRow(cs, Row{.level = "0", .kind = "0", .code = "011701001001", .name = "安全文明施工", .unit = "项", .quantity = "1",
                       .management = "1", .profit = "2", .unitPrice = "30"});
        setCells(cs, 1, {{F::MeasureType, "100"}});
        addRow(cs, Row{.level = "0", .kind = "0", .code = "011702001001", .name = "脚手架", .unit = "项", .quantity = "1",
                       .management = "3.00", .profit = "5.00", .unitPrice = "200"});
        qt.setCols(8);
        qt.setRows(6);
        qt.setText(1, 5, QStringLiteral("1000"));
        fy = standardFees();
        in.subItems = &sub;
        in.measures = &cs;
        in.otherItems = &qt;
        in.fees = &fy;
        in.billSpec = 1;
        in.codes.specialty = 1;
        in.rates.count[1] = 2;
        in.rates.measure[1][1] = {QStringLiteral("R"), 0.02, 0.25, 0};
        in.rates.measure[1][2] = {QStringLiteral("Z"), 0.01, 0, 0};
        in.rates.management[1] = 0.1;
        in.rates.profit[1] = 0.1;
        in.options.hideZero = true;
    }
    grid::GridModel sub = antest::emptySheet(), cs = antest::emptySheet(), qt, fy;
    BillRunInput in;
};

TEST_F(BillRun, EveryBillGetsItsFullFeeUnitPriceAndTheTableItsSectionsAndTotals)
{
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    EXPECT_EQ(r.subItemEndRow, 3);
    // The bill: its measure fees on its norm's bases per unit as the measure sheet charges them,
    // X = 20 (base labour, item R) x 2 % + 30 (base total, item Z) x 1 %; its own management fee
    // and profit (4.00) and those on the labour part of X, 20 x 2 % x 25 % x (10 % + 10 %).
    const int bill = rowNamed(g, QStringLiteral("挖土方"));
    ASSERT_EQ(bill, 1);
    EXPECT_EQ(g.text(bill, F::MeasureFee), QStringLiteral("0.70"));
    EXPECT_EQ(g.text(bill, F::MgmtProfit), QStringLiteral("4.02"));
    EXPECT_EQ(g.text(bill, F::Regulatory), QStringLiteral("2.24"));  // 44.72 x 5 %
    EXPECT_EQ(g.text(bill, F::Vat), QStringLiteral("4.70"));
    EXPECT_EQ(g.text(bill, F::FullPrice), QStringLiteral("51.66"));
    EXPECT_EQ(g.text(bill, F::FullAmount), QStringLiteral("516.60"));
    EXPECT_EQ(g.text(bill, S::Sequence), QStringLiteral("1"));
    // Norm rows left out, the rate-based measure item removed, the priced one with its fees.
    EXPECT_EQ(rowNamed(g, QStringLiteral("人工挖土")), -1);
    EXPECT_EQ(rowNamed(g, QStringLiteral("安全文明施工")), -1);
    const int scaffold = rowNamed(g, QStringLiteral("脚手架"));
    ASSERT_EQ(scaffold, 2);
    EXPECT_EQ(g.text(scaffold, F::MgmtProfit), QStringLiteral("8.00"));
    EXPECT_EQ(g.text(scaffold, F::MeasureFee), QString());
    EXPECT_EQ(g.text(scaffold, F::FullAmount), QStringLiteral("231.00"));
    EXPECT_EQ(g.text(scaffold, S::Sequence), QStringLiteral("2"));
    EXPECT_TRUE(g.cellBold(scaffold, 4));
    // 小计, 其他项目 with its one non-zero item, 小计, the total.
    const QStringList names = {QStringLiteral("  小    计"), QStringLiteral("其他项目"), QStringLiteral("暂列金额"),
                               QStringLiteral("  小    计"), QStringLiteral("  合    计")};
    ASSERT_EQ(g.rows(), 3 + names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(g.text(3 + i, S::Name), names[i]) << i;
    EXPECT_EQ(g.text(3, F::FullAmount), QStringLiteral("747.60"));
    EXPECT_EQ(g.text(5, F::FullAmount), QStringLiteral("1155.00"));
    EXPECT_EQ(g.text(5, F::FullPrice), QString());  // a trailing lump sum shows its amount only
    EXPECT_EQ(g.text(5, S::Unit), QString());
    EXPECT_EQ(g.text(scaffold, S::Quantity), QString());  // so does the 项 above it
    EXPECT_EQ(g.text(bill, S::Quantity), QStringLiteral("10"));
    EXPECT_EQ(g.text(6, F::FullAmount), QStringLiteral("1155.00"));
    EXPECT_EQ(g.text(7, F::FullAmount), QStringLiteral("1902.60"));
    EXPECT_EQ(g.text(0, F::FullPrice), QStringLiteral("全费单价"));
    // The live grids are only read.
    EXPECT_EQ(sub.rows(), 4);
    EXPECT_EQ(sub.text(1, F::FullPrice), QString());
}

TEST_F(BillRun, OptionsShowTheNormsAllOtherItemsAndTheWholeAmountFormat)
{
    in.options.hideZero = false;
    in.options.showNorms = true;
    in.amountFormat = QStringLiteral("0");
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    const int norm = rowNamed(g, QStringLiteral("人工挖土"));
    ASSERT_EQ(norm, 2);
    EXPECT_EQ(g.text(norm, F::FullPrice), QString());
    EXPECT_EQ(g.text(1, F::FullAmount), QStringLiteral("517"));
    for (const char* name : {"暂列金额", "特殊项目费用", "计日工", "总承包服务费"})
        EXPECT_GT(rowNamed(g, QString::fromUtf8(name)), 0) << name;
    EXPECT_EQ(g.text(rowNamed(g, QStringLiteral("计日工")), F::FullAmount), QString());  // shown, unpriced
}

// Without the norms the table is the table with them less its norm rows, the bills renumbered:
// every other cell alike, each row still naming its place in the sheet in the last column, and a
// bill's norms of two levels all its own.
TEST_F(BillRun, TheTableWithoutNormsIsTheTableWithThemLessTheNormRows)
{
    grid::GridModel sheet = antest::emptySheet();
    addRow(sheet, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3", .quantity = "10",
                      .cLabour = "10", .cMaterial = "25", .cMachine = "5", .unitPrice = "50"});
    addRow(sheet, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .unit = "m3", .quantity = "10", .unitPrice = "5"});
    setCells(sheet, 2, {{S::BaseAmount, "300"}});
    addRow(sheet, Row{.level = "0", .kind = "0", .code = "010101002001", .name = "回填土", .unit = "m3", .quantity = "4",
                      .cLabour = "8", .cMaterial = "2", .cMachine = "1", .unitPrice = "11"});
    addRow(sheet, Row{.level = "1", .kind = "1", .code = "1-4-1", .name = "夯填", .unit = "m3", .quantity = "4", .unitPrice = "9"});
    setCells(sheet, 4, {{S::BaseAmount, "36"}});
    addRow(sheet, Row{.level = "2", .kind = "1", .code = "1-4-2", .name = "运土", .unit = "m3", .quantity = "4", .unitPrice = "2"});
    setCells(sheet, 5, {{S::BaseAmount, "8"}});
    addRow(sheet, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
    in.subItems = &sheet;
    in.options.hideZero = false;
    in.options.showNorms = true;
    const RunResult shown = CreatQFJByQD(in);
    in.options.showNorms = false;
    const RunResult hidden = CreatQFJByQD(in);
    ASSERT_TRUE(shown.ok && hidden.ok) << shown.error.toStdString() << hidden.error.toStdString();
    const grid::GridModel& a = shown.table;
    const grid::GridModel& b = hidden.table;
    ASSERT_EQ(a.cols(), b.cols());
    int kept = 0;
    for (int r = 0; r < a.rows(); ++r) {
        if (r > 0 && a.text(r, S::Level).toDouble() > 0)
            continue;
        ASSERT_LT(kept, b.rows());
        for (int c = 0; c < a.cols(); ++c)
            if (c != S::Sequence || r == 0)
                EXPECT_EQ(b.text(kept, c), a.text(r, c)) << r << " " << c;
        ++kept;
    }
    EXPECT_EQ(kept, b.rows());
    const int last = b.cols() - 1;
    EXPECT_EQ(b.text(rowNamed(b, QStringLiteral("挖土方")), last), QStringLiteral("1"));
    EXPECT_EQ(b.text(rowNamed(b, QStringLiteral("回填土")), last), QStringLiteral("3"));
    EXPECT_EQ(a.text(rowNamed(a, QStringLiteral("运土")), last), QStringLiteral("5"));
    EXPECT_EQ(b.text(rowNamed(b, QStringLiteral("回填土")), S::Sequence), QStringLiteral("2"));
    // The second bill's measure fee takes both its norms' bases: (36 + 8) / 4 x 1 % = 0.11, and
    // 2 % of its base labour 0.
    EXPECT_EQ(b.text(rowNamed(b, QStringLiteral("回填土")), F::MeasureFee), QStringLiteral("0.11"));
}

// The spread onto a bill of another specialty, a supplementary code and a decoration bill.
TEST_F(BillRun, TheSpreadFollowsTheBillsClassAndTheCombinedMeasures)
{
    in.rates.count[2] = 1;
    in.rates.measure[2][1] = {QStringLiteral("Z"), 0.1, 0, 0};
    in.rates.management[2] = 0;
    in.rates.profit[2] = 0;
    struct Case {
        const char* code;
        bool combined;
        bool withNorm;
        const char* measureFee;
    } cases[] = {
        {"010101001001", false, true, "0.70"},  // own specialty: its norm's bases, not column 15
        {"010101001001", true, true, "0.70"},   // own specialty whether or not combined
        {"020101001001", false, true, "3.00"},  // decoration: its Z item on the norm's base per unit (30 x 10 %)
        {"020101001001", false, false, "0.00"}, // without norm rows the Z base is 0
        {"020101001001", true, false, "0.00"},  // combined, another specialty without norms: base 0
        {"020101001001", true, true, "0.70"},   // combined: the own specialty's items on 200 / 10 and 300 / 10
        {"补项001", false, true, "0.70"},           // a supplementary code counts as the own specialty
    };
    // A quantity of 0 leaves the norms' bases undivided: 200 x 2 % and 300 x 1 %.
    {
        grid::GridModel s = sub;
        s.setText(1, S::Quantity, QStringLiteral("0"));
        in.subItems = &s;
        in.options.combinedMeasures = false;
        in.options.hideZero = false;  // its amount is 0
        const RunResult r = CreatQFJByQD(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.table.text(1, F::MeasureFee), QStringLiteral("7.00"));
    }
    for (const Case& c : cases) {
        grid::GridModel s = sub;
        s.setText(1, S::Code, QString::fromUtf8(c.code));
        if (!c.withNorm)
            s.removeRows(2);
        in.subItems = &s;
        in.options.combinedMeasures = c.combined;
        const RunResult r = CreatQFJByQD(in);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.table.text(1, F::MeasureFee), QString::fromUtf8(c.measureFee)) << c.code << c.combined << c.withNorm;
    }
}

TEST_F(BillRun, WithoutOtherItemsOnlyTheMeasuresAndTheTotalFollowTheBills)
{
    in.otherItems = nullptr;
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowNamed(r.table, QStringLiteral("其他项目")), -1);
    EXPECT_EQ(rowNamed(r.table, QStringLiteral("  小    计")), -1);
    ASSERT_EQ(r.table.rows(), 4);  // the bill, 脚手架, the total
    EXPECT_EQ(r.table.text(3, F::FullAmount), QStringLiteral("747.60"));
}

TEST_F(BillRun, SpecialtyWorkBillsShowTheirAmountApartAndTheMarkedBillSumsThem)
{
    addRow(sub, Row{.level = "0", .kind = "0", .code = "010101002001", .name = "专业分包", .unit = "项", .quantity = "1",
                    .cLabour = "100", .unitPrice = "100"});
    sub.moveRow(4, 3);
    addRow(sub, Row{.level = "0", .kind = "0", .code = "010101003001", .name = "专业工程暂估", .unit = "项", .quantity = "1",
                    .cLabour = "1", .unitPrice = "1"});
    sub.moveRow(5, 4);
    sub.setText(3, F::SpecialtyMark, QStringLiteral("10"));
    sub.setText(4, F::SpecialtyMark, QStringLiteral("-1"));
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    const int works = rowNamed(g, QStringLiteral("专业分包"));
    const int summed = rowNamed(g, QStringLiteral("专业工程暂估"));
    ASSERT_GT(works, 0);
    ASSERT_GT(summed, 0);
    EXPECT_EQ(g.text(works, F::FullAmount), QString());
    EXPECT_FALSE(g.text(works, F::SpecialtyWork).isEmpty());
    EXPECT_EQ(g.text(summed, F::FullAmount), g.text(works, F::SpecialtyWork));
}

TEST_F(BillRun, AFeeSheetThatCannotBeEvaluatedStopsTheRunAndNamesTheSheet)
{
    fy = feeGrid({{"分部分项工程费", "", "A", "0"}, {"错误", "", "Z", "0"}, {"合计", "", "1+2", "0"}});
    const RunResult r = CreatQFJByQD(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("费用汇总"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("第2行"))) << r.error.toStdString();

    // A unit work without named rows gives an empty table, priced nowhere.
    grid::GridModel empty = antest::emptySheet();
    in.subItems = &empty;
    fy = standardFees();
    const RunResult none = CreatQFJByQD(in);
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.subItemEndRow, 0);
    EXPECT_EQ(none.table.rows(), 1);
}

// ---- the run by norm ---------------------------------------------------------------------------

TEST(NormRun, TheFeeClassOfANorm)
{
    grid::GridModel total;
    total.setCols(4);
    total.setRows(1);
    const std::pair<int, int> classes[] = {{1, 1}, {1, 2}, {14, 1}, {14, 2}, {14, 3}, {15, 1}, {15, 2}, {7, 0}};
    for (const auto& [system, cls] : classes) {
        const int r = total.rows();
        total.setRows(r + 1);
        total.setText(r, 1, QString::number(system));
        total.setText(r, 2, QString::number(cls));
    }
    struct Case {
        long d, v, c, s, mark, t;
        int row;
    } cases[] = {
        {1, 1, 1, 1, 0, 0, 1}, {1, 9, 1, 1, 0, 0, 2}, {1, 9, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 2, 0, 2},
        {3, 1, 1, 1, 0, 0, 1},  // system 3 among system 1's classes
        {14, 1, 1, 1708, 0, 0, 3}, {14, 1, 1, 1709, 0, 0, 4}, {14, 2, 1, 1, 0, 0, 5}, {14, 3, 1, 1, 0, 0, 0},
        {15, 1, 9, 1, 0, 0, 6}, {15, 1, 10, 1, 0, 0, 7}, {7, 1, 1, 1, 0, 0, 8}, {8, 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetQFRow(total, c.d, c.v, c.c, c.s, c.mark, c.t), c.row) << c.d << " " << c.v << " " << c.s;
}

TEST(NormRun, TheBaseLettersOfANormRowPerSystem)
{
    grid::GridModel g = antest::emptySheet();
    addRow(g, Row{.level = "0", .kind = "1", .code = "1-1", .labour = "30", .machine = "20", .unitPrice = "100"});
    setCells(g, 1, {{S::BaseUnitPrice, "80"}, {S::BaseLabourPrice, "25"}, {S::BaseMachinePrice, "15"}});
    const auto L = [](const fees::FeeBases& b, char c) { return b.Letter[size_t(c - 'A')]; };
    struct Case {
        long d, e, mark;
        double A, B, C, D, E, M, N;
    } cases[] = {
        {8, 0, 0, 100, 40, 0, 0, 30, 0, 0},     {8, 0, 1, 0, 0, 100, 40, 0, 30, 0},
        {5, 0, 0, 100, 25, 0, 0, 30, 0, 80},    {5, 0, 1, 0, 0, 100, 25, 0, 30, 0},
        {15, 3, 0, 100, 25, 0, 0, 30, 0, 80},   {15, 1, 0, 100.5, 25, 0, 0, 30, 0, 80},
        {15, 1, 1, 0, 0, 100.5, 25, 0, 30, 0},  {1, 1, 0, 100, 80, 0, 0, 30, 0, 0},
        {1, 2, 0, 100, 25, 0, 0, 30, 0, 80},    {3, 0, 0, 100, 25, 0, 0, 30, 0, 80},
        {3, 1, 0, 100, 80, 0, 0, 30, 0, 0},     {7, 0, 0, 80, 25, 100, 100, 15, 0, 0},
    };
    for (const Case& c : cases) {
        const fees::FeeBases b = SetDEBase(g, c.d, c.e, 1, c.mark);
        EXPECT_DOUBLE_EQ(L(b, 'A'), c.A) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'B'), c.B) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'C'), c.C) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'D'), c.D) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'E'), c.E) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'M'), c.M) << c.d << "/" << c.e << "/" << c.mark;
        EXPECT_DOUBLE_EQ(L(b, 'N'), c.N) << c.d << "/" << c.e << "/" << c.mark;
    }
    // A supplementary item after tax: S its unit price, A to E zero.
    g.setText(1, S::RowKind, QStringLiteral("10"));
    const fees::FeeBases b = SetDEBase(g, 1, 1, 1, 0);
    EXPECT_DOUBLE_EQ(L(b, 'S'), 100);
    EXPECT_DOUBLE_EQ(L(b, 'A'), 0);
    EXPECT_DOUBLE_EQ(L(b, 'E'), 0);
}

class NormRunTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        sub.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
        addRow(sub, Row{.level = "0", .kind = "7", .name = "土石方工程"});
        addRow(sub, Row{.level = "0", .kind = "1", .code = "1-1-1", .name = "人工挖土", .quantity = "2.5", .unitPrice = "100"});
        setCells(sub, 2, {{S::RowSystem, "1"}, {S::Volume, "1"}});
        addRow(sub, Row{.level = "0", .kind = "1", .code = "9-9-9", .name = "无类别", .quantity = "1", .unitPrice = "10"});
        setCells(sub, 3, {{S::RowSystem, "20"}, {F::FullAmount, "7.00"}});
        addRow(sub, Row{.level = "0", .kind = "8", .name = "  小    计", .recordId = "-2"});
        for (int i = 0; i < 3; ++i)
            addRow(sub, Row{.level = "0", .kind = "8", .name = "费用汇总", .recordId = "-10"});
        total.setCols(4);
        total.setRows(2);
        total.setText(1, 1, QStringLiteral("1"));
        total.setText(1, 2, QStringLiteral("1"));
        // Sheet 1: the unit price raised by 23.46 %.
        sheets.slot[1] = [] {
            FeeSheetRows rows;
            LoadFYinfo(feeGrid({{"直接费", "", "A", "0"}, {"合计", "123.46%", "1", "1"}}), QStringLiteral("FY1"), rows, nullptr);
            return rows;
        }();
        in.subItems = &sub;
        in.totalFY = &total;
        in.sheets = &sheets;
        in.codes.mainSystem = 1;
    }
    grid::GridModel sub = antest::emptySheet(), total;
    ClassSheets sheets;
    NormRunInput in;
};

TEST_F(NormRunTable, NormsArePricedThroughTheirClassSheetAndTheSummaryBecomesTheTotal)
{
    const std::pair<const char*, const char*> formats[] = {{"0.00", "308.65"}, {"0", "309"}};
    for (const auto& [format, amount] : formats) {
        in.amountFormat = QString::fromUtf8(format);
        const RunResult r = CreatQFJByDE(in);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const grid::GridModel& g = r.table;
        EXPECT_EQ(g.text(2, F::FullPrice), QStringLiteral("123.46"));
        EXPECT_EQ(g.text(2, F::FullAmount), QString::fromUtf8(amount));
        EXPECT_EQ(g.text(3, F::FullAmount), QStringLiteral("7.00"));  // no fee class: kept, numbered, counted
        EXPECT_EQ(g.text(3, S::Sequence), QStringLiteral("2"));
        ASSERT_EQ(g.rows(), 6);  // three summary rows become one total row
        EXPECT_EQ(g.text(5, S::Name), QStringLiteral("  合    计"));
        EXPECT_EQ(g.text(5, F::FullAmount), analysis::numbers::format(2.5 * 123.46 + 7, QString::fromUtf8(format)));
    }
}

TEST_F(NormRunTable, TheRefusalsAndASingleFeeSheet)
{
    for (const char* mode : {"2", "", "0"}) {
        sub.setText(0, S::MarketDifferenceModeCol, QString::fromUtf8(mode));
        const RunResult r = CreatQFJByDE(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, kMarketModeRefusal) << mode;
    }
    sub.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    in.totalFY = nullptr;
    EXPECT_EQ(CreatQFJByDE(in).error, kNoFeeFile);
    in.totalFY = &total;
    // One fee sheet for the whole unit work: every coded row through sheet 1.
    sub.setColData(FBSettings::CompositeFeeCol, 1);
    RunResult r = CreatQFJByDE(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(3, F::FullPrice), QStringLiteral("12.35"));
    // Any other setting prices nothing, yet numbers and totals.
    sub.setColData(FBSettings::CompositeFeeCol, 2);
    r = CreatQFJByDE(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(2, F::FullPrice), QString());
    EXPECT_EQ(r.table.text(2, S::Sequence), QStringLiteral("1"));
    // A class without its sheet stops the run, naming the sheet.
    sub.setColData(FBSettings::CompositeFeeCol, 0);
    sheets.slot[1] = {};
    r = CreatQFJByDE(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("FY1"))) << r.error.toStdString();
}
