// The earlier writers' priced pages: sub-item bills and quotas (with the quotas' resources in the
// LW variant), measure items and their quotas, other items, the material list and the fee lines,
// as the current package's writers write them in the earlier formats.
#include "LegacyFixture.h"

#include "editor/measures/OtherItems.h"

#include <QStandardPaths>

using namespace legacytest;

namespace {

namespace S = SheetColumns;
namespace C = CJGridColumns;
using bideval::WriterFormat;

const bideval::WriterOptions& pbqd() { return bideval::writerOptions(WriterFormat::EarlierPBQD); }
const bideval::WriterOptions& lw() { return bideval::writerOptions(WriterFormat::EarlierLW); }

// ---- rules ----------------------------------------------------------------------------------

// qdKind of a bill code: the class less 1 in PBQD (and in both tenders), the class itself in LW,
// with no range check; halves round to even.
TEST(LegacyRules, BillCodesToQdKind)
{
    const std::vector<std::tuple<QString, int, int>> cases = {
        {QStringLiteral("010101001001"), 0, 1}, {QStringLiteral("040101001001"), 3, 4}, {QStringLiteral("060101001001"), 5, 6},
        {QStringLiteral("补0401"), 3, 4},        {QStringLiteral("补0201"), 1, 2},        {QStringLiteral("AB001"), 0, 1},
        {QStringLiteral("CB002"), 2, 3},         {QStringLiteral("EB001"), 4, 5},         {QStringLiteral("FB001"), 0, 1},
        {QStringLiteral("ab001"), -1, 0},        {QStringLiteral("X001"), -1, 0},         {QStringLiteral(".5"), -1, 0},
        {QStringLiteral("1.5"), 0, 1},           {QString(), -1, 0},                      {QStringLiteral("99"), 98, 99},
    };
    for (const auto& [code, earlier, laiwu] : cases) {
        EXPECT_EQ(bideval::billKindOf(pbqd(), code, pbqd().billKindOffset), earlier) << code.toStdString();
        EXPECT_EQ(bideval::billKindOf(lw(), code, lw().billKindOffset), laiwu) << code.toStdString();
        // A tender bill's qdKind is the class less 1 in both variants.
        EXPECT_EQ(bideval::billKindOf(lw(), code, -1), earlier) << code.toStdString();
    }
}

// QuotaKindID by norm system: LW 77, 78, 75, 80 or 0; PBQD 0 for all.
TEST(LegacyRules, NormSystemsToQuotaKind)
{
    const std::vector<std::pair<const char*, int>> cases = {{"1", 77}, {"3", 77}, {"5", 78}, {"8", 75}, {"11", 80},
                                                             {"13", 0}, {"15", 0}, {"", 0},  {"2.6", 77}};
    grid::GridModel page;
    page.setCols(S::Count);
    page.setRows(2);
    for (const auto& [system, kind] : cases) {
        page.setText(1, S::RowSystem, QString::fromUtf8(system));
        EXPECT_EQ(bideval::quotaKindOf(lw(), page, 1), kind) << system;
        EXPECT_EQ(bideval::quotaKindOf(pbqd(), page, 1), 0) << system;
    }
}

// The measure class from characters 3 and 4 of the code; below 1 or above 5 gives 1.
TEST(LegacyRules, MeasureCodesToClass)
{
    const std::vector<std::pair<const char*, int>> cases = {{"CS1.1", 1}, {"CS05007", 5}, {"CS03", 3}, {"CS8", 1}, {"CS", 1},
                                                             {"C", 1},     {"CS00", 1},    {"CS06", 1}, {"CS17", 1}, {"CSab", 1},
                                                             {"CS2.5", 2}, {"CS4", 4}};
    for (const auto& [code, cls] : cases)
        EXPECT_EQ(bideval::measureClass(QString::fromUtf8(code)), cls) << code;
}

// MaterialKind by the whole kind code, exactly and case-sensitively.
TEST(LegacyRules, MaterialKindCodes)
{
    const std::vector<std::pair<const char*, int>> cases = {{"AA", 10}, {"AD", 30}, {"ZC", 40}, {"AB", 20}, {"AC", 20}, {"BA", 20},
                                                             {"CA", 20}, {"JJ", 20}, {"", 20},   {"aa", 20}, {"AA ", 20}, {"zc", 20}};
    for (const auto& [code, kind] : cases) {
        EXPECT_EQ(bideval::materialKindOf(pbqd(), QString::fromUtf8(code)), kind) << code;
        EXPECT_EQ(bideval::materialKindOf(lw(), QString::fromUtf8(code)), kind) << code;
    }
}

// GetNextQDCode over its code forms: numeric, lettered, "补", at a carry.
TEST(LegacyRules, NextBillCode)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("010101001001"), QStringLiteral("010101001002")},
        {QStringLiteral("010101001009"), QStringLiteral("010101001010")},
        {QStringLiteral("010101001099"), QStringLiteral("010101001100")},
        {QStringLiteral("010101001999"), QStringLiteral("0101010011000")},
        {QStringLiteral("0101010010"), QStringLiteral("010101001001")},
        {QStringLiteral("补01010010009"), QStringLiteral("补01010010010")},
        {QStringLiteral("补010100100"), QStringLiteral("补01010010001")},
        {QStringLiteral("补0101001"), QString()},
        {QStringLiteral("补01010010099"), QStringLiteral("补01010010099")},
        {QStringLiteral("补01010010005"), QStringLiteral("补01010010006")},
        {QStringLiteral("AB001"), QStringLiteral("AB002")},
        {QStringLiteral("AB009"), QStringLiteral("AB010")},
        {QStringLiteral("AB099"), QStringLiteral("AB100")},
        {QStringLiteral("EB"), QStringLiteral("EB001")},
        {QStringLiteral("A001"), QString()},
        {QStringLiteral("补01"), QString()},
        {QString(), QString()},
    };
    for (const auto& [code, next] : cases)
        EXPECT_EQ(legacybid::GetNextQDCode(code), next) << code.toStdString();
}

