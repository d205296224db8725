// The project summary database of a project of 60 packed unit works with every page the summary
// collects (bench/summary_project.h: 58 of 500 bill items with six norm rows each, two of 5,000;
// measures, other items, fee sheets, about 500 materials, adjustments and information prices),
// beside its floor measured in the same run: unpacking the same files one at a time into the
// scratch folder and loading their pages, which the collection cannot do without. Counters:
// x_floor (the run's time over the floor's) and the rows written per table.
//
//   BM_FullCollection / BM_FullFloor  every unit work (the build of XMHZ.hz)
//   BM_RefreshOne / BM_RefreshFloor    one unit work of 500 bill items marked changed and refreshed
//   BM_InsertReference                 the rows the collection wrote (read back from its
//                                      database) inserted into a copy of the template through the
//                                      sqlite3 C API alone, with the build's settings and batched
//                                      as the program batches, as the share of the run that is
//                                      SQLite's writing alone; x_collection is the full collection
//                                      over the unpacking floor plus these inserts
//
// Targets: the full collection within 1.5x of its floor (x_collection), a refresh within 2x of its
// work's share.
//
//   bench_summary_collect --benchmark_min_time=1
#include "StoredRows.h"
#include "summary_project.h"

#include "editor/sheets/BakPro.h"
#include "summary/data/SummaryCollection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TableRows = benchfloors::StoredTable;
using benchfloors::storedRows;
using benchfloors::insertStoredRows;

using benchproject::Project;

double g_fullFloor = 0;     // seconds
double g_fullCollection = 0;  // seconds
double g_refreshFloor = 0;  // seconds

summary::CollectionSource sourceOf(const Project& p)
{
    summary::CollectionSource s;
    s.index = &p.index;
    s.range = summary::findProjectRange(p.index, p.files.first());
    s.mode = summary::CollectMode::Bill;
    s.scratchFolder = modStart::AppFolders.MVempPath;
    s.resetScratch = [] { modMDI::ResetTempFolder(); };
    s.unpack = [](const QString& f, const QString& target, const QStringList& pages) {
        return modMDI::UnpackPrjFile(f, target, nullptr, pages);
    };
    return s;
}

void countRows(benchmark::State& state, summary::SummaryCollection& c)
{
    for (const char* table : {"h_ProjectQD", "h_ProjectQDDE", "h_ProjectCS", "h_ProjectCSDE", "h_ProjectCSHZ", "h_ProjectQT",
                              "h_ProjectQT1", "h_ProjectQT4", "h_ProjectCharge", "h_ProjectCharge08", "h_Project_CLB",
                              "h_Project_CLBTZ", "h_Project_XXJ"}) {
        db::Recordset rs = c.connection().query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        state.counters[table] = double(rs.integer(0));
    }
}

void BM_FullFloor(benchmark::State& state)
{
    Project& p = benchproject::project();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (const QString& f : p.files)
            Project::unpackAndLoad(f);
        g_fullFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_FullCollection(benchmark::State& state)
{
    Project& p = benchproject::project();
    summary::SummaryCollection c(sourceOf(p));
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        if (c.InitSummaryDb() != summary::BuildResult::Built || !c.failures().empty())
            std::abort();
        seconds = t.nsecsElapsed() / 1e9;
    }
    g_fullCollection = seconds;
    countRows(state, c);
    if (g_fullFloor > 0)
        state.counters["x_floor"] = seconds / g_fullFloor;
}

void BM_InsertReference(benchmark::State& state)
{
    Project& p = benchproject::project();
    // The rows the collection wrote, read back.
    QString built;
    {
        summary::SummaryCollection c(sourceOf(p));
        if (!c.open())
            std::abort();
        built = c.databasePath();
    }
    const std::vector<TableRows> tables =
        storedRows(built, {"h_ProjectQD", "h_ProjectQDDE", "h_ProjectCS", "h_ProjectCSDE", "h_ProjectCSHZ", "h_ProjectQT",
                           "h_ProjectQT1", "h_ProjectQT2", "h_ProjectQT3", "h_ProjectQT4", "h_ProjectQT5", "h_ProjectQT6",
                           "h_ProjectCharge", "h_ProjectCharge08", "h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ"});
    const QString target = p.home.path() + QStringLiteral("/insert-reference.hz");
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(summary::summaryTemplatePath(), target);
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
        t.start();
        insertStoredRows(target, tables);
        seconds = t.nsecsElapsed() / 1e9;
    }
    double rows = 0;
    for (const TableRows& tr : tables)
        rows += double(tr.rows.size());
    state.counters["rows"] = rows;
    if (g_fullFloor > 0)
        state.counters["x_floor"] = seconds / g_fullFloor;
    // The full collection over its whole floor: unpacking and loading, and writing its rows.
    if (g_fullFloor > 0 && g_fullCollection > 0)
        state.counters["x_collection"] = g_fullCollection / (g_fullFloor + seconds);
}

void BM_RefreshFloor(benchmark::State& state)
{
    Project& p = benchproject::project();
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        Project::unpackAndLoad(p.files.at(10));
        g_refreshFloor = t.nsecsElapsed() / 1e9;
    }
}

void BM_RefreshOne(benchmark::State& state)
{
    Project& p = benchproject::project();
    summary::SummaryCollection c(sourceOf(p));
    if (!c.open() && c.InitSummaryDb() != summary::BuildResult::Built)
        std::abort();
    const QString db = c.databasePath();
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        editor::SetProjectChange(db, p.files.at(10), p.projectFolder);
        state.ResumeTiming();
        t.start();
        if (!c.UpdateChangedWorks())
            std::abort();
        seconds = t.nsecsElapsed() / 1e9;
    }
    countRows(state, c);
    if (g_refreshFloor > 0)
        state.counters["x_floor"] = seconds / g_refreshFloor;
}

}  // namespace

BENCHMARK(BM_FullFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullCollection)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertReference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefreshFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOne)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
