// The composite unit-price analysis tables over the generator's bill-mode unit work: 5,000 bill
// items with six norm rows each, every norm row with four resource records in DMCJ (two of them
// marked materials of a 2,000-line materials grid), and the same work at a quarter of that size.
// One iteration of BM_CompositeTable is a whole run: the source taken (sheet and materials grid
// copied, DMCJ read and grouped by row, the materials indexed) and the table built. Its floor,
// measured in the same iterations, is one read of DMCJ plus a copy of as many rows into a grid as
// the table has (x_floor = run time over floor time).
//
// BM_BillTotalTable and BM_KeyItems (bill mode over the bill items; norm mode, argument 1, over
// every coded row, 35,000 of them at full size) against one pass copying as many rows into a grid.
//
// BM_CompositeWorkbook writes the larger table (表09) as its formatted workbook and, as its floor,
// the same grid through writeGridXlsx.
//
// BM_MainMaterialTables builds the analysis with main-material consumption (argument 0: source
// taken and table built, against the floor of BM_CompositeTable) and with main materials in their
// own columns (1: from the sheet alone, against one pass copying the sheet's rows into a grid), over
// the work with a main-material row under every other norm; BM_TenderWorkbook writes each table's
// printed form against writeGridXlsx of the same grid.
//
// BM_MaterialIndex sums 5,000 materials into 200 groups of two code ranges each against one pass
// copying the 5,000 rows into a grid. BM_SelfCheck runs the self-check over the sheet, the
// measures and the 2,000 materials, BM_Compare the comparison of a bill item (argument 0) and of a
// norm row (1), each against one pass reading the same cells.
//
// BM_ResourceTables builds the labour, material and machine analysis per bill item (argument 1:
// 格式一, 格式二 merged, 格式三) and BM_Quotation the special quotation with its first view, over the
// work with main materials and twenty owner-supplied materials, each with the source taken, against
// the floor of BM_CompositeTable.
//
// BM_ProjectSummary ticks every project of an index of 2,000 unit works in 200 projects (two single
// works of five unit works each), collects every row and totals them (项目汇总输出), against one
// pass copying as many rows into a grid.
//
//   bench_analysis_tables --benchmark_min_time=2
#include "analysis/AnalysisNumbers.h"
#include "analysis/AnalysisSource.h"
#include "analysis/composite/CompositeTable.h"
#include "analysis/tables/BillTotalTable.h"
#include "analysis/checks/DataChecks.h"
#include "analysis/composite/MainMaterialTables.h"
#include "analysis/composite/TenderWorkbook.h"
#include "analysis/multiproject/ProjectSummary.h"
#include "analysis/quotation/QuotationTable.h"
#include "analysis/resources/ResourceTables.h"
#include "analysis/tables/KeyItems.h"
#include "analysis/tables/MaterialIndex.h"
#include "editor/sheets/SheetColumns.h"
#include "storage/PrjTreeColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/GridToExcel.h"
#include "unit_work_generator.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

namespace C = SheetColumns;
namespace G = CJGridColumns;
namespace CT = analysis::composite;

constexpr int kMaterials = 2000;

struct Work {
    QTemporaryDir dir;
    grid::GridModel sheet, measures, materials;
    QString database;
    int records = 0;
};

// A main-material row (level 2) below every other norm row.
void addMainMaterials(grid::GridModel& sheet)
{
    std::vector<std::pair<int, int>> blocks;
    int norms = 0;
    for (int r = 1; r < sheet.rows(); ++r)
        if (sheet.text(r, C::Level) == QStringLiteral("1") && norms++ % 2 == 0)
            blocks.push_back({r + 1, 1});
    grid::GridModel::BatchUpdate batch(sheet);
    sheet.insertRowBlocks(blocks);
    for (int r = 1; r < sheet.rows(); ++r) {
        if (!sheet.text(r, C::Level).isEmpty())
            continue;
        sheet.setText(r, C::Level, QStringLiteral("2"));
        sheet.setText(r, C::RowKind, QStringLiteral("5"));
        sheet.setText(r, C::Code, QStringLiteral("主材-%1").arg(r % 500));
        sheet.setText(r, C::Name, QStringLiteral("主材 规格%1").arg(r % 500));
        sheet.setText(r, C::Unit, QStringLiteral("m2"));
        sheet.setText(r, C::Quantity, QStringLiteral("10.5"));
        sheet.setText(r, C::UnitPrice, QStringLiteral("35.00"));
        sheet.setText(r, C::Amount, QStringLiteral("367.50"));
        sheet.setText(r, C::CompositeMaterial, QStringLiteral("3.09"));
        sheet.setText(r, C::RecordId, QString::number(r % 500 + 1));
        sheet.setNode(r, true);
        sheet.setOutlineLevel(r, 2);
    }
}