// ---- the writers in a run -------------------------------------------------------------------

class LegacyWritersTest : public LegacyFixture {
protected:
    grid::GridModel oneUnitWork(const UnitWork& uw) { return makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}}); }

    static Cells row(const char* code, const char* level, const char* unit = "m2", const char* quantity = "10")
    {
        return {{S::Code, QString::fromUtf8(code)},     {S::Name, QStringLiteral("名称")},
                {S::Unit, QString::fromUtf8(unit)},     {S::Quantity, QString::fromUtf8(quantity)},
                {S::Level, QString::fromUtf8(level)},   {S::UnitPrice, QStringLiteral("12.50")},
                {S::RowSystem, QStringLiteral("5")},    {S::ProvisionalPrice, QStringLiteral("30")},
                {S::CompositeLabour, QStringLiteral("4")}};
    }
};

// The FB row kinds × pricing mode × variant: which table, its link and bFlag.
TEST_F(LegacyWritersTest, SubItemRowKindsByModeAndVariant)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.fb = {
        row("1-1-1", "1"),                         // 1: a quota before the first bill
        row("", "0"),                              // 2: no code: nothing
        row("  ", "0", ""),                        // 3: a code of blanks: a bill
        row("010101001001", ""),                   // 4: empty level: a bill
        row("1-4-1-1234567", "1", "", "0"),        // 5: its quota, code cut to 10, quantity 0
        row("00012", "2"),                         // 6: a row under a norm: a quota as well
        row("X", "abc"),                           // 7: a level that is no number: a bill
    };
    uw.resources = {{5, 1, 2.0}};
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        for (int jjKind : {1, 2}) {
            Package p = run(tree, variantOf(laiwu), 1, jjKind);
            ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
            const std::string what = std::string(laiwu ? "LW" : "PBQD") + " mode " + std::to_string(jjKind);
            // Links shown by the code of the record above: "U" the unit work, "0" none.
            const QStringList rows = column(p.c(),
                "SELECT 'QD:' || q.Code || ':' || CASE WHEN q.TreeID = o.ID THEN 'U' ELSE q.TreeID END || ':' || q.bFlag || ':'"
                " || q.Unit || ':' || q.qdKind || ':' || printf('%g', q.Sum_zg) || ':' || printf('%g', q.js_gclnumber) || ':'"
                " || printf('%g', q.AdjustXS) FROM h_ProjectQD q, h_ProjectOrg o WHERE o.bStatus = 2"
                " UNION ALL SELECT 'DE:' || d.Code || ':' || CASE WHEN d.TreeID = o.ID THEN 'U' ELSE IFNULL(b.Code, d.TreeID) END"
                " || ':' || d.bFlag || ':' || d.Unit || ':' || d.QuotaKindID || ':' || printf('%g', d.AdjustR) || ':'"
                " || printf('%g', d.Price) FROM h_ProjectQuota d JOIN h_ProjectOrg o ON o.bStatus = 2"
                " LEFT JOIN h_ProjectQD b ON b.ID = d.TreeID");
            const QString up = jjKind == 1 ? QStringLiteral("U") : QString();
            const QString flag = jjKind == 1 ? QStringLiteral("4") : QStringLiteral("2");
            const QString kind5 = laiwu ? QStringLiteral("78") : QStringLiteral("0");
            const QString k1 = laiwu ? QStringLiteral("1") : QStringLiteral("0");
            const QString kNone = laiwu ? QStringLiteral("0") : QStringLiteral("-1");
            EXPECT_EQ(rows, (QStringList{
                                QStringLiteral("QD:  :U:0: :") + kNone + QStringLiteral(":30:0:0"),
                                QStringLiteral("QD:010101001001:U:0:m2 :") + k1 + QStringLiteral(":30:0:0"),
                                QStringLiteral("QD:X:U:0:m2 :") + kNone + QStringLiteral(":30:0:0"),
                                QStringLiteral("DE:1-1-1:") + (jjKind == 1 ? up : QStringLiteral("0")) + u':' + flag + QStringLiteral(":m2:") + kind5 + QStringLiteral(":0:12.5"),
                                QStringLiteral("DE:1-4-1-1234:") + (jjKind == 1 ? up : QStringLiteral("010101001001")) + u':' + flag + QStringLiteral(": :") + kind5 + QStringLiteral(":0:12.5"),
                                QStringLiteral("DE:00012:") + (jjKind == 1 ? up : QStringLiteral("010101001001")) + u':' + flag + QStringLiteral(":m2:") + kind5 + QStringLiteral(":0:12.5"),
                            }))
                << what;
            // The quota's resources only in LW; a quota of quantity 0 keeps Number_xh at the
            // template's 0 and GCL 0.
            EXPECT_EQ(column(p.c(), "SELECT printf('%g', Number_xh) || ':' || printf('%g', GCL) FROM h_Project_CLB WHERE bFlag=4"),
                      laiwu ? QStringList{QStringLiteral("0:0")} : QStringList())
                << what;
        }
    }
}

