// The bid-evaluation database and its package: the records per tree shape, the rules of the
// fields, the settlement sums and the failures that must leave no package behind.
#include "EbidFixture.h"

#include "common/StoredZipNames.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/common/EbidCommon.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingResponder.h"

#include <QStandardPaths>

using namespace ebidtest;

namespace {

// ---- rules ---------------------------------------------------------------------------------

TEST(BidEvalRules, BillSpecialtyFromTheCode)
{
    // The cases fit these forms. A letter followed by B counts from A as 0, so CB gives 2 and EB
    // 4. Two leading digits count from 01 as 0, so 04 gives 3 and 05 gives 4, and 补 before them is
    // passed over, so 补03 gives 2. An unknown letter such as X and an empty code give 0.
    const std::vector<std::pair<QString, int>> cases = {
        {QStringLiteral("AB001"), 0}, {QStringLiteral("EB001"), 4}, {QStringLiteral("CB12"), 2},
        {QStringLiteral("XB001"), 0}, {QStringLiteral("补03001"), 2}, {QStringLiteral("010101001001"), 0},
        {QStringLiteral("040101001001"), 3}, {QStringLiteral("A01"), 0}, {QStringLiteral(""), 0},
        {QStringLiteral("05"), 4},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(bideval::billSpecialty(code), kind) << code.toStdString();
}

TEST(BidEvalRules, QuotaKindOfTheNormSystem)
{
    // 5, 8 and 11 have kinds of their own; 1 and 3 give 77, and so do 0, 2 and 99, so 77 is also
    // the answer for a number without a kind of its own.
    const std::vector<std::pair<int, int>> cases = {{1, 77}, {3, 77}, {5, 78}, {8, 75}, {11, 80}, {0, 77}, {2, 77}, {99, 77}};
    for (const auto& [system, kind] : cases)
        EXPECT_EQ(bideval::quotaKindOfSystem(system), kind) << system;
}

TEST(BidEvalRules, UnitWorkSpecialtyAndClass)
{
    // Each case is text, bill specialty, quota kind. 建筑装饰工程 holds 装饰 yet gives 0, where 装饰工程 gives
    // 1, so finding 装饰 alone must not decide. Building and decoration share quota kind 77, and 其他,
    // which names no trade, gets building's pair.
    const std::vector<std::tuple<QString, int, int>> cases = {
        {QStringLiteral("建筑装饰工程"), 0, 77}, {QStringLiteral("装饰工程"), 1, 77}, {QStringLiteral("安装工程"), 2, 78},
        {QStringLiteral("市政道路"), 3, 75},     {QStringLiteral("园林绿化"), 4, 80}, {QStringLiteral("其他"), 0, 77},
    };
    for (const auto& [text, qdKind, quotaKind] : cases) {
        const bideval::Specialty s = bideval::unitWorkSpecialty(text);
        EXPECT_EQ(s.qdKind, qdKind) << text.toStdString();
        EXPECT_EQ(s.quotaKindId, quotaKind) << text.toStdString();
    }
    EXPECT_EQ(bideval::projectKindOfClass(QStringLiteral("Ⅰ类")), 1);
    EXPECT_EQ(bideval::projectKindOfClass(QStringLiteral("Ⅱ类")), 2);
    EXPECT_EQ(bideval::projectKindOfClass(QStringLiteral("Ⅲ类")), 3);
    EXPECT_EQ(bideval::projectKindOfClass(QString()), 3);
    // The class is matched from the first character on: a leading space is not trimmed and ends in
    // 3, the value an empty class gets too.
    EXPECT_EQ(bideval::projectKindOfClass(QStringLiteral(" Ⅰ类")), 3);
}

TEST(BidEvalRules, MaterialCodeForms)
{
    // Codes of digits only are padded with zeros to five places, so 123 becomes 00123 and 4567
    // becomes 04567; longer ones stay as they are, with their own leading zero. A point or a
    // letter leaves the code unchanged, and an empty code does not become 00000.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("123"), QStringLiteral("00123")},   {QStringLiteral("4567"), QStringLiteral("04567")},
        {QStringLiteral("123456"), QStringLiteral("123456")}, {QStringLiteral("012345678"), QStringLiteral("012345678")},
        {QStringLiteral("12.6"), QStringLiteral("12.6")},     {QStringLiteral("ZC001"), QStringLiteral("ZC001")},
        {QString(), QString()},
    };
    for (const auto& [code, stored] : cases)
        EXPECT_EQ(bideval::materialCode(code), stored) << code.toStdString();
}

// Column 34 with fewer than nine items counts the missing ones as 0.
TEST(BidEvalRules, CostInfoItemsMissingCountZero)
{
    // Items are counted from 0, so 7 picks the eighth, 7.25. An index past the end, text that is
    // no number and an empty list give 0.
    EXPECT_EQ(bideval::costInfoItem(QStringLiteral("0,1.5,2,3,4,5,6,7.25,8,"), 7), 7.25);
    EXPECT_EQ(bideval::costInfoItem(QStringLiteral("0,1.5,2"), 7), 0.0);
    EXPECT_EQ(bideval::costInfoItem(QStringLiteral("0,abc"), 1), 0.0);
    EXPECT_EQ(bideval::costInfoItem(QString(), 8), 0.0);
}

TEST(BidEvalRules, UnitSymbolsBecomeText)
{
    // Column 5 holds the unit. Two private-use characters are turned into text, 0xE008 into m2 and
    // 0xE001 into m3, wherever they stand in the cell: a 100 in front stays, and two in a row give
    // m3m2. The ordinary character ㎡ is not one of them and is kept.
    grid::GridModel cj;
    cj.setCols(30);
    cj.setRows(5);
    cj.setText(0, 5, QString(QChar(0xE008)));  // the header row stays
    cj.setText(1, 5, QStringLiteral("100") + QChar(0xE008));
    cj.setText(2, 5, QString(QChar(0xE001)));
    cj.setText(3, 5, QString(QChar(0xE001)) + QChar(0xE008));
    cj.setText(4, 5, QStringLiteral("㎡"));
    bideval::ReplaceDWZF(cj);
    EXPECT_EQ(cj.text(0, 5), QString(QChar(0xE008)));
    EXPECT_EQ(cj.text(1, 5), QStringLiteral("100m2"));
    EXPECT_EQ(cj.text(2, 5), QStringLiteral("m3"));
    EXPECT_EQ(cj.text(3, 5), QStringLiteral("m3m2"));
    EXPECT_EQ(cj.text(4, 5), QStringLiteral("㎡"));
}

TEST(BidEvalRules, SettlementLookupMatchRules)
{
    grid::GridModel tz;
    tz.setCols(30);
    tz.setRows(1);
    bideval::CJTZItem untouched{5, QStringLiteral("水泥"), 9, 9, 9, 9};
    bideval::FindCJTZ(tz, untouched);  // header only: the item stays as it was
    EXPECT_EQ(untouched.riskRate, 9);

    tz.setRows(5);
    // Fills the columns the lookup depends on: 2 code, 3 name, 9 settlement price, 11 difference
    // per unit, 12 total difference, 22 the provisional flag.
    const auto row = [&](int r, const char* code, const char* name, const char* price, const char* diff, const char* total,
                         const char* provisional) {
        tz.setText(r, 2, QString::fromUtf8(code));
        tz.setText(r, 3, QString::fromUtf8(name));
        tz.setText(r, 9, QString::fromUtf8(price));
        tz.setText(r, 11, QString::fromUtf8(diff));
        tz.setText(r, 12, QString::fromUtf8(total));
        tz.setText(r, 22, QString::fromUtf8(provisional));
    };
    // Row 4 fits as well as row 3, so the price 420 and not 430 proves that the search stops at
    // the first match. Row 2 differs from the wanted name only by a trailing space, so names are
    // compared untrimmed.
    row(1, "5", "水泥", "400", "0", "0", "0");        // no difference: never matches
    row(2, "5", "水泥 ", "410", "10", "100", "0");    // another name
    row(3, "5", "水泥", "420", "20", "200", "1");     // the first match: provisional
    row(4, "5", "水泥", "430", "30", "300", "0");
    bideval::CJTZItem item{5, QStringLiteral("水泥")};
    bideval::FindCJTZ(tz, item);
    EXPECT_EQ(item.riskRate, 0.0);
    EXPECT_EQ(item.settlePrice, 420);
    EXPECT_EQ(item.unitDiff, 20);
    EXPECT_EQ(item.totalDiff, 200);
    // The same row without the provisional flag changes the rate from 0 to 0.05; the rate left in
    // item by the call before is overwritten.
    tz.setText(3, 22, QStringLiteral("0"));
    bideval::FindCJTZ(tz, item);
    EXPECT_EQ(item.riskRate, 0.05);
    // With data rows but no match the rate and the difference are set to 0, unlike the header-only
    // table above, which leaves the item alone.
    bideval::CJTZItem none{6, QStringLiteral("水泥"), 1, 1, 1, 1};
    bideval::FindCJTZ(tz, none);
    EXPECT_EQ(none.riskRate, 0);
    EXPECT_EQ(none.unitDiff, 0);
}

TEST(EbidCommon, FileNamesAndProjectRows)
{
    // Each character a file name cannot hold becomes one underscore, so the five in ?"<>| give
    // five. A bare .. gets an underscore in front, as it would otherwise name the parent folder.
    EXPECT_EQ(ebid::fileNameOf(QStringLiteral("a/b:c*d?\"<>|e")), QStringLiteral("a_b_c_d_____e"));
    EXPECT_EQ(ebid::fileNameOf(QStringLiteral("..")), QStringLiteral("_.."));
    EXPECT_EQ(ebid::fileNameOf(QStringLiteral("办公楼")), QStringLiteral("办公楼"));
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(8);
    // levels[0] stands for the header row and is not written. Level 1 starts a project, so rows 1
    // to 4 are the first and 5 to 7 the second; projectRows finds these bounds from a row inside.
    const int levels[] = {0, 1, 2, 3, 3, 1, 2, 3};
    for (int r = 1; r < 8; ++r)
        tree.setText(r, PrjTreeColumns::Level, QString::number(levels[r]));
    for (int r : {1, 2, 3, 4})
        EXPECT_EQ(ebid::projectRows(tree, r).first, 1);
    EXPECT_EQ(ebid::projectRows(tree, 3).last, 4);
    EXPECT_EQ(ebid::projectRows(tree, 7).first, 5);
    EXPECT_EQ(ebid::projectRows(tree, 7).last, 7);
    EXPECT_FALSE(ebid::projectRows(tree, 0).valid());
    EXPECT_FALSE(ebid::projectRows(tree, 8).valid());
}

TEST(EbidCommon, OleDate)
{
    // An OLE date counts days from 1899-12-30, with the time as a fraction of a day.
    EXPECT_EQ(ebid::oleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_EQ(ebid::oleDate(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526.5);
    // 06:00 is a quarter day. The 700 ms are dropped: kept, they would add about 0.000008, far
    // more than EXPECT_DOUBLE_EQ lets pass.
    EXPECT_DOUBLE_EQ(ebid::oleDate(QDateTime(QDate(2026, 12, 18), QTime(6, 0, 0, 700))), 46374.25);
}

// ---- the run -------------------------------------------------------------------------------

class BidEvalRunTest : public EbidFixture {
protected:
    // Runs one package build with the fixture's home as the program folder. The request only
    // points to tree, which must stay alive during the call; row may be that of the project or of
    // a works below it.
    bideval::PackageResult run(const grid::GridModel& tree, int row, int kind = bideval::kKindControl)
    {
        bideval::PackageRequest request;
        request.tree = &tree;
        request.selectedRow = row;
        request.kind = kind;
        request.programFolder = home.path();
        return bideval::MakePackage(request);
    }

    using Opened = OpenedPackage;
    static Opened open(const QString& package) { return openPackage(package); }

    // Every row of a table, ID left out, as text.
    static QStringList dump(db::Connection& c, const QString& table)
    {
        // Rows come in ID order but without the ID, so two dumps agree on content and order even
        // if the numbering differs. The field name goes with each value, so that a value in the
        // wrong column shows.
        QStringList out;
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (rs.fieldName(i) != QLatin1String("ID"))
                    f << rs.fieldName(i) + u'=' + rs.text(i);
            out << f.join(u'|');
        }
        return out;
    }
    static QString field(db::Connection& c, const QString& sql) { return c.query(sql).text(0); }

    QByteArray packageBytes(const QString& path)
    {
        // A file that cannot be opened gives an empty array, so a deleted package differs from the
        // bytes saved earlier.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    grid::GridModel twoWorks()
    {
        // The second unit work differs from the first in specialty, class and list of amounts, so
        // records swapped between them show. In the tree the project is row 1, the single works
        // row 2 and the unit works rows 3 and 4.
        UnitWork b = sampleUnitWork(QStringLiteral("装饰"));
        b.specialty = QStringLiteral("装饰工程");
        b.projectClass = QStringLiteral("Ⅰ类");
        b.costInfo = QStringLiteral("0,1,2");  // fewer than nine items
        return makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建")), b}}});
    }
};

TEST_F(BidEvalRunTest, TheSameDatabaseWhicheverRowOfTheProjectIsSelected)
{
    // Records message boxes, so it must exist before the runs; the test later asks that none was
    // shown.
    ui::RecordingResponder boxes;
    const grid::GridModel tree = twoWorks();
    QList<QStringList> dumps;
    for (int row : {1, 2, 3, 4}) {
        const bideval::PackageResult r = run(tree, row);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.packagePath, at(QStringLiteral("PB/办公楼.qdz")));
        Opened o = open(r.packagePath);
        ASSERT_TRUE(o.db);
        QStringList all;
        for (const char* t : {"h_ProjectOrg", "h_ProjectQD", "h_ProjectQuota", "h_Project_CLB"})
            all << dump(o.db->connection(), QLatin1String(t));
        dumps << all;
    }
    for (int i = 1; i < dumps.size(); ++i)
        EXPECT_EQ(dumps[i], dumps[0]);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Nothing is left beside the package: no working folder under PB, no scratch.
    EXPECT_EQ(QDir(at(QStringLiteral("PB"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("办公楼.qdz")});
}

TEST_F(BidEvalRunTest, RecordsOfTheProjectItsWorksBillsQuotasAndResources)
{
    ui::RecordingResponder boxes;
    const grid::GridModel tree = twoWorks();
    const bideval::PackageResult r = run(tree, 1, bideval::kKindBid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.missingResources.isEmpty());
    Opened o = open(r.packagePath);
    ASSERT_TRUE(o.db);
    db::Connection& c = o.db->connection();
    // Structure: the project is ID 1, the single works hangs on it, the unit works on the single works.
    EXPECT_EQ(dump(c, QStringLiteral("h_ProjectOrg")).size(), 4);
    // TreeID is the parent's ID, -1 for the project; bStatus is 0 for the project, 1 for a single
    // works and 2 for a unit work.
    EXPECT_EQ(field(c, "SELECT group_concat(ID || ':' || TreeID || ':' || bStatus || ':' || Title, ';') FROM h_ProjectOrg"),
              QStringLiteral("1:-1:0:办公楼;2:1:1:主楼;3:2:2:土建;4:2:2:装饰"));
    EXPECT_EQ(field(c, "SELECT qdKind || ',' || QuotaKindID || ',' || ProjectKind || ',' || printf('%g', dAreas) FROM h_ProjectOrg WHERE ID=3"),
              QStringLiteral("0,77,2,120"));
    EXPECT_EQ(field(c, "SELECT qdKind || ',' || QuotaKindID || ',' || ProjectKind FROM h_ProjectOrg WHERE ID=4"),
              QStringLiteral("1,77,1"));
    EXPECT_EQ(field(c, "SELECT Sum_qdxm || ',' || Sum_csxm || ',' || Sum_qtxm || ',' || Sum_GF || ',' || Sum_SJ || ','"
                       " || Sum_zg_cl || ',' || Sum_zg_zy FROM h_ProjectOrg WHERE ID=3"),
              QStringLiteral("100.0,200.0,300.0,70.0,80.0,10.0,20.0"));
    // The short list of amounts gives what it has and 0 for the rest.
    EXPECT_EQ(field(c, "SELECT Sum_GF || ',' || Sum_SJ || ',' || Sum_zg_cl || ',' || Sum_zg_zy FROM h_ProjectOrg WHERE ID=4"),
              QStringLiteral("0.0,0.0,1.0,2.0"));
    // The roll-up: the project and the single works hold the totals of the unit works.
    EXPECT_EQ(field(c, "SELECT Sum_ZJ || ',' || Sum_qdxm || ',' || Sum_zg_cl FROM h_ProjectOrg WHERE ID=1"),
              QStringLiteral("2001.0,200.0,11.0"));
    // 2001 is 1000.5 from each of the two unit works. In the project 200 is 100 + 100 and 11 is 10
    // + 1, the 1 coming from the short list.
    EXPECT_EQ(field(c, "SELECT printf('%g', Sum_ZJ) FROM h_ProjectOrg WHERE ID=2"), QStringLiteral("2001"));

    // One bill per unit work (the subtotal row has no code), its quota, three resources each.
    EXPECT_EQ(field(c, "SELECT count(*) FROM h_ProjectQD"), QStringLiteral("2"));
    // TreeID points to another table at each level: 3 is the unit work's ID in h_ProjectOrg, the
    // quota's 1 is the bill's ID in h_ProjectQD, and the resource's 1 is the quota's ID in
    // h_ProjectQuota.
    EXPECT_EQ(field(c, "SELECT TreeID || ',' || Code || ',' || Unit || ',' || gclNumber || ',' || SumR || ',' || Price || ','"
                       " || qdKind || ',' || Sum_zg || ',' || bFlag || ',' || AdjustXS FROM h_ProjectQD WHERE TreeID=3"),
              QStringLiteral("3,010101001001,m2,100.0,5.0,12.5,0,0.5,0,1.0"));
    EXPECT_EQ(field(c, "SELECT TreeID || ',' || bFlag || ',' || QuotaKindID || ',' || QuotaID || ',' || Code || ',' || Number"
                       " || ',' || AdjustR || ',' || Rgf_C || ',' || nChapter FROM h_ProjectQuota ORDER BY ID LIMIT 1"),
              QStringLiteral("1,2,77,345.0,1-4-1,10.0,100.0,50.0,4.0"));
    // bFlag 4 picks the rows that belong to quotas; without it, rows of other owners with the same
    // TreeID could mix in. The codes show the padding to five digits and m3m2 the replaced unit
    // symbols. The inner query sorts first, so that the rows are joined in ID order.
    EXPECT_EQ(field(c, "SELECT group_concat(Code || ':' || MaterialKind || ':' || bStandardJC || ':' || bMain || ':' || bTentative"
                       " || ':' || bYJ || ':' || Number_xh || ':' || jcUnit, ';') FROM (SELECT * FROM h_Project_CLB WHERE TreeID=1"
                       " AND bFlag=4 ORDER BY ID)"),
              QStringLiteral("00001:0:1:0:0:1:0.5:工日;04567:10:0:1:1:0:2.0:m3m2;123456:20:1:0:0:0:0.05:台班"));
    // Outside settlement no adjustment fee is written.
    EXPECT_EQ(field(c, "SELECT printf('%g', TOTAL(qdtzf)) FROM h_ProjectQD"), QStringLiteral("0"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(BidEvalRunTest, SettlementCarriesTheAdjustmentFees)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // Pairs of column and text for one row of the settlement table, with the columns of the lookup
    // test above: a difference of 10 for code 1, 50 in total, not provisional.
    uw.cjtz = {{{2, QStringLiteral("1")}, {3, QStringLiteral("综合工日")}, {9, QStringLiteral("120")},
                {11, QStringLiteral("10")}, {12, QStringLiteral("50")}, {22, QStringLiteral("0")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("结算项目"), {{QStringLiteral("单项"), {uw}}});
    for (int kind : {bideval::kKindControl, bideval::kKindSettlement}) {
        const bideval::PackageResult r = run(tree, 1, kind);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Opened o = open(r.packagePath);
        ASSERT_TRUE(o.db);
        db::Connection& c = o.db->connection();
        const bool settlement = kind == bideval::kKindSettlement;
        // 5 工日 of the quota row at a difference of 10.
        EXPECT_EQ(field(c, "SELECT printf('%g', qdtzf) FROM h_ProjectQD"), settlement ? QStringLiteral("50") : QStringLiteral("0"));
        // Rate 0.05 because column 22 is 0, then the price from column 9 and the total from column
        // 12.
        EXPECT_EQ(field(c, "SELECT fxxs || ',' || price_js || ',' || sum_tz FROM h_Project_CLB WHERE Code='00001' AND bFlag=4"),
                  settlement ? QStringLiteral("0.05,120.0,50.0") : QStringLiteral("0.0,0.0,0.0"));
        EXPECT_EQ(field(c, "SELECT group_concat(qdtzf, ',') FROM h_ProjectOrg"),
                  settlement ? QStringLiteral("50.0,50.0,50.0") : QStringLiteral("0.0,0.0,0.0"));
        // The package header names the kind.
        EXPECT_EQ(int(packageBytes(r.packagePath).at(22)), kind);
    }
}

// The adjustment fee of a bill is complete when the next bill comes or the walk ends: rows before
// the first bill add to a sum that is dropped, a bill without differences keeps none, a rate-based
// measure item between two measure bills passes the sum on, and the measures start afresh.
TEST_F(BidEvalRunTest, SettlementPendingSums)
{
    namespace S = SheetColumns;
    // A bill is a row at level 0 without a RowSystem; quota rows are at level 1 with one.
    const auto bill = [](const char* code) {
        return Cells{{S::Code, QString::fromLatin1(code)}, {S::Name, QStringLiteral("清单")}, {S::Unit, QStringLiteral("m3")},
                     {S::Quantity, QStringLiteral("1")}, {S::Level, QStringLiteral("0")}};
    };
    const auto quota = [](const char* code) {
        return Cells{{S::RowSystem, QStringLiteral("1")}, {S::Code, QString::fromLatin1(code)}, {S::Name, QStringLiteral("定额")},
                     {S::Quantity, QStringLiteral("1")}, {S::Level, QStringLiteral("1")}};
    };
    // Measure items differ by their unit: m2 makes a measure bill, 项 a rate-based item. The unit
    // goes through fromUtf8 because 项 is not Latin-1.
    const auto item = [](const char* code, const char* unit) {
        return Cells{{S::Code, QString::fromLatin1(code)}, {S::Name, QStringLiteral("措施")}, {S::Unit, QString::fromUtf8(unit)},
                     {S::Quantity, QStringLiteral("1")}, {S::Level, QStringLiteral("0")}};
    };
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.fb = {quota("1-1-0"), bill("010101001001"), quota("1-1-1"), bill("010101001002"), quota("1-1-2"),
             bill("010101001003"), quota("1-1-3")};
    uw.cs = {item("011702001", "m2"), quota("10-1-1"), item("011701001", "项"), quota("10-9-9"), item("011702002", "m2"),
             quota("10-1-2")};
    // 综合工日 (code 1) has a difference of 10 a 工日; 水泥 (4567) none.
    uw.resources = {{1, 1, 2.0}, {3, 1, 5.0}, {5, 4567, 4.0}, {7, 1, 3.0},
                    {2, 1, 1.0, 3}, {4, 1, 7.0, 3}, {6, 1, 2.0, 3}};
    // The resources above give row, code and number, and a fourth value of 3 puts the row on the
    // measures sheet; this line gives code 1 its price difference.
    uw.cjtz = {{{2, QStringLiteral("1")}, {3, QStringLiteral("综合工日")}, {9, QStringLiteral("120")},
                {11, QStringLiteral("10")}, {12, QStringLiteral("50")}, {22, QStringLiteral("0")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("结算"), {{QStringLiteral("单项"), {uw}}});
    const bideval::PackageResult r = run(tree, 1, bideval::kKindSettlement);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Opened o = open(r.packagePath);
    ASSERT_TRUE(o.db);
    db::Connection& c = o.db->connection();
    // Each sum is the number of 工日 times 10. Sub-item row 3 gives 5 × 10 = 50, row 5 has only 水泥
    // and gives 0, row 7 gives 3 × 10 = 30. Row 1's 20, before the first bill, is in none. In the
    // measures, rows 2 and 6 give 10 and 20, and the 70 of the rate item's quota in row 4 shows in
    // no bill. The unit work's 80 below is 50 + 30.
    EXPECT_EQ(field(c, "SELECT group_concat(Code || ':' || printf('%g', qdtzf), ';') FROM (SELECT * FROM h_ProjectQD ORDER BY ID)"),
              QStringLiteral("010101001001:50;010101001002:0;010101001003:30;011702001:10;011702002:20"));
    // The quota before the first bill hangs on no bill.
    EXPECT_EQ(field(c, "SELECT TreeID FROM h_ProjectQuota WHERE Code='1-1-0'"), QStringLiteral("0"));
    // The unit work sums its sub-item bills only.
    EXPECT_EQ(field(c, "SELECT printf('%g', qdtzf) FROM h_ProjectOrg WHERE bStatus=2"), QStringLiteral("80"));
}

TEST_F(BidEvalRunTest, TotalsTwiceGiveTheSameValues)
{
    const grid::GridModel tree = twoWorks();
    const bideval::PackageResult r = run(tree, 1, bideval::kKindSettlement);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Opened o = open(r.packagePath);
    ASSERT_TRUE(o.db);
    db::Connection& c = o.db->connection();
    const QStringList once = dump(c, QStringLiteral("h_ProjectOrg"));
    // The build has already totalled the rows once, so equal dumps prove that the call works the
    // sums out anew and does not add to what the upper rows hold.
    bideval::TotalTZF(c, bideval::kKindSettlement);
    EXPECT_EQ(dump(c, QStringLiteral("h_ProjectOrg")), once);
    // A unit work whose TreeID names no single works still counts into the project.
    c.execute(QStringLiteral("UPDATE h_ProjectOrg SET TreeID=99 WHERE ID=4"));
    bideval::TotalTZF(c, bideval::kKindControl);
    // Both unit works still count, 1000.5 + 1000.5, though one now hangs on no single works. The
    // project is thus not the sum of its single works.
    EXPECT_EQ(field(c, "SELECT printf('%g', Sum_ZJ) FROM h_ProjectOrg WHERE ID=1"), QStringLiteral("2001"));
    EXPECT_EQ(field(c, "SELECT printf('%g', Sum_ZJ) FROM h_ProjectOrg WHERE ID=2"), QStringLiteral("1000.5"));
}

// A resource that the materials page lacks is named; its quota is still written.
TEST_F(BidEvalRunTest, AResourceMissingFromTheMaterialsIsNamed)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    uw.resources.push_back({2, 777, 1.0});
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}});
    const bideval::PackageResult r = run(tree, 1);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Named as single works, unit work and code, the code as the resource gives it and not padded
    // to 00777.
    EXPECT_EQ(r.missingResources, QStringList{QStringLiteral("单项/土建：777")});
    Opened o = open(r.packagePath);
    ASSERT_TRUE(o.db);
    EXPECT_EQ(field(o.db->connection(), "SELECT count(*) FROM h_ProjectQuota"), QStringLiteral("1"));
    EXPECT_EQ(field(o.db->connection(), "SELECT count(*) FROM h_Project_CLB WHERE bFlag=4"), QStringLiteral("3"));
}

// A unit work saved without its resource analysis (by an older version, never saved since) is
// refused by its single work and name when its sheets hold a norm, even though its materials page
// lists materials: the package states each norm's resources. One whose sheets hold only bills has
// nothing the analysis lists and goes out as it is.
TEST_F(BidEvalRunTest, AUnitWorkSavedWithoutItsAnalysisIsRefusedByNameUnlessItListsNothing)
{
    // Two unit works share the name 安装, and only the one under 附楼 lacks its analysis, so the
    // message must give the single works to tell them apart.
    UnitWork norms = sampleUnitWork(QStringLiteral("安装"));
    norms.withGccj = false;
    const grid::GridModel refused = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {sampleUnitWork(QStringLiteral("安装"))}},
                                                                      {QStringLiteral("附楼"), {norms}}});
    const bideval::PackageResult r = run(refused, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("单位工程“附楼/安装”没有工料分析"))) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(QStringLiteral("单项/"))) << r.error.toStdString();

    UnitWork bills = sampleUnitWork(QStringLiteral("安装"));
    bills.withGccj = false;
    // The braces copy the first row, the bill, before the assignment replaces the list. With the
    // quota gone, no norm is left on this sheet.
    bills.fb = {bills.fb.front()};
    bills.cj.clear();
    const grid::GridModel passes = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {sampleUnitWork(QStringLiteral("安装"))}},
                                                                     {QStringLiteral("附楼"), {bills}}});
    const bideval::PackageResult ok = run(passes, 1);
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    Opened o = open(ok.packagePath);
    ASSERT_TRUE(o.db);
    db::Connection& c = o.db->connection();
    EXPECT_EQ(field(c, "SELECT count(*) FROM h_ProjectQD"), QStringLiteral("2"));
    EXPECT_EQ(field(c, "SELECT count(*) FROM h_ProjectQuota"), QStringLiteral("1")) << "only 单项/安装 holds a norm";
}

