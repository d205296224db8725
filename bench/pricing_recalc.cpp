// A bill-mode recalculation of both sheets, as entering the measures or fees tab runs it: the
// sub-item sheet (bill items of five classes with their norms, main materials, explanation and
// percentage rows, part titles, the closing subtotal and total) and then the measure sheet by the
// row-level fee method, with the five fee templates in the unit work's folder.
//
// - BM_BillModeRecalc/N: N bill items with six norm rows each (5,000: 30,000 norm rows), and a
//   measure sheet of N/10 items with three rows each. The time should grow linearly with N.
// - BM_BillModeRecalcLongItem/N: the same with one bill item of 200 rows: it must not stand out.
// Reports the rows per second and the peak memory, and the time over two floors measured in the same
// iterations on the same sheets: reading every cell's text once (x_floor_read), and reading and
// parsing every cell with Qt's number parser (x_floor_parse); beside them, with no grid in between,
// the same texts read once from a plain array after the loop (x_plain); "growth" is the time at N over the
// time at the smallest N of the same run. These figures are the thread's processor time, so that
// other work on the machine does not blur them.
// - BM_QuantityEdit/N: one typed quantity, as the cell-edit handler prices it: the row (with its
//   bill item's composite price) and the sheet's subtotal and total rows. "x_small" is its time over
//   the same edit on a unit work of 14 bill items (about 100 rows), measured first in the same run.
//
//   bench_pricing_recalc --benchmark_min_time=2
#include "BenchFloors.h"
#include "PlainCells.h"
#include "unit_work_generator.h"

#include "editor/commands/SheetContext.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

// The norm database the percentage rows read their rates from.
void percentNormDatabase(db::Connection& conn, const QString& path)
{
    conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, Kind TEXT);"
        "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);"
        "CREATE INDEX D_DS_DMID ON D_DS (DMID);"
        "INSERT INTO D_CJ VALUES (1, 'RR'); INSERT INTO D_CJ VALUES (2, 'JJ');"));
    conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, 1, 1, 12)"), {qlonglong(benchgen::kPercentNormId)});
    conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?, 2, 1, 5)"), {qlonglong(benchgen::kPercentNormId)});
}

// A bill-mode unit work's surroundings: the fee templates in its folder, the norm database of the
// percentage rows as the environment's norm system, and its pricing; the environment is reset when
// it goes.
struct BillModeUnitWork {
    QTemporaryDir dir;
    db::Connection norms;
    ui::RecordingResponder boxes;
    pricing::UnitWorkFacts facts;
    pricing::SheetPricing pricing{[this] { return facts; }};

    BillModeUnitWork()
    {
        benchgen::writeBillFeeTemplates(dir.path());
        percentNormDatabase(norms, dir.filePath(QStringLiteral("norms.db")));
        editor::Environment env;
        env.normSystemPosition = [](long) { return 1; };
        env.openNormSystem = [this](int) { return &norms; };
        editor::setEnvironment(env);
        facts.pricingMode = 2;
        facts.dwKind = 1;
        facts.mainSystem = 1;
        facts.billSpec = 2;
        facts.workFolder = dir.path();
        pricing.setSettings(pricing::PricingSettings{});
    }
    ~BillModeUnitWork() { editor::setEnvironment({}); }
};

