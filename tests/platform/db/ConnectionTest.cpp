#include <gtest/gtest.h>

#include <limits>

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/PasswordHash.h"

namespace {

using db::Connection;

class DbConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.mdb");
        conn.open(path, {}, Connection::OpenMode::CreateIfMissing);
        conn.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode LONG, Code TEXT(20), Name TEXT(50), Price DOUBLE);"
            "INSERT INTO D_CJ (SysCode, Code, Name, Price) VALUES (1, 'AA001', '综合工日', 95.5);"
            "INSERT INTO D_CJ (SysCode, Code, Name, Price) VALUES (2, 'ac002', '水泥 32.5', 0.36);"
            "INSERT INTO D_CJ (SysCode, Code, Name, Price) VALUES (3, 'AC003', '中砂', NULL);"));
    }

    long long count(const QString& table)
    {
        return conn.query(QStringLiteral("SELECT count(*) FROM ") + table).integer(0);
    }

    QTemporaryDir dir;
    QString path;
    Connection conn;
};

template <typename F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

TEST_F(DbConnection, ReadsRowsForwardByNameOrIndex)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM D_CJ WHERE SysCode >= ? ORDER BY SysCode"), {2});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.fieldName(3), QStringLiteral("Name"));
    EXPECT_EQ(rs.text("name"), QStringLiteral("水泥 32.5"));
    EXPECT_EQ(rs.value("SYSCODE"), QVariant(qlonglong(2)));
    EXPECT_DOUBLE_EQ(rs.number(4), 0.36);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("nothing")), -1);
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("Price"));
    EXPECT_FALSE(rs.value("Price").isValid());
    EXPECT_EQ(rs.text("Price"), QString());
    EXPECT_EQ(rs.number("Price"), 0.0);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.value(0); }), QStringLiteral("无当前记录。"));
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), QStringLiteral("无当前记录。"));
}

// A name finds the last field of that name whatever the case, both in the spelling the result
// gives and in any other.
TEST_F(DbConnection, NamesFindTheLastFieldOfThatNameInAnyCase)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT 1 AS Price, 2 AS Code, 3 AS PRICE, 4 AS price, 5 AS Name"));
    const std::pair<const char*, int> cases[] = {
        {"Price", 3}, {"PRICE", 3}, {"price", 3}, {"pRiCe", 3}, {"Code", 1}, {"code", 1}, {"NAME", 4}, {"Nam", -1},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(rs.fieldIndex(QString::fromLatin1(name)), index) << name;
        if (index >= 0) {
            EXPECT_EQ(rs.integer(QString::fromLatin1(name)), index + 1) << name;
        }
    }
}

TEST_F(DbConnection, UnknownFieldFails)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT Name FROM D_CJ"));
    EXPECT_EQ(errorOf([&] { rs.text("Price"); }), QStringLiteral("在对应所需名称或序数的集合中，未找到项目。"));
    EXPECT_EQ(errorOf([&] { rs.value(3); }), QStringLiteral("在对应所需名称或序数的集合中，未找到项目。"));
}

TEST_F(DbConnection, RecordCountKeepsThePlace)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT SysCode FROM D_CJ ORDER BY SysCode"));
    rs.moveNext();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.integer(0), 2);
    rs.moveNext();
    EXPECT_EQ(rs.integer(0), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT * FROM D_CJ WHERE 0")).recordCount(), 0);
}

TEST_F(DbConnection, DuplicateNamesAddressTheLastField)
{
    conn.executeScript(QStringLiteral("CREATE TABLE P (MateID LONG, CorePrice DOUBLE, CoreCode TEXT);"
                                      "INSERT INTO P VALUES (1, 10, 'Z'), (1, 12, '0531');"));
    db::Recordset rs = conn.query(
        QStringLiteral(
            "SELECT * FROM D_CJ LEFT JOIN (SELECT * FROM P WHERE CoreCode=?) AS CoreZ ON D_CJ.ID=CoreZ.MateID "
            "LEFT JOIN (SELECT * FROM P WHERE CoreCode=?) AS Core ON D_CJ.ID=Core.MateID WHERE D_CJ.ID=?"),
        {"Z", "0531", 1});
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 12);
    EXPECT_EQ(rs.text("CoreCode"), QStringLiteral("0531"));
}

