// The lists of other items, measure items and bill items of the multi-unit builders over small
// summary databases: the column rules per section, edition and stage, the serial rules (title and
// subtotal rows unnumbered, gaps in stored numbers), the two "BA" layouts, the rate texts, totals
// of amounts as shown, the split of measure items between the editions, a work without rows.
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

// Each test stores rows through the three helpers, runs a builder and compares the rows it
// returns, written as cells joined by "|" and ending at their last filled cell. For work 3 the
// first three rows are the names of the project, its part and the work, so mid(3) leaves the
// items. Stored rows, options and the last build stay on the fixture within a test, so a later run
// sees whatever was set before it.
class ItemLists : public ReportFixture {
public:
    // The number is text here, so a row can carry "一" or a null string. The caller's columns
    // arrive by value and the shared ones are appended to that copy; `more` needs only what goes
    // beyond work, number and title.
    void otherItem(const QString& table, int work, const QString& number, const QString& title, std::vector<std::pair<const char*, QVariant>> more = {})
    {
        more.push_back({"dtTreeID", work});
        more.push_back({"CorpCode", number});
        more.push_back({"Title", title});
        insert(table, more);
    }
    // The number is an integer, and 0 stands for a row without one. Types 7 and 8 are used for
    // title and subtotal rows, 0 for the items themselves.
    void measure(int work, int number, int type, const QString& title, std::vector<std::pair<const char*, QVariant>> more = {})
    {
        more.push_back({"dtTreeID", work});
        more.push_back({"CorpCode", number});
        more.push_back({"Type", type});
        more.push_back({"Title", title});
        insert(QStringLiteral("h_ProjectCS"), more);
    }
    // Same number and type rules as measure(), but this table names its work column TreeID, not
    // dtTreeID.
    void bill(int work, int number, int type, const QString& code, const QString& title, std::vector<std::pair<const char*, QVariant>> more = {})
    {
        more.push_back({"TreeID", work});
        more.push_back({"CorpCode", number});
        more.push_back({"Type", type});
        more.push_back({"Code", code});
        more.push_back({"Title", title});
        insert(QStringLiteral("h_ProjectQD"), more);
    }
};

// The other-items list: three columns for the 2003 bill spec, seven for 2008/2013 with the amount
// twice and the remark in the money form; the norm-mode list as the 2008/2013 one. Rows without a
// number stay unnumbered and leave no gap.
TEST_F(ItemLists, OtherItemsListInItsTwoLayouts)
{
    const QString qt = QStringLiteral("h_ProjectQT");
    // The remark "5" reads as a number and comes out as "5.00" in the wide layout. Below, "说明"
    // stays text and "0" leaves the cell empty.
    otherItem(qt, 3, QStringLiteral("1"), QStringLiteral("暂列金额"), {{"Unit", U(u"项 ")}, {"Number", 1}, {"dResult", 100}, {"strBZ", U(u"5")}});
    // The null number keeps this row unnumbered, and its unit of one blank survives as a cell of
    // its own. The zero amount is left empty.
    otherItem(qt, 3, QString(), QStringLiteral("其中"), {{"Unit", U(u" ")}, {"dResult", 0}, {"strBZ", U(u"说明")}});
    otherItem(qt, 3, QStringLiteral("2"), QStringLiteral("计日工"), {{"Unit", U(u"项 ")}, {"Number", 0.5}, {"dResult", 20.004}, {"strBZ", U(u"0")}});
    otherItem(qt, 6, QStringLiteral("1"), QStringLiteral("总承包服务费"), {{"Unit", U(u"项 ")}, {"Number", 1.5}, {"dResult", 30}});
    const QString three = QStringLiteral("h_ProjectOrg.ID in (3)");
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("BA"), 3, 2, three, 0).mid(3), L({u"1|暂列金额|100.00", u"|其中", u"2|计日工|20.00"}));
    const QStringList rows13 = L({u"1|暂列金额|项 |1|100.00|100.00|5.00", u"|其中| ||||说明", u"2|计日工|项 |0.5|20.00|20.00"});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("BA"), 7, 2, three, 2).mid(3), rows13);
    EXPECT_EQ(run(FillReportYS, QStringLiteral("BA"), 7, 2, three).mid(3), rows13);
    // Numbering now runs on across works: work 3 uses 1 and 2, its unnumbered row counts for
    // nothing, and the row of work 6 stored as "1" becomes 3.
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("BA"), 7).last(), U(u"3|总承包服务费|项 |1.5|30.00|30.00"));
    EXPECT_EQ(run(FillReportYS, QStringLiteral("BA"), 7).last(), U(u"3|总承包服务费|项 |1.5|30.00|30.00"));
}

