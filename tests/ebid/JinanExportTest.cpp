// The Jinan package of a project: the databases by kind, the information, bill and measure
// tables, the duplicate-code report, and the failures that leave the previous package.
#include "JinanFixture.h"

#include "common/StoredZipNames.h"

#include "ebid/jinan/JinanPackage.h"

#include <QStandardPaths>

using namespace ebidtest;
namespace S = SheetColumns;

namespace {

// A bill row of FB with its price parts.
Cells bill(const char* code, const char* name, const char* unit, const char* quantity, const char* amount = "0")
{
    // The five composite parts add up to the unit price: 5 + 4 + 1.5 + 1.2 + 0.8 = 12.5. The fee
    // base is 4.5, deliberately different from the labour part of 5, so a table filled from the
    // wrong column shows up. The amount is passed in and need not equal quantity times price. Code
    // comes first and name second; FailuresLeaveThePreviousPackage reaches the name by that
    // position.
    return {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QString::fromUtf8(unit)},
            {S::Quantity, QString::fromUtf8(quantity)}, {S::UnitPrice, QStringLiteral("12.5")},
            {S::Amount, QString::fromUtf8(amount)}, {S::FeeBase, QStringLiteral("4.5")},
            {S::CompositeLabour, QStringLiteral("5")}, {S::CompositeMaterial, QStringLiteral("4")},
            {S::CompositeMachine, QStringLiteral("1.5")}, {S::ManagementFee, QStringLiteral("1.2")},
            {S::Profit, QStringLiteral("0.8")}, {S::ProvisionalPrice, QStringLiteral("50")}, {S::Level, QStringLiteral("0")}};
}

// A priced row under a bill or measure item.
Cells priced(const char* code, const char* name, const char* level = "1")
{
    // Labour, material and machine make 50 + 40 + 15 = 105, the dj the exports are checked for;
    // with management fee 12 and profit 8 that becomes the unit price of 125, and ten units give
    // the amount of 1250. The level above 0 is what places the row under the bill or measure item
    // before it.
    return {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QStringLiteral("10m2")},
            {S::Quantity, QStringLiteral("10")}, {S::UnitPrice, QStringLiteral("125")}, {S::Amount, QStringLiteral("1250")},
            {S::FeeBase, QStringLiteral("45")}, {S::CompositeLabour, QStringLiteral("50")},
            {S::CompositeMaterial, QStringLiteral("40")}, {S::CompositeMachine, QStringLiteral("15")},
            {S::ManagementFee, QStringLiteral("12")}, {S::Profit, QStringLiteral("8")}, {S::Level, QString::fromUtf8(level)}};
}

// A measure item of CS.
Cells measure(const char* code, const char* name, const char* unit, const char* rate = "")
{
    // Quantity 1 and amount 300 are the same for each measure item, so the total row of csxm is
    // 300 times the number of items. The price parts are those of a bill row.
    Cells row = bill(code, name, unit, "1", "300");
    // The rate of a measure item sits in the Features column of the sheet and is read back as fl;
    // an empty text comes out as 0.
    row.push_back({S::Features, QString::fromUtf8(rate)});
    return row;
}

// Holds the project most tests export and the path of its database folder. A test changes the
// sheets by passing its own unit works to sampleTree, and the names of project and single works
// stay the same, so the expected file names do too.
class JinanExportTest : public JinanFixture {
protected:
    // The project 办公楼 / 主楼 / {土建, 安装}: bills, norms and measures.
    grid::GridModel sampleTree(std::vector<UnitWork> works = {})
    {
        // With no unit works given, two are built whose costs and cost lists differ, so that a sum
        // over the project can't be mistaken for the figure of either one.
        if (works.empty()) {
            UnitWork a = jinanUnitWork(QStringLiteral("土建"));
            a.cost = QStringLiteral("1000.50");
            // Positions in this list count from 0. The tests below depend on three of them:
            // position 0 (150) less position 2 (50) gives zlje 100, position 2 gives zgj 50, and
            // position 7 gives gf 70. The second unit work yields 50, 0 and 7 in the same way.
            a.costInfo = QStringLiteral("150,30,50,0,0,0,0,70,80,");
            UnitWork b = jinanUnitWork(QStringLiteral("安装"));
            b.cost = QStringLiteral("2000.25");
            b.costInfo = QStringLiteral("50,0,0,0,0,0,0,7,8,");
            // A single bill with no priced row beneath it, so this unit work has nothing in FB
            // that would call for a resource analysis.
            b.fb = {bill("030101001001", "配电箱", "台", "2", "25")};
            works = {a, b};
        }
        grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), works}});
        // The three values are read back as 建设单位 (JSDW), 投标单位 (TBDW) and the project id. The first
        // unit work leaves the id empty and so falls back to its joined name 主楼土建, while the last
        // one carries GC-7. With only one unit work the second call is skipped, as it would
        // overwrite these values.
        setJinanValues(tree, works.front().name, {QStringLiteral("甲建设"), QStringLiteral("乙投标"), QString()});
        if (works.size() > 1)
            setJinanValues(tree, works.back().name, {QStringLiteral("丙建设"), QStringLiteral("丁投标"), QStringLiteral("GC-7")});
        return tree;
    }
    // Holds for the project 办公楼 only. A test that exports a project of another name has to take
    // the folder from the result.
    QString folder() const { return at(QStringLiteral("济南接口/办公楼")); }
};

