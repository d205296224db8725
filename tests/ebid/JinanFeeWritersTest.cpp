// The fee table, the resource tables and the other-item tables of a Jinan bid package.
#include "JinanFixture.h"

#include "editor/lookup/BrandTable.h"
#include "foundation/NumberText.h"

using namespace ebidtest;
namespace C = CJGridColumns;

namespace {

class JinanFeeWritersTest : public JinanFixture {
protected:
    // Exports the project 办公楼 / 主楼 / 土建 with the unit work given and opens its database.
    std::unique_ptr<db::ExchangeDb> exportOne(const UnitWork& uw, jinan::ExportKind kind = jinan::ExportKind::Bid,
                                              jinan::ExportResult* out = nullptr)
    {
        const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}});
        const jinan::ExportResult r = exportProject(tree, kind);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (out)
            *out = r;
        const QString ext = jinan::namesOf(kind).unitWork;
        return openDb(at(QStringLiteral("济南接口/办公楼/主楼") + uw.name + ext));
    }
};

TEST(JinanNumbers, ThousandsGroupsAndRates)
{
    const struct {
        const char* text;
        double number;
    } numbers[] = {
        {"1,250.00", 1250}, {"-12,345,678.9", -12345678.9}, {"12.5元", 12.5}, {"", 0}, {"abc", 0},
        {"1,25", 1}, {"1,2345", 1}, {" 3,000", 3000}, {"1,000,00", 1},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(jinan::numberOf(QString::fromUtf8(c.text)), c.number) << c.text;
    const struct {
        const char* text;
        double percent;
    } rates[] = {{"1.8%", 1.8}, {"0.3%", 0.3}, {"0.018", 1.8}, {"", 0}, {"%", 0}, {"12", 1200}};
    for (const auto& c : rates)
        EXPECT_DOUBLE_EQ(jinan::ratePercent(QString::fromUtf8(c.text)), c.percent) << c.text;
    EXPECT_EQ(jinan::dayWorkGroup(QStringLiteral("工日")), 1);
    EXPECT_EQ(jinan::dayWorkGroup(QStringLiteral("台班")), 3);
    EXPECT_EQ(jinan::dayWorkGroup(QStringLiteral("台班工日")), 1);
    EXPECT_EQ(jinan::dayWorkGroup(QStringLiteral("kg")), 2);
    EXPECT_EQ(jinan::dayWorkGroup(QString()), 2);
}

TEST_F(JinanFeeWritersTest, FeeCodesAndRatesByRow)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    uw.costInfo = QStringLiteral("0,33.5,0,0,0,0,0,0,0,");
    jinan::ExportResult r;
    auto unit = exportOne(uw, jinan::ExportKind::Bid, &r);
    EXPECT_TRUE(r.notes.isEmpty()) << r.notes.join(u'\n').toStdString();
    EXPECT_EQ(rowsOf(unit->connection(), QStringLiteral("SELECT dh, fyje, fl, zgj FROM fywj ORDER BY ID")),
              (QStringList{"QDF|100|0|33.5", "QSF|200|0|0", "QTF|300|0|0", "GF|600|0|0", "F5|700|3.8|0", "F6|1200|0|0",
                           "F7|1300|0|0", "F8|1400|0|0", "F9|1500|0|0", "F10|800|2|0", "F11|900|0.5|0", "F12|1000|0.3|0",
                           "F13|1100|1|0", "SJ|1600|9|0", "ZZJ|1000.5|0|0"}));
    // The sums of the fee tables reach the project information.
    auto single = openDb(r.singleItemPath);
    EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("FBFX")), QStringLiteral("100"));
    EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("CSXM")), QStringLiteral("200"));
    EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("QIXM")), QStringLiteral("300"));
}

