// The tender compilation (kind 1), the reduced pass, the tender package's reader and the tender
// import's writers into the two sheets.
#include "EbidFixture.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/bideval/TenderImport.h"
#include "ebid/bideval/TenderPackage.h"
#include "editor/sheets/EditorGlobals.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SheetPreparation.h"
#include "storage/PrjWindowInfo.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/SettingsTable.h"
#include "startup/StartupState.h"

#include <QtEndian>

using namespace ebidtest;

namespace {

namespace S = SheetColumns;

// ---- rules ---------------------------------------------------------------------------------

TEST(TenderRules, CodeKinds)
{
    using K = bideval::TenderCodeKind;
    // A dash in the code parts bills from the rest in these rows: 010101001001 and AB001 have none
    // and are bills, 1-1-1 and B-1 have one and are norms. The prefixes 补- and 主材- are told apart
    // before that. The third column is a separate question: B01001 is supplementary because digits
    // follow the B at once, while AB001 merely contains a B.
    const std::vector<std::tuple<QString, K, bool>> cases = {
        {QStringLiteral("010101001001"), K::Bill, false},  {QStringLiteral("B01001"), K::Bill, true},
        {QStringLiteral("补01001"), K::Bill, true},        {QStringLiteral("AB001"), K::Bill, false},
        {QStringLiteral("补-12"), K::SupplementaryItem, true}, {QStringLiteral("主材-305"), K::MainMaterial, false},
        {QStringLiteral("1-1-1"), K::Norm, false},          {QStringLiteral("A1-3-1"), K::Norm, false},
        {QStringLiteral("B-1"), K::Norm, true},
    };
    // Both functions get each code, so the supplementary flag is also pinned for codes that are
    // not bills: B-1 is a norm and still answers true, which means a caller has to check the kind
    // as well.
    for (const auto& [code, kind, supplementary] : cases) {
        EXPECT_EQ(bideval::tenderCodeKind(code), kind) << code.toStdString();
        EXPECT_EQ(bideval::isSupplementaryBill(code), supplementary) << code.toStdString();
    }
}

// Records in any order: a child before its parent, TreeID 0 under the record of ID 1, IDs past
// 16 bits, a parent that is not there, two records in a loop.
TEST(TenderRules, TheTreeFromRecordsInAnyOrder)
{
    // The fields are the record's ID, its parent's ID and its title. The depth is left out here
    // because tenderTree works it out.
    const QList<bideval::TenderNode> records = {
        {5, 2, QStringLiteral("土建")},  {2, 1, QStringLiteral("主楼")},  {1, -1, QStringLiteral("办公楼")},
        {3, 0, QStringLiteral("附楼")},  {40000, 1, QStringLiteral("大号")}, {7, 99, QStringLiteral("孤儿")},
        {8, 9, QStringLiteral("环一")}, {9, 8, QStringLiteral("环二")},
    };
    QStringList shown;
    // The depth is shown as leading dots, so one list of strings checks order and nesting
    // together: 土建 has parent 2, whose parent is 1, and comes out as two dots.
    for (const bideval::TenderNode& n : bideval::tenderTree(records))
        shown << QString(n.depth, u'.') + n.title;
    // Children follow their parent in record order, so 主楼, 附楼 and 大号 come under 办公楼 as they were
    // listed. The orphan with parent 99 becomes a root instead of being dropped. The loop 8 and 9
    // is cut at the record met first: 环一 is a root and 环二 its child, so no record is lost or shown
    // twice.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("办公楼"), QStringLiteral(".主楼"), QStringLiteral("..土建"),
                                  QStringLiteral(".附楼"), QStringLiteral(".大号"), QStringLiteral("孤儿"),
                                  QStringLiteral("环一"), QStringLiteral(".环二")}));
}

// ---- the tender compilation and the reduced pass ------------------------------------------

