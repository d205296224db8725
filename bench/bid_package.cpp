// The bid-evaluation package (.qdz, kind "3 投标文件") of a project of 10 generated unit works of
// 500 bill items and 3,000 norm rows each (three resources per norm row in the resource analysis,
// 40 materials on the materials page), with the whole writer list: each unit work also has a
// measures page (40 measure bills of 3 norm rows with their resources, 20 rate-based items with a
// norm row each), 12 other items and a fee sheet of 30 rows. Beside it its floor, measured in the
// same run: unpacking the same unit works, inserting the same number of rows into SQLite in one
// transaction, and zipping the result. x_floor is the package's time over the floor's; the target
// is at most 2.
//
// The earlier writers (frmPBQD, frmPBQDLW) over the same project, each beside its floor (whose
// unpacked files are removed inside its timing, as every run removes its scratch folder):
// - BM_LegacyLWRun: the LW priced run itself (the structure records, every unit work unpacked
//   and its resource analysis opened, the roll-up, the database zipped and packed) with no page
//   writer, beside unpacking the same unit works and zipping the database it wrote. Target: 1.5.
// - BM_LegacyPricedRun/0 (PBQD) and /1 (LW, with quota materials): the whole priced run, beside
//   unpacking the unit works and inserting as many rows as its database holds (x_floor; target
//   2), and beside the same with those rows written out as an Access file and zipped
//   (x_floor_written), the steps every package takes.
// - BM_LegacyTenderRun/0 and /1: the tender run, beside the inserts of as many rows (x_floor;
//   target 2) and beside the inserts and the unpacking (x_floor_unpacking).
//
// BM_MaterialRollUp: the material-list writer over 10 unit works of 2,500 materials each (the
// same materials in every unit work, half of them at another price in every other one) and the
// project's grouped roll-up, beside the SQLite inserts of the same rows and a plain GROUP BY
// select over them. Target: at most 2.
//
//   bench_bid_package --benchmark_min_time=3
#include "PackageFloor.h"
#include "unit_work_generator.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/legacy/LegacyPackage.h"
#include "foundation/CGZipFiles.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "storage/PrjTreeColumns.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kUnitWorks = 10;
constexpr int kBills = 500;
constexpr int kNormsPerBill = 6;
constexpr int kResourcesPerNorm = 3;
constexpr int kMaterials = 40;
constexpr int kMeasureBills = 40;
constexpr int kNormsPerMeasureBill = 3;
constexpr int kRateItems = 20;
constexpr int kOtherItems = 12;
constexpr int kFeeRows = 30;

struct Project {
    std::unique_ptr<QTemporaryDir> home;
    grid::GridModel tree;
    QStringList files;
    qint64 rows = 0;  // rows the package's database holds
    qint64 packageBytes = 0;
};

