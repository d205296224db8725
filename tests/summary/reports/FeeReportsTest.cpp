// The fee tables of the three multi-unit builders over small summary databases: columns, serial
// numbers by option, totals per edition and stage, fee sheets by class, the fee summary with and
// without building area, and the frame's exits (no section, no records, a failing query, a
// layout narrower than the table, two builds in a row).
#include <gtest/gtest.h>

#include "foundation/AppError.h"
#include "platform/db/Error.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/normreports/FillReportYS.h"
#include "summary/reports/ReportFrame.h"
#include "ReportFixture.h"

namespace {

using reporttest::L;
using reporttest::ReportFixture;
using reporttest::U;
using summary::billreports::FillReportQD03;
using summary::billreports::FillReportQD13;
using summary::normreports::FillReportYS;
namespace rp = summary::reports;

// Looks each code up in its builder's dispatch table and sorts the answer into one word. "absent"
// means findEntry gave a null pointer; "none" means an entry exists whose kind is neither Table
// nor NotBuilt. No case expects "later", so turning one of the listed tables into a NotBuilt entry
// fails here.
TEST(ReportDispatch, EveryCodeOfTheThreeBuildersExactly)
{
    // The same code may differ by builder: B5 is a table in 03 but absent from 13 and YS, and B9
    // is a table in 03 but "none" in 13. Matching is case-sensitive, as B5 against b5 and FY
    // against fy show. FY_x counts as a table because the lookup accepts it; its bad number
    // matters when the builder runs.
    const struct {
        const char* builder;
        const char* code;
        const char* kind;  // table, later, none, absent
    } cases[] = {
        {"03", "B5", "table"},     {"03", "B13", "table"},    {"03", "B55", "table"},   {"03", "B56", "table"},
        {"03", "B57", "absent"},   {"03", "b5", "absent"},    {"03", "BA", "table"},    {"03", "B126", "table"},
        {"03", "B9", "table"},     {"03", "A3", "table"},     {"03", "B61", "table"},   {"03", "C9", "table"},     {"YS", "C9", "table"},     {"YS", "C5", "table"},
        {"03", "C11", "absent"},   {"03", "B129", "absent"},  {"13", "B57", "table"},   {"13", "B13", "table"},
        {"13", "B56", "table"},    {"13", "B5", "absent"},    {"13", "B81", "table"},   {"13", "C11", "table"},
        {"13", "B130", "table"},   {"13", "B9", "none"},      {"13", "A3", "none"},     {"13", "B62", "none"},
        {"13", "B61", "none"},     {"13", "B100", "table"},   {"13", "CB", "table"},    {"13", "C1", "absent"},
        {"YS", "FY", "table"},     {"YS", "FY_T", "table"},   {"YS", "FY_3", "table"},  {"YS", "FY_x", "table"},
        {"YS", "fy", "absent"},    {"YS", "YS", "table"},     {"YS", "BA", "table"},    {"13", "B6", "table"},    {"13", "BA", "table"},     {"YS", "C7", "table"},     {"YS", "BC", "table"},    {"03", "C2", "table"},    {"13", "BC", "table"},    {"YS", "B5", "absent"},
    };
    for (const auto& c : cases) {
        const std::string b = c.builder;
        // A builder name other than "03" or "13" falls through to the YS table, so a mistyped name
        // in a new case would be tested against YS without notice.
        const rp::DispatchTable& table = b == "03" ? summary::billreports::dispatch03()
                                         : b == "13" ? summary::billreports::dispatch13()
                                                     : summary::normreports::dispatchYS();
        const rp::DispatchEntry* e = rp::findEntry(table, QString::fromLatin1(c.code));
        // The null test has to come first, since the later branches read e->kind.
        const char* kind = !e ? "absent" : e->kind == rp::Entry::Table ? "table" : e->kind == rp::Entry::NotBuilt ? "later" : "none";
        EXPECT_STREQ(kind, c.kind) << c.builder << " " << c.code;
    }
    // FY_T is taken before the fee-sheet rule.
    EXPECT_EQ(rp::findEntry(summary::normreports::dispatchYS(), QStringLiteral("FY_T"))->codes.first(), QStringLiteral("FY_T"));
}

// Codes without a table, and "FY_" with no whole number, give an empty grid without a query (the
// build has no database at all) and without a message; a later table throws before it builds.
TEST(ReportDispatch, NoSectionGivesAnEmptyGridAndNoQuery)
{
    // The cases reach the empty grid by different routes: B57 is absent from 03, B9 has a "none"
    // entry in 13, and FY_x is found in the YS table but carries no usable sheet number.
    const struct {
        summary::ReportBuilder builder;
        const char* code;
    } cases[] = {{FillReportQD03, "B57"}, {FillReportQD03, "b5"}, {FillReportQD13, "B5"}, {FillReportQD13, "B9"},
                 {FillReportQD13, "B62"}, {FillReportYS, "FY_x"},  {FillReportYS, "FY_1.5"}, {FillReportYS, "FY_-1"},
                 {FillReportYS, "ZZ"}};
    // Each case gets a fresh grid that starts with five rows, so a count of zero afterwards shows
    // that the builder cleared it and not that it was empty from the start.
    for (const auto& c : cases) {
        grid::GridModel g;
        g.setCols(4);
        g.setRows(5);
        summary::PreviewBuild build(g, summary::SummaryOptions(), {});
        EXPECT_NO_THROW(c.builder(build, {QStringLiteral("h_ProjectOrg.ID not in(-2)"), QString::fromLatin1(c.code), 2, 2})) << c.code;
        EXPECT_EQ(g.rows(), 0) << c.code;
    }
    // The second half needs a dispatch table of its own with a NotBuilt entry for X1. The old text
    // in the grid is a marker: if runReport cleared the grid before throwing, the last check would
    // find the cell blank.
    grid::GridModel g;
    g.setCols(4);
    g.setRows(5);
    g.setText(2, 1, QStringLiteral("旧"));
    summary::PreviewBuild build(g, summary::SummaryOptions(), {});
    const rp::DispatchTable later = {{{QStringLiteral("X1")}, rp::Entry::NotBuilt, {}}};
    EXPECT_THROW(rp::runReport(build, {QStringLiteral("h_ProjectOrg.ID in (3)"), QStringLiteral("X1"), 2, 2}, later), rp::TableNotBuilt);
    EXPECT_EQ(g.text(2, 1), QStringLiteral("旧")) << "the grid is left alone";
}

// Feeds SerialNumbers a list of steps and compares the joined results, so an unnumbered row
// appears as nothing between two commas.
TEST(ReportSerials, RulesByOption)
{
    using R = rp::SerialRule;
    // Each step: '|' a new unit work, else the row's own code.
    const struct {
        // With CounterOrOwnCode an empty code gives an empty serial and uses up no number:
        // continuous counting over "1", "", "2", then "1" in the next work gives 1, blank, 2, 3.
        // CounterOrOwnCodeTail shows the code without its leading letter, G1.1 as 1.1, until
        // continuous counting replaces it by the counter. None yields two empty texts, which join
        // to a single comma.
        R rule;
        bool continuous;
        std::vector<const char*> steps;
        const char* shown;
    } cases[] = {
        {R::CounterOrOwnCode, false, {"|", "1", "", "2", "|", "1"}, "1,,2,1"},
        {R::CounterOrOwnCode, true, {"|", "1", "", "2", "|", "1"}, "1,,2,3"},
        {R::RestartPerWork, false, {"|", "a", "b", "|", "c"}, "1,2,1"},
        {R::RestartPerWork, true, {"|", "a", "b", "|", "c"}, "1,2,3"},
        {R::CounterOrOwnCodeTail, false, {"|", "G1", "G1.1", "|", "G2.1"}, "1,1.1,2.1"},
        {R::CounterOrOwnCodeTail, true, {"|", "G1", "G1.1", "|", "G2.1"}, "1,2,3"},
        {R::None, true, {"|", "1", "2"}, ","},
    };
    for (const auto& c : cases) {
        rp::SerialNumbers s(c.rule, c.continuous);
        QStringList shown;
        for (const char* step : c.steps) {
            if (std::string(step) == "|")
                s.newWork();
            else
                shown << s.next(QString::fromLatin1(step));
        }
        EXPECT_EQ(shown.join(QLatin1Char(',')), QString::fromLatin1(c.shown)) << int(c.rule) << c.continuous;
    }
    // The counter never wraps: one past its largest value stops the build.
    rp::SerialNumbers last(R::RestartPerWork, true, 2147483646);
    // The third constructor argument is the first number handed out. 2147483646 is still returned;
    // the next call throws instead of giving 2147483647, the largest 32-bit int.
    EXPECT_EQ(last.next({}), QStringLiteral("2147483646"));
    EXPECT_THROW(last.next({}), AppError);
}

// The tests compare grid rows as texts with cells joined by "|" and empty cells at the end left
// off. In the tree, works 3 (土建) and 4 (装饰) lie under 主楼 and work 6 (安装) under 附楼; the leading
// spaces of a name row, one to three, show its level.
class FeeReports : public ReportFixture {};

TEST_F(FeeReports, FeeSheet2003NumbersCodedRowsAndShowsTheRateInTheFeeLine)
{
    // The row with code 0 is a remark: it gets no serial and its zero amount prints as blank. It
    // takes no number in continuous mode either, which is why 直接费 stays 1 in both runs.
    charge(3, 0, QStringLiteral("说明"), 0, QString(), 0);
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);
    charge(3, 2, QStringLiteral("管理费"), 12.5, QStringLiteral("直接费"), 125);
    charge(6, 1, QStringLiteral("直接费"), 0, QStringLiteral("人工费"), 500.5);
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B5"), 4),
              L({u"| 办公楼", u"|  主楼", u"|   土建", u"|说明  ", u"1|直接费  ||1000.00", u"2|管理费  直接费 ×12.5%|12.5|125.00", u"|  附楼",
                 u"|   安装", u"1|直接费  人工费||500.50"}));
    // Work 3 uses the numbers 1 and 2, so the first fee of work 6 becomes 3, although its own code
    // is 1.
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B5"), 4),
              L({u"| 办公楼", u"|  主楼", u"|   土建", u"|说明  ", u"1|直接费  ||1000.00", u"2|管理费  直接费 ×12.5%|12.5|125.00", u"|  附楼",
                 u"|   安装", u"3|直接费  人工费||500.50"}));
    EXPECT_TRUE(build->columnTypes().empty()) << "the fee tables keep the layout's types";
    // Five name rows: the project, two single works and two unit works.
    EXPECT_EQ(build->nameRows().size(), 5u);
}