// Every failure names the unit work and the step, writes no package and keeps the previous one.
TEST_F(BidEvalRunTest, EveryFailureLeavesThePreviousPackage)
{
    // The later runs use the project name 项目 too and so aim at this package's path, whose bytes
    // are kept for comparison.
    const grid::GridModel good = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {sampleUnitWork(QStringLiteral("土建"))}}});
    const bideval::PackageResult first = run(good, 1);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    const QByteArray before = packageBytes(first.packagePath);

    struct Case {
        const char* what;
        std::function<void(UnitWork&)> spoil;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"no GCCJ.mdb", [](UnitWork& u) { u.withGccj = false; }, QStringLiteral("GCCJ.mdb")},
        {"damaged FB", [](UnitWork& u) { u.damagedFb = QByteArray(500, 'x'); }, QStringLiteral("分部分项清单")},
    };
    for (const Case& c : cases) {
        UnitWork second = sampleUnitWork(QStringLiteral("安装"));
        c.spoil(second);
        const grid::GridModel tree = makeTree(QStringLiteral("项目"),
                                              {{QStringLiteral("单项"), {sampleUnitWork(QStringLiteral("土建")), second}}});
        const bideval::PackageResult r = run(tree, 1);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QStringLiteral("安装"))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.expected)) << r.error.toStdString();
        EXPECT_EQ(packageBytes(first.packagePath), before) << c.what;
    }

    // A unit-work file that is gone.
    grid::GridModel gone = good;
    // Row 3 is the one unit work. Its path is the same in good, so that tree lacks the file from
    // here on as well.
    QFile::remove(gone.text(3, PrjTreeColumns::Path));
    bideval::PackageResult r = run(gone, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("土建"))) << r.error.toStdString();
    EXPECT_EQ(packageBytes(first.packagePath), before);

    // A project without unit works, and a missing template.
    grid::GridModel empty;
    empty.setCols(PrjTreeColumns::Count);
    empty.setRows(3);
    empty.setText(1, PrjTreeColumns::Name, QStringLiteral("项目"));
    empty.setText(1, PrjTreeColumns::Level, QStringLiteral("1"));
    empty.setText(2, PrjTreeColumns::Level, QStringLiteral("2"));
    r = run(empty, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("没有单位工程"))) << r.error.toStdString();
    // good runs again with both its unit-work file and the template gone; the error must name the
    // template.
    ASSERT_TRUE(QFile::remove(at(QStringLiteral("ztb.mdb"))));
    r = run(good, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("ztb.mdb"))) << r.error.toStdString();
    EXPECT_EQ(packageBytes(first.packagePath), before);
}

