// The database layer on the work a large unit work gives it: writing 100,000 rows in one
// transaction with one parameterised INSERT, reading them back by field name, a parameterised
// lookup run 10,000 times (the statement is prepared once and reused), and the norm price join
// of modSQL over 5,000 norms.
//
//   bench_db_queries --benchmark_min_time=1
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A scratch database in its own temporary directory. dir is declared before conn because members
// are destroyed in reverse order: the connection goes first, then the directory is removed.
struct Sample {
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    db::Connection conn;

    // With rows = 0 the table and its index exist but stay empty, which lets a caller time fill()
    // by itself afterwards.
    explicit Sample(int rows)
    {
        conn.open(dir->filePath("GCCJ.mdb"), {}, db::Connection::OpenMode::CreateIfMissing);
        // The CJID index serves the parameterised lookup, and every INSERT has to maintain it, so
        // its upkeep is part of the insert figure.
        conn.executeScript(QStringLiteral(
            "CREATE TABLE dmcj (ID INTEGER PRIMARY KEY, DMXH LONG, CJID LONG, SysCode LONG, Name TEXT, Number DOUBLE);"
            "CREATE INDEX dmcj_cjid ON dmcj (CJID);"));
        fill(rows);
    }

    // ID is left out of the INSERT, so the database assigns it. CJID repeats every 2000 rows: i =
    // 2001 gives DMXH 250, CJID 1, SysCode 1001 and Number 500.25. With 100,000 rows each CJID
    // therefore has 50 rows.
    void fill(int rows)
    {
        db::Transaction t(conn);
        const QString insert =
            QStringLiteral("INSERT INTO dmcj (DMXH, CJID, SysCode, Name, Number) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < rows; ++i)
            conn.execute(insert,
                         {i / 8, i % 2000, 1000 + i % 2000, QStringLiteral("材料名称%1").arg(i % 2000), i * 0.25});
        t.commit();
    }
};

void BM_InsertRowsInTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        // Built anew in each iteration so that the rows always go into an empty table; creating
        // and removing the database is thus timed as well.
        Sample s(0);
        s.fill(int(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertRowsInTransaction)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadRowsByName(benchmark::State& state)
{
    Sample s(int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        qsizetype chars = 0;
        // The query runs inside the timed loop, so a pass covers executing the select as well as
        // stepping through rows and finding fields by name.
        for (db::Recordset rs = s.conn.query(QStringLiteral("select * from dmcj")); !rs.eof(); rs.moveNext()) {
            sum += rs.number("Number") + double(rs.integer("CJID"));
            chars += rs.text("Name").size();
        }
        // Keeps the compiler from discarding the reads as unused.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRowsByName)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParameterisedLookup(benchmark::State& state)
{
    Sample s(100000);
    for (auto _ : state) {
        double sum = 0;
        // The 10,000 ids wrap at 2000, so each CJID is looked up five times per iteration. An
        // aggregate without GROUP BY returns exactly one row, hence no eof test; CJID 0 sums to
        // 612500.
        for (int id = 0; id < 10000; ++id)
            sum += s.conn.query(QStringLiteral("select sum(Number) from dmcj where CJID=?"), {id % 2000}).number(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ParameterisedLookup)->Unit(benchmark::kMillisecond);

void BM_NormPriceJoin(benchmark::State& state)
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(dir.filePath("HJ.mdb"), {}, db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT);"
        "CREATE TABLE D_DMDJZ (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice "
        "REAL);"
        "CREATE TABLE D_DMDJSD (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL, MachPrice "
        "REAL);"
        "CREATE INDEX z_key ON D_DMDJZ (DMID, CoreCode); CREATE INDEX sd_key ON D_DMDJSD (DMID, CoreCode);"));
    {
        db::Transaction t(conn);
        for (int i = 1; i <= 5000; ++i) {
            conn.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?)"),
                         {i, QStringLiteral("1-1-%1").arg(i), QStringLiteral("定额")});
            // Each norm gets two rows in either price table, differing in CoreCode, so DMID alone
            // does not single out a price row.
            for (const char* core : {"Z8", "Z"})
                conn.execute(QStringLiteral("INSERT INTO D_DMDJZ VALUES (?, ?, 1, 2, 3, 4)"),
                             {i, QString::fromLatin1(core)});
            for (const char* core : {"JN", "QD"})
                conn.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, 1, 2, 3, 4)"),
                             {i, QString::fromLatin1(core)});
        }
        t.commit();
    }
    // Built once outside the timed loop; only the bound id changes between lookups.
    const modSQL::Query q = modSQL::SQLDMByIdParam(QStringLiteral("JN"), QStringLiteral("Z8"), QStringLiteral("SD"));
    for (auto _ : state) {
        double sum = 0;
        // The range must match the ids inserted above, since the prices are read without an eof
        // test.
        for (int id = 1; id <= 5000; ++id) {
            db::Recordset rs = conn.query(q.sql, q.bind({id}));
            sum += rs.number("CorePrice") + rs.number("CorePriceZ");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_NormPriceJoin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
