// The Rizhao bid files (.rzt, with norm details) of a project of 10 generated unit works of 500
// bill items and 3,000 norm rows each, with every writer of the list: each unit work also has a
// measure sheet (40 measure items of 3 norm rows, 20 rate-based items), the five fee templates,
// the other items with their detail pages (provisional sums, specialist works, day work, service
// fees), 40 materials and a fee sheet of 30 rows. Beside it its floor, measured in the same run:
// unpacking the same unit works and inserting the same number of rows into SQLite in one
// transaction. x_floor is the export's time over the floor's, both in processor time of the thread;
// the target is at most 2. x_floor_rows is the export against a second floor that inserts the very
// rows the files hold (the same tables, the same values) instead of narrow rows of five values;
// x_floor_c the export against the same rows inserted through the sqlite3 C API alone.
//
//   bench_rizhao_export --benchmark_min_time=3
#include "PackageFloor.h"
#include "unit_work_generator.h"

#include "ebid/rizhao/RizhaoExport.h"
#include "platform/db/Recordset.h"
#include "storage/PrjTreeColumns.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kUnitWorks = 10;
constexpr int kBills = 500;
constexpr int kNormsPerBill = 6;
constexpr int kMeasureItems = 40;
constexpr int kNormsPerMeasureItem = 3;
constexpr int kRateItems = 20;
constexpr int kMaterials = 40;
constexpr int kFeeRows = 30;

struct Project {
    std::unique_ptr<QTemporaryDir> home;
    grid::GridModel tree;
    QStringList files;
    qint64 rows = 0;  // rows the exchange files hold
    std::vector<benchfloors::TableRows> written;  // of the first export, every unit work's rows
};

void writePages(const QString& build)
{
    grid::GridModel fb;
    fb.setCols(SheetColumns::Count);
    benchgen::fillSheet(fb, kBills, kNormsPerBill);
    benchpkg::saveOrDie(fb, build + QStringLiteral("/FB"));
    grid::GridModel cs;
    cs.setCols(SheetColumns::Count);
    benchgen::fillSheet(cs, kMeasureItems + kRateItems, kNormsPerMeasureItem, [](grid::GridModel& g, int row, int n) {
        // The rows under a rate-based item are its rate lines: no code.
        if (n >= kMeasureItems * kNormsPerMeasureItem)
            g.setText(row, SheetColumns::Code, QString());
    });
    for (int row = 1; row < cs.rows(); ++row)
        if (cs.text(row, SheetColumns::Level) == QLatin1String("0")) {
            const bool rated = (row - 1) / (1 + kNormsPerMeasureItem) >= kMeasureItems;
            cs.setText(row, SheetColumns::Code, QStringLiteral("CS0%1%2").arg(row % 5 + 1).arg(row, 3, 10, QLatin1Char('0')));
            cs.setText(row, SheetColumns::Features, rated ? QStringLiteral("2.45") : QString());
        }
    benchpkg::saveOrDie(cs, build + QStringLiteral("/CS"));
    for (const QString& specialty : {QStringLiteral("建筑工程"), QStringLiteral("装饰工程"), QStringLiteral("安装工程"),
                                     QStringLiteral("市政工程"), QStringLiteral("园林工程")})
        benchpkg::saveOrDie(benchpkg::page(8, {{{3, QStringLiteral("25.6%")}, {7, QStringLiteral("1")}}, {{3, QStringLiteral("15%")}, {7, QStringLiteral("2")}}}),
                  build + u'/' + specialty + QStringLiteral(".qf"));
    std::vector<std::vector<std::pair<int, QString>>> qt;
    for (int r = 1; r <= 12; ++r)
        qt.push_back({{1, QString::number(r)}, {2, QStringLiteral("其他项目%1").arg(r)}, {3, QStringLiteral("项")}, {6, QStringLiteral("1000.00")}});
    benchpkg::saveOrDie(benchpkg::page(8, qt), build + QStringLiteral("/QT"));
    std::vector<std::vector<std::pair<int, QString>>> details;
    for (int r = 1; r <= 10; ++r)
        details.push_back({{1, QStringLiteral("项目%1").arg(r)}, {2, QStringLiteral("项")}, {3, QStringLiteral("人工")},
                           {4, QStringLiteral("工日")}, {5, QStringLiteral("12.5")}, {6, QStringLiteral("80")}, {7, QStringLiteral("1000")}});
    for (int n : {1, 3, 4, 5})
        benchpkg::saveOrDie(benchpkg::page(8, details), build + QStringLiteral("/QT_%1").arg(n));
    std::vector<std::vector<std::pair<int, QString>>> cj;
    for (int m = 1; m <= kMaterials; ++m)
        cj.push_back({{CJGridColumns::Code, QString::number(m)}, {CJGridColumns::Name, QStringLiteral("材料%1").arg(m)},
                      {CJGridColumns::Unit, QStringLiteral("m3")}, {CJGridColumns::Quantity, QStringLiteral("12.345")},
                      {CJGridColumns::MarketPrice, QStringLiteral("12.50")}, {CJGridColumns::RegionPrice, QStringLiteral("11.50")},
                      {CJGridColumns::DifferenceAmount, QStringLiteral("12.35")}, {CJGridColumns::NormBase, QStringLiteral("1")},
                      {CJGridColumns::KindCode, m % 3 == 0 ? QStringLiteral("AA") : QStringLiteral("AB")}});
    benchpkg::saveOrDie(benchpkg::page(30, cj), build + QStringLiteral("/CJ"));
    std::vector<std::vector<std::pair<int, QString>>> fy;
    for (int r = 1; r <= kFeeRows; ++r)
        fy.push_back({{FeeColumns::Number, QString::number(r)}, {FeeColumns::Name, r == 20 ? QStringLiteral("规费") : QStringLiteral("费用%1").arg(r)},
                      {FeeColumns::Rate, QStringLiteral("3.5%")}, {FeeColumns::BaseText, QStringLiteral("直接费")},
                      {FeeColumns::Amount, QStringLiteral("12345.67")}});
    benchpkg::saveOrDie(benchpkg::page(8, fy), build + QStringLiteral("/FY"));
}