// A fee sheet of another layout is read by its fees' names: what it lacks is written as 0 and named.
TEST_F(JinanFeeWritersTest, ShortFeeSheetNamedAndZero)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    uw.fyRows.resize(9);  // rows 1 to 9
    jinan::ExportResult r;
    auto unit = exportOne(uw, jinan::ExportKind::ControlPrice, &r);
    EXPECT_EQ(rowsOf(unit->connection(), QStringLiteral("SELECT dh, fyje, fl FROM fywj WHERE dh IN ('F5','F11','F12','SJ','ZZJ') ORDER BY ID")),
              (QStringList{"F5|700|2.5", "F11|900|0.5", "F12|0|0", "SJ|0|0", "ZZJ|900|0"}));
    ASSERT_EQ(r.notes.size(), 1);
    for (const char* part : {"主楼/土建", "文明施工费（F12）", "临时设施费（F13）", "社会保险费（F6）", "税金（SJ）"})
        EXPECT_TRUE(r.notes[0].contains(QString::fromUtf8(part))) << part << ": " << r.notes[0].toStdString();
    for (const char* part : {"F11", "F5", "GF", "ZZJ"})
        EXPECT_FALSE(r.notes[0].contains(QString::fromUtf8(part) + QStringLiteral("）"))) << part;

    // A unit work without FY leaves the template's table; a tender writes no fee table.
    uw.withFy = false;
    auto without = exportOne(uw);
    EXPECT_EQ(without->connection().query(QStringLiteral("SELECT Sum(fyje) FROM fywj")).number(0), 0);
    auto tender = exportOne(jinanUnitWork(QStringLiteral("土建")), jinan::ExportKind::Tender);
    EXPECT_EQ(tender->connection().query(QStringLiteral("SELECT Sum(fyje) FROM fywj")).number(0), 0);
}

// The shipped 13-row bill fee sheet (rows of the Jinan region in the bill fee templates): every
// platform code finds its fee by the sheet's own fee code and name, 税金 included; the closing box
// names only the parts of 安全文明施工费, which that sheet does not have. Four rows more at the top
// do not move anything.
TEST_F(JinanFeeWritersTest, ShippedBillFeeSheetByCodeAndName)
{
    const QString library = at(QStringLiteral("BillMain-copy.mdb"));
    ASSERT_TRUE(QFile::copy(testdata::refdata(QStringLiteral("SysData/BillMain.mdb")), library));
    std::vector<Cells> sheet;
    {
        db::Connection c;
        c.open(library);
        for (db::Recordset rs = c.query(QStringLiteral("SELECT Code, Name, CostRate, Description, FLCode, ColName FROM FY_1"
                                                       " WHERE AreaCode='JN' ORDER BY CAST(Code AS INTEGER)"));
             !rs.eof(); rs.moveNext()) {
            const int n = int(sheet.size()) + 1;
            const double rate = rs.number(2);
            sheet.push_back({{FeeColumns::Number, rs.text(0)}, {FeeColumns::Name, rs.text(1)},
                             {FeeColumns::Rate, rate != 0 ? modFuction::PlainNumber(rate) + u'%' : QString()},
                             {FeeColumns::BaseText, rs.text(3)}, {FeeColumns::Amount, QStringLiteral("%1.25").arg(n * 1000)},
                             {FeeColumns::Kind, rs.text(4)}, {FeeColumns::ColName, rs.text(5)}});
        }
    }
    ASSERT_EQ(sheet.size(), 13u);
    ASSERT_EQ(sheet[11][1].second, QStringLiteral("税金"));
    // The fees of 规费 charged at a rate carry it: 社会保险费 1.52%, 住房公积金 0.21%, 工程排污费
    // 0.27%, 建设项目工伤保险 0.105%.
    const QStringList expected = {"QDF|1000.25|0", "QSF|2000.25|0", "QTF|3000.25|0", "GF|4000.25|0", "F5|5000.25|3.7",
                                  "F6|6000.25|1.52", "F7|7000.25|0.21", "F8|8000.25|0.27", "F9|9000.25|0.105", "F10|0|0",
                                  "F11|0|0",       "F12|0|0",       "F13|0|0",       "SJ|12000.25|9", "ZZJ|13000.25|0"};

    std::vector<Cells> longer = sheet;
    for (int i = 0; i < 4; ++i)
        longer.insert(longer.begin() + 3, Cells{{FeeColumns::Name, QStringLiteral("其中：说明%1").arg(i)}});
    for (const std::vector<Cells>* fy : {&sheet, &longer}) {
        UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
        uw.fyRows = *fy;
        jinan::ExportResult r;
        auto unit = exportOne(uw, jinan::ExportKind::Bid, &r);
        // The template's order: QDF QSF QTF GF F5 F6 F7 F8 F9 F10 F11 F12 F13 SJ ZZJ.
        EXPECT_EQ(rowsOf(unit->connection(), QStringLiteral("SELECT dh, fyje, fl FROM fywj ORDER BY ID")), expected) << fy->size();
        ASSERT_EQ(r.notes.size(), 1);
        EXPECT_EQ(r.notes[0], QStringLiteral("单位工程“主楼/土建”的费用汇总表中没有下列费用，按0写入：安全施工费（F10）、"
                                             "环境保护费（F11）、文明施工费（F12）、临时设施费（F13）"));
        auto single = openDb(r.singleItemPath);
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("CSXM")), QStringLiteral("2000.25"));
        // 安全文明施工费 as the sheet states it; the sheet has no 环境保护费 and no 临时设施费.
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("WMSGF")), QStringLiteral("5000.25"));
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("HJBHF")), QStringLiteral("0"));
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("LSSSF")), QStringLiteral("0"));
    }
}

