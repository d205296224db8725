// The earlier window's two builders as rules of the live runs: the measure sections with their
// titles, the other items from their fixed cells, the base by the tab, the specialty uplift, the
// class spread, the trailing lump sums; the norm table's amount-first rounding and its bases.
#include "analysis/fullfee/FullFeeRun.h"

#include "../../analysis/AnalysisFixture.h"
#include "../../analysis/fullfee/FullFeeFixture.h"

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

int rowNamed(const grid::GridModel& g, const QString& name)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, S::Name) == name)
            return r;
    return -1;
}

QStringList names(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, S::Name);
    return out;
}

class EarlierBill : public ::testing::Test {
protected:
    void SetUp() override
    {
        addRow(sub, Row{.level = "0", .kind = "0", .code = "010101001001", .name = "挖土方", .unit = "m3", .quantity = "10",
                        .unitPrice = "50"});
        addRow(sub, Row{.level = "1", .kind = "1", .code = "1-1-1", .name = "人工挖土", .quantity = "10", .unitPrice = "5"});
        addRow(sub, Row{.level = "0", .kind = "0", .code = "020101001001", .name = "地面", .unit = "m2", .quantity = "2",
                        .unitPrice = "100"});
        addRow(sub, Row{.level = "0", .kind = "8", .name = "  合    计", .recordId = "-5"});
        // CS1.1 and CS2.1 are spread (type 100), CS1.2 priced as it stands.
        addRow(cs, Row{.level = "0", .kind = "0", .code = "CS1.1", .name = "安全文明施工", .unit = "项", .quantity = "1", .unitPrice = "30"});
        cs.setText(1, F::MeasureType, QStringLiteral("100"));
        addRow(cs, Row{.level = "0", .kind = "0", .code = "CS1.2", .name = "脚手架", .unit = "项", .quantity = "1", .unitPrice = "200"});
        addRow(cs, Row{.level = "0", .kind = "0", .code = "CS2.1", .name = "装饰安全文明", .unit = "项", .quantity = "1", .unitPrice = "20"});
        cs.setText(3, F::MeasureType, QStringLiteral("100"));
        qt.setCols(8);
        qt.setRows(7);
        qt.setText(1, 5, QStringLiteral("1000"));  // 暂列金额
        qt.setText(6, 6, QStringLiteral("50"));    // 总承包服务费
        // A: the price with 10 % on it; B: the price alone.
        fy = feeGrid({{"分部分项", "", "A", "0"}, {"措施", "", "B", "0"}, {"税", "10%", "1", "1"}, {"工程造价", "", "1+2+3", "0"}});
        in.subItems = &sub;
        in.measures = &cs;
        in.otherItems = &qt;
        in.fees = &fy;
        in.billSpec = 1;
        in.codes.specialty = 1;
        in.rules = kEarlierBillRules;
        in.options.hideZero = true;
        in.options.showNorms = false;
    }
    grid::GridModel sub = antest::emptySheet(), cs = antest::emptySheet(), qt, fy;
    BillRunInput in;
};