// Exports the same tree as each of the three kinds and checks the names of the databases, the
// package and the entries inside it, then the list of unit works in the project's database.
TEST_F(JinanExportTest, DatabasesAndPackageNamedByKind)
{
    const grid::GridModel tree = sampleTree();
    struct Case {
        jinan::ExportKind kind;
        const char* single;
        const char* unit;
        const char* package;
    };
    const Case cases[] = {
        {jinan::ExportKind::Tender, "办公楼.单项招标", ".招标", "办公楼.招标清单"},
        {jinan::ExportKind::Bid, "办公楼.单项投标", ".投标", "办公楼.投标清单"},
        {jinan::ExportKind::ControlPrice, "办公楼.单项标底", ".标底", "办公楼.标底清单"},
    };
    // The 3 passed on is a tree row: 0 is the header, 1 the project, 2 the single works and 3 the
    // first unit work.
    for (const Case& c : cases) {
        // A single works or a unit work selected exports the whole project.
        const jinan::ExportResult r = exportProject(tree, c.kind, 3);
        // An ASSERT, because the paths checked below mean something only after an export that
        // succeeded.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.singleItemPath, QDir(folder()).filePath(QString::fromUtf8(c.single)));
        EXPECT_EQ(r.packagePath, at(QStringLiteral("济南接口/") + QString::fromUtf8(c.package)));
        const QString unit = QString::fromUtf8(c.unit);
        QTemporaryDir out;
        QStringList entries = entriesOf(r.packagePath, out.path());
        QStringList expected = {QStringLiteral("主楼安装") + unit, QStringLiteral("主楼土建") + unit, QString::fromUtf8(c.single)};
        // Both lists are sorted because only the set of entries matters here;
        // EntryNamesAndTheNamesInTheTablesAgree checks the stored order.
        entries.sort();
        expected.sort();
        EXPECT_EQ(entries, expected);
        auto single = openDb(r.singleItemPath);
        // xh numbers the unit works in tree order, so 土建 comes before 安装. gcxxz is the project id
        // where one is set (GC-7) and otherwise repeats the joined name in mc.
        EXPECT_EQ(rowsOf(single->connection(), QStringLiteral("SELECT xh, mc, gcxxz, DWMC, sslh, gclx FROM dxgcfhz ORDER BY xh")),
                  (QStringList{QStringLiteral("1|主楼土建|主楼土建|土建|主楼|Ⅱ"), QStringLiteral("2|主楼安装|GC-7|安装|主楼|Ⅱ")}));
    }
    // The three kinds' databases lie side by side in the folder; the follow-ups read their own.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 9);
}

// Names whose code-page-936 bytes could pass for UTF-8 are stored as their bytes without the UTF-8
// mark, and a name with "/" gets the entry "<single works>1_2层": dxgcfhz.mc is that entry's name,
// so a platform reading mc finds the database (the unit work's own name stays in DWMC).
TEST_F(JinanExportTest, EntryNamesAndTheNamesInTheTablesAgree)
{
    const grid::GridModel tree = makeTree(QStringLiteral("1#楼"), {{QStringLiteral("住宅楼"), {jinanUnitWork(QStringLiteral("A楼")),
                                                                                             jinanUnitWork(QStringLiteral("1/2层"))}}});
    const jinan::ExportResult r = exportProject(tree, jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // In stored order: the project's database first, then the unit works as the tree has them. The
    // name list is compared unsorted, so a change in the order of writing fails here.
    const QStringList expected = {QStringLiteral("1#楼.单项投标"), QStringLiteral("住宅楼A楼.投标"), QStringLiteral("住宅楼1_2层.投标")};
    EXPECT_EQ(zipnames_test::unmarkedNames(r.packagePath), zipnames_test::codePage936(expected));
    // An outside reader confirms the stored bytes where it is installed; without it the check
    // above still stands.
    if (zipnames_test::haveZipinfo())
        EXPECT_EQ(zipnames_test::zipinfoNames(r.packagePath), zipnames_test::codePage936(expected));
    QTemporaryDir out;
    QStringList entries = entriesOf(r.packagePath, out.path());
    // The extracted names are compared sorted, on a copy, since a folder listing need not follow
    // the order of the package.
    QStringList sorted = expected;
    sorted.sort();
    entries.sort();
    EXPECT_EQ(entries, sorted);

    auto single = openDb(r.singleItemPath);
    const QStringList rows = rowsOf(single->connection(), QStringLiteral("SELECT mc, DWMC, sslh FROM dxgcfhz ORDER BY xh"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("住宅楼A楼|A楼|住宅楼"), QStringLiteral("住宅楼1_2层|1/2层|住宅楼")}));
    // The first field of each row is mc. With the suffix of the kind added it must be the name of
    // an entry, which for the second row is 住宅楼1_2层.投标, although its DWMC keeps the slash.
    for (const QString& row : rows)
        EXPECT_TRUE(entries.contains(row.section(u'|', 0, 0) + QStringLiteral(".投标"))) << row.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty()) {
        const QString dxgcfhz = mdb({QStringLiteral("mdb-export"), r.singleItemPath, QStringLiteral("dxgcfhz")});
        EXPECT_TRUE(dxgcfhz.contains(QStringLiteral("2,2,\"住宅楼1_2层\","))) << dxgcfhz.toStdString();
        // The path comes from the result because this project is 1#楼, which the fixture's folder()
        // doesn't point to.
        const QString gcxx = mdb({QStringLiteral("mdb-export"), QDir(r.folder).filePath(QStringLiteral("住宅楼1_2层.投标")),
                                  QStringLiteral("gcxx")});
        EXPECT_TRUE(gcxx.contains(QStringLiteral("\"DWMC\",\"1/2层\""))) << gcxx.toStdString();
    }
}