TEST_F(DbConnection, ValuesFromOutsideStayData)
{
    const QString hostile[] = {QStringLiteral("O'Brien"), QStringLiteral("x'; drop table D_CJ; --"),
                               QStringLiteral("\"; drop table x"), QStringLiteral("a' OR '1'='1")};
    for (const QString& name : hostile) {
        EXPECT_EQ(conn.execute(QStringLiteral("INSERT INTO D_CJ (SysCode, Name) VALUES (?, ?)"), {9, name}), 1);
        db::Recordset rs = conn.query(QStringLiteral("SELECT Name FROM D_CJ WHERE Name = ?"), {name});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(0), name);
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
    }
    EXPECT_TRUE(conn.tableExists(QStringLiteral("D_CJ")));
    EXPECT_EQ(count(QStringLiteral("D_CJ")), 7);
}

TEST_F(DbConnection, OneStatementPerCall)
{
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("DELETE FROM D_CJ; DROP TABLE D_CJ")); }),
              QStringLiteral("在 SQL 语句结尾之后找到字符。"));
    EXPECT_EQ(count(QStringLiteral("D_CJ")), 3);
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE D_CJ SET Price = 1 WHERE SysCode = 1;  ")), 1);
}

TEST_F(DbConnection, ParametersMustMatchTheStatement)
{
    const QString sql = QStringLiteral("SELECT * FROM D_CJ WHERE SysCode = ? AND Code = ?");
    EXPECT_EQ(errorOf([&] { conn.query(sql, {1}); }), QStringLiteral("至少一个参数没有被指定值。"));
    EXPECT_EQ(errorOf([&] { conn.query(sql, {1, "a", 3}); }), QStringLiteral("给出的参数多于语句中的参数。"));
}

TEST_F(DbConnection, ParameterTypes)
{
    conn.executeScript(QStringLiteral("CREATE TABLE v (b YESNO, n LONG, d DOUBLE, t TEXT, x BLOB)"));
    conn.execute(QStringLiteral("INSERT INTO v VALUES (?, ?, ?, ?, ?)"),
                 {true, qlonglong(1) << 40, 2.5, QString(), QByteArray("\0\1", 2)});
    conn.execute(QStringLiteral("INSERT INTO v VALUES (?, ?, ?, ?, ?)"),
                 {false, QVariant(), QVariant(), "", QVariant()});
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM v WHERE b = True"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer("b"), -1);  // Jet's Yes
    EXPECT_EQ(rs.integer("n"), qlonglong(1) << 40);
    EXPECT_DOUBLE_EQ(rs.number("d"), 2.5);
    EXPECT_FALSE(rs.isNull("t"));  // an empty text is not Null
    EXPECT_EQ(rs.value("x").toByteArray(), QByteArray("\0\1", 2));
    rs = conn.query(QStringLiteral("SELECT * FROM v WHERE b = False"));
    EXPECT_TRUE(rs.isNull("n"));
    EXPECT_TRUE(rs.isNull("d"));
}

// Each kind of value a caller passes comes back as it went in, with its storage class.
TEST_F(DbConnection, ParameterValuesKeepTheirKind)
{
    conn.executeScript(QStringLiteral("CREATE TABLE w (k INTEGER PRIMARY KEY, v)"));
    const struct {
        QVariant in;
        const char* type;
        QVariant out;
    } cases[] = {
        {int(-7), "integer", qlonglong(-7)},
        {std::numeric_limits<int>::min(), "integer", qlonglong(std::numeric_limits<int>::min())},
        {uint(4294967295u), "integer", qlonglong(4294967295LL)},
        {qlonglong(-1) << 50, "integer", qlonglong(-1) << 50},
        {short(-3), "integer", qlonglong(-3)},
        {1.25, "real", 1.25},
        {-1e300, "real", -1e300},
        {3.5f, "real", 3.5},
        {QStringLiteral("钢筋 Φ12"), "text", QStringLiteral("钢筋 Φ12")},
        {QString(), "text", QString()},
        {QStringLiteral("12"), "text", QStringLiteral("12")},
    };
    int k = 0;
    for (const auto& c : cases) {
        ++k;
        conn.execute(QStringLiteral("INSERT INTO w (k, v) VALUES (?, ?)"), {k, c.in});
        db::Recordset rs = conn.query(QStringLiteral("SELECT typeof(v), v FROM w WHERE k = ?"), {k});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(0), QString::fromLatin1(c.type)) << k;
        if (c.out.typeId() == QMetaType::QString)
            EXPECT_EQ(rs.text(1), c.out.toString()) << k;
        else if (c.out.typeId() == QMetaType::Double)
            EXPECT_EQ(rs.number(1), c.out.toDouble()) << k;
        else
            EXPECT_EQ(rs.integer(1), c.out.toLongLong()) << k;
    }
}