// The LW quotas' resources: DMCJ rows of the sub-item page against the materials page by system
// code, the first of two rows of one code; a code the page lacks is named at the end and its
// quota written; SysCode 0 writes nothing. Earlier material fields throughout.
TEST_F(LegacyWritersTest, QuotaMaterialsOfLaiwu)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.cj.push_back({{C::Code, QStringLiteral("1")}, {C::Name, QStringLiteral("第二个工日")}, {C::KindCode, QStringLiteral("AA")}});
    uw.resources = {{2, 1, 5.0}, {2, 4567, 20.0}, {2, 123456, 0.5}, {2, 0, 9.0}, {2, 777, 1.0}, {3, 1, 50.0}};
    Package p = run(oneUnitWork(uw), legacybid::lwVariant());
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    EXPECT_EQ(column(p.c(), "SELECT m.Code || ':' || m.jcName || ':' || m.MaterialKind || ':' || m.bMain || ':' || m.bStandardJC"
                            " || ':' || m.jcUnit || ':' || typeof(m.Price_S) || ':' || printf('%g', m.Price_P) || ':'"
                            " || printf('%g', m.Price_C) || ':' || printf('%g', m.Price_S) || ':' || m.MaterialID || ':'"
                            " || printf('%g', m.Number_xh) || ':' || printf('%g', m.GCL) || ':' || printf('%g', m.Coefficient)"
                            " || ':' || m.bYJ || ':' || m.bTentative"
                            " FROM h_Project_CLB m JOIN h_ProjectQuota q ON q.ID = m.TreeID WHERE m.bFlag=4 ORDER BY m.ID"),
              (QStringList{QStringLiteral("1:综合工日:10:0:0:工日:real:90:100:110:11:0.5:10:1:0:0"),
                           QStringLiteral("4567:水泥:40:0:0:") + QChar(0xE001) + QChar(0xE008) + QStringLiteral(":real:0:0.35:0.35:22:2:10:1:0:0"),
                           QStringLiteral("123456:机械台班:30:0:0:台班:real:0:0:300:33:0.05:10:1:0:0")}));
    EXPECT_EQ(p.result.missingResources, QStringList{QStringLiteral("单项/土建：777")});
    // PBQD writes no quota materials and needs no resource analysis.
    uw.withGccj = false;
    Package q = run(oneUnitWork(uw), legacybid::pbqdVariant());
    ASSERT_TRUE(q.result.ok) << q.result.error.toStdString();
    EXPECT_EQ(field(q.c(), "SELECT COUNT(*) FROM h_Project_CLB WHERE bFlag=4"), QStringLiteral("0"));
    EXPECT_EQ(field(q.c(), "SELECT COUNT(*) FROM h_ProjectQuota"), QStringLiteral("1"));
}