// Compares what a tender and a bid write about the same project: a tender leaves prices at 0 and
// most project keys empty, a bid fills in the totals, their capital numerals and the sums over the
// unit works.
TEST_F(JinanExportTest, InformationKeysByKind)
{
    const grid::GridModel tree = sampleTree();
    const jinan::ExportResult tender = exportProject(tree, jinan::ExportKind::Tender);
    ASSERT_TRUE(tender.ok) << tender.error.toStdString();
    {
        auto single = openDb(tender.singleItemPath);
        db::Connection& c = single->connection();
        // A tender writes its two keys only; the project's last unit work gives 建设单位.
        EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), QStringLiteral("XMMC")), QStringLiteral("办公楼"));
        EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), QStringLiteral("JSDW")), QStringLiteral("丙建设"));
        // The project database of a tender must not give away the bidder or the price, so these
        // keys read back empty.
        for (const QString& key : {QStringLiteral("TBDW"), QStringLiteral("TBZJ"), QStringLiteral("TBZJD"), jinan::kPasswordKey})
            EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), key), QString()) << key.toStdString();
        EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT fyje, zlje, zgj, gf FROM dxgcfhz")),
                  (QStringList{QStringLiteral("0|0|0|0"), QStringLiteral("0|0|0|0")}));
        auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.招标")));
        QStringList values;
        // At unit-work level a tender does carry the bidder, but its price is 0. GCID is the
        // joined name here, as this unit work has no id of its own.
        for (const QString& key : QStringList{"GCID", "XMMC", "DWMC", "GCLX", "JSDW", "TBDW", "TBZJ", "SSLH"})
            values << valueOf(unit->connection(), QStringLiteral("gcxx"), key);
        EXPECT_EQ(values, (QStringList{"主楼土建", "主楼土建", "土建", "Ⅱ", "甲建设", "乙投标", "0", "主楼"}));
    }

    // The text given as the last argument is expected back from the project database under the key
    // that looks like a GUID.
    const jinan::ExportResult bid = exportProject(tree, jinan::ExportKind::Bid, 1, QStringLiteral("20240131"));
    ASSERT_TRUE(bid.ok) << bid.error.toStdString();
    auto single = openDb(bid.singleItemPath);
    db::Connection& c = single->connection();
    // Sums over both unit works: TBZJ is 1000.50 + 2000.25 = 3000.75, ZLJE 100 + 50 = 150, ZGJ 50
    // + 0 = 50 and GF 70 + 7 = 77. TBZJ2 takes ZLJE and ZGJ off the total: 3000.75 - 150 - 50 =
    // 2800.75.
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"XMMC", "办公楼"}, {"JSDW", "丙建设"}, {"TBDW", "丁投标"}, {"TBZJ", "3000.75"},
        {"TBZJD", "叁仟元柒角伍分"}, {"ZLJE", "150"}, {"ZGJ", "50"}, {"TBZJ2", "2800.75"},
        {"TBZJD2", "贰仟捌佰元柒角伍分"}, {"GF", "77"}, {"SJ", "3200"}, {"WMSGF", "1400"}, {"HJBHF", "1800"}, {"LSSSF", "2200"},
        {"34217c65-c5ab-4c2b-9629-293370e3b61f", "20240131"},
        {"XMJL", ""},  // left to the fill-in window
    };
    // SJ: the tax line of each unit work's fee table (税金, 1600 each), as fywj states it; WMSGF,
    // HJBHF and LSSSF likewise its 安全文明施工费 (700), 环境保护费 (900) and 临时设施费 (1100).
    for (const auto& e : expected)
        EXPECT_EQ(valueOf(c, QStringLiteral("dxgcxx"), QString::fromUtf8(e.key)), QString::fromUtf8(e.value)) << e.key;
    // The second total is the bid less the provisional sum and estimate, and its caption says so.
    for (const char* key : {"TBZJ2", "TBZJD2"}) {
        const QStringList caption = rowsOf(c, QStringLiteral("SELECT mc FROM dxgcxx WHERE gcxxbh='%1'").arg(QLatin1String(key)));
        // Stops the test when the key is missing or doubled, because first() must not be called on
        // an empty list.
        ASSERT_EQ(caption.size(), 1) << key;
        EXPECT_TRUE(caption.first().contains(QStringLiteral("暂列金额"))) << key << " " << caption.first().toStdString();
        EXPECT_FALSE(caption.first().contains(QStringLiteral("安全文明施工费"))) << key << " " << caption.first().toStdString();
    }
    // The same split for each unit work: the first has fyje 1000.5, zlje 150 - 50 = 100, zgj 50
    // and gf 70. Added down the columns, these rows give the project figures checked above.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT fyje, zlje, zgj, gf FROM dxgcfhz ORDER BY xh")),
              (QStringList{QStringLiteral("1000.5|100|50|70"), QStringLiteral("2000.25|50|0|7")}));
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼安装.投标")));
    EXPECT_EQ(valueOf(unit->connection(), QStringLiteral("gcxx"), QStringLiteral("TBZJ")), QStringLiteral("2000.25"));
    EXPECT_EQ(valueOf(unit->connection(), QStringLiteral("gcxx"), QStringLiteral("GCID")), QStringLiteral("GC-7"));
}