// The six detail tables, each a row of rules per edition.
TEST_F(ItemLists, OtherItemDetailTablesPerEdition)
{
    otherItem(QStringLiteral("h_ProjectQT1"), 3, QStringLiteral("1"), QStringLiteral("材料暂估"),
              {{"Unit", U(u"项 ")}, {"dExpress", 1000}, {"dRate", 3}, {"dResult", 30}, {"strBZ", U(u"12")}});
    // The quantity 0.125 tells the editions apart: 2003 rounds it to 0.13, while 2008/2013 keeps
    // three decimals. The amount is 500 in both.
    otherItem(QStringLiteral("h_ProjectQT2"), 3, QStringLiteral("1"), QStringLiteral("钢材"),
              {{"Code", U(u"C01")}, {"Unit", U(u"t ")}, {"Number", 0.125}, {"dExpress", 4000}, {"dResult", 500}, {"strBZ", U(u"甲供")}});
    // The number "一" must pass through unchanged. The unit and the rate, text "8" shown as 8.00,
    // appear only in the 2008/2013 layout.
    otherItem(QStringLiteral("h_ProjectQT3"), 3, QStringLiteral("一"), QStringLiteral("幕墙"),
              {{"strExpress", U(u"专业工程")}, {"Unit", U(u"项")}, {"strRate", U(u"8")}, {"dResult", 800}, {"strBZ", U(u"")}});
    otherItem(QStringLiteral("h_ProjectQT4"), 3, QStringLiteral("1"), QStringLiteral("普工"),
              {{"Code", U(u"R1")}, {"CorpID", U(u"人工")}, {"Unit", U(u"工日 ")}, {"Number", 1.5}, {"dExpress", 80}, {"dResult", 120}});
    // Zeros on a numbered row: 2003 leaves both cells empty, 2008/2013 prints 0.00.
    otherItem(QStringLiteral("h_ProjectQT5"), 3, QStringLiteral("1"), QStringLiteral("总包服务"),
              {{"dExpress", 0}, {"strExpress", U(u"分包")}, {"dRate", 2}, {"dResult", 0}});
    // The unnumbered row turns this round: 2003 prints base, text and rate (10.00, x, 1.00),
    // 2008/2013 keeps only the amount 5.00.
    otherItem(QStringLiteral("h_ProjectQT5"), 3, QString(), QStringLiteral("小计"), {{"dExpress", 10}, {"strExpress", U(u"x")}, {"dRate", 1}, {"dResult", 5}});
    // The text "7" in strExpress supplies the last column here, formatted as 7.00, whereas in the
    // third and fifth tables that field fills a middle column.
    otherItem(QStringLiteral("h_ProjectQT6"), 3, QStringLiteral("1"), QStringLiteral("索赔"),
              {{"Unit", U(u"项 ")}, {"Number", 1}, {"dExpress", 50}, {"dResult", 50}, {"strExpress", U(u"7")}});
    const struct {
        summary::ReportBuilder builder;
        const char* code;
        int cols;
        std::vector<const char16_t*> rows;
    } cases[] = {
        {FillReportQD03, "B121", 7, {u"1|材料暂估|项 |1000.00|3.00|30.00|12.00"}},
        {FillReportQD13, "B121", 7, {u"1|材料暂估|项 |1000.00|3.00|30.00|12.00"}},
        {FillReportQD03, "B122", 8, {u"1|C01|钢材|t |0.13|4000.00|500.00|甲供"}},
        {FillReportQD13, "B122", 8, {u"1|C01|钢材|t |0.125|4000.00|500.00|甲供"}},
        {FillReportQD03, "B123", 5, {u"一|幕墙|专业工程|800.00"}},
        {FillReportQD13, "B123", 7, {u"一|幕墙|专业工程|项|8.00|800.00"}},
        {FillReportQD13, "B124", 8, {u"1|R1|人工|普工|工日 |1.50|80.00|120.00"}},
        {FillReportQD03, "B125", 6, {u"1|总包服务||分包|2.00", u"|小计|10.00|x|1.00|5.00"}},
        {FillReportQD13, "B125", 6, {u"1|总包服务|0.00|分包|2.00|0.00", u"|小计||||5.00"}},
        {FillReportQD03, "B126", 7, {u"1|索赔|项 |1.00|50.00|50.00|7.00"}},
    };
    for (const auto& c : cases) {
        const QStringList out = run(c.builder, QString::fromLatin1(c.code), c.cols);
        QStringList expected;
        for (const char16_t* r : c.rows)
            expected << QString::fromUtf16(r);
        EXPECT_EQ(out.mid(3), expected) << c.code;
        // "B122" has a code column before the name, so its work name stands in column 2 instead of
        // 1. The string of that many "|" stands for the empty cells before it.
        const int nameColumn = QString::fromLatin1(c.code) == QStringLiteral("B122") ? 2 : 1;
        EXPECT_EQ(out.value(2), QString(nameColumn, QLatin1Char('|')) + QStringLiteral("   土建")) << c.code;
        EXPECT_TRUE(build->columnTypes().empty()) << c.code;
    }
}

