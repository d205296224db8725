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

// A stored value as the sqlite3 C API reads it: its type and its bytes.
struct StoredValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;  // a text's UTF-8, a blob's bytes
};

// The rows the collection wrote into one table (every field but its counter), and whether the
// program sends them in batches of many rows (db::RowWriter) or one statement a row.
struct TableRows {
    std::string table;
    std::vector<std::string> fields;
    std::vector<std::vector<StoredValue>> rows;
    bool batched = false;
};

// The tables the collection fills through its batching writer; the others it fills a row a statement.
bool writtenInBatches(const std::string& table)
{
    for (const char* t : {"h_ProjectQD", "h_ProjectQDDE", "h_ProjectCSDE", "h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ"})
        if (table == t)
            return true;
    return false;
}

std::vector<TableRows> storedRows(const QString& path, std::initializer_list<const char*> tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    std::vector<TableRows> out;
    for (const char* table : tables) {
        TableRows t;
        t.table = table;
        t.batched = writtenInBatches(t.table);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?) WHERE pk=0", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            t.fields.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        std::string select = "SELECT ";
        for (size_t k = 0; k < t.fields.size(); ++k)
            select += (k ? ",[" : "[") + t.fields[k] + "]";
        select += " FROM [" + t.table + "]";
        if (sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<StoredValue> row(t.fields.size());
            for (int k = 0; k < int(row.size()); ++k) {
                StoredValue& v = row[size_t(k)];
                v.type = sqlite3_column_type(st, k);
                if (v.type == SQLITE_INTEGER)
                    v.integer = sqlite3_column_int64(st, k);
                else if (v.type == SQLITE_FLOAT)
                    v.real = sqlite3_column_double(st, k);
                else if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
                    v.bytes.assign(static_cast<const char*>(sqlite3_column_blob(st, k)), size_t(sqlite3_column_bytes(st, k)));
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        out.push_back(std::move(t));
    }
    sqlite3_close(db);
    return out;
}

// An INSERT of `rows` rows of the table's fields.
sqlite3_stmt* insertStatement(sqlite3* db, const TableRows& t, int rows)
{
    std::string sql = "INSERT INTO [" + t.table + "] (";
    for (size_t k = 0; k < t.fields.size(); ++k)
        sql += (k ? ",[" : "[") + t.fields[k] + "]";
    sql += ") VALUES ";
    std::string marks = "(";
    for (size_t k = 0; k < t.fields.size(); ++k)
        marks += k ? ",?" : "?";
    marks += ")";
    for (int r = 0; r < rows; ++r)
        sql += (r ? "," : "") + marks;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        std::abort();
    return st;
}

void bindRow(sqlite3_stmt* st, const std::vector<StoredValue>& row, int first)
{
    for (size_t k = 0; k < row.size(); ++k) {
        const StoredValue& v = row[k];
        const int at = first + int(k);
        switch (v.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(st, at, v.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(st, at, v.real); break;
        case SQLITE_TEXT: sqlite3_bind_text(st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
        case SQLITE_BLOB: sqlite3_bind_blob(st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
        default: sqlite3_bind_null(st, at); break;
        }
    }
}

void step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(st);
}

// The rows written into the database file at `path` through the sqlite3 C API alone, with the
// build's settings (no journal on the disk, no syncs, then one full sync at the end), in one
// transaction, batched as the program batches: the batching writer's tables in INSERTs of as many
// rows as fit 960 parameters (at most 64; the rest of a table one row a statement), the others
// one row a statement, each statement prepared once.
void insertStoredRows(const QString& path, const std::vector<TableRows>& tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-32768; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const TableRows& t : tables) {
        const int fields = int(t.fields.size());
        const int batch = t.batched ? std::clamp(960 / std::max(fields, 1), 1, 64) : 1;
        size_t r = 0;
        if (batch > 1 && t.rows.size() >= size_t(batch)) {
            sqlite3_stmt* many = insertStatement(db, t, batch);
            for (; r + size_t(batch) <= t.rows.size(); r += size_t(batch)) {
                for (int k = 0; k < batch; ++k)
                    bindRow(many, t.rows[r + size_t(k)], 1 + k * fields);
                step(many);
            }
            sqlite3_finalize(many);
        }
        if (r < t.rows.size()) {
            sqlite3_stmt* one = insertStatement(db, t, 1);
            for (; r < t.rows.size(); ++r) {
                bindRow(one, t.rows[r], 1);
                step(one);
            }
            sqlite3_finalize(one);
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