// The totals and their capital numerals, with cost lists short of items and empty ones.
TEST_F(JinanExportTest, TotalsInCapitalNumerals)
{
    // In the second case 1001 + 0.05 = 1001.05, and less 150 it is 851.05. In the third, 120000 +
    // 3.5 = 120003.5 and ZLJE is 20000 - 5000 = 15000; less 15000 and 5000 the second total is
    // 100003.5. A gap between digits is read as a single 零, and 整 closes an amount that has no 分.
    const struct {
        const char* costA;
        const char* listA;
        const char* costB;
        const char* listB;
        const char* tbzjd;
        const char* tbzjd2;
        const char* zlje;
    } cases[] = {
        {"0", "", "0", "", "零元整", "零元整", "0"},
        {"1001", "150,30", "0.05", "", "壹仟零壹元零伍分", "捌佰伍拾壹元零伍分", "150"},  // item 2 missing counts 0
        {"120000", "20000,0,5000,0,0,0,0,0,0,", "3.5", "", "壹拾贰万零叁元伍角整", "壹拾万零叁元伍角整", "15000"},
    };
    for (const auto& c : cases) {
        // The names stay 土建 and 安装 in each case, as every case exports the same project again over
        // the previous databases.
        UnitWork a = jinanUnitWork(QStringLiteral("土建"));
        a.cost = QString::fromUtf8(c.costA);
        a.costInfo = QString::fromUtf8(c.listA);
        UnitWork b = jinanUnitWork(QStringLiteral("安装"));
        b.cost = QString::fromUtf8(c.costB);
        b.costInfo = QString::fromUtf8(c.listB);
        const jinan::ExportResult r = exportProject(sampleTree({a, b}), jinan::ExportKind::ControlPrice);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        auto single = openDb(r.singleItemPath);
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("TBZJD")), QString::fromUtf8(c.tbzjd));
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("TBZJD2")), QString::fromUtf8(c.tbzjd2));
        EXPECT_EQ(valueOf(single->connection(), QStringLiteral("dxgcxx"), QStringLiteral("ZLJE")), QString::fromUtf8(c.zlje));
    }
}

// One sheet with each sort of row an FB page can hold is exported twice: as a bid, to follow ids,
// parents and prices through four tables, and as a tender, to see which of them are left out.
TEST_F(JinanExportTest, BillTablesIdsPricesAndParents)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    Cells title = bill("0101", "土石方工程", "", "0");
    // Row kind 7 marks a title here. It has a code and level 0, so it uses up an id in the
    // reckoning of where priced rows start, yet it appears in none of the tables, and its
    // provisional price of 50 stays out of the total.
    title.push_back({S::RowKind, QStringLiteral("7")});
    Cells subtotal = {{S::Name, QStringLiteral("  小    计")}, {S::RowKind, QStringLiteral("8")}};
    // The order of the rows matters: a priced row belongs to the last bill written before it, so
    // 1-4-1 and the material row go to the first bill and 1-2-1 to the second. The skipped rows in
    // between neither change that parent nor take an id.
    uw.fb = {
        priced("1-1-1", "一个清单之前的定额"),        // parent 0
        title,                                         // never written, but counts towards the ids
        bill("010101001001", "平整场地", "m2", "100", "1250"),
        priced("1-4-1", "人工场地平整"),
        priced("'ZC'01", "主材", "2"),                // the first apostrophe goes
        {{S::Name, QStringLiteral("说明")}, {S::Level, QStringLiteral("0")}},  // level 0 without a code: skipped
        {{S::Code, QStringLiteral("1-9-9")}, {S::Level, QStringLiteral("1")}},  // no name: skipped
        bill("'010101002001", "挖一般土方", "m3", "80.5", "999.99"),
        priced("1-2-1", "挖土"),
        subtotal,
    };
    const grid::GridModel tree = sampleTree({uw});
    const jinan::ExportResult r = exportProject(tree, jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.投标")));
    db::Connection& c = unit->connection();
    // Id 1 is the total row, with 1250 + 999.99 = 2249.99 and provisional prices of 50 + 50 = 100;
    // the bills follow from 2. A bill keeps the leading apostrophe of its code, unlike a priced
    // row.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT qdxmid, Xh, Qdbm, mc, dw, sl, zhdj, rgf, clf, jxf, glf, lr, zhhj, zgj FROM qdxm ORDER BY qdxmid")),
              (QStringList{QStringLiteral("1|0||合计||0|0|0|0|0|0|0|2249.99|100"),
                           QStringLiteral("2|1|010101001001|平整场地|m2|100|12.5|5|4|1.5|1.2|0.8|1250|50"),
                           QStringLiteral("3|2|'010101002001|挖一般土方|m3|80.5|12.5|5|4|1.5|1.2|0.8|999.99|50")}));
    // Three level-0 rows with a code: the priced rows start at 1 + 3 + 1.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT ZmdyID, qdxmid, dezmbm, mc, sl, dj, rgf, glf, lr, hj FROM qdxdezj ORDER BY ZmdyID")),
              (QStringList{QStringLiteral("5|0|1-1-1|一个清单之前的定额|10|105|50|12|8|1250"),
                           QStringLiteral("6|2|1-4-1|人工场地平整|10|105|50|12|8|1250"),
                           QStringLiteral("7|2|ZC'01|主材|10|105|50|12|8|1250"),
                           QStringLiteral("8|3|1-2-1|挖土|10|105|50|12|8|1250")}));
    // Read in order of writing, this table shows the sheet's tree: bills and priced rows
    // interleaved, tied by qdxmpid. A bill has a number in Xh and no parent; a priced row has a
    // parent and no Xh, with parent 0 when no bill came before it. The ids are those of qdxm and
    // qdxdezj, so both must be given out together.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT qdxmid, qdxmpid, Xh, Qdbm, zhdj, zgj FROM qdxmtp ORDER BY ID")),
              (QStringList{QStringLiteral("1|0|0||0|100"), QStringLiteral("5|0||1-1-1|105|0"),
                           QStringLiteral("2||1|010101001001|12.5|50"), QStringLiteral("6|2||1-4-1|105|0"),
                           QStringLiteral("7|2||ZC'01|105|0"), QStringLiteral("3||2|'010101002001|12.5|50"),
                           QStringLiteral("8|3||1-2-1|105|0")}));
    // lx is 1 for a code from the bill sheet; measure items enter the same table with 2.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, Qdbm, lx FROM zqd ORDER BY xh")),
              (QStringList{QStringLiteral("1|010101001001|1"), QStringLiteral("2|'010101002001|1")}));

    // A tender carries the bills with their quantities only.
    const jinan::ExportResult t = exportProject(tree, jinan::ExportKind::Tender);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    auto tender = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.招标")));
    db::Connection& tc = tender->connection();
    // The ids and quantities match those of the bid, while each price is 0, the total row's
    // included.
    EXPECT_EQ(rowsOf(tc, QStringLiteral("SELECT qdxmid, Qdbm, sl, zhdj, zhhj, zgj FROM qdxm ORDER BY qdxmid")),
              (QStringList{QStringLiteral("1||0|0|0|0"), QStringLiteral("2|010101001001|100|0|0|0"),
                           QStringLiteral("3|'010101002001|80.5|0|0|0")}));
    EXPECT_EQ(tc.query(QStringLiteral("SELECT Count(*) FROM qdxdezj")).integer(0), 0);
    // The total row and two bills: the tender leaves out the priced rows here as well as in
    // qdxdezj.
    EXPECT_EQ(tc.query(QStringLiteral("SELECT Count(*) FROM qdxmtp")).integer(0), 3);
    EXPECT_EQ(tc.query(QStringLiteral("SELECT Count(*) FROM zqd")).integer(0), 2);
}

