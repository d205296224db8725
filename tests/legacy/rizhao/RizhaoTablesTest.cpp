// The earlier Rizhao export's tables: the bill tree with its WBS ids, parents, norm codes, amounts
// and catalogue codes (Project_Bill), the resources per unit of the norm rows (Project_Content),
// the materials (Project_CLB) and the six fee rates (Project_FYRate), over one and two unit works.
#include "RizhaoFixture.h"

#include "legacy/rizhao/RizhaoPackage.h"
#include "legacy/rizhao/RizhaoTables.h"

#include <tuple>

using namespace ebidtest;

namespace {

namespace S = SheetColumns;
namespace C = CJGridColumns;

const QString kBillFields = QStringLiteral(
    "SELECT Type, WBSID, BillCode, BOQ, Name, Unit, printf('%g', GCLNumber), TolFare, UnitFare, RGFare, CLFare, JXFare, GLFare,"
    " LRFare, printf('%g', ZGFare), ParentID, CataCode FROM Project_Bill ORDER BY BillID");

Cells bill(const char* code, const char* quantity, std::initializer_list<const char*> parts, const char* amount = "50")
{
    Cells c{{S::Code, QString::fromUtf8(code)}, {S::Name, QStringLiteral("清单")}, {S::Unit, QStringLiteral("m2")},
            {S::Quantity, QString::fromUtf8(quantity)}, {S::UnitPrice, QStringLiteral("12.5")}, {S::Amount, QString::fromUtf8(amount)},
            {S::ProvisionalPrice, QStringLiteral("8")}, {S::Level, QStringLiteral("0")}};
    int col = S::CompositeLabour;
    for (const char* p : parts)
        c.push_back({col++, QString::fromUtf8(p)});
    return c;
}

// A row below a bill item: row system, code, row kind, volume / chapter / item, quantity, shares.
Cells below(const char* system, const char* code, const char* kind, std::array<const char*, 3> vci, const char* quantity,
            std::initializer_list<const char*> parts, const char* level = "1")
{
    Cells c{{S::RowSystem, QString::fromUtf8(system)}, {S::Code, QString::fromUtf8(code)}, {S::Name, QStringLiteral("定额")},
            {S::Unit, QStringLiteral("10m2")}, {S::Quantity, QString::fromUtf8(quantity)}, {S::RowKind, QString::fromUtf8(kind)},
            {S::Volume, QString::fromUtf8(vci[0])}, {S::Chapter, QString::fromUtf8(vci[1])}, {S::Item, QString::fromUtf8(vci[2])},
            {S::Level, QString::fromUtf8(level)}};
    int col = S::CompositeLabour;
    for (const char* p : parts)
        c.push_back({col++, QString::fromUtf8(p)});
    return c;
}

class RizhaoTablesTest : public RizhaoExportTest {
protected:
    void SetUp() override
    {
        RizhaoExportTest::SetUp();
        if (IsSkipped())
            return;
        // The first row of a code and kind wins; codes are found whatever the case of their letters.
        for (const auto& [decode, lx, cata] : {std::tuple{"3-2-15", 1, "CAT-A"}, std::tuple{"3-15", 1, "CAT-B"},
                                              std::tuple{"3-15", 1, "CAT-B2"}, std::tuple{"3-15", 2, "CAT-X"},
                                              std::tuple{"c0001", 1, "CAT-C"}})
            library.execute(QStringLiteral("INSERT INTO PKPMIndex (decode, lx, CataCode) VALUES (?, ?, ?)"),
                            {QString::fromUtf8(decode), lx, QString::fromUtf8(cata)});
    }