// A rate prints as the fee sheet shows it, its decimals kept: 建设项目工伤保险 of 0.105 % is not
// 0.11 %, in the preview and in the workbook.
TEST_F(FeeReports, RatesKeepTheDecimalsOfTheFeeSheet)
{
    // The 2013 tables print at least two decimals and a percent sign, so 11 becomes 11.00% while
    // 0.105 keeps its third decimal. The 2003 fee sheet prints the bare number in its rate column,
    // with the percent sign in the fee line.
    charge(3, 1, QStringLiteral("分部分项工程费"), 0, QString(), 100000, QStringLiteral("A"));
    charge(3, 2, QStringLiteral("建设项目工伤保险"), 0.105, QStringLiteral("分部分项工程费"), 105, QStringLiteral("G1.5"));
    charge(3, 3, QStringLiteral("税金"), 11, QString(), 11011.55, QStringLiteral("G2"));
    charge(3, 4, QStringLiteral("管理费"), 12.5, QString(), 12.5, QStringLiteral("G3"));
    const QString only3 = QStringLiteral("h_ProjectOrg.ID in (3)");
    // mid(3) skips the three name rows of the single selected work: project, single work, unit
    // work.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B57"), 5, 2, only3).mid(3),
              L({u"1|分部分项工程费|||100000.00", u"2|建设项目工伤保险|分部分项工程费|0.105%|105.00", u"3|税金||11.00%|11011.55",
                 u"4|管理费||12.50%|12.50"}));
    // The fee coded A has no row here, so the first row after the names is G1.5, shown as 1.5.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B13"), 6, 2, only3).mid(3, 2),
              L({u"1.5||建设项目工伤保险|分部分项工程费|0.105%|105.00", u"2||税金||11.00%|11011.55"}));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B5"), 4, 2, only3).mid(3, 2),
              L({u"1|分部分项工程费  ||100000.00", u"2|建设项目工伤保险  分部分项工程费 ×0.105%|0.105|105.00"}));

    // The workbook of the fee table holds the same texts.
    run(FillReportQD13, QStringLiteral("B57"), 5, 2, only3);
    // The fee table is built again just before this check because the previous run was the 2003
    // sheet, and the workbook is made from the latest build.
    EXPECT_EQ(workbookOfTheBuild(QStringLiteral("费用表")).text(5, 3), QStringLiteral("0.105%"));
}

