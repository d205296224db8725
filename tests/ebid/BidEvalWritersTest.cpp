// The writers after the sub-item bills: measures, other items, material list, fee sheet and the
// project's material roll-up, read back out of the package.
#include "EbidFixture.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "editor/measures/OtherItems.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"

using namespace ebidtest;

namespace {

namespace S = SheetColumns;
namespace C = CJGridColumns;

// Pins two small rules that the package tests below rely on. The fee sheet's dRate passes through
// the first, and the Code column of h_ProjectQT follows the second.
TEST(BidEvalWriterRules, FeeRatesAndOtherItemCodes)
{
    // A percent sign divides by 100 even with a blank before it, a bare number is kept as it
    // stands (12 stays 12.0), the sign survives, and empty or non-numeric text gives 0.
    const std::vector<std::pair<QString, double>> rates = {
        {QStringLiteral("3.5%"), 0.035}, {QStringLiteral("1.8 %"), 0.018}, {QStringLiteral("12"), 12.0},
        {QString(), 0.0}, {QStringLiteral("费率"), 0.0}, {QStringLiteral("-2%"), -0.02},
    };
    // EXPECT_DOUBLE_EQ lets the last few binary digits differ, so this loop alone would accept a
    // plain division by 100. The two EXPECT_EQ checks after it demand the exact double.
    for (const auto& [text, value] : rates)
        EXPECT_DOUBLE_EQ(bideval::feeRate(text), value) << text.toStdString();
    // The stored fraction is the one its digits name, not the quotient's binary neighbour.
    EXPECT_EQ(bideval::feeRate(QStringLiteral("3.7%")), 0.037);
    EXPECT_EQ(bideval::feeRate(QStringLiteral("0.105%")), 0.00105);
    // Indexed by the row number on the page. Rows count from 1, so entry 0 is only a filler, and
    // rows from 5 on have no code of their own and give 0.
    const int codes[] = {0, 21, 25, 30, 40, 0, 0, 0};
    for (int row = 1; row < 8; ++row)
        EXPECT_EQ(bideval::otherItemCode(row), codes[row]) << row;
}

// Shared steps of the package tests: build a tree, run MakePackage on it, open the finished file
// again and query its tables. Expected values are mostly compared as text joined inside the SQL,
// so one string covers a whole row.
class BidEvalWritersTest : public EbidFixture {
protected:
    // Result of one run, holding the folder the package is unpacked into. Members are destroyed in
    // reverse order, so dir must stay declared before db: the database is then closed before its
    // folder is removed.
    struct Package {
        std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
        // Stays null when the run failed, and c() dereferences it unchecked. A test must therefore
        // assert result.ok before it calls c().
        std::unique_ptr<db::ExchangeDb> db;
        bideval::PackageResult result;
        QMap<QString, QStringList> written;  // every table as the writers left it
        db::Connection& c() { return db->connection(); }
    };

    static QStringList dump(db::Connection& c, const QString& table) { return dumpTable(c, table); }
    static QStringList tables() { return packageTables(); }

