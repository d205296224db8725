// Conversions and main materials stored into a norm system's database, and the cores of the
// multiple, associated-norm and norm-information dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/RefData.h"
#include "editor/iteminfo/NormDialogsCore.h"
#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/materials/InfoCJColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace {

namespace CJ = InfoCJColumns;
using iteminfo::ConversionSaveResult;

// A norm library with the shipped schema: norm 1-2-3 (ID 10, Kind 0) with optional variants.
class LibraryWrites : public ::testing::Test {
protected:
    // Builds a new library for each test: a temporary folder, a database file with the shipped
    // schema, and one base norm. A fatal assertion here makes gtest skip the test body, so no test
    // runs on a half-built library.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder starts out empty, so the open mode has to allow the file to be created.
        conn.open(dir.filePath(QStringLiteral("N.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        // An empty schema stops the set-up here, instead of showing up later as a missing table in
        // some unrelated query.
        const QString schema = testdata::normSchema();
        ASSERT_FALSE(schema.isEmpty());
        conn.executeScript(schema);
        norm(10, QStringLiteral("1-2-3"), 0, 0, 0);
    }

    // Adds a D_DM row. hs goes to HSCode, 0 for a base norm and the variant number otherwise; base
    // goes to GLDMID, the ID of the norm a variant belongs to. The columns TomeCode, ChartCode and
    // NuchaCode are fixed at 1, 2, 3 whatever code is passed, so each row added here falls under
    // the same norm number.
    void norm(long id, const QString& code, long hs, long base, long kind, long type = 1)
    {
        // The values must follow the order of the placeholders: Type is bound before Kind,
        // although the parameters of norm() come the other way round.
        conn.execute(QStringLiteral("INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, GLDMID, "
                                    "Type, Kind) VALUES (?,?,'挖土','10m3',1,2,3,?,?,?,?)"),
                     {qlonglong(id), code, qlonglong(hs), qlonglong(base), qlonglong(type), qlonglong(kind)});
    }

    // The pane's grid: one row per (id, kind, quantity, base price, regional price) and the total row.
    struct Res {
        // 0 makes a blank row: the row data holds 0 and the ResourceId cell stays empty.
        long id;
        const char* kind;
        double quantity;
        double base;
        double regional;
    };
    // Row 0 is the heading, so resources start at row 1 and the total row, when asked for, comes
    // last. Sharing its name with the namespace is harmless: a name before :: is looked up among
    // namespaces and types, not functions.
    grid::GridModel grid(const std::vector<Res>& rows, bool totalRow = true)
    {
        grid::GridModel g;
        g.setCols(CJ::Count);
        g.setRows(1);
        for (const Res& r : rows) {
            // The old row count is the index of the row about to be added; it has to be read
            // before the grid grows.
            const int at = g.rows();
            g.setRows(at + 1);
            g.setRowData(at, qlonglong(r.id));
            g.setText(at, CJ::ResourceId, r.id > 0 ? QString::number(r.id) : QString());
            // Two trailing blanks pad the kind, so the store has to recognise "AA  " as the same
            // kind as "AA".
            g.setText(at, CJ::Kind, QString::fromUtf8(r.kind) + QStringLiteral("  "));
            // QString::number keeps six significant digits by default. The figures used in these
            // tests fit; a longer one would reach the store rounded.
            g.setText(at, CJ::Quantity, QString::number(r.quantity));
            g.setText(at, CJ::BasePrice, QString::number(r.base));
            g.setText(at, CJ::RegionalPrice, QString::number(r.regional));
        }
        if (totalRow) {
            const int at = g.rows();
            g.setRows(at + 1);
            // The total row carries -2 both as row data and as its ResourceId text. It has an ID
            // cell that is not empty, so a store that tested just for blank cells would take it
            // for a resource.
            g.setRowData(at, qlonglong(-2));
            g.setText(at, CJ::ResourceId, QStringLiteral("-2"));
            g.setText(at, CJ::Name, CJ::TotalRowName);
        }
        return g;
    }

    // A row that can be saved: rowKind 3 and the ID of the base norm from SetUp. Tome, chart and
    // item must stay 1, 2, 3 to agree with the rows norm() writes, or the variant numbering would
    // look under another norm.
    iteminfo::ConversionRow row() const
    {
        iteminfo::ConversionRow r;
        r.recordId = 10;
        r.rowKind = 3;
        r.tome = 1;
        r.chart = 2;
        r.item = 3;
        r.js = 0;
        r.name = QStringLiteral("挖土<系数:R*1.1>");
        r.unit = QStringLiteral("10m3");
        return r;
    }
    // In order: the code written with the regional prices, the code written with the base prices,
    // and the suffix that picks the regional table, here D_DMDJSD.
    iteminfo::ConversionRegion jinan() const { return {QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD")}; }

    // Returns the first column of the first row as an integer, so it serves for reading a single
    // field such as Kind as well as for COUNT(*). It does not test for an empty result; a query on
    // a field needs a row that exists.
    long long count(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = conn.query(sql, params);
        return rs.integer(0);
    }

    // Declared before conn on purpose: members are destroyed in reverse order, so the connection
    // goes before the folder that holds its file is removed.
    QTemporaryDir dir;
    db::Connection conn;
};

// Saving a variant touches two D_DM rows: the new one, which points back to the base norm through
// GLDMID, and the base norm itself, whose Kind turns from 0 to 1.
TEST_F(LibraryWrites, FirstVariantTakesNumberOneAndMarksTheBaseNorm)
{
    const grid::GridModel g = grid({{1, "AA", 2, 10, 12}, {5, "AB", 3, 4, 5}});
    const ConversionSaveResult r = iteminfo::SaveConversion(conn, row(), g, 1, 1, 1, jinan());
    ASSERT_EQ(r.status, ConversionSaveResult::Status::Saved) << r.error.toStdString();
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.code, QStringLiteral("1-2-3-1"));
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM D_DM WHERE ID=?"), {qlonglong(r.newId)});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer(QStringLiteral("GLDMID")), 10);
    EXPECT_EQ(rs.integer(QStringLiteral("HSCode")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("Type")), 202);
    EXPECT_EQ(rs.integer(QStringLiteral("JF")), 0);
    EXPECT_EQ(rs.text(QStringLiteral("Name")), QStringLiteral("挖土<系数:R*1.1>"));
    EXPECT_EQ(rs.integer(QStringLiteral("TomeCode")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("NuchaCode")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=10")), 1);
    // No coefficient lines at 1; two resource lines; no line for the total row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=?"), {qlonglong(r.newId)}), 2);
}

// The number follows the highest of the norm's variants, whatever their count.
TEST_F(LibraryWrites, VariantNumberIsOneAboveTheHighest)
{
    // The variant numbers already in the library and the number the next variant must get.
    struct Case {
        std::vector<long> existing;
        long expected;
    };
    // The cases with gaps tell the rule apart from its lookalikes. With 1 and 3 present, counting
    // would give 3, a duplicate, and filling the gap would give 2; the highest plus one gives 4.
    // With 2 alone, counting gives 2, again a duplicate, where 3 is right.
    const Case cases[] = {{{}, 1}, {{1, 2}, 3}, {{1, 3}, 4}, {{2}, 3}};
    for (const Case& c : cases) {
        // Removes the variants of the previous case, including the one it saved. The base norm
        // stays and keeps the Kind mark from the first save, so the later cases also cover a norm
        // that is already marked.
        conn.execute(QStringLiteral("DELETE FROM D_DM WHERE ID<>10"));
        // Starts well above 10, the ID of the base norm.
        long id = 100;
        for (long hs : c.existing)
            norm(id++, QStringLiteral("1-2-3-%1").arg(hs), hs, 10, 0, 201);
        // Asking for the number reserves nothing: the save that follows must arrive at the same
        // one.
        EXPECT_EQ(iteminfo::NextConversionNumber(conn, 1, 2, 3), c.expected);
        const ConversionSaveResult r =
            iteminfo::SaveConversion(conn, row(), grid({{1, "AA", 1, 1, 1}}), 1, 1, 1, jinan());
        ASSERT_EQ(r.status, ConversionSaveResult::Status::Saved);
        EXPECT_EQ(r.number, c.expected);
        EXPECT_EQ(r.code, QStringLiteral("1-2-3-%1").arg(c.expected));
        // No two variants of the norm share a number.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM WHERE HSCode=? AND TomeCode=1 AND ChartCode=2 AND NuchaCode=3"),
                        {qlonglong(c.expected)}),
                  1);
    }
}

// Follows one save with three different coefficients into D_DS, where they become lines of their
// own, and into D_DMDJZ, where they are multiplied into the prices.
TEST_F(LibraryWrites, CoefficientLinesComeFirstAndQuantitiesStayUnscaled)
{
    // Labour 1.1 on a labour line of quantity 2 at base price 10: the stored line keeps 2, a -1
    // line carries 1.1 and the labour base part is 22. A coefficient of 0 writes no line.
    const grid::GridModel g = grid({{1, "AA", 2, 10, 12}, {0, "AB", 1, 3, 3}, {7, "BA", 0.5, 100, 110}, {9, "ZC", 4, 1, 1}});
    // The three factors apply to labour, material and machine in that order. 1.1 and 1.25 appear
    // below as the lines with MateID -1 and -3; the 0 for material leaves no -2 line.
    const ConversionSaveResult r = iteminfo::SaveConversion(conn, row(), g, 1.1, 0, 1.25, jinan());
    ASSERT_EQ(r.status, ConversionSaveResult::Status::Saved);
    // Reading by rowid gives the lines in the order they were inserted, which is what this test is
    // about.
    QStringList lines;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, MateType, Number FROM D_DS WHERE DMID=? ORDER BY rowid"),
                                       {qlonglong(r.newId)});
         !rs.eof(); rs.moveNext())
        lines << QStringLiteral("%1/%2/%3").arg(rs.integer(0)).arg(rs.integer(1)).arg(rs.number(2));
    // Each entry is MateID/MateType/Number. The kinds AA, BA and ZC are stored as types 1, 3 and
    // 4. The machine line keeps 0.5 although its coefficient is 1.25; multiplying here too would
    // apply the factor twice, as it has its own line. The blank row with ID 0 is not stored.
    EXPECT_EQ(lines, (QStringList{"-1/1/1.1", "-3/1/1.25", "1/1/2", "7/3/0.5", "9/4/4"}));

    db::Recordset base = conn.query(QStringLiteral("SELECT * FROM D_DMDJZ WHERE DMID=?"), {qlonglong(r.newId)});
    ASSERT_FALSE(base.eof());
    EXPECT_EQ(base.text(QStringLiteral("CoreCode")), QStringLiteral("Z8"));
    EXPECT_DOUBLE_EQ(base.number(QStringLiteral("ManPrice")), 22);
    // Material scaled by 0: the blank row and the mix add nothing; a main material ("ZC") is no
    // kind the coefficients scale, so its 4 x 1 stays.
    EXPECT_DOUBLE_EQ(base.number(QStringLiteral("MatePrice")), 4);
    EXPECT_DOUBLE_EQ(base.number(QStringLiteral("JFPrice")), 0);
}

// One save writes two price rows: regional prices under the region's own code and base prices
// under the code of the base generation. The suffix decides which table takes the regional row.
TEST_F(LibraryWrites, PriceRowsGoToTheTablesOfTheRegionsSuffix)
{
    const grid::GridModel g = grid({{1, "AA", 2, 10, 12}, {5, "AD", 1, 7, 8}});
    const ConversionSaveResult sd = iteminfo::SaveConversion(conn, row(), g, 1, 1, 1, jinan());
    ASSERT_EQ(sd.status, ConversionSaveResult::Status::Saved);
    db::Recordset region = conn.query(QStringLiteral("SELECT * FROM D_DMDJSD WHERE DMID=?"), {qlonglong(sd.newId)});
    ASSERT_FALSE(region.eof());
    EXPECT_EQ(region.text(QStringLiteral("CoreCode")), QStringLiteral("JN"));
    // Regional prices count here: labour 2 x 12 = 24, machine 1 x 8 = 8, together 32. The base
    // prices of the same grid would give 20, 7 and 27, so a mix-up of the two columns shows.
    EXPECT_DOUBLE_EQ(region.number(QStringLiteral("ManPrice")), 24);
    EXPECT_DOUBLE_EQ(region.number(QStringLiteral("MachPrice")), 8);
    EXPECT_DOUBLE_EQ(region.number(QStringLiteral("CorePrice")), 32);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=?"), {qlonglong(sd.newId)}), 1);

    // A region priced in a base generation itself: one row, in D_DMDJZ, with the region's code.
    const ConversionSaveResult z = iteminfo::SaveConversion(conn, row(), g, 1, 1, 1,
                                                            {QStringLiteral("Z6"), QStringLiteral("Z6"), QStringLiteral("Z")});
    // This second save of the same norm is a further variant with its own ID, so the counts by
    // DMID below do not pick up the rows of the first.
    ASSERT_EQ(z.status, ConversionSaveResult::Status::Saved);
    // CorePrice 32 shows that the single row holds the regional prices; from the base prices it
    // would be 27. With both codes equal, a second row for the base generation would be a
    // duplicate under the same code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJZ WHERE DMID=? AND CoreCode='Z6' AND CorePrice=32"),
                    {qlonglong(z.newId)}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJSD WHERE DMID=?"), {qlonglong(z.newId)}), 0);
}

TEST_F(LibraryWrites, AGridWithoutResourcesWritesNothing)
{
    // A grid with just the heading, then one with heading and total row. The total row must not
    // pass for a resource, or a variant without contents would be created.
    for (const grid::GridModel& g : {grid({}, false), grid({}, true)}) {
        const ConversionSaveResult r = iteminfo::SaveConversion(conn, row(), g, 1, 1, 1, jinan());
        EXPECT_EQ(r.status, ConversionSaveResult::Status::NothingToSave);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);
    // The base norm is not marked either: Kind 1 without a variant row would announce a conversion
    // that does not exist.
    EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=10")), 0);
}

// An error half way (a price table missing, a database that cannot be written) leaves the library
// as it was: no variant row, no base mark, no lines.
TEST_F(LibraryWrites, AFailedStoreUndoesEverything)
{
    const grid::GridModel g = grid({{1, "AA", 2, 10, 12}});
    // The variant, its lines and its prices go to several tables, so losing one of them makes the
    // save fail after it has begun. The coefficient 1.2 gives D_DS a coefficient line besides the
    // resource line.
    conn.execute(QStringLiteral("DROP TABLE D_DMDJZ"));
    ConversionSaveResult r = iteminfo::SaveConversion(conn, row(), g, 1.2, 1, 1, jinan());
    EXPECT_EQ(r.status, ConversionSaveResult::Status::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    // The one row left is the base norm.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Kind FROM D_DM WHERE ID=10")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DMDJSD")), 0);

    // With this SQLite setting the connection refuses changes to the database but still reads, so
    // the failure comes from the writes.
    conn.execute(QStringLiteral("PRAGMA query_only=1"));
    r = iteminfo::SaveConversion(conn, row(), g, 1, 1, 1, jinan());
    EXPECT_EQ(r.status, ConversionSaveResult::Status::Failed);
    // The setting lasts as long as the connection, so it has to be switched back for the steps
    // that follow.
    conn.execute(QStringLiteral("PRAGMA query_only=0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);

    // A base norm that is not there.
    iteminfo::ConversionRow missing = row();
    // Both the ID and the tome are changed, so neither the record nor the norm number 9-2-3
    // matches a row in the library.
    missing.recordId = 999;
    missing.tome = 9;
    r = iteminfo::SaveConversion(conn, missing, g, 1, 1, 1, jinan());
    EXPECT_EQ(r.status, ConversionSaveResult::Status::Failed);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 1);
}

// Two conditions must hold together: the row is of kind 3 and its record ID is that of a stored
// norm. Failing either one is enough to refuse the row.
TEST_F(LibraryWrites, OnlyConvertedNormRowsAreSaved)
{
    iteminfo::ConversionRow r = row();
    EXPECT_TRUE(iteminfo::isSavableConversionRow(r));
    for (long kind : {0L, 1L, 2L, 5L}) {
        r.rowKind = kind;
        EXPECT_FALSE(iteminfo::isSavableConversionRow(r));
    }
    // Back to the accepted kind, so that the negative ID alone causes the refusal.
    r.rowKind = 3;
    r.recordId = -2;
    EXPECT_FALSE(iteminfo::isSavableConversionRow(r));
}

// ---- main materials ----

class MainMaterials : public LibraryWrites {
protected:
    // Gives norm 10 one ordinary resource line (MateType 1) and three main materials (MateType 4),
    // one for each price situation in region JN: material 1 is priced, 2 has no price row, and 3
    // has a price row whose price is NULL.
    void SetUp() override
    {
        // Has to come first: it opens the connection and creates the tables and norm 10, which the
        // script below relies on.
        LibraryWrites::SetUp();
        conn.executeScript(QStringLiteral(
            "INSERT INTO D_ZC (ID, SysCode, Name, Unit, Price, Kind) VALUES (1, 301, '木门', 'm2', 400, 'ZC');"
            "INSERT INTO D_ZC (ID, SysCode, Name, Unit, Price, Kind) VALUES (2, 302, '门框', 'm', 80, 'ZC');"
            "INSERT INTO D_ZC (ID, SysCode, Name, Unit, Price, Kind) VALUES (3, 303, '五金', '套', 50, 'ZC');"
            "INSERT INTO D_ZCDJSD (MateID, CoreCode, CorePrice) VALUES (1, 'JN', 560);"
            "INSERT INTO D_ZCDJSD (MateID, CoreCode, CorePrice) VALUES (3, 'JN', NULL);"
            "INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (10, 5, 1, 2);"
            "INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (10, 1, 4, 10.1);"
            "INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (10, 2, 4, 3.5);"
            "INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (10, 3, 4, 1);"));
    }
    // The main material lines of norm 10 as "MateID:Number" in the order of insertion, so a
    // comparison checks contents and order at once. Other resource lines are left out by MateType.
    QStringList stored()
    {
        QStringList out;
        for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE DMID=10 AND MateType=4 ORDER BY rowid"));
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1:%2").arg(rs.integer(0)).arg(rs.number(1));
        return out;
    }
    // The view's grid as the pane fills it from the lines read.
    grid::GridModel view(const QVector<iteminfo::MainMaterialLine>& lines)
    {
        grid::GridModel g;
        g.setCols(CJ::Count);
        g.setRows(1);
        for (const iteminfo::MainMaterialLine& l : lines) {
            const int r = g.rows();
            g.setRows(r + 1);
            // Material ID and stored quantity are kept for every line, in the row data and the
            // Spare column. For a line without a regional price they are all that remains.
            g.setRowData(r, qlonglong(l.mateId));
            g.setText(r, CJ::Spare, QString::number(l.number));
            // The visible cells stay empty for such a line. Reading the grid back has to fall back
            // on the row data and Spare, or the next store would drop the material.
            if (!l.found)
                continue;
            g.setText(r, CJ::Code, l.sysCode);
            g.setText(r, CJ::Quantity, QString::number(l.number));
            g.setText(r, CJ::ResourceId, QString::number(l.mateId));
        }
        return g;
    }
};

// Reading keeps the three price situations apart: a price, no price row, and a price row that
// holds NULL. None of them shortens the list, so its rows still match the norm's stored lines.
TEST_F(MainMaterials, ReadsTheNormsMainMaterialsWithTheRegionsPrices)
{
    const QVector<iteminfo::MainMaterialLine> lines =
        iteminfo::ReadMainMaterials(conn, 10, QStringLiteral("JN"), QStringLiteral("SD"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].found);
    EXPECT_EQ(lines[0].name, QStringLiteral("木门"));
    // The regional price 560 takes precedence over the 400 in D_ZC.
    EXPECT_DOUBLE_EQ(lines[0].price, 560);
    EXPECT_DOUBLE_EQ(lines[0].number, 10.1);
    // Not priced for the region: an empty row that still knows what it stood for.
    EXPECT_FALSE(lines[1].found);
    EXPECT_EQ(lines[1].mateId, 2);
    EXPECT_DOUBLE_EQ(lines[1].number, 3.5);
    EXPECT_TRUE(lines[2].found);
    // A NULL price still counts as found; the flag lets the caller tell it from a real price of 0.
    EXPECT_TRUE(lines[2].priceNull);

    // The search goes by SysCode, while the stored lines refer to the ID: 303 is material 3. It is
    // found despite its NULL price, 302 is not because it has no price row, and 301 is not because
    // its price row belongs to JN, not QD.
    EXPECT_TRUE(iteminfo::FindMainMaterial(conn, 303, QStringLiteral("JN"), QStringLiteral("SD")).found);
    EXPECT_FALSE(iteminfo::FindMainMaterial(conn, 302, QStringLiteral("JN"), QStringLiteral("SD")).found);
    EXPECT_FALSE(iteminfo::FindMainMaterial(conn, 301, QStringLiteral("QD"), QStringLiteral("SD")).found);
}

// A read, edit and store cycle must lose nothing the user did not delete, including materials the
// current region cannot show.
TEST_F(MainMaterials, StoringKeepsRowsTheRegionDoesNotPrice)
{
    grid::GridModel g = view(iteminfo::ReadMainMaterials(conn, 10, QStringLiteral("JN"), QStringLiteral("SD")));
    // Edits the first material. The typed 12 must win over the 10.1 still held in Spare, whereas
    // row 2, with an empty Quantity cell, must come back with the 3.5 from Spare.
    g.setText(1, CJ::Quantity, QStringLiteral("12"));
    // The store returns an error text; an empty one means success.
    ASSERT_TRUE(iteminfo::StoreMainMaterials(conn, 10, iteminfo::MainMaterialsOfGrid(g)).isEmpty());
    EXPECT_EQ(stored(), (QStringList{"1:12", "2:3.5", "3:1"}));
    // The resource lines of the norm are not touched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=10 AND MateType=1")), 1);

    // Every row deleted: the norm's main materials are gone.
    g.setRows(1);
    ASSERT_TRUE(iteminfo::StoreMainMaterials(conn, 10, iteminfo::MainMaterialsOfGrid(g)).isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}

// Storing replaces the whole set of lines, so a failure must not leave the norm with the old lines
// gone and the new ones absent.
TEST_F(MainMaterials, AFailedStoreKeepsTheOldLines)
{
    grid::GridModel g = view(iteminfo::ReadMainMaterials(conn, 10, QStringLiteral("JN"), QStringLiteral("SD")));
    conn.execute(QStringLiteral("PRAGMA query_only=1"));
    EXPECT_FALSE(iteminfo::StoreMainMaterials(conn, 10, iteminfo::MainMaterialsOfGrid(g)).isEmpty());
    conn.execute(QStringLiteral("PRAGMA query_only=0"));
    EXPECT_EQ(stored(), (QStringList{"1:10.1", "2:3.5", "3:1"}));
}

// The rows under a norm are those that follow it with a deeper outline level. They are removed
// first, then the callback enters the norm again at its own row so that its materials can be
// rebuilt.
TEST_F(MainMaterials, RefreshRemovesTheRowsUnderTheNormAndReentersIt)
{
    grid::GridModel sheet;
    sheet.setCols(50);
    sheet.setRows(6);
    for (int r = 1; r < 6; ++r) {
        sheet.setNode(r, true);
        // Rows 2 and 3 lie beneath row 1; rows 4 and 5 are back on level 1 and must survive.
        sheet.setOutlineLevel(r, r == 2 || r == 3 ? 2 : 1);
        sheet.setText(r, 3, QStringLiteral("r%1").arg(r));
    }
    int reentered = 0;
    EXPECT_TRUE(iteminfo::RefreshMainMaterialRows(sheet, 1, [&](int row) { reentered = row; }));
    EXPECT_EQ(reentered, 1);
    // Six rows less the two removed. The former row 4 moves up to row 2, and the current row is
    // the norm.
    EXPECT_EQ(sheet.rows(), 4);
    EXPECT_EQ(sheet.text(2, 3), QStringLiteral("r4"));
    EXPECT_EQ(sheet.row(), 1);
    // A norm row without rows beneath it: nothing.
    reentered = 0;
    // Row 2 is now the former row 4, followed by a row of its own level. Nothing lies beneath it,
    // so the callback must not run.
    EXPECT_FALSE(iteminfo::RefreshMainMaterialRows(sheet, 2, [&](int row) { reentered = row; }));
    EXPECT_EQ(reentered, 0);
}

// ---- 倍数换算 ----

iteminfo::MultipleRule rule(double base, double step)
{
    iteminfo::MultipleRule r;
    r.baseNum = base;
    r.baseText = QString::number(base, 'g', 15);
    r.scale = step;
    r.withDmId = 11;
    return r;
}

// The multiple is the distance from the base value to the typed value, counted in steps and
// rounded up to a whole number.
TEST(MultipleRule, MultipleOfTheTypedValue)
{
    using K = iteminfo::MultipleOutcome::Kind;
    struct Case {
        double base, step;
        const char* typed;
        K kind;
        qint32 multiple;
    };
    // With base 20 and step 1, 25.3 is 5.3 steps and gives 6, while the tiny excess of 25.005 is
    // dropped and gives 5. Rounding goes upwards for negative distances too: 16.5 is -3.5 steps
    // and gives -3. With step 5, 31 is 2.2 steps and gives 3. Text that is no number counts as 0,
    // hence -20. A step of 0 yields Nothing, a base of -1 yields NoValue, and 3000000000 steps
    // exceed what a qint32 can hold.
    const Case cases[] = {
        {20, 1, "25", K::Insert, 5},       {20, 1, "25.3", K::Insert, 6},     {20, 1, "25.005", K::Insert, 5},
        {20, 1, "17", K::Insert, -3},      {20, 1, "16.5", K::Insert, -3},    {20, 1, "20", K::Nothing, 0},
        {20, 0, "30", K::Nothing, 0},      {20, 5, "31", K::Insert, 3},       {0, 0.1, "-0.3", K::Insert, -3},
        {20, 1, "abc", K::Insert, -20},    {20, 1, "-1", K::Insert, -21},     {-1, 1, "5", K::NoValue, 1},
        {0, 1e-9, "1e9", K::TooLarge, 0},  {0, 1, "3000000000", K::TooLarge, 0},
    };
    for (const Case& c : cases) {
        const iteminfo::MultipleOutcome out = iteminfo::ComputeMultiple(rule(c.base, c.step), QString::fromLatin1(c.typed));
        EXPECT_EQ(out.kind, c.kind) << c.base << " " << c.step << " " << c.typed;
        // The multiple means something just for Insert; the figures in the other cases are not
        // compared.
        if (c.kind == K::Insert)
            EXPECT_EQ(out.multiple, c.multiple) << c.typed;
    }
    iteminfo::MultipleRule incomplete = rule(20, 1);
    // 25 would give 5 with a complete rule, so the result below comes from the missing parts of
    // the rule and not from the value.
    incomplete.complete = false;
    EXPECT_EQ(iteminfo::ComputeMultiple(incomplete, QStringLiteral("25")).kind, K::Incomplete);
}

// A norm may have several rules in D_BS, and the last one stored replaces the earlier ones. A rule
// with NULL fields is still returned, but marked incomplete, whereas a norm without a rule gives
// no value at all.
TEST_F(LibraryWrites, TheLastRuleOfANormInTableOrderApplies)
{
    // No column names are listed, so the values depend on the column order of D_BS in the shipped
    // schema.
    conn.executeScript(QStringLiteral(
        "INSERT INTO D_BS VALUES (10, '运距(km)', 1, 1, '1-1-11', 11, '1-1-10', '运土', '每增1km');"
        "INSERT INTO D_BS VALUES (10, '厚度(mm)', 20.0, 5, '1-1-12', 12, '1-1-10', '运土', '每增减5mm');"
        "INSERT INTO D_BS VALUES (11, NULL, NULL, 5, NULL, 12, NULL, NULL, NULL);"));
    const std::optional<iteminfo::MultipleRule> r = iteminfo::ReadMultipleRule(conn, 10);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->label, QStringLiteral("厚度(mm)"));
    // The base value was stored as 20.0; the text for display drops the needless decimal.
    EXPECT_EQ(r->baseText, QStringLiteral("20"));
    EXPECT_EQ(r->withDmId, 12);
    EXPECT_EQ(r->caption, QStringLiteral("1-1-10 运土"));
    EXPECT_EQ(r->linkedCaption, QStringLiteral("调用[1-1-12]每增减5mm"));
    EXPECT_TRUE(r->complete);
    const std::optional<iteminfo::MultipleRule> nulls = iteminfo::ReadMultipleRule(conn, 11);
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->complete);
    EXPECT_EQ(nulls->linkedCaption, QStringLiteral("调用[]"));
    EXPECT_FALSE(iteminfo::ReadMultipleRule(conn, 99));
}

// ---- 自动套用关联定额 ----

TEST(AssociatedNorms, SelectionTextTicksRows)
{
    // The typed list and the rows it must tick in a list of three.
    struct Case {
        const char* text;
        QSet<int> rows;
    };
    // Row numbers start at 1, so 0 and 9 fall outside the three rows and are ignored. An entry
    // that is no number is skipped without spoiling its neighbours: "a,2" still ticks 2. Repeats
    // collapse, blanks around a number do not matter, and 2.4 counts as 2.
    const Case cases[] = {{"1,3", {1, 3}}, {"2,2", {2}}, {"0", {}}, {"9", {}}, {"", {}}, {"a,2", {2}}, {"1,", {1}},
                          {" 3 ,1", {1, 3}}, {"2.4", {2}}};
    for (const Case& c : cases)
        EXPECT_EQ(iteminfo::SelectedRows(QString::fromLatin1(c.text), 3), c.rows) << c.text;
}

TEST(AssociatedNorms, QuantityAndLabel)
{
    // The quantity is the main quantity times the factor, 12.5 x 0.8 = 10, and then takes the
    // precision of the display format, so the value entered equals the value shown.
    EXPECT_DOUBLE_EQ(iteminfo::AssociatedQuantity(12.5, 0.8, QStringLiteral("0.00")), 10);
    EXPECT_DOUBLE_EQ(iteminfo::AssociatedQuantity(1.234, 1, QStringLiteral("0.00")), 1.23);
    // Below 0.5 in "#": no digits shown, entered as 0.
    EXPECT_DOUBLE_EQ(iteminfo::AssociatedQuantity(0.3, 1, QStringLiteral("#")), 0);
    EXPECT_DOUBLE_EQ(iteminfo::AssociatedQuantity(2.6, 1, QStringLiteral("#")), 3);
    // The label shows the factor itself, not the calculated quantity, and a whole factor appears
    // without decimals.
    EXPECT_EQ(iteminfo::AssociatedLabel(QStringLiteral("11-1-1"), 0.8), QStringLiteral("关联定额：11-1-1   用量：0.8"));
    EXPECT_EQ(iteminfo::AssociatedLabel(QStringLiteral("11-1-1"), 1), QStringLiteral("关联定额：11-1-1   用量：1"));
}

TEST_F(LibraryWrites, AssociatedNormsOfAKindBySortKey)
{
    // The rows of kind 2 are inserted against their sort key, 2 before 1, so the expected order
    // cannot come from the order of insertion. The row of kind 3 must not appear in the list.
    conn.executeScript(QStringLiteral("INSERT INTO MsgBS VALUES (2, 2, '14-3-2', '乳胶漆', 217);"
                                      "INSERT INTO MsgBS VALUES (2, 1, '14-3-1', '腻子', 216);"
                                      "INSERT INTO MsgBS VALUES (3, 1, '5-3-1', '泵送', 119);"));
    const QVector<iteminfo::AssociatedNorm> list = iteminfo::ReadAssociatedNorms(conn, 2);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].code, QStringLiteral("14-3-1"));
    EXPECT_EQ(list[1].dmId, 217);
    EXPECT_TRUE(iteminfo::ReadAssociatedNorms(conn, 7).isEmpty());
}

