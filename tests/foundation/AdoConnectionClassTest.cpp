/*
 * Runs the connection wrapper against two database files that the fixture creates for each test in
 * its own temporary folder, one without a password and one with. The tests follow the wrapper from
 * its closed start through an open, a reopen on the other file and failed opens. Each file holds a
 * single row with a different name, so reading that row back shows which file is really open.
 * Failures are turned into returned error values, which lets one loop check a whole table of them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"

namespace {

class AdoConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        plain = dir.filePath("BillMain.mdb");
        locked = dir.filePath("GCCJ.mdb");
        makeDatabase(plain, {}, QStringLiteral("主库"));
        makeDatabase(locked, QStringLiteral("mofan"), QStringLiteral("工程"));
    }

    static void makeDatabase(const QString& path, const QString& password, const QString& name)
    {
        db::Connection c;
        c.open(path, password, db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(QStringLiteral("CREATE TABLE Info (Name TEXT)"));
        c.execute(QStringLiteral("INSERT INTO Info VALUES (?)"), {name});
    }

    static AppError openError(AdoConnectionClass& conn, const QString& path, const QString& password)
    {
        try {
            conn.OpenAccess(path, password);
        } catch (const AppError& e) {
            return e;
        }
        // Number 0 marks an open that did not raise. The caller's check for -2147221503 then fails
        // with a readable description.
        return AppError(0, QString(), QStringLiteral("(no error)"));
    }

    QTemporaryDir dir;
    QString plain, locked;
};

TEST_F(AdoConnection, NewInstanceHoldsAClosedConnection)
{
    AdoConnectionClass conn;
    EXPECT_EQ(conn.State(), 0);
    EXPECT_EQ(conn.Connection().state(), 0);
    EXPECT_TRUE(conn.ConnectionString().isEmpty());
    try {
        conn.Connection().query(QStringLiteral("SELECT * FROM Info"));
        // Without this line the test would pass silently if the closed connection accepted the
        // query.
        ADD_FAILURE() << "a query on a closed connection ran";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("对象关闭时，不允许操作。"));
    }
}

TEST_F(AdoConnection, OpensAndReopens)
{
    AdoConnectionClass conn;
    EXPECT_TRUE(conn.OpenAccess(plain, {}));
    EXPECT_EQ(conn.State(), 1);
    // The column was created as Name and is asked for as "name", so the lookup must ignore case.
    EXPECT_EQ(conn.Connection().query(QStringLiteral("SELECT Name FROM Info")).text("name"), QStringLiteral("主库"));
    EXPECT_EQ(conn.ConnectionString(), QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + plain);

    EXPECT_TRUE(conn.OpenAccess(locked, QStringLiteral("mofan")));
    EXPECT_EQ(conn.Connection().query(QStringLiteral("SELECT Name FROM Info")).text(0), QStringLiteral("工程"));
    // The mask is six asterisks for a five-letter password, so it does not follow the password's
    // length.
    EXPECT_EQ(conn.ConnectionString(), QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + locked +
                                           QStringLiteral(";Jet OLEDB:Database Password=******"));
    EXPECT_FALSE(conn.ConnectionString().contains(QLatin1String("mofan")));
}

TEST_F(AdoConnection, FailedOpenRaisesAndLeavesTheConnectionClosed)
{
    const QString missing = dir.filePath("none.mdb");
    const struct {
        QString path, password, description;
    } cases[] = {
        {locked, QStringLiteral("wrong"), QStringLiteral("无效的密码。")},
        {locked, QString(), QStringLiteral("无效的密码。")},
        {plain, QStringLiteral("mofan"), QStringLiteral("无效的密码。")},
        {missing, QString(), QStringLiteral("找不到文件“%1”。").arg(missing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " / " + c.password.toStdString());
        AdoConnectionClass conn;
        conn.OpenAccess(plain, {});  // an open connection is closed first
        const AppError e = openError(conn, c.path, c.password);
        EXPECT_EQ(e.number(), -2147221503L);
        // The cast keeps the low 32 bits: 4294967296 - 2147221503 = 2147745793, which is
        // 0x80040001.
        EXPECT_EQ(static_cast<quint32>(e.number()), 0x80040001u);
        EXPECT_EQ(e.source(), QStringLiteral("AdoConnectionClass"));
        EXPECT_EQ(e.description(), c.description);
        // The plain database was opened just before, so state 0 shows that a failed open does not
        // fall back to the earlier connection.
        EXPECT_EQ(conn.State(), 0);
        EXPECT_FALSE(conn.Connection().isOpen());
    }
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
