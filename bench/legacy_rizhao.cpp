// The earlier Rizhao export database (生成日照评标文件 of frmPBQDRZ2) of a project of 10 generated
// unit works of 500 bill items and 3,000 norm rows each, with three resources per norm row in the
// unit work's analysis (DMCJ), 40 materials, the measure and other-item pages appended in a full
// export and a fee sheet of 30 rows; the catalogue codes of the norms in the main database. Beside
// it its floor, measured in the same run: unpacking the same unit works and inserting the same
// number of rows into SQLite in one transaction. x_floor is the export's time over the floor's,
// both in processor time of the thread; the target is at most 2. jet_s is the part of the export
// spent writing the Access file (measured apart by writing the finished database once more);
// x_floor_rows is the export against a second floor that inserts the very rows the database holds
// (the same tables, the same values) instead of narrow rows of five values.
//
//   bench_legacy_rizhao --benchmark_min_time=3
#include "PackageFloor.h"
#include "unit_work_generator.h"

#include "legacy/rizhao/RizhaoExport.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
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
constexpr int kResourcesPerNorm = 3;
constexpr int kMeasureItems = 40;
constexpr int kMaterials = 40;
constexpr int kFeeRows = 30;

struct Project {
    std::unique_ptr<QTemporaryDir> home;
    grid::GridModel tree;
    QStringList files;
    db::Connection library;
    qint64 rows = 0;  // rows the database holds
    std::vector<benchfloors::TableRows> written;  // of the first export
};

// Norm n is 1-<chapter>-<item> as typed, in the volume, chapter and item columns too.
void shapeNorm(grid::GridModel& g, int row, int n)
{
    g.setText(row, SheetColumns::Volume, QStringLiteral("1"));
    g.setText(row, SheetColumns::Chapter, QString::number(n % 20 + 1));
    g.setText(row, SheetColumns::Item, QString::number(n % 300 + 1));
}