TEST_F(DbConnection, TextCompareIgnoresCase)
{
    EXPECT_EQ(conn.query(QStringLiteral("SELECT Name FROM D_CJ WHERE Code = ?"), {"aa001"}).text(0),
              QStringLiteral("综合工日"));
    EXPECT_EQ(conn.query(QStringLiteral("SELECT count(*) FROM D_CJ WHERE Code LIKE 'ac*'")).integer(0), 2);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT count(*) FROM D_CJ WHERE Code LIKE ?"), {"AC%"}).integer(0), 2);
    QStringList order;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT Code FROM D_CJ ORDER BY Code")); !rs.eof(); rs.moveNext())
        order << rs.text(0);
    EXPECT_EQ(order, (QStringList{"AA001", "ac002", "AC003"}));
}

// A wildcard in brackets is the character itself, and every literal of a joined pattern is a
// pattern: the rows matched are those Jet matches.
TEST_F(DbConnection, LikePatternLiteralsMatchAsInJet)
{
    conn.executeScript(QStringLiteral("CREATE TABLE p (s TEXT);"));
    for (const char* s : {"a*b", "axb", "a?b", "50%", "500", "a_b", "a\\b", "[x]", "x"})
        conn.execute(QStringLiteral("INSERT INTO p VALUES (?)"), {QString::fromUtf8(s)});
    const struct {
        const char* where;
        QStringList rows;
    } cases[] = {
        {"s LIKE 'a[*]b'", {"a*b"}},
        {"s LIKE 'a[?]b'", {"a?b"}},
        {"s LIKE '50[%]'", {"50%"}},
        {"s LIKE 'a[_]b'", {"a_b"}},
        {"s LIKE 'a\\b'", {"a\\b"}},
        {"s LIKE '[[]x]'", {"[x]"}},
        {"s LIKE 'a?b'", {"a*b", "a?b", "a\\b", "a_b", "axb"}},
        {"s LIKE '*' & 'b'", {"a*b", "a?b", "a\\b", "a_b", "axb"}},
        {"s LIKE 'a' & '[*]' & 'b'", {"a*b"}},
        {"s NOT LIKE '*[%]' AND s LIKE '5*'", {"500"}},
    };
    for (const auto& c : cases) {
        QStringList rows;
        for (db::Recordset rs = conn.query(QStringLiteral("SELECT s FROM p WHERE %1 ORDER BY s").arg(QString::fromUtf8(c.where)));
             !rs.eof(); rs.moveNext())
            rows << rs.text(0);
        EXPECT_EQ(rows, c.rows) << c.where;
    }
}

TEST_F(DbConnection, FailedStatementInTransactionRollsEverythingBack)
{
    conn.executeScript(QStringLiteral("CREATE TABLE k (Code TEXT PRIMARY KEY)"));
    try {
        db::Transaction t(conn);
        conn.execute(QStringLiteral("INSERT INTO k VALUES (?)"), {"a"});
        conn.execute(QStringLiteral("UPDATE D_CJ SET Price = 0"));
        conn.execute(QStringLiteral("INSERT INTO k VALUES (?)"), {"A"});  // same key without regard to case
        t.commit();
        ADD_FAILURE() << "the duplicate key was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("UNIQUE"))) << e.what();
    }
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("k")), 0);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT Price FROM D_CJ WHERE SysCode = 1")).number(0), 95.5);
}

