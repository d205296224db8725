// The project summary database of a project of 60 packed unit works with every page the summary
// collects (bench/summary_project.h: 58 of 500 bill items with six norm rows each, two of 5,000;
// measures, other items, fee sheets, about 500 materials, adjustments and information prices),
// beside its floor measured in the same run: unpacking the same files one at a time into the
// scratch folder and loading their pages, which the collection cannot do without. Counters:
// x_floor (the run's time over the floor's) and the rows written per table.
//
//   BM_FullCollection / BM_FullFloor  every unit work (the build of XMHZ.hz)
//   BM_RefreshOne / BM_RefreshFloor    one unit work of 500 bill items marked changed and refreshed
//   BM_InsertReference                 for reading the figures: the same number of rows, of the
//                                      same widths, inserted into a copy of the template through
//                                      the same connection with values made once, as the share of
//                                      the run that is SQLite's writing alone; x_collection is
//                                      the full collection over the unpacking floor plus these
//                                      inserts
//
// Targets: the full collection within 1.5x of its floor (x_collection), a refresh within 2x of its
// work's share.
//
//   bench_summary_collect --benchmark_min_time=1
#include "summary_project.h"

#include "editor/sheets/BakPro.h"
#include "summary/data/SummaryCollection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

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
    s.unpack = [](const QString& f, const QString& target) { return modMDI::UnpackPrjFile(f, target); };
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

// The rows of one table: its count and the widths of its number and text fields.
struct TableRows {
    const char* table;
    long long rows;
};

void BM_InsertReference(benchmark::State& state)
{
    Project& p = benchproject::project();
    // The counts the collection wrote.
    std::vector<TableRows> tables;
    {
        summary::SummaryCollection c(sourceOf(p));
        if (!c.open())
            std::abort();
        for (const char* table : {"h_ProjectQD", "h_ProjectQDDE", "h_ProjectCS", "h_ProjectCSDE", "h_ProjectCSHZ", "h_ProjectQT",
                                  "h_ProjectQT1", "h_ProjectQT2", "h_ProjectQT3", "h_ProjectQT4", "h_ProjectQT5", "h_ProjectQT6",
                                  "h_ProjectCharge", "h_ProjectCharge08", "h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ"}) {
            db::Recordset rs = c.connection().query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
            tables.push_back({table, rs.integer(0)});
        }
    }
    const QString target = p.home.path() + QStringLiteral("/insert-reference.hz");
    double seconds = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(summary::summaryTemplatePath(), target);
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
        t.start();
        db::Connection conn;
        conn.open(target);
        conn.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        for (const TableRows& tr : tables) {
            // Every field of the table but its counter, one value each, made once.
            QStringList names;
            QVariantList values;
            {
                db::Recordset rs = conn.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE pk=0"),
                                              {QString::fromLatin1(tr.table)});
                for (; !rs.eof(); rs.moveNext()) {
                    names << QLatin1Char('[') + rs.text(0) + QLatin1Char(']');
                    values << (rs.text(1).contains(QStringLiteral("TEXT")) ? QVariant(QStringLiteral("挖一般土方")) : QVariant(1234.56));
                }
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QLatin1String(tr.table), names.join(QLatin1Char(',')),
                                         QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            db::Transaction tx(conn);
            for (long long i = 0; i < tr.rows; ++i)
                conn.execute(sql, values);
            tx.commit();
        }
        conn.close();
        seconds = t.nsecsElapsed() / 1e9;
    }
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