    // Makes a package and opens it again from disk, so the queries see what was really stored and
    // not the writers' own connection. The tree is passed by pointer and has to outlive the call.
    Package run(const grid::GridModel& tree, int kind = bideval::kKindBid, const QList<bideval::KtjRow>& ktj = {})
    {
        Package p;
        bideval::PackageRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.kind = kind;
        request.programFolder = home.path();
        request.ktj = ktj;
        // Takes the dumps through the connection the writers used. SettlementFieldsAndTheReadBack
        // later compares them with the tables of the reopened file.
        request.finished = [&p](db::Connection& pb) {
            for (const QString& t : tables())
                p.written[t] = dump(pb, t);
        };
        p.result = bideval::MakePackage(request);
        // On failure only result means anything, and the caller decides whether that was expected,
        // as HostileNumbersAndDamagedPages does.
        if (!p.result.ok)
            return p;
        QString path, error;
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns a Package. A failure here is recorded but does not stop the test.
        EXPECT_TRUE(bideval::openQdzFile(p.result.packagePath, p.dir->path(), &path, &error)) << error.toStdString();
        p.db = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(path));
        return p;
    }
    static QString field(db::Connection& c, const char* sql) { return c.query(QString::fromUtf8(sql)).text(0); }
    // First column of each row, in the order the query delivers. The expected lists are ordered
    // too, so a query that can give several rows needs an ORDER BY.
    static QStringList column(db::Connection& c, const char* sql)
    {
        QStringList out;
        for (db::Recordset rs = c.query(QString::fromUtf8(sql)); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

    // One row of the measures page with fixed quantity 2 and unit price 10. The optional extra
    // text goes into the Features column, where a rate item carries its rate, such as 2.45.
    static Cells measureRow(const char* code, const char* name, const char* unit, int level, const char* extra = nullptr)
    {
        Cells cells = {{S::Code, QString::fromUtf8(code)}, {S::Name, QString::fromUtf8(name)}, {S::Unit, QString::fromUtf8(unit)},
                       {S::Level, QString::number(level)}, {S::Quantity, QStringLiteral("2")}, {S::UnitPrice, QStringLiteral("10")},
                       {S::RowSystem, QStringLiteral("8")}};
        if (extra)
            cells.push_back({S::Features, QString::fromUtf8(extra)});
        return cells;
    }
};

// The measure walk: what each kind of row of the measures page becomes.
TEST_F(BidEvalWritersTest, MeasureRowKinds)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // The numbers in the row comments count from 1 and are the ones uw.resources refers to.
    // Inserting or removing a row shifts them, and the resource entries below must follow.
    uw.cs = {
        measureRow("1-1-9", "项目前的定额", "m3", 1),                  // 1: before any item: nothing
        measureRow("011701001", "安全文明施工费", "项", 0, "2.45"),      // 2: rate item, rate 2.45
        measureRow("011702001", "模板", "m2", 0),                       // 3: measure bill
        measureRow("10-1-1", "模板定额", "10m2", 1),                    // 4: quota of the bill, resources of page 3
        measureRow("011703001", "垂直运输", "项", 0),                   // 5: rate item with norm rows
        {{S::Name, QStringLiteral("说明")}, {S::Level, QStringLiteral("1")}},  // 6: blank code: passed over
        measureRow("12-1-1-123456", "垂直运输定额", "天", 1),           // 7: quota of the rate item, code cut to 10
        measureRow("011704001", "超高", "项 ", 0),                      // 8: trailing blank: a measure bill
        measureRow("12-2-1", "超高定额", "", 1),                        // 9: its quota, empty unit
    };
    // Row 4 of page 3 with amount 3.0. The page number is part of the match: if the next entry's
    // 99.0 were used as well, the per-unit figure checked below would no longer be 3 / 2 = 1.5.
    uw.resources.push_back({4, 1, 3.0, 3});
    uw.resources.push_back({4, 1, 99.0, 2});  // the same row number on the sub-item page does not count
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}});
    Package p = run(tree);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    db::Connection& c = p.c();
    // The header row comes first, then one row for each rate item. Measure bills do not appear
    // here. 垂直运输 has no Features text, so its rate is 0, yet it gets the same RateRG of 0.2 as the
    // other rate item.
    EXPECT_EQ(column(c, "SELECT Title || ':' || TreeID || ':' || dtTreeID || ':' || printf('%g', dRate) || ':' || Code || ':'"
                        " || qdKind || ':' || printf('%g', RateRG) FROM h_ProjectCS ORDER BY ID"),
              (QStringList{QStringLiteral("措施项目清单:-1:3:0:0:0:0"), QStringLiteral("安全文明施工费:-1:3:2.45:0:0:0.2"),
                           QStringLiteral("垂直运输:-1:3:0:0:0:0.2")}));
    // The ID is looked up rather than written as a number, because the measure bills must hang
    // under this header row through their TreeID.
    const QString header = field(c, "SELECT ID FROM h_ProjectCS WHERE Title='措施项目清单'");
    // The unit decides the kind by exact comparison: 项 makes a rate item, while 项 with a trailing
    // blank makes a bill. That blank is still there in the stored unit.
    EXPECT_EQ(column(c, "SELECT Code || ':' || Unit || ':' || bFlag || ':' || TreeID FROM h_ProjectQD WHERE bFlag=3 ORDER BY ID"),
              (QStringList{QStringLiteral("011702001:m2:3:") + header, QStringLiteral("011704001:项 :3:") + header}));
    // IDs do not follow page order: 12-2-1 from row 9 comes before the quota of row 7, since the
    // bills' quotas are written ahead of the rate items'. The two groups also differ in bFlag (2
    // or 3) and AdjustR (100 or 0). An empty unit is stored as one blank. The filter would not
    // hide 1-1-9, so its absence proves that row 1 was dropped.
    EXPECT_EQ(column(c, "SELECT Code || ':' || bFlag || ':' || QuotaKindID || ':' || printf('%g', AdjustR) || ':' || Unit"
                        " FROM h_ProjectQuota WHERE Code NOT LIKE '1-4-%' ORDER BY ID"),
              (QStringList{QStringLiteral("10-1-1:2:75:100:10m2"), QStringLiteral("12-2-1:2:75:100: "),
                           QStringLiteral("12-1-1-123:3:75:0:天")}));
    // The measure quota's resource comes from page 3 only: 3 工日 over a quantity of 2.
    EXPECT_EQ(field(c, "SELECT printf('%g', Number_xh) FROM h_Project_CLB WHERE bFlag=4 AND TreeID ="
                       " (SELECT ID FROM h_ProjectQuota WHERE Code='10-1-1')"),
              QStringLiteral("1.5"));
    EXPECT_TRUE(p.result.missingResources.isEmpty());
}

