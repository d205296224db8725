// Items with their norm rows: measure and bill items per edition (with and without children,
// title and subtotal rows, the norm-system restrictions restricting the children only), the
// heading style of items, the composite-price analysis with its merge ranges, the norm-mode
// budget table with its base price by norm system, and the column types.
#include <gtest/gtest.h>

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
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

// Adds two helpers to the shared fixture: one stores a row and hands back its id, the other
// condenses the fonts of the grid into one string. The grid and the build hold the result of the
// latest run, so checks on fonts, column types or merges must directly follow the run they belong
// to.
class ItemsWithNorms : public ReportFixture {
public:
    // The returned id links the two tables: a norm row carries the id of its item in "TreeID". The
    // item itself names its unit work in "dtTreeID" in the measure table but in "TreeID" in the
    // bill table.
    long long item(const QString& table, std::vector<std::pair<const char*, QVariant>> fields)
    {
        insert(table, fields);
        // Must be read before the next insert on this connection, or the norm rows would be
        // attached to another row.
        return conn.lastInsertId();
    }
    // The font of each row from the fourth (below the three name rows): 黑 heading, 宋 data row.
    QString styles() const
    {
        QString out;
        // One character per row, taken from the first cell, so the string is as long as the table
        // without its name rows and position n stands for grid row n + 3.
        for (int r = 3; r < grid.rows(); ++r)
            out += grid.cellFontName(r, 0).left(1);
        return out;
    }
};

// Covers title, item, norm and subtotal rows of one unit work, first in a table without item codes
// ("B91", "B92"), then in the wider "B82" with them.
TEST_F(ItemsWithNorms, MeasureItemsWithTheirNorms2003)
{
    const auto cs = QStringLiteral("h_ProjectCS");
    const auto de = QStringLiteral("h_ProjectCSDE");
    item(cs, {{"dtTreeID", 3}, {"Type", 7}, {"Title", U(u"通用措施")}});
    // The item has no unit of its own, yet its row and the title row are expected with 项. The
    // amounts all differ, so a value in the wrong column shows up.
    const long long scaffold = item(cs, {{"dtTreeID", 3}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"011701001")}, {"Title", U(u"脚手架")},
                                         {"gclNumber", 1}, {"SumR", 10}, {"SumC", 20}, {"SumJ", 5}, {"ChargeManager", 2}, {"ChargeLR", 1},
                                         {"ChargeM&L", 3}, {"JFPrice", 30}, {"Total", 38}});
    item(de, {{"TreeID", scaffold}, {"Code", U(u"17-1-6")}, {"Name", U(u"外脚手架")}, {"Unit", U(u"10m2")}, {"Number", 1.5}, {"Rgf_ZH", 10},
              {"Clf_ZH", 20}, {"Jxf_ZH", 5}, {"DEPrice", 35}});
    // The empty code matters for "B92" below. The quantity 2.125 keeps its third decimal, while
    // the 1.5 above is shown as 1.50.
    item(de, {{"TreeID", scaffold}, {"Code", U(u"")}, {"Name", U(u"钢管")}, {"Unit", U(u"t")}, {"Number", 2.125}, {"Clf_ZH", 1}});
    item(cs, {{"dtTreeID", 3}, {"Type", 0}, {"CorpCode", 2}, {"Title", U(u"排水")}, {"Total", 4}});
    item(cs, {{"dtTreeID", 3}, {"Type", 8}, {"Title", U(u"小计")}, {"Total", 42}});
    item(de, {{"TreeID", 999}, {"Name", U(u"孤立的定额")}});  // its measure row is missing: not listed
    // The three name rows of the work are skipped. Expected rows end at their last filled cell, so
    // a norm row without management fee, profit and total has 7 fields in a table of 10 columns.
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B91"), 10).mid(3),
              L({u"|通用措施|项", u"1|脚手架|项|1.00|10.00|20.00|5.00|2.00|1.00|38.00", u"|外脚手架|10m2|1.50|10.00|20.00|5.00",
                 u"|钢管|t|2.125||1.00", u"2|排水|项|||||||4.00", u"|小计|项|||||||42.00"}));
    // Title and both items are headings; the two norm rows and the subtotal are data rows.
    EXPECT_EQ(styles(), QStringLiteral("黑黑宋宋黑宋"));
    // One entry per column, so the length follows the layout: 10 here and 14 for "B82", which has
    // a code column and further amounts.
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 14, 14, 14, 14, 14, 14, 14}));
    // Index 6 is three name rows, the title, the item and its first norm, then this row. Unit and
    // quantity are stored but do not appear.
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B92"), 10).at(6), U(u"|钢管")) << "a norm row without a code by its name alone";
    // Starts after the title row. The norm's 35 from "DEPrice" stands in the same column as the
    // item's 30 from "JFPrice".
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B82"), 14).mid(4, 3),
              L({u"1|011701001|脚手架|项|1.00||10.00|20.00|5.00|30.00|2.00|1.00|3.00|38.00", u"|17-1-6|外脚手架|10m2|1.50||10.00|20.00|5.00|35.00",
                 u"||钢管|t|2.125|||1.00"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14}));
    // Set last because the options stay in force for the following runs. Norm rows take no number,
    // so the second item is 2 although two norm rows stand between.
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B91"), 10).at(7).left(3), U(u"2|排"));
}