Project& project()
{
    static Project p = [] {
        Project p;
        p.home = std::make_unique<QTemporaryDir>();
        const QString home = p.home->path();
        storage::setProgramFolder(home);
        if (!QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR) + QStringLiteral("/DataExchange_RiZhao.mdb"),
                         home + QStringLiteral("/DataExchange_RiZhao.mdb")))
            std::abort();
        p.tree = benchpkg::projectTree(QStringLiteral("测试项目"), QStringLiteral("单项"));
        for (int u = 0; u < kUnitWorks; ++u) {
            const QString name = QStringLiteral("单位%1").arg(u + 1);
            const QString build = home + QStringLiteral("/build/") + name;
            QDir().mkpath(build);
            writePages(build);
            const QString file = benchpkg::packUnitWork(home, QStringLiteral("测试项目"), QStringLiteral("单项"), name);
            p.files << file;
            const int r = benchpkg::addUnitWorkRow(p.tree, name, file, QStringLiteral("1234567.89"));
            (void)r;
        }
        return p;
    }();
    return p;
}



double exportOnce(Project& p)
{
    rizhao::ExportRequest request;
    request.tree = &p.tree;
    request.selectedRow = 1;
    request.kind = rizhao::DocKind::Bid;
    request.withNorms = true;
    request.programFolder = p.home->path();
    qint64 rows = 0;
    const bool capture = p.written.empty();
    std::vector<benchfloors::TableRows> written;
    // The counting and the capture are the benchmark's own: their time is taken out of the export's.
    double callbackSeconds = 0;
    request.finished = [&](const QString&, db::Connection& c) {
        const double callbackStart = benchfloors::threadCpuMs();
        struct Taken {
            double& total;
            double since;
            ~Taken() { total += benchpkg::cpuSeconds(since); }
        } taken{callbackSeconds, callbackStart};
        for (const QString& table : c.tableNames())
            if (table.startsWith(QLatin1String("Project_")))
                rows += c.query(QStringLiteral("SELECT count(*) FROM ") + table).integer(0);
        if (capture) {
            std::vector<benchfloors::TableRows> tables = benchfloors::captureRows(c, QStringLiteral("Project_"));
            written.insert(written.end(), std::make_move_iterator(tables.begin()), std::make_move_iterator(tables.end()));
        }
    };
    const double start = benchfloors::threadCpuMs();
    const rizhao::ExportResult r = rizhao::CreatRZData(request);
    const double t = benchpkg::cpuSeconds(start) - callbackSeconds;
    if (!r.ok || r.files.size() != kUnitWorks) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        std::abort();
    }
    p.rows = rows;
    if (capture)
        p.written = std::move(written);
    return t;
}

void BM_RizhaoExport(benchmark::State& state)
{
    Project& p = project();
    double exported = 0, floor = 0, sameRows = 0, sameRowsC = 0;
    for (auto _ : state) {
        exported += exportOnce(p);
        state.PauseTiming();
        floor += benchpkg::unpackInsertCpu(p.files, p.rows);
        sameRows += benchpkg::unpackInsertRowsCpu(p.files, p.home->path() + QStringLiteral("/DataExchange_RiZhao.mdb"), p.written);
        sameRowsC += benchpkg::unpackInsertRowsCpu(p.files, p.home->path() + QStringLiteral("/DataExchange_RiZhao.mdb"), p.written, true);
        state.ResumeTiming();
    }
    state.counters["export_s"] = exported / double(state.iterations());
    state.counters["floor_s"] = floor / double(state.iterations());
    state.counters["floor_rows_s"] = sameRows / double(state.iterations());
    state.counters["x_floor"] = exported / floor;
    state.counters["x_floor_rows"] = exported / sameRows;
    state.counters["floor_c_s"] = sameRowsC / double(state.iterations());
    state.counters["x_floor_c"] = exported / sameRowsC;
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_RizhaoExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
