// What the item pane writes back into a norm library, and the rebuild of main-material rows.
//
// SaveConversion: on a generated norm database of about 3,000 and 30,000 norms (eight
// consumption lines each, the shipped schema), a conversion variant of every norm is stored in
// turn, each store its own transaction as the pane makes it (the next number read, the base norm
// marked, the variant's D_DM row, two price rows and its lines). The floor, measured in the same
// run: the same rows written by plain inserts in one transaction. Rows report the time per store,
// the floor per variant and the ratio.
//
// RefreshDEZC: on a sheet of a quarter (2,500 rows) and the full size (10,000 rows), the three
// main-material rows of a norm near the top removed and put back (the editor's re-entry stands in
// as three rows inserted under the norm), against removing and inserting those rows through the
// grid alone.
//
//   bench_library_writebacks
#include "editor/iteminfo/NormLibraryWrites.h"
#include "editor/materials/InfoCJColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

namespace CJ = InfoCJColumns;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString normSchema()
{
    QString path = QStringLiteral(MOFAN_GCCJ_SCHEMA);
    path.replace(QStringLiteral("UserData/GCCJ.mdb"), QStringLiteral("SysData/HJ.mdb"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    return text;
}

constexpr int kLines = 8;

// A norm library of `norms` book norms (1-<chapter>-<item>), each with kLines lines.
void generate(db::Connection& conn, int norms)
{
    conn.executeScript(normSchema());
    db::Transaction t(conn);
    for (int id = 1; id <= norms; ++id) {
        conn.execute(QStringLiteral("INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, Type, Kind) "
                                    "VALUES (?,?,?,'10m3',1,?,?,0,1,0)"),
                     {id, QStringLiteral("1-%1-%2").arg(id / 100).arg(id % 100), QStringLiteral("定额%1").arg(id), id / 100, id % 100});
        for (int k = 0; k < kLines; ++k)
            conn.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?,?,1,?)"), {id, k + 1, 0.5 + k});
    }
    t.commit();
}

grid::GridModel conversionGrid()
{
    grid::GridModel g;
    g.setCols(CJ::Count);
    g.setRows(kLines + 1);
    static const char* const kinds[kLines] = {"AA", "AB", "AB", "AB", "BA", "AD", "AD", "AC"};
    for (int r = 1; r <= kLines; ++r) {
        g.setRowData(r, qlonglong(r));
        g.setText(r, CJ::ResourceId, QString::number(r));
        g.setText(r, CJ::Kind, QString::fromLatin1(kinds[r - 1]));
        g.setText(r, CJ::Quantity, QString::number(0.5 + r));
        g.setText(r, CJ::BasePrice, QString::number(10 * r));
        g.setText(r, CJ::RegionalPrice, QString::number(11 * r));
    }
    return g;
}

void BM_SaveConversion(benchmark::State& state)
{
    const int norms = static_cast<int>(state.range(0));
    const grid::GridModel cj = conversionGrid();
    double stores = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        db::Connection conn;
        conn.open(dir.filePath(QStringLiteral("N.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        generate(conn, norms);
        db::Connection plain;
        plain.open(dir.filePath(QStringLiteral("P.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        generate(plain, norms);
        state.ResumeTiming();

        Clock::time_point start = Clock::now();
        for (int id = 1; id <= norms; ++id) {
            iteminfo::ConversionRow row;
            row.recordId = id;
            row.rowKind = 3;
            row.tome = 1;
            row.chart = id / 100;
            row.item = id % 100;
            row.name = QStringLiteral("定额%1<系数:R*1.1>").arg(id);
            row.unit = QStringLiteral("10m3");
            const iteminfo::ConversionSaveResult r =
                iteminfo::SaveConversion(conn, row, cj, 1.1, 1, 1,
                                         {QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD")});
            if (r.status != iteminfo::ConversionSaveResult::Status::Saved)
                std::abort();
        }
        stores += since(start);

        start = Clock::now();
        {
            db::Transaction t(plain);
            for (int id = 1; id <= norms; ++id) {
                plain.execute(QStringLiteral("UPDATE D_DM SET Kind=1 WHERE ID=?"), {id});
                plain.execute(QStringLiteral("INSERT INTO D_DM (TomeCode, ChartCode, NuchaCode, GLDMID, HSCode, DECode, JF, JS, Type, "
                                             "Name, Unit) VALUES (1,?,?,?,1,?,0,0,202,?,'10m3')"),
                              {id / 100, id % 100, id, QStringLiteral("1-%1-%2-1").arg(id / 100).arg(id % 100),
                               QStringLiteral("定额%1").arg(id)});
                const qlonglong newId = plain.lastInsertId();
                plain.execute(QStringLiteral("INSERT INTO D_DMDJSD (DMID, CoreCode, MatePrice, MachPrice, ManPrice, JFPrice, "
                                             "CorePrice) VALUES (?, 'JN', 1, 2, 3, 0, 6)"),
                              {newId});
                plain.execute(QStringLiteral("INSERT INTO D_DMDJZ (DMID, CoreCode, MatePrice, MachPrice, ManPrice, JFPrice, "
                                             "CorePrice) VALUES (?, 'Z8', 1, 2, 3, 0, 6)"),
                              {newId});
                plain.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?,-1,1,1.1)"), {newId});
                for (int k = 1; k <= kLines; ++k)
                    plain.execute(QStringLiteral("INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES (?,?,1,?)"),
                                  {newId, k, 0.5 + k});
            }
            t.commit();
        }
        floor += since(start);
    }
    const double n = static_cast<double>(state.iterations()) * norms;
    state.counters["us_per_store"] = stores / n * 1e6;
    state.counters["floor_us_per_variant"] = floor / n * 1e6;
    state.counters["ratio"] = floor > 0 ? stores / floor : 0;
}
BENCHMARK(BM_SaveConversion)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sheet of norm rows (level 1) each with three main-material rows (level 2).
grid::GridModel sheet(int rows)
{
    grid::GridModel g;
    g.setCols(52);
    g.setRows(rows);
    for (int r = 1; r < rows; ++r) {
        g.setNode(r, true);
        g.setOutlineLevel(r, r % 4 == 1 ? 1 : 2);
        g.setText(r, 3, r % 4 == 1 ? QStringLiteral("1-1-%1").arg(r) : QStringLiteral("主材-%1").arg(r));
    }
    return g;
}

void putBack(grid::GridModel& g, int normRow)
{
    g.insertRows(normRow + 1, 3);
    for (int i = 1; i <= 3; ++i) {
        g.setNode(normRow + i, true);
        g.setOutlineLevel(normRow + i, 2);
        g.setText(normRow + i, 3, QStringLiteral("主材-%1").arg(i));
    }
}

void BM_RefreshDEZC(benchmark::State& state)
{
    grid::GridModel g = sheet(static_cast<int>(state.range(0)));
    const int normRow = 5;  // near the top
    double refresh = 0, floor = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!iteminfo::RefreshMainMaterialRows(g, normRow, [&g](int row) { putBack(g, row); }))
            std::abort();
        refresh += since(start);
        start = Clock::now();
        g.removeRows(normRow + 1, 3);
        putBack(g, normRow);
        floor += since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_refresh"] = refresh / n * 1e6;
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["ratio"] = floor > 0 ? refresh / floor : 0;
}
BENCHMARK(BM_RefreshDEZC)->Arg(2500)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
