// The Rizhao writers of the other items and the materials: which page rows reach which table with
// which values, a tender and a bid alike for the other items, and a material row the file cannot
// take ending the run without a file.
#include "RizhaoFixture.h"

#include "editor/sheets/SheetColumns.h"

using namespace ebidtest;
using namespace rizhaotest;

namespace {

namespace C = CJGridColumns;

class RizhaoWritersTest : public RizhaoFixture {};

// The five other-item pages (QT_2 and QT_6 are not read).
std::vector<ExtraPage> otherItemPages()
{
    // Each page has its name, its column count, its rows as pairs of column and text, and one mark
    // per row: 0 for a plain row, -2 for a subtotal, -10 for a total. Several rows are there to be
    // left out. On QT_1 the subtotal and total have a unit, so a missing unit cannot be what drops
    // them. On QT_4 one row has only a name, one a quantity of 0 and one a quantity without a
    // name.
    return {
        {QStringLiteral("QT"), 8,
         {{{1, QStringLiteral("1")}, {2, QStringLiteral("暂列金额")}, {3, QStringLiteral("项")}, {4, QStringLiteral("2")},
           {5, QStringLiteral("100")}, {6, QStringLiteral("200")}},
          {{1, QStringLiteral("2")}, {2, QStringLiteral("专业工程暂估价")}, {6, QStringLiteral("abc")}},
          {{2, QStringLiteral("合计")}, {6, QStringLiteral("999")}}},
         {0, 0, -10}},
        {QStringLiteral("QT_1"), 8,
         {{{1, QStringLiteral("暂列金额")}, {2, QStringLiteral("项")}, {5, QStringLiteral("5000")}, {6, QStringLiteral("备注")}},
          {{1, QStringLiteral("无单位")}, {5, QStringLiteral("100")}},
          {{1, QStringLiteral("小计")}, {2, QStringLiteral("项")}, {5, QStringLiteral("5000")}},
          {{1, QStringLiteral("合计")}, {2, QStringLiteral("项")}, {5, QStringLiteral("5000")}}},
         {0, 0, -2, -10}},
        {QStringLiteral("QT_2"), 8, {{{1, QStringLiteral("暂估材料")}, {2, QStringLiteral("t")}, {5, QStringLiteral("1")}}}, {}},
        {QStringLiteral("QT_3"), 8,
         {{{1, QStringLiteral("幕墙")}, {2, QStringLiteral("设计施工")}, {5, QStringLiteral("80000.5")}},
          {{2, QStringLiteral("无名称")}, {5, QStringLiteral("1")}},
          {{1, QStringLiteral("合计")}, {5, QStringLiteral("80000.5")}}},
         {0, 0, -10}},
        {QStringLiteral("QT_4"), 8,
         {{{3, QStringLiteral("人工")}},
          {{3, QStringLiteral("普工")}, {4, QStringLiteral("工日")}, {5, QStringLiteral("10")}, {6, QStringLiteral("80")}, {7, QStringLiteral("800")}},
          {{3, QStringLiteral("冲减")}, {4, QStringLiteral("台班")}, {5, QStringLiteral("-2")}, {6, QStringLiteral("1")}, {7, QStringLiteral("-2")}},
          {{3, QStringLiteral("未计")}, {4, QStringLiteral("台班")}, {5, QStringLiteral("0")}, {6, QStringLiteral("50")}},
          {{3, QStringLiteral("小计")}, {7, QStringLiteral("798")}},
          {{4, QStringLiteral("t")}, {5, QStringLiteral("3")}}},
         {0, 0, 0, 0, -2, 0}},
        {QStringLiteral("QT_5"), 8,
         {{{1, QStringLiteral("专业工程总承包服务费")}, {2, QStringLiteral("100000")}, {3, QStringLiteral("协调")},
           {4, QStringLiteral("2.25")}, {5, QStringLiteral("2250")}},
          {{1, QStringLiteral("发包人供应材料总承包服务费")}},
          {{1, QStringLiteral("合计")}, {5, QStringLiteral("2250")}}},
         {0, 0, -10}},
    };
}

TEST_F(RizhaoWritersTest, OtherItemsReachTheirTablesByPage)
{
    // One table to check: a short label for failure messages, the query that reads it, and the
    // expected rows with their fields joined by "|". Ordering by ID gives the rows in the order
    // they were written.
    struct Case {
        const char* table;
        const char* query;
        QStringList rows;
    };
    // The amount "abc" on the summary page is no number and is written as 0. On QT_3 the row
    // without a name is left out. The percentage 2.25 becomes 0.0225, which no double holds
    // exactly; the query result shows it with 17 significant digits, hence 0.022499999999999999.
    const std::vector<Case> cases = {
        // The summary: numbered rows, the amount of column 6 whatever columns 4 and 5 hold.
        {"QT", "SELECT Code, Title, Unit, Price FROM Project_QT ORDER BY ID",
         {QStringLiteral("1|暂列金额|项|200"), QStringLiteral("2|专业工程暂估价||0")}},
        // Provisional sums: a unit needed, subtotal and total left out.
        {"ZL", "SELECT Title, Unit, Price, Mem FROM Project_ZL ORDER BY ID", {QStringLiteral("暂列金额|项|5000|备注")}},
        {"ZYZG", "SELECT Title, Content, Price, Mem FROM Project_ZYZG ORDER BY ID", {QStringLiteral("幕墙|设计施工|80000.5|")}},
        // Day work: a named row with a quantity other than 0, a negative one too.
        {"JRG", "SELECT Title, Unit, Amnt, Price, Addup FROM Project_JRG ORDER BY ID",
         {QStringLiteral("普工|工日|10|80|800"), QStringLiteral("冲减|台班|-2|1|-2")}},
        // Service fees: the page's percentage as a fraction; empty cells 0.
        {"ZCB", "SELECT Title, Value, Content, Rate, Price FROM Project_ZCB ORDER BY ID",
         {QStringLiteral("专业工程总承包服务费|100000|协调|0.022499999999999999|2250"), QStringLiteral("发包人供应材料总承包服务费|0||0|0")}},
    };
    QStringList tender, bid;
    for (rizhao::DocKind kind : {rizhao::DocKind::Tender, rizhao::DocKind::Bid}) {
        // Each kind gets its own run from the template, so the rows of the tender cannot be
        // counted again for the bid.
        WriterRun run(templatePath(), otherItemPages(), kind);
        // One call fills the five tables; the queries below only read them.
        rizhao::WriteProjectQT(run.uw);
        for (const Case& c : cases) {
            const QStringList rows = run.rows(QString::fromUtf8(c.query));
            // Not fatal, so one wrong table does not hide the results of the others.
            EXPECT_EQ(rows, c.rows) << c.table;
            (kind == rizhao::DocKind::Tender ? tender : bid) << rows;
        }
    }
    EXPECT_EQ(tender, bid);

    // Without the summary page no other-item table is written.
    std::vector<ExtraPage> details = otherItemPages();
    // Removes page QT, the first in the list. The detail pages keep rows that were written above,
    // so empty tables here can only come from the missing summary.
    details.erase(details.begin());
    WriterRun run(templatePath(), details);
    rizhao::WriteProjectQT(run.uw);
    for (const char* table : {"Project_QT", "Project_ZL", "Project_ZYZG", "Project_JRG", "Project_ZCB"})
        EXPECT_EQ(run.rows(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), QStringList{QStringLiteral("0")}) << table;
}

TEST_F(RizhaoWritersTest, MaterialsKeepTheirKindsCodesFlagsAndSpecialities)
{
    // Each row tries another mix of code, kind and flags; cells not given stay empty. The total
    // row has a name and an amount but neither code nor kind, and no row mark is passed for it, so
    // it must be left out on its cells alone.
    const ExtraPage cj{QStringLiteral("CJ"), 30,
                       {{{C::Code, QStringLiteral("1")}, {C::Name, QStringLiteral("综合工日")}, {C::Unit, QStringLiteral("工日")},
                         {C::Quantity, QStringLiteral("5")}, {C::MarketPrice, QStringLiteral("110")}, {C::RegionPrice, QStringLiteral("100")},
                         {C::DifferenceAmount, QStringLiteral("50")}, {C::BasePrice, QStringLiteral("90")},
                         {C::KindCode, QStringLiteral("AA")}, {C::NormBase, QStringLiteral("1")}},
                        {{C::Code, QStringLiteral("4567")}, {C::Name, QStringLiteral("水泥")}, {C::KindCode, QStringLiteral("ZC")},
                         {C::MainMaterialList, QStringLiteral("1")}, {C::Provisional, QStringLiteral("-1")}, {C::NormBase, QStringLiteral("51")}},
                        {{C::Code, QStringLiteral("123456")}, {C::KindCode, QStringLiteral("AD")}, {C::NormBase, QStringLiteral("3")},
                         {C::DifferenceAmount, QStringLiteral("-3")}},
                        {{C::Code, QStringLiteral("ZC001")}, {C::KindCode, QStringLiteral("zc")}, {C::OwnerSupplied, QStringLiteral("-1")},
                         {C::NormBase, QStringLiteral("5")}},
                        {{C::Code, QStringLiteral("12.6")}, {C::KindCode, QStringLiteral("BA")}, {C::NormBase, QStringLiteral("8")}},
                        {{C::Name, QStringLiteral("合计")}, {C::MarketAmount, QStringLiteral("550")}}},
                       {}};
    WriterRun run(templatePath(), {cj});
    rizhao::WriteProjectCLB(run.uw);
    // Whole-number codes are padded to five digits, so 1 becomes 00001 and 4567 becomes 04567,
    // while 123456, ZC001 and 12.6 stay as they are. Kind AA gives 1, ZC 4, AD 3 and BA 2; the
    // lower-case zc row gives 2 as well. Base, region and market price go to Price_P, Price_C and
    // Price_S. bYJ is 0 where the price difference is 50 or -3 and 1 where it is empty. Flags of 1
    // or -1 are stored as 1. The norm bases 1, 51, 3, 5 and 8 give the specialities 1, 1, 2, 3 and
    // 1.
    EXPECT_EQ(run.rows(QStringLiteral("SELECT MaterialKind, Code, jcName, jcUnit, amnt, Price_P, Price_C, Price_S, bYJ, bMain,"
                                      " isOwner, temporarily, Speciality FROM Project_CLB ORDER BY ID")),
              (QStringList{QStringLiteral("1|00001|综合工日|工日|5|90|100|110|0|0|0|0|1"),
                           QStringLiteral("4|04567|水泥||0|0|0|0|1|1|0|1|1"),
                           QStringLiteral("3|123456|||0|0|0|0|0|0|0|0|2"),
                           QStringLiteral("2|ZC001|||0|0|0|0|1|0|1|0|3"),
                           QStringLiteral("2|12.6|||0|0|0|0|1|0|0|0|1")}));
}

TEST_F(RizhaoWritersTest, AMaterialTheFileCannotTakeEndsTheRunWithoutAFile)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // A name of 300 characters exceeds the 255 that an Access text field can hold, so the database
    // refuses the row.
    uw.cj[1] = {{C::Code, QStringLiteral("4567")}, {C::Name, QString(300, u'泥')}, {C::KindCode, QStringLiteral("AB")}};
    const grid::GridModel tree = makeTree(QStringLiteral("材料"), {{QStringLiteral("主楼"), {uw}}});
    const rizhao::ExportResult bid = run(tree, 1, rizhao::DocKind::Bid);
    EXPECT_FALSE(bid.ok);
    // The message leads the user to the row: building and unit work first, then the material by
    // the code on the page, 4567, and not by the padded 04567 of the file.
    EXPECT_TRUE(bid.error.contains(QStringLiteral("单位工程“主楼/土建”"))) << bid.error.toStdString();
    EXPECT_TRUE(bid.error.contains(QStringLiteral("材料“4567”"))) << bid.error.toStdString();
    // Hidden files are listed too, so a half-written temporary file would be noticed. A folder
    // that was never made gives an empty list as well.
    EXPECT_TRUE(QDir(at(QStringLiteral("日照接口/材料"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A tender carries no materials: the same unit work goes through.
    EXPECT_TRUE(run(tree, 1, rizhao::DocKind::Tender).ok);
}

}  // namespace
