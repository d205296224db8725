// The price collection of a project: its database built over the 60 unit works of
// bench/summary_project.h (materials pages of about 500 lines), and the information-price grid
// filled from 10,000 list rows with a station file of 20,000 lines imported into it; each beside its
// floor measured in the same run.
//
//   BM_BuildCollection / BM_BuildFloor  the build (h_ProjectOrg, every materials line, the
//                                        snapshot) against unpacking the files one at a time and
//                                        loading their materials pages
//   BM_FillAndImport / BM_StationFloor   the grid filled from the list and the station file read,
//                                        checked and merged (a keyed look-up, the first row of a
//                                        code wins) against loading that file alone
//
// Targets: the build within 1.5x of its floor, the fill and import within 2x (counter x_floor).
//
//   bench_price_collection --benchmark_min_time=1
#include "summary_project.h"

#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "summary/data/PriceCollectionDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using benchproject::Project;

constexpr int kListRows = 10000;
constexpr int kStationRows = 20000;

double g_buildFloor = 0;
double g_stationFloor = 0;

void BM_BuildFloor(benchmark::State& state)
{
    Project& p = benchproject::project();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (const QString& f : p.files)
            Project::unpackAndLoad(f, {UnitWorkFiles::CJ});
        g_buildFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_BuildCollection(benchmark::State& state)
{
    Project& p = benchproject::project();
    summary::CollectionSource s;
    s.index = &p.index;
    s.range = summary::findProjectRange(p.index, p.files.first());
    s.scratchFolder = modStart::AppFolders.MVempPath;
    s.resetScratch = [] { modMDI::ResetTempFolder(); };
    s.unpack = [](const QString& f, const QString& target) { return modMDI::OpenPrjFile(f, target); };
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        std::vector<summary::CollectFailure> failures;
        if (summary::BuildCollectionDb(s, &failures) != summary::BuildResult::Built || !failures.empty())
            std::abort();
        seconds = t.nsecsElapsed() / 1e9;
    }
    db::Connection conn;
    conn.open(summary::summaryDbPath(p.projectFolder));
    state.counters["h_Project_CLB"] = double(conn.query(QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB")).integer(0));
    if (g_buildFloor > 0)
        state.counters["x_floor"] = seconds / g_buildFloor;
}

struct PriceFiles {
    QTemporaryDir dir;
    grid::GridModel list;
    QString station;
    PriceFiles()
    {
        // The collection's list: code, name, unit, quantity, market price, norm price, kind.
        list.setCols(20);
        list.setRows(kListRows + 1);
        list.setFixedRows(1);
        for (int r = 1; r <= kListRows; ++r) {
            list.setText(r, 3, QString::number(100000 + r * 2));
            list.setText(r, 4, QStringLiteral("材料%1 规格%2").arg(r).arg(r % 17));
            list.setText(r, 5, QStringLiteral("kg"));
            list.setText(r, 6, QString::number(r % 300 + 0.5));
            list.setText(r, 7, QStringLiteral("12.50"));
            list.setText(r, 11, QStringLiteral("11.80"));
            list.setText(r, 13, r % 20 == 0 ? QStringLiteral("10") : r % 25 == 0 ? QStringLiteral("40") : QStringLiteral("20"));
        }
        // The station file: every other code the list has, and as many more it lacks.
        grid::GridModel g;
        g.setCols(13);
        g.setRows(kStationRows + 1);
        g.setFixedRows(1);
        for (int r = 1; r <= kStationRows; ++r) {
            g.setText(r, 2, QStringLiteral("材料%1").arg(r));
            g.setText(r, 4, QStringLiteral("kg"));
            g.setText(r, analysis::prices::StationColumns::Code, QString::number(100000 + r * 4));
            g.setText(r, analysis::prices::StationColumns::Price, QString::number(10 + r % 90) + QStringLiteral(".35"));
        }
        station = dir.filePath(QStringLiteral("济南.sxxj"));
        if (!grid::GridFile::save(g, station))
            std::abort();
    }
};

PriceFiles& priceFiles()
{
    static PriceFiles f;
    return f;
}

void BM_StationFloor(benchmark::State& state)
{
    PriceFiles& f = priceFiles();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        grid::GridModel g;
        if (!grid::GridFile::load(f.station, g))
            std::abort();
        benchmark::DoNotOptimize(g.rows());
        g_stationFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_FillAndImport(benchmark::State& state)
{
    PriceFiles& f = priceFiles();
    double seconds = 0;
    int matched = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        grid::GridModel grid;
        analysis::prices::fillFromCollectionList(grid, f.list);
        grid::GridModel file;
        QString error;
        if (!analysis::prices::loadPriceFile(f.station, analysis::prices::PriceFileKind::Station, file, &error))
            std::abort();
        matched = analysis::prices::mergeStationFile(grid, file, 0.05);
        seconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["matched"] = matched;
    if (g_stationFloor > 0)
        state.counters["x_floor"] = seconds / g_stationFloor;
}

}  // namespace

BENCHMARK(BM_BuildFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildCollection)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StationFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndImport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