// Measure items: 2003 lists every row in "B9", splits by the rate flag; 2008/2013 by the unit
// "项", with no prices at the tender-bill stage; totals of the amounts as shown.
TEST_F(ItemLists, MeasureItemsSplitAndTotalledPerEdition)
{
    // Title and subtotal rows carry HaveDE -1 like a priced item, so their absence from "B102"
    // below shows that the type keeps them out, not the flag.
    measure(3, 0, 7, QStringLiteral("通用措施"), {{"Total", 0}, {"HaveDE", -1}});
    // Two amounts of 1.004 separate the ways of totalling: each shows as 1.00, so a total of shown
    // amounts is 2.00, while the raw sum 2.008, stored in the subtotal row, shows as 2.01.
    measure(3, 1, 0, QStringLiteral("安全文明施工"), {{"Unit", U(u"项")}, {"HaveDE", 0}, {"JFJC", U(u"直接费")}, {"RatePrice", 3.5}, {"Total", 1.004}});
    measure(3, 3, 0, QStringLiteral("脚手架"), {{"Code", U(u"011701001")}, {"Unit", U(u"项")}, {"HaveDE", -1}, {"gclNumber", 1}, {"Price", 2000}, {"Total", 1.004}});
    measure(3, 4, 0, QStringLiteral("夜间施工"), {{"Unit", U(u"m2")}, {"HaveDE", 0}, {"JFJC", U(u"人工费")}, {"RatePrice", 2}, {"gclNumber", 3.5}, {"Total", 0}});
    measure(3, 0, 8, QStringLiteral("小计"), {{"Total", 2.008}, {"HaveDE", -1}});
    const QString three = QStringLiteral("h_ProjectOrg.ID in (3)");
    // "B9" shows the stored numbers 1, 3, 4 with their gap, and prints the stored subtotal instead
    // of adding one up.
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B9"), 3, 2, three).mid(3),
              L({u"|通用措施", u"1|安全文明施工|1.00", u"3|脚手架|1.00", u"4|夜间施工", u"|小计|2.01"}));
    // Continuous numbering replaces the stored numbers by a count, which closes the gap: 3 and 4
    // become 2 and 3.
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B9"), 3, 2, three).mid(3),
              L({u"|通用措施", u"1|安全文明施工|1.00", u"2|脚手架|1.00", u"3|夜间施工", u"|小计|2.01"}));
    options.SequenceNum = false;
    // The split tables count their own rows even without the option, so stored number 4 appears as
    // 2. The zero amount stays empty and adds nothing to the total.
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B101"), 5, 2, three).mid(3),
              L({u"1|安全文明施工|直接费|3.5%|1.00", u"2|夜间施工|人工费|2%", u"|   合     计|||1.00"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 14, 14, 14}));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B102"), 8, 2, three).mid(3),
              L({u"1|011701001|脚手架|脚手架|项|1|2000.00|1.00", u"||   合     计|||||1.00"}));
    EXPECT_TRUE(build->columnTypes().empty());
    // 脚手架 moves into this table because its unit is "项", although its rate flag put it in "B102"
    // for 2003. Having no base or rate, it leaves both cells empty.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B101"), 5, 2, three).mid(3),
              L({u"1|安全文明施工|直接费|3.5%|1.00", u"2|脚手架|||1.00", u"|   合     计|||2.00"}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B101"), 5, 1, three).mid(3), L({u"1|安全文明施工", u"2|脚手架", u"|   合     计"}));
    // A zero amount is empty on the item but 0.00 on the total row. At the tender-bill stage,
    // checked next, the total row keeps only its label.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B102"), 9, 2, three).mid(3), L({u"1||夜间施工||m2|3.50", u"||   合     计|||||0.00"}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B102"), 9, 1, three).mid(3), L({u"1||夜间施工||m2|3.50", u"||   合     计"}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B9"), 3, 2, three), QStringList());
}

