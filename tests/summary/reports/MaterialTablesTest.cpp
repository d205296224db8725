// The flagged material tables ("BC" key materials, "C2" owner-supplied) of the three builders in
// both displays: grouping and sums over the chosen works, the code order with its tie-break, the
// zero rules per display, totals of the shown amounts, name rows and numbering in separate display.
#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/normreports/FillReportYS.h"

#include "ReportFixture.h"
#include "common/QStringPrinter.h"

namespace {

using reporttest::L;
using reporttest::ReportFixture;
using reporttest::U;
using summary::billreports::FillReportQD03;
using summary::billreports::FillReportQD13;
using summary::normreports::FillReportYS;

class MaterialTables : public ReportFixture {
public:
    void material(int work, const QString& code, const QString& name, double quantity, double market, double region, int keyMark,
                  int ownerMark)
    {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", 1}, {"Code", code}, {"jcName", name}, {"jcUnit", U(u"t")},
                                                 {"Number_xh", quantity}, {"Price_S", market}, {"Price_C", region},
                                                 {"Price_SHJ", quantity * market}, {"Price_CHJ", quantity * region},
                                                 {"DQCE", quantity * (market - region)}, {"bZL", keyMark}, {"bJB", ownerMark}});
    }
};

TEST_F(MaterialTables, CollectedDisplayGroupsTheChosenWorksMaterials)
{
    material(3, QStringLiteral("10"), U(u"钢筋"), 2, 4000, 3900, -1, 0);
    material(6, QStringLiteral("10"), U(u"钢筋"), 1.5, 4000, 3900, -1, -1);
    material(6, QStringLiteral("10"), U(u"钢筋"), 1, 4100, 3900, -1, 0);  // another price: another row
    material(3, QStringLiteral("2"), U(u"水泥"), 0, 0, 0, 1, 0);           // a flag of 1 counts too
    material(3, QStringLiteral("A1"), U(u"砂子"), 0.004, 1, 1, -1, 0);      // not a number: ordered first
    material(3, QString(), U(u"无编码"), 1, 1, 1, -1, 0);                    // no code: left out
    material(4, QStringLiteral("3"), U(u"石子"), 1, 50, 50, 0, 0);           // not flagged
    for (const summary::ReportBuilder& builder : {summary::ReportBuilder(FillReportQD03), summary::ReportBuilder(FillReportQD13),
                                                  summary::ReportBuilder(FillReportYS)}) {
        EXPECT_EQ(run(builder, QStringLiteral("BC"), 10),
                  L({u"1|A1|砂子|t|0.004|1.00|1.00|0.00|0.00", u"2|2|水泥|t|0.00|0.00|0.00|0.00|0.00",
                     u"3|10|钢筋|t|3.50|4000.00|3900.00|14000.00|13650.00|350.00", u"4|10|钢筋|t|1.00|4100.00|3900.00|4100.00|3900.00|200.00",
                     u"||   合     计|||||18100.00"}));
        EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14}));
        EXPECT_TRUE(build->nameRows().empty()) << "no name rows in the collected display";
        EXPECT_EQ(run(builder, QStringLiteral("C2"), 10),
                  L({u"1|10|钢筋|t|1.50|4000.00|3900.00|6000.00|5850.00|150.00", u"||   合     计|||||6000.00"}));
    }
}

TEST_F(MaterialTables, SeparateDisplayListsEachWorksRowsUnderItsNames)
{
    options.CollectCJ = false;
    material(3, QStringLiteral("10"), U(u"钢筋"), 2, 4000, 3900, -1, 0);
    material(3, QString(), U(u"无编码"), 1, 0.004, 0, -1, 0);
    material(4, QStringLiteral("3"), U(u"石子"), 1, 50, 50, 0, 0);
    material(6, QStringLiteral("2"), U(u"水泥"), 0, 0, 0, -1, 0);
    const QStringList expected = L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1|10|钢筋|t|2.00|4000.00|3900.00|8000.00|7800.00|200.00",
                                    u"2||无编码|t|1.00|0.00||0.00||0.00", u"||   合     计|||||8000.00", u"||  附楼", u"||   安装", u"1|2|水泥|t",
                                    u"||   合     计|||||0.00"});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("BC"), 10), expected);
    EXPECT_EQ(run(FillReportYS, QStringLiteral("BC"), 10), expected);
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("BC"), 10).at(8), U(u"3|2|水泥|t"));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("C2"), 10), QStringList()) << "nothing owner-supplied: no rows at all";
}