TEST_F(BidEvalWritersTest, OtherItemsFeesAndMaterials)
{
    namespace Q = measures::OtherItemsColumns;
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // The second row has no name and gives no record, but it still counts as a row: 计日工 on row 3
    // gets code 30, not 25. Its amount of 17 differs from 2 times 9 on purpose, to show that the
    // amount is taken as entered and not worked out again.
    uw.qt = {
        {{Q::Name, QStringLiteral("暂列金额")}, {Q::Unit, QStringLiteral("项")}, {Q::Quantity, QStringLiteral("1")}, {Q::Amount, QStringLiteral("5000")}},
        {{Q::Unit, QStringLiteral("项")}},
        {{Q::Name, QStringLiteral("计日工")}, {Q::Quantity, QStringLiteral("2")}, {Q::UnitPrice, QStringLiteral("9")}, {Q::Amount, QStringLiteral("17")}},
        {{Q::Name, QStringLiteral("总承包服务费")}},
        {{Q::Name, QStringLiteral("  合    计")}, {Q::Amount, QStringLiteral("5017")}},
    };
    // Cells are given by column number: 1 is the code, 2 the title, 3 the rate, 5 the amount and 6
    // the expression. The last row is empty and must leave no record.
    uw.fyRows = {
        {{1, QStringLiteral("1")}, {2, QStringLiteral("分部分项工程费")}, {5, QStringLiteral("100")}, {6, QStringLiteral("A")}},
        {{1, QStringLiteral("2")}, {2, QStringLiteral("措施项目费")}, {3, QStringLiteral("3.5%")}, {5, QStringLiteral("200")}, {6, QStringLiteral("1*2")}},
        {{1, QStringLiteral("7")}, {2, QStringLiteral("其他项目费")}, {5, QString()}},
        {},
    };
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}});
    Package p = run(tree);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    db::Connection& c = p.c();
    // A missing unit is stored as one blank and a missing number as 0. The total row keeps the
    // blanks inside and before its name and gets code 0, as row 5 has none.
    EXPECT_EQ(column(c, "SELECT Code || ':' || Title || ':' || Unit || ':' || printf('%g', Number) || ':' || printf('%g', dResult)"
                        " || ':' || dtTreeID FROM h_ProjectQT ORDER BY ID"),
              (QStringList{QStringLiteral("21:暂列金额:项:1:5000:3"), QStringLiteral("30:计日工: :2:17:3"),
                           QStringLiteral("40:总承包服务费: :0:0:3"), QStringLiteral("0:  合    计: :0:5017:3")}));
    // The expression is carried over as text and not evaluated: 1*2 stands beside the entered 200.
    // Result and dResultExpress both hold the entered amount, and an empty amount gives 0.
    EXPECT_EQ(column(c, "SELECT printf('%g', Code) || ':' || Title || ':' || CalcExpress || ':' || printf('%g', dRate) || ':'"
                        " || printf('%g', Result) || ':' || printf('%g', dResultExpress) FROM h_ProjectCharge ORDER BY ID"),
              (QStringList{QStringLiteral("1:分部分项工程费:A:0:100:100"), QStringLiteral("2:措施项目费:1*2:0.035:200:200"),
                           QStringLiteral("7:其他项目费::0:0:0")}));
    // The material list: kinds, codes, flags, units without the private symbols, prices as numbers.
    EXPECT_EQ(column(c, "SELECT Code || ':' || MaterialKind || ':' || bStandardJC || ':' || bMain || ':' || bTentative || ':'"
                        " || jcUnit || ':' || typeof(Price_S) || ':' || printf('%g', Price_S) || ':' || TreeID"
                        " FROM h_Project_CLB WHERE bFlag=1 AND TreeID=3 ORDER BY ID"),
              (QStringList{QStringLiteral("00001:0:1:0:0:工日:real:110:3"), QStringLiteral("04567:10:0:1:1:m3m2:real:0.35:3"),
                           QStringLiteral("123456:20:1:0:0:台班:real:300:3")}));
}