// 2008/2013: no subtotal rows; "B82" leaves out the material, labour and machine rows among the
// norms and shows a supplementary item by code and name; every item stays, with or without norms.
TEST_F(ItemsWithNorms, MeasureItemsWithTheirNorms2013)
{
    const auto cs = QStringLiteral("h_ProjectCS");
    const auto de = QStringLiteral("h_ProjectCSDE");
    const long long a = item(cs, {{"dtTreeID", 3}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"011701001")}, {"Title", U(u"脚手架")},
                                  {"Unit", U(u"m2")}, {"gclNumber", 100}, {"ZHDJ", 12.5}});
    item(de, {{"TreeID", a}, {"Code", U(u"17-1-6")}, {"Name", U(u"外脚手架")}, {"Unit", U(u"10m2")}, {"Number", 10}, {"DEZHDJ", 125}, {"DELX", 1}});
    // The two rows with "DELX" 4 are those that "B82" drops and "B84" lists.
    item(de, {{"TreeID", a}, {"Code", U(u"R001")}, {"Name", U(u"综合工日")}, {"Unit", U(u"工日")}, {"Number", 3}, {"DELX", 4}});
    // "B84" shows this row with unit, quantity and price; "B82" shows the same row cut down to
    // code and name.
    item(de, {{"TreeID", a}, {"Code", U(u"BC01")}, {"Name", U(u"补充项")}, {"Unit", U(u"项")}, {"Number", 1}, {"DEZHDJ", 9}, {"DELX", 9}});
    // The only norm of this item is one that "B82" drops. The item must still appear there, so the
    // restriction may not be applied to the joined result as a whole.
    const long long b = item(cs, {{"dtTreeID", 3}, {"Type", 0}, {"CorpCode", 2}, {"Title", U(u"垂直运输")}, {"Unit", U(u"天")}});
    item(de, {{"TreeID", b}, {"Code", U(u"R001")}, {"Name", U(u"综合工日")}, {"Number", 2}, {"DELX", 4}});
    // Neither expected list below contains this row, unlike the 2003 table above.
    item(cs, {{"dtTreeID", 3}, {"Type", 8}, {"Title", U(u"小计")}, {"Total", 42}});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B84"), 14).mid(3),
              L({u"1|011701001|脚手架|m2|100.00|||||||||12.50", u"|17-1-6|外脚手架|10m2|10.00|||||||||125.00", u"|R001|综合工日|工日|3.00",
                 u"|BC01|补充项|项|1.00|||||||||9.00", u"2||垂直运输|天", u"|R001|综合工日||2.00"}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B82"), 14).mid(3),
              L({u"1|011701001|脚手架|m2|100.00|||||||||12.50", u"|17-1-6|外脚手架|10m2|10.00|||||||||125.00", u"|BC01|补充项",
                 u"2||垂直运输|天"}));
    EXPECT_EQ(styles(), QStringLiteral("黑宋宋黑"));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14}));
}