TEST_F(DbConnection, NestedTransactions)
{
    conn.beginTransaction();
    conn.execute(QStringLiteral("DELETE FROM D_CJ WHERE SysCode = 1"));
    {
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("DELETE FROM D_CJ"));
        EXPECT_EQ(conn.transactionLevel(), 2);
    }  // rolled back
    EXPECT_EQ(count(QStringLiteral("D_CJ")), 2);
    {
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("DELETE FROM D_CJ WHERE SysCode = 2"));
        inner.commit();
    }
    conn.commit();
    EXPECT_EQ(count(QStringLiteral("D_CJ")), 1);
    EXPECT_EQ(errorOf([&] { conn.commit(); }), QStringLiteral("没有正在进行的事务。"));
}

TEST_F(DbConnection, ExecuteCountsRowsAndNewIds)
{
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE D_CJ SET Price = Price * 2 WHERE Price > ?"), {0}), 2);
    EXPECT_EQ(conn.execute(QStringLiteral("INSERT INTO D_CJ (SysCode) VALUES (4)")), 1);
    EXPECT_EQ(conn.lastInsertId(), 4);
    EXPECT_EQ(conn.execute(QStringLiteral("CREATE TABLE z (a TEXT)")), 0);
    EXPECT_EQ(conn.execute(QStringLiteral("DELETE * FROM D_CJ WHERE SysCode > 2")), 2);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT TOP 1 SysCode FROM D_CJ ORDER BY SysCode DESC")).recordCount(), 1);
}

TEST_F(DbConnection, MakeTableQuery)
{
    conn.execute(QStringLiteral("SELECT SysCode, Sum(Price) AS Total INTO CJHZ FROM D_CJ GROUP BY SysCode"));
    EXPECT_EQ(count(QStringLiteral("CJHZ")), 3);
    EXPECT_EQ(conn.fieldNames(QStringLiteral("cjhz")), (QStringList{"SysCode", "Total"}));
}

TEST_F(DbConnection, Schema)
{
    EXPECT_TRUE(conn.tableExists(QStringLiteral("d_cj")));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("D_DM")));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("x' OR '1'='1")));
    conn.executeScript(QStringLiteral("CREATE TABLE [单位] (unitname TEXT(20) NOT NULL DEFAULT 'm', code LONG)"));
    EXPECT_EQ(conn.tableNames(), (QStringList{"D_CJ", "单位"}));
    const QList<db::FieldInfo> fields = conn.fields(QStringLiteral("单位"));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].name, QStringLiteral("unitname"));
    EXPECT_EQ(fields[0].kind, db::FieldInfo::Kind::Text);
    EXPECT_TRUE(fields[0].notNull);
    EXPECT_EQ(fields[0].defaultValue.toString(), QStringLiteral("'m'"));
    EXPECT_EQ(fields[1].kind, db::FieldInfo::Kind::Numeric);
    EXPECT_EQ(conn.fields(QStringLiteral("D_CJ"))[0].primaryKey, true);
    EXPECT_EQ(errorOf([&] { conn.fieldNames(QStringLiteral("nothing")); }),
              QStringLiteral("找不到输入表或查询“nothing”。"));
}

TEST_F(DbConnection, ClosedConnectionFailsItsQueries)
{
    Connection never;
    EXPECT_EQ(never.state(), 0);
    EXPECT_EQ(errorOf([&] { never.query(QStringLiteral("SELECT 1")); }), QStringLiteral("对象关闭时，不允许操作。"));

    db::Recordset open = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    db::Recordset counted = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    counted.recordCount();
    conn.close();
    EXPECT_EQ(conn.state(), 0);
    EXPECT_TRUE(open.eof());
    EXPECT_EQ(errorOf([&] { open.value(0); }), QStringLiteral("对象关闭时，不允许操作。"));
    EXPECT_EQ(counted.text("Name"), QStringLiteral("综合工日"));  // read ahead before the close
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("DELETE FROM D_CJ")); }),
              QStringLiteral("对象关闭时，不允许操作。"));
}

TEST_F(DbConnection, OtherConnectionsWriteOnceARecordsetIsReadOrBuffered)
{
    Connection other;
    other.open(path);
    db::Recordset read = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    while (!read.eof())
        read.moveNext();
    EXPECT_EQ(other.execute(QStringLiteral("UPDATE D_CJ SET Price = 1")), 3);
    db::Recordset kept = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    EXPECT_EQ(kept.recordCount(), 3);
    EXPECT_EQ(other.execute(QStringLiteral("UPDATE D_CJ SET Price = 2")), 3);
    EXPECT_EQ(kept.number("Price"), 1.0);  // read before the second update
}