class TenderBuildTest : public EbidFixture {
protected:
    // The price, labour and provisional price cells are filled on purpose: a tender compilation
    // has to leave sub-item prices out, and a zero in the package proves that only if the sheet
    // held something else.
    static Cells row(const char* code, const char* name, const char* unit, int level, const char* quantity = "2")
    {
        return {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QString::fromUtf8(unit)},
                {S::Quantity, QString::fromUtf8(quantity)}, {S::Level, QString::number(level)}, {S::UnitPrice, QStringLiteral("10")},
                {S::CompositeLabour, QStringLiteral("4")}, {S::ProvisionalPrice, QStringLiteral("5")},
                {S::RowSystem, QStringLiteral("1")}, {S::Features, QStringLiteral("2.45")}};
    }
    // Adds to the sample unit work the cases the tender kinds treat differently: a sub-item bill
    // with no unit, a measure bill with a norm below it, a rate item, and one row of other items.
    UnitWork tenderWork(const QString& name)
    {
        UnitWork uw = sampleUnitWork(name);
        uw.fb.push_back(row("AA001", "两个字母的编码", "", 0, "3"));
        // The unit decides where a measure goes. 011702001 in m2 comes out as a measure bill in
        // h_ProjectQD, while 011701001 in 项 comes out as a rate item in h_ProjectCS. Each has a
        // norm below it, so a package without quotas shows that they were dropped.
        uw.cs = {row("011702001", "模板", "m2", 0), row("10-1-1", "模板定额", "10m2", 1), row("011701001", "安全文明施工费", "项", 0),
                 row("10-9-1", "计费基础", "项", 1)};
        uw.qt = {{{2, QStringLiteral("暂列金额")}, {4, QStringLiteral("1")}, {6, QStringLiteral("5000")}}};
        return uw;
    }
    bideval::PackageResult run(const grid::GridModel& tree, int kind, int row = 1)
    {
        // The request keeps only a pointer to the tree, so the caller's grid has to live until
        // MakePackage returns.
        bideval::PackageRequest request;
        request.tree = &tree;
        request.selectedRow = row;
        request.kind = kind;
        request.programFolder = home.path();
        return bideval::MakePackage(request);
    }
    static OpenedPackage open(const QString& package) { return openPackage(package); }
    // Returns the first column of each record as text. The queries below join several fields with
    // colons, so one list comparison checks whole records and their order.
    static QStringList column(db::Connection& c, const char* sql)
    {
        QStringList out;
        for (db::Recordset rs = c.query(QString::fromUtf8(sql)); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, not a test failure, so callers first
        // check that the package was made.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TenderBuildTest, TheTenderCompilationCarriesBillsWithoutPricesMeasuresWithoutQuotasAndOtherItems)
{
    UnitWork noAnalysis = tenderWork(QStringLiteral("安装"));
    noAnalysis.withGccj = false;  // a tender compilation needs no resource analysis
    const grid::GridModel tree = makeTree(QStringLiteral("招标项目"), {{QStringLiteral("单项"), {tenderWork(QStringLiteral("土建")), noAnalysis}}});
    ui::RecordingResponder boxes;
    // Row 3 is the unit work 土建, yet the records expected below hold the project, the single work
    // and both unit works: the tender compilation covers the whole project whichever row is
    // selected.
    const bideval::PackageResult r = run(tree, bideval::kKindTender, 3);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(int(bytes(r.packagePath).at(22)), 1);
    OpenedPackage o = open(r.packagePath);
    db::Connection& c = o.c();
    // printf with %g writes numbers without trailing zeros, so 120.0 compares as 120. TreeID is
    // the parent's ID: -1 for the project, 2 for both unit works. The total stays 0 in each
    // record, while the area of 120 is carried.
    EXPECT_EQ(column(c, "SELECT ID || ':' || TreeID || ':' || bStatus || ':' || Kind || ':' || printf('%g', Sum_ZJ) || ':'"
                        " || printf('%g', dAreas) || ':' || QuotaKindID || ':' || ProjectKind FROM h_ProjectOrg ORDER BY ID"),
              (QStringList{QStringLiteral("1:-1:0:1:0:0:1:1"), QStringLiteral("2:1:1:1:0:0:1:1"),
                           QStringLiteral("3:2:2:1:0:120:0:0"), QStringLiteral("4:2:2:1:0:120:0:0")}));
    // Sub-item bills: the unit followed by a blank, no prices, a class never below 0.
    EXPECT_EQ(column(c, "SELECT Code || ':' || Unit || ':' || printf('%g', gclNumber) || ':' || printf('%g', Price) || ':'"
                        " || printf('%g', SumR) || ':' || qdKind || ':' || bFlag FROM h_ProjectQD WHERE TreeID=3 AND bFlag=0 ORDER BY ID"),
              (QStringList{QStringLiteral("010101001001:m2 :100:0:0:0:0"), QStringLiteral("AA001: :3:0:0:0:0")}));
    // Measure bills as the sheet prices them, with Sum_zg, under the header; no quotas at all.
    EXPECT_EQ(column(c, "SELECT q.Code || ':' || q.Unit || ':' || printf('%g', q.Price) || ':' || printf('%g', q.Sum_zg) || ':'"
                        " || q.bFlag FROM h_ProjectQD q JOIN h_ProjectCS h ON h.ID = q.TreeID WHERE h.dtTreeID=3 AND q.bFlag=3"),
              QStringList{QStringLiteral("011702001:m2:10:2.5:3")});
    // The sheets do contain norms, such as 10-1-1 under the measure bill, so these zero counts
    // show that they were left out and not that there was nothing to write. The empty material
    // table fits with 安装 having no resource analysis.
    EXPECT_EQ(column(c, "SELECT count(*) FROM h_ProjectQuota"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(c, "SELECT count(*) FROM h_Project_CLB"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(c, "SELECT count(*) FROM h_ProjectCharge"), QStringList{QStringLiteral("0")});
    // The rate item with no rate and no prices.
    EXPECT_EQ(column(c, "SELECT Title || ':' || printf('%g', dRate) || ':' || printf('%g', Price) || ':' || printf('%g', RateRG)"
                        " FROM h_ProjectCS WHERE dtTreeID=4 ORDER BY ID"),
              (QStringList{QStringLiteral("措施项目清单:0:0:0"), QStringLiteral("安全文明施工费:0:0:0")}));
    EXPECT_EQ(column(c, "SELECT Code || ':' || Title || ':' || printf('%g', dResult) FROM h_ProjectQT WHERE dtTreeID=4"),
              QStringList{QStringLiteral("21:暂列金额:5000")});
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A unit-work file that is gone fails the compilation like the priced kinds: the previous
    // package stays.
    const QByteArray before = bytes(r.packagePath);
    // The copied grid still names the same files on disk, so the removal below hits the unit work
    // of the first run too. The package bytes are read beforehand because the second run aims at
    // the same package.
    grid::GridModel gone = tree;
    QFile::remove(gone.text(4, PrjTreeColumns::Path));
    const bideval::PackageResult failed = run(gone, bideval::kKindTender);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("安装"))) << failed.error.toStdString();
    EXPECT_EQ(bytes(r.packagePath), before);
}

// The reduced pass: Kind 4, the unit works' sums 0, only the bills, other items and material
// lists, no roll-up; a unit work's row starts the walk at its single works.
TEST_F(TenderBuildTest, TheReducedPass)
{
    // The grid rows are 1 项目, 2 甲, 3 土建, 4 乙 and 5 安装; the selected rows below refer to these.
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("甲"), {tenderWork(QStringLiteral("土建"))}},
                                                                  {QStringLiteral("乙"), {tenderWork(QStringLiteral("安装"))}}});
    bideval::PackageRequest request;
    request.tree = &tree;
    request.programFolder = home.path();
    request.kind = bideval::kKindBid;
    // From row 1 the whole project is written, and 安装 has parent 4 because 乙 is the fourth record.
    // From row 5 the walk starts at 乙, the single work that holds 安装: IDs begin again at 1, 乙 gets
    // parent 0 instead of -1, and 甲 with its unit work is absent.
    for (const auto& [selected, expected] :
         std::vector<std::pair<int, QStringList>>{{1, {QStringLiteral("项目:-1:0"), QStringLiteral("甲:1:1"), QStringLiteral("土建:2:2"),
                                                       QStringLiteral("乙:1:1"), QStringLiteral("安装:4:2")}},
                                                  {5, {QStringLiteral("乙:0:1"), QStringLiteral("安装:1:2")}}}) {
        request.selectedRow = selected;
        const bideval::ReducedPassResult r = bideval::CreatProjectOrgRows(request);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The connection belongs to the database held by the result, so the result has to stay
        // alive for as long as this reference is used.
        db::Connection& c = r.database->connection();
        EXPECT_EQ(column(c, "SELECT Title || ':' || TreeID || ':' || bStatus FROM h_ProjectOrg ORDER BY ID"), expected) << selected;
        EXPECT_EQ(column(c, "SELECT DISTINCT Kind FROM h_ProjectOrg"), QStringList{QStringLiteral("4")});
        // The unit work's total is still carried as 1000.5; it is the three partial sums that are
        // left at 0. LIMIT 1 looks at the first unit work only.
        EXPECT_EQ(column(c, "SELECT printf('%g', Sum_ZJ) || ':' || printf('%g', Sum_qdxm + Sum_GF + Sum_zg_cl) || ':' || qdKind"
                            " FROM h_ProjectOrg WHERE bStatus=2 ORDER BY ID LIMIT 1"),
                  QStringList{QStringLiteral("1000.5:0:0")});
        EXPECT_EQ(column(c, "SELECT count(*) FROM h_ProjectCS"), QStringList{QStringLiteral("0")});
        EXPECT_EQ(column(c, "SELECT count(*) FROM h_ProjectCharge"), QStringList{QStringLiteral("0")});
        // Quotas are written along with the other items, unlike in the tender compilation, where
        // the quota table stays empty.
        EXPECT_NE(column(c, "SELECT count(*) FROM h_ProjectQT"), QStringList{QStringLiteral("0")});
        EXPECT_NE(column(c, "SELECT count(*) FROM h_ProjectQuota"), QStringList{QStringLiteral("0")});
        // Three material rows are expected for each unit work: 6 when the whole project is walked,
        // 3 when the walk starts at 乙.
        EXPECT_EQ(column(c, "SELECT count(*) FROM h_Project_CLB WHERE bFlag=1 AND TreeID IN (SELECT ID FROM h_ProjectOrg WHERE bStatus=2)"),
                  QStringList{QString::number(3 * (selected == 1 ? 2 : 1))});
        // Rows with bStatus below 2 are the project and the single works. A roll-up would give
        // them material rows of their own, so the count has to be 0.
        EXPECT_EQ(column(c, "SELECT count(*) FROM h_Project_CLB WHERE bFlag=1 AND TreeID IN (SELECT ID FROM h_ProjectOrg WHERE bStatus<2)"),
                  QStringList{QStringLiteral("0")});
    }
}