TEST_F(FeeReports, FeeSheet2013RestartsPerWorkUnlessContinuous)
{
    // Works 3 and 4 share the single work 主楼, so its name row is printed once and 装饰 follows the
    // fees of 土建 directly. The serial then restarts at 1, or goes on to 3 when SequenceNum is set.
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);
    charge(3, 2, QStringLiteral("管理费"), 12.5, QStringLiteral("直接费"), 125);
    charge(4, 1, QStringLiteral("直接费"), 0, QString(), 20);
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B57"), 5, 2, QStringLiteral("h_ProjectOrg.ID in (3,4)")),
              L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1|直接费|||1000.00", u"2|管理费|直接费|12.50%|125.00", u"||   装饰",
                 u"1|直接费|||20.00"}));
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B57"), 5, 2, QStringLiteral("h_ProjectOrg.ID in (3,4)")).last(),
              QStringLiteral("3|直接费|||20.00"));
}

TEST_F(FeeReports, FeeDetail2003TotalsCodesSixAndThirteenPerWork)
{
    // Codes 5 and 14 lie just outside the printed range and must not appear. Code 7 is printed but
    // left out of the total: work 3 totals 300 although 社保 shows 20.00. The amounts 300.004 and
    // 3.415 test rounding, the second giving 3.42 in the row and 103.42 in the total.
    charge(3, 5, QStringLiteral("利润"), 0, QString(), 50);
    charge(3, 6, QStringLiteral("规费"), 0, QString(), 300.004);
    charge(3, 7, QStringLiteral("社保"), 2, QStringLiteral("直接费"), 20);
    charge(3, 13, QStringLiteral("税金"), 3.41, QString(), 0);
    charge(3, 14, QStringLiteral("合计"), 0, QString(), 9999);
    charge(6, 6, QStringLiteral("规费"), 0, QString(), 100);
    charge(6, 13, QStringLiteral("税金"), 3.41, QString(), 3.415);
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B13"), 6),
              L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1||规费|||300.00", u"2||社保|直接费|2.00%|20.00", u"3||税金||3.41%",
                 u"||   合     计|||300", u"||  附楼", u"||   安装", u"1||规费|||100.00", u"2||税金||3.41%|3.42", u"||   合     计|||103.42"}));
}