Work& work(int bills, bool mainMaterials = false)
{
    static std::map<int, std::unique_ptr<Work>> made;
    auto& w = made[bills * 2 + (mainMaterials ? 1 : 0)];
    if (w)
        return *w;
    w = std::make_unique<Work>();
    w->sheet.setCols(C::Count);
    benchgen::fillSheet(w->sheet, bills, benchgen::kNormsPerBill, [](grid::GridModel& s, int row, int n) {
        s.setText(row, C::ContentRatio, n % 3 ? QStringLiteral("0.1") : QStringLiteral("0"));
        s.setText(row, C::Quantity, QStringLiteral("12.5"));
    });
    for (int r = 1; r < w->sheet.rows(); ++r)
        if (w->sheet.text(r, C::Level) == QStringLiteral("0"))
            w->sheet.setText(r, C::Quantity, QStringLiteral("125"));
    if (mainMaterials)
        addMainMaterials(w->sheet);
    w->measures.setCols(C::Count);
    w->measures.setRows(1);
    w->materials.setCols(30);
    w->materials.setRows(1 + kMaterials);
    for (int i = 1; i <= kMaterials; ++i) {
        w->materials.setText(i, G::Code, QString::number(10000 + i));
        w->materials.setText(i, G::Name, QStringLiteral("材料%1 规格型号").arg(i));
        w->materials.setText(i, G::Unit, QStringLiteral("kg"));
        w->materials.setText(i, G::Quantity, QStringLiteral("%1.5").arg(i % 97));
        w->materials.setText(i, G::TaxIncludedPrice, i % 50 ? QStringLiteral("12.34") : QString());
        w->materials.setText(i, G::MarketPrice, QStringLiteral("12.34"));
        w->materials.setText(i, G::MainMaterialList, i % 2 ? QStringLiteral("1") : QStringLiteral("0"));
        w->materials.setText(i, G::Provisional, i % 10 ? QStringLiteral("0") : QStringLiteral("1"));
        w->materials.setText(i, G::KindCode, i == 1 ? QStringLiteral("AA") : QStringLiteral("AC"));
        w->materials.setText(i, G::MaterialId, QString::number(i));
        w->materials.setText(i, G::NormBase, QStringLiteral("1"));
        w->materials.setText(i, G::TempLink, QStringLiteral("0"));
        w->materials.setText(i, G::GroupKey, QStringLiteral("1"));
        w->materials.setText(i, G::OwnerSupplied, i % 100 == 7 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    w->database = w->dir.filePath(QStringLiteral("GCCJ.mdb"));
    db::Connection conn;
    conn.open(w->database, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.execute(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER, SysCode INTEGER,"
                                " Number REAL DEFAULT 0, QFLX INTEGER, DMXH INTEGER, HSCode INTEGER DEFAULT 0,"
                                " Bak1 TEXT, TabXH INTEGER, Kind TEXT)"));
    db::Transaction t(conn);
    for (int r = 1; r < w->sheet.rows(); ++r) {
        if (w->sheet.text(r, C::Level) != QStringLiteral("1"))
            continue;
        for (int k = 0; k < 4; ++k) {
            const int id = (r * 7 + k * 13) % kMaterials + 1;
            conn.execute(QStringLiteral("INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH)"
                                        " VALUES (?,?,?,1,?,0,'1',2)"),
                         {id, 10000 + id, 1.25 * (k + 1), r});
            ++w->records;
        }
    }
    t.commit();
    return *w;
}

// One pass copying rows x cols of a grid into another: the floor of the tables built from a sheet.
double copyRows(const grid::GridModel& from, int rows, int cols)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    grid::GridModel copy;
    copy.setCols(cols);
    grid::GridModel::BatchUpdate batch(copy);
    copy.setRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            copy.setText(r, c, from.text(r % from.rows(), c));
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One read of DMCJ: with copyRows, the floor of a table built from the resource analysis.
double readDmcj(const QString& database)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    db::Connection conn;
    conn.open(database);
    double sum = 0;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT DMXH, CJID, QFLX, HSCode, Bak1, Number FROM DMCJ")); !rs.eof();
         rs.moveNext())
        sum += rs.number(5);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One run of a table over the resource analysis (the source taken and the table built) against its
// floor: DMCJ read once and as many rows copied into a grid as the table has.
void againstResourceFloor(benchmark::State& state, const Work& w,
                          const std::function<int(const analysis::AnalysisSource&, grid::GridModel&)>& build)
{
    double runSeconds = 0, floorSeconds = 0;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        analysis::AnalysisSource source;
        if (!source.load(w.sheet, w.measures, w.materials, EditorGrid::SubItems, w.database, nullptr))
            state.SkipWithError("load");
        grid::GridModel table;
        rows = build(source, table);
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += readDmcj(w.database) + copyRows(w.sheet, rows, table.cols());
    }
    state.counters["rows"] = rows;
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}