TEST_F(DbConnection, RepeatedCommandsReuseTheirStatement)
{
    // Two recordsets of one text at once, then the text again with other values.
    const QString sql = QStringLiteral("SELECT Name FROM D_CJ WHERE SysCode = ?");
    db::Recordset a = conn.query(sql, {1});
    db::Recordset b = conn.query(sql, {2});
    EXPECT_EQ(a.text(0), QStringLiteral("综合工日"));
    EXPECT_EQ(b.text(0), QStringLiteral("水泥 32.5"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(conn.query(sql, {i}).eof());
    // A changed schema is seen by a cached statement.
    conn.executeScript(QStringLiteral("ALTER TABLE D_CJ ADD COLUMN Unit TEXT"));
    db::Recordset all = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    EXPECT_EQ(all.fieldCount(), 6);
    db::Recordset again = conn.query(QStringLiteral("SELECT * FROM D_CJ"));
    EXPECT_EQ(again.fieldIndex(QStringLiteral("unit")), 5);
}

TEST_F(DbConnection, MissingFileIsNotCreated)
{
    Connection c;
    const QString missing = dir.filePath("missing.mdb");
    EXPECT_EQ(errorOf([&] { c.open(missing); }), QStringLiteral("找不到文件“%1”。").arg(missing));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(c.isOpen());
}

TEST_F(DbConnection, ForeignFileIsRefused)
{
    const QString foreign = dir.filePath("access.mdb");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20).repeated(400));
    f.close();
    Connection c;
    EXPECT_EQ(errorOf([&] { c.open(foreign); }), QStringLiteral("无法识别的数据库格式“%1”。").arg(foreign));
    EXPECT_FALSE(c.isOpen());
}

TEST_F(DbConnection, CompactShrinksTheFile)
{
    conn.executeScript(QStringLiteral("CREATE TABLE big (t TEXT)"));
    {
        db::Transaction t(conn);
        for (int i = 0; i < 2000; ++i)
            conn.execute(QStringLiteral("INSERT INTO big VALUES (?)"), {QString(200, QChar(u'砼'))});
        t.commit();
    }
    conn.execute(QStringLiteral("DELETE FROM big"));
    const qint64 before = QFileInfo(path).size();
    conn.compact();
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    EXPECT_EQ(count(QStringLiteral("D_CJ")), 3);
}

// ---- passwords ------------------------------------------------------------------------------

TEST(DbPassword, Pbkdf2KnownAnswers)
{
    // RFC 7914 section 11 and the widely published PBKDF2-HMAC-SHA256 vectors.
    EXPECT_EQ(db::pbkdf2Sha256("password", "salt", 1, 32).toHex(),
              QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
    EXPECT_EQ(db::pbkdf2Sha256("password", "salt", 2, 32).toHex(),
              QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"));
    EXPECT_EQ(db::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

// The same derivation through Qt's HMAC, for salts and keys that cross block boundaries.
QByteArray referencePbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt + QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result(), t = u;
    for (int i = 1; i < iterations; ++i) {
        u = QMessageAuthenticationCode::hash(u, password, QCryptographicHash::Sha256);
        for (int j = 0; j < t.size(); ++j)
            t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

TEST(DbPassword, Pbkdf2MatchesQtHmacAcrossBlockBoundaries)
{
    for (int saltSize : {0, 1, 51, 52, 55, 56, 60, 64, 119, 130})
        for (int keySize : {0, 3, 64, 65, 200}) {
            const QByteArray salt(saltSize, 's'), key(keySize, 'k');
            EXPECT_EQ(db::pbkdf2Sha256(key, salt, 3, 32), referencePbkdf2(key, salt, 3)) << saltSize << " " << keySize;
        }
}

bool fileHolds(const QString& path, const QString& secret)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = f.readAll();
    QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
    return bytes.contains(secret.toUtf8()) || bytes.contains(utf16) || bytes.contains(secret.toLatin1());
}

TEST(DbPassword, WrongPasswordFailsAndThePasswordIsNowhereInTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BillMain.mdb");
    const QString password = QStringLiteral("Mofan密码2016");
    {
        Connection c;
        c.open(path, password, Connection::OpenMode::CreateIfMissing);
        EXPECT_TRUE(c.hasPassword());
        c.executeScript(
            QStringLiteral("CREATE TABLE unit (unitname TEXT, code LONG); INSERT INTO unit VALUES ('m3', 1)"));
    }
    EXPECT_FALSE(fileHolds(path, password));
    EXPECT_FALSE(fileHolds(path, QStringLiteral("Mofan")));

    Connection c;
    for (const QString& wrong : {QString(), QStringLiteral("mofan密码2016"), QStringLiteral("Mofan密码2016 ")}) {
        try {
            c.open(path, wrong);
            ADD_FAILURE() << "opened with " << wrong.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), db::code::WrongPassword);
            EXPECT_EQ(e.message(), QStringLiteral("无效的密码。"));
        }
        EXPECT_FALSE(c.isOpen());
    }
    c.open(path, password);
    EXPECT_EQ(c.query(QStringLiteral("SELECT unitname FROM unit")).text(0), QStringLiteral("m3"));
    EXPECT_EQ(c.tableNames(), QStringList{QStringLiteral("unit")});
}

TEST(DbPassword, SettingAndRemovingThePassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("GCCJ.mdb");
    Connection c;
    c.open(path, {}, Connection::OpenMode::CreateIfMissing);
    c.executeScript(QStringLiteral("CREATE TABLE t (a TEXT)"));
    c.close();
    // A database without a password opens with the empty password only.
    EXPECT_THROW(c.open(path, QStringLiteral("secret")), db::Error);
    c.open(path, {});
    c.setPassword(QStringLiteral("secret"));
    c.close();
    EXPECT_THROW(c.open(path, {}), db::Error);
    c.open(path, QStringLiteral("secret"));
    c.setPassword(QStringLiteral("other"));
    c.close();
    EXPECT_THROW(c.open(path, QStringLiteral("secret")), db::Error);
    c.open(path, QStringLiteral("other"));
    c.setPassword({});
    EXPECT_FALSE(c.hasPassword());
    c.close();
    c.open(path, {});
    EXPECT_TRUE(c.isOpen());
    EXPECT_FALSE(fileHolds(path, QStringLiteral("secret")));
    EXPECT_FALSE(fileHolds(path, QStringLiteral("other")));
}

// A password record that setPassword() never writes is damage, refused before any key is derived:
// a doctored count of rounds or length of hash would otherwise make every open take that long.
TEST(DbPassword, ADoctoredPasswordRecordIsRefusedAsDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BillMain.mdb");
    const QString password = QStringLiteral("secret");
    {
        Connection c;
        c.open(path, password, Connection::OpenMode::CreateIfMissing);
    }
    const char* doctored[] = {
        "UPDATE __mofan_auth SET iterations = 100000000",
        "UPDATE __mofan_auth SET iterations = 100001",
        "UPDATE __mofan_auth SET iterations = 0",
        "UPDATE __mofan_auth SET iterations = -5",
        "UPDATE __mofan_auth SET iterations = 'many'",
        "UPDATE __mofan_auth SET iterations = 1e300",
        "UPDATE __mofan_auth SET hash = zeroblob(64)",
        "UPDATE __mofan_auth SET hash = zeroblob(16)",
        "UPDATE __mofan_auth SET salt = zeroblob(1000000)",
    };
    for (const char* sql : doctored) {
        SCOPED_TRACE(sql);
        QFile::remove(dir.filePath("copy.mdb"));
        ASSERT_TRUE(QFile::copy(path, dir.filePath("copy.mdb")));
        {
            Connection c;
            c.open(dir.filePath("copy.mdb"), password);
            c.execute(QString::fromLatin1(sql));
        }
        Connection c;
        try {
            c.open(dir.filePath("copy.mdb"), password);
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), db::code::Corrupt);
            EXPECT_TRUE(e.message().contains(QStringLiteral("已损坏"))) << e.message().toStdString();
        }
        EXPECT_FALSE(c.isOpen());
    }
    Connection c;
    c.open(path, password);
    EXPECT_TRUE(c.isOpen());
}

}  // namespace