TEST_F(FeeReports, FeeDetail2013CountsMainFeesAndShowsNoAmountsAtTheTenderStage)
{
    // X1 lacks the G prefix and is dropped. G1.1 and G2.1 are printed but not added, as their
    // codes have a dot: the total is 300 + 110.5 = 410.5, without the 20 and the 5.
    charge(3, 1, QStringLiteral("规费"), 0, QString(), 300, QStringLiteral("G1"));
    charge(3, 2, QStringLiteral("社保"), 2, QStringLiteral("直接费"), 20, QStringLiteral("G1.1"));
    charge(3, 3, QStringLiteral("税金"), 3.41, QString(), 110.5, QStringLiteral("G2"));
    charge(3, 4, QStringLiteral("其他"), 0, QString(), 7, QStringLiteral("X1"));
    charge(3, 5, QStringLiteral("附加"), 0, QString(), 5, QStringLiteral("G2.1"));
    const QString only3 = QStringLiteral("h_ProjectOrg.ID in (3)");
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B13"), 6, 2, only3),
              L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1||规费|||300.00", u"1.1||社保|直接费|2.00%|20.00", u"2||税金||3.41%|110.50",
                 u"2.1||附加|||5.00", u"||   合     计|||410.5"}));
    // With 1 in place of 2 as the stage, the rows, serials and fee bases stay, while rates,
    // amounts and the total's figure are blank.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B13"), 6, 1, only3),
              L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1||规费", u"1.1||社保|直接费", u"2||税金", u"2.1||附加", u"||   合     计"}));
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B13"), 6, 2, only3).mid(3, 4),
              L({u"1||规费|||300.00", u"2||社保|直接费|2.00%|20.00", u"3||税金||3.41%|110.50", u"4||附加|||5.00"}));
}

TEST_F(FeeReports, FeeSummaryPageWithAndWithoutTheSecondAmount)
{
    // The last two arguments are the two amounts. In B55 a zero second amount on a numbered line
    // prints as "-", while the line without a number leaves that cell blank although 50 is stored.
    // B56 leaves the second amount out altogether.
    summaryLine(6, QStringLiteral("一"), QStringLiteral("分部分项工程"), 1000, 0);
    summaryLine(6, QString(), QStringLiteral("其中：人工费"), 200, 50);
    summaryLine(6, QStringLiteral("二"), QStringLiteral("措施项目"), 300.5, 20);
    for (const auto& builder : {summary::ReportBuilder(FillReportQD03), summary::ReportBuilder(FillReportQD13)}) {
        EXPECT_EQ(run(builder, QStringLiteral("B55"), 6),
                  L({u"| 办公楼", u"|  附楼", u"|   安装", u"一|分部分项工程|||1000.00|-", u"|其中：人工费|||200.00", u"二|措施项目|||300.50|20.00"}));
        options.SequenceNum = true;  // no numbers in this table
        EXPECT_EQ(run(builder, QStringLiteral("B56"), 6).mid(3),
                  L({u"一|分部分项工程|||1000.00", u"|其中：人工费|||200.00", u"二|措施项目|||300.50"}));
        // The options are shared by both passes of the loop, so the flag is put back before the
        // next builder runs B55.
        options.SequenceNum = false;
    }
}