// A measure item whose unit is exactly 项 is category 2 and gets a calculation base and a rate; one
// with another unit is category 1 and has no base. Both share one run of ids but are numbered
// separately.
TEST_F(JinanExportTest, MeasureCategoriesBasesAndIds)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    uw.cs = {
        measure("CS0101", "安全文明施工费", "项", "2.5"),
        measure("011701001001", "综合脚手架", "m2"),
        priced("17-1-1", "脚手架"),
        measure("CS0401", "夜间施工费", "项", "0"),  // rate 0: the base of its own code
        {{S::Name, QStringLiteral("小计")}, {S::Level, QStringLiteral("0")}},
        measure("011702001001", "基础模板", "m3"),
        measure("CS02007", "二次搬运费", "项", "1"),
        measure("011703001001", "垂直运输", "项 "),  // a trailing blank: category 1
    };
    const jinan::ExportResult r = exportProject(sampleTree({uw}), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.投标")));
    db::Connection& c = unit->connection();
    // Xh counts within a category: CS0101, CS0401 and CS02007 are 1 to 3 of category 2, and the
    // three 0117 codes are 1 to 3 of category 1, whereas csxmid runs on from 2 through both. The
    // total is 6 x 300 = 1800, and the subtotal row, having no code, takes neither an id nor a
    // number.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT csxmid, Xh, xmlb, csbm, jsjc, fl, zhhj FROM csxm ORDER BY csxmid")),
              (QStringList{QStringLiteral("1|0|0|||0|1800"), QStringLiteral("2|1|2|CS0101|直接费|2.5|300"),
                           QStringLiteral("3|1|1|011701001001||0|300"), QStringLiteral("4|2|2|CS0401|人工费+机械费|0|300"),
                           QStringLiteral("5|2|1|011702001001||0|300"), QStringLiteral("6|3|2|CS02007|直接费|1|300"),
                           QStringLiteral("7|3|1|011703001001||0|300")}));
    // Six items: the priced row takes 1 + 6 + 1.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT ZmdyID, xmlb, csxmid, dezmbm, dj FROM csxdezj")),
              (QStringList{QStringLiteral("8|1|3|17-1-1|105")}));
    // The condition leaves only priced rows: items have no parent in this table and the total row
    // has 0. The row hangs on id 3, the scaffolding item it follows in the sheet.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT csxmid, csxmpid, xmlb, csbm, zhdj FROM csxmtp WHERE csxmpid IS NOT NULL AND csxmpid<>0")),
              (QStringList{QStringLiteral("8|3|1|17-1-1|105")}));
    // Only category 1 items are listed, with numbers of their own from 1; the CS codes don't
    // appear.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT xh, Qdbm, lx FROM zqd WHERE lx=2 ORDER BY xh")),
              (QStringList{QStringLiteral("1|011701001001|2"), QStringLiteral("2|011702001001|2"),
                           QStringLiteral("3|011703001001|2")}));
}