// Stored numbers 2 and 5 come out as 1 and 2, and the next work starts again at 1. The total is
// per work too: 10 + 5 = 15, then 3. The project name is not repeated for the second work, only
// the names that changed.
TEST_F(ItemLists, MeasureItemNumbersRestartPerWorkUnlessContinuous)
{
    measure(3, 2, 0, QStringLiteral("安全文明施工"), {{"Unit", U(u"项")}, {"Total", 10}});
    measure(3, 5, 0, QStringLiteral("二次搬运"), {{"Unit", U(u"项")}, {"Total", 5}});
    measure(6, 1, 0, QStringLiteral("安全文明施工"), {{"Unit", U(u"项")}, {"Total", 3}});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B101"), 5),
              L({u"| 办公楼", u"|  主楼", u"|   土建", u"1|安全文明施工|||10.00", u"2|二次搬运|||5.00", u"|   合     计|||15.00", u"|  附楼",
                 u"|   安装", u"1|安全文明施工|||3.00", u"|   合     计|||3.00"}));
    // Row 8 is the single item of work 6, after three name rows, two items, a total and two more
    // name rows. It continues from 2 to 3.
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B101"), 5).at(8), U(u"3|安全文明施工|||3.00"));
}

// These rows store no number: parts with lType 0 are counted, the lType 1 sum is not. Amounts keep
// their own decimals, 12345.6 and not 12345.60, and zero is left empty. Name rows stand in the
// last column, one to the right of the titles.
TEST_F(ItemLists, MeasureSummaryNumbersItsPartsAndShowsPlainAmounts)
{
    insert(QStringLiteral("h_ProjectCSHZ"), {{"dtTreeID", 3}, {"lType", 0}, {"strTitle", U(u"单价措施项目费")}, {"dblPrice", 12345.6}});
    insert(QStringLiteral("h_ProjectCSHZ"), {{"dtTreeID", 3}, {"lType", 0}, {"strTitle", U(u"总价措施项目费")}, {"dblPrice", 0}});
    insert(QStringLiteral("h_ProjectCSHZ"), {{"dtTreeID", 3}, {"lType", 1}, {"strTitle", U(u"合计")}, {"dblPrice", 12345.6}});
    insert(QStringLiteral("h_ProjectCSHZ"), {{"dtTreeID", 6}, {"lType", 0}, {"strTitle", U(u"单价措施项目费")}, {"dblPrice", 7}});
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B100"), 3),
              L({u"|| 办公楼", u"||  主楼", u"||   土建", u"1|单价措施项目费|12345.6", u"2|总价措施项目费", u"|合计|12345.6", u"||  附楼",
                 u"||   安装", u"1|单价措施项目费|7"}));
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B100"), 3).last(), U(u"3|单价措施项目费|7"));
}