// The information prices: grouped by code, name, unit and the three prices with the quantities
// summed, or each work's rows; zero information and inquiry prices blank, zero quantity and base
// price shown; no total rows.
TEST_F(MaterialTables, InformationPricesInBothDisplays)
{
    const auto xxj = QStringLiteral("h_Project_XXJ");
    insert(xxj, {{"TreeID", 3}, {"Code", U(u"10")}, {"jcName", U(u"钢筋")}, {"jcUnit", U(u"t")}, {"jcSL", 2}, {"Price_XXJ", 4000}, {"Price_SCXJ", 0},
                 {"Price_P", 3500}});
    insert(xxj, {{"TreeID", 6}, {"Code", U(u"10")}, {"jcName", U(u"钢筋")}, {"jcUnit", U(u"t")}, {"jcSL", 1.125}, {"Price_XXJ", 4000},
                 {"Price_SCXJ", 0}, {"Price_P", 3500}});
    insert(xxj, {{"TreeID", 6}, {"Code", U(u"2")}, {"jcName", U(u"水泥")}, {"jcUnit", U(u"t")}, {"jcSL", 0}, {"Price_XXJ", 0}, {"Price_SCXJ", 380},
                 {"Price_P", 0}});
    for (const summary::ReportBuilder& builder : {summary::ReportBuilder(FillReportQD03), summary::ReportBuilder(FillReportQD13)}) {
        options.CollectCJ = true;
        EXPECT_EQ(run(builder, QStringLiteral("CA"), 8), L({u"1|2|水泥|t|0.00||380.00|0.00", u"2|10|钢筋|t|3.125|4000.00||3500.00"}));
        EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14}));
        options.CollectCJ = false;
        EXPECT_EQ(run(builder, QStringLiteral("CA"), 8),
                  L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1|10|钢筋|t|2.00|4000.00||3500.00", u"||  附楼", u"||   安装",
                     u"1|10|钢筋|t|1.125|4000.00||3500.00", u"2|2|水泥|t|0.00||380.00|0.00"}));
    }
}

// Labour and machines: labour first, then machines; the quantity per building area averaged over
// the group (zeros included) with three decimals, two in separate display; sum lines and other
// kinds never listed.
TEST_F(MaterialTables, LabourAndMachinesInBothDisplays)
{
    const auto row = [this](int work, int id, int kind, const QString& code, const QString& name, double quantity, double price, double perArea) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"Code", code}, {"jcName", name},
                                                 {"jcUnit", U(u"工日")}, {"Number_xh", quantity}, {"Price_S", price}, {"Price_C", price},
                                                 {"Price_P", price}, {"Price_SHJ", quantity * price}, {"Price_CHJ", quantity * price},
                                                 {"Price_PHJ", quantity * price}, {"DQCE", 0}, {"Price_ZB", perArea}});
    };
    row(3, 5, 30, QStringLiteral("2"), U(u"挖掘机"), 1, 800, 0.1234);
    row(3, 1, 10, QStringLiteral("10"), U(u"综合工日"), 2, 100, 0.2);
    row(6, 1, 10, QStringLiteral("10"), U(u"综合工日"), 1.255, 100, 0);
    row(6, 2, 20, QStringLiteral("1"), U(u"水泥"), 1, 1, 1);
    row(6, -2, 10, QString(), U(u"小计"), 0, 0, 0);
    options.CollectCJ = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("CB"), 13),
              L({u"1|10|综合工日|工日|3.255|100.00|100.00|100.00|325.50|325.50|325.50|0.00|0.100",
                 u"2|2|挖掘机|工日|1.00|800.00|800.00|800.00|800.00|800.00|800.00|0.00|0.123"}));
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("CB"), 13).mid(3, 2),
              L({u"1|2|挖掘机|工日|1.00|800.00|800.00|800.00|800.00|800.00|800.00|0.00|0.12",
                 u"2|10|综合工日|工日|2.00|100.00|100.00|100.00|200.00|200.00|200.00|0.00|0.20"}));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("CB"), 13).size(), 8) << "the sum line and the material are not listed";
}