TEST_F(EarlierBill, SectionsSpreadAndTotalsToTheCent)
{
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const grid::GridModel& g = r.table;
    EXPECT_EQ(names(g), (QStringList{"挖土方", "地面", "措施项目（建筑）", "脚手架", "  小    计", "措施项目（装饰）", "  小    计",
                                     "其他项目", "暂列金额", "总承包服务费", "  小    计", "  合    计"}));
    // 550 raised by the class's measures 33 (6 %), 220 by 22 (10 %); the price then the amount again.
    const int earth = rowNamed(g, QStringLiteral("挖土方")), floor = rowNamed(g, QStringLiteral("地面"));
    EXPECT_EQ(g.text(earth, F::FullAmount), QStringLiteral("583.00"));
    EXPECT_EQ(g.text(earth, F::FullPrice), QStringLiteral("58.30"));
    EXPECT_EQ(g.text(earth, 52), QStringLiteral("1"));
    EXPECT_EQ(g.text(floor, F::FullAmount), QStringLiteral("242.00"));
    EXPECT_EQ(g.text(floor, F::FullPrice), QStringLiteral("121.00"));
    EXPECT_EQ(g.text(floor, 52), QStringLiteral("2"));
    EXPECT_EQ(g.text(earth, S::Sequence), QStringLiteral("1"));
    EXPECT_EQ(g.text(rowNamed(g, QStringLiteral("脚手架")), S::Sequence), QStringLiteral("3"));
    EXPECT_EQ(g.text(5, F::FullAmount), QStringLiteral("1045.00"));  // 583 + 242 + 220
    EXPECT_EQ(g.text(7, F::FullAmount), QStringLiteral("0.00"));
    EXPECT_EQ(g.text(11, F::FullAmount), QStringLiteral("1155.00"));  // 1100 + 55
    EXPECT_EQ(g.text(12, F::FullAmount), QStringLiteral("2200.00"));
    // Trailing rows of quantity 1 show their amount only, whatever the unit; the bill above stays.
    EXPECT_EQ(g.text(rowNamed(g, QStringLiteral("脚手架")), F::FullPrice), QString());
    EXPECT_EQ(g.text(rowNamed(g, QStringLiteral("暂列金额")), S::Unit), QString());
    EXPECT_EQ(g.text(floor, S::Quantity), QStringLiteral("2"));
    // The earlier layout: no part columns, no 措施费 caption.
    EXPECT_EQ(g.colWidth(16), 0);
    EXPECT_EQ(g.colWidth(20), 0);
    EXPECT_EQ(g.text(0, F::MeasureFee), sub.text(0, F::MeasureFee));
    EXPECT_EQ(g.text(0, F::FullPrice), QStringLiteral("全费单价"));
    // The live grids are only read.
    EXPECT_EQ(sub.rows(), 5);
    EXPECT_EQ(cs.rows(), 4);
}

// Each earlier rule against the live run over the same unit work.
TEST_F(EarlierBill, EachRuleAgainstTheLiveRun)
{
    struct Case {
        const char* what;
        void (*rule)(BillRules&);
        const char* name;  // a row the rule makes or removes
        bool earlierHasIt, liveHasIt;
    } cases[] = {
        {"titles", [](BillRules& b) { b.measureTitles = true; }, "措施项目（建筑）", true, false},
        {"other items", [](BillRules& b) { b.earlierOtherItems = true; }, "特殊项目费用", false, true},
    };
    in.options.hideZero = false;
    for (const Case& c : cases) {
        BillRunInput live = in;
        live.rules = kLiveBillRules;
        BillRunInput one = live;
        c.rule(one.rules);
        const RunResult a = CreatQFJByQD(one), b = CreatQFJByQD(live);
        ASSERT_TRUE(a.ok && b.ok) << c.what;
        EXPECT_EQ(rowNamed(a.table, QString::fromUtf8(c.name)) > 0, c.earlierHasIt) << c.what;
        EXPECT_EQ(rowNamed(b.table, QString::fromUtf8(c.name)) > 0, c.liveHasIt) << c.what;
    }
    // The earlier 专业工程暂估价 row is marked to carry the specialty works.
    const RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(rowNamed(r.table, QStringLiteral("专业工程暂估价")), F::SpecialtyMark), QStringLiteral("-1"));
    // Without the spread the bills keep their own amounts.
    BillRunInput noSpread = in;
    noSpread.rules.classSpread = false;
    const RunResult n = CreatQFJByQD(noSpread);
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(n.table.text(rowNamed(n.table, QStringLiteral("挖土方")), F::FullAmount), QStringLiteral("550.00"));
    // Hidden zero items leave no title; all zero: one subtotal alone.
    qt.setText(1, 5, QString());
    qt.setText(6, 6, QString());
    in.options.hideZero = true;
    const RunResult z = CreatQFJByQD(in);
    ASSERT_TRUE(z.ok);
    EXPECT_EQ(rowNamed(z.table, QStringLiteral("其他项目")), -1);
    EXPECT_EQ(names(z.table).mid(5), (QStringList{"措施项目（装饰）", "  小    计", "  合    计"}));
    // Without QT: neither the items nor their subtotals.
    in.otherItems = nullptr;
    const RunResult q = CreatQFJByQD(in);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(names(q.table).mid(5), (QStringList{"措施项目（装饰）", "  合    计"}));
}