// ---- the tender package's reader ---------------------------------------------------------

TEST_F(TenderBuildTest, TheReaderListsTheTreeBillsWithTheirQuotasAndMeasureBills)
{
    UnitWork uw = tenderWork(QStringLiteral("土建"));
    // Position 2 lies after the first bill and its norm 1-4-1 and before AA001, so the new norm
    // becomes the second quota of the first bill. It has no unit cell and an empty quantity, to
    // show what the reader makes of gaps.
    uw.fb.insert(uw.fb.begin() + 2, {{S::Code, QStringLiteral("1-4-2")}, {S::Name, QStringLiteral("第二条")}, {S::Quantity, QStringLiteral("")},
                                     {S::Level, QStringLiteral("1")}});
    const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}});
    const bideval::PackageResult r = run(tree, bideval::kKindBid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    bideval::TenderPackage p;
    QString error;
    ASSERT_TRUE(p.open(r.packagePath, &error)) << error.toStdString();
    QStringList nodes;
    for (const bideval::TenderNode& n : p.nodes())
        nodes << QString::number(n.id) + u':' + QString(n.depth, u'.') + n.title;
    EXPECT_EQ(nodes, (QStringList{QStringLiteral("1:办公楼"), QStringLiteral("2:.主楼"), QStringLiteral("3:..土建")}));
    grid::GridModel list;
    bideval::InitQDList(list);
    // InitQDList lays out the columns and headings, and fillList then puts the rows below them, so
    // the layout has to come first.
    bideval::fillList(list, p.bills(3));
    QStringList rows;
    for (int row = 1; row < list.rows(); ++row)
        rows << QStringList{list.text(row, 0), list.text(row, 1), list.text(row, 2), list.text(row, 3), list.text(row, 4)}.join(u'|');
    // Bills are numbered 1 and 2, and a quota's number 0 is shown as an empty cell. The second
    // norm's absent quantity reads as 0 and its absent unit as one blank, whereas the bill AA001
    // shows no unit at all.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|010101001001|平整场地|m2|100"), QStringLiteral("|1-4-1|人工场地平整|10m2|10"),
                                 QStringLiteral("|1-4-2|第二条| |0"), QStringLiteral("2|AA001|两个字母的编码||3")}));
    EXPECT_EQ(list.colWidth(5), 0);
    EXPECT_EQ(list.text(0, 2), QStringLiteral("项目名称"));
    // The sheet has four measure rows, but only 011702001 is listed: neither the rate item in 项
    // nor the norms under the two come back as measure bills.
    const QList<bideval::TenderRow> measures = p.measures(3);
    ASSERT_EQ(measures.size(), 1);
    EXPECT_EQ(measures[0].number, 1);
    EXPECT_EQ(measures[0].code, QStringLiteral("011702001"));
    EXPECT_EQ(measures[0].quantity, 2.0);
    // The project and the single works have no lists.
    EXPECT_TRUE(p.bills(1).isEmpty());
    EXPECT_TRUE(p.measures(2).isEmpty());
}