// Runs the same rows through the bill tables of both builders. Code "B81" means different things
// in them: in the 2003 builder it equals "B62", in the other it filters the norms.
TEST_F(ItemsWithNorms, BillItemsWithTheirNorms)
{
    const auto qd = QStringLiteral("h_ProjectQD");
    const auto de = QStringLiteral("h_ProjectQDDE");
    item(qd, {{"TreeID", 3}, {"Type", 7}, {"Title", U(u"土石方工程")}});
    // The unit ends in a blank, and the blank unit of the second norm is a single space. Both are
    // expected unchanged, so units are not trimmed.
    const long long a = item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"010101001001")}, {"Title", U(u"平整场地")},
                                  {"Unit", U(u"m2 ")}, {"gclNumber", 100}, {"SumR", 1.5}, {"JFPrice", 2}, {"ChargeM&L", 0.3}, {"Price", 2.25}});
    // The content per unit, 0.0125, is expected with all its digits, whereas the quantity 10
    // becomes 10.00.
    item(de, {{"TreeID", a}, {"Code", U(u"1-4-1")}, {"Name", U(u"人工场地平整")}, {"Unit", U(u"10m2")}, {"Number", 10}, {"DWHL", 0.0125},
              {"Rgf_ZH", 15}, {"ZHJF", 20}, {"DELX", 1}});
    item(de, {{"TreeID", a}, {"Code", U(u"ZC1")}, {"Name", U(u"主材")}, {"Unit", U(u" ")}, {"Number", 2}, {"DWHL", 2}, {"DELX", 0}});
    // Its single norm has "DELX" 0, which "B81" of 2008/2013 leaves out, so the item stands there
    // without children.
    const long long b = item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 2}, {"Code", U(u"010101002001")}, {"Title", U(u"挖土方")}});
    item(de, {{"TreeID", b}, {"Code", U(u"ZC2")}, {"Name", U(u"其他")}, {"DELX", 0}});
    // Bill tables show no subtotal row under any code run here.
    item(qd, {{"TreeID", 3}, {"Type", 8}, {"Title", U(u"小计")}});
    const QStringList b62 = run(FillReportQD03, QStringLiteral("B62"), 11);
    EXPECT_EQ(b62.mid(3), L({u"||土石方工程", u"1|010101001001|平整场地|m2 |100.00|1.50|||||2.25", u"|1-4-1|人工场地平整|10m2|10.00|15.00",
                             u"|ZC1|主材| |2.00", u"2|010101002001|挖土方", u"|ZC2|其他"}));
    // The title row is a data row here, although the title row of the measure table is a heading.
    EXPECT_EQ(styles(), QStringLiteral("宋黑宋宋黑宋"));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B81"), 11), b62) << "one table for both codes";
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B83"), 14).mid(4, 3),
              L({u"1|010101001001|平整场地|m2 |100.00||1.50|||2.00|||0.30|2.25", u"|1-4-1|人工场地平整|10m2|10.00|0.0125|15.00|||20.00",
                 u"|ZC1|主材| |2.00|2"}));
    // "B81" of 2008/2013 reads the norm rows of a norm system only; every item and title row stays.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B81"), 14).mid(3),
              L({u"||土石方工程", u"1|010101001001|平整场地|m2 |100.00||1.50|||2.00|||0.30|2.25",
                 u"|1-4-1|人工场地平整|10m2|10.00|0.0125|15.00|||20.00", u"2|010101002001|挖土方"}));
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B83"), 14).at(7).left(2), U(u"2|"));
}

