// BM_JinanBidPackage: the Jinan bid package (济南接口文件, kind "2 投标文件") of a project of 10
// generated unit works of 500 bill items and 3,000 norm rows each, with a measures page (40
// measure bills of 3 norm rows, 20 rate-based items), a materials page of 2,500 materials (every
// tenth a main material), full other-item pages (QT and QT_1 to QT_5, 60 lines each) and a fee
// sheet. Beside it its floor, measured in the same run: unpacking the same unit works, inserting
// the same number of rows into SQLite in one transaction, and a flat zip of the result. x_floor is
// the package's time over the floor's; the target is at most 2.
//
// BM_JinanFillInSave: 保存退出 of 填表信息 over that package (the single-item database read, both
// grids saved, the bid-opening sheet built, the database written back) and the package zipped
// again, against zipping it again alone. Target: at most 2.
//
//   bench_jinan_export --benchmark_min_time=3
#include "PackageFloor.h"
#include "unit_work_generator.h"

#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanInfo.h"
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
constexpr int kMeasureBills = 40;
constexpr int kNormsPerMeasureBill = 3;
constexpr int kRateItems = 20;
constexpr int kMaterials = 2500;
constexpr int kDetailLines = 60;

struct Project {
    std::unique_ptr<QTemporaryDir> home;
    grid::GridModel tree;
    QStringList files;
    qint64 rows = 0;  // rows the writers add to the databases
    qint64 packageBytes = 0;
};

void copyOrDie(const QString& name, const QString& home)
{
    if (!QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR) + u'/' + name, home + u'/' + name))
        std::abort();
}

// The pages of one unit work in `build`.
void writePages(const QString& build)
{
    grid::GridModel fb;
    fb.setCols(SheetColumns::Count);
    benchgen::fillSheet(fb, kBills, kNormsPerBill);
    benchpkg::saveOrDie(fb, build + QStringLiteral("/FB"));
    grid::GridModel cs;
    cs.setCols(SheetColumns::Count);
    benchgen::fillSheet(cs, kMeasureBills + kRateItems, kNormsPerMeasureBill, [](grid::GridModel& g, int row, int n) {
        if (n >= kMeasureBills * kNormsPerMeasureBill && n % kNormsPerMeasureBill != 0)
            g.setText(row, SheetColumns::Code, QString());
    });
    for (int row = 1; row < cs.rows(); ++row)
        if (cs.text(row, SheetColumns::Level) == QLatin1String("0") && (row - 1) / (1 + kNormsPerMeasureBill) >= kMeasureBills) {
            cs.setText(row, SheetColumns::Unit, QStringLiteral("项"));
            cs.setText(row, SheetColumns::Code, QStringLiteral("CS01%1").arg(row, 4, 10, QLatin1Char('0')));
            cs.setText(row, SheetColumns::Features, QStringLiteral("2.45"));
        }
    benchpkg::saveOrDie(cs, build + QStringLiteral("/CS"));

    grid::GridModel cj;
    cj.setCols(30);
    cj.setRows(1 + kMaterials);
    for (int m = 1; m <= kMaterials; ++m) {
        namespace C = CJGridColumns;
        cj.setText(m, C::Sequence, QString::number(m));
        cj.setText(m, C::Code, QString::number(m));
        cj.setText(m, C::Name, QStringLiteral("材料%1 规格%2").arg(m).arg(m % 7));
        cj.setText(m, C::Unit, QStringLiteral("m3"));
        cj.setText(m, C::Quantity, QString::number(1.5 + m, 'f', 3));
        cj.setText(m, C::MarketPrice, QStringLiteral("1,234.50"));
        cj.setText(m, C::MarketAmount, QStringLiteral("12345.67"));
        cj.setText(m, C::DifferenceAmount, QStringLiteral("23.40"));
        cj.setText(m, C::BasePrice, QStringLiteral("1200.00"));
        cj.setText(m, C::MainMaterialList, m % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        cj.setText(m, C::KindCode, m % 3 == 0 ? QStringLiteral("AA") : QStringLiteral("AB"));
    }
    benchpkg::saveOrDie(cj, build + QStringLiteral("/CJ"));
    // The other items and their five detail pages, each line filled in every column it has.
    const auto lines = [&](const QString& name, int cols) {
        grid::GridModel g;
        g.setCols(cols);
        g.setRows(1 + kDetailLines);
        for (int r = 1; r <= kDetailLines; ++r) {
            for (int c = 1; c < cols; ++c)
                g.setText(r, c, QString::number(r * 10 + c));
            g.setText(r, 2, QStringLiteral("名称%1").arg(r));
            g.setText(r, 4, r % 3 == 0 ? QStringLiteral("工日") : QStringLiteral("台班"));
        }
        benchpkg::saveOrDie(g, build + u'/' + name);
    };
    lines(QStringLiteral("QT"), 8);
    for (int n = 1; n <= 5; ++n)
        lines(UnitWorkFiles::QTn(n), 8);
    grid::GridModel fy;
    fy.setCols(9);
    fy.setRows(18);
    for (int r = 1; r <= 17; ++r) {
        fy.setText(r, FeeColumns::Name, QStringLiteral("费用%1").arg(r));
        fy.setText(r, FeeColumns::Rate, QStringLiteral("3.5%"));
        fy.setText(r, FeeColumns::Amount, QStringLiteral("12345.67"));
    }
    benchpkg::saveOrDie(fy, build + QStringLiteral("/FY"));
}

// The rows the writers add to the databases of a package, counted in them.
qint64 rowsWritten(const QString& folder)
{
    qint64 rows = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        db::ExchangeDb x = db::ExchangeDb::openAccess(QDir(folder).filePath(name));
        db::Connection& c = x.connection();
        for (const QString& table : c.tableNames())
            rows += c.query(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table)).integer(0);
    }
    return rows;
}