// The price adjustments of 2008/2013: provisional materials, or the other rows with an amount
// difference; each work's rows closed by the total of the shown differences.
TEST_F(MaterialTables, PriceAdjustmentsPerWork)
{
    const auto row = [this](int work, const QString& name, int provisional, double quantity, double before, double after) {
        insert(QStringLiteral("h_Project_CLBTZ"), {{"TreeID", work}, {"Code", QStringLiteral("C1")}, {"jcName", name}, {"jcUnit", U(u"t")},
                                                   {"bZG", provisional}, {"Number_xh", quantity}, {"JZJ", before}, {"SGQJ", after},
                                                   {"DJCE", after - before}, {"HJCE", quantity * (after - before)}});
    };
    row(3, U(u"钢材"), -1, 12.5, 4000, 4100);
    row(3, U(u"石材"), -1, 1, 200, 200);
    row(3, U(u"砂子"), 0, 0.004, 1, 2);
    row(3, U(u"碎石"), 0, 12.3456, 50, 45);
    row(3, U(u"水泥"), 0, 1, 300, 300);
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B129"), 9).mid(3),
              L({u"1|C1|钢材|t|12.5|4000.00|4100.00|100.00|1250.00", u"2|C1|石材|t|1|200.00|200.00", u"||   合     计||||||1250.00"}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B130"), 9).mid(3),
              L({u"1|C1|砂子|t|0.004|1.00|2.00|1.00|0.00", u"2|C1|碎石|t|12.346|50.00|45.00|-5.00|-61.73", u"||   合     计||||||-61.73"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14}));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B129"), 9), QStringList()) << "no such table in the 2003 builder";
    conn.execute(QStringLiteral("DROP TABLE h_Project_CLBTZ"));
    EXPECT_THROW(run(FillReportQD13, QStringLiteral("B129"), 9), db::Error) << "an older database without the table";
}

// The 2003 material summaries: in 汇总显示 the materials by kind and code with a subtotal before
// the first main material, the last subtotal, the kind totals whose market sum is above 0 and the
// grand total, all of shown amounts; in 单独显示 each work's rows with the list's own sum lines as
// short rows ("C1"), or each work closed by its total ("C9").
TEST_F(MaterialTables, MaterialSummaries2003)
{
    const auto row = [this](int work, int id, int kind, const QString& code, const QString& name, double quantity, double market,
                            double region) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"Code", code}, {"jcName", name},
                                                 {"jcUnit", U(u"t")}, {"Number_xh", quantity}, {"Price_S", market}, {"Price_C", region},
                                                 {"Price_P", region}, {"Price_SHJ", quantity * market}, {"Price_CHJ", quantity * region},
                                                 {"Price_PHJ", quantity * region}, {"DQCJ", market - region},
                                                 {"DQCE", quantity * (market - region)}, {"Price_ZB", 0}});
    };
    row(3, 1, 20, QStringLiteral("10"), U(u"水泥"), 2, 300, 300);
    row(3, 2, 10, QStringLiteral("1"), U(u"综合工日"), 1, 100, 90);
    row(3, 3, 40, QStringLiteral("5"), U(u"钢筋"), 1, 4000, 3900);
    row(3, -2, 0, QString(), U(u"小      计"), 0, 0, 0);
    row(6, 1, 30, QStringLiteral("7"), U(u"挖掘机"), 0.004, 1, 0);
    options.CollectCJ = true;
    const QStringList c1 = run(FillReportQD03, QStringLiteral("C1"), 13);
    QStringList trailers;
    for (const QString& r : c1)
        if (r.startsWith(QStringLiteral("||   ")))
            trailers << r;
    EXPECT_EQ(c1.mid(0, 3), L({u"1|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00|0.000",
                               u"2|10|水泥|t|2.00|300.00|300.00|300.00|600.00|600.00|600.00|0.00|0.000",
                               u"3|7|挖掘机|t|0.004|1.00|0.00|0.00|0.00|0.00|0.00|0.00|0.000"}));
    EXPECT_EQ(trailers, L({u"||   小     计||||||700.00|690.00|690.00|10.00", u"||   小     计||||||4000.00|3900.00|3900.00|100.00",
                           u"||   人工费合计||||||100.00|90.00|90.00|10.00", u"||   材料费合计||||||4600.00|4500.00|4500.00|100.00",
                           u"||   合     计||||||4700.00|4590.00|4590.00|110.00"}))
        << "the machines' market sum 0.00 gives no kind total";
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14, 14, 14, 14}));
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("C1"), 13).mid(3, 4),
              L({u"1|10|水泥|t|2.00|300.00|300.00|300.00|600.00|600.00|600.00|0.00|0.00",
                 u"2|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00|0.00",
                 u"3|5|钢筋|t|1.00|4000.00|3900.00|3900.00|4000.00|3900.00|3900.00|100.00|0.00", u"||小      计|||||||||0.00"}));
    const QStringList c9 = run(FillReportQD03, QStringLiteral("C9"), 13);
    EXPECT_EQ(c9.mid(3), L({u"1|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00|0.00",
                            u"2|5|钢筋|t|1.00|4000.00|3900.00|3900.00|4000.00|3900.00|3900.00|100.00|0.00",
                            u"||   合     计||||||4100.00|3990.00|3990.00|110.00", u"||  附楼", u"||   安装",
                            u"1|7|挖掘机|t|0.004|1.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00", u"||   合     计||||||0.00|0.00|0.00|0.00"}));
}

