// Reading an Access file from outside as every import does (db::ExchangeDb::openAccess: the
// reader program under limits, its working copy opened here) beside the same reading in this
// process, as the imports read before the reader program (x_in_process = reader time / in-process
// time; the target is at most 1.2). Wall-clock time: the reading happens in another process.
// Files of the sizes the imports meet: a takeoff file (a few hundred rows), a tender or bid
// database (thousands of rows in a dozen tables, defaults in the catalog's properties) and the
// largest exchange table (100,000 rows of h_ProjectQuota).
//
//   bench_access_read --benchmark_min_time=1
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/db/Connection.h"
#include "platform/db/jet/AccessRead.h"
#include "platform/db/jet/ExchangeDb.h"

namespace {

// An Access file of `tables` tables of `rows` rows each, of the shape of the exchange tables:
// an autonumber, integers, doubles, texts with defaults.
QString makeFile(const QString& dir, int tables, int rows)
{
    const QString sqlite = dir + QStringLiteral("/source.db");
    QFile::remove(sqlite);
    db::Connection c;
    c.open(sqlite, QString(), db::Connection::OpenMode::CreateIfMissing);
    db::Transaction t(c);
    for (int k = 0; k < tables; ++k) {
        c.execute(QStringLiteral("CREATE TABLE T%1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT(20) DEFAULT '', Name TEXT(100), "
                                 "Unit TEXT(20) DEFAULT 'm', Number REAL DEFAULT 0, Price REAL, Kind SMALLINT, Seq INTEGER)")
                      .arg(k));
        const QString insert = QStringLiteral("INSERT INTO T%1 (Code, Name, Unit, Number, Price, Kind, Seq) VALUES (?,?,?,?,?,?,?)").arg(k);
        for (int i = 0; i < rows; ++i)
            c.execute(insert, {QStringLiteral("%1-%2").arg(1 + i % 20).arg(i), QStringLiteral("人工挖土方 一般土 深度%1m以内").arg(1 + i % 6),
                               QStringLiteral("10m³"), 1.0 + (i % 997) * 0.125, 12.5 * (i % 13), i % 5, i});
    }
    t.commit();
    const QString path = dir + QStringLiteral("/file.mdb");
    QFile::remove(path);
    db::writeAccessFile(c, path);
    return path;
}

struct Shape {
    int tables;
    int rows;
};
const Shape kShapes[] = {{3, 200}, {12, 2000}, {1, 100000}};

void run(benchmark::State& state, bool throughReader)
{
    const Shape shape = kShapes[state.range(0)];
    QTemporaryDir dir;
    const QString file = makeFile(dir.path(), shape.tables, shape.rows);
    int n = 0;
    for (auto _ : state) {
        if (throughReader) {
            db::ExchangeDb x = db::ExchangeDb::openAccess(file);
            benchmark::DoNotOptimize(x.connection().tableNames().size());
        } else {
            const QString working = dir.filePath(QStringLiteral("working%1.db").arg(n++));
            db::readAccessInto(file, working);
            db::Connection c;
            c.open(working);
            benchmark::DoNotOptimize(c.tableNames().size());
            c.close();
            QFile::remove(working);
        }
    }
    state.counters["rows"] = double(shape.tables) * shape.rows;
}

void BM_ReadInProcess(benchmark::State& state)
{
    run(state, false);
}
void BM_ReadThroughReader(benchmark::State& state)
{
    run(state, true);
}

BENCHMARK(BM_ReadInProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadThroughReader)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