// The analysis repeats serial, code and name on the norm rows and merges them per item; a last item
// without norms leaves nothing in the spare row, and no range reaches beyond the table, with and
// without blank rows between the works.
TEST_F(ItemsWithNorms, PriceAnalysisMergesEachItemsRows)
{
    // Work 3 holds an item with two norms and one without, work 6 an item with one norm. The item
    // without norms comes last in its work, just before the next name rows.
    const auto qd = QStringLiteral("h_ProjectQD");
    const auto de = QStringLiteral("h_ProjectQDDE");
    const long long a = item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"010101001001")}, {"Title", U(u"平整场地")},
                                  {"SumR", 1.5}, {"Price", 2.25}});
    item(de, {{"TreeID", a}, {"Code", U(u"1-4-1")}, {"Name", U(u"人工场地平整")}, {"DWHL", 0.1}, {"Rgf_ZH", 15}});
    item(de, {{"TreeID", a}, {"Code", U(u"1-4-2")}, {"Name", U(u"机械场地平整")}, {"DWHL", 0.5}, {"Jxf_ZH", 3}});
    item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 2}, {"Code", U(u"010101002001")}, {"Title", U(u"挖土方")}, {"Price", 9}});
    const long long c = item(qd, {{"TreeID", 6}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"030404017001")}, {"Title", U(u"配电箱")}});
    item(de, {{"TreeID", c}, {"Code", U(u"4-2-1")}, {"Name", U(u"配电箱安装")}, {"DWHL", 1}});
    // With this option the names of the works begin in the first cell, which is why the check on
    // 附楼 below looks at the start of the row.
    options.MergeTitleRow = true;
    for (const bool blank : {false, true}) {
        options.AddBlankRow = blank;
        const QStringList out = run(FillReportQD03, QStringLiteral("B61"), 11);
        const int first = 3;  // below the three name rows
        // The norm rows show the code of their item, not their own: 1-4-1 and 1-4-2 appear
        // nowhere. The norm's name has a column to itself.
        EXPECT_EQ(out.mid(first, 4), L({u"1|010101001001|平整场地|||1.50|||||2.25", u"1|010101001001|平整场地|人工场地平整|0.1|15.00",
                                        u"1|010101001001|平整场地|机械场地平整|0.5|||3.00", u"2|010101002001|挖土方||||||||9.00"}))
            << blank;
        EXPECT_EQ(out.at(first + 4 + (blank ? 1 : 0)).left(5), U(u"  附楼|")) << "the spare row was cleared: " << out.at(first + 4).toStdString();
        if (blank)
            EXPECT_EQ(out.at(first + 4), QString()) << "the separating row is blank";
        QStringList merges;
        for (const summary::MergeRange& m : build->mergeRanges())
            if (m.Column == 1)
                merges << QStringLiteral("%1-%2").arg(m.FirstRow).arg(m.LastRow);
        // Taken from the grid so that one check serves both passes: 11 rows give the range 9-10,
        // and 12 rows with the blank one give 10-11. The last item is its own row and one norm.
        const int tail = grid.rows() - 1;
        const QString lastItem = QStringLiteral("%1-%2").arg(tail - 1).arg(tail);
        EXPECT_TRUE(merges.contains(QStringLiteral("3-5"))) << merges.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(merges.contains(lastItem)) << merges.join(QLatin1Char(' ')).toStdString();
        for (const summary::MergeRange& m : build->mergeRanges())
            EXPECT_LT(m.LastRow, grid.rows()) << "no range beyond the table";
        // The loop above looks at column 1 alone; equal ranges in all three columns make the total
        // a multiple of 3.
        EXPECT_EQ(build->mergeRanges().size() % 3, 0u) << "columns 0, 1 and 2 alike";
        EXPECT_TRUE(build->columnInfos().at(2).IsNameColumn);
    }
}