    // The first unit work: two bill items with rows below, a title row without code, a bill item
    // of a huge quantity and one of a quantity that is no number.
    UnitWork firstUnitWork()
    {
        UnitWork uw = unit(QStringLiteral("土建"), QStringLiteral("100"), QStringLiteral("10"), QString(), QString());
        uw.fb = {
            bill("010101001001", "4", {"2.5", "1", "0.5", "0.3", "0.2"}),                          // 1
            below("3", "3-2-15", "1", {"3", "2", "15"}, "2", {"1.25", "0.5", "0", "0.1", "0.05"}),  // 2: system 3 looks up kind 1
            below("1", "3-15换", "3", {"3", "0", "15"}, "0", {"1", "0", "0", "0", "0"}),            // 3: chapter 0, quantity 0
            {{S::Name, QStringLiteral("小      计")}, {S::Level, QStringLiteral("0")}},               // 4: no code
            bill("010101002001XYZ", "1e300", {"0"}, "1e999"),                                      // 5: huge
            below("1", "C0001", "4", {"", "", ""}, "1", {"2"}, "2"),                                // 6: a material row
            bill("010101003001", "abc", {"1"}),                                                    // 7: no number
            below("2", "1-1-1", "1", {"1", "1", "1"}, "3", {"5"}),                                  // 8
        };
        uw.resources = {{2, 123, 2.5}, {2, 45678, 1.0}, {3, 7, 4.0}, {8, 9, 1.5},
                        {1, 5, 1.0},              // a bill item's row: bill items have no resources
                        {2, 6, 1.0, 3}};          // the measure sheet's: never exported
        return uw;
    }
};

TEST(RizhaoTablesRules, NormCodesAndSpecialities)
{
    grid::GridModel g;
    g.setCols(S::Count);
    g.setRows(1);
    struct Norm {
        const char* kind;
        std::array<const char*, 3> vci;
        const char* code;
        const char* boq;
    };
    for (const Norm& n : {Norm{"1", {"3", "2", "15"}, "x", "3-2-15"}, Norm{"2", {"3", "0", "15"}, "x", "3-15"},
                          Norm{"3", {"3", "", "15"}, "x", "3-15"}, Norm{"4", {"3", "2", "15"}, "C0001", "C0001"},
                          Norm{"5", {"3", "2", "15"}, "主材-1", "主材-1"}, Norm{"", {"3", "2", "15"}, "1-4-1", "1-4-1"}}) {
        g.setText(0, S::RowKind, QString::fromUtf8(n.kind));
        for (int k = 0; k < 3; ++k)
            g.setText(0, S::Volume + k, QString::fromUtf8(n.vci[size_t(k)]));
        g.setText(0, S::Code, QString::fromUtf8(n.code));
        EXPECT_EQ(legacyrz::NormCode(g, 0), QString::fromUtf8(n.boq)) << n.kind;
    }
    for (const auto& [text, code] : {std::pair{"建筑", 1}, std::pair{"装饰", 2}, std::pair{"安装工程", 3}, std::pair{"市政工程", 4},
                                     std::pair{"装饰工程", 2}, std::pair{"园林", 1}, std::pair{"", 1}})
        EXPECT_EQ(legacyrz::SpecialityOf(QString::fromUtf8(text)), code) << text;
}

// Three unit works of one run: the project row once, the unit works hanging on it, bill items on
// their unit work and the rows below on their bill item; the second unit work numbered on and a
// row below before its first bill item hanging on nothing, as do the norms of a unit work priced
// by norms.
TEST_F(RizhaoTablesTest, BillAndNormTrees)
{
    UnitWork second = unit(QStringLiteral("安装"), QStringLiteral("50"), QStringLiteral("5"), QString(), QString());
    second.fb = {below("1", "1-1-1", "1", {"1", "1", "1"}, "1", {"1"}), bill("030101001001", "2", {"1"}),
                 below("1", "1-2-1", "1", {"1", "2", "1"}, "1", {"1"})};
    second.resources = {};
    // A unit work priced by norms: a title without code, norms with no bill item above them.
    UnitWork norms = unit(QStringLiteral("定额"), QStringLiteral("50"), QStringLiteral("5"), QString(), QString());
    norms.fb = {{{S::Name, QStringLiteral("第一章 土石方工程")}, {S::Level, QStringLiteral("1")}},
                below("1", "1-1-1", "1", {"1", "1", "1"}, "2", {"3"}), below("1", "1-1-2", "1", {"1", "1", "2"}, "1", {"4"})};
    norms.resources = {{2, 17, 4.0}};
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {firstUnitWork(), second, norms}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("办公楼"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList rows =
        rowsOf(r.path, QStringLiteral("SELECT BillID, Type, WBSID, ParentID, Name FROM Project_Bill ORDER BY BillID"));
    EXPECT_EQ(rows, (QStringList{
                        "1|0|1|0|办公楼主楼",
                        "2|1|1.0001|1|土建",
                        "3|50|1.0001.0001|2|清单",
                        "4|100|1.0001.0001.0001|3|定额",
                        "5|100|1.0001.0001.0002|3|定额",
                        "6|50|1.0001.0002|2|清单",
                        "7|100|1.0001.0002.0001|6|定额",
                        "8|50|1.0001.0003|2|清单",
                        "9|100|1.0001.0003.0001|8|定额",
                        "10|1|1.0002|1|安装",
                        "11|100|.0001|0|定额",
                        "12|50|1.0002.0001|10|清单",
                        "13|100|1.0002.0001.0001|12|定额",
                        "14|1|1.0003|1|定额",
                        "15|100|.0001|0|定额",
                        "16|100|.0002|0|定额",
                    }));
    // Rows with no bill item above them are priced by a bill quantity of 0; their resources are
    // still written.
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT TolFare, UnitFare, RGFare FROM Project_Bill WHERE BillID IN (15, 16)")),
              (QStringList{"0.00|3|0.00", "0.00|4|0.00"}));
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT ResouceID, ProNumber FROM Project_Content WHERE BillID = 15")), QStringList{"00017|2.0000"});
}

// The values of each row: codes, norm codes and catalogue codes, the bill items' amounts as their
// quantity times their shares, the rows below priced by their bill item's quantity; hostile
// quantities give no division and no text of a number beyond an amount.
TEST_F(RizhaoTablesTest, BillRowValues)
{
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {firstUnitWork()}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("土建"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList rows = rowsOf(r.path, kBillFields);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"0|1|~|~||~|0|~|~|~|~|~|~|~|0|0|~", "1|1.0001|~|~|土建|~|0|~|~|~|~|~|~|~|0|1|~"}));
    EXPECT_EQ(rows.mid(2, 6), (QStringList{
                               // Type|WBSID|BillCode|BOQ|Name|Unit|GCLNumber|TolFare|UnitFare|RG|CL|JX|GL|LR|ZGFare|ParentID|CataCode
                               "50|1.0001.0001|010101001001|010101001|清单|m2|4|50|12.5|10.00|4.00|2.00|1.20|0.80|8|2|010101",
                               "100|1.0001.0001.0001|3-2-15|3-2-15|定额|10m2|2|7.60|1.9|5.00|2.00|0.00|0.40|0.20|0|3|CAT-A",
                               "100|1.0001.0001.0002|3-15换|3-15|定额|10m2|0|4.00|1|4.00|0.00|0.00|0.00|0.00|0|3|CAT-B",
                               "50|1.0001.0002|010101002001XYZ|010101002|清单|m2|1e+300|0|12.5|0.00|0.00|0.00|0.00|0.00|8|2|010101",
                               "100|1.0001.0002.0001|C0001|C0001|定额|10m2|1|~|2|~|0.00|0.00|0.00|0.00|0|6|CAT-C",
                               "50|1.0001.0003|010101003001|010101003|清单|m2|0|50|12.5|0.00|0.00|0.00|0.00|0.00|8|2|010101",
                           }));
    // A code and kind not in the catalogue table get no catalogue code.
    EXPECT_EQ(rows[8], QStringLiteral("100|1.0001.0003.0001|1-1-1|1-1-1|定额|10m2|3|0.00|5|0.00|0.00|0.00|0.00|0.00|0|8|"));
}

