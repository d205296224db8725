// The unit work's resource database: main materials merged in ZCB, the summary CJHZ, and a new
// database that replaces the old one only when it is complete.
#include "AnalysisFixture.h"

#include "editor/materials/ResourceDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace matest;

namespace {

class ResourceDatabaseTest : public AnalysisFixture {
protected:
    // The base unit price is the same on every row and differs from every unit price used, so the
    // price in a merged record shows which of the two columns it came from.
    int mainMaterial(grid::GridModel& sheet, long id, const QString& name, const QString& price, const QString& quantity,
                     const QString& code, long system = 1)
    {
        const int row = addRow(sheet, SheetRowKind::MainMaterial, system, id, quantity, code);
        sheet.setText(row, C::Name, name);
        sheet.setText(row, C::Unit, QStringLiteral("t"));
        sheet.setText(row, C::UnitPrice, price);
        sheet.setText(row, C::BaseUnitPrice, QStringLiteral("3000.00"));
        return row;
    }

    // The members stand in the order of the columns selected in zcb(), which fills them by
    // position. A change to one needs the same change in the other.
    struct Zcb {
        QString zcCode;
        long code, zcId;
        QString name;
        double dj, zcNum;
        long qflx;
        QString kind;
        long rowXH;
    };
    // Reads the finished database, so a run must have succeeded first. Ordering by ID lets the
    // tests address records by the order in which they were made. The connection is opened without
    // a password.
    std::vector<Zcb> zcb()
    {
        db::Connection c;
        c.open(gccj());
        std::vector<Zcb> out;
        for (db::Recordset rs = c.query(QStringLiteral(
                 "SELECT ZCCode, Code, ZCID, Name, DJ, ZCNum, QFLX, Kind, RowXH FROM ZCB ORDER BY ID"));
             !rs.eof(); rs.moveNext())
            out.push_back({rs.text(0), long(rs.integer(1)), long(rs.integer(2)), rs.text(3), rs.number(4),
                           rs.number(5), long(rs.integer(6)), rs.text(7), long(rs.integer(8))});
        return out;
    }
};

// Rows merge only when id, name and price all agree. The first record collects 1.5 + 0.25 from the
// sub-items and 1 from the measures, 2.75 in all. Another price or another name starts a record of
// its own.
TEST_F(ResourceDatabaseTest, MainMaterialsMergeByIdNameAndPrice)
{
    const int first = mainMaterial(fb, 7, QStringLiteral("钢筋"), QStringLiteral("3500.00"), QStringLiteral("1.5"),
                                   QStringLiteral("主材-12"));
    mainMaterial(fb, 7, QStringLiteral("钢筋"), QStringLiteral("3600.00"), QStringLiteral("2"), QStringLiteral("主材-13"));
    mainMaterial(fb, 7, QStringLiteral("钢筋"), QStringLiteral("3500.00"), QStringLiteral("0.25"), QStringLiteral("主材-14"));
    mainMaterial(fb, 7, QStringLiteral("钢筋Φ10"), QStringLiteral("3500.00"), QStringLiteral("1"), QStringLiteral("主材"));
    mainMaterial(fb, 8, QStringLiteral("水泥"), QStringLiteral("400.00"), QStringLiteral("3"), QStringLiteral("-5"), 2);
    // The measures sheet adds to the same records (bill mode).
    mainMaterial(cs, 7, QStringLiteral("钢筋"), QStringLiteral("3500.00"), QStringLiteral("1"), QStringLiteral("主材-15"));
    in.pricingMode = 2;
    ASSERT_TRUE(run().ok);
    const auto records = zcb();
    ASSERT_EQ(records.size(), 4u);
    // A merged record keeps the code, number and row of the first row that made it; the codes
    // ending in 14 and 15 leave no trace.
    EXPECT_EQ(records[0].zcCode, QStringLiteral("主材-12"));
    EXPECT_EQ(records[0].code, 12);
    EXPECT_EQ(records[0].rowXH, first);
    EXPECT_DOUBLE_EQ(records[0].zcNum, 2.75);
    EXPECT_DOUBLE_EQ(records[0].dj, 3500);
    // Main materials carry a system value of their own, here 51 for a row of system 1 and 52 for
    // one of system 2.
    EXPECT_EQ(records[0].qflx, 51);
    EXPECT_EQ(records[0].kind, QStringLiteral("ZC"));
    EXPECT_EQ(records[1].code, 13);
    EXPECT_DOUBLE_EQ(records[1].zcNum, 2);
    EXPECT_EQ(records[2].name, QStringLiteral("钢筋Φ10"));
    EXPECT_EQ(records[2].code, 0);  // no "-"
    EXPECT_EQ(records[3].code, 0);  // "-" as the first character
    EXPECT_EQ(records[3].qflx, 52);
    // Main materials go to ZCB alone; they add no resource records.
    EXPECT_TRUE(dmcj().empty());
}

// The number is what stands between the first dash and the next one, so 3-4 after the dash gives
// 3. Without a dash, with nothing behind it, or with the dash as first character, the result is 0.
TEST_F(ResourceDatabaseTest, MainMaterialNumberOfACode)
{
    EXPECT_EQ(materials::mainMaterialNumber(QStringLiteral("主材-12")), 12);
    EXPECT_EQ(materials::mainMaterialNumber(QStringLiteral("主材-3-4")), 3);
    EXPECT_EQ(materials::mainMaterialNumber(QStringLiteral("主材-")), 0);
    EXPECT_EQ(materials::mainMaterialNumber(QStringLiteral("-7")), 0);
    EXPECT_EQ(materials::mainMaterialNumber(QStringLiteral("主材12")), 0);
}

// The two norms of system 1 add up to 3 units. Resource 2 gets 3 * 1 = 3. The cement gets 3
// directly and 3 * 0.5 * 300 = 450 through the mix, summed in one record. System 2 yields 4 in a
// separate record.
TEST_F(ResourceDatabaseTest, SummaryGroupsByResourceCodeNumberSystemAndFeeClass)
{
    db1().resource(2, 102, QStringLiteral("AC"));
    db1().resource(20, 201, QStringLiteral("AC"));
    db1().resource(8001, 8001, QStringLiteral("BA"));
    db1().mix(8001, 20, 300);
    db1().line(10, 20, 1);      // the cement directly
    db1().line(10, 8001, 0.5);  // and through a mix
    db1().line(10, 2, 1);
    db2().resource(20, 201, QStringLiteral("AC"));
    db2().line(10, 20, 1);
    addNorm(10, QStringLiteral("2"));
    addNorm(10, QStringLiteral("1"));
    addRow(fb, SheetRowKind::Norm, 2, 10, QStringLiteral("4"));  // another system: its own record
    in.pricingMode = 2;                                          // fee class = system position
    ASSERT_TRUE(run().ok);
    db::Connection c;
    c.open(gccj());
    std::vector<std::tuple<long, long, double, long, QString>> rows;
    // Bak1 is a text column, so val() is needed to sort the fee classes as numbers.
    for (db::Recordset rs = c.query(QStringLiteral(
             "select CJID, SysCode, TotalNumber, QFLX, Bak1 from cjhz order by val(bak1),qflx,syscode"));
         !rs.eof(); rs.moveNext())
        rows.emplace_back(long(rs.integer(0)), long(rs.integer(1)), rs.number(2), long(rs.integer(3)), rs.text(4));
    // Three records also mean that the mix 8001 has none of its own: it appears only through its
    // cement.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::make_tuple(2L, 102L, 3.0, 1L, QStringLiteral("1")));
    EXPECT_EQ(rows[1], std::make_tuple(20L, 201L, 3.0 + 450.0, 1L, QStringLiteral("1")));
    EXPECT_EQ(rows[2], std::make_tuple(20L, 201L, 4.0, 2L, QStringLiteral("2")));
    // The comparison covers the order of the columns as well as their names, so a reordered
    // summary table fails here.
    EXPECT_EQ(c.fieldNames(QStringLiteral("CJHZ")),
              QStringList({QStringLiteral("CJID"), QStringLiteral("SysCode"), QStringLiteral("TotalNumber"),
                           QStringLiteral("HSCode"), QStringLiteral("Kind"), QStringLiteral("QFLX"),
                           QStringLiteral("Bak1")}));
}

// The previous database with one marker record.
class ReplacedDatabase : public ResourceDatabaseTest {
protected:
    // The first run makes the old database and its bytes are kept for comparison. The extra norm
    // matters: without it, a run that wrongly replaced the file could produce the same content and
    // go unnoticed. A failed assertion in here keeps the test body from running.
    void SetUp() override
    {
        ResourceDatabaseTest::SetUp();
        db1().resource(2, 102, QStringLiteral("AC"));
        db1().line(10, 2, 1);
        addNorm(10, QStringLiteral("3"));
        ASSERT_TRUE(run().ok);
        oldBytes = readAll(gccj());
        ASSERT_FALSE(oldBytes.isEmpty());
        addNorm(10, QStringLiteral("4"));  // a change the next run would record
    }
    // A file that cannot be opened gives an empty array. SetUp therefore asserts that the old
    // bytes are not empty, since two unreadable files would otherwise compare as equal.
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectOldDatabaseKept()
    {
        EXPECT_EQ(readAll(gccj()), oldBytes);
        // The folder may hold nothing but the database, hidden files included, so a half-built
        // database left behind by a failed run is noticed too.
        EXPECT_EQ(QDir(workFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GCCJ.mdb")});
    }
    QByteArray oldBytes;
};

TEST_F(ReplacedDatabase, SuccessfulRunReplacesTheDatabase)
{
    ASSERT_TRUE(run().ok);
    // Two norms with one resource line each give two records. The old database held one, so the
    // count proves that the file was replaced.
    EXPECT_EQ(dmcj().size(), 2u);
    EXPECT_EQ(QDir(workFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GCCJ.mdb")});
}

// The template already contains the summary table, so the run fails when it comes to make its own.
// The single message shows the same text as the returned error, and that text names the table.
TEST_F(ReplacedDatabase, TemplateHoldingTheSummaryFailsTheRunAndKeepsTheOldDatabase)
{
    const QString bad = dir.filePath(QStringLiteral("UserData/GCCJ.mdb"));
    QDir().mkpath(QFileInfo(bad).absolutePath());
    ASSERT_TRUE(QFile::copy(in.resourceTemplate, bad));
    {
        // The inner scope closes this connection before the run uses the file as its template.
        db::Connection c;
        c.open(bad);
        c.execute(QStringLiteral("CREATE TABLE CJHZ (CJID INTEGER)"));
    }
    in.resourceTemplate = bad;
    ui::RecordingResponder boxes;
    const auto result = run();
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].text, result.error);
    EXPECT_TRUE(result.error.contains(QStringLiteral("CJHZ"))) << result.error.toStdString();
    expectOldDatabaseKept();
}

TEST_F(ReplacedDatabase, MissingTemplateFailsTheRunAndKeepsTheOldDatabase)
{
    in.resourceTemplate = dir.filePath(QStringLiteral("UserData/none.mdb"));
    ui::RecordingResponder boxes;
    const auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(boxes.texts(), QStringList{result.error});
    expectOldDatabaseKept();
}

// The exception must not leave run(): its text becomes the error of the result and the one message
// shown. The throw comes at the first request for totals, which is made before the rows are
// walked.
TEST_F(ReplacedDatabase, FailingRetotalEndsTheRunBeforeAnythingIsWritten)
{
    in.retotal = [](materials::RetotalStage) { throw std::runtime_error("溢出"); };
    ui::RecordingResponder boxes;
    const auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("溢出"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("溢出")});
    expectOldDatabaseKept();
}

TEST_F(ReplacedDatabase, WrongPasswordFailsTheRunAndKeepsTheOldDatabase)
{
    const QString locked = dir.filePath(QStringLiteral("UserData/GCCJ.mdb"));
    QDir().mkpath(QFileInfo(locked).absolutePath());
    ASSERT_TRUE(QFile::copy(in.resourceTemplate, locked));
    {
        db::Connection c;
        c.open(locked);
        c.setPassword(QStringLiteral("secret"));
    }
    in.resourceTemplate = locked;
    ui::RecordingResponder boxes;
    EXPECT_FALSE(run().ok);
    EXPECT_EQ(boxes.requests().size(), 1);
    // This check has to precede the second run, which succeeds and replaces the old file.
    expectOldDatabaseKept();
    // With the right password the same template works, and the new database opens with that
    // password too.
    in.password = QStringLiteral("secret");
    EXPECT_TRUE(run().ok);
    db::Connection c;
    EXPECT_NO_THROW(c.open(gccj(), QStringLiteral("secret")));
}

}  // namespace

namespace {

// The summary made while the records are written is what the summary statement makes of them.
TEST(ResourceDatabaseSummary, EqualsTheGroupByOfTheRecords)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("GCCJ.mdb"));
    // The template comes from the reference data folder named by the environment variable; the
    // target lies in a temporary folder and does not exist yet.
    materials::ResourceDatabase database(
        target, qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb"), QString());
    // The calls follow a fixed order: begin(), then the records, then finish(). The target is
    // opened for reading only after finish().
    database.begin();
    // More records than one block, fee classes whose text order differs from their numeric order.
    const long classes[] = {0, 4, 12, 2, 1};
    // The factor 37 shares no divisor with 23, so all 23 resource ids occur. The system code is
    // normally the id plus 99, but every 101st record gets one more: record 101 has id 12 with
    // code 112 instead of 111. One id thus falls into groups of different codes, which the summary
    // must keep apart.
    for (int i = 0; i < 1234; ++i)
        database.addDMCJ(1 + (i * 37) % 23, 100 + (i * 37) % 23 + (i % 101 == 0), 0.1 * (i % 17) + 1e-3 * i,
                         1 + i % 2, i / 7, i % 13 == 0 ? i % 3 : 0, classes[i % 5], 2 + i % 2);
    // The total of a resource is available while the database is still being built, and it spans
    // norm systems, rows and fee classes. The lambda adds the same values in the same order, so
    // rounding does not separate the two sums.
    EXPECT_DOUBLE_EQ(*database.analysedTotal(1), [] {
        double t = 0;
        for (int i = 0; i < 1234; ++i)
            if (1 + (i * 37) % 23 == 1)
                t += 0.1 * (i % 17) + 1e-3 * i;
        return t;
    }());
    // The ids run from 1 to 23. A resource without records gives an empty result, not a total of
    // zero.
    EXPECT_FALSE(database.analysedTotal(99));
    database.finish();

    db::Connection c;
    c.open(target);
    EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM DMCJ")).integer(0), 1234);
    EXPECT_EQ(c.query(QStringLiteral("SELECT max(ID) FROM DMCJ")).integer(0), 1234);
    // Each record as it was added, in the order added, each field stored as its kind.
    EXPECT_EQ(c.query(QStringLiteral("SELECT count(DISTINCT typeof(CJID) || typeof(SysCode) || typeof(Number) || typeof(QFLX)"
                                     " || typeof(DMXH) || typeof(HSCode) || typeof(Bak1) || typeof(TabXH)) FROM DMCJ"))
                  .integer(0),
              1);
    // The check above found a single combination of types, so reading the first record speaks for
    // all of them. Bak1 must be text although it holds a number, and Number must be real even
    // where the value is 0, as in the first record.
    EXPECT_EQ(c.query(QStringLiteral("SELECT typeof(CJID) || typeof(SysCode) || typeof(Number) || typeof(QFLX) || typeof(DMXH)"
                                     " || typeof(HSCode) || typeof(Bak1) || typeof(TabXH) FROM DMCJ"))
                  .text(0),
              QStringLiteral("integerintegerrealintegerintegerintegertextinteger"));
    int at = 0;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH FROM DMCJ ORDER BY ID"));
         !rs.eof(); rs.moveNext(), ++at) {
        const int i = at;
        ASSERT_EQ(rs.integer(0), 1 + (i * 37) % 23) << i;
        ASSERT_EQ(rs.integer(1), 100 + (i * 37) % 23 + (i % 101 == 0)) << i;
        // The stored number must come back exactly, with no tolerance. The summary totals below
        // get one, because their sums may be formed in another order.
        ASSERT_EQ(rs.number(2), 0.1 * (i % 17) + 1e-3 * i) << i;
        ASSERT_EQ(rs.integer(3), 1 + i % 2) << i;
        ASSERT_EQ(rs.integer(4), i / 7) << i;
        ASSERT_EQ(rs.integer(5), i % 13 == 0 ? i % 3 : 0) << i;
        ASSERT_EQ(rs.text(6), QString::number(classes[i % 5])) << i;
        ASSERT_EQ(rs.integer(7), 2 + i % 2) << i;
    }
    // Without this count, a recordset that ended early would pass the loop.
    EXPECT_EQ(at, 1234);
    // The two results are compared row by row, so the summary has to be written in the order in
    // which the grouping statement delivers its groups. Rowid shows the order of writing.
    db::Recordset mine = c.query(QStringLiteral("SELECT * FROM CJHZ ORDER BY rowid"));
    db::Recordset statement = c.query(QStringLiteral(
        "SELECT CJID, SysCode,Sum(Number) AS TotalNumber,HSCode, Kind, QFLX, Bak1 From DMCJ "
        "GROUP BY DMCJ.CJID,dmcj.syscode, DMCJ.Kind,DMCJ.HSCode,DMCJ.QFLX,DMCJ.Bak1"));
    int groups = 0;
    for (; !statement.eof(); statement.moveNext(), mine.moveNext(), ++groups) {
        ASSERT_FALSE(mine.eof());
        for (const char* field : {"CJID", "SysCode", "HSCode", "QFLX"})
            EXPECT_EQ(mine.integer(QString::fromLatin1(field)), statement.integer(QString::fromLatin1(field)))
                << field << " group " << groups;
        EXPECT_EQ(mine.text(QStringLiteral("Bak1")), statement.text(QStringLiteral("Bak1"))) << groups;
        // addDMCJ() takes no kind, so the column stays null. Nulls fall into one group in SQL,
        // which means that Kind does not split the records any further.
        EXPECT_TRUE(mine.isNull(QStringLiteral("Kind")));
        EXPECT_NEAR(mine.number(QStringLiteral("TotalNumber")), statement.number(QStringLiteral("TotalNumber")), 1e-9);
    }
    EXPECT_TRUE(mine.eof());
    // The loop runs on the statement's rows and would pass with none, so a minimum number of
    // groups is required.
    EXPECT_GT(groups, 100);
}

}  // namespace