void BM_CompositeTable(benchmark::State& state)
{
    CT::Options options;
    options.layout = state.range(1) ? CT::Layout::FullFee : CT::Layout::Table09;
    options.feeRate = 0.0633;
    options.taxRate = 0.0348;
    againstResourceFloor(state, work(static_cast<int>(state.range(0))),
                         [&](const analysis::AnalysisSource& source, grid::GridModel& table) {
                             CT::build(source, options, table);
                             return table.rows();
                         });
}
BENCHMARK(BM_CompositeTable)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each iteration times a workbook writer and, as its floor, writeGridXlsx of the same grid.
void againstPlainWorkbook(benchmark::State& state, const grid::GridModel& table, const QString& plain,
                          const std::function<bool()>& write)
{
    double runSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!write())
            state.SkipWithError("export");
        const auto t1 = Clock::now();
        if (!office::writeGridXlsx(plain, table).ok)
            state.SkipWithError("floor");
        const auto t2 = Clock::now();
        runSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["rows"] = table.rows();
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}

void BM_CompositeWorkbook(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)));
    analysis::AnalysisSource source;
    source.load(w.sheet, w.measures, w.materials, EditorGrid::SubItems, w.database, nullptr);
    grid::GridModel table;
    CT::build(source, {}, table);
    const QString path = w.dir.filePath(QStringLiteral("表09.xlsx"));
    const QString plain = w.dir.filePath(QStringLiteral("plain.xlsx"));
    office::GridToExcelSettings settings;
    settings.landscape = true;
    settings.pageBreaks = true;
    settings.alignment = false;
    settings.title = QStringLiteral("工程量清单综合单价分析表");
    settings.headerLeft = QStringLiteral("工程名称:基准");
    settings.headerRight = QStringLiteral("第&P页共&N页");
    againstPlainWorkbook(state, table, plain, [&] { return office::SaveToExcel(table, path, settings).ok; });
}
BENCHMARK(BM_CompositeWorkbook)
    ->Arg(benchgen::kBillItems / 4)
    ->Arg(benchgen::kBillItems)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// One pass copying the sheet's rows (16 columns) into a grid: the floor of the two tables below.