Project& project()
{
    static Project p = [] {
        Project p;
        p.home = std::make_unique<QTemporaryDir>();
        const QString home = p.home->path();
        storage::setProgramFolder(home);
        copyOrDie(QStringLiteral("单项工程.mdb"), home);
        copyOrDie(QStringLiteral("单位工程.mdb"), home);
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
            writePages(build);
            const QString file = benchpkg::packUnitWork(home, QStringLiteral("测试项目"), QStringLiteral("单项"), name);
            p.files << file;
            const int r = p.tree.rows();
            p.tree.setRows(r + 1);
            p.tree.setText(r, PrjTreeColumns::Name, name);
            p.tree.setText(r, PrjTreeColumns::Level, QStringLiteral("3"));
            p.tree.setText(r, PrjTreeColumns::Path, file);
            p.tree.setText(r, PrjTreeColumns::Cost, QStringLiteral("1234567.89"));
            p.tree.setText(r, PrjTreeColumns::CostInfo, QStringLiteral("0,1,2,3,4,5,6,7,8,"));
        }
        return p;
    }();
    return p;
}

using benchpkg::seconds;

// The floor: unpack the unit works, insert the same number of rows in one transaction, zip it.
double floorOnce(Project& p) { return benchpkg::unpackInsertZip(p.files, p.rows, QStringLiteral("挖一般土方")); }

double packageOnce(Project& p)
{
    jinan::ExportRequest request;
    request.tree = &p.tree;
    request.selectedRow = 1;
    request.kind = jinan::ExportKind::Bid;
    request.password = QStringLiteral("12345678");
    request.programFolder = p.home->path();
    const auto start = std::chrono::steady_clock::now();
    const jinan::ExportResult r = jinan::CreatJNData(request);
    const double t = seconds(start);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        std::abort();
    }
    p.packageBytes = QFileInfo(r.packagePath).size();
    if (p.rows == 0)
        p.rows = rowsWritten(r.folder);
    return t;
}

void BM_JinanBidPackage(benchmark::State& state)
{
    Project& p = project();
    packageOnce(p);  // counts the rows the floor inserts
    double package = 0, floor = 0;
    for (auto _ : state) {
        package += packageOnce(p);
        state.PauseTiming();
        floor += floorOnce(p);
        state.ResumeTiming();
    }
    state.counters["package_s"] = package / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = package / floor;
    state.counters["rows"] = double(p.rows);
    state.counters["package_MB"] = double(p.packageBytes) / 1e6;
}
BENCHMARK(BM_JinanBidPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// 保存退出 of 填表信息, as the window runs it, and the package zipped again.
double fillInSaveOnce(const QString& single, const QString& folder)
{
    const auto start = std::chrono::steady_clock::now();
    {
        db::ExchangeDb x = db::ExchangeDb::openAccess(single);
        db::Connection& c = x.connection();
        grid::GridModel info, rates;
        jinan::InitInfoGrids(info, rates);
        jinan::LoadInfoGrids(c, info, rates);
        for (int r = 1; r < info.rows(); ++r)
            info.setText(r, jinan::InfoGridColumns::Value, QStringLiteral("填写的值%1").arg(r));
        db::Transaction t(c);
        jinan::SaveInfoGrids(c, info, rates);
        jinan::CreatCBDNew(c, {QDate(2024, 5, 6), QStringLiteral("yyyy-M-d")});
        t.commit();
        x.saveAs(single);
    }
    QString error;
    if (!jinan::ZipGCFile(folder, jinan::ExportKind::Bid, &error))
        std::abort();
    return seconds(start);
}

double zipOnce(const QString& folder)
{
    const auto start = std::chrono::steady_clock::now();
    QString error;
    if (!jinan::ZipGCFile(folder, jinan::ExportKind::Bid, &error))
        std::abort();
    return seconds(start);
}

void BM_JinanFillInSave(benchmark::State& state)
{
    Project& p = project();
    packageOnce(p);
    const QString folder = jinan::packageFolder(p.home->path(), QStringLiteral("测试项目"));
    const QString single = jinan::singleItemDatabase(folder, QStringLiteral("测试项目"), jinan::ExportKind::Bid);
    double save = 0, floor = 0;
    for (auto _ : state) {
        save += fillInSaveOnce(single, folder);
        state.PauseTiming();
        floor += zipOnce(folder);
        state.ResumeTiming();
    }
    state.counters["save_s"] = save / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["x_floor"] = save / floor;
}
BENCHMARK(BM_JinanFillInSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