void recalc(benchmark::State& state, int longItem)
{
    const int bills = int(state.range(0));
    BillModeUnitWork unitWork;
    pricing::SheetPricing& pricing = unitWork.pricing;
    ui::RecordingResponder& boxes = unitWork.boxes;
    grid::GridModel items, measures;
    benchgen::fillPricedSheet(items, bills, benchgen::kNormsPerBill, longItem);
    benchgen::fillPricedSheet(measures, bills / 10, 3);
    editor::SheetContext context;
    pricing::SheetRecalc sheets(
        pricing, [&](int index) -> grid::GridModel& { return index == 3 ? measures : items; },
        [&]() -> editor::SheetContext& { return context; });

    // Processor time of this thread: the machine may be shared.
    using benchfloors::threadCpuMs;
    const auto ms = [](double start) { return threadCpuMs() - start; };
    double work = 0, floorRead = 0, floorParse = 0;
    benchfloors::PeakMemory peak;
    for (auto _ : state) {
        const double start = threadCpuMs();
        sheets.TotalPrice(2);
        sheets.TotalPrice(3);
        work += ms(start);
        state.PauseTiming();
        // The floors: every cell of both sheets read once, and read and parsed.
        qsizetype chars = 0;
        double floorStart = threadCpuMs();
        for (const grid::GridModel* g : {&items, &measures})
            for (int r = 1; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    chars += g->text(r, c).size();
        floorRead += ms(floorStart);
        double sum = 0;
        floorStart = threadCpuMs();
        for (const grid::GridModel* g : {&items, &measures})
            for (int r = 1; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    sum += g->text(r, c).toDouble();
        floorParse += ms(floorStart);
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(sum);
        state.ResumeTiming();
    }
    peak.report(state);
    const double perIteration = work / double(state.iterations());
    state.counters["floor_read_ms"] = floorRead / double(state.iterations());
    state.counters["floor_parse_ms"] = floorParse / double(state.iterations());
    state.counters["x_floor_read"] = floorRead > 0 ? work / floorRead : 0;
    state.counters["x_floor_parse"] = floorParse > 0 ? work / floorParse : 0;
    benchfloors::PlainCells plain;
    plain.add(items);
    plain.add(measures);
    const double plainMs = plain.readMs(state.iterations());
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = plainMs > 0 ? perIteration / plainMs : 0;
    if (longItem < 0)
        benchfloors::reportGrowth(state, "BillModeRecalc", bills, perIteration);
    if (!boxes.texts().isEmpty())
        state.SkipWithError(boxes.texts().first().toUtf8().constData());
    state.SetItemsProcessed(state.iterations() * (items.rows() + measures.rows() - 2));
    state.counters["rows"] = items.rows() + measures.rows() - 2;
    editor::setEnvironment({});
}

// One typed quantity: the cell-edit handler writes the quantity, prices its row (and the row's bill
// item) and rewrites the subtotal and total rows.
void BM_QuantityEdit(benchmark::State& state)
{
    const int bills = int(state.range(0));
    BillModeUnitWork unitWork;
    pricing::SheetPricing& pricing = unitWork.pricing;
    ui::RecordingResponder& boxes = unitWork.boxes;
    grid::GridModel items, measures;
    benchgen::fillPricedSheet(items, bills, benchgen::kNormsPerBill);
    benchgen::fillPricedSheet(measures, std::max(bills / 10, 1), 3);
    editor::SheetContext context;
    pricing::SheetRecalc sheets(
        pricing, [&](int index) -> grid::GridModel& { return index == 3 ? measures : items; },
        [&]() -> editor::SheetContext& { return context; });
    sheets.TotalPrice(2);
    sheets.TotalPrice(3);
    // A norm row in the middle of the sheet.
    int row = items.rows() / 2;
    while (row < items.rows() && items.text(row, SheetColumns::RowKind) != QLatin1String("1"))
        ++row;
    const QString quantities[] = {QStringLiteral("3.5"), QStringLiteral("4.25")};
    int turn = 0;
    const double start = benchfloors::threadCpuMs();
    for (auto _ : state) {
        items.setText(row, SheetColumns::Quantity, quantities[turn++ % 2]);
        pricing.TotalCurrentPrice(items, row);
        sheets.TotalXJ(2);
    }
    const double perIteration =
        (benchfloors::threadCpuMs() - start) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!boxes.texts().isEmpty())
        state.SkipWithError(boxes.texts().first().toUtf8().constData());
    double& small = benchfloors::referenceTimes()["QuantityEdit"];
    if (bills <= 14)
        small = perIteration;
    else if (small > 0)
        state.counters["x_small"] = perIteration / small;
    state.counters["rows"] = items.rows() - 1;
}

void BM_BillModeRecalc(benchmark::State& state) { recalc(state, -1); }
void BM_BillModeRecalcLongItem(benchmark::State& state) { recalc(state, int(state.range(0)) / 2); }

}  // namespace

BENCHMARK(BM_BillModeRecalc)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantityEdit)->Arg(14)->Arg(1250)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BillModeRecalcLongItem)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
