// A region's norm prices in the norm library manager over a generated norm system of 30,000 norms
// priced in two regions of one price table, in the base generation and in the two maintenance
// tables, with ten consumption lines a norm:
// - saving the region's prices as a .DJ price-table file (the region's rows read, the file
//   written under a temporary name and renamed), against a plain SELECT of the same rows and a
//   plain write of the same bytes;
// - loading that file into the other region (the file read and checked whole, every norm's base
//   price put into its row, one transaction), against a plain read of the file and the region's
//   rows deleted and inserted again with plain statements in one transaction;
// - deleting a user norm with ten conversions (their lines and their rows in every price table,
//   one transaction), against plain DELETE statements of the same rows in one transaction.
// Each figure is the processor time of the work over that of its floor in the same run (x_floor).
//
//   bench_norm_prices --benchmark_min_time=1
#include "BenchFloors.h"
#include "libraries/data/NormPrices.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kNorms = 30000;
constexpr int kConversions = 10;
constexpr int kLinesPerNorm = 10;

struct System {
    QTemporaryDir dir;
    db::Connection norm;
    normlib::RegionRecord jinan, qingdao;
    QString file() const { return dir.filePath(QStringLiteral("济南.DJ")); }
    QString floorFile() const { return dir.filePath(QStringLiteral("floor.DJ")); }
};

const char* kPriceTables[] = {"D_DMDJSD", "D_DMDJZ", "D_DMDJA", "D_DMDJF"};

System& sys()
{
    static System* s = [] {
        auto* l = new System;
        l->norm.open(l->dir.filePath(QStringLiteral("HJ.mdb")), {}, db::Connection::OpenMode::CreateIfMissing);
        QString schema = QStringLiteral(
            "CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, DECode TEXT, Name TEXT, Unit TEXT, TomeCode INTEGER, ChartCode INTEGER,"
            " NuchaCode INTEGER, HSCode INTEGER, Type INTEGER, Kind INTEGER, GLDMID INTEGER, DMIndex TEXT, JF INTEGER);"
            "CREATE INDEX D_DM_GLDMID ON D_DM (GLDMID);"
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);"
            "CREATE INDEX D_DS_DMID ON D_DS (DMID);");
        for (const char* t : kPriceTables)
            schema += QStringLiteral("CREATE TABLE %1 (DMID INTEGER, CoreCode TEXT, CorePrice REAL, ManPrice REAL, MatePrice REAL,"
                                     " MachPrice REAL, JFPrice REAL); CREATE INDEX %1_Key ON %1 (DMID, CoreCode);")
                          .arg(QString::fromLatin1(t));
        l->norm.executeScript(schema);
        db::Transaction t(l->norm);
        for (int i = 1; i <= kNorms; ++i) {
            l->norm.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?, ?, 'm3', ?, ?, ?, 0, 1, 0, 0, '1', 0)"),
                            {i, QStringLiteral("%1-%2-%3").arg(i / 1000 + 1).arg(i / 100 % 10 + 1).arg(i % 100),
                             QStringLiteral("定额 %1").arg(i), i / 1000 + 1, i / 100 % 10 + 1, i % 100});
            for (const char* region : {"JN", "QD"})
                l->norm.execute(QStringLiteral("INSERT INTO D_DMDJSD VALUES (?, ?, ?, 80, 30, ?, 80)"),
                                {i, QString::fromLatin1(region), 120.0 + i * 0.01, 10.0 + i * 0.01});
            l->norm.execute(QStringLiteral("INSERT INTO D_DMDJZ VALUES (?, 'Z8', ?, 80, 30, 10, 80)"), {i, 110.0 + i * 0.01});
            for (int k = 0; k < kLinesPerNorm; ++k)
                l->norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, ?)"), {i, 1 + (i * 13 + k * 101) % 20000, 0.5 + k});
        }
        t.commit();
        l->jinan.coreCode = QStringLiteral("JN");
        l->jinan.djCode = QStringLiteral("SD");
        l->qingdao.coreCode = QStringLiteral("QD");
        l->qingdao.djCode = QStringLiteral("SD");
        return l;
    }();
    return *s;
}