// 2008/2013: "C11" marks and sums the provisional materials apart and writes every closing row;
// "C9" writes a kind row only where its kind has a price difference and lists in 单独显示 every
// row with a difference amount, the list's sum lines included, without totals of its own.
TEST_F(MaterialTables, MaterialSummaries2013)
{
    const auto row = [this](int work, int id, int kind, const QString& code, const QString& name, double quantity, double market,
                            double region, int provisional) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"Code", code}, {"jcName", name},
                                                 {"jcUnit", U(u"t")}, {"Number_xh", quantity}, {"Price_S", market}, {"Price_C", region},
                                                 {"Price_P", region}, {"Price_SHJ", quantity * market}, {"Price_CHJ", quantity * region},
                                                 {"Price_PHJ", quantity * region}, {"DQCJ", market - region},
                                                 {"DQCE", quantity * (market - region)}, {"Price_ZB", 0}, {"bZG", provisional}});
    };
    row(3, 1, 20, QStringLiteral("10"), U(u"水泥"), 2, 300, 300, 0);
    row(3, 2, 10, QStringLiteral("1"), U(u"综合工日"), 1, 100, 90, 0);
    row(3, 3, 20, QStringLiteral("11"), U(u"石材"), 1, 500, 500, -1);
    row(3, -2, 0, QString(), U(u"小      计"), 0, 900, 0, 0);
    row(6, 1, 30, QStringLiteral("7"), U(u"挖掘机"), 1, 800, 800, 0);
    options.CollectCJ = true;
    const QStringList c11 = run(FillReportQD13, QStringLiteral("C11"), 14);
    EXPECT_EQ(c11.mid(0, 4), L({u"1|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00",
                                u"2|10|水泥|t|2.00|300.00|300.00|300.00|600.00|600.00|600.00|0.00",
                                u"3|11|石材|t|1.00|500.00|500.00|500.00|500.00|500.00|500.00|0.00||暂估价",
                                u"4|7|挖掘机|t|1.00|800.00|800.00|800.00|800.00|800.00|800.00|0.00"}));
    EXPECT_EQ(c11.mid(4), L({u"||   小     计||||||2000.00|1990.00|1990.00|10.00", u"||合 计||||||2000.00|1990.00|1990.00|10.00",
                             u"||其中：人工费合计||||||100.00|90.00|90.00|10.00", u"||      材料费合计||||||1100.00|1100.00|1100.00|0.00",
                             u"||      其中：暂估材料费||||||500.00", u"||      机械费合计||||||800.00|800.00|800.00|0.00"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14, 14, 14, 14, 8}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("C9"), 13),
              L({u"1|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00", u"||   小     计||||||100.00|90.00|90.00|10.00",
                 u"||合 计||||||100.00|90.00|90.00|10.00", u"||其中：人工费合计||||||100.00|90.00|90.00|10.00"}))
        << "no material or machine row without a difference, never the provisional row";
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("C9"), 13).mid(3),
              L({u"1|1|综合工日|t|1.00|100.00|90.00|90.00|100.00|90.00|90.00|10.00|0.00"}))
        << "the sum line's difference amount is 0: not listed";
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("C11"), 14).at(5), U(u"3|11|石材|t|1.00|500.00|500.00|500.00|500.00|500.00|500.00|0.00|0.00|暂估价"));
}

