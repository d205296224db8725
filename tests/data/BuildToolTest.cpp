// The build tool turns a source folder into a database, reports errors with file and line, and never
// leaves a half-built database behind.
#include "RefDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the build tool as a separate process on small source folders and judges it by its exit
// code, its error text and the database it leaves. The fixture gives each test a temporary folder
// of its own, with the inputs under src and the result in out.db. A test writes its files, calls
// run() and then reads the result through query(). Files stay in src from one run to the next
// within a test, so a later run sees the earlier files unless they are overwritten or removed.
struct ToolRun {
    // Stays -1 for a run that crashed, which matches neither the 0 nor the 1 the tests expect.
    int exitCode = -1;
    QString errors;
};

class BuildTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("src")));
    }

    // Writing the same name again replaces the file. The assertion returns from this helper only,
    // so the calling test goes on after a failure. The file is flushed and closed when f goes out
    // of scope, before the tool can be started.
    void write(const QString& name, const QByteArray& content)
    {
        QFile f(QDir(dir_.path()).filePath(QStringLiteral("src/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QString output() const { return QDir(dir_.path()).filePath(QStringLiteral("out.db")); }
    QString source() const { return QDir(dir_.path()).filePath(QStringLiteral("src")); }

    ToolRun run(const QStringList& extra = {})
    {
        QProcess p;
        p.start(QStringLiteral(MOFAN_BUILD_REFDB_EXE), QStringList{output(), source()} + extra);
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

    // Rows of a query on the built database, each row's values joined by "|", NULL shown as "<null>".
    QStringList query(const QString& sql)
    {
        sqlite3* db = nullptr;
        QStringList out;
        // Without the create flag a missing out.db is an error here, not a new empty database.
        if (sqlite3_open_v2(output().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open the built database";
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // too; closing null does nothing.
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* stmt = nullptr;
        // After a failed prepare stmt stays null, so the loop is skipped and finalizing it does
        // nothing.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            // The type is asked before the text, since reading the text may convert the value and
            // leave its type undefined. Numbers appear as SQLite writes them: a REAL 3 gives
            // "3.0".
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row << (sqlite3_column_type(stmt, c) == SQLITE_NULL ? QStringLiteral("<null>")
                                                                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            out << row.join(u'|');
        }
        // The statement goes first: sqlite3_close refuses a connection that still has one open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    bool leftoverTemporary() const { return QFileInfo::exists(output() + QStringLiteral(".tmp")); }

    QTemporaryDir dir_;
};

// The tests lean on the column types: TEXT keeps the leading zero of "010101001", REAL turns 3
// into 3.0, and the integer primary key rejects a repeated ID.
const QByteArray kSchema =
    "-- a table per kind of value\n"
    "CREATE TABLE Item (ID INTEGER PRIMARY KEY, Code TEXT COLLATE NOCASE, Price REAL, Note TEXT COLLATE NOCASE);\n"
    "CREATE TABLE Other (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE);\n";

}  // namespace

TEST_F(BuildTool, BuildsSchemaThenContentFilesInNameOrder)
{
    write(QStringLiteral("schema.sql"), kSchema);
    // "10-" runs before "20-": the second file sees the rows of the first.
    write(QStringLiteral("10-Item.csv"), "ID,Code,Price,Note\n1,010101001,12.5,平整场地\n");
    write(QStringLiteral("20-more.sql"), "INSERT INTO Other (ID, Name) SELECT ID, Note FROM Item;\n");
    const ToolRun r = run();
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT ID, Code, Price, Note FROM Item")), QStringList{QStringLiteral("1|010101001|12.5|平整场地")});
    EXPECT_EQ(query(QStringLiteral("SELECT Name FROM Other")), QStringList{QStringLiteral("平整场地")});
    EXPECT_FALSE(leftoverTemporary());
}

TEST_F(BuildTool, ReadsQuotedFieldsAndTellsNullFromEmptyText)
{
    write(QStringLiteral("schema.sql"), kSchema);
    // Starts with a UTF-8 byte order mark and mixes CRLF with a final bare LF. In row 1 the empty
    // Price is NULL and doubled quotes become one; in row 2 the quoted empty Code is empty text
    // and the line break stays in Note. The blank line gives no row.
    write(QStringLiteral("05-Item.csv"),
          "\xEF\xBB\xBFID,Code,Price,Note\r\n"
          "1,\"a,b\",,\"say \"\"hi\"\"\"\r\n"
          "2,\"\",3,\"two\nlines\"\r\n"
          "\r\n"
          "3,x,-1e2,\n");
    const ToolRun r = run();
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT ID, Code, Price, Note, typeof(Price) FROM Item ORDER BY ID")),
              (QStringList{QStringLiteral("1|a,b|<null>|say \"hi\"|null"), QStringLiteral("2||3.0|two\nlines|real"),
                           QStringLiteral("3|x|-100.0|<null>|real")}));
    // A code of digits stays text with its leading zero.
    write(QStringLiteral("06-Other.csv"), "ID,Name\n7,007\n");
    // 05-Item.csv is still in src and out.db exists already, so this passes only if the tool
    // builds afresh: IDs 1 to 3 would clash in the old table.
    ASSERT_EQ(run().exitCode, 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Name, typeof(Name) FROM Other")), QStringList{QStringLiteral("007|text")});
}

TEST_F(BuildTool, ReportsErrorsWithFileAndLine)
{
    struct Case {
        const char* file;
        QByteArray content;
        const char* where;    // expected "file:line"
        const char* message;  // part of the message
    };
    const Case cases[] = {
        {"20-bad.sql", "INSERT INTO Item (ID) VALUES (1);\n\n-- comment\nINSERT INTO Nowhere VALUES (1);\n", "20-bad.sql:4:", "Nowhere"},
        {"20-bad.sql", "INSERT INTO Item (ID) VALUES (1);\nINSERT INTO Item (ID) VALUES (1);\n", "20-bad.sql:2:", "UNIQUE"},
        {"20-bad.sql", "INSERT INTO Item (ID)\n  VALUES (1,\n 2);\n", "20-bad.sql:", "values"},
        {"20-Item.csv", "ID,Code\n1,a\n2,b,c\n", "20-Item.csv:3:", "expected 2 fields"},
        {"20-Item.csv", "ID,Price\n1,1.5\n2,abc\n", "20-Item.csv:3:", "Price"},
        {"20-Item.csv", "ID,Code\n1.5,a\n", "20-Item.csv:2:", "ID"},
        {"20-Item.csv", "ID,Missing\n1,a\n", "20-Item.csv:1:", "Missing"},
        {"20-Item.csv", "ID,Code\n1,\"open\n2,b\n", "20-Item.csv:2:", "not closed"},
        {"20-Item.csv", "ID,Code\n1,a\"b\n", "20-Item.csv:2:", "quote"},
        {"20-Nowhere.csv", "ID\n1\n", "20-Nowhere.csv:1:", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // The folder is emptied so that a bad file of an earlier case, under another name, cannot
        // cause this case's error.
        QDir(source()).removeRecursively();
        QDir(dir_.path()).mkdir(QStringLiteral("src"));
        write(QStringLiteral("schema.sql"), kSchema);
        write(QString::fromLatin1(c.file), c.content);
        const ToolRun r = run();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(QString::fromLatin1(c.where))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QString::fromLatin1(c.message), Qt::CaseInsensitive)) << r.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output()));
        EXPECT_FALSE(leftoverTemporary());
    }
}

TEST_F(BuildTool, AFailedBuildLeavesThePreviousDatabaseUntouched)
{
    write(QStringLiteral("schema.sql"), kSchema);
    write(QStringLiteral("10-Item.csv"), "ID,Code\n1,old\n");
    ASSERT_EQ(run().exitCode, 0);
    // The row "3" lacks a field and comes after two good rows, so rows already read must not reach
    // out.db either.
    write(QStringLiteral("10-Item.csv"), "ID,Code\n1,new\n2,new\n3\n");
    EXPECT_EQ(run().exitCode, 1);
    EXPECT_EQ(query(QStringLiteral("SELECT Code FROM Item")), QStringList{QStringLiteral("old")});
    EXPECT_FALSE(leftoverTemporary());
    // A good build then replaces it whole.
    write(QStringLiteral("10-Item.csv"), "ID,Code\n1,new\n");
    ASSERT_EQ(run().exitCode, 0);
    EXPECT_EQ(query(QStringLiteral("SELECT Code FROM Item")), QStringList{QStringLiteral("new")});
}

TEST_F(BuildTool, AFolderWithoutSchemaIsAnError)
{
    write(QStringLiteral("10-Item.csv"), "ID\n1\n");
    const ToolRun r = run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("schema.sql"))) << r.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output()));
}