// With the name rows in their name column only (合并标题行 off), the analysis's merges never take
// in a blank separator row or a name row, nor run from one item into the next of the same code:
// read back from the written workbook, each covers the rows of one bill item, and every unit
// work's name stands in its row.
TEST_F(ItemsWithNorms, PriceAnalysisMergesCoverOneItemOnlyInTheWorkbook)
{
    const auto qd = QStringLiteral("h_ProjectQD");
    const auto de = QStringLiteral("h_ProjectQDDE");
    const long long a = item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"010101001001")}, {"Title", U(u"平整场地")}});
    item(de, {{"TreeID", a}, {"Code", U(u"1-4-1")}, {"Name", U(u"人工场地平整")}, {"DWHL", 0.1}});
    item(de, {{"TreeID", a}, {"Code", U(u"1-4-2")}, {"Name", U(u"机械场地平整")}, {"DWHL", 0.5}});
    // Same code and title as the item before it, directly below its norms. Merging by equal text
    // would join rows 3 to 7 into one block; the expected result is 3 to 5 and 6 to 7.
    const long long b = item(qd, {{"TreeID", 3}, {"Type", 0}, {"CorpCode", 2}, {"Code", U(u"010101001001")}, {"Title", U(u"平整场地")}});
    item(de, {{"TreeID", b}, {"Code", U(u"1-4-3")}, {"Name", U(u"原土碾压")}, {"DWHL", 1}});
    const long long c = item(qd, {{"TreeID", 6}, {"Type", 0}, {"CorpCode", 1}, {"Code", U(u"030404017001")}, {"Title", U(u"配电箱")}});
    item(de, {{"TreeID", c}, {"Code", U(u"4-2-1")}, {"Name", U(u"配电箱安装")}, {"DWHL", 1}});
    // The test relies on this default; with the option on, the names would not stand in column 2,
    // and the checks below would mean nothing.
    ASSERT_FALSE(options.MergeTitleRow);
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        options.AddBlankRow = blank;
        run(FillReportQD03, QStringLiteral("B61"), 11);
        // Rows: 办公楼, 主楼, 土建, the two items of 土建 (3 to 5, 6 to 7), [blank], 附楼, 安装, the item
        // of 安装.
        const int c1 = blank ? 11 : 10;
        // Built from the latest run, so it must follow the run of the same pass.
        const office::XlsxReadSheet back = workbookOfTheBuild(QStringLiteral("分析表"));
        QStringList merges;
        for (const office::XlsxReadSheet::Merge& m : back.merges)
            merges << QStringLiteral("%1%2:%1%3").arg(QChar(u'A' + m.col1)).arg(m.row1 + 1).arg(m.row2 + 1);
        merges.sort();
        // Sheet rows are the preview's plus the head row, from 1.
        QStringList expected;
        // Preview row 3 becomes sheet row 5: one for the head row, one for counting from 1. The
        // item of 安装 starts at preview row 10, or 11 with the blank row, which gives sheet rows 12
        // to 13 or 13 to 14.
        for (const char col : {'A', 'B', 'C'})
            expected << QStringLiteral("%1%2:%1%3").arg(QLatin1Char(col)).arg(5).arg(7)
                     << QStringLiteral("%1%2:%1%3").arg(QLatin1Char(col)).arg(8).arg(9)
                     << QStringLiteral("%1%2:%1%3").arg(QLatin1Char(col)).arg(c1 + 2).arg(c1 + 3);
        expected.sort();
        // Compares the whole list, so a merge over a name row or the blank row fails as an extra
        // entry. Both lists are sorted because the order in the file does not matter.
        EXPECT_EQ(merges, expected);
        // These reads count sheet rows from 0, so only the head row is added: preview row 2 is
        // sheet row 3, and sheet row c1 is the name row just above the item.
        EXPECT_EQ(back.text(3, 2), U(u"   土建"));
        EXPECT_EQ(back.text(c1, 2), U(u"   安装"));
        EXPECT_EQ(back.text(c1 - 1, 2), U(u"  附楼"));
        if (blank)
            EXPECT_TRUE(back.text(c1 - 2, 2).isEmpty());
    }
}

