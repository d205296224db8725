/*
 * Sets up a complete input for one resource analysis in a temporary folder and reads back what the
 * run wrote. SetUp creates two databases and an empty pair of sheets, then fills `in` with
 * pointers to the sheets and with callbacks that look into the fixture's maps. A test adds
 * resources through NormDb and rows through addRow or addNorm, calls run(), and compares
 * contributions() with sameContributions. The callbacks read the maps when they are called, so
 * changes to codes, jx or broken made after SetUp still take effect in the next run.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "editor/materials/ResourceAnalysis.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

// Two small norm-system databases (positions 1 and 2, system codes 1 and 2), the two sheets of
// a unit work, its working folder and the shipped GCCJ.mdb template; a run and the records it
// wrote.
namespace matest {

namespace C = SheetColumns;

// Only D_CJ and D_FHCJ have a primary key: a second resource with the same ID is refused, while
// the other tables accept repeated rows.
inline const char* kNormSchema =
    "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Kind TEXT);"
    "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER DEFAULT 1, Number REAL DEFAULT 0);"
    "CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);"
    "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"
    "CREATE TABLE D_FHCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, FHMateID INTEGER, MateID INTEGER, DMID INTEGER,"
    " UnitBase INTEGER);"
    "CREATE TABLE D_SteelB (HMID INTEGER, MateID1 INTEGER, MateID2 INTEGER, Base REAL);";

// One norm-system database.
struct NormDb {
    db::Connection conn;

    // To be called once per path: the CREATE TABLE statements have no IF NOT EXISTS, so they fail
    // on a file that already holds the tables.
    void create(const QString& path)
    {
        conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));  // a fixture need not survive a crash
        conn.executeScript(QString::fromUtf8(kNormSchema));
    }
    // A resource; a null kind when kind is "<null>".
    void resource(long id, long sysCode, const QString& kind)
    {
        // An empty QVariant binds NULL, which the database keeps apart from an empty string. The
        // casts to qlonglong are needed because QVariant has constructors for int and qlonglong
        // but none for long.
        conn.execute(QStringLiteral("INSERT INTO D_CJ VALUES (?,?,?,?)"),
                     {qlonglong(id), qlonglong(sysCode), QStringLiteral("材机%1").arg(id),
                      kind == QLatin1String("<null>") ? QVariant() : QVariant(kind)});
    }
    void line(long dmid, long mateId, double number, long mateType = 1)
    {
        // The values go in by column position, and the type comes before the number there, unlike
        // in the parameter list: line(7, 3, 0.5) stores (7, 3, 1, 0.5).
        conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?,?)"),
                     {qlonglong(dmid), qlonglong(mateId), qlonglong(mateType), number});
    }
    void mix(long mixId, long mateId, double number)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?,?,?)"), {qlonglong(mixId), qlonglong(mateId), number});
    }
    void machine(long machineId, long mateId, double number)
    {
        conn.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?,?,?)"),
                     {qlonglong(machineId), qlonglong(mateId), number});
    }
    void composite(long compositeId, long dmid, double unitBase)
    {
        // The columns are named so that the database numbers ID itself. UnitBase is declared
        // INTEGER, but SQLite treats that as a preference: 10.0 is stored as 10, while 2.5 stays
        // 2.5.
        conn.execute(QStringLiteral("INSERT INTO D_FHCJ (FHMateID, MateID, DMID, UnitBase) VALUES (?,0,?,?)"),
                     {qlonglong(compositeId), qlonglong(dmid), unitBase});
    }
    void steel(long hmid, long mateId1, long mateId2, double base)
    {
        conn.execute(QStringLiteral("INSERT INTO D_SteelB VALUES (?,?,?,?)"),
                     {qlonglong(hmid), qlonglong(mateId1), qlonglong(mateId2), base});
    }
};

// One DMCJ record.
struct Dmcj {
    // The member order must match the SELECT list in dmcj(), which fills the struct by position.
    long cjid, sysCode;
    double number;
    long qflx, dmxh, hsCode;
    QString bak1;
    long tabXH;
};

class AnalysisFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        // The last folder name is outside ASCII, so the run's output is written and read through a
        // Unicode path.
        workFolder = dir.filePath(QStringLiteral("Prj/1/工程"));
        QDir().mkpath(workFolder);
        QDir().mkpath(dir.filePath(QStringLiteral("SysData")));
        for (int position : {1, 2}) {
            norm[position] = std::make_unique<NormDb>();
            norm[position]->create(dir.filePath(QStringLiteral("SysData/N%1.mdb").arg(position)));
            codes[position] = position;
            jx[position] = 1;
        }
        prepareSheet(fb);
        prepareSheet(cs);
        in.subItems = &fb;
        in.measures = &cs;
        in.pricingMode = 1;
        in.mainSystem = 1;
        in.workFolder = workFolder;
        in.resourceTemplate = qEnvironmentVariable("MOFAN_REFDATA_DIR") + QStringLiteral("/UserData/GCCJ.mdb");
        in.quantityFormat = QStringLiteral("0.00##");
        // Lowest position first, so it wins if two positions share a code; an unknown code gives
        // 0. With codes[2] = 7, code 7 gives 2 and code 2 gives 0.
        in.normSystems.position = [this](long code) {
            for (const auto& [position, c] : codes)
                if (c == code)
                    return position;
            return 0;
        };
        // The count goes up before the check, so refused attempts are counted too. The connection
        // stays owned by norm; the caller only borrows it.
        in.normSystems.open = [this](int position) -> db::Connection* {
            ++opens[position];
            auto it = norm.find(position);
            if (it == norm.end() || broken.count(position))
                throw db::Error(14, QStringLiteral("找不到文件“N%1.mdb”。").arg(position));
            return &it->second->conn;
        };
        // The count() test keeps operator[] from adding an entry for an unknown position, which
        // simply reads as 0.
        in.normSystems.jx = [this](int position) { return jx.count(position) ? jx[position] : 0L; };
    }

    // Leaves only the fixed row 0, so the first row added gets index 1.
    static void prepareSheet(grid::GridModel& sheet)
    {
        sheet.setCols(C::Count);
        sheet.setRows(1);
        sheet.setFixedRows(1);
    }

    NormDb& db1() { return *norm[1]; }
    NormDb& db2() { return *norm[2]; }

    // A row at the end of the sheet: its kind, norm-system code, record ID and quantity; the
    // other columns as a priced row of that kind has them.
    int addRow(grid::GridModel& sheet, SheetRowKind kind, long system, long recordId, const QString& quantity,
               const QString& code = QStringLiteral("1-1-1"))
    {
        // The old row count is the index of the new row, and the returned index is what
        // contributions() expects as its row.
        const int row = sheet.rows();
        sheet.setRows(row + 1);
        sheet.setText(row, C::Check, QStringLiteral("0"));
        sheet.setText(row, C::RowSystem, QString::number(system));
        sheet.setText(row, C::Code, code);
        sheet.setText(row, C::Name, QStringLiteral("项目%1").arg(row));
        sheet.setText(row, C::Unit, QStringLiteral("10m3"));
        sheet.setText(row, C::Quantity, quantity);
        sheet.setText(row, C::RowKind, rowKindText(kind));
        sheet.setText(row, C::Adjustment, QStringLiteral("0"));
        sheet.setText(row, C::RecordId, QString::number(recordId));
        sheet.setText(row, C::Level, QStringLiteral("1"));
        sheet.setText(row, C::Mark, QStringLiteral("0"));
        return row;
    }
    // System code 1 leads to db1() as long as codes keeps its initial values.
    int addNorm(long recordId, const QString& quantity, const QString& code = QStringLiteral("1-1-1"))
    {
        return addRow(fb, SheetRowKind::Norm, 1, recordId, quantity, code);
    }

    materials::AnalysisResult run() { return materials::RunResourceAnalysis(in); }

    QString gccj() const { return QDir(workFolder).filePath(QStringLiteral("GCCJ.mdb")); }

    // Needs a finished run, since it opens the database in the work folder anew on each call. The
    // condition is given without the word WHERE and pasted into the SQL as it stands; an empty one
    // returns all records in ID order.
    std::vector<Dmcj> dmcj(const QString& where = QString())
    {
        db::Connection c;
        c.open(gccj());
        std::vector<Dmcj> out;
        for (db::Recordset rs = c.query(QStringLiteral("SELECT CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH "
                                                       "FROM DMCJ %1 ORDER BY ID")
                                            .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
             !rs.eof(); rs.moveNext())
            out.push_back({long(rs.integer(0)), long(rs.integer(1)), rs.number(2), long(rs.integer(3)),
                           long(rs.integer(4)), long(rs.integer(5)), rs.text(6), long(rs.integer(7))});
        return out;
    }
    // (CJID, Number) of the records of one sheet row, in order.
    std::vector<std::pair<long, double>> contributions(int row, int sheet = 2)
    {
        std::vector<std::pair<long, double>> out;
        for (const Dmcj& d : dmcj(QStringLiteral("DMXH=%1 AND TabXH=%2").arg(row).arg(sheet)))
            out.push_back({d.cjid, d.number});
        return out;
    }

    // Declared first and therefore destroyed last: the connections in norm are gone before the
    // folder is removed.
    QTemporaryDir dir;
    QString workFolder;
    std::map<int, std::unique_ptr<NormDb>> norm;
    std::map<int, long> codes;  // position -> system code
    std::map<int, long> jx;
    std::map<int, int> opens;
    std::set<int> broken;       // positions whose database will not open
    // `in` holds pointers to these two sheets, so they must live as long as it is used.
    grid::GridModel fb, cs;
    materials::AnalysisInputs in;
};

// (CJID, Number) pairs of a row's records.
using Pairs = std::vector<std::pair<long, double>>;

// The records match the expected ones in order, numbers to 1e-9.
inline ::testing::AssertionResult sameContributions(const Pairs& actual, const Pairs& expected)
{
    // std::to_string prints six decimals, so numbers that differ by less, such as 0.12345671 and
    // 0.12345674, look equal in the failure message although the comparison tells them apart.
    auto text = [](const Pairs& p) {
        std::string s;
        for (const auto& [id, n] : p)
            s += "(" + std::to_string(id) + ", " + std::to_string(n) + ") ";
        return s;
    };
    // The size check comes first because the loop indexes both vectors by the length of `actual`;
    // `same` in the loop condition then stops at the first mismatch. A NaN on either side counts
    // as a mismatch, since its comparison with 1e-9 is false.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i)
        same = actual[i].first == expected[i].first && std::abs(actual[i].second - expected[i].second) < 1e-9;
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "actual " << text(actual) << "\nexpected " << text(expected);
}

}  // namespace matest