// A number stored in the package reads as its text to 15 digits reads (whole numbers of every size,
// fractions, a negative zero), and the list shows it in 15 digits; ids tie the quotas to their bills
// whatever their size.
TEST_F(TenderBuildTest, TheReaderTakesEveryStoredNumberAsItsText)
{
    // The values sit around the limit of 15 digits. 0.1 + 0.2 is stored as 0.30000000000000004 and
    // its text is 0.3; 999999999999999 still fits, while 4503599627370497 has 16 digits and loses
    // its last one. The very large, very small, negative and zero values cover the other forms a
    // number's text can take.
    const std::vector<double> quantities = {100, 2.5, -3, 0.1 + 0.2, 123456789012345.0, 999999999999999.0, -999999999999999.0,
                                            1e15, 4503599627370497.0, 1e20, -0.0, 1234.5678901234567, 1e-7, 0};
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(at(QStringLiteral("ztb.mdb")));
    db::Connection& c = x.connection();
    // One project, one single work and one unit work are enough; the bills below hang on the unit
    // work with ID 3.
    c.executeScript(QStringLiteral("INSERT INTO h_ProjectOrg (ID, TreeID, bStatus, Title, Kind) VALUES (1, -1, 0, '项目', 1),"
                                   " (2, 1, 1, '单项', 1), (3, 2, 2, '单位', 1);"));
    for (size_t i = 0; i < quantities.size(); ++i) {
        // With 14 values the first seven bills get IDs 10 to 16 and the rest 2000000007 to
        // 2000000013. Those need far more than 16 bits, and they still rise with the index, so the
        // bills can be expected back in the order they were inserted.
        const qint64 id = i < quantities.size() / 2 ? qint64(i) + 10 : 2000000000 + qint64(i);
        c.execute(QStringLiteral("INSERT INTO h_ProjectQD (ID, TreeID, bFlag, Code, Title, Unit, gclNumber) VALUES (?, 3, 0, ?, '清单', 'm3', ?)"),
                  {id, QStringLiteral("0101010010%1").arg(i, 2, 10, QLatin1Char('0')), quantities[i]});
        // A quota's TreeID is its bill's ID, not the unit work's. It takes the quantity from the
        // opposite end of the list: the first bill has 100 and its quota 0, the last bill 0 and
        // its quota 100. A quota tied to the wrong bill therefore shows up as a wrong number.
        c.execute(QStringLiteral("INSERT INTO h_ProjectQuota (TreeID, bFlag, Code, Name, Unit, Number) VALUES (?, 2, '1-1-1', '定额', 'm3', ?)"),
                  {id, quantities[quantities.size() - 1 - i]});
    }
    const QString folder = at(QStringLiteral("numbers"));
    QDir().mkpath(folder);
    x.saveAs(folder + QStringLiteral("/项目.mdb"));
    QString error;
    // The database is packed into an archive first, and writeQdz then puts that archive into the
    // package. The reader undoes the two steps in reverse, so their order matters.
    ASSERT_TRUE(bideval::zipMdbFiles(folder, &error)) << error.toStdString();
    const QString package = at(QStringLiteral("项目.qdz"));
    ASSERT_TRUE(bideval::writeQdz(package, {folder + QStringLiteral("/项目.mdb")}, bideval::kKindTender, &error)) << error.toStdString();

    bideval::TenderPackage p;
    ASSERT_TRUE(p.open(package, &error)) << error.toStdString();
    const QList<bideval::TenderRow> rows = p.bills(3);
    // Each bill is followed by its one quota, which gives 28 rows for 14 quantities: bill i is at
    // 2i and its quota at 2i + 1.
    ASSERT_EQ(rows.size(), qsizetype(2 * quantities.size()));
    grid::GridModel list;
    bideval::InitQDList(list);
    bideval::fillList(list, rows);
    // The expected value takes the same way as a stored number, to text and back. Comparing with
    // the raw double would fail for 0.1 + 0.2, which has to read as 0.3.
    const auto read = [](double v) { return checked::leadingNumberOf(db::jetNumberText(v)); };
    for (size_t i = 0; i < quantities.size(); ++i) {
        SCOPED_TRACE(QString::number(quantities[i], 'g', 17).toStdString());
        const bideval::TenderRow& bill = rows[qsizetype(2 * i)];
        const bideval::TenderRow& quota = rows[qsizetype(2 * i + 1)];
        EXPECT_EQ(bill.number, int(i) + 1);
        EXPECT_EQ(quota.number, 0);
        const double billQuantity = read(quantities[i]), quotaQuantity = read(quantities[quantities.size() - 1 - i]);
        // Seventeen significant digits tell any two different doubles apart, so this is an exact
        // comparison that also prints readable values when it fails.
        EXPECT_EQ(QString::number(bill.quantity, 'g', 17), QString::number(billQuantity, 'g', 17));
        EXPECT_EQ(QString::number(quota.quantity, 'g', 17), QString::number(quotaQuantity, 'g', 17));
        // Row 0 of the grid is the heading, so the list rows are one further on than in the
        // reader's result: bill i at 2i + 1, its quota at 2i + 2.
        EXPECT_EQ(list.text(int(2 * i) + 1, 4), QString::number(billQuantity, 'g', 15));
        EXPECT_EQ(list.text(int(2 * i) + 2, 4), QString::number(quotaQuantity, 'g', 15));
    }
}