TEST_F(JinanFeeWritersTest, ResourceKindsAndMainMaterials)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    const auto material = [](const char* seq, const char* code, const char* name, const char* kind, const char* main) {
        return Cells{{C::Sequence, QString::fromUtf8(seq)},      {C::Code, QString::fromUtf8(code)},
                     {C::Name, QString::fromUtf8(name)},         {C::Unit, QStringLiteral("t")},
                     {C::Quantity, QStringLiteral("2.5")},       {C::MarketPrice, QStringLiteral("4,200.00")},
                     {C::MarketAmount, QStringLiteral("10500")}, {C::DifferenceAmount, QStringLiteral("250")},
                     {C::BasePrice, QStringLiteral("4100")},     {C::MainMaterialList, QString::fromUtf8(main)},
                     {C::KindCode, QString::fromUtf8(kind)}};
    };
    uw.cj = {material("1", "1", "综合工日", "AA", ""), material("2", "2", "机械", "AD", ""), material("3", "3", "主材", "ZC", "1"),
             material("4", "4", "小写", "aa", ""), material("5", "5", "无类", "", "-1"),
             material("6", "6", "机械台班", "JJ", ""),
             {{C::Name, QStringLiteral("材料费小计")}},  // a caption row: no code
             material("7", "7", "砂", "AB", "0")};
    auto unit = exportOne(uw);
    db::Connection& c = unit->connection();
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, rcjlb, rcjbm, mc, dw, sl, dej, dj, schj, ce FROM Rcjhz")),
              (QStringList{"1|A|1|综合工日|t|2.5|4100|4200|10500|250", "2|A|2|机械|t|2.5|4100|4200|10500|250",
                           "3|B|3|主材|t|2.5|4100|4200|10500|250", "4|B|4|小写|t|2.5|4100|4200|10500|250",
                           "5|B|5|无类|t|2.5|4100|4200|10500|250", "6|B|6|机械台班|t|2.5|4100|4200|10500|250",
                           "7|B|7|砂|t|2.5|4100|4200|10500|250"}));
    // Without CJCDXX: the materials listed as main materials, without brand or origin.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, mc, pp, cd, dw, dj FROM zcjg")),
              (QStringList{"1|主材|||t|4200", "2|无类|||t|4200"}));

    // With CJCDXX: its rows, whatever the marks say; rows without code and name are no material.
    namespace B = lookup::CJInfoColumns;
    uw.pages.push_back({lookup::kBrandPageName, B::Count,
                        {{{B::Number, "1"}, {B::Code, "3"}, {B::Name, "主材 Φ12"}, {B::Brand, "甲牌"}, {B::Origin, "济南"},
                          {B::Unit, "t"}, {B::Price, "4,300.5"}},
                         {{B::Number, "2"}},
                         {{B::Number, "3"}, {B::Name, "无编码的材料"}, {B::Unit, "m"}}},
                        {}, 2});
    auto withBrands = exportOne(uw);
    EXPECT_EQ(rowsOf(withBrands->connection(), QStringLiteral("SELECT xh, mc, pp, cd, dw, dj FROM zcjg")),
              (QStringList{"1|主材 Φ12|甲牌|济南|t|4300.5", "2|无编码的材料|||m|0"}));
}