// The norm-mode summary by fee class ("C6" as "C7"): a subtotal after each fee class and the total,
// machines and rows without a code left out in 汇总显示; in 单独显示 every row, the list's sum lines
// as short rows, no totals.
TEST_F(MaterialTables, NormSummaryByFeeClass)
{
    const auto row = [this](int work, int id, int kind, int feeClass, const QString& code, const QString& name, double quantity, double market) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"DeKind", feeClass}, {"Code", code},
                                                 {"jcName", name}, {"jcUnit", U(u"t")}, {"Number_xh", quantity}, {"Price_S", market},
                                                 {"Price_C", market}, {"Price_SHJ", quantity * market}, {"Price_CHJ", quantity * market},
                                                 {"DQCE", 0}});
    };
    row(3, 1, 20, 2, QStringLiteral("10"), U(u"水泥"), 2, 300);
    row(3, 2, 10, 1, QStringLiteral("1"), U(u"综合工日"), 1, 100);
    row(3, 3, 30, 1, QStringLiteral("7"), U(u"挖掘机"), 1, 800);
    row(3, -2, 0, 0, QString(), U(u"小      计"), 0, 0);
    options.CollectCJ = true;
    const QStringList c6 = run(FillReportYS, QStringLiteral("C6"), 10);
    EXPECT_EQ(c6, L({u"1|1|综合工日|t|1.00|100.00|100.00|100.00|100.00|0.00", u"||   小     计|||||100.00|100.00|0.00",
                     u"2|10|水泥|t|2.00|300.00|300.00|600.00|600.00|0.00", u"||   小     计|||||600.00|600.00|0.00",
                     u"||   合     计|||||700.00|700.00|0.00"}));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C7"), 10), c6);
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C6"), 10).mid(3),
              L({u"1|10|水泥|t|2.00|300.00|300.00|600.00|600.00", u"2|1|综合工日|t|1.00|100.00|100.00|100.00|100.00",
                 u"3|7|挖掘机|t|1.00|800.00|800.00|800.00|800.00", u"||小      计"}));
}

// The norm-mode price differences ("C9"): by fee class with subtotals, the kind totals whose market
// sum is above 0 and the total of shown amounts; in 单独显示 each work's rows and its total as plain
// numbers.
TEST_F(MaterialTables, NormPriceDifferencesByFeeClass)
{
    const auto row = [this](int work, int id, int kind, int feeClass, const QString& code, double market, double region) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"DeKind", feeClass}, {"Code", code},
                                                 {"jcName", U(u"资源") + code}, {"jcUnit", U(u"t")}, {"Number_xh", 1}, {"Price_S", market},
                                                 {"Price_C", region}, {"Price_SHJ", market}, {"Price_CHJ", region}, {"DQCJ", market - region},
                                                 {"DQCE", market - region}});
    };
    row(3, 1, 10, 1, QStringLiteral("1"), 1.234, 1);
    row(3, 2, 10, 1, QStringLiteral("2"), 1.234, 1);
    row(3, 3, 40, 2, QStringLiteral("9"), 1234.5, 1000);
    row(3, 4, 20, 2, QStringLiteral("5"), 10, 10);  // no difference: not listed
    row(3, -5, 0, 0, QString(), 9, 1);             // a sum line: not listed in 单独显示
    options.CollectCJ = true;
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C9"), 10),
              L({u"1|1|资源1|t|1.00|1.23|1.00|1.23|1.00|0.23", u"2|2|资源2|t|1.00|1.23|1.00|1.23|1.00|0.23",
                 u"||   小     计|||||2.46|2.00|0.46", u"3|9|资源9|t|1.00|1234.50|1000.00|1234.50|1000.00|234.50",
                 u"||   小     计|||||1234.50|1000.00|234.50", u"||   人工费合计|||||2.46|2.00|0.46", u"||   材料费合计|||||1234.50|1000.00|234.50",
                 u"||   合     计|||||1236.96|1002.00|234.96"}));
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C9"), 10).mid(3).last(), U(u"||   合     计|||||1236.96|1002|234.96"));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14}));
}