// What is not a tender package is refused with a message naming it, and the package read before
// stays open as it was.
TEST_F(TenderBuildTest, TheReaderRefusesBadPackagesAndKeepsThePreviousOne)
{
    const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {tenderWork(QStringLiteral("土建"))}}});
    const bideval::PackageResult r = run(tree, bideval::kKindTender);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray good = bytes(r.packagePath);

    // A database without h_ProjectOrg, written by our own writers.
    db::Connection scratch;
    // This database has a table of its own but no h_ProjectOrg. It goes through the same writing,
    // zipping and packing as a real one, so the refusal can come only from its contents and not
    // from a malformed package.
    scratch.open(at(QStringLiteral("other.db")), QString(), db::Connection::OpenMode::CreateIfMissing);
    scratch.executeScript(QStringLiteral("CREATE TABLE h_ProjectKTJ (ID INTEGER PRIMARY KEY, code TEXT);"));
    QDir().mkpath(at(QStringLiteral("other")));
    db::writeAccessFile(scratch, at(QStringLiteral("other/没有结构.mdb")));
    scratch.close();
    QString error;
    ASSERT_TRUE(bideval::zipMdbFiles(at(QStringLiteral("other")), &error));
    ASSERT_TRUE(bideval::writeQdz(at(QStringLiteral("没有结构.qdz")), {at(QStringLiteral("other/没有结构.mdb"))}, 1, &error));

    // Works on a copy of the valid package and overwrites four bytes, lowest byte first, so each
    // case differs from a readable file in one number only.
    const auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        qToLittleEndian<quint32>(value, b.data() + at);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The plain 70000 bytes reach beyond the member entry at 0xC900, so that case is not just a
    // short file. The length 0x7FFFFFF0 is close to the largest signed 32-bit number, where adding
    // an offset could wrap round instead of looking too large. The offset equal to the file size
    // is the first position past the last byte.
    const std::vector<Case> cases = {
        {"not a package", QByteArray(70000, 'x')},
        {"count 11", patched(198, 11)},
        {"length past the end", patched(0xC900 + 8, 0x7FFFFFF0u)},
        {"offset past the end", patched(0xC900 + 4, quint32(good.size()))},
        {"no h_ProjectOrg", bytes(at(QStringLiteral("没有结构.qdz")))},
    };
    // One reader serves all the cases. It opens the valid package first, and after each refusal it
    // has to show that package's path and its three nodes again.
    bideval::TenderPackage p;
    ASSERT_TRUE(p.open(r.packagePath, &error)) << error.toStdString();
    for (const Case& c : cases) {
        const QString path = at(QStringLiteral("坏.qdz"));
        writeBytes(path, c.bytes);
        // Cleared for each case, so that a message left by the case before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(p.open(path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << c.what << ": " << error.toStdString();
        EXPECT_EQ(p.path(), r.packagePath) << c.what;
        EXPECT_EQ(p.nodes().size(), 3) << c.what;
    }
    // A member name with folder parts is read under its bare name, inside the reader's folder.
    QByteArray named = good;
    const QByteArray evil("..\\..\\evil.mdb");
    // The whole 256-byte name field is zeroed before the new name goes in; otherwise the tail of a
    // longer old name would remain behind it.
    std::memset(named.data() + 0xC900 + 12, 0, 256);
    std::memcpy(named.data() + 0xC900 + 12, evil.constData(), size_t(evil.size()));
    const QString path = at(QStringLiteral("名字.qdz"));
    writeBytes(path, named);
    // The member's archive still holds the project's database under its own name: the reader finds
    // no "evil.mdb" in it and says so, without writing anything outside its folder.
    EXPECT_FALSE(p.open(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("evil.mdb"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("evil.mdb"))));
}