// The resources of the rows below a bill item, per unit of the row: none for bill items, none
// from the measure sheet, no per-unit numbers for a row of quantity 0.
TEST_F(RizhaoTablesTest, ContentPerUnitOfTheRow)
{
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {firstUnitWork()}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("土建"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT BillID, ResouceID, OriginID, ProNumber, OriginNumber FROM Project_Content ORDER BY ID")),
              (QStringList{"4|00123|00123|1.2500|1.2500", "4|45678|45678|0.5000|0.5000", "5|00007|00007|~|~", "9|00009|00009|0.5000|0.5000"}));
}

// In a full export the measure and other-item rows appended after the sub-item rows are bill
// items of their own, without resources even where the analysis has rows of their numbers.
TEST_F(RizhaoTablesTest, AppendedRowsAreBillItemsWithoutResources)
{
    UnitWork uw = unit(QStringLiteral("措施"), QStringLiteral("100"), QStringLiteral("10"), QString(), QString());
    uw.fb = {bill("010101001001", "2", {"1"}), below("1", "1-1-1", "1", {"1", "1", "1"}, "1", {"1"})};
    uw.cs = {{{S::Code, QStringLiteral("011701001")}, {S::Name, QStringLiteral("安全文明施工")}, {S::Quantity, QStringLiteral("1")},
              {S::Amount, QStringLiteral("300")}, {S::Level, QStringLiteral("0")}, {51, QStringLiteral("200")}},
             {{S::Code, QStringLiteral("1-2-1")}, {S::Name, QStringLiteral("脚手架")}, {S::Quantity, QStringLiteral("1")},
              {S::Level, QStringLiteral("1")}}};
    uw.qt = {{{1, QStringLiteral("1")}, {2, QStringLiteral("暂列金额")}, {3, QStringLiteral("项")}, {4, QStringLiteral("1")},
              {5, QStringLiteral("5000")}, {6, QStringLiteral("5000")}}};
    uw.resources = {{2, 1, 1.0}, {3, 2, 1.0}, {4, 3, 1.0}};  // rows 3 and 4 are the appended ones
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {uw}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("措施"), 1);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT Type, WBSID, BillCode, ParentID FROM Project_Bill WHERE Type >= 50 ORDER BY BillID")),
              (QStringList{"50|1.0001.0001|010101001001|2", "100|1.0001.0001.0001|1-1-1|3", "50|1.0001.0002|011701001|2",
                           "100|1.0001.0002.0001|1-2-1|5", "50|1.0001.0003|QT1|2"}));
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT BillID, ResouceID FROM Project_Content")), QStringList{"4|00001"});
}

