/*
 * Runs the numbered commands that append regional prices and fee rows to a norm-system database,
 * and checks both the count they report and the rows they leave. Each test gets its own database
 * file, seeded by the fixture, and reads the result back as joined text so that whole tables
 * compare in one step. Most calls work on the fixture's open connection. The last two tests also
 * reach the commands by file path and by the stored setting; they close that connection first, and
 * the final one opens the file again to count what was written.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "legacy/library/RegionalMaintenance.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/Registry.h"
#include "platform/ui/RecordingResponder.h"

namespace {

// A std::string compares directly with a literal and is printed as readable text when an
// expectation fails.
std::string s(const QString& text)
{
    return text.toStdString();
}

// A norm-system database with the other data set's SD_ tables: regions A1 and A2 of family A,
// Z1 of Z (also in DQA's codes: A2 is in both), F1 of F.
class Maintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, and googletest then skips the test body, so no test
        // runs against a database that was not made.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("norm.mdb"));
        norm.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        // The rows give each join something to double or to leave out: norms 2 and 3 share HMID 7,
        // norm 1 has none, SD_DMDJ holds a norm 99 that D_DM lacks, and market price row 12 has a
        // NULL code. The D_CJDJ and D_DMDJ targets and FY_FY start empty, so whatever is read from
        // them was appended.
        norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DM (ID INTEGER, HMID INTEGER);
INSERT INTO D_DM VALUES (1, NULL);
INSERT INTO D_DM VALUES (2, 7);
INSERT INTO D_DM VALUES (3, 7);
CREATE TABLE DQA (Code TEXT, CoreCode TEXT);
INSERT INTO DQA VALUES ('A1', 'A1');
INSERT INTO DQA VALUES ('A', 'A2');
CREATE TABLE DQZ (CoreCode TEXT);
INSERT INTO DQZ VALUES ('A2');
CREATE TABLE DQF (CoreCode TEXT);
INSERT INTO DQF VALUES ('F1');
CREATE TABLE D_CJSJA (MateID INTEGER, RialtoPrice REAL, CoreCode TEXT);
INSERT INTO D_CJSJA VALUES (10, 1.5, 'A');
INSERT INTO D_CJSJA VALUES (11, 2.5, 'A');
INSERT INTO D_CJSJA VALUES (12, 9, NULL);
CREATE TABLE D_CJDJA (MateID INTEGER, CorePrice REAL, CoreCode TEXT);
CREATE TABLE D_CJDJZ (MateID INTEGER, CorePrice REAL, CoreCode TEXT);
CREATE TABLE D_CJDJF (MateID INTEGER, CorePrice REAL, CoreCode TEXT);
CREATE TABLE SD_CJDJ (MateID INTEGER, CorePrice REAL, CoreCode TEXT);
INSERT INTO SD_CJDJ VALUES (10, 3, 'A1');
INSERT INTO SD_CJDJ VALUES (10, 4, 'A2');
INSERT INTO SD_CJDJ VALUES (11, 5, 'A2');
CREATE TABLE SD_CJDJF (MateID INTEGER, CorePrice REAL, CoreCode TEXT);
INSERT INTO SD_CJDJF VALUES (10, 6, 'F1');
CREATE TABLE D_DMDJA (DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
CREATE TABLE D_DMDJZ (DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
CREATE TABLE D_DMDJF (DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
CREATE TABLE SD_DMDJ (DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
INSERT INTO SD_DMDJ VALUES (1, 100, 50, 10, 40, 50, 'A1');
INSERT INTO SD_DMDJ VALUES (99, 1, 1, 1, 1, 1, 'A1');
CREATE TABLE SD_DMDJF (DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
INSERT INTO SD_DMDJF VALUES (1, 200, 1, 2, 3, 4, 'F1');
CREATE TABLE SD_HMDJ (HMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
INSERT INTO SD_HMDJ VALUES (7, 70, 7, 0, 63, 7, 'A2');
CREATE TABLE SD_HMDJF (HMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT);
CREATE TABLE FY_FY (Code TEXT, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, ColName TEXT, FLCode TEXT, AreaCode TEXT);
CREATE TABLE SD_FY (Code TEXT, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, ColName TEXT, FLCode TEXT, AreaCode TEXT);
INSERT INTO SD_FY VALUES ('1', '直接费', 100, '', 'A', 'ZJF', '01', 'A1');
CREATE TABLE SD_FYF (Code TEXT, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, ColName TEXT, FLCode TEXT, AreaCode TEXT);
INSERT INTO SD_FYF VALUES ('1', '直接费', 90, '', 'A', 'ZJF', '01', 'F1');
)"));
    }

    // The rows of a table as "field|field|..." in table order.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        // The recordset goes out of scope with the loop, before the caller's next DELETE, DROP or
        // close on the same connection.
        for (db::Recordset rs = norm.query(sql); !rs.eof(); rs.moveNext()) {
            QStringList fields;
            // NULL becomes the word null, which keeps it apart from an empty text, as in the
            // Description field of the fee rows.
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << (rs.isNull(i) ? QStringLiteral("null") : rs.text(i));
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    // Members are destroyed in reverse order: the connection goes first, and only then does dir
    // delete the folder that holds its file. Keep norm below dir.
    QTemporaryDir dir;
    QString path;
    db::Connection norm;
};

TEST_F(Maintenance, EachCommandAppendsItsFamiliesRowsRegionByRegion)
{
    // The count covers all target tables together. For command 2, DQA lists A1 and A2 and takes 3
    // rows of SD_CJDJ, DQZ lists A2 and takes 2, DQF lists F1 and takes 1 row of SD_CJDJF: 6. For
    // command 1, two rows coded A times two codes in DQA make 4.
    const struct {
        int command;
        long long appended;
        // The letter in front of each row names its table, since UNION ALL would otherwise merge
        // equal rows of A and Z beyond telling apart. The filter rowid > 3 skips the three seeded
        // market prices.
        const char* sql;
        QStringList expected;
    } cases[] = {
        // Region A's market prices under every code of DQA (its Code field), A itself included;
        // the row that had no code keeps none.
        {1, 4, "SELECT MateID, RialtoPrice, CoreCode FROM D_CJSJA WHERE rowid > 3",
         {"10|1.5|A1", "11|2.5|A1", "10|1.5|A", "11|2.5|A"}},
        {2, 6, "SELECT 'A', * FROM D_CJDJA UNION ALL SELECT 'Z', * FROM D_CJDJZ UNION ALL SELECT 'F', * FROM D_CJDJF",
         {"A|10|3|A1", "A|10|4|A2", "A|11|5|A2", "Z|10|4|A2", "Z|11|5|A2", "F|10|6|F1"}},
        // Only norms of D_DM: the source row of norm 99 is not copied.
        {3, 2, "SELECT 'A', * FROM D_DMDJA UNION ALL SELECT 'F', * FROM D_DMDJF UNION ALL SELECT 'Z', * FROM D_DMDJZ",
         {"A|1|100|50|10|40|50|A1", "F|1|200|1|2|3|4|F1"}},
        // One source row of HMID 7, copied for both norms that share it, into A and Z.
        {4, 4, "SELECT 'A', * FROM D_DMDJA UNION ALL SELECT 'Z', * FROM D_DMDJZ",
         {"A|2|70|7|0|63|7|A2", "A|3|70|7|0|63|7|A2", "Z|2|70|7|0|63|7|A2", "Z|3|70|7|0|63|7|A2"}},
        {5, 2, "SELECT * FROM FY_FY", {"1|直接费|100||A|ZJF|01|A1", "1|直接费|90||A|ZJF|01|F1"}},
    };
    for (const auto& c : cases) {
        const legacy::MaintenanceResult r = legacy::RunMaintenanceCommand(norm, c.command);
        EXPECT_TRUE(r.ok) << c.command << s(r.error);
        EXPECT_EQ(r.appended, c.appended) << c.command;
        EXPECT_EQ(rows(QString::fromLatin1(c.sql)), c.expected) << c.command;
        // Commands 3 and 4 write to the same two tables. Without emptying them, command 4 would
        // also find the A1 row of command 3. D_DMDJF can stay filled, as no later query reads it.
        norm.execute(QStringLiteral("DELETE FROM D_DMDJA"));
        norm.execute(QStringLiteral("DELETE FROM D_DMDJZ"));
    }
    // One single row also shows that the price without a code was not copied for any region.
    EXPECT_EQ(rows(QStringLiteral("SELECT CoreCode FROM D_CJSJA WHERE MateID=12")), QStringList{"null"});
}

TEST_F(Maintenance, RunningAgainAppendsAgainAndAnEmptyRegionListAppendsNothing)
{
    norm.execute(QStringLiteral("DELETE FROM DQZ"));
    // With DQZ empty, family A still gives 3 rows and F gives 1. The second run finds the same
    // sources and does not look for rows already there, so D_CJDJA ends with 3 + 3 = 6.
    EXPECT_EQ(legacy::RunMaintenanceCommand(norm, 2).appended, 4);
    EXPECT_EQ(legacy::RunMaintenanceCommand(norm, 2).appended, 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM D_CJDJA")), QStringList{"6"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM D_CJDJZ")), QStringList{"0"});
}

TEST_F(Maintenance, AMissingTableOrDatabaseIsNamedAndNothingIsAppended)
{
    // The dropped table is the source of family F alone, yet family A's target must stay empty as
    // well.
    norm.execute(QStringLiteral("DROP TABLE SD_CJDJF"));
    legacy::MaintenanceResult r = legacy::RunMaintenanceCommand(norm, 2);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(s(r.error), "维护数据库中没有表 SD_CJDJF，未追加任何数据。");
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM D_CJDJA")), QStringList{"0"});

    // A failure in the middle takes back the regions appended before it.
    norm.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON D_DMDJF BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    r = legacy::RunMaintenanceCommand(norm, 3);
    EXPECT_FALSE(r.ok);
    // Only the trigger's own word is looked for, so the database's reason has to reach the caller,
    // whatever text surrounds it.
    EXPECT_NE(r.error.indexOf(QStringLiteral("refused")), -1) << s(r.error);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM D_DMDJA")), QStringList{"0"});
    norm.close();

    EXPECT_EQ(s(legacy::RunMaintenanceCommand(QString(), QString(), 2).error),
              "没有设置维护数据库（MaintenanceDbPath），未追加任何数据。");
    EXPECT_NE(legacy::RunMaintenanceCommand(dir.filePath(QStringLiteral("none.mdb")), QString(), 2).error.indexOf(
                  QStringLiteral("找不到维护数据库")),
              -1);
    // This file exists and opens but has none of the norm tables, which must be told apart from a
    // path with no file.
    db::Connection other;
    other.open(dir.filePath(QStringLiteral("other.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
    other.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER);"));
    other.close();
    EXPECT_NE(legacy::RunMaintenanceCommand(dir.filePath(QStringLiteral("other.mdb")), QString(), 2).error.indexOf(
                  QStringLiteral("不是定额库")),
              -1);
    // Command 5 uses only the FY tables, which neither the dropped table nor the trigger touches,
    // so it succeeds on the altered database.
    EXPECT_TRUE(legacy::RunMaintenanceCommand(path, QString(), 5).ok);
}

TEST_F(Maintenance, TheButtonsCommandReadsTheSettingAndShowsOnlyAFailure)
{
    sys::registry::setFile(dir.filePath(QStringLiteral("registry.ini")));
    ui::RecordingResponder boxes;
    norm.close();
    // No path has been stored in the new settings file yet, so this call must end in exactly one
    // warning.
    legacy::RunMaintenanceCommandFromSetting(5);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    ASSERT_TRUE(legacy::SetMaintenanceDbPath(path));
    EXPECT_EQ(s(legacy::MaintenanceDbPath()), s(path));
    legacy::RunMaintenanceCommandFromSetting(5);
    // The count is still that of the first call: a successful run shows no box.
    EXPECT_EQ(boxes.requests().size(), 1);
    norm.open(path);
    // Two rows are the yield of one run, so the call without a path wrote nothing here.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM FY_FY")), QStringList{"2"});
    sys::registry::setFile(QString());
}

}  // namespace