// ---- the import's writers ----------------------------------------------------------------------

// The editor as the import sees it: two sheets, the entry operations recorded (a bill fills its
// library name, a norm its own name), and a norm code that fails.
class FakeEditor : public imports::ImportTarget {
public:
    // Both sheets start with one heading row and three empty rows, the cursor on the first code
    // cell. The import has more rows than that to write, so it also has to make room.
    FakeEditor()
    {
        for (grid::GridModel* g : {&subItems, &measureSheet}) {
            g->setCols(S::Count);
            g->setRows(4);
            g->setFixedRows(1);
            g->setCurrentCell(1, S::Code);
        }
    }
    qint32 pricingMode() const override { return mode; }
    long mainSystem() const override { return system; }
    long specialty() const override { return 1; }
    int currentTab() const override { return tab; }
    void setTab(int t) override
    {
        tab = t;
        tabs << t;
    }
    // Index 3 is the measure sheet and any other index the sub-items.
    grid::GridModel& sheet(int index) override { return index == 3 ? measureSheet : subItems; }
    // The sheet of the current tab: tab 2 leads to index 3, the measures, and tab 1 to index 2,
    // the sub-items. The fill operations below write here, so the import has to switch tabs before
    // it fills a sheet.
    grid::GridModel& shown() { return sheet(tab + 1); }
    void fillOneBill(const QString& code) override
    {
        // The flag is read at the moment of the call, so the recorded text shows the state the
        // import had set while it was working, which is gone once it returns.
        calls << QStringLiteral("bill %1 %2").arg(code).arg(InteractiveEntry ? QStringLiteral("interactive") : QStringLiteral("quiet"));
        shown().setText(shown().row(), S::Name, QStringLiteral("库名"));
        shown().setText(shown().row(), S::RecordId, QStringLiteral("7"));
    }
    void fillDeInfo(const QString& code, qint32 systemCode, double quantity) override
    {
        calls << QStringLiteral("norm %1 %2 %3 %4").arg(code).arg(systemCode).arg(quantity).arg(SuspendUndo ? QStringLiteral("noundo") : QStringLiteral("undo"));
        // The call is recorded before the throw and the sheet is untouched by it, as when a
        // library cannot be read part-way through an import.
        if (code == failingCode)
            throw AppError(5, QStringLiteral("FillDeInfo"), QStringLiteral("定额库无法读取"));
        grid::GridModel& g = shown();
        const int r = g.row();
        // The code is lowered and the name is the library's, so a test can tell whether the import
        // afterwards put the tender's own text over them.
        g.setText(r, S::Code, code.toLower());
        g.setText(r, S::Name, QStringLiteral("定额库的名称"));
        g.setText(r, S::Quantity, QString::number(quantity));
        imports::makeNode(g, r, SheetLevel::Norm);
    }
    // Does nothing and records nothing, so a main material row found in a sheet was written by the
    // import itself.
    void fillOneZC(qint32, int, double) override {}
    void afterEdit(int index, int row, int col) override { calls << QStringLiteral("edit %1 %2 %3").arg(index).arg(row).arg(col); }
    void renumber() override { calls << QStringLiteral("renumber"); }
    void fitNameColumn(int) override {}
    void markChanged() override {}
    void showBaseUnits() override { calls << QStringLiteral("base units"); }

    // The defaults let an import run to its end: bill pricing, and norm system 1, for which the
    // tender's names are kept. Tests change just the member they are about.
    qint32 mode = kBillPricing;
    long system = 1;
    int tab = 1;
    QList<int> tabs;
    QString failingCode;
    QStringList calls;
    grid::GridModel subItems, measureSheet;
};

grid::GridModel list(const QList<bideval::TenderRow>& rows)
{
    grid::GridModel g;
    bideval::InitQDList(g);
    bideval::fillList(g, rows);
    return g;
}

class TenderImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both flags are globals shared by the whole program, so each test starts from the normal
        // editing state and TearDown puts it back for the tests that follow, even after a failed
        // assertion.
        InteractiveEntry = true;
        SuspendUndo = false;
        // A number above 0 marks a bill and 0 a row belonging to the bill above. The first bill
        // has stray blanks to show that they are trimmed, and the rows below it cover a norm, a
        // main material and a supplementary item. The last bill has no code at all.
        bills = list({{1, QStringLiteral(" 010101001001 "), QStringLiteral("平整场地 "), QStringLiteral("m2 "), 100},
                      {0, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整"), QStringLiteral("10m2"), 10},
                      {0, QStringLiteral("主材-5"), QStringLiteral("水泥"), QStringLiteral("t"), 3},
                      {0, QStringLiteral("补-1"), QStringLiteral("补充"), QStringLiteral("项"), 1},
                      {2, QStringLiteral("B001"), QStringLiteral("补充清单"), QStringLiteral("m"), 2},
                      {3, QString(), QStringLiteral("无编码"), QString(), 1}});
        measures = list({{1, QStringLiteral("011702001"), QStringLiteral("模板"), QStringLiteral("m2"), 12.5},
                         {0, QStringLiteral("10-1-1"), QStringLiteral("模板定额"), QStringLiteral("10m2"), 1.25}});
    }
    void TearDown() override
    {
        InteractiveEntry = true;
        SuspendUndo = false;
    }
    static QString rowText(const grid::GridModel& g, int r)
    {
        return QStringList{g.text(r, S::Code), g.text(r, S::Name), g.text(r, S::Unit), g.text(r, S::AuxText),
                           g.text(r, S::BaseQuantity), g.text(r, S::RowKind), g.text(r, S::Level)}
            .join(u'|');
    }
    grid::GridModel bills, measures;
};

