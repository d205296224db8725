// The five regional-data maintenance commands of the bill library window over a generated
// norm-system database: 50 regions in each of the families A, Z and F, 2,000 source rows per
// region in every SD_ table (material, norm and conversion prices, fee rows) and 2,000 market
// prices of region A; 2,000 norms, half of them with a conversion-list number. Each case is one
// command appending every region's rows; the rows it appended are deleted again between runs,
// outside the measured time.
//
// The floor, in the same run: the same INSERT ... SELECT statements with the region codes known
// beforehand, run bare in one transaction (no table checks, no region lists read). x_floor is the
// processor time of the command over the floor's; the target is at most 1.2.
//
//   bench_regional_maintenance --benchmark_min_time=1
#include "BenchFloors.h"
#include "legacy/library/RegionalMaintenance.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kRegions = 50;
constexpr int kRows = 2000;

struct Fixture {
    QTemporaryDir dir;
    db::Connection norm;
    // The region codes of each region list.
    std::map<QString, QStringList> codes;
};

QString code(const char* family, int r)
{
    return QStringLiteral("%1%2").arg(QLatin1String(family)).arg(r, 2, 10, QLatin1Char('0'));
}

Fixture& fixture()
{
    static Fixture* f = [] {
        auto* f = new Fixture;
        f->norm.open(f->dir.filePath(QStringLiteral("norm.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        db::Connection& n = f->norm;
        const QString prices = QStringLiteral("(MateID INTEGER, CorePrice REAL, CoreCode TEXT)");
        const QString normPrices =
            QStringLiteral("(DMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT)");
        const QString hmPrices =
            QStringLiteral("(HMID INTEGER, CorePrice REAL, ManPrice REAL, MachPrice REAL, MatePrice REAL, JFPrice REAL, CoreCode TEXT)");
        const QString fees = QStringLiteral(
            "(Code TEXT, Name TEXT, CostRate REAL, Description TEXT, Base TEXT, ColName TEXT, FLCode TEXT, AreaCode TEXT)");
        n.executeScript(QStringLiteral("CREATE TABLE D_DM (ID INTEGER PRIMARY KEY, HMID INTEGER);"
                                       "CREATE TABLE DQA (Code TEXT, CoreCode TEXT); CREATE TABLE DQZ (CoreCode TEXT);"
                                       "CREATE TABLE DQF (CoreCode TEXT);"
                                       "CREATE TABLE D_CJSJA (MateID INTEGER, RialtoPrice REAL, CoreCode TEXT);") +
                        QStringLiteral("CREATE TABLE D_CJDJA %1; CREATE TABLE D_CJDJZ %1; CREATE TABLE D_CJDJF %1;"
                                       "CREATE TABLE SD_CJDJ %1; CREATE TABLE SD_CJDJF %1;")
                            .arg(prices) +
                        QStringLiteral("CREATE TABLE D_DMDJA %1; CREATE TABLE D_DMDJZ %1; CREATE TABLE D_DMDJF %1;"
                                       "CREATE TABLE SD_DMDJ %1; CREATE TABLE SD_DMDJF %1;")
                            .arg(normPrices) +
                        QStringLiteral("CREATE TABLE SD_HMDJ %1; CREATE TABLE SD_HMDJF %1;").arg(hmPrices) +
                        QStringLiteral("CREATE TABLE FY_FY %1; CREATE TABLE SD_FY %1; CREATE TABLE SD_FYF %1;").arg(fees));
        n.beginTransaction();
        for (int id = 1; id <= kRows; ++id)
            n.execute(QStringLiteral("INSERT INTO D_DM VALUES (?, ?)"), {id, id % 2 ? QVariant(id / 2 + 1) : QVariant()});
        for (int m = 1; m <= kRows; ++m)
            n.execute(QStringLiteral("INSERT INTO D_CJSJA VALUES (?, ?, 'A')"), {m, m * 0.5});
        for (const char* family : {"A", "Z", "F"}) {
            const bool f_ = QLatin1String(family) == QLatin1String("F");
            const QString list = QStringLiteral("DQ") + QLatin1String(family);
            for (int r = 0; r < kRegions; ++r) {
                const QString c = code(family, r);
                f->codes[list] << c;
                if (list == QLatin1String("DQA"))
                    n.execute(QStringLiteral("INSERT INTO DQA VALUES (?, ?)"), {c, c});
                else
                    n.execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(list), {c});
                for (int k = 1; k <= kRows; ++k) {
                    n.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(f_ ? "SD_CJDJF" : "SD_CJDJ"), {k, k * 1.25, c});
                    n.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, 1, 2, 3, 4, ?)").arg(f_ ? "SD_DMDJF" : "SD_DMDJ"),
                              {k, k * 2.5, c});
                    n.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, 1, 2, 3, 4, ?)").arg(f_ ? "SD_HMDJF" : "SD_HMDJ"),
                              {k, k * 3.5, c});
                    n.execute(QStringLiteral("INSERT INTO %1 VALUES (?, '费用', 3.5, '', 'A', 'F', '01', ?)").arg(f_ ? "SD_FYF" : "SD_FY"),
                              {QString::number(k), c});
                }
            }
        }
        n.executeScript(QStringLiteral("CREATE INDEX i1 ON SD_CJDJ (CoreCode); CREATE INDEX i2 ON SD_CJDJF (CoreCode);"
                                       "CREATE INDEX i3 ON SD_DMDJ (CoreCode); CREATE INDEX i4 ON SD_DMDJF (CoreCode);"
                                       "CREATE INDEX i5 ON SD_HMDJ (CoreCode, HMID); CREATE INDEX i6 ON SD_HMDJF (CoreCode, HMID);"
                                       "CREATE INDEX i7 ON SD_FY (AreaCode); CREATE INDEX i8 ON SD_FYF (AreaCode);"
                                       "CREATE INDEX i9 ON D_CJSJA (CoreCode);"));
        n.commit();
        return f;
    }();
    return *f;
}