// The materials: kinds by their kind code, numeric codes padded to five digits, the speciality of
// the unit work's own row.
TEST_F(RizhaoTablesTest, MaterialsByKindAndCode)
{
    UnitWork uw = unit(QStringLiteral("装饰"), QStringLiteral("100"), QStringLiteral("10"), QString(), QString());
    uw.specialty = QStringLiteral("装饰工程");
    uw.cj.push_back({{C::Code, QStringLiteral("X12")}, {C::Name, QStringLiteral("砂")}, {C::KindCode, QStringLiteral("CA")},
                     {C::Quantity, QStringLiteral("3.5")}, {C::BasePrice, QStringLiteral("9")}});
    uw.cj.push_back({{C::Code, QStringLiteral("89")}, {C::Name, QStringLiteral("水")}});
    uw.cj.push_back({{C::Name, QStringLiteral("无编码")}, {C::KindCode, QStringLiteral("AA")}});
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {uw}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("装饰"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT printf('%g', bMain), MaterialKind, code, JCName, JCUnit, printf('%g|%g|%g|%g|%g', Amnt,"
                                            " Price_P, Price_S, Price_C, Price_tmp), Speciality, OriginID FROM Project_CLB ORDER BY ID")),
              (QStringList{"0|1|00001|综合工日|工日|0|90|110|100|110|2|00001",
                           QStringLiteral("1|4|04567|水泥|") + QChar(0xE001) + QChar(0xE008) + QStringLiteral("|0|0|0.35|0.35|0.35|2|04567"),
                           "0|3|123456|机械台班|台班|0|0|300|0|300|2|123456", "0|2|X12|砂||3.5|9|0|0|0|2|X12", "0|2|00089|水||0|0|0|0|0|2|00089"}));
}