// A priced row's unit price (labour + material + machine) is a sum of cent amounts, written to the
// cent; its management fee and profit are written as the sheet holds them.
TEST_F(JinanExportTest, PriceSumsWrittenToTheCent)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    Cells norm = priced("1-4-1", "人工场地平整");
    // Replaces the text of a cell the row already has; a column the row lacks would be left as it
    // is without any notice.
    const auto set = [&norm](int column, const char* text) {
        for (auto& cell : norm)
            if (cell.first == column)
                cell.second = QString::fromUtf8(text);
    };
    set(S::CompositeLabour, "0.1");
    set(S::CompositeMaterial, "0.2");
    set(S::CompositeMachine, "0");
    set(S::ManagementFee, "514.73");
    set(S::Profit, "52.24");
    // For a measure item the management fee and profit are set to 0.1 and 0.2, to show that small
    // amounts reach csxm unchanged.
    Cells item = measure("011701001001", "综合脚手架", "m2");
    for (auto& cell : item)
        if (cell.first == S::ManagementFee || cell.first == S::Profit)
            cell.second = cell.first == S::ManagementFee ? QStringLiteral("0.1") : QStringLiteral("0.2");
    uw.fb = {bill("010101001001", "平整场地", "m2", "100", "1250"), norm};
    uw.cs = {item};
    const jinan::ExportResult r = exportProject(sampleTree({uw}), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.投标")));
    db::Connection& c = unit->connection();
    // In binary floating point 0.1 + 0.2 is not equal to 0.3, so the comparison inside the query
    // gives 1 only if the sum was rounded before it was written. Reading dj as text could hide the
    // difference.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT dj = 0.3, glf, lr FROM qdxdezj")), QStringList{QStringLiteral("1|514.73|52.24")});
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT glf, lr FROM csxm WHERE csbm='011701001001'")), QStringList{QStringLiteral("0.1|0.2")});
}

// The platform adds up a bill's or measure item's composite price from its parts: labour,
// material, machine, management fee (glf) and profit (lr) make its unit price, in every table that
// carries an item, whatever the item's fee base.
TEST_F(JinanExportTest, TheFivePartsOfEveryItemMakeItsUnitPrice)
{
    UnitWork uw = jinanUnitWork(QStringLiteral("土建"));
    uw.fb = {bill("010101001001", "平整场地", "m2", "100", "1250"), priced("1-4-1", "人工场地平整"),
             bill("011102003001", "块料楼地面", "m2", "20", "250")};
    // One item is priced by rate and one by quantity, so both categories go through the check.
    uw.cs = {measure("011707002001", "夜间施工费", "项", "2.55"), measure("011701001001", "综合脚手架", "m2")};
    const jinan::ExportResult r = exportProject(sampleTree({uw}), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.投标")));
    db::Connection& c = unit->connection();
    // The conditions keep the items alone: id 1 and Xh 0 are the total row, and a priced row has a
    // parent. Each table is left with the two items of its sheet.
    const struct {
        const char* table;
        const char* items;
        int rows;
    } tables[] = {
        {"qdxm", "qdxmid>1", 2},
        {"qdxmtp", "qdxmpid IS NULL AND Xh>0", 2},
        {"csxm", "csxmid>1", 2},
        {"csxmtp", "csxmpid IS NULL AND Xh>0", 2},
    };
    // The expected list repeats one line for each item, so a missing or extra row fails as well as
    // a wrong part. Had the fee base of 4.5 been written in place of the labour, the parts would
    // make 12 and the last column -0.5.
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        // The sheet's parts: 5 + 4 + 1.5 + 1.2 + 0.8 = 12.5, its unit price.
        EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT rgf, clf, jxf, glf, lr, zhdj, Round(rgf + clf + jxf + glf + lr - zhdj, 2)"
                                           " FROM %1 WHERE %2")
                                .arg(QLatin1String(t.table), QLatin1String(t.items))),
                  QStringList(t.rows, QStringLiteral("5|4|1.5|1.2|0.8|12.5|0")));
    }
}