TEST_F(ItemsWithNorms, NormItemsWithTheBasePriceByNormSystem)
{
    // Each case gives the inputs of one norm row and the text expected in column 17. System 8
    // ignores the base price and adds labour and machine, 12.5 + 3 = 15.50, and stays empty at
    // zero. System 1 turns on volume and fee kind: volume 9 gives 12.50, volume 1 gives 40.00, but
    // volume 1 with fee kind 2 gives 12.50 again. Systems 0 and 16 show nothing.
    const struct {
        int system;
        int feeKind;
        int volume;
        double base, labour, machine;
        const char* shown;
    } cases[] = {
        {8, 0, 0, 99, 12.5, 3, "15.50"}, {8, 0, 0, 99, 12.5, 0, "12.50"}, {8, 0, 0, 99, 0, 0, ""},     {1, 0, 9, 40, 12.5, 0, "12.50"},
        {1, 0, 1, 40, 12.5, 0, "40.00"}, {1, 2, 1, 40, 12.5, 0, "12.50"}, {3, 1, 9, 40, 12.5, 0, "40.00"}, {2, 2, 9, 40, 12.5, 0, "40.00"},
        {5, 0, 0, 40, 12.5, 0, "12.50"}, {15, 0, 0, 40, 7, 0, "7.00"},    {0, 0, 0, 40, 12.5, 0, ""},     {16, 0, 0, 40, 12.5, 0, ""},
    };
    // "TreeID" is the unit work itself here, since this table lists norms without bill items. The
    // rows are expected in the order of insertion; several share a code.
    for (const auto& c : cases)
        insert(QStringLiteral("h_ProjectQDDE"), {{"TreeID", 3}, {"Code", QStringLiteral("1-%1").arg(c.system)}, {"Name", U(u"定额")},
                                                 {"DELX", c.system}, {"FYLX", c.feeKind}, {"nVolumn", c.volume}, {"DEDJ", c.base},
                                                 {"Rgf_P", c.labour}, {"Jxf_P", c.machine}, {"Number", 2.1234}, {"YSL", U(u"2*3")}, {"ZHJF", 5}});
    insert(QStringLiteral("h_ProjectQDDE"), {{"TreeID", 3}, {"Code", U(u"")}, {"Name", U(u"说明")}});
    insert(QStringLiteral("h_ProjectQDDE"), {{"TreeID", 6}, {"Code", U(u"4-1")}, {"Name", U(u"配管")}, {"Number", 2.5}});
    run(FillReportYS, QStringLiteral("YS"), 19);
    int row = 3;
    int serial = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(grid.text(row, 17), QString::fromLatin1(c.shown)) << c.system << " " << c.feeKind << " " << c.volume;
        EXPECT_EQ(grid.text(row, 0), QString::number(serial++));
        // 2.1234 is cut to three decimals, while the 2.5 of the other work is shown as 2.50. The
        // expression 2*3 is shown as text and not calculated.
        EXPECT_EQ(grid.text(row, 5), QStringLiteral("2.123"));
        EXPECT_EQ(grid.text(row, 4), QStringLiteral("2*3"));
        ++row;
    }
    EXPECT_EQ(grid.text(row, 0), QString()) << "no code, no number";
    // After the twelve cases, row is the line without a code; the two name rows 附楼 and 安装 follow,
    // then the first norm of that work.
    EXPECT_EQ(grid.text(row + 3, 0), QStringLiteral("1")) << "each work from 1";
    EXPECT_EQ(grid.text(row + 3, 5), QStringLiteral("2.50"));
    std::vector<int> types(19, 14);
    types[0] = 3;
    for (int c = 1; c <= 4; ++c)
        types[size_t(c)] = 8;
    EXPECT_EQ(build->columnTypes(), types);
    options.SequenceNum = true;
    run(FillReportYS, QStringLiteral("YS"), 19);
    // Numbering now runs on across the works: twelve cases, then 13. The row without a code uses
    // up no number, otherwise this would be 14.
    EXPECT_EQ(grid.text(grid.rows() - 1, 0), QString::number(int(std::size(cases)) + 1));
    // The table needs 19 columns; one fewer must raise an error instead of losing the last column.
    EXPECT_THROW(run(FillReportYS, QStringLiteral("YS"), 18), AppError) << "a layout narrower than the table";
}

}  // namespace