// The targets' rows as they stand, to take back what a run appended.
const QStringList kTargets{"D_CJSJA", "D_CJDJA", "D_CJDJZ", "D_CJDJF", "D_DMDJA", "D_DMDJZ", "D_DMDJF", "FY_FY"};

std::map<QString, long long> lastRows(db::Connection& n)
{
    std::map<QString, long long> last;
    for (const QString& t : kTargets)
        last[t] = n.query(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(t)).integer(0);
    return last;
}

void takeBack(db::Connection& n, const std::map<QString, long long>& last)
{
    for (const auto& [t, rowid] : last)
        n.execute(QStringLiteral("DELETE FROM %1 WHERE rowid > ?").arg(t), {rowid});
}

// The floor: the command's statements with the codes known, in one transaction.
long long bare(Fixture& f, int command)
{
    long long appended = 0;
    f.norm.beginTransaction();
    for (const legacy::MaintenanceStep& step : legacy::MaintenanceSteps(command)) {
        const int params = int(step.statement.count(QLatin1Char('?')));
        for (const QString& c : f.codes[step.regionList])
            appended += f.norm.execute(step.statement, QVariantList(params, c));
    }
    f.norm.commit();
    return appended;
}

void BM_MaintenanceCommand(benchmark::State& state)
{
    Fixture& f = fixture();
    const int command = int(state.range(0));
    const std::map<QString, long long> before = lastRows(f.norm);
    double ms = 0;
    long long runs = 0, appended = 0;
    const benchfloors::PeakMemory memory;
    for (auto _ : state) {
        const double start = benchfloors::threadCpuMs();
        const legacy::MaintenanceResult r = legacy::RunMaintenanceCommand(f.norm, command);
        ms += benchfloors::threadCpuMs() - start;
        if (!r.ok) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
        appended = r.appended;
        ++runs;
        state.PauseTiming();
        takeBack(f.norm, before);
        state.ResumeTiming();
    }
    benchfloors::StepCost work;
    work.ms = runs > 0 ? ms / double(runs) : 0;
    work.growthMB = benchfloors::statusMegabytes("VmHWM") - memory.start;
    long long floorRows = 0;
    benchfloors::StepCost floor;
    for (int i = 0; i < 3; ++i) {
        const benchfloors::StepCost c = benchfloors::measureStep([&] { floorRows = bare(f, command); });
        floor.ms += c.ms / 3;
        floor.growthMB = std::max(floor.growthMB, c.growthMB);
        takeBack(f.norm, before);
    }
    if (floorRows != appended)
        state.SkipWithError("the floor appended other rows");
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["rows_appended"] = double(appended);
}

}  // namespace

BENCHMARK(BM_MaintenanceCommand)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