// The member database opens in mdbtools as an independent reader.
TEST_F(BidEvalRunTest, MdbtoolsListTheMemberDatabase)
{
    // Searched on the PATH; a machine without the tools skips the test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
        GTEST_SKIP() << "mdbtools are not installed";
    namespace S = SheetColumns;
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    const auto row = [](const char* code, const char* unit, int level) {
        return Cells{{S::Code, QString::fromLatin1(code)}, {S::Name, QStringLiteral("措施")}, {S::Unit, QString::fromUtf8(unit)},
                     {S::Quantity, QStringLiteral("2")}, {S::Level, QString::number(level)}};
    };
    uw.cs = {row("011702001", "m2", 0), row("10-1-1", "10m2", 1), row("011701001", "项", 0), row("10-9-1", "项", 1)};
    uw.qt = {{{2, QStringLiteral("暂列金额")}, {6, QStringLiteral("100")}}};
    // A resource for the quota in row 2 of the measures sheet, besides the sample's three on the
    // sub-item sheet.
    uw.resources.push_back({2, 1, 3.0, 3});
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw, sampleUnitWork(QStringLiteral("安装"))}}});
    const bideval::PackageResult r = run(tree, 1);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Opened o = open(r.packagePath);
    const QStringList tables = mdb({QStringLiteral("mdb-tables"), QStringLiteral("-1"), o.path}).split(u'\n', Qt::SkipEmptyParts);
    for (const char* t : {"h_ProjectOrg", "h_ProjectQD", "h_ProjectQuota", "h_Project_CLB", "h_ProjectCS", "h_ProjectQT",
                          "h_ProjectCharge", "h_ProjectKTJ"})
        EXPECT_TRUE(tables.contains(QLatin1String(t))) << t;
    const QString bills = mdb({QStringLiteral("mdb-export"), o.path, QStringLiteral("h_ProjectQD")});
    EXPECT_TRUE(bills.contains(QStringLiteral("010101001001"))) << bills.toStdString();
    EXPECT_TRUE(bills.contains(QStringLiteral("平整场地")));
    // Every table as the independent reader sees it: its data rows (the header line left out).
    const auto rows = [&](const char* table) {
        // Counts lines of the export, so it holds only while no value has a line break in it.
        // Empty parts are skipped, or the newline at the end could count as a row.
        return int(mdb({QStringLiteral("mdb-export"), o.path, QLatin1String(table)}).split(u'\n', Qt::SkipEmptyParts).size()) - 1;
    };
    EXPECT_EQ(rows("h_ProjectOrg"), 4);
    EXPECT_EQ(rows("h_ProjectQD"), 3);       // two sub-item bills, one measure bill
    EXPECT_EQ(rows("h_ProjectQuota"), 4);    // two sub-item quotas, the measure bill's, the rate item's
    EXPECT_EQ(rows("h_ProjectCS"), 2);       // the measure header and the rate item
    EXPECT_EQ(rows("h_ProjectQT"), 1);
    EXPECT_EQ(rows("h_ProjectCharge"), 8);   // four fee rows each: three and the total
    // 3 + 3 resources of the sub-item quotas and 1 of the measure quota, 3 + 3 material rows, and
    // the project's 3: the same materials at the same prices merged.
    EXPECT_EQ(rows("h_Project_CLB"), 16);
    const QString clb = mdb({QStringLiteral("mdb-export"), o.path, QStringLiteral("h_Project_CLB")});
    EXPECT_TRUE(clb.contains(QStringLiteral("m3m2"))) << clb.toStdString();
}