TEST_F(EarlierBill, TheTabChoosesTheBaseAndSpecialtyWorksAreRaisedByCode)
{
    in.rules.classSpread = false;
    in.otherItems = nullptr;
    in.subItemTab = false;  // the unit price as B: no 10 % on it
    RunResult r = CreatQFJByQD(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.table.text(1, F::FullPrice), QStringLiteral("50"));
    in.subItemTab = true;
    struct Case {
        const char* code;
        const char* raised;  // column 10
        const char* works;   // column 39: 2 x 1.1 x raised
    } cases[] = {
        {"010101002001", "103.80", "228.36"},  // 100 + 0.038 x 100
        {"030101001001", "128.59", "282.90"},  // 100 + 0.285 x 100 + 0.0015 x 60
    };
    for (const Case& c : cases) {
        sub.setText(3, S::Code, QString::fromUtf8(c.code));
        sub.setText(3, F::SpecialtyMark, QStringLiteral("10"));
        sub.setText(3, S::FeeBase, QStringLiteral("100"));
        sub.setText(3, 16, QStringLiteral("10"));
        sub.setText(3, 17, QStringLiteral("20"));
        sub.setText(3, 18, QStringLiteral("30"));
        r = CreatQFJByQD(in);
        ASSERT_TRUE(r.ok);
        const grid::GridModel& g = r.table;
        const int works = rowNamed(g, QStringLiteral("地面"));
        EXPECT_EQ(g.text(works, S::UnitPrice), QString::fromUtf8(c.raised)) << c.code;
        EXPECT_EQ(g.text(works, F::SpecialtyWork), QString::fromUtf8(c.works)) << c.code;
        EXPECT_EQ(g.text(works, F::FullAmount), QString()) << c.code;
        EXPECT_EQ(g.text(rowNamed(g, QStringLiteral("  小    计")), F::SpecialtyWork), QString::fromUtf8(c.works));
    }
}

TEST_F(EarlierBill, NoNamedRowGivesAnEmptyTableAndABadClassIsNamed)
{
    grid::GridModel none = antest::emptySheet();
    in.subItems = &none;
    const RunResult r = CreatQFJByQD(in);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.table.rows(), 0);
    in.subItems = &sub;
    in.codes.specialty = 0;  // a code outside the classes and no specialty to fall back on
    sub.setText(1, S::Code, QStringLiteral("B-001"));
    const RunResult bad = CreatQFJByQD(in);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.contains(QStringLiteral("B-001"))) << bad.error.toStdString();
}

// ---- the norm table ---------------------------------------------------------------------------