TEST_F(FeeReports, NormFeeSheetsByClass)
{
    // The trailing arguments of charge give the sheet's class number, class name and sheet total.
    // The charges of work 3 leave them at their defaults and belong to the plain FY sheet; those
    // of works 4 and 6 are picked by the number after "FY_". A work without the requested sheet
    // gets no name row either.
    charge(3, 0, QStringLiteral("说明"), 0, QString(), 0);
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);
    charge(4, 1, QStringLiteral("建筑直接费"), 0, QString(), 800, {}, 1, QStringLiteral("建筑"), 1234.567);
    charge(4, 1, QStringLiteral("装饰直接费"), 10, QStringLiteral("人工费"), 90, {}, 2, QStringLiteral("装饰"), 100);
    charge(6, 1, QStringLiteral("安装直接费"), 0, QString(), 50, {}, 1, QStringLiteral("安装"), 50);
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY"), 5), L({u"| 办公楼", u"|  主楼", u"|   土建", u"|说明", u"1|直接费|||1000.00"}));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_2"), 5), L({u"| 办公楼", u"|  主楼", u"|   装饰", u"1|装饰直接费|10.00|人工费|90.00"}));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_1"), 5),
              L({u"| 办公楼", u"|  主楼", u"|   装饰", u"1|建筑直接费|||800.00", u"|  附楼", u"|   安装", u"1|安装直接费|||50.00"}));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_3"), 5), QStringList()) << "no work has a third sheet";
    options.SequenceNum = true;
    // Work 4 has taken number 1 on this sheet, so the fee of work 6 gets 2; the 装饰 fee of work 4
    // belongs to sheet 2 and is not counted.
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_1"), 5).last(), QStringLiteral("2|安装直接费|||50.00"));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY"), 5).mid(3), L({u"|说明", u"1|直接费|||1000.00"}));
}

TEST_F(FeeReports, NormFeeSummaryWithAndWithoutBuildingArea)
{
    // Work 4 has an area to divide by, and work 6 has zero, which must leave the last column blank
    // instead of dividing.
    area(4, 200);
    area(6, 0);
    // Both fees of class 1 carry the same sheet total, 1234.567. It is taken once, not summed per
    // fee: 1234.567 / 200 gives 6.17, and with 装饰 the sum 1334.567 / 200 gives 6.67.
    charge(4, 1, QStringLiteral("建筑直接费"), 0, QString(), 800, {}, 1, QStringLiteral("建筑"), 1234.567);
    charge(4, 2, QStringLiteral("建筑税金"), 0, QString(), 30, {}, 1, QStringLiteral("建筑"), 1234.567);
    charge(4, 1, QStringLiteral("装饰直接费"), 0, QString(), 90, {}, 2, QStringLiteral("装饰"), 100);
    charge(6, 1, QStringLiteral("安装直接费"), 0, QString(), 50, {}, 1, QStringLiteral("安装"), 50);
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);  // one sheet: no lines here
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_T"), 4),
              L({u"| 办公楼", u"|  主楼", u"|   装饰", u"1|建筑|1234.57|6.17", u"2|装饰|100|0.5", u"|   合     计|1334.57|6.67", u"|  附楼",
                 u"|   安装", u"1|安装|50", u"|   合     计|50"}));
    options.SequenceNum = true;
    // Index 8 is the 安装 line of work 6; work 4 has used 1 and 2, and its total row takes no
    // number.
    EXPECT_EQ(run(FillReportYS, QStringLiteral("FY_T"), 4).at(8), QStringLiteral("3|安装|50"));
}

TEST_F(FeeReports, NoRecordsGiveNoRowsAtAll)
{
    // The charge belongs to work 3 while the selection asks for work 6, so the query succeeds with
    // no records. Neither name rows nor the spare row may remain.
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B57"), 5, 2, QStringLiteral("h_ProjectOrg.ID in (6)")), QStringList());
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_TRUE(build->nameRows().empty());
}