// The six fee rates of each unit work: the fixed rates, the measure amounts of the codes 200 to
// 202 and the fee lines captured from the unit work's own pages (a later line over an earlier
// one); a sub-item export and a unit work without those lines give 0.
TEST_F(RizhaoTablesTest, FeeRatesPerUnitWork)
{
    UnitWork a = unit(QStringLiteral("土建"), QStringLiteral("100"), QStringLiteral("10"), QString(), QString());
    a.projectClass = QStringLiteral("Ⅰ类");
    a.cs = {{{S::Name, QStringLiteral("安全文明施工")}, {S::Amount, QStringLiteral("300")}, {51, QStringLiteral("200")}},
            {{S::Name, QStringLiteral("环境保护")}, {S::Amount, QStringLiteral("40")}, {51, QStringLiteral("201")}},
            {{S::Name, QStringLiteral("临时设施")}, {S::Amount, QStringLiteral("55")}, {51, QStringLiteral("202")}}};
    a.fyRows = {{{2, QStringLiteral("安全施工费")}, {3, QStringLiteral("2%")}, {5, QStringLiteral("100")}},
                {{2, QStringLiteral("住房公积金")}, {3, QStringLiteral("1.5%")}, {5, QStringLiteral("60")}},
                {{2, QStringLiteral("税金")}, {3, QStringLiteral("3%")}, {5, QStringLiteral("30")}},
                {{2, QStringLiteral("税金")}, {3, QStringLiteral("3.41%")}, {5, QStringLiteral("341")}}};
    UnitWork b = unit(QStringLiteral("安装"), QStringLiteral("50"), QStringLiteral("5"), QString(), QString());
    b.specialty = QStringLiteral("安装工程");
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {a, b}}});
    const QString sql = QStringLiteral("SELECT FYCode, Title, printf('%g', Rate), printf('%g', Price), LBType, LBValue FROM Project_FYRate ORDER BY ID");
    const QStringList fresh = {"HJBHF|环境保护费|0.15|0|3|Ⅱ类", "WMSGF|文明施工费|0.4|0|3|Ⅱ类", "LSF|临时设施费|1|0|3|Ⅱ类",
                               "GF-AQSGF|规费-安全施工费|2|0|3|Ⅱ类", "GF-GJJ|规费-住房公积金|0|0|3|Ⅱ类", "SJ-SQ|税金：市区|0|0|3|Ⅱ类"};

    const legacyrz::ExportResult full = run(tree, QStringLiteral("办公楼"), 1);
    ASSERT_TRUE(full.ok) << full.error.toStdString();
    EXPECT_EQ(rowsOf(full.path, sql), (QStringList{"HJBHF|环境保护费|0.15|40|1|Ⅰ类", "WMSGF|文明施工费|0.4|300|1|Ⅰ类", "LSF|临时设施费|1|55|1|Ⅰ类",
                                                   "GF-AQSGF|规费-安全施工费|2|100|1|Ⅰ类", "GF-GJJ|规费-住房公积金|0.015|60|1|Ⅰ类",
                                                   "SJ-SQ|税金：市区|0.0341|341|1|Ⅰ类"} + fresh));

    const legacyrz::ExportResult part = run(tree, QStringLiteral("办公楼"), 2);
    ASSERT_TRUE(part.ok) << part.error.toStdString();
    QStringList partRows = fresh;
    for (QString& row : partRows)
        row.replace(QStringLiteral("|3|Ⅱ类"), QStringLiteral("|1|Ⅰ类"));
    EXPECT_EQ(rowsOf(part.path, sql), partRows + fresh);
}