double copyFloor(const grid::GridModel& sheet)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    grid::GridModel copy;
    copy.setCols(16);
    grid::GridModel::BatchUpdate batch(copy);
    copy.setRows(sheet.rows());
    for (int r = 0; r < sheet.rows(); ++r)
        for (int c = 0; c < 16; ++c)
            copy.setText(r, c, sheet.text(r, c));
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_BillTotalTable(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)));
    double runSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid::GridModel table;
        analysis::tables::CreatQDHJB(w.sheet, table);
        benchmark::DoNotOptimize(table.rows());
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += copyFloor(w.sheet);
    }
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_BillTotalTable)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyItems(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)));
    analysis::tables::KeyItemsRequest request;
    request.pricingMode = state.range(1) ? 1 : 2;
    double runSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid::GridModel table;
        analysis::tables::buildKeyItems(w.sheet, request, table);
        benchmark::DoNotOptimize(table.rows());
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += copyFloor(w.sheet);
    }
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_KeyItems)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MainMaterialTables(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)), true);
    const bool separate = state.range(1) != 0;
    double runSeconds = 0, floorSeconds = 0;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        grid::GridModel table;
        if (separate) {
            CT::buildSeparateTable(w.sheet, table);
        } else {
            analysis::AnalysisSource source;
            if (!source.load(w.sheet, w.measures, w.materials, EditorGrid::SubItems, w.database, nullptr))
                state.SkipWithError("load");
            CT::buildConsumptionTable(source, table);
        }
        rows = table.rows();
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // The separate table walks the whole sheet for a line per bill item: its floor copies as
        // many rows as the sheet has.
        floorSeconds += separate ? copyRows(w.sheet, w.sheet.rows(), table.cols())
                                 : readDmcj(w.database) + copyRows(w.sheet, rows, table.cols());
    }
    state.counters["rows"] = rows;
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_MainMaterialTables)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ResourceTables(benchmark::State& state)
{
    namespace R = analysis::resources;
    R::Options options;
    options.format = static_cast<R::Format>(state.range(1));
    againstResourceFloor(state, work(static_cast<int>(state.range(0)), true),
                         [&](const analysis::AnalysisSource& source, grid::GridModel& table) {
                             if (!R::build(source, options, table, nullptr))
                                 state.SkipWithError("build");
                             return table.rows();
                         });
}
BENCHMARK(BM_ResourceTables)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Quotation(benchmark::State& state)
{
    namespace Q = analysis::quotation;
    againstResourceFloor(state, work(static_cast<int>(state.range(0)), true),
                         [&](const analysis::AnalysisSource& source, grid::GridModel& shown) {
                             grid::GridModel table;
                             if (!Q::CreatBJBData(source, table))
                                 state.SkipWithError("build");
                             Q::ShowBJBTab(table, Q::View::Quotation1, shown);
                             return table.rows();
                         });
}
BENCHMARK(BM_Quotation)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TenderWorkbook(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)), true);
    const bool separate = state.range(1) != 0;
    grid::GridModel table;
    analysis::AnalysisSource source;
    if (separate) {
        CT::buildSeparateTable(w.sheet, table);
    } else {
        source.load(w.sheet, w.measures, w.materials, EditorGrid::SubItems, w.database, nullptr);
        CT::buildConsumptionTable(source, table);
    }
    const CT::TenderForm form = separate ? CT::separateForm(QStringLiteral("基准")) : CT::consumptionForm(QStringLiteral("基准"));
    const QString path = w.dir.filePath(QStringLiteral("tender.xlsx"));
    const QString plain = w.dir.filePath(QStringLiteral("plain.xlsx"));
    againstPlainWorkbook(state, table, plain, [&] { return CT::writeTenderWorkbook(table, path, form).ok; });
}
BENCHMARK(BM_TenderWorkbook)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_MaterialIndex(benchmark::State& state)
{
    const int materials = static_cast<int>(state.range(0));
    const int groups = static_cast<int>(state.range(1));
    grid::GridModel m;
    m.setCols(30);
    m.setRows(1 + materials);
    for (int i = 1; i <= materials; ++i) {
        m.setText(i, G::Code, QString::number(10000 + i));
        m.setText(i, G::Quantity, QStringLiteral("%1.25").arg(i % 89));
        m.setText(i, G::MarketAmount, QStringLiteral("%1.50").arg(i % 997));
    }
    grid::GridModel groupsTable;
    analysis::tables::InitCJZBGrid(groupsTable);
    groupsTable.setRows(2 + groups);
    const int span = std::max(materials / groups, 1);
    for (int g = 0; g < groups; ++g) {
        const int low = 10001 + g * span;
        groupsTable.setText(2 + g, analysis::tables::MaterialIndexColumns::Ranges,
                            QStringLiteral("%1-%2;%3").arg(low).arg(low + span / 2).arg(low + span - 1));
    }
    double runSeconds = 0, floorSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        grid::GridModel table = groupsTable;
        const auto t0 = Clock::now();
        analysis::tables::TotalCJZB(m, 1250.5, table);
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += copyRows(m, m.rows(), 15);
    }
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_MaterialIndex)->Args({1250, 50})->Args({5000, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass reading the cells a check reads: code, unit and name texts, quantity and price values.
double readCells(const grid::GridModel& g, int code, int name, int unit, int quantity, int price)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    double sum = 0;
    qsizetype length = 0;
    for (int r = 1; r < g.rows(); ++r) {
        length += g.text(r, code).size() + g.text(r, name).size() + g.text(r, unit).size();
        sum += analysis::numbers::value(g, r, quantity) + analysis::numbers::value(g, r, price);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(length);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_SelfCheck(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)));
    namespace K = analysis::checks;
    double runSeconds = 0, floorSeconds = 0;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        grid::GridModel table;
        K::InitVsfData(table, K::CheckKind::SelfCheck);
        const auto t0 = Clock::now();
        K::CheckGCData({&w.sheet, &w.measures, &w.materials}, table);
        rows = table.rows();
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += readCells(w.sheet, C::Code, C::Name, C::Unit, C::Quantity, C::UnitPrice)
                        + readCells(w.measures, C::Code, C::Name, C::Unit, C::Quantity, C::UnitPrice)
                        + readCells(w.materials, G::Code, G::Name, G::Unit, G::Quantity, G::TaxIncludedPrice);
    }
    state.counters["rows"] = rows;
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_SelfCheck)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compare(benchmark::State& state)
{
    Work& w = work(static_cast<int>(state.range(0)));
    namespace K = analysis::checks;
    // The middle bill item, or its first norm row.
    int row = 1 + (w.sheet.rows() / 2 / (1 + benchgen::kNormsPerBill)) * (1 + benchgen::kNormsPerBill);
    if (state.range(1))
        ++row;
    double runSeconds = 0, floorSeconds = 0;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        grid::GridModel table;
        K::InitVsfData(table, K::CheckKind::Comparison);
        const auto t0 = Clock::now();
        K::CompareDJ({&w.sheet, 1, row, 2, false}, table);
        rows = table.rows();
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += readCells(w.sheet, C::Code, C::Name, C::Level, C::Level, C::UnitPrice);
    }
    state.counters["rows"] = rows;
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_Compare)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ProjectSummary(benchmark::State& state)
{
    namespace M = analysis::multiproject;
    namespace T = PrjTreeColumns;
    const int projects = static_cast<int>(state.range(0));
    grid::GridModel index;
    index.setCols(T::Count);
    index.setRows(1 + projects * 13);
    index.setFixedRows(1);
    std::vector<int> projectRows;
    int r = 1;
    const auto node = [&](int outline, const char* level, const QString& name, const QString& cost, const QString& area) {
        index.setNode(r, true);
        index.setOutlineLevel(r, outline);
        index.setText(r, T::Name, name);
        index.setText(r, T::Level, QLatin1String(level));
        index.setText(r, T::Cost, cost);
        index.setText(r, T::BuildingArea, area);
        index.setText(r, T::Created, QStringLiteral("2024-03-01"));
        ++r;
    };
    for (int p = 0; p < projects; ++p) {
        projectRows.push_back(r);
        node(0, "1", QStringLiteral("项目%1").arg(p), QStringLiteral("1000000"), QString());
        for (int s = 0; s < 2; ++s) {
            node(1, "2", QStringLiteral("单项%1").arg(s), QStringLiteral("500000"), QString());
            for (int u = 0; u < 5; ++u)
                node(2, "3", QStringLiteral("单位%1").arg(u), QStringLiteral("100000.5"), QStringLiteral("%1.5").arg(800 + u));
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gchz"));
    if (!grid::GridFile::save(index, path))
        state.SkipWithError("index");
    double runSeconds = 0, floorSeconds = 0;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        M::ProjectSummary summary;
        summary.LoadTree(path, nullptr);
        const auto t0 = Clock::now();
        for (int p : projectRows)
            summary.ToggleGCCheck(p);
        summary.AddCheckedToHZ(false);
        summary.AddTotal();
        rows = summary.table().rows();
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        floorSeconds += copyRows(index, rows, M::HZColumns::Count);
    }
    state.counters["rows"] = rows;
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_ProjectSummary)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