Project& project()
{
    static Project p = [] {
        Project p;
        p.home = std::make_unique<QTemporaryDir>();
        const QString home = p.home->path();
        storage::setProgramFolder(home);
        for (const char* name : {"/ztb.mdb", "/PBDW.mdb"})
            if (!QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR) + QLatin1String(name), home + QLatin1String(name)))
                std::abort();
        p.tree.setCols(PrjTreeColumns::Count);
        p.tree.setRows(3);
        p.tree.setFixedRows(1);
        p.tree.setText(1, PrjTreeColumns::Name, QStringLiteral("测试项目"));
        p.tree.setText(1, PrjTreeColumns::Level, QStringLiteral("1"));
        p.tree.setText(2, PrjTreeColumns::Name, QStringLiteral("单项"));
        p.tree.setText(2, PrjTreeColumns::Level, QStringLiteral("2"));
        for (int u = 0; u < kUnitWorks; ++u) {
            const QString name = QStringLiteral("单位%1").arg(u + 1);
            const QString build = home + QStringLiteral("/build/") + name;
            QDir().mkpath(build);
            grid::GridModel fb;
            fb.setCols(SheetColumns::Count);
            benchgen::fillSheet(fb, kBills, kNormsPerBill);
            benchpkg::saveOrDie(fb, build + QStringLiteral("/FB"));
            grid::GridModel cj;
            cj.setCols(30);
            cj.setRows(1 + kMaterials);
            for (int m = 1; m <= kMaterials; ++m) {
                cj.setText(m, CJGridColumns::Code, QString::number(m));
                cj.setText(m, CJGridColumns::Name, QStringLiteral("材料%1").arg(m));
                cj.setText(m, CJGridColumns::Unit, QStringLiteral("m3"));
                cj.setText(m, CJGridColumns::MarketPrice, QStringLiteral("12.50"));
                cj.setText(m, CJGridColumns::MaterialId, QString::number(100 + m));
                cj.setText(m, CJGridColumns::KindCode, m % 3 == 0 ? QStringLiteral("AA") : QStringLiteral("AB"));
            }
            benchpkg::saveOrDie(cj, build + QStringLiteral("/CJ"));
            // The measures: measure bills with norm rows, then rate-based items ("项") with one each.
            grid::GridModel cs;
            cs.setCols(SheetColumns::Count);
            benchgen::fillSheet(cs, kMeasureBills + kRateItems, kNormsPerMeasureBill,
                                [](grid::GridModel& g, int row, int n) {
                                    if (n >= kMeasureBills * kNormsPerMeasureBill && n % kNormsPerMeasureBill != 0)
                                        g.setText(row, SheetColumns::Code, QString());
                                });
            for (int row = 1; row < cs.rows(); ++row)
                if (cs.text(row, SheetColumns::Level) == QLatin1String("0") && (row - 1) / (1 + kNormsPerMeasureBill) >= kMeasureBills) {
                    cs.setText(row, SheetColumns::Unit, QStringLiteral("项"));
                    cs.setText(row, SheetColumns::Features, QStringLiteral("2.45"));
                }
            benchpkg::saveOrDie(cs, build + QStringLiteral("/CS"));
            grid::GridModel qt;
            qt.setCols(8);
            qt.setRows(1 + kOtherItems);
            for (int r = 1; r <= kOtherItems; ++r) {
                qt.setText(r, 1, QString::number(r));
                qt.setText(r, 2, QStringLiteral("其他项目%1").arg(r));
                qt.setText(r, 3, QStringLiteral("项"));
                qt.setText(r, 4, QStringLiteral("1"));
                qt.setText(r, 6, QStringLiteral("1000.00"));
            }
            benchpkg::saveOrDie(qt, build + QStringLiteral("/QT"));
            grid::GridModel fy;
            fy.setCols(8);
            fy.setRows(1 + kFeeRows);
            for (int r = 1; r <= kFeeRows; ++r) {
                fy.setText(r, FeeColumns::Number, QString::number(r));
                fy.setText(r, FeeColumns::Name, QStringLiteral("费用%1").arg(r));
                fy.setText(r, FeeColumns::Rate, QStringLiteral("3.5%"));
                fy.setText(r, FeeColumns::Amount, QStringLiteral("12345.67"));
                fy.setText(r, FeeColumns::Formula, QStringLiteral("1+2"));
            }
            benchpkg::saveOrDie(fy, build + QStringLiteral("/FY"));
            db::Connection gccj;
            gccj.open(build + QStringLiteral("/GCCJ.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
            gccj.executeScript(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER,"
                                              " SysCode INTEGER, Number REAL, QFLX INTEGER, DMXH INTEGER, HSCode INTEGER,"
                                              " Bak1 TEXT, TabXH INTEGER, Kind TEXT); CREATE INDEX ix ON DMCJ (DMXH, TabXH);"));
            {
                db::Transaction t(gccj);
                for (int row = 1; row < fb.rows(); ++row)
                    if (fb.text(row, SheetColumns::Level) != QLatin1String("0"))
                        for (int k = 0; k < kResourcesPerNorm; ++k)
                            gccj.execute(QStringLiteral("INSERT INTO DMCJ (SysCode, Number, DMXH, TabXH) VALUES (?,?,?,2)"),
                                         {(row * 7 + k) % kMaterials + 1, 1.5 + k, row});
                for (int row = 1; row < cs.rows(); ++row)
                    if (cs.text(row, SheetColumns::Level) != QLatin1String("0") && !cs.text(row, SheetColumns::Code).isEmpty())
                        for (int k = 0; k < kResourcesPerNorm; ++k)
                            gccj.execute(QStringLiteral("INSERT INTO DMCJ (SysCode, Number, DMXH, TabXH) VALUES (?,?,?,3)"),
                                         {(row * 5 + k) % kMaterials + 1, 2.5 + k, row});
                t.commit();
            }
            gccj.close();
            const QString file = benchpkg::packUnitWork(home, QStringLiteral("测试项目"), QStringLiteral("单项"), name);
            p.files << file;
            const int r = p.tree.rows();
            p.tree.setRows(r + 1);
            p.tree.setText(r, PrjTreeColumns::Name, name);
            p.tree.setText(r, PrjTreeColumns::Level, QStringLiteral("3"));
            p.tree.setText(r, PrjTreeColumns::Path, file);
            p.tree.setText(r, PrjTreeColumns::CostInfo, QStringLiteral("0,1,2,3,4,5,6,7,8,"));
        }
        // The rows the package holds: the structure, the bills, the norms and their resources; the
        // measure header, measure bills, norms and resources, rate items and their norm rows; the
        // other items, the material list, the fee rows; and the project's material list.
        p.rows = 2 + kUnitWorks * (1 + kBills + kBills * kNormsPerBill * (1 + kResourcesPerNorm) + 1 + kMeasureBills
                                   + kMeasureBills * kNormsPerMeasureBill * (1 + kResourcesPerNorm) + 2 * kRateItems
                                   + kOtherItems + kMaterials + kFeeRows)
                 + kMaterials;
        return p;
    }();
    return p;
}