// A unit work without its sub-item page writes no bill rows, and the project row waits for the
// next unit work; its materials and fee rates are still written.
TEST_F(RizhaoTablesTest, AUnitWorkWithoutSubItemPage)
{
    UnitWork bare = unit(QStringLiteral("空"), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    bare.withFb = false;
    UnitWork next = unit(QStringLiteral("土建"), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    next.fb = {bill("010101001001", "1", {"1"})};
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {bare, next}}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("办公楼"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT BillID, Type, WBSID, ParentID FROM Project_Bill ORDER BY BillID")),
              (QStringList{"1|0|1|0", "2|1|1.0002|1", "3|50|1.0002.0001|2"}));
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT count(*) FROM Project_CLB")), QStringList{"6"});
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT count(*) FROM Project_FYRate")), QStringList{"12"});
}

// A unit work of many rows (written in batches): every parent and every resource names the row it
// belongs to, and the IDs run on without a gap from one unit work to the next.
TEST_F(RizhaoTablesTest, ManyRowsKeepTheirLinks)
{
    std::vector<UnitWork> works;
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        UnitWork uw = unit(name, QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
        uw.fb.clear();
        uw.resources.clear();
        for (int b = 0; b < 30; ++b) {
            uw.fb.push_back(bill("010101001001", "2", {"1"}));
            for (int n = 0; n < 3; ++n) {
                uw.fb.push_back(below("1", "1-1-1", "1", {"1", "1", "1"}, "1", {"1"}));
                uw.resources.push_back({int(uw.fb.size()), 100 * b + n, 1.0});
            }
        }
        works.push_back(uw);
    }
    const grid::GridModel tree = project({{QStringLiteral("主楼"), works}});
    const legacyrz::ExportResult r = run(tree, QStringLiteral("办公楼"), 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 1 project row, and per unit work its row, 30 bill items and 90 rows below.
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT count(*), min(BillID), max(BillID) FROM Project_Bill")), QStringList{"243|1|243"});
    const char* orphans[] = {
        // rows whose parent is not of the kind above them
        "SELECT count(*) FROM Project_Bill c LEFT JOIN Project_Bill p ON p.BillID = c.ParentID"
        " WHERE c.Type > 0 AND (p.BillID IS NULL OR p.Type <> CASE c.Type WHEN 1 THEN 0 WHEN 50 THEN 1 ELSE 50 END)",
        // rows below whose WBS id does not continue their parent's
        "SELECT count(*) FROM Project_Bill c JOIN Project_Bill p ON p.BillID = c.ParentID WHERE c.Type = 100"
        " AND c.WBSID NOT LIKE p.WBSID || '.%'",
        // resources of no row below
        "SELECT count(*) FROM Project_Content r LEFT JOIN Project_Bill b ON b.BillID = r.BillID WHERE b.Type IS NOT 100",
    };
    for (const char* sql : orphans)
        EXPECT_EQ(rowsOf(r.path, QString::fromUtf8(sql)), QStringList{"0"}) << sql;
    EXPECT_EQ(rowsOf(r.path, QStringLiteral("SELECT count(*), count(DISTINCT BillID) FROM Project_Content")), QStringList{"180|180"});
}

// The databases of the target folder packed in layout "0005" and read back member for member:
// the same bytes, and the tables as written.
TEST_F(RizhaoTablesTest, TargetFolderPackedAndReadBack)
{
    const grid::GridModel tree = project({{QStringLiteral("主楼"), {firstUnitWork()}}});
    for (const QString& row : {QStringLiteral("办公楼"), QStringLiteral("土建")})
        ASSERT_TRUE(run(tree, row, 1).ok) << row.toStdString();
    // Packing zips the folder's databases in place: the package is made from a copy of it.
    const QString folder = at(QStringLiteral("pack"));
    QDir().mkpath(folder);
    QMap<QString, QByteArray> written;
    for (const QString& name : QDir(at(QStringLiteral("PB"))).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        QFile f(at(QStringLiteral("PB/") + name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        written[name] = f.readAll();
        ASSERT_TRUE(QFile::copy(f.fileName(), folder + u'/' + name));
    }
    ASSERT_EQ(written.size(), 2);
    QString error;
    ASSERT_TRUE(legacyrz::ZipMdbFiles(folder, &error)) << error.toStdString();
    const QString package = at(QStringLiteral("日照.qdz"));
    ASSERT_TRUE(legacyrz::MakeQdzFile(folder, package, 1, &error)) << error.toStdString();
    QStringList databases;
    ASSERT_TRUE(legacyrz::OpenQdzFile(package, at(QStringLiteral("back")), &databases, &error)) << error.toStdString();
    ASSERT_EQ(databases.size(), 2);
    for (const QString& path : databases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), written.value(QFileInfo(path).fileName())) << path.toStdString();
        EXPECT_EQ(rowsOf(path, kBillFields).size(), 9) << path.toStdString();
    }
}

}  // namespace