// Characters three and four choose the base: 01 gives 直接费, 04 gives 人工费+机械费, and the other codes
// here give 人工费, even one too short to have them. CS02007 and cs0201008001 are exceptions that
// give 直接费; they are matched whole and by case, as cs02007 and CS0201008001 show.
TEST(JinanCalculationBase, ByCharactersThreeAndFour)
{
    const struct {
        const char* code;
        const char* base;
    } cases[] = {
        {"CS0101", "直接费"}, {"CS0401", "人工费+机械费"}, {"CS02007", "直接费"}, {"cs0201008001", "直接费"},
        {"cs02007", "人工费"}, {"CS0201008001", "人工费"}, {"CS0201", "人工费"}, {"CS0301", "人工费"}, {"C", "人工费"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jinan::calculationBase(QString::fromUtf8(c.code)), QString::fromUtf8(c.base)) << c.code;
}

// A template whose counter has moved on: the priced rows still lie above every bill's id.
TEST_F(JinanExportTest, PricedIdsFollowTheTemplatesCounter)
{
    {
        // Works on the template in this test's own temporary folder, so other tests don't see the
        // change. The connection goes out of scope before the export uses the file.
        db::Connection t;
        t.open(at(QStringLiteral("单位工程.mdb")));
        // Nine rows take ids 2 to 10, and deleting them leaves the counter where it is, so the
        // next bill becomes 11 instead of 2.
        for (int i = 0; i < 9; ++i)
            t.execute(QStringLiteral("INSERT INTO qdxm (Xh) VALUES (0)"));
        t.execute(QStringLiteral("DELETE FROM qdxm WHERE qdxmid>1"));
    }
    const jinan::ExportResult r = exportProject(sampleTree(), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    auto unit = openDb(QDir(folder()).filePath(QStringLiteral("主楼土建.投标")));
    db::Connection& c = unit->connection();
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT qdxmid FROM qdxm WHERE qdxmid>1")), QStringList{QStringLiteral("11")});
    // Reckoned from the number of bills alone, the priced row would get 1 + 1 + 1 = 3, below its
    // own bill. It has to follow the highest id in use, here 11, and so becomes 12.
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT ZmdyID, qdxmid FROM qdxdezj")), QStringList{QStringLiteral("12|11")});
}

// Repeated codes are a warning, not a failure: the export succeeds, sets a flag and reports on
// each unit work in tree order.
TEST_F(JinanExportTest, RepeatedCodesReported)
{
    UnitWork a = jinanUnitWork(QStringLiteral("土建"));
    a.fb = {bill("010101001001", "平整场地", "m2", "1"), bill("010101001001", "平整场地", "m2", "2"),
            bill("010101001001", "平整场地", "m2", "3")};
    // The bill code occurs three times in FB and once more as a measure item, which makes the 4 in
    // the report: both sheets are counted together. CS0101 also occurs twice but, being a 项 item,
    // isn't reported.
    a.cs = {measure("010101001001", "同码措施", "m2"), measure("CS0101", "安全文明施工费", "项", "2"),
            measure("CS0101", "安全文明施工费", "项", "2")};
    UnitWork b = jinanUnitWork(QStringLiteral("安装"));
    const jinan::ExportResult r = exportProject(sampleTree({a, b}), jinan::ExportKind::Tender);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.repeated);
    EXPECT_EQ(r.report, (QStringList{QStringLiteral("主楼土建"), QStringLiteral("  问题1. 编码010101001001重复条目：[4]"),
                                     QStringLiteral("  本单位工程有重码项目！请通过打开窗口->项目->项目统一排码或自行修正！"),
                                     QStringLiteral("主楼安装"), QStringLiteral("  本单位工程无重码项目。")}));
    // The package stands all the same.
    EXPECT_TRUE(QFileInfo(r.packagePath).isFile());
}

// Every failure names what failed and leaves the previous databases and package as they were.
TEST_F(JinanExportTest, FailuresLeaveThePreviousPackage)
{
    // A successful export comes first, so that there are databases and a package for the failing
    // ones to damage.
    const jinan::ExportResult first = exportProject(sampleTree(), jinan::ExportKind::Bid);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const auto before = snapshot(folder());
    const auto packageBefore = snapshot(at(QStringLiteral("济南接口")));

    UnitWork damaged = jinanUnitWork(QStringLiteral("土建"));
    damaged.damagedFb = "not a page";
    UnitWork tooLong = jinanUnitWork(QStringLiteral("土建"));
    tooLong.fb = {bill("010101001001", "x", "m2", "1")};
    // Cell 1 of a bill row is its name. At 300 characters it doesn't fit the field in qdxm, so
    // this export fails while writing, later than the cases whose input can't be read.
    tooLong.fb[0][1].second = QString(300, u'长');
    // Joined to their single works, 主 + 楼A and 主楼 + A both give 主楼A, which would be one file name
    // for two databases.
    UnitWork a = jinanUnitWork(QStringLiteral("楼A"));
    UnitWork bc = jinanUnitWork(QStringLiteral("A"));

    struct Case {
        const char* what;
        std::function<grid::GridModel()> tree;
        std::function<void()> prepare;
        QStringList parts;
    };
    // The case that removes the template must stay last: nothing puts the file back, and exports
    // after it would fail for that reason instead of their own.
    const std::vector<Case> cases = {
        {"a damaged page", [&] { return sampleTree({damaged}); }, {}, {"土建", "分部分项清单", "FB"}},
        {"a text longer than its field", [&] { return sampleTree({tooLong}); }, {}, {"土建", "写出数据库", "qdxm"}},
        {"a missing unit-work file",
         [&] {
             // Row 3 is the first unit work, 土建; only its path in the tree changes, the packed
             // file stays on disk.
             grid::GridModel t = sampleTree();
             t.setText(3, PrjTreeColumns::Path, at(QStringLiteral("没有.ZQWJ")));
             return t;
         },
         {}, {"土建", "没有.ZQWJ"}},
        {"joined names that collide",
         [&] {
             return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主"), {a}}, {QStringLiteral("主楼"), {bc}}});
         },
         {}, {"“主”", "“楼A”", "“主楼”", "“A”"}},
        {"a project without unit works",
         [&] { return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {}}}); }, {}, {"办公楼", "没有单位工程"}},
        {"a missing template", [&] { return sampleTree(); },
         [&] { QFile::remove(at(QStringLiteral("单位工程.mdb"))); }, {"单位工程.mdb"}},
    };
    for (const Case& c : cases) {
        // The tree is built before prepare runs, so a case can remove a file without disturbing
        // the making of its unit works.
        const grid::GridModel tree = c.tree();
        if (c.prepare)
            c.prepare();
        const jinan::ExportResult r = exportProject(tree, jinan::ExportKind::Bid);
        EXPECT_FALSE(r.ok) << c.what;
        for (const QString& part : c.parts)
            EXPECT_TRUE(r.error.contains(part)) << c.what << ": " << r.error.toStdString() << " lacks " << part.toStdString();
        // Each case is held against the same first snapshot, so a change left by one of them can't
        // be taken as the starting point of the next.
        EXPECT_EQ(snapshot(folder()), before) << c.what;
        EXPECT_EQ(snapshot(at(QStringLiteral("济南接口"))), packageBefore) << c.what;
    }
}