// ---- 查看定额信息 ----

TEST(NormInformation, SectionsInTheirOrderWhenTheirTextIsThere)
{
    grid::GridModel info;
    info.setCols(10);
    info.setRows(4);
    info.setText(1, 9, QStringLiteral("挖土、装土"));
    info.setText(1, 6, QStringLiteral("湿土乘1.18"));
    // Column 7 makes no section of its own; it supplies the link of the conversion section, which
    // is why four filled cells give three sections.
    info.setText(1, 7, QStringLiteral("1-1-1;1-1-2;"));
    info.setText(1, 4, QStringLiteral("补充说明"));
    info.setText(2, 6, QStringLiteral("只有换算"));
    info.setText(2, 2, QStringLiteral("勘误"));
    info.setText(2, 3, QString());
    const QVector<iteminfo::InfoSection> one = iteminfo::NormInfoSections(info, 1);
    ASSERT_EQ(one.size(), 3);
    EXPECT_EQ(one[0].title, QStringLiteral("工作内容"));
    EXPECT_TRUE(one[0].linkCaption.isEmpty());
    EXPECT_EQ(one[1].title, QStringLiteral("换算依据"));
    EXPECT_EQ(one[1].linkCaption, QStringLiteral("更多换算..."));
    EXPECT_EQ(one[1].link, QStringLiteral("1-1-1;1-1-2;"));
    EXPECT_EQ(one[2].title, QStringLiteral("补充依据"));
    EXPECT_EQ(one[2].linkCaption, QStringLiteral("定额文件..."));
    const QVector<iteminfo::InfoSection> two = iteminfo::NormInfoSections(info, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].title, QStringLiteral("换算依据"));
    EXPECT_EQ(two[1].title, QStringLiteral("定额勘误"));
    // Row 4 lies past the last row of a grid of four, and row 3 exists but is empty. Both give an
    // empty list.
    EXPECT_TRUE(iteminfo::NormInfoSections(info, 4).isEmpty());
    EXPECT_TRUE(iteminfo::NormInfoSections(info, 3).isEmpty());
}