using benchpkg::seconds;

// What a floor does: unpack the unit works, insert `inserts` rows in one transaction, write them
// out as an Access file when `access`, zip a file (the database of the inserts or its Access
// file, or `zipFile` when given).
struct FloorSteps {
    bool unpack = true;
    qint64 inserts = 0;
    QString zipFile;
    bool zip = true;
    bool access = false;
    // The unpacked files removed inside the timing, as the run removes its scratch folder.
    bool removeInTime = false;
};

double floorOnce(Project& p, const FloorSteps& steps)
{
    auto owned = std::make_unique<QTemporaryDir>();
    QTemporaryDir& dir = *owned;
    const auto start = std::chrono::steady_clock::now();
    if (steps.unpack)
        for (int u = 0; u < p.files.size(); ++u)
            if (!modMDI::OpenPrjFile(p.files[u], dir.path() + QStringLiteral("/u%1").arg(u)))
                std::abort();
    QString dbPath = dir.path() + QStringLiteral("/floor.mdb");
    if (steps.inserts > 0) {
        db::Connection c;
        c.open(dbPath, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, b REAL, c TEXT, d REAL, e REAL);"));
        db::Transaction t(c);
        for (qint64 i = 0; i < steps.inserts; ++i)
            c.execute(QStringLiteral("INSERT INTO t (a, b, c, d, e) VALUES (?,?,?,?,?)"),
                      {i, 1.5 * double(i), QStringLiteral("材料名称"), 2.5, 3.5});
        t.commit();
        if (steps.access) {
            dbPath = dir.path() + QStringLiteral("/floor-access.mdb");
            db::writeAccessFile(c, dbPath);
        }
    }
    if (steps.zip) {
        CGZipFiles zip;
        zip.setZipFileName(dir.path() + QStringLiteral("/floor.zip"));
        zip.AddFile(steps.zipFile.isEmpty() ? dbPath : steps.zipFile);
        if (zip.MakeZipFile() != 0)
            std::abort();
    }
    if (steps.removeInTime)
        owned.reset();
    return seconds(start);
}

double packageOnce(Project& p)
{
    bideval::PackageRequest request;
    request.tree = &p.tree;
    request.selectedRow = 1;
    request.kind = bideval::kKindBid;
    request.programFolder = p.home->path();
    const auto start = std::chrono::steady_clock::now();
    const bideval::PackageResult r = bideval::MakePackage(request);
    const double t = seconds(start);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        std::abort();
    }
    p.packageBytes = QFileInfo(r.packagePath).size();
    return t;
}