// Measure items: every coded row at level 0 an item with Code 0 and TreeID -1; its norms quotas
// of bFlag 3 under it, their units as the page has them; qdKind by variant.
TEST_F(LegacyWritersTest, MeasureItemsAndTheirQuotas)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.cs = {
        row("1-1-1", "1", ""),                    // 1: a norm before any item: TreeID 0
        row("CS1.1", "0", "项"),                  // 2: an item, class 1
        row("10-1-1", "1", ""),                   // 3: its norm, empty unit kept empty
        row("", "0"),                             // 4: an item without code: skipped
        row("10-1-2-12345", "1"),                 // 5: a norm after it: still under CS1.1, code cut
        row("CS05007", "", "m2"),                 // 6: empty level: an item, class 5
        row("CS8", "0"),                          // 7: class 1
    };
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        Package p = run(tree, variantOf(laiwu));
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_EQ(column(p.c(), "SELECT c.Code || ':' || c.TreeID || ':' || (c.dtTreeID = o.ID) || ':' || c.qdKind || ':'"
                                " || printf('%g', c.gclNumber) || ':' || printf('%g', c.Price) || ':' || printf('%g', c.SumR)"
                                " || ':' || printf('%g', c.dRate) || ':' || printf('%g', c.RateRG)"
                                " FROM h_ProjectCS c, h_ProjectOrg o WHERE o.bStatus=2 ORDER BY c.ID"),
                  (QStringList{QStringLiteral("0:-1:1:") + (laiwu ? "1" : "0") + QStringLiteral(":10:12.5:4:0:0"),
                               QStringLiteral("0:-1:1:") + (laiwu ? "5" : "4") + QStringLiteral(":10:12.5:4:0:0"),
                               QStringLiteral("0:-1:1:") + (laiwu ? "1" : "0") + QStringLiteral(":10:12.5:4:0:0")}))
            << laiwu;
        EXPECT_EQ(column(p.c(), "SELECT d.Code || ':' || CASE WHEN d.TreeID = 0 THEN 'none' WHEN d.TreeID = (SELECT MIN(ID) FROM h_ProjectCS)"
                                " THEN 'CS1.1' ELSE d.TreeID END"
                                " || ':' || d.bFlag || ':' || '[' || d.Unit || ']' || ':' || d.QuotaKindID || ':' || printf('%g', d.AdjustR)"
                                " FROM h_ProjectQuota d LEFT JOIN h_ProjectCS c ON c.ID = d.TreeID WHERE d.bFlag=3 ORDER BY d.ID"),
                  (QStringList{QStringLiteral("1-1-1:none:3:[]:") + (laiwu ? "78" : "0") + QStringLiteral(":0"),
                               QStringLiteral("10-1-1:CS1.1:3:[]:") + (laiwu ? "78" : "0") + QStringLiteral(":0"),
                               QStringLiteral("10-1-2-123:CS1.1:3:[m2]:") + (laiwu ? "78" : "0") + QStringLiteral(":0")}))
            << laiwu;
        EXPECT_EQ(field(p.c(), "SELECT COUNT(*) FROM h_Project_CLB WHERE bFlag=4 AND TreeID IN (SELECT ID FROM h_ProjectQuota WHERE bFlag=3)"),
                  QStringLiteral("0"));
    }
}