TEST_F(TenderImportTest, BothSheetsWrittenThroughTheEntryOperations)
{
    ui::RecordingResponder boxes;
    FakeEditor e;
    // Starts away from both sheets' tabs, so the switches recorded below are the import's own: to
    // 1 for the sub-items, to 2 for the measures, then back to 1.
    e.tab = 0;
    ASSERT_EQ(bideval::ImportTender(e, bills, measures), bideval::TenderImportOutcome::Written);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("导入完成！")});
    EXPECT_EQ(boxes.requests().last().caption, QStringLiteral("导入QDZ"));
    EXPECT_EQ(e.tabs, (QList<int>{1, 2, 1}));
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
    // The calls in order, in the imports' editing state: bills by their first 9 characters.
    EXPECT_EQ(e.calls.mid(0, 5), (QStringList{QStringLiteral("base units"), QStringLiteral("bill 010101001 quiet"),
                                              QStringLiteral("edit 2 1 7"), QStringLiteral("norm 1-4-1 1 10 noundo"),
                                              QStringLiteral("bill B001 quiet")}));
    const grid::GridModel& g = e.subItems;
    // The code and name have lost their blanks, the unit stands in both unit columns, and 100 is
    // in the base quantity. The tender's name has replaced the 库名 that the fake editor filled in.
    EXPECT_EQ(rowText(g, 1), QStringLiteral("010101001001|平整场地|m2|m2|100||0"));
    EXPECT_EQ(rowText(g, 2), QStringLiteral("1-4-1|人工场地平整|||||1"));  // system 1: the tender's code and name
    EXPECT_EQ(g.text(2, S::Check), QStringLiteral("0"));
    // The main material sits one level deeper than a norm, 2 against 1. The supplementary item in
    // the next row is at the norm's level but has a row kind of its own, 9 against 5.
    EXPECT_EQ(rowText(g, 3), QStringLiteral("主材-5|水泥|t|t|3|5|2"));
    EXPECT_EQ(rowText(g, 4), QStringLiteral("补-1|补充|项|项|1|9|1"));
    EXPECT_EQ(rowText(g, 5), QStringLiteral("B001|补充清单|m|m|2||0"));
    // Bold marks the supplementary bill B001; the ordinary bill in row 1 stays plain.
    EXPECT_TRUE(g.cellBold(5, S::Name));
    EXPECT_FALSE(g.cellBold(1, S::Name));
    EXPECT_EQ(rowText(e.measureSheet, 1), QStringLiteral("011702001|模板|m2|m2|12.5||0"));
    EXPECT_EQ(rowText(e.measureSheet, 2), QStringLiteral("10-1-1|模板定额|||||1"));
    EXPECT_EQ(e.calls.count(QStringLiteral("renumber")), 2);
}

TEST_F(TenderImportTest, TheTendersNamesOnlyForNormSystemsOneAndThree)
{
    for (const long system : {1L, 3L, 2L, 5L}) {
        ui::RecordingResponder boxes;
        FakeEditor e;
        e.system = system;
        // A norm with no bill above it is accepted and lands in the first row. The measures are
        // empty, and the import still counts as written.
        const grid::GridModel one = list({{0, QStringLiteral("1-4-1"), QStringLiteral("人工场地平整"), QStringLiteral("10m2"), 10}});
        ASSERT_EQ(bideval::ImportTender(e, one, list({})), bideval::TenderImportOutcome::Written);
        const bool tender = system == 1 || system == 3;
        EXPECT_EQ(e.subItems.text(1, S::Name), tender ? QStringLiteral("人工场地平整") : QStringLiteral("定额库的名称")) << system;
    }
}

// One question covers both sheets: No changes nothing, Yes replaces both.
TEST_F(TenderImportTest, TheOverwriteQuestion)
{
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({answer});
        FakeEditor e;
        // Only the measure sheet has content here, and the question still comes: either sheet
        // holding something is enough to ask. The copies below are taken after this change so that
        // they include it.
        e.measureSheet.setText(2, S::Name, QStringLiteral("原有措施"));
        const grid::GridModel subBefore = e.subItems, measureBefore = e.measureSheet;
        const bideval::TenderImportOutcome outcome = bideval::ImportTender(e, bills, measures);
        ASSERT_FALSE(boxes.texts().isEmpty());
        // Only the first box is compared, because after Yes the import goes on and shows further
        // messages.
        EXPECT_EQ(boxes.texts().first(), QStringLiteral("是否覆盖原有记录？"));
        if (answer == ui::Answer::No) {
            EXPECT_EQ(outcome, bideval::TenderImportOutcome::Declined);
            EXPECT_TRUE(e.subItems == subBefore);
            EXPECT_TRUE(e.measureSheet == measureBefore);
            EXPECT_TRUE(e.calls.isEmpty());
        } else {
            EXPECT_EQ(outcome, bideval::TenderImportOutcome::Written);
            EXPECT_EQ(e.measureSheet.text(1, S::Code), QStringLiteral("011702001"));
            // The old text was in row 2, and the whole sheet is searched, so it may be neither
            // left in place nor moved down.
            for (int r = 1; r < e.measureSheet.rows(); ++r)
                EXPECT_NE(e.measureSheet.text(r, S::Name), QStringLiteral("原有措施"));
        }
    }
}