void writeUnitWork(const QString& build)
{
    grid::GridModel fb;
    fb.setCols(SheetColumns::Count);
    benchgen::fillSheet(fb, kBills, kNormsPerBill, shapeNorm);
    benchpkg::saveOrDie(fb, build + QStringLiteral("/FB"));
    grid::GridModel cs;
    cs.setCols(SheetColumns::Count);
    benchgen::fillSheet(cs, kMeasureItems, 2, shapeNorm);
    for (int row = 1; row < cs.rows(); ++row)
        cs.setText(row, 51, QString::number(200 + row % 3));
    benchpkg::saveOrDie(cs, build + QStringLiteral("/CS"));
    std::vector<std::vector<std::pair<int, QString>>> qt;
    for (int r = 1; r <= 12; ++r)
        qt.push_back({{1, QString::number(r)}, {2, QStringLiteral("其他项目%1").arg(r)}, {3, QStringLiteral("项")},
                      {4, QStringLiteral("1")}, {5, QStringLiteral("1000.00")}, {6, QStringLiteral("1000.00")}});
    benchpkg::saveOrDie(benchpkg::page(8, qt), build + QStringLiteral("/QT"));
    std::vector<std::vector<std::pair<int, QString>>> cj;
    for (int m = 1; m <= kMaterials; ++m)
        cj.push_back({{CJGridColumns::Code, QString::number(m)}, {CJGridColumns::Name, QStringLiteral("材料%1").arg(m)},
                      {CJGridColumns::Unit, QStringLiteral("m3")}, {CJGridColumns::Quantity, QStringLiteral("12.345")},
                      {CJGridColumns::MarketPrice, QStringLiteral("12.50")}, {CJGridColumns::RegionPrice, QStringLiteral("11.50")},
                      {CJGridColumns::BasePrice, QStringLiteral("10.00")},
                      {CJGridColumns::KindCode, m % 3 == 0 ? QStringLiteral("AA") : QStringLiteral("AB")}});
    benchpkg::saveOrDie(benchpkg::page(30, cj), build + QStringLiteral("/CJ"));
    std::vector<std::vector<std::pair<int, QString>>> fy;
    for (int r = 1; r <= kFeeRows; ++r)
        fy.push_back({{1, QString::number(r)}, {2, r == 20 ? QStringLiteral("安全施工费") : r == 29 ? QStringLiteral("税金") : QStringLiteral("费用%1").arg(r)},
                      {3, QStringLiteral("3.5%")}, {5, QStringLiteral("12345.67")}});
    benchpkg::saveOrDie(benchpkg::page(8, fy), build + QStringLiteral("/FY"));
    // The analysis: three resources for every norm row of the sub-item sheet.
    db::Connection c;
    c.open(build + QStringLiteral("/GCCJ.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
    c.executeScript(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER, SysCode INTEGER,"
                                   " Number REAL DEFAULT 0, QFLX INTEGER, DMXH INTEGER, HSCode INTEGER DEFAULT 0, Bak1 TEXT,"
                                   " TabXH INTEGER, Kind TEXT);"));
    db::Transaction t(c);
    for (int row = 1; row < fb.rows(); ++row)
        if (fb.text(row, SheetColumns::Level) != QLatin1String("0"))
            for (int k = 0; k < kResourcesPerNorm; ++k)
                c.execute(QStringLiteral("INSERT INTO DMCJ (SysCode, Number, DMXH, TabXH) VALUES (?, ?, ?, 2)"), {k * 101 + row % 97, 1.25 * (k + 1), row});
    t.commit();
}

Project& project()
{
    static Project p = [] {
        Project p;
        p.home = std::make_unique<QTemporaryDir>();
        const QString home = p.home->path();
        storage::setProgramFolder(home);
        if (!QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR) + QStringLiteral("/RZJK.mdb"), home + QStringLiteral("/RZJK.mdb")))
            std::abort();
        p.library.open(home + QStringLiteral("/BillMain.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
        p.library.executeScript(QStringLiteral("CREATE TABLE PKPMIndex (decode TEXT COLLATE NOCASE, lx INTEGER, CataCode TEXT COLLATE NOCASE);"));
        {
            db::Transaction t(p.library);
            for (int chapter = 1; chapter <= 20; ++chapter)
                for (int item = 1; item <= 300; ++item)
                    p.library.execute(QStringLiteral("INSERT INTO PKPMIndex VALUES (?, 1, ?)"),
                                      {QStringLiteral("1-%1-%2").arg(chapter).arg(item), QStringLiteral("0101%1").arg(chapter * 1000 + item)});
            t.commit();
        }
        p.tree = benchpkg::projectTree(QStringLiteral("测试项目"), QStringLiteral("单项"));
        for (int u = 0; u < kUnitWorks; ++u) {
            const QString name = QStringLiteral("单位%1").arg(u + 1);
            const QString build = home + QStringLiteral("/build/") + name;
            QDir().mkpath(build);
            writeUnitWork(build);
            const QString file = benchpkg::packUnitWork(home, QStringLiteral("测试项目"), QStringLiteral("单项"), name);
            p.files << file;
            const int r = benchpkg::addUnitWorkRow(p.tree, name, file, QStringLiteral("1234567.89"));
            p.tree.setText(r, PrjTreeColumns::Specialty, QStringLiteral("建筑工程"));
        }
        return p;
    }();
    return p;
}



struct Exported {
    double total = 0;
    double jet = 0;
};

Exported exportOnce(Project& p)
{
    legacyrz::ExportRequest request;
    request.tree = &p.tree;
    request.selectedRow = 1;
    request.jjKind = 1;
    request.programFolder = p.home->path();
    request.library = &p.library;
    request.company = QStringLiteral("某造价公司");
    const double start = benchfloors::threadCpuMs();
    const legacyrz::ExportResult r = legacyrz::CreatRZData(request);
    Exported out;
    out.total = benchpkg::cpuSeconds(start);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        std::abort();
    }
    // The rows written, and the Access writing alone: the database read back and written again.
    db::ExchangeDb x = db::ExchangeDb::openAccess(r.path);
    qint64 rows = 0;
    for (const QString& table : x.connection().tableNames())
        if (table.startsWith(QLatin1String("Project_")))
            rows += x.connection().query(QStringLiteral("SELECT count(*) FROM ") + table).integer(0);
    p.rows = rows;
    if (p.written.empty())
        p.written = benchfloors::captureRows(x.connection(), QStringLiteral("Project_"));
    QTemporaryDir dir;
    const double jetStart = benchfloors::threadCpuMs();
    x.saveAs(dir.path() + QStringLiteral("/again.mdb"));
    out.jet = benchpkg::cpuSeconds(jetStart);
    return out;
}

void BM_LegacyRizhaoExport(benchmark::State& state)
{
    Project& p = project();
    double exported = 0, jet = 0, floor = 0, sameRows = 0;
    for (auto _ : state) {
        const Exported e = exportOnce(p);
        exported += e.total;
        jet += e.jet;
        state.PauseTiming();
        floor += benchpkg::unpackInsertCpu(p.files, p.rows);
        sameRows += benchpkg::unpackInsertRowsCpu(p.files, p.home->path() + QStringLiteral("/RZJK.mdb"), p.written);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["export_s"] = exported / n;
    state.counters["jet_s"] = jet / n;
    state.counters["floor_s"] = floor / n;
    state.counters["x_floor"] = exported / floor;
    state.counters["floor_rows_s"] = sameRows / n;
    state.counters["x_floor_rows"] = exported / sameRows;
    state.counters["x_floor_without_jet"] = (exported - jet) / floor;
    state.counters["rows"] = double(p.rows);
}
BENCHMARK(BM_LegacyRizhaoExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