// Other items, the material list and the fee lines, alike in both variants but the material
// list's Coefficient.
TEST_F(LegacyWritersTest, OtherItemsMaterialListAndFees)
{
    namespace Q = measures::OtherItemsColumns;
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.qt = {
        {{Q::Number, QStringLiteral("1")}, {Q::Name, QStringLiteral("(一)招标人部分")}},
        {{Q::Number, QStringLiteral("1.1")}, {Q::Name, QStringLiteral("暂列金额")}, {Q::Unit, QStringLiteral("项")},
         {Q::Quantity, QStringLiteral("1.5")}, {Q::Amount, QStringLiteral("5,000")}},
        {{Q::Unit, QStringLiteral("元")}, {Q::Amount, QStringLiteral("9")}},
        {{Q::Name, QStringLiteral(" ")}},
        {{Q::Name, QStringLiteral("  合    计")}, {Q::Amount, QStringLiteral("5017.5")}},
    };
    uw.fyRows = {
        {{1, QStringLiteral("1")}, {2, QStringLiteral("分部分项工程费")}, {5, QStringLiteral("100")}, {6, QStringLiteral("A")}},
        {{1, QStringLiteral("2")}, {2, QStringLiteral("措施项目费")}, {3, QStringLiteral("3%")}, {5, QStringLiteral("200")}, {6, QStringLiteral("1*2")}},
        {{1, QStringLiteral("3")}, {2, QStringLiteral("其他项目费")}, {3, QStringLiteral("2.5")}},
        {{5, QStringLiteral("77")}},
        {{2, QStringLiteral(" ")}},
    };
    uw.cj[0].push_back({C::Quantity, QStringLiteral("12.5")});
    uw.cj.push_back({{C::Name, QStringLiteral("无编码")}, {C::Quantity, QStringLiteral("3")}, {C::KindCode, QStringLiteral("aa")}});
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true}) {
        Package p = run(tree, variantOf(laiwu));
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        EXPECT_EQ(column(p.c(), "SELECT Code || ':' || TreeID || ':' || Title || ':[' || Unit || ']:' || strExpress || strRate || ':'"
                                " || printf('%g', Number) || ':' || printf('%g', dResult) FROM h_ProjectQT ORDER BY ID"),
                  (QStringList{QStringLiteral("0:-1:(一)招标人部分:[ ]:  :0:0"), QStringLiteral("0:-1:暂列金额:[项 ]:  :1.5:5"),
                               QStringLiteral("0:-1: :[ ]:  :0:0"), QStringLiteral("0:-1:  合    计:[ ]:  :0:5017.5")}))
            << laiwu;
        EXPECT_EQ(column(p.c(), "SELECT printf('%g', Code) || ':' || Title || ':' || CalcExpress || ':' || printf('%g', dRate) || ':'"
                                " || printf('%g', Result) || ':' || printf('%g', dResultExpress) || ':' || TreeID || ':' || ClassID"
                                " FROM h_ProjectCharge ORDER BY ID"),
                  (QStringList{QStringLiteral("1:分部分项工程费:A:0:100:100:-1:-1"), QStringLiteral("2:措施项目费:1*2:0.03:200:200:-1:-1"),
                               QStringLiteral("3:其他项目费::2.5:0:0:-1:-1"), QStringLiteral("0: ::0:0:0:-1:-1")}))
            << laiwu;
        // The material list: every coded row, its code and unit as the page holds them, prices as
        // numbers, MaterialKind of the earlier table, GCL 1, Coefficient 0 in PBQD and 1 in LW.
        const QString k = laiwu ? QStringLiteral("1") : QStringLiteral("0");
        EXPECT_EQ(column(p.c(), "SELECT Code || ':' || MaterialKind || ':' || bMain || ':' || jcUnit || ':' || typeof(Price_C) || ':'"
                                " || printf('%g', Price_C) || ':' || printf('%g', Number_xh) || ':' || printf('%g', Coefficient)"
                                " || ':' || printf('%g', GCL) || ':' || jcGuage || ':' || bFlag FROM h_Project_CLB WHERE bFlag=1 ORDER BY ID"),
                  (QStringList{QStringLiteral("1:10:0:工日:real:100:12.5:") + k + QStringLiteral(":1: :1"),
                               QStringLiteral("4567:40:0:") + QChar(0xE001) + QChar(0xE008) + QStringLiteral(":real:0.35:0:") + k + QStringLiteral(":1: :1"),
                               QStringLiteral("123456:30:0:台班:real:0:0:") + k + QStringLiteral(":1: :1")}))
            << laiwu;
    }
}