// A unit work saved without its resource analysis (by an older version, never saved since) and
// with norms its materials page does not list: a priced package (投标, 标底) would carry no Rcjhz
// for it and is refused by the unit work's single work and name; the tender carries no materials
// and goes out. A materials page that lists them, or sheets with nothing to list, need no analysis.
TEST_F(JinanExportTest, AUnitWorkWithoutItsAnalysisIsRefusedByNameByThePricedKinds)
{
    // Without GCCJ.mdb and with CJ down to its header row, the norms in FB have no materials to go
    // with them. billsOnly is copied after both changes and then loses its norms; listed keeps its
    // materials page.
    UnitWork unanalysed = jinanUnitWork(QStringLiteral("安装"));
    unanalysed.withGccj = false;
    unanalysed.cj.clear();
    UnitWork listed = jinanUnitWork(QStringLiteral("安装"));
    listed.withGccj = false;
    UnitWork billsOnly = unanalysed;
    billsOnly.fb = {bill("030101001001", "配电箱", "台", "2", "25")};
    // Both single works hold a unit work named 安装, so the name alone wouldn't tell which one is
    // meant. Each call packs the second one under the same path again, so a tree has to be
    // exported before the next is built.
    const auto tree = [&](const UnitWork& second) {
        return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {jinanUnitWork(QStringLiteral("安装"))}},
                                                   {QStringLiteral("附楼"), {second}}});
    };
    for (const jinan::ExportKind kind : {jinan::ExportKind::Bid, jinan::ExportKind::ControlPrice}) {
        // The refused export runs before the two that succeed, because the check that no package
        // exists holds only until one of this kind has been written.
        const jinan::ExportResult r = exportProject(tree(unanalysed), kind);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("单位工程“附楼/安装”没有工料分析"))) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(QStringLiteral("主楼/"))) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(r.packagePath));
        // Both are exported as a priced kind: one lists its materials in CJ, the other has no norm
        // that would need any.
        for (const UnitWork* sound : {&listed, &billsOnly}) {
            const jinan::ExportResult ok = exportProject(tree(*sound), kind);
            EXPECT_TRUE(ok.ok) << ok.error.toStdString();
        }
    }
    const jinan::ExportResult tender = exportProject(tree(unanalysed), jinan::ExportKind::Tender);
    EXPECT_TRUE(tender.ok) << tender.error.toStdString();
}

// Only the kind's databases are replaced; other files of the folder stay.
TEST_F(JinanExportTest, OnlyTheKindsFilesAreReplaced)
{
    QDir().mkpath(folder());
    // Of these files only 旧单位.投标 has the suffix of a bid and is expected to go, though no unit
    // work of that name is in the project. The tender's database, the note and the plain .mdb must
    // survive.
    for (const char* name : {"备注.txt", "旧单位.投标", "旧单位.招标", "办公楼.mdb"})
        writeBytes(QDir(folder()).filePath(QString::fromUtf8(name)), "x");
    const jinan::ExportResult r = exportProject(sampleTree(), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QStringList files = QDir(folder()).entryList(QDir::Files);
    QStringList expected = {QStringLiteral("主楼安装.投标"), QStringLiteral("主楼土建.投标"), QStringLiteral("办公楼.mdb"),
                            QStringLiteral("办公楼.单项投标"), QStringLiteral("备注.txt"), QStringLiteral("旧单位.招标")};
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    // The package holds the kind's databases only.
    QTemporaryDir out;
    // The project's database and two unit works; the files that stayed in the folder are not
    // packed.
    EXPECT_EQ(entriesOf(r.packagePath, out.path()).size(), 3);
}

// Debian's mdbtools read what the export wrote.
TEST_F(JinanExportTest, MdbToolsReadThePackage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
        GTEST_SKIP() << "mdbtools is not installed";
    const jinan::ExportResult r = exportProject(sampleTree(), jinan::ExportKind::Bid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString unit = QDir(folder()).filePath(QStringLiteral("主楼土建.投标"));
    // The option -1 prints one table name to a line, which is what the split relies on.
    const QStringList tables = mdb({QStringLiteral("mdb-tables"), QStringLiteral("-1"), unit}).split(u'\n', Qt::SkipEmptyParts);
    for (const char* t : {"gcxx", "qdxm", "qdxmtp", "qdxdezj", "csxm", "csxmtp", "csxdezj", "zqd", "fywj", "qtxm", "Rcjhz", "zcjg"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(t))) << t;
    const QString qdxm = mdb({QStringLiteral("mdb-export"), unit, QStringLiteral("qdxm")});
    // Looks for code and name side by side in the exported text, so it also checks that the two
    // columns are neighbours and that the Chinese text reads as UTF-8.
    EXPECT_TRUE(qdxm.contains(QStringLiteral("\"010101001001\",\"平整场地\""))) << qdxm.toStdString();
    const QString dxgcxx = mdb({QStringLiteral("mdb-export"), r.singleItemPath, QStringLiteral("dxgcxx")});
    EXPECT_TRUE(dxgcxx.contains(QStringLiteral("\"TBZJD\",\"投标总价（大写）\",\"叁仟元柒角伍分\""))) << dxgcxx.toStdString();
    const QString dxgcfhz = mdb({QStringLiteral("mdb-export"), r.singleItemPath, QStringLiteral("dxgcfhz")});
    EXPECT_TRUE(dxgcfhz.contains(QStringLiteral("\"主楼安装\",\"GC-7\""))) << dxgcfhz.toStdString();
}

}  // namespace
