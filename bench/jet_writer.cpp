// The Access (Jet 4) writer on the largest exchange table: 100,000 rows of the shape of
// h_ProjectQuota (ztb.mdb: 7 integers, 17 doubles, 3 texts, the autonumber) saved from the SQLite
// working copy as an Access file, against inserting the same rows into SQLite in one transaction
// in the same run (x_sqlite = save time / insert time; the target is at most 2). Also the file's
// size, the process's peak memory, and reading the rows back through the checks and libmdb (in the
// Access reader's process, as every import reads: timed by wall clock, rows_per_s a wall-clock
// rate, reader_cpu_ms the reader's processor time and this thread's per read).
//
//   bench_jet_writer --benchmark_min_time=1
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"

namespace {

constexpr int kRows = 100000;

const QString kTemplate = QStringLiteral(MOFAN_BENCH_REFDATA_DIR) + QStringLiteral("/ztb.mdb");

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Inserts the rows as the bid-evaluation export appends them.
void fill(db::Connection& c)
{
    db::Transaction t(c);
    const QString insert = QStringLiteral(
        "INSERT INTO h_ProjectQuota (ClassID, TreeID, bFlag, pbID, CorpID, QuotaKindID, QuotaID, nVolumn, nChapter, nItem, "
        "bCompensatory, Code, Name, Unit, Number, AdjustR, AdjustC, AdjustJ, Rgf_P, Rgf_C, Clf_P, Clf_C, Jxf_P, Jxf_C, Price) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < kRows; ++i) {
        const double q = 1.0 + (i % 997) * 0.125;
        c.execute(insert, {1, i / 20, 4, 1, 1, 1, i % 5000, 1 + i % 20, 1 + i % 9, 1 + i % 50, 0,
                           QStringLiteral("%1-%2-%3").arg(1 + i % 20).arg(1 + i % 9).arg(1 + i % 50),
                           QStringLiteral("人工挖土方 一般土 深度%1m以内").arg(1 + i % 6), QStringLiteral("10m³"), q, 1.0, 1.0, 1.0,
                           q * 12.5, q * 13.25, q * 40.5, q * 41.75, q * 3.5, q * 3.75, q * 59.25});
    }
    t.commit();
}

void BM_SaveAsAccess(benchmark::State& state)
{
    if (!QFileInfo::exists(kTemplate)) {
        state.SkipWithError("reference data not built");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("ztb.mdb"));
    double insertTime = 0, saveTime = 0;
    for (auto _ : state) {
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(kTemplate);
        auto t0 = std::chrono::steady_clock::now();
        fill(x.connection());
        insertTime += seconds(t0);
        t0 = std::chrono::steady_clock::now();
        x.saveAs(out);
        saveTime += seconds(t0);
    }
    state.counters["insert_s"] = insertTime / double(state.iterations());
    state.counters["save_s"] = saveTime / double(state.iterations());
    state.counters["x_sqlite"] = saveTime / insertTime;
    state.counters["file_MB"] = double(QFileInfo(out).size()) / 1048576.0;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_SaveAsAccess)->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state)
{
    if (!QFileInfo::exists(kTemplate)) {
        state.SkipWithError("reference data not built");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("ztb.mdb"));
    {
        db::ExchangeDb x = db::ExchangeDb::fromTemplate(kTemplate);
        fill(x.connection());
        x.saveAs(out);
    }
    long long rows = 0;
    const auto cpuMs = [] {
        rusage self{}, children{};
        getrusage(RUSAGE_THREAD, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
    };
    const double cpuStart = cpuMs();
    for (auto _ : state) {
        db::ExchangeDb back = db::ExchangeDb::openAccess(out);
        rows = back.connection().query(QStringLiteral("SELECT COUNT(*) FROM h_ProjectQuota")).integer(0);
    }
    if (rows != kRows)
        state.SkipWithError("rows lost");
    state.counters["rows_per_s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["reader_cpu_ms"] = benchmark::Counter(cpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