// A failing query stops at once: the grid keeps its spare row, no types, the error goes to the
// caller; a layout narrower than the table stops the same way, nothing written beside it.
TEST_F(FeeReports, AMissingTableOrANarrowLayoutStopsTheBuild)
{
    charge(3, 6, QStringLiteral("规费"), 0, QString(), 300);
    try {
        // Caught by hand instead of with EXPECT_THROW so that the error number can be checked;
        // ADD_FAILURE covers the case where nothing is thrown.
        run(FillReportQD03, QStringLiteral("B13"), 3);
        ADD_FAILURE() << "a layout of 3 columns cannot hold the fee detail";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 381);
    }
    EXPECT_EQ(grid.cols(), 3);
    // The serial in column 0 and the title in column 2 fit a three-column layout and are already
    // written when the build stops.
    EXPECT_EQ(grid.text(grid.rows() - 1, 0), QStringLiteral("1")) << "the row begun stays, as the spare row";
    EXPECT_EQ(grid.text(grid.rows() - 1, 2), QStringLiteral("规费"));

    // Dropping the table makes the query itself fail, so this comes after the narrow-layout check,
    // which still needs the charge.
    conn.execute(QStringLiteral("DROP TABLE h_ProjectCharge"));
    EXPECT_THROW(run(FillReportQD13, QStringLiteral("B57"), 5), db::Error);
    EXPECT_EQ(grid.rows(), 1) << "the spare row stays";
    EXPECT_TRUE(build->columnTypes().empty());
}

TEST_F(FeeReports, TwoBuildsInARowStartFresh)
{
    charge(3, 1, QStringLiteral("直接费"), 0, QString(), 1000);
    charge(6, 1, QStringLiteral("直接费"), 0, QString(), 50);
    grid.setCols(5);
    // The build is made here and the builder called directly, so that both calls work on the same
    // PreviewBuild and the same grid.
    build = std::make_unique<summary::PreviewBuild>(grid, options, tree);
    build->setConnection(&conn);
    const summary::ReportInputs in{QStringLiteral("h_ProjectOrg.ID not in(-2)"), QStringLiteral("B57"), 2, 2};
    FillReportQD13(*build, in);
    const QStringList first = rows();
    FillReportQD13(*build, in);
    EXPECT_EQ(rows(), first);
    EXPECT_EQ(first.count(QStringLiteral("|| 办公楼")), 1);
    // Five and not ten: the second build must discard the name rows recorded by the first.
    EXPECT_EQ(build->nameRows().size(), 5u);
}

// Texts, huge and non-finite numbers in number fields: the formatter's texts, never "inf" or
// "nan", totals finite.
TEST_F(FeeReports, BadNumbersNeverShowAsInfOrNan)
{
    // 9e999 is beyond the range of a double, and the quoted values put text into number fields.
    // Work 3 gets one of each kind; work 6 gets two amounts of 1e300, large but finite.
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result) VALUES (3, 6, '甲', 9e999, 9e999)"));
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result) VALUES (3, 13, '乙', 'x', 'abc')"));
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result) VALUES (6, 6, '丙', 1, 1e300)"));
    conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, Result) VALUES (6, 13, '丁', -9e999, 1e300)"));
    for (const auto& code : {QStringLiteral("B13"), QStringLiteral("B5")}) {
        const QStringList out = run(FillReportQD03, code, 6);
        ASSERT_FALSE(out.isEmpty());
        for (const QString& row : out) {
            EXPECT_FALSE(row.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << row.toStdString();
            EXPECT_FALSE(row.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << row.toStdString();
        }
    }
    const QStringList out = run(FillReportQD03, QStringLiteral("B13"), 6);
    // Rows 0 to 2 are names and row 3 is 甲, so row 4 is 乙: text in a number field is shown as it
    // stands, the rate still with its percent sign.
    EXPECT_EQ(out.at(4), QStringLiteral("2||乙||x%|abc"));
    EXPECT_EQ(out.at(5), QStringLiteral("||   合     计|||0")) << "text and no number add nothing";
    // 1e300 + 1e300 is 2e300, still within a double, so the total of work 6 is a real number whose
    // text starts with 2.
    EXPECT_TRUE(out.last().startsWith(QStringLiteral("||   合     计|||2"))) << out.last().toStdString();
}

}  // namespace
