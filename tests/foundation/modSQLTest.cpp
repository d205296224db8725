/*
 * Checks the SQL builders twice: as text with their bound values, and by running them on a small
 * database. A builder returns either plain SQL or a Query, whose params hold the values known when
 * it was built; bind adds the ones the caller supplies at run time. Values travel as parameters,
 * while table suffixes become part of the SQL text and are therefore checked. The database tests
 * share a fixture that creates and fills the tables anew for each test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/AppError.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"

namespace {

// The first placeholder takes the base price code and the second the region code, so the bound
// values run {z8, jn} although the builders take jn before z8. The left joins keep a norm that has
// no price row on either side. Base prices get names ending in Z to stay apart from the regional
// ones.
const QString kNormSelect = QStringLiteral(
    "SELECT *,CoreZ.CorePrice as CorePriceZ,CoreZ.ManPrice as ManPriceZ,CoreZ.MatePrice as MatePriceZ,"
    "CoreZ.MachPrice as MachPriceZ,Core.CorePrice as CorePrice "
    "From (D_DM LEFT JOIN (SELECT * FROM D_DMDJZ WHERE CoreCode=?) AS CoreZ  ON D_DM.ID=CoreZ.DMID) LEFT JOIN "
    "(SELECT * FROM D_DMDJSD WHERE CoreCode=?) AS Core  On D_DM.ID=Core.DMID ");

// The stem names the main table and both price tables: D_ZC gives D_ZCDJZ and D_ZCDJSD. The extra
// columns must bring their own leading comma, since they follow CorePrice directly; left empty,
// they add nothing.
QString materialSelect(const QString& stem, const QString& extraColumns = {})
{
    return QStringLiteral("SELECT *,CoreZ.CorePrice as CorePriceZ,Core.CorePrice as CorePrice%2 "
                          "From (%1 LEFT JOIN (SELECT * FROM %1DJZ WHERE CoreCode=?) AS CoreZ  ON %1.ID=CoreZ.MateID) "
                          "LEFT JOIN (SELECT * FROM %1DJSD WHERE CoreCode=?) AS Core  On %1.ID=Core.MateID ")
        .arg(stem, extraColumns);
}

// One builder call with its expected result. The params are only those the builder has bound
// itself, so a text may hold more question marks than there are values here.
struct Text {
    const char* builder;
    modSQL::Query query;
    QString sql;
    QVariantList params;
};

TEST(modSQL, BuilderTexts)
{
    const QString jn = QStringLiteral("JN"), z8 = QStringLiteral("Z8"), sd = QStringLiteral("SD");
    // Builders that return plain SQL are wrapped in a Query with no params. An index ID of 0 or -1
    // drops the Pid filter together with its parameter, where 3 keeps both. The text of
    // SQLDMByCode has six placeholders but two bound values; the four codes come from the caller.
    const Text cases[] = {
        {"SQLBillIndex", {modSQL::SQLBillIndex(), {}}, QStringLiteral("SELECT * FROM BillIndex ORDER BY code"), {}},
        {"SQLDEIndex(3)", modSQL::SQLDEIndex(3), QStringLiteral("SELECT * FROM DEIndex WHERE Pid=? ORDER BY XH"), {3}},
        {"SQLDEIndex(0)", modSQL::SQLDEIndex(0), QStringLiteral("SELECT * FROM DEIndex ORDER BY XH"), {}},
        {"SQLDEIndex(-1)", modSQL::SQLDEIndex(-1), QStringLiteral("SELECT * FROM DEIndex ORDER BY XH"), {}},
        {"SQLRegion", modSQL::SQLRegion(jn), QStringLiteral("SELECT * FROM S_DQ WHERE CoreCode=?"), {jn}},
        {"SQLFYK", modSQL::SQLFYK(2), QStringLiteral("SELECT * FROM FY_K WHERE ID=? ORDER BY code"), {2}},
        {"SQLDSByDM", {modSQL::SQLDSByDM(), {}}, QStringLiteral("SELECT * FROM D_DS WHERE DMID=?"), {}},
        {"SQLDMByIdParam", modSQL::SQLDMByIdParam(jn, z8, sd), kNormSelect + QStringLiteral("WHERE ID=?"), {z8, jn}},
        {"SQLDMByCode",
         modSQL::SQLDMByCode(jn, z8, sd),
         kNormSelect +
             QStringLiteral("WHERE D_DM.TomeCode=? AND D_DM.ChartCode=? AND D_DM.NuchaCode=? AND D_DM.HSCode=?"),
         {z8, jn}},
        {"SQLDMByDECode",
         modSQL::SQLDMByDECode(jn, z8, sd, QStringLiteral("1-1-1")),
         kNormSelect + QStringLiteral("WHERE D_DM.DECode=?"),
         {z8, jn, QStringLiteral("1-1-1")}},
        {"SQLDMById", modSQL::SQLDMById(jn, z8, sd, 7), kNormSelect + QStringLiteral("WHERE D_DM.ID=?"), {z8, jn, 7}},
        {"SQLZCBySysCode",
         modSQL::SQLZCBySysCode(jn, z8, sd, 12),
         materialSelect(QStringLiteral("D_ZC")) + QStringLiteral("WHERE D_ZC.SysCode=?"),
         {z8, jn, 12}},
        {"SQLZCById",
         modSQL::SQLZCById(jn, z8, sd, 5),
         materialSelect(QStringLiteral("D_ZC")) + QStringLiteral("WHERE D_ZC.ID=?"),
         {z8, jn, 5}},
        {"SQLCJById",
         modSQL::SQLCJById(jn, z8, sd),
         materialSelect(QStringLiteral("D_CJ"), QStringLiteral(",Core.CorePriceHS as CorePriceHS")) +
             QStringLiteral("WHERE D_CJ.ID=?"),
         {z8, jn}},
        {"SQLCJBySysCode",
         modSQL::SQLCJBySysCode(jn, z8, sd, 8001),
         materialSelect(QStringLiteral("D_CJ")) + QStringLiteral("WHERE D_CJ.SysCode=?"),
         {z8, jn, 8001}},
        {"SQLCJDJ",
         modSQL::SQLCJDJ(jn, sd),
         QStringLiteral("select * from D_CJDJSD where CoreCode=? and MateID=?"),
         {jn}},
        {"SQLCJJoinDJ",
         modSQL::SQLCJJoinDJ(jn, sd),
         QStringLiteral(
             "select * from d_cj left join D_CJDJSD on d_cj.id=d_cjdjSD.mateid where CoreCode=? and MateID=?"),
         {jn}},
    };
    for (const Text& c : cases) {
        SCOPED_TRACE(c.builder);
        // The comparison is exact, down to letter case and double spaces. Converting to
        // std::string lets a failure print readable text.
        EXPECT_EQ(c.query.sql.toStdString(), c.sql.toStdString());
        EXPECT_EQ(c.query.params, c.params);
    }
    // The caller's values go after the builder's own: JN fills CoreCode and 42 fills MateID, in
    // the order of the question marks.
    EXPECT_EQ(modSQL::SQLCJDJ(jn, sd).bind({42}), (QVariantList{jn, 42}));
}

TEST(modSQL, TableNamesFromDataAreChecked)
{
    // A table name cannot be a bound parameter, so its parts are joined into the text. An empty
    // price suffix is valid and names the table without one.
    EXPECT_EQ(modSQL::PriceTable(QStringLiteral("D_DMDJ"), QStringLiteral("Z")), QStringLiteral("D_DMDJZ"));
    EXPECT_EQ(modSQL::PriceTable(QStringLiteral("D_DMDJ"), QString()), QStringLiteral("D_DMDJ"));
    EXPECT_EQ(modSQL::SystemTable(QStringLiteral("A"), QStringLiteral("DMDJ")), QStringLiteral("ADMDJ"));
    // Each entry breaks the accepted form of a suffix: punctuation, a space, nine characters, or
    // letters outside ASCII. The full-width and Chinese ones count as letters for QChar::isLetter,
    // so a check built on that alone would let them through.
    const QString refused[] = {QStringLiteral("SD; drop table x"),
                               QStringLiteral("SD'"),
                               QStringLiteral("S D"),
                               QStringLiteral("ＳＤ"),
                               QStringLiteral("深圳"),
                               QStringLiteral("TOOLONG12"),
                               QStringLiteral("Z) UNION SELECT"),
                               QStringLiteral("Z--")};
    for (const QString& suffix : refused) {
        SCOPED_TRACE(suffix.toStdString());
        try {
            modSQL::SQLDMByIdParam(QStringLiteral("JN"), QStringLiteral("Z8"), suffix);
            // Reached only if the builder did not throw. The failure is recorded without leaving
            // the loop, so the remaining suffixes are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.source(), QStringLiteral("modSQL"));
            EXPECT_EQ(e.description(), QStringLiteral("价格表后缀“%1”无效。").arg(suffix));
        }
        EXPECT_THROW(modSQL::SQLCJDJ(QStringLiteral("JN"), suffix), AppError);
        EXPECT_THROW(modSQL::SQLZCById(QStringLiteral("JN"), QStringLiteral("Z8"), suffix, 1), AppError);
        // Here the refused text stands at the front of the table name instead of the end, and the
        // same rule applies.
        EXPECT_THROW(modSQL::SystemTable(suffix, QStringLiteral("DMDJ")), AppError);
    }
    // Unlike the price suffix, the system part may not be empty.
    EXPECT_THROW(modSQL::SystemTable(QString(), QStringLiteral("DMDJ")), AppError);
}

// A small norm-system database and BillMain tables: two norms, one of them without a regional
// price row; materials and main materials likewise.
class modSQLOnDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.open(dir.filePath("HJ.mdb"), {}, db::Connection::OpenMode::CreateIfMissing);
        // Some rows are there to be passed over: norm 1 also has prices under the codes Z and QD,
        // so a join on the ID alone would return several rows or the wrong price. BillIndex,
        // DEIndex and FY_K are filled out of their sorted order, so the list tests notice a lost
        // ORDER BY.
        conn.executeScript(QStringLiteral(R"(
            CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER,
                               ChartCode INTEGER, NuchaCode INTEGER, HSCode INTEGER);
            INSERT INTO D_DM VALUES (1, '1-1-1', '人工挖土方', '10m3', 1, 1, 1, 0),
                                    (2, '1-1-2', '人工挖沟槽', '10m3', 1, 1, 2, 0);
            CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL);
            CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice REAL);
            INSERT INTO D_DMDJZ VALUES (1, 'Z8', 100, 60, 30, 10), (2, 'Z8', 200, 120, 60, 20), (1, 'Z', 1, 1, 1, 1);
            INSERT INTO D_DMDJSD VALUES (1, 'JN', 110, 66, 33, 11), (1, 'QD', 9, 9, 9, 9);
            CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);
            INSERT INTO D_DS VALUES (1, 1, 1, 0.5), (1, 2, 1, 1.25), (2, 1, 1, 0.7);
            CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Code TEXT, Name TEXT, Unit TEXT, Price REAL);
            INSERT INTO D_CJ VALUES (1, 1, 'AA001', '综合工日', '工日', 95), (2, 8001, 'BA001', '混凝土C20', 'm3', 300);
            CREATE TABLE D_CJDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL);
            CREATE TABLE D_CJDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL, CorePriceHS REAL, fl REAL);
            INSERT INTO D_CJDJZ VALUES (1, 'Z8', 95, 95, 0), (2, 'Z8', 300, 309, 0.03);
            INSERT INTO D_CJDJSD VALUES (1, 'JN', 128, 128, 0);
            CREATE TABLE D_ZC (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Unit TEXT, Price REAL, Kind TEXT);
            INSERT INTO D_ZC VALUES (1, 12, '钢管', 'kg', 4.5, 'ZC'), (2, 13, '阀门', '个', 20, 'ZC');
            CREATE TABLE D_ZCDJZ (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
            CREATE TABLE D_ZCDJSD (MateID INTEGER, CoreCode TEXT, CorePrice REAL);
            INSERT INTO D_ZCDJZ VALUES (1, 'Z8', 4.5), (2, 'Z8', 20);
            INSERT INTO D_ZCDJSD VALUES (2, 'JN', 22);
            CREATE TABLE BillIndex (ID INTEGER PRIMARY KEY, Code TEXT, Name TEXT);
            INSERT INTO BillIndex VALUES (1, '02', '装饰'), (2, '01', '建筑');
            CREATE TABLE DEIndex (ID INTEGER PRIMARY KEY, Pid INTEGER, XH INTEGER, Name TEXT, DBName TEXT);
            INSERT INTO DEIndex VALUES (1, 1, 2, '乙', 'B.mdb'), (2, 2, 3, '丙', 'C.mdb'), (3, 1, 1, '甲', 'HJ.mdb');
            CREATE TABLE S_DQ (ID INTEGER PRIMARY KEY, CoreCode TEXT, CoreName TEXT, DJCode TEXT, BaseCode TEXT);
            INSERT INTO S_DQ VALUES (1, 'JN', '济南市', 'SD', 'Z8'), (2, 'QD', '青岛市', 'SD', 'Z8');
            CREATE TABLE FY_K (ID INTEGER, Code TEXT, Name TEXT);
            INSERT INTO FY_K VALUES (2, '2', '二类'), (2, '1', '一类'), (1, '1', '建筑工程');
        )"));
    }

    // The extra values must match, in number and order, the placeholders the builder left open.
    db::Recordset run(const modSQL::Query& q, const QVariantList& more = {}) { return conn.query(q.sql, q.bind(more)); }

    // Reads one field as text from the current row to the end; a result without rows gives an
    // empty list.
    QStringList column(db::Recordset rs, const char* field)
    {
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QString::fromUtf8(field));
        return out;
    }

    // Declared before the connection, so it is destroyed after it: the database file's folder is
    // removed only once the connection is gone.
    QTemporaryDir dir;
    db::Connection conn;
};

TEST_F(modSQLOnDatabase, NormPricesJoinBaseAndRegion)
{
    // The 1 fills the open "WHERE ID=?". The bare name is unambiguous because the price tables
    // carry DMID and no ID of their own.
    db::Recordset rs =
        run(modSQL::SQLDMByIdParam(QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD")), {1});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("DECode"), QStringLiteral("1-1-1"));
    EXPECT_EQ(rs.integer("ID"), 1);
    // SELECT * brings the price columns of both joined tables, so a name such as ManPrice occurs
    // twice in the result. Reading it must give the later, regional column: 66, not the base price
    // 60.
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 110);
    EXPECT_DOUBLE_EQ(rs.number("ManPrice"), 66);  // the plain names read the regional row
    EXPECT_DOUBLE_EQ(rs.number("MatePrice"), 33);
    EXPECT_DOUBLE_EQ(rs.number("MachPrice"), 11);
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 100);
    EXPECT_DOUBLE_EQ(rs.number("ManPriceZ"), 60);
    EXPECT_DOUBLE_EQ(rs.number("MatePriceZ"), 30);
    EXPECT_DOUBLE_EQ(rs.number("MachPriceZ"), 10);
    // Exactly one row: the price rows of other codes must not multiply the norm.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    // The second norm has no regional price row: its regional prices are Null.
    rs = run(modSQL::SQLDMById(QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD"), 2));
    ASSERT_FALSE(rs.eof());
    // Null, not zero, is what tells a missing regional price from a price of 0.
    EXPECT_TRUE(rs.isNull("CorePrice"));
    EXPECT_TRUE(rs.isNull("ManPrice"));
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 200);
    EXPECT_DOUBLE_EQ(rs.number("MachPriceZ"), 20);

    // The four values fill TomeCode, ChartCode, NuchaCode and HSCode in that order and pick norm
    // 1; region QD has its own price row of nines.
    rs = run(modSQL::SQLDMByCode(QStringLiteral("QD"), QStringLiteral("Z8"), QStringLiteral("SD")), {1, 1, 1, 0});
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 9);
    rs = run(modSQL::SQLDMByDECode(QStringLiteral("jn"), QStringLiteral("z8"), QStringLiteral("SD"),
                                   QStringLiteral("1-1-2")));
    EXPECT_EQ(rs.text("Name"), QStringLiteral("人工挖沟槽"));
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 200);  // codes compare without regard to case
}

TEST_F(modSQLOnDatabase, OutsideValuesStayData)
{
    // Quotes and SQL words inside a value must be compared as plain text. Joined into the
    // statement, the first would match every norm and the second would end the statement early.
    const QString hostile[] = {QStringLiteral("1-1-1' OR '1'='1"), QStringLiteral("1-1-1'; drop table D_DM; --"),
                               QStringLiteral("O'Brien")};
    for (const QString& code : hostile) {
        EXPECT_TRUE(
            run(modSQL::SQLDMByDECode(QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD"), code)).eof());
        // Used as a region code, the text matches no price row, but the left join still returns
        // norm 1. Hence the check for a Null price rather than for an empty result.
        db::Recordset rs = run(modSQL::SQLDMByIdParam(code, QStringLiteral("Z8"), QStringLiteral("SD")), {1});
        EXPECT_TRUE(rs.isNull("CorePrice"));
        EXPECT_TRUE(run(modSQL::SQLRegion(code)).eof());
    }
    EXPECT_TRUE(conn.tableExists(QStringLiteral("D_DM")));
}

TEST_F(modSQLOnDatabase, MaterialAndMainMaterialPrices)
{
    const QString jn = QStringLiteral("JN"), z8 = QStringLiteral("Z8"), sd = QStringLiteral("SD");
    // Material 1 has a price row on both sides: 128 for the region and 95 as base.
    db::Recordset rs = run(modSQL::SQLCJById(jn, z8, sd), {1});
    EXPECT_EQ(rs.text("Name"), QStringLiteral("综合工日"));
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 128);
    EXPECT_DOUBLE_EQ(rs.number("CorePriceHS"), 128);
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 95);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("fl")) >= 0, true);

    // The system code 8001 belongs to the material with ID 2, which has only a base price.
    rs = run(modSQL::SQLCJBySysCode(jn, z8, sd, 8001));
    EXPECT_EQ(rs.integer("ID"), 2);
    EXPECT_TRUE(rs.isNull("CorePrice"));
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 300);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("CorePriceHS")) >= 0, true);  // through SELECT *

    // The two main materials cover both cases: code 13 has a regional price of 22 beside its base
    // of 20, while ID 1 has the base price 4.5 alone.
    rs = run(modSQL::SQLZCBySysCode(jn, z8, sd, 13));
    EXPECT_EQ(rs.text("Name"), QStringLiteral("阀门"));
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 22);
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 20);
    rs = run(modSQL::SQLZCById(jn, z8, sd, 1));
    EXPECT_TRUE(rs.isNull("CorePrice"));
    EXPECT_DOUBLE_EQ(rs.number("CorePriceZ"), 4.5);

    // This query reads the regional price table by itself, so a material without a regional price
    // gives no row at all instead of a Null price.
    EXPECT_DOUBLE_EQ(run(modSQL::SQLCJDJ(jn, sd), {1}).number("CorePrice"), 128);
    EXPECT_TRUE(run(modSQL::SQLCJDJ(jn, sd), {2}).eof());
    // The WHERE clause tests CoreCode, a column of the joined table. A material without a price
    // row has Null there and fails the test, so the left join keeps no more rows than an inner
    // join would.
    rs = run(modSQL::SQLCJJoinDJ(jn, sd), {1});
    EXPECT_EQ(rs.text("Code"), QStringLiteral("AA001"));
    EXPECT_DOUBLE_EQ(rs.number("CorePrice"), 128);
    EXPECT_TRUE(run(modSQL::SQLCJJoinDJ(jn, sd), {2}).eof());  // no price row of the region: no row
}

TEST_F(modSQLOnDatabase, ListsOfBillMain)
{
    EXPECT_EQ(column(conn.query(modSQL::SQLBillIndex()), "Name"), (QStringList{"建筑", "装饰"}));
    // Parent 1 has two rows with XH 2 and 1, which come back in the order of XH, not of ID. With 0
    // the rows of all parents are listed, again by XH.
    EXPECT_EQ(column(run(modSQL::SQLDEIndex(1)), "Name"), (QStringList{"甲", "乙"}));
    EXPECT_EQ(column(run(modSQL::SQLDEIndex(0)), "Name"), (QStringList{"甲", "乙", "丙"}));
    EXPECT_EQ(column(run(modSQL::SQLRegion(QStringLiteral("QD"))), "CoreName"), QStringList{"青岛市"});
    // ID is not unique in FY_K: two rows share the 2 and are ordered by their code.
    EXPECT_EQ(column(run(modSQL::SQLFYK(2)), "Name"), (QStringList{"一类", "二类"}));
    EXPECT_EQ(column(conn.query(modSQL::SQLDSByDM(), {1}), "Number"), (QStringList{"0.5", "1.25"}));
}

}  // namespace