// A link is a path relative to the help folder. Backslashes are turned into slashes before the
// path is judged, so both spellings are treated alike.
TEST(NormInformation, LinksStayInTheHelpFolder)
{
    const QString folder = QStringLiteral("/p/SysFile/HelpSM");
    EXPECT_EQ(iteminfo::LinkedDocument(folder, QStringLiteral("勘误\\1-1-1.htm")), QStringLiteral("/p/SysFile/HelpSM/勘误/1-1-1.htm"));
    EXPECT_EQ(iteminfo::LinkedDocument(folder, QStringLiteral("a.htm")), QStringLiteral("/p/SysFile/HelpSM/a.htm"));
    // Refused are blank links, absolute paths, drive letters and paths that leave the folder. The
    // last one begins inside: "a/.." is back at the folder, and the next ".." climbs out of it.
    for (const char* bad : {"", "  ", "../x.htm", "..\\..\\etc\\passwd", "/etc/passwd", "C:\\x.doc", "a/../../b"})
        EXPECT_FALSE(iteminfo::LinkedDocument(folder, QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(iteminfo::NormInfoFile(QStringLiteral("/p"), QStringLiteral("HJ")), QStringLiteral("/p/SysFile/HelpSM/HJ_GC.GZ"));
}

// The semicolon ends a code rather than separating two, so text after the last one is not taken as
// a code.
TEST_F(LibraryWrites, RelatedNormsListEveryCodeAClosingSemicolonEnds)
{
    // norm() gives both rows the numbers 1, 2, 3, so it is the code text that tells them apart.
    norm(11, QStringLiteral("1-1-1"), 0, 0, 0);
    norm(12, QStringLiteral("1-1-2"), 0, 0, 0);
    // Writes each row as "position code", and "-" for a blank row, whose position is 0.
    auto codes = [&](const QString& list) {
        QStringList out;
        for (const iteminfo::RelatedNorm& r : iteminfo::RelatedNorms(conn, list))
            out << (r.position ? QStringLiteral("%1 %2").arg(r.position).arg(r.code) : QStringLiteral("-"));
        return out;
    };
    EXPECT_EQ(codes(QStringLiteral("1-1-1;1-1-2;")), (QStringList{"1 1-1-1", "2 1-1-2"}));
    EXPECT_EQ(codes(QStringLiteral("1-1-1;1-1-2")), (QStringList{"1 1-1-1"}));
    EXPECT_TRUE(codes(QStringLiteral("1-1-1")).isEmpty());
    EXPECT_TRUE(codes(QString()).isEmpty());
    // A code not in the library stays a blank row; the next keeps its position.
    EXPECT_EQ(codes(QStringLiteral("9-9-9;1-1-2;")), (QStringList{"-", "2 1-1-2"}));
    EXPECT_EQ(iteminfo::RelatedNormSystem(QStringLiteral("HJ")), 1);
    EXPECT_EQ(iteminfo::RelatedNormSystem(QStringLiteral("SD")), 8);
    // A system code that is not known gives 0.
    EXPECT_EQ(iteminfo::RelatedNormSystem(QStringLiteral("XX")), 0);
}

}  // namespace