TEST_F(JinanFeeWritersTest, OtherItemTablesPerPage)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    // QT: the item numbers of the 2013 list; "2.2" takes row 2 whatever it shows.
    uw.qt = {{{1, "1"}, {2, "暂列金额"}, {3, "项"}, {6, "1,250.00"}},
             {{1, "2"}, {2, "特殊项目费用"}, {3, "元"}, {6, "300"}},
             {{1, "3"}, {2, "计日工"}, {3, "工日"}, {6, "40"}},
             {{1, "4"}, {2, "总承包服务费"}, {6, "60"}}};
    const std::vector<int> none;
    uw.pages = {
        {QStringLiteral("QT_1"), 8, {{{1, "暂列金额"}, {2, "项"}, {5, "1,000"}, {6, "备注"}}, {{1, "合计"}, {2, "x"}, {5, "1000"}}}, {0, -10}},
        {QStringLiteral("QT_2"), 8, {{{2, "钢筋"}, {3, "t"}, {5, "4200"}, {7, "暂估"}}, {{2, ""}}}, {}},
        {QStringLiteral("QT_4"), 8,
         {{{3, "人工"}},
          {{3, "木工"}, {4, "工日"}, {5, "10"}, {6, "120"}, {7, "1200"}},
          {{3, "小计"}, {6, "x"}, {7, "1200"}},
          {{3, "水泥"}, {4, "kg"}, {5, "100"}, {6, "0.5"}, {7, "50"}},
          {{3, "挖掘机"}, {4, "台班"}, {5, "1"}, {6, "800"}, {7, "800"}}},
         {0, 0, -2, 0, 0}},
        {QStringLiteral("QT_5"), 8, {{{1, "专业工程总承包服务费"}, {2, "10000"}, {3, "管理"}, {4, "5%"}, {5, "500"}}}, {}},
    };
    auto unit = exportOne(uw, jinan::ExportKind::Tender);
    db::Connection& c = unit->connection();
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, dw, je FROM qtxm ORDER BY ID")),
              (QStringList{"1|项|1250", "2|元|300", "2.1||0", "2.2|元|300", "3|工日|40", "4||60"}));
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, mc, dw, je, bz FROM zlje")), QStringList{"1|暂列金额|项|1000|备注"});
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, clmc, dw, dj, bz FROM Clzgj")), QStringList{"1|钢筋|t|4200|暂估"});
    EXPECT_EQ(c.query(QStringLiteral("SELECT Count(*) FROM Zygczgj")).integer(0), 0);  // no QT_3
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, mc, dw, pid, sl, dj, hj FROM Lxgz")),
              (QStringList{"1|木工|工日|1|10|120|1200", "2|水泥|kg|2|100|0.5|50", "3|挖掘机|台班|3|1|800|800"}));
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, xmmc, xmjz, xmnr, fl, je FROM Zbfwfjj")),
              QStringList{"1|专业工程总承包服务费|10000|管理|5%|500"});

    // A page of fewer rows than six, and none at all: the template's rows stay.
    uw.qt = {{{1, "3"}, {3, "工日"}, {6, "7"}}};
    auto shortPage = exportOne(uw);
    EXPECT_EQ(rowsOf(shortPage->connection(), QStringLiteral("SELECT xh, dw, je FROM qtxm ORDER BY ID")),
              (QStringList{"1|项|0", "2||0", "2.1||0", "2.2|项|0", "3|工日|7", "4||0"}));
    uw.qt.clear();
    auto withoutQt = exportOne(uw);
    EXPECT_EQ(withoutQt->connection().query(QStringLiteral("SELECT Count(*) FROM zlje")).integer(0), 0);
}

}  // namespace
