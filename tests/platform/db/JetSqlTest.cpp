#include <gtest/gtest.h>

#include "platform/db/JetSql.h"

namespace {

struct Rewrite {
    const char* jet;
    const char* sqlite;
};

class JetSqlRewrite : public ::testing::TestWithParam<Rewrite> {};

TEST_P(JetSqlRewrite, GivesSqliteText)
{
    EXPECT_EQ(db::translateJetSql(QString::fromUtf8(GetParam().jet)).toStdString(), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JetSqlRewrite,
    ::testing::Values(
        // Text join, never inside literals or names.
        Rewrite{"SELECT Code & '-' & Name FROM t", "SELECT Code || '-' || Name FROM t"},
        Rewrite{"SELECT 'a&b', [x&y] FROM t", "SELECT 'a&b', [x&y] FROM t"},
        Rewrite{"SELECT 'it''s & more' & x", "SELECT 'it''s & more' || x"},
        // Yes/No values.
        Rewrite{"UPDATE h SET IsChange = True WHERE OppPath = ?", "UPDATE h SET IsChange = -1 WHERE OppPath = ?"},
        Rewrite{"SELECT * FROM h WHERE IsChange=true AND b=FALSE", "SELECT * FROM h WHERE IsChange=-1 AND b=0"},
        Rewrite{"SELECT [True], t.True, 'True' FROM t", "SELECT [True], t.True, 'True' FROM t"},
        // Function names that are keywords in SQLite.
        Rewrite{"SELECT Left(Name,2), RIGHT(Code, 1) FROM a LEFT JOIN b ON a.id=b.id",
                "SELECT jet_left(Name,2), jet_right(Code, 1) FROM a LEFT JOIN b ON a.id=b.id"},
        Rewrite{"SELECT * FROM t WHERE IsNull(x) OR y ISNULL", "SELECT * FROM t WHERE jet_isnull(x) OR y ISNULL"},
        // LIKE patterns written as literals; parameters untouched.
        Rewrite{"SELECT * FROM t WHERE Name LIKE '*砼?'", "SELECT * FROM t WHERE Name LIKE '%砼_'"},
        Rewrite{"SELECT * FROM t WHERE Name Like \"*a'b*\"", "SELECT * FROM t WHERE Name Like '%a''b%'"},
        Rewrite{"SELECT * FROM t WHERE DMID LIKE ? AND x='*?'", "SELECT * FROM t WHERE DMID LIKE ? AND x='*?'"},
        Rewrite{"SELECT * FROM t WHERE a NOT LIKE '100%'", "SELECT * FROM t WHERE a NOT LIKE '100%'"},
        // Statement forms.
        Rewrite{"DELETE * FROM D_DS WHERE DMID=?", "DELETE FROM D_DS WHERE DMID=?"},
        Rewrite{"SELECT DISTINCTROW a FROM t", "SELECT DISTINCT a FROM t"},
        Rewrite{"SELECT * INTO h_Project_CLB_A FROM h_Project_CLB",
                "CREATE TABLE h_Project_CLB_A AS SELECT * FROM h_Project_CLB"},
        Rewrite{"SELECT CJID, Sum(Number) AS TotalNumber INTO CJHZ From DMCJ GROUP BY DMCJ.CJID",
                "CREATE TABLE CJHZ AS SELECT CJID, Sum(Number) AS TotalNumber From DMCJ GROUP BY DMCJ.CJID"},
        Rewrite{"INSERT INTO t SELECT * FROM u", "INSERT INTO t SELECT * FROM u"},
        Rewrite{"SELECT a FROM t WHERE b IN (SELECT c INTO x FROM y)",
                "SELECT a FROM t WHERE b IN (SELECT c INTO x FROM y)"},
        Rewrite{"SELECT TOP 5 * FROM t ORDER BY a;", "SELECT * FROM t ORDER BY a LIMIT 5;"},
        Rewrite{"SELECT DISTINCT TOP 1 a FROM t", "SELECT DISTINCT a FROM t LIMIT 1"},
        Rewrite{"SELECT TOP 10 PERCENT a FROM t", "SELECT TOP 10 PERCENT a FROM t"},
        Rewrite{"SELECT TOP 2 a FROM t UNION SELECT b FROM u", "SELECT TOP 2 a FROM t UNION SELECT b FROM u"},
        // Table definitions: text columns compare without regard to case.
        Rewrite{"CREATE TABLE BC(Code text(20) not null constraint Code primary key,QDCount long)",
                "CREATE TABLE BC(Code text(20) COLLATE NOCASE not null constraint Code primary key,QDCount long)"},
        Rewrite{"CREATE TABLE t (a MEMO, b VARCHAR(10) COLLATE BINARY, c DOUBLE, PRIMARY KEY (c), [名称] TEXT)",
                "CREATE TABLE t (a TEXT COLLATE NOCASE, b VARCHAR(10) COLLATE BINARY, c DOUBLE, PRIMARY KEY (c), "
                "[名称] TEXT COLLATE NOCASE)"},
        Rewrite{"ALTER TABLE t ADD COLUMN Remark STRING", "ALTER TABLE t ADD COLUMN Remark TEXT COLLATE NOCASE"},
        Rewrite{"CREATE TABLE x AS SELECT a FROM t", "CREATE TABLE x AS SELECT a FROM t"},
        // Comments and other text pass through.
        Rewrite{"SELECT a -- it's & fine\nFROM t", "SELECT a -- it's & fine\nFROM t"}, Rewrite{"", ""}));

TEST(JetSql, SplitsScriptsAtStatementEnds)
{
    const QStringList parts = db::splitStatements(QStringLiteral(
        "CREATE TABLE a (x TEXT); -- one\n"
        "INSERT INTO a VALUES ('x;y');;\n"
        "CREATE TRIGGER tr AFTER INSERT ON a BEGIN UPDATE a SET x = CASE WHEN x = '' THEN 'e' END; END;\n"
        "  "));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE a (x TEXT)"));
    EXPECT_EQ(parts[1], QStringLiteral("INSERT INTO a VALUES ('x;y')"));
    EXPECT_TRUE(parts[2].startsWith(QStringLiteral("CREATE TRIGGER")));
    EXPECT_TRUE(parts[2].endsWith(QStringLiteral("END; END")));
}

}  // namespace