void BM_BidPackage(benchmark::State& state)
{
    Project& p = project();
    double package = 0, floor = 0;
    for (auto _ : state) {
        package += packageOnce(p);
        state.PauseTiming();
        floor += floorOnce(p, {true, p.rows, {}, true});
        state.ResumeTiming();
    }
    state.counters["package_s"] = package / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = package / floor;
    state.counters["rows"] = double(p.rows);
    state.counters["package_MB"] = double(p.packageBytes) / 1e6;
}
BENCHMARK(BM_BidPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of an earlier writer over the project: the variant, the kind's list index; what its
// package held, counted once before the timing.
struct LegacyRun {
    const legacybid::Variant* variant = nullptr;
    int kindIndex = legacybid::kDefaultKind;
    qint64 rows = 0;           // the rows of the database's tables
    qint64 packageBytes = 0;
    QString database;          // the package's database, unpacked
};

double legacyOnce(Project& p, LegacyRun& run, bool count = false)
{
    legacybid::Request request;
    request.package.tree = &p.tree;
    request.package.selectedRow = 1;
    request.package.jjKind = 2;
    request.package.programFolder = p.home->path();
    request.kindIndex = run.kindIndex;
    if (count)
        request.package.finished = [&run](db::Connection& pb) {
            run.rows = 0;
            QStringList tables;
            for (db::Recordset rs = pb.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'h\\_%' ESCAPE '\\'"));
                 !rs.eof(); rs.moveNext())
                tables << rs.text(0);
            for (const QString& t : tables)
                run.rows += pb.query(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).integer(0);
        };
    const auto start = std::chrono::steady_clock::now();
    const bideval::PackageResult r = legacybid::CreatPBData(request, *run.variant);
    const double t = seconds(start);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        std::abort();
    }
    run.packageBytes = QFileInfo(r.packagePath).size();
    if (count) {
        const QString folder = p.home->path() + QStringLiteral("/unpacked-%1-%2").arg(run.variant->className).arg(run.kindIndex);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QStringList databases;
        QString error;
        if (!legacybid::OpenQdzFile(r.packagePath, folder, &databases, &error) || databases.size() != 1) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::abort();
        }
        run.database = databases.first();
    }
    return t;
}

const legacybid::Variant& variantOf(int index) { return index == 0 ? legacybid::pbqdVariant() : legacybid::lwVariant(); }