void BM_SaveDJ(benchmark::State& state)
{
    System& s = sys();
    QByteArray bytes;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        const QVector<double> prices = normlib::RegionDJPrices(s.norm, s.jinan);
        if (prices.size() != kNorms || !normlib::WriteDJFile(s.file(), prices))
            std::abort();
        bytes = normlib::FormatDJ(prices);
    });
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] {
        long long n = 0;
        for (db::Recordset rs = s.norm.query(QStringLiteral("SELECT DMID, CorePrice FROM D_DMDJSD WHERE CoreCode='JN'"));
             !rs.eof(); rs.moveNext())
            n += rs.integer(0) + static_cast<long long>(rs.number(1));
        benchmark::DoNotOptimize(n);
        benchfloors::writeDurably(s.floorFile(), bytes);
    }, 8);
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["prices"] = kNorms;
}

void BM_LoadDJ(benchmark::State& state)
{
    System& s = sys();
    if (!QFile::exists(s.file()) && !normlib::WriteDJFile(s.file(), normlib::RegionDJPrices(s.norm, s.jinan)))
        std::abort();
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        QVector<double> prices;
        if (normlib::ReadDJFile(s.file(), &prices) != normlib::DJRead::Ok ||
            normlib::LoadDJPrices(s.norm, s.qingdao, prices) != kNorms)
            std::abort();
    });
    // The floor: the same bytes read, and the region's rows replaced by plain statements.
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] {
        QFile f(s.file());
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = f.readAll();
        db::Transaction t(s.norm);
        s.norm.execute(QStringLiteral("DELETE FROM D_DMDJA WHERE CoreCode='QD'"));
        for (int k = 1; k <= kNorms; ++k) {
            double v = 0;
            std::memcpy(&v, bytes.constData() + (k + 1) * 8, 8);
            s.norm.execute(QStringLiteral("INSERT INTO D_DMDJA (DMID, CoreCode, CorePrice) VALUES (?, 'QD', ?)"), {k, v});
        }
        t.commit();
    }, 4);
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["prices"] = kNorms;
}

// A user norm with ten conversions, each with its lines and its rows in every price table.
QList<qint64> addUserNorm(db::Connection& norm)
{
    QList<qint64> ids;
    db::Transaction t(norm);
    for (int hs = 0; hs <= kConversions; ++hs) {
        norm.execute(QStringLiteral("INSERT INTO D_DM (DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, Type, Kind,"
                                    " GLDMID) VALUES (?, '用户定额', 'm2', 99, 0, 1, ?, ?, 0, ?)"),
                     {hs == 0 ? QStringLiteral("99-1") : QStringLiteral("99-1-%1").arg(hs), hs, hs == 0 ? 2 : 202,
                      hs == 0 ? QVariant(0) : QVariant(ids.value(0))});
        const qint64 id = norm.lastInsertId();
        ids << id;
        for (int k = 0; k < kLinesPerNorm; ++k)
            norm.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, ?, 1, 1)"), {id, k + 1});
        for (const char* table : kPriceTables)
            norm.execute(QStringLiteral("INSERT INTO %1 VALUES (?, 'JN', 1, 1, 1, 1, 1)").arg(QString::fromLatin1(table)), {id});
    }
    t.commit();
    return ids;
}

void BM_DeleteNormWithTenConversions(benchmark::State& state)
{
    System& s = sys();
    double work = 0, floor = 0;
    long long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<qint64> ids = addUserNorm(s.norm);
        state.ResumeTiming();
        double start = benchfloors::threadCpuMs();
        const normlib::DeletedNorms deleted = normlib::DeleteNorm(s.norm, ids.first(), 2);
        work += benchfloors::threadCpuMs() - start;
        if (deleted.ids.size() != kConversions + 1)
            state.SkipWithError("not every row was deleted");
        state.PauseTiming();
        ids = addUserNorm(s.norm);
        state.ResumeTiming();
        start = benchfloors::threadCpuMs();
        {
            db::Transaction t(s.norm);
            for (const qint64 id : ids) {
                s.norm.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=?"), {id});
                for (const char* table : kPriceTables)
                    s.norm.execute(QStringLiteral("DELETE FROM %1 WHERE DMID=?").arg(QString::fromLatin1(table)), {id});
                s.norm.execute(QStringLiteral("DELETE FROM D_DM WHERE ID=?"), {id});
            }
            t.commit();
        }
        floor += benchfloors::threadCpuMs() - start;
        ++runs;
    }
    benchfloors::StepCost workCost, floorCost;
    workCost.ms = runs > 0 ? work / double(runs) : 0;
    floorCost.ms = runs > 0 ? floor / double(runs) : 0;
    benchfloors::reportAgainstFloor(state, workCost, floorCost);
}

}  // namespace

BENCHMARK(BM_SaveDJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDJ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNormWithTenConversions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