// The material list of a bid takes the control price's serial code when name and price agree to
// the cent; the roll-up merges equal materials and keeps different prices apart, under the
// project's own ID.
TEST_F(BidEvalWritersTest, ProvisionalCodesAndTheRollUp)
{
    // Entry 1 of the list is 水泥. Its quantities of 10 here and 2.5 in the second unit work should
    // meet in a single roll-up row of 12.5.
    UnitWork a = sampleUnitWork(QStringLiteral("甲"));
    a.cj[1].push_back({C::Quantity, QStringLiteral("10")});
    UnitWork b = sampleUnitWork(QStringLiteral("乙"));
    b.cj[1].push_back({C::Quantity, QStringLiteral("2.5")});
    // Replaces the whole entry with the same code and name at 301, while the first unit work keeps
    // 300. The price alone must keep the two apart in the roll-up.
    b.cj[2] = {{C::Code, QStringLiteral("123456")}, {C::Name, QStringLiteral("机械台班")}, {C::Unit, QStringLiteral("台班")},
               {C::MarketPrice, QStringLiteral("301")}, {C::MaterialId, QStringLiteral("33")}, {C::KindCode, QStringLiteral("AD")},
               {C::Quantity, QStringLiteral("1")}};
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {a, b}}});
    // 0.35 as the control price lists it, a little off in its last binary digits.
    const QList<bideval::KtjRow> ktj = {{QStringLiteral("ZG0009"), QStringLiteral("水泥"), QStringLiteral("t"), QStringLiteral("0.3500000001")},
                                        {QStringLiteral("ZG0010"), QStringLiteral("水泥"), QStringLiteral("t"), QStringLiteral("0.35")}};
    Package p = run(tree, bideval::kKindBid, ktj);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    db::Connection& c = p.c();
    // DISTINCT over both unit works and the roll-up: a single value shows that the replaced code
    // reached every one of these rows and that 04567 is left nowhere.
    EXPECT_EQ(column(c, "SELECT DISTINCT Code FROM h_Project_CLB WHERE bFlag=1 AND jcName='水泥'"), QStringList{QStringLiteral("ZG0009")});
    // TreeID 1 is the project itself. 00001 occurs in both unit works at 110 and collapses into
    // one row, and materials without a quantity count as 0.
    EXPECT_EQ(column(c, "SELECT Code || ':' || printf('%g', Price_S) || ':' || printf('%g', Number_xh) FROM h_Project_CLB"
                        " WHERE bFlag=1 AND TreeID=1 ORDER BY Code, Price_S"),
              (QStringList{QStringLiteral("00001:110:0"), QStringLiteral("123456:300:0"), QStringLiteral("123456:301:1"),
                           QStringLiteral("ZG0009:0.35:12.5")}));
    // A material list with a mismatched price keeps its own code.
    Package q = run(tree, bideval::kKindBid, {{QStringLiteral("ZG0001"), QStringLiteral("水泥"), QString(), QStringLiteral("0.36")}});
    ASSERT_TRUE(q.result.ok);
    // 0.36 against 0.35 is one cent off, which is enough to refuse the match, so the material's
    // own code stays.
    EXPECT_EQ(column(q.c(), "SELECT DISTINCT Code FROM h_Project_CLB WHERE bFlag=1 AND jcName='水泥'"), QStringList{QStringLiteral("04567")});
}