TEST_F(BuildTool, ReadsFromTheDatabasesNamedInAttachList)
{
    // A database already built in the reference set, read by the content statements.
    write(QStringLiteral("schema.sql"), kSchema);
    write(QStringLiteral("10-Item.csv"), "ID,Code\n1,A1-1-1\n2,A1-1-2\n");
    ASSERT_EQ(run().exitCode, 0);
    const QString refdata = QDir(dir_.path()).filePath(QStringLiteral("refdata"));
    ASSERT_TRUE(QDir().mkpath(refdata + QStringLiteral("/SysData")));
    // Moving the file also clears out.db, so the next run starts without a previous result.
    ASSERT_TRUE(QFile::rename(output(), refdata + QStringLiteral("/SysData/基础.mdb")));

    // Only a header, so the new Item table is empty and the rows found in Other must come from
    // NB.Item.
    write(QStringLiteral("10-Item.csv"), "ID,Code\n");
    // Each entry is a schema name, used as the prefix in NB.Item, and a path below the folder
    // passed to run(). The comment and the blank line are passed over.
    write(QStringLiteral("attach.txt"), "# the norms\n\nNB SysData/基础.mdb\n");
    write(QStringLiteral("20-copy.sql"), "INSERT INTO Other (ID, Name) SELECT ID, Code FROM NB.Item ORDER BY ID;\n");
    ToolRun r = run({refdata});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT Name FROM Other ORDER BY ID")), (QStringList{QStringLiteral("A1-1-1"), QStringLiteral("A1-1-2")}));

    // A database that is not there is an error of the list's line, and is not created.
    write(QStringLiteral("attach.txt"), "# the norms\nNB SysData/基础.mdb\nXX SysData/Missing.mdb\n");
    // A failed build keeps an existing database, so the good one must go before its absence can be
    // checked.
    QFile::remove(output());
    r = run({refdata});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("attach.txt:3:"))) << r.errors.toStdString();
    // SQLite by default creates a missing file when it attaches it, which would leave an empty
    // Missing.mdb in the reference set.
    EXPECT_FALSE(QFileInfo::exists(refdata + QStringLiteral("/SysData/Missing.mdb")));
    EXPECT_FALSE(QFileInfo::exists(output()));
}