// Times the run against one floor or two; the counters as the other benchmarks give them.
void timeLegacy(benchmark::State& state, Project& p, LegacyRun& run, const FloorSteps& floorSteps,
                const FloorSteps* second = nullptr, const char* secondName = nullptr)
{
    double runs = 0, floor = 0, other = 0;
    for (auto _ : state) {
        runs += legacyOnce(p, run);
        state.PauseTiming();
        floor += floorOnce(p, floorSteps);
        if (second)
            other += floorOnce(p, *second);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["run_s"] = runs / n;
    state.counters["floor_s"] = floor / n;
    state.counters["x_floor"] = runs / floor;
    if (second)
        state.counters[secondName] = runs / other;
    state.counters["rows"] = double(run.rows);
    state.counters["package_MB"] = double(run.packageBytes) / 1e6;
}

void BM_LegacyLWRun(benchmark::State& state)
{
    Project& p = project();
    static legacybid::Variant bare = [] {
        legacybid::Variant v = legacybid::lwVariant();
        v.pricedWriters.clear();
        return v;
    }();
    LegacyRun run;
    run.variant = &bare;
    run.kindIndex = 2;  // 3 投标文件
    legacyOnce(p, run, true);
    timeLegacy(state, p, run, {true, 0, run.database, true, false, true});
}
BENCHMARK(BM_LegacyLWRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LegacyPricedRun(benchmark::State& state)
{
    Project& p = project();
    LegacyRun run;
    run.variant = &variantOf(int(state.range(0)));
    run.kindIndex = legacybid::kDefaultKind;
    legacyOnce(p, run, true);
    const FloorSteps written{true, run.rows, {}, true, true, true};
    timeLegacy(state, p, run, {true, run.rows, {}, false, false, true}, &written, "x_floor_written");
}
BENCHMARK(BM_LegacyPricedRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LegacyTenderRun(benchmark::State& state)
{
    Project& p = project();
    LegacyRun run;
    run.variant = &variantOf(int(state.range(0)));
    run.kindIndex = legacybid::kTenderKind;
    legacyOnce(p, run, true);
    const FloorSteps withUnpacking{true, run.rows, {}, false, false, true};
    timeLegacy(state, p, run, {false, run.rows, {}, false, false, true}, &withUnpacking, "x_floor_unpacking");
}
BENCHMARK(BM_LegacyTenderRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kRollUpWorks = 10;
constexpr int kRollUpMaterials = 2500;

struct RollUp {
    std::unique_ptr<QTemporaryDir> dir;
    QStringList folders;  // one unit work's pages each
};

RollUp& rollUp()
{
    static RollUp r = [] {
        RollUp r;
        r.dir = std::make_unique<QTemporaryDir>();
        for (int u = 0; u < kRollUpWorks; ++u) {
            const QString folder = r.dir->path() + QStringLiteral("/u%1").arg(u);
            QDir().mkpath(folder);
            grid::GridModel cj;
            cj.setCols(30);
            cj.setRows(1 + kRollUpMaterials);
            for (int m = 1; m <= kRollUpMaterials; ++m) {
                cj.setText(m, CJGridColumns::Code, QString::number(m));
                cj.setText(m, CJGridColumns::Name, QStringLiteral("材料%1 规格%2").arg(m).arg(m % 7));
                cj.setText(m, CJGridColumns::Unit, QString(QChar(0xE001)));
                cj.setText(m, CJGridColumns::Quantity, QString::number(1.5 + m, 'f', 3));
                cj.setText(m, CJGridColumns::MarketPrice, QString::number(10 + (m % 2 == 0 && u % 2 == 1 ? 1 : 0), 'f', 2));
                cj.setText(m, CJGridColumns::RegionPrice, QStringLiteral("9.50"));
                cj.setText(m, CJGridColumns::BasePrice, QStringLiteral("9.00"));
                cj.setText(m, CJGridColumns::MaterialId, QString::number(1000 + m));
                cj.setText(m, CJGridColumns::KindCode, m % 5 == 0 ? QStringLiteral("ZC") : QStringLiteral("AB"));
            }
            benchpkg::saveOrDie(cj, folder + QStringLiteral("/CJ"));
            r.folders << folder;
        }
        return r;
    }();
    return r;
}

void BM_MaterialRollUp(benchmark::State& state)
{
    Project& p = project();  // the program folder with ztb.mdb
    RollUp& r = rollUp();
    double writers = 0, floor = 0;
    for (auto _ : state) {
        {
            db::ExchangeDb x = db::ExchangeDb::fromTemplate(p.home->path() + QStringLiteral("/ztb.mdb"));
            db::Connection& pb = x.connection();
            grid::GridModel cjtz;
            const QList<bideval::KtjRow> ktj;
            const auto start = std::chrono::steady_clock::now();
            db::Transaction t(pb);
            for (int u = 0; u < r.folders.size(); ++u) {
                bideval::UnitWorkContext uw;
                uw.pb = &pb;
                uw.folder = r.folders[u];
                uw.orgId = 3 + u;
                uw.kind = bideval::kKindBid;
                uw.cjtz = &cjtz;
                uw.ktj = &ktj;
                bideval::CreatProjectCLB(uw);
            }
            bideval::CreatProjectCLBAll(pb, 1, bideval::kKindBid);
            t.commit();
            writers += seconds(start);
        }
        state.PauseTiming();
        {
            QTemporaryDir dir;
            db::Connection c;
            c.open(dir.path() + QStringLiteral("/floor.db"), QString(), db::Connection::OpenMode::CreateIfMissing);
            c.executeScript(QStringLiteral("CREATE TABLE m (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, Code TEXT,"
                                           " jcName TEXT, jcUnit TEXT, Price_S REAL, Price_C REAL, Price_P REAL,"
                                           " MaterialID REAL, Number_xh REAL, bFlag INTEGER);"));
            const auto start = std::chrono::steady_clock::now();
            db::Transaction t(c);
            for (int u = 0; u < kRollUpWorks; ++u)
                for (int m = 1; m <= kRollUpMaterials; ++m)
                    c.execute(QStringLiteral("INSERT INTO m (TreeID, Code, jcName, jcUnit, Price_S, Price_C, Price_P,"
                                             " MaterialID, Number_xh, bFlag) VALUES (?,?,?,?,?,?,?,?,?,1)"),
                              {3 + u, QString::number(m).rightJustified(5, u'0'), QStringLiteral("材料%1 规格%2").arg(m).arg(m % 7),
                               QStringLiteral("m3"), 10.0, 9.5, 9.0, 1000.0 + m, 1.5 + m});
            qint64 groups = 0;
            for (db::Recordset rs = c.query(QStringLiteral("SELECT Code, jcName, jcUnit, Price_S, Price_C, Price_P, MaterialID,"
                                                           " TOTAL(Number_xh) FROM m WHERE bFlag=1 GROUP BY Code, jcName,"
                                                           " jcUnit, Price_S, Price_C, Price_P, MaterialID"));
                 !rs.eof(); rs.moveNext())
                ++groups;
            benchmark::DoNotOptimize(groups);
            t.commit();
            floor += seconds(start);
        }
        state.ResumeTiming();
    }
    state.counters["writers_s"] = writers / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = writers / floor;
}
BENCHMARK(BM_MaterialRollUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