// The settlement fields of the material list come only in kind 4; the package read back equals,
// table by table, what the writers wrote.
TEST_F(BidEvalWritersTest, SettlementFieldsAndTheReadBack)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // Measures and other items are filled in so that the table comparison below has rows from
    // those writers to compare.
    uw.cs = {measureRow("011702001", "模板", "m2", 0), measureRow("10-1-1", "模板定额", "10m2", 1)};
    uw.qt = {{{2, QStringLiteral("暂列金额")}, {6, QStringLiteral("100")}}};
    // The code lacks the leading zero of 04567 in the material list, yet the row is still matched.
    // Column 9 comes back as price_js (0.4) and column 12 as sum_tz (1.25).
    uw.cjtz = {{{2, QStringLiteral("4567")}, {3, QStringLiteral("水泥")}, {9, QStringLiteral("0.4")},
                {11, QStringLiteral("0.05")}, {12, QStringLiteral("1.25")}, {22, QStringLiteral("1")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}});
    for (int kind : {bideval::kKindControl, bideval::kKindSettlement, bideval::kKindOther}) {
        Package p = run(tree, kind);
        ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
        // The same adjustment row is present for all three kinds, so zeros in the other two show
        // that the kind, not missing data, holds the values back.
        const QString expected = kind == bideval::kKindSettlement ? QStringLiteral("0:0.4:1.25") : QStringLiteral("0:0:0");
        EXPECT_EQ(field(p.c(), "SELECT printf('%g', fxxs) || ':' || printf('%g', price_js) || ':' || printf('%g', sum_tz)"
                               " FROM h_Project_CLB WHERE bFlag=1 AND jcName='水泥' AND TreeID=3"),
                  expected) << kind;
        for (const QString& t : tables())
            EXPECT_EQ(dump(p.c(), t), p.written[t]) << t.toStdString() << " kind " << kind;
        // Two empty dumps would also compare equal. This makes sure that the dumps were really
        // taken and that the measures writer produced rows.
        EXPECT_GT(p.written[QStringLiteral("h_ProjectCS")].size(), 0);
    }
}

// Hostile numbers go in as the leading-number rule reads them; a damaged page fails the run with
// the unit work and the page named.
TEST_F(BidEvalWritersTest, HostileNumbersAndDamagedPages)
{
    UnitWork uw = sampleUnitWork(QStringLiteral("土建"));
    // Row 0 feeds the bill's gclNumber and row 1 the quota's Price and nVolumn. 1e999 is beyond
    // the range of a double and would turn into infinity if converted carelessly.
    uw.fb[0].push_back({S::Quantity, QStringLiteral("1e999")});
    uw.fb[1].push_back({S::UnitPrice, QStringLiteral("-12.5abc")});
    uw.fb[1].push_back({S::Volume, QStringLiteral("NaN")});
    // The run of 5000 nines is a plain number in form but also overflows a double, and inf is a
    // word that some number parsers accept.
    uw.qt = {{{2, QStringLiteral("暂列金额")}, {4, QString(5000, u'9')}, {6, QStringLiteral("inf")}}};
    const grid::GridModel tree = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {uw}}});
    Package p = run(tree);
    ASSERT_TRUE(p.result.ok) << p.result.error.toStdString();
    for (const char* sql : {"SELECT gclNumber FROM h_ProjectQD", "SELECT Price FROM h_ProjectQuota",
                            "SELECT nVolumn FROM h_ProjectQuota", "SELECT Number FROM h_ProjectQT",
                            "SELECT dResult FROM h_ProjectQT"}) {
        const double v = p.c().query(QString::fromUtf8(sql)).number(0);
        // Only finiteness is required here, not a particular value, since an infinity or NaN would
        // spoil later sums.
        EXPECT_TRUE(std::isfinite(v)) << sql;
    }
    // Reading stops at the first character that cannot belong to the number, so -12.5abc keeps its
    // sign and fraction and gives -12.5.
    EXPECT_EQ(field(p.c(), "SELECT printf('%g', Price) FROM h_ProjectQuota"), QStringLiteral("-12.5"));

    UnitWork broken = sampleUnitWork(QStringLiteral("安装"));
    broken.damagedQt = QByteArray(300, 'q');
    // The project has the same name as before, so this run aims at the package file the successful
    // run has just left behind.
    const grid::GridModel bad = makeTree(QStringLiteral("项目"), {{QStringLiteral("单项"), {broken}}});
    // The lambda closes the file before the next run starts, so no open handle can get in the way
    // of writing it. If the file cannot be read, the result is empty.
    const QByteArray before = [&] {
        QFile f(at(QStringLiteral("PB/项目.qdz")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Package q = run(bad);
    EXPECT_FALSE(q.result.ok);
    EXPECT_TRUE(q.result.error.contains(QStringLiteral("安装"))) << q.result.error.toStdString();
    EXPECT_TRUE(q.result.error.contains(QStringLiteral("QT"))) << q.result.error.toStdString();
    QFile f(at(QStringLiteral("PB/项目.qdz")));
    // Must be fatal: without it, a missing file would read as empty and could match an empty
    // snapshot. The comparison then proves that a failed run leaves the earlier package unchanged
    // byte for byte.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace
