/*
 * Checks how GetCJPriceSql and GetCJJXSql build their queries, first as text and then on a
 * database file. The text tests compare the SQL and the bound values, and feed in prefixes and
 * sort orders that must be refused, since those two become part of the SQL itself. The last test
 * runs both queries on a few rows, where the join, the sort order and a material without a price
 * show in the result.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/pricing/modManagerDE.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"

using namespace modManagerDE;

TEST(GetCJPriceSql, TextAndParameter)
{
    const modSQL::Query q = GetCJPriceSql(QStringLiteral("JN"), QStringLiteral("D_"), QStringLiteral("SysCode"));
    EXPECT_EQ(q.sql, QStringLiteral("SELECT * FROM D_CJ LEFT JOIN (SELECT * FROM D_CJDJ WHERE CoreCode=?) AS temp ON "
                                    "D_CJ.ID=temp.MateID Order By SysCode"));
    EXPECT_EQ(q.params, QVariantList{QStringLiteral("JN")});
    // A region code is a value, never part of the text.
    const modSQL::Query hostile =
        GetCJPriceSql(QStringLiteral("x') OR 1=1 --"), QStringLiteral("A"), QStringLiteral("SysCode DESC, ID"));
    EXPECT_FALSE(hostile.sql.contains(QStringLiteral("OR 1=1")));
    EXPECT_TRUE(hostile.sql.startsWith(QStringLiteral("SELECT * FROM ACJ LEFT JOIN (SELECT * FROM ACJDJ ")));
}

TEST(GetCJPriceSql, PrefixAndOrderAreChecked)
{
    // The 17-letter prefix holds plain letters alone, so its length is what must get it refused.
    // The last prefix is not ASCII, hence fromUtf8.
    for (const char* prefix : {"D_;", "D CJ", "a'", "ABCDEFGHIJKLMNOPQ", "表"})
        EXPECT_THROW(GetCJPriceSql(QStringLiteral("JN"), QString::fromUtf8(prefix), QStringLiteral("SysCode")), AppError)
            << prefix;
    for (const char* order : {"", "SysCode; DROP TABLE D_CJ", "SysCode,", "1", "SysCode--", "(SysCode)"})
        EXPECT_THROW(GetCJPriceSql(QStringLiteral("JN"), QStringLiteral("D_"), QString::fromUtf8(order)), AppError)
            << order;
    for (const char* order : {"SysCode", "SysCode DESC", "D_CJ.SysCode asc, ID", " Code "})
        EXPECT_NO_THROW(GetCJPriceSql(QStringLiteral("JN"), QStringLiteral("D_"), QString::fromUtf8(order))) << order;
    // An empty prefix is valid, whereas an empty sort order is refused above.
    EXPECT_NO_THROW(GetCJPriceSql(QStringLiteral("JN"), QString(), QStringLiteral("ID")));
}

TEST(GetCJJXSql, TextAndParameter)
{
    const modSQL::Query q = GetCJJXSql(1357);
    EXPECT_EQ(q.sql, QStringLiteral("SELECT * From D_CJ LEFT JOIN D_CJJX ON D_CJ.ID = D_CJJX.MateID WHERE D_CJ.ID=?"));
    EXPECT_EQ(q.params, QVariantList{1357});
}

TEST(CJPriceQueries, RunOnANormSystemDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("HJ.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
    // The SysCode values 20, 10, 30 differ from the ID order, so unsorted rows would show. ID 1
    // has prices in two regions and ID 3 has none.
    conn.executeScript(QStringLiteral(R"(
        CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Kind TEXT);
        INSERT INTO D_CJ VALUES (1, 20, '综合工日', 'AA'), (2, 10, '混凝土C20', 'AB'), (3, 30, '搅拌机', 'AD');
        CREATE TABLE D_CJDJ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
        INSERT INTO D_CJDJ VALUES (1, 'JN', 128), (2, 'JN', 300), (1, 'QD', 130);
        CREATE TABLE D_CJJX (MateID INTEGER, JXID INTEGER, Number REAL);
        INSERT INTO D_CJJX VALUES (3, 1, 1.5), (3, 2, 0.2);
    )"));
    const modSQL::Query prices = GetCJPriceSql(QStringLiteral("JN"), QStringLiteral("D_"), QStringLiteral("SysCode"));
    db::Recordset rs = conn.query(prices.sql, prices.bind());
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(QStringLiteral("Name")) + u'=' + rs.text(QStringLiteral("CorePrice"));
    // The QD price 130 must not appear. ID 3 stays, with an empty price, because the region filter
    // sits inside the joined subquery; as a WHERE after the join it would drop that row.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("混凝土C20=300"), QStringLiteral("综合工日=128"),
                                 QStringLiteral("搅拌机=")}));

    const modSQL::Query shift = GetCJJXSql(3);
    rs = conn.query(shift.sql, shift.bind());
    int components = 0;
    for (; !rs.eof(); rs.moveNext())
        ++components;
    EXPECT_EQ(components, 2);
}