// Bill items: title and subtotal rows unnumbered between the items; 2008/2013 shifts the columns,
// adds the provisional price and leaves the prices out at the tender-bill stage.
TEST_F(ItemLists, BillItemsPerEditionAndStage)
{
    bill(3, 0, 7, QString(), QStringLiteral("土石方工程"));
    bill(3, 1, 0, QStringLiteral("010101001001"), QStringLiteral("平整场地"), {{"Unit", U(u"m2 ")}, {"gclNumber", 1.5}, {"Price", 2.5}, {"Total", 3.75}, {"ZgPrice", 1}});
    // Quantities show two decimals at least and three at most: 1.5 gives 1.50 and 2.1254 gives
    // 2.125. The zero price and total become empty cells.
    bill(3, 2, 0, QStringLiteral("010101002001"), QStringLiteral("挖土方"), {{"Unit", U(u"m3 ")}, {"gclNumber", 2.1254}, {"Price", 0}, {"Total", 0}});
    bill(3, 0, 8, QString(), QStringLiteral("小计"), {{"Total", 3.75}});
    bill(6, 1, 0, QStringLiteral("030404017001"), QStringLiteral("配电箱"), {{"Unit", U(u"台 ")}, {"gclNumber", 2.125}, {"Price", 100}, {"Total", 212.5}});
    const QString three = QStringLiteral("h_ProjectOrg.ID in (3)");
    // "A3" lists the items alone: the title and subtotal rows drop out, and there are no price
    // columns.
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("A3"), 5, 2, three).mid(3),
              L({u"1|010101001001|平整场地|m2 |1.50", u"2|010101002001|挖土方|m3 |2.125"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 14}));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B6"), 7, 2, three).mid(3),
              L({u"||土石方工程", u"1|010101001001|平整场地|m2 |1.50|2.50|3.75", u"2|010101002001|挖土方|m3 |2.125", u"||小计||||3.75"}));
    // An empty column after the title moves unit and quantity one place right, and ZgPrice 1
    // closes the row as 1.00. At stage 1 it goes along with the other prices.
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B6"), 9, 2, three).mid(3),
              L({u"||土石方工程", u"1|010101001001|平整场地||m2 |1.50|2.50|3.75|1.00", u"2|010101002001|挖土方||m3 |2.125", u"||小计|||||3.75"}));
    EXPECT_EQ(build->columnTypes(), (std::vector<int>{3, 8, 8, 8, 8, 14, 14, 14, 14}));
    EXPECT_EQ(run(FillReportQD13, QStringLiteral("B6"), 9, 1, three).mid(3),
              L({u"||土石方工程", u"1|010101001001|平整场地||m2 |1.50", u"2|010101002001|挖土方||m3 |2.125", u"||小计"}));
    options.SequenceNum = true;
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("B6"), 7).last(), U(u"3|030404017001|配电箱|台 |2.125|100.00|212.50"));
    EXPECT_EQ(run(FillReportQD03, QStringLiteral("A3"), 5, 2, QStringLiteral("h_ProjectOrg.ID in (4)")), QStringList())
        << "a work without rows gives nothing, not even name rows";
}

// Texts and huge numbers in number fields; a detail table missing from an older database stops
// the build with the database's error.
TEST_F(ItemLists, BadNumbersAndAMissingDetailTable)
{
    // A text quantity, a huge price and a total beyond the range of a double, in one row. The text
    // must show as it is, the price must still begin with its digit 1, and no cell may read "inf".
    bill(3, 1, 0, QStringLiteral("01"), QStringLiteral("甲"), {{"gclNumber", U(u"abc")}, {"Price", 1e300}, {"Total", QStringLiteral("9e999")}});
    const QStringList out = run(FillReportQD03, QStringLiteral("B6"), 7);
    // Three name rows and the item. This has to stop the test on failure, since last() on an empty
    // list is not allowed.
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out.last().startsWith(U(u"1|01|甲||abc|1"))) << out.last().toStdString();
    EXPECT_FALSE(out.last().contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    conn.execute(QStringLiteral("DROP TABLE h_ProjectQT4"));
    EXPECT_THROW(run(FillReportQD13, QStringLiteral("B124"), 8), db::Error);
}

}  // namespace