TEST(EarlierNorm, TheAmountIsRoundedFirstThenThePriceThenTheAmountAgain)
{
    grid::GridModel sub = antest::emptySheet(), total;
    sub.setText(0, S::MarketDifferenceModeCol, QStringLiteral("1"));
    addRow(sub, Row{.level = "0", .kind = "1", .code = "1-1-1", .name = "人工挖土", .quantity = "3"});
    sub.setText(1, S::Amount, QStringLiteral("1234.567"));  // A for system 1 class 1: the amount
    sub.setText(1, S::RowSystem, QStringLiteral("1"));
    sub.setText(1, S::Volume, QStringLiteral("1"));
    addRow(sub, Row{.level = "0", .kind = "1", .code = "1-1-2", .name = "零量", .quantity = "0"});
    sub.setText(2, S::Amount, QStringLiteral("10"));
    sub.setText(2, S::RowSystem, QStringLiteral("1"));
    sub.setText(2, F::FullPrice, QStringLiteral("9.99"));
    addRow(sub, Row{.level = "0", .kind = "8", .name = "费用汇总", .recordId = "-10"});
    total.setCols(4);
    total.setRows(2);
    total.setText(1, 1, QStringLiteral("1"));
    total.setText(1, 2, QStringLiteral("1"));
    ClassSheets sheets;
    LoadFYinfo(feeGrid({{"直接费", "", "A", "0"}, {"合计", "", "1", "0"}}), QStringLiteral("FY1"), sheets.slot[1], nullptr);
    NormRunInput in;
    in.subItems = &sub;
    in.totalFY = &total;
    in.sheets = &sheets;
    in.amountFirst = true;
    const struct {
        const char* format;
        const char* amount;
        const char* total;
    } cases[] = {{"0.00", "1234.56", "1244.56"}, {"0", "1235", "1245"}};
    for (const auto& c : cases) {
        in.amountFormat = QString::fromUtf8(c.format);
        const RunResult r = CreatQFJByDE(in);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.table.text(1, F::FullPrice), QStringLiteral("411.52"));
        EXPECT_EQ(r.table.text(1, F::FullAmount), QString::fromUtf8(c.amount)) << c.format;
        // Quantity 0: the sheet's amount, the price as the page had it.
        EXPECT_EQ(r.table.text(2, F::FullAmount), QStringLiteral("10.00"));
        EXPECT_EQ(r.table.text(2, F::FullPrice), QStringLiteral("9.99"));
        EXPECT_EQ(r.table.text(3, S::Name), QStringLiteral("  合    计"));
        EXPECT_EQ(r.table.text(3, F::FullAmount), QString::fromUtf8(c.total)) << c.format;
    }
}

// SetNormBases is the live SetDEBase over the rows' amounts: the cases the earlier window names.
TEST(EarlierNorm, TheBasesOfARowFromItsAmounts)
{
    grid::GridModel g = antest::emptySheet();
    g.setRows(2);
    const std::pair<int, const char*> cells[] = {{14, "1000"}, {25, "200"}, {27, "300"}, {28, "7"},
                                                 {33, "40"},   {34, "30"},  {36, "5"}};
    for (const auto& [c, t] : cells)
        g.setText(1, c, QString::fromUtf8(t));
    const auto L = [](const fees::FeeBases& b, char c) { return b.Letter[size_t(c - 'A')]; };
    const struct {
        long s, k, mark;
        double A, B, C, D, E, M, N;
    } cases[] = {
        {13, 0, 1, 0, 0, 1000, 30, 0, 200, 0},   // a measure item: C its amount, D column 34
        {13, 0, 0, 1000, 30, 0, 0, 200, 0, 40},  // the same row unmarked: A, B column 34, N column 33
        {15, 1, 0, 1005, 30, 0, 0, 200, 0, 40},  // 1000 + 0.01 x (1000 - 200 - 300)
        {15, 3, 1, 0, 0, 1000, 30, 0, 200, 0},
        {8, 0, 0, 1000, 35, 0, 0, 200, 0, 0},    // B columns 36 + 34
        {2, 0, 0, 40, 30, 7, 1000, 5, 0, 0},     // outside the first group
    };
    for (const auto& c : cases) {
        const fees::FeeBases b = SetDEBase(g, c.s, c.k, 1, c.mark, kAmountBases);
        const double want[] = {c.A, c.B, c.C, c.D, c.E, c.M, c.N};
        const char letters[] = {'A', 'B', 'C', 'D', 'E', 'M', 'N'};
        for (int i = 0; i < 7; ++i)
            EXPECT_DOUBLE_EQ(L(b, letters[i]), want[i]) << c.s << "/" << c.k << "/" << c.mark << " " << letters[i];
    }
}

}  // namespace
