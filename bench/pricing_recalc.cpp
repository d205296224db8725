// A bill-mode recalculation of both sheets, as entering the measures or fees tab runs it: the
// sub-item sheet (bill items of five classes with their norms, main materials, explanation and
// percentage rows, part titles, the closing subtotal and total) and then the measure sheet by the
// row-level fee method, with the five fee templates in the unit work's folder.
//
// - BM_BillModeRecalc/N: N bill items with six norm rows each (5,000: 30,000 norm rows), and a
//   measure sheet of N/10 items with three rows each. The time should grow linearly with N.
// - BM_BillModeRecalcLongItem/N: the same with one bill item of 200 rows: it must not stand out.
// Reports the rows per second and the peak memory.
//
//   bench_pricing_recalc --benchmark_min_time=2
#include "BenchFloors.h"
#include "unit_work_generator.h"

#include "editor/commands/SheetContext.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"

#include <QTemporaryDir>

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

void recalc(benchmark::State& state, int longItem)
{
    const int bills = int(state.range(0));
    QTemporaryDir dir;
    benchgen::writeBillFeeTemplates(dir.path());
    db::Connection norms;
    percentNormDatabase(norms, dir.filePath(QStringLiteral("norms.db")));
    editor::Environment env;
    env.normSystemPosition = [](long) { return 1; };
    env.openNormSystem = [&](int) { return &norms; };
    editor::setEnvironment(env);
    ui::RecordingResponder boxes;

    pricing::UnitWorkFacts facts;
    facts.pricingMode = 2;
    facts.dwKind = 1;
    facts.mainSystem = 1;
    facts.billSpec = 2;
    facts.workFolder = dir.path();
    pricing::SheetPricing pricing([&] { return facts; });
    pricing::PricingSettings settings;
    pricing.setSettings(settings);

    grid::GridModel items, measures;
    benchgen::fillPricedSheet(items, bills, benchgen::kNormsPerBill, longItem);
    benchgen::fillPricedSheet(measures, bills / 10, 3);
    editor::SheetContext context;
    pricing::SheetRecalc sheets(
        pricing, [&](int index) -> grid::GridModel& { return index == 3 ? measures : items; },
        [&]() -> editor::SheetContext& { return context; });

    benchfloors::PeakMemory peak;
    for (auto _ : state) {
        sheets.TotalPrice(2);
        sheets.TotalPrice(3);
    }
    peak.report(state);
    if (!boxes.texts().isEmpty())
        state.SkipWithError(boxes.texts().first().toUtf8().constData());
    state.SetItemsProcessed(state.iterations() * (items.rows() + measures.rows() - 2));
    state.counters["rows"] = items.rows() + measures.rows() - 2;
    editor::setEnvironment({});
}

void BM_BillModeRecalc(benchmark::State& state) { recalc(state, -1); }
void BM_BillModeRecalcLongItem(benchmark::State& state) { recalc(state, int(state.range(0)) / 2); }

}  // namespace

BENCHMARK(BM_BillModeRecalc)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillModeRecalcLongItem)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