// The norm-mode resource prices ("C5"): the 2003 summary's rows grouped by fee class, a subtotal
// after each class, the kind totals whose market sum is above 0 and the total; the quantity per
// building area with three decimals, empty when 0.
TEST_F(MaterialTables, NormResourcePricesByFeeClass)
{
    const auto row = [this](int work, int id, int kind, int feeClass, const QString& code, double market, double perArea) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", id}, {"MaterialKind", kind}, {"DeKind", feeClass}, {"Code", code},
                                                 {"jcName", U(u"资源") + code}, {"jcUnit", U(u"t")}, {"Number_xh", 1}, {"Price_S", market},
                                                 {"Price_C", market}, {"Price_P", market}, {"Price_SHJ", market}, {"Price_CHJ", market},
                                                 {"Price_PHJ", market}, {"DQCE", 0}, {"Price_ZB", perArea}});
    };
    row(3, 1, 30, 1, QStringLiteral("3"), 100, 0.1234);
    row(3, 2, 20, 2, QStringLiteral("2"), 50, 0);
    row(3, -1, 0, 0, QString(), 0, 0);
    options.CollectCJ = true;
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C5"), 13),
              L({u"1|3|资源3|t|1.00|100.00|100.00|100.00|100.00|100.00|100.00|0.00|0.123", u"||   小     计||||||100.00|100.00|100.00|0.00",
                 u"2|2|资源2|t|1.00|50.00|50.00|50.00|50.00|50.00|50.00|0.00", u"||   小     计||||||50.00|50.00|50.00|0.00",
                 u"||   材料费合计||||||50.00|50.00|50.00|0.00", u"||   机械费合计||||||100.00|100.00|100.00|0.00",
                 u"||   合     计||||||150.00|150.00|150.00|0.00"}));
    options.CollectCJ = false;
    EXPECT_EQ(run(FillReportYS, QStringLiteral("C5"), 13).last(), U(u"||资源|||||||||0.00")) << "a sum line: zero amounts empty, 0.00 difference";
}

}  // namespace

namespace {

// 汇总显示 merges one material of two works (two regions, so two region prices) into one row: the
// code, name, unit and market price name it; quantities and amounts are summed; the region price
// is the merged amount over the merged quantity. Every material table of the three builders.
TEST_F(MaterialTables, OneRowPerMaterialOverTheChosenWorks)
{
    const auto row = [this](int work, int kind, double quantity, double region, int flagged) {
        insert(QStringLiteral("h_Project_CLB"), {{"TreeID", work}, {"MaterialID", 1}, {"MaterialKind", kind}, {"Code", QStringLiteral("1")},
                                                 {"jcName", U(u"综合工日")}, {"jcUnit", U(u"工日")}, {"Number_xh", quantity}, {"Price_S", 130},
                                                 {"Price_C", region}, {"Price_P", 100}, {"Price_SHJ", quantity * 130},
                                                 {"Price_CHJ", quantity * region}, {"Price_PHJ", quantity * 100}, {"DQCJ", 130 - region},
                                                 {"DQCE", quantity * (130 - region)}, {"Price_ZB", 0}, {"bZL", flagged}, {"bJB", 0},
                                                 {"DeKind", 1}});
    };
    row(3, 10, 232.681, 123, -1);
    row(6, 10, 395.052, 128, -1);
    options.CollectCJ = true;
    const QString merged = U(u"1|1|综合工日|工日|627.733|130.00|126.15|100.00|81605.29|79186.42|62773.30|2418.87");
    const struct {
        const char* name;
        summary::ReportBuilder builder;
        const char* code;
        int cols;
        QString firstRow;
    } cases[] = {
        {"labour and machines", FillReportQD13, "CB", 13, merged + QStringLiteral("|0.000")},
        {"material summary 2013", FillReportQD13, "C11", 14, merged},
        {"material summary 2003", FillReportQD03, "C1", 13, merged + QStringLiteral("|0.000")},
        {"price differences 2003", FillReportQD03, "C9", 13, merged + QStringLiteral("|0.000")},
        {"key materials", FillReportQD13, "BC", 10, U(u"1|1|综合工日|工日|627.733|130.00|126.15|81605.29|79186.42|2418.87")},
        {"norm mode by fee class", FillReportYS, "C6", 10, U(u"1|1|综合工日|工日|627.733|130.00|126.15|81605.29|79186.42|2418.87")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = run(c.builder, QString::fromLatin1(c.code), c.cols);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), c.firstRow);
        EXPECT_FALSE(rows.size() > 1 && rows.at(1).startsWith(QStringLiteral("2|"))) << "one row for the material";
    }
}

}  // namespace