// Hostile cell texts go in as the leading-number rule reads them; a quotient beyond every double
// is stored as 0; nothing stored is NaN or infinite.
TEST_F(LegacyWritersTest, HostileCellsAreFiniteNumbers)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.fb[0].push_back({S::Quantity, QStringLiteral("1e999")});
    uw.fb[0].push_back({S::ProvisionalPrice, QStringLiteral("nan")});
    uw.fb[1].push_back({S::Quantity, QStringLiteral("1e-300")});
    uw.fb[1].push_back({S::UnitPrice, QStringLiteral("-12.5abc")});
    uw.cj[0].push_back({C::MarketPrice, QString(5000, u'9')});
    uw.cj[1].push_back({C::RegionPrice, QStringLiteral("inf")});
    uw.resources = {{2, 1, 1e300}};
    uw.cs = {row("CS1", "0", "项", "-1e308"), row("1-1", "1", "", "Infinity")};
    Package p = run(oneUnitWork(uw), legacybid::lwVariant());
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    for (const char* sql : {"SELECT gclNumber FROM h_ProjectQD", "SELECT Sum_zg FROM h_ProjectQD", "SELECT Number FROM h_ProjectQuota",
                            "SELECT Price FROM h_ProjectQuota", "SELECT Number_xh FROM h_Project_CLB", "SELECT Price_S FROM h_Project_CLB",
                            "SELECT Price_C FROM h_Project_CLB", "SELECT gclNumber FROM h_ProjectCS"})
        for (const QString& v : column(p.c(), sql))
            EXPECT_TRUE(std::isfinite(v.toDouble())) << sql << " " << v.toStdString();
    EXPECT_EQ(field(p.c(), "SELECT printf('%g', Number_xh) FROM h_Project_CLB WHERE bFlag=4"), QStringLiteral("0"));
    EXPECT_EQ(field(p.c(), "SELECT printf('%g', Price) FROM h_ProjectQuota WHERE bFlag=2"), QStringLiteral("-12.5"));
}

// A priced package of each variant, from a bill-mode and a norm-mode project, opens in the
// mdbtools tools with every table's rows.
TEST_F(LegacyWritersTest, MdbtoolsReadEveryTable)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        GTEST_SKIP() << "mdbtools are not installed";
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.cs = {row("CS1.1", "0", "项"), row("10-1-1", "1")};
    uw.qt = {{{2, QStringLiteral("暂列金额")}, {6, QStringLiteral("100")}}};
    const grid::GridModel tree = oneUnitWork(uw);
    for (bool laiwu : {false, true})
        for (int jjKind : {1, 2}) {
            Package p = run(tree, variantOf(laiwu), 1, jjKind);
            ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
            QStringList databases;
            QString error;
            QTemporaryDir out;
            ASSERT_TRUE(legacybid::OpenQdzFile(p.result.packagePath, out.path(), &databases, &error));
            const QStringList tables = mdb({QStringLiteral("mdb-tables"), QStringLiteral("-1"), databases.first()}).split(u'\n', Qt::SkipEmptyParts);
            for (const QString& t : packageTables()) {
                EXPECT_TRUE(tables.contains(t)) << t.toStdString();
                const QString csv = mdb({QStringLiteral("mdb-export"), databases.first(), t});
                EXPECT_EQ(csv.split(u'\n', Qt::SkipEmptyParts).size() - 1, p.written[t].size()) << t.toStdString() << laiwu << jjKind;
            }
            const QString quotas = mdb({QStringLiteral("mdb-export"), databases.first(), QStringLiteral("h_ProjectQuota")});
            EXPECT_TRUE(quotas.contains(QStringLiteral("1-4-1"))) << quotas.toStdString();
            EXPECT_EQ(p.written[QStringLiteral("h_Project_CLB")].size(), laiwu ? 6 : 3) << laiwu << jjKind;
        }
}

}  // namespace