// Common project names whose code-page-936 bytes happen to be valid UTF-8 ("1#楼", "住宅楼", "A楼")
// get their package like any other: the member's one entry is the database under its
// code-page-936 name without the UTF-8 mark, and the database reads back, in mdbtools too.
TEST_F(BidEvalRunTest, EveryProjectNameGetsItsPackage)
{
    // Without mdbtools only the last check of each turn is left out; the rest still runs.
    const bool mdbtools = !QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty();
    // 办公楼 has code-page-936 bytes that are not valid UTF-8, and Block-7 is ASCII, the same bytes
    // in both encodings, so they stand beside the three ambiguous names for comparison.
    for (const QString& project : {QStringLiteral("1#楼"), QStringLiteral("住宅楼"), QStringLiteral("A楼"), QStringLiteral("办公楼"),
                                   QStringLiteral("Block-7")}) {
        SCOPED_TRACE(project.toStdString());
        const grid::GridModel tree = makeTree(project, {{QStringLiteral("主楼"), {sampleUnitWork(QStringLiteral("土建"))}}});
        const bideval::PackageResult r = run(tree, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.packagePath, at(QStringLiteral("PB/") + project + QStringLiteral(".qdz")));

        int kind = 0;
        QList<bideval::QdzEntry> entries;
        QString error;
        ASSERT_TRUE(bideval::readQdzDirectory(r.packagePath, &kind, &entries, &error)) << error.toStdString();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].name, project + QStringLiteral(".mdb"));
        const QString member = at(QStringLiteral("member.zip"));
        // The member is itself a zip file: its bytes are cut out of the package and saved, so that
        // zip readers can open it alone.
        writeBytes(member, packageBytes(r.packagePath).mid(entries[0].offset, entries[0].length));
        const QStringList expected{project + QStringLiteral(".mdb")};
        // The expected name is turned into code-page-936 bytes, because an entry without the UTF-8
        // mark is compared by its name as stored.
        EXPECT_EQ(zipnames_test::unmarkedNames(member), zipnames_test::codePage936(expected));
        if (zipnames_test::haveZipinfo())
            EXPECT_EQ(zipnames_test::zipinfoNames(member), zipnames_test::codePage936(expected));

        Opened o = open(r.packagePath);
        ASSERT_TRUE(o.db);
        EXPECT_EQ(QFileInfo(o.path).fileName(), project + QStringLiteral(".mdb"));
        EXPECT_EQ(field(o.c(), QStringLiteral("SELECT Title FROM h_ProjectOrg ORDER BY ID")), project);
        if (mdbtools) {
            const QString org = mdb({QStringLiteral("mdb-export"), o.path, QStringLiteral("h_ProjectOrg")});
            // mdb-export puts text values in double quotes; with them in the search, a longer
            // title that only contains the name does not match.
            EXPECT_TRUE(org.contains(u'"' + project + u'"')) << org.toStdString();
        }
    }
}

}  // namespace