// The editing flags come back after a refusal, an error and a success; an error part-way puts
// both sheets back as they were.
TEST_F(TenderImportTest, FlagsAndSheetsAfterRefusalAndError)
{
    {
        // The refusal has its own responder and editor in an inner block, so its message is not
        // counted among those of the failing import below. No overwrite question appears: the
        // pricing mode is checked first.
        ui::RecordingResponder boxes;
        FakeEditor e;
        e.mode = kNormPricing;
        EXPECT_EQ(bideval::ImportTender(e, bills, measures), bideval::TenderImportOutcome::Refused);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("清单模式下才能导入招标文件！")});
        EXPECT_TRUE(e.calls.isEmpty());
    }
    ui::RecordingResponder boxes;
    // A known value is set so that the end of the test can tell whether the failed import left the
    // setting as it found it.
    modStart::SettingsTable.SetText(imports::kSettingNoMainMaterials, QStringLiteral("0"));
    FakeEditor e;
    e.failingCode = QStringLiteral("10-1-1");  // in the measures, after the sub-items were written
    // The existing text brings up the overwrite question, which is answered with Yes. That makes
    // two boxes in all, the question and then the error.
    e.subItems.setText(1, S::Name, QStringLiteral("原有清单"));
    boxes.queueAnswers({ui::Answer::Yes});
    const grid::GridModel subBefore = e.subItems, measureBefore = e.measureSheet;
    EXPECT_EQ(bideval::ImportTender(e, bills, measures), bideval::TenderImportOutcome::Failed);
    EXPECT_TRUE(e.subItems == subBefore);
    EXPECT_TRUE(e.measureSheet == measureBefore);
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
    EXPECT_EQ(modStart::SettingsTable.Text(imports::kSettingNoMainMaterials), QStringLiteral("0"));
    // The error struck while the measures were being written, so this also shows that the editor
    // is brought back to the sub-items' tab.
    EXPECT_EQ(e.tab, 1);
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("定额库无法读取"))) << boxes.texts().last().toStdString();
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("导入完成！")));
    // The settings table is shared with other tests, so the value set above must not stay in it.
    modStart::SettingsTable.clear();
}

// A kind-1 package made from a project reads back into an empty unit work with the same bills
// and measure bills.
TEST_F(TenderBuildTest, RoundTripOfATenderCompilation)
{
    UnitWork uw = tenderWork(QStringLiteral("土建"));
    const grid::GridModel tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {uw}}});
    const bideval::PackageResult r = run(tree, bideval::kKindTender);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    bideval::TenderPackage p;
    QString error;
    ASSERT_TRUE(p.open(r.packagePath, &error)) << error.toStdString();
    grid::GridModel billList, measureList;
    bideval::InitQDList(billList);
    // The measures have a layout function of their own, while the same fillList fills both lists.
    bideval::InitCSList(measureList);
    bideval::fillList(billList, p.bills(3));
    bideval::fillList(measureList, p.measures(3));
    ui::RecordingResponder boxes;
    FakeEditor e;
    ASSERT_EQ(bideval::ImportTender(e, billList, measureList), bideval::TenderImportOutcome::Written);
    // Turns a sheet into comparable text, keeping only rows at level 0 that have a code, that is
    // the bills. The quantity comes from the base quantity when the quantity cell reads 0: the
    // source rows hold it in the one, the import puts it in the other, and the fake editor
    // calculates nothing between them.
    const auto bills = [](const grid::GridModel& g) {
        QStringList out;
        for (int row = 1; row < g.rows(); ++row)
            if (!g.text(row, S::Code).isEmpty() && g.text(row, S::Level) == QLatin1String("0"))
                out << QStringList{g.text(row, S::Code), g.text(row, S::Name), g.text(row, S::Unit),
                                   QString::number(checked::leadingNumberOf(g.text(row, S::Quantity)) == 0
                                                       ? checked::leadingNumberOf(g.text(row, S::BaseQuantity))
                                                       : checked::leadingNumberOf(g.text(row, S::Quantity)))}
                           .join(u'|');
        return out;
    };
    // The source cells are laid into a grid one row below the heading, so that both sides of the
    // comparison go through the same function.
    grid::GridModel source;
    source.setCols(S::Count);
    source.setRows(1 + int(uw.fb.size()));
    for (int i = 0; i < int(uw.fb.size()); ++i)
        for (const auto& [col, text] : uw.fb[size_t(i)])
            source.setText(i + 1, col, text);
    grid::GridModel sourceMeasures;
    sourceMeasures.setCols(S::Count);
    sourceMeasures.setRows(1 + int(uw.cs.size()));
    for (int i = 0; i < int(uw.cs.size()); ++i)
        for (const auto& [col, text] : uw.cs[size_t(i)])
            sourceMeasures.setText(i + 1, col, text);
    EXPECT_EQ(bills(e.subItems), bills(source));
    // The measure bills; the rate items ("项") are not measure bills.
    QStringList measureBills = bills(sourceMeasures);
    // The bars on both sides make this match the unit field alone, not a name containing 项. It
    // removes 011701001 and leaves 011702001, the one measure bill the package carries.
    measureBills.removeIf([](const QString& s) { return s.contains(QStringLiteral("|项|")); });
    EXPECT_EQ(bills(e.measureSheet), measureBills);
}

}  // namespace
