// Pricing every row of a sheet in order, as a whole-sheet recalculation does (SheetPricing::
// PriceRows: every row priced, each bill item's composite price rebuilt once after its rows):
// - a bill-mode sheet of bill items with five norms each (one with a main material), the building
//   fee template in the unit work's folder, on the bill-level and on the row-level method;
// - a norm-mode sheet of norm rows under part titles (no level-0 row above them).
// The time per row should not grow with the sheet: each case gives its growth over the smallest
// size of its kind ("growth", "size_ratio"). Two floors, in the thread's processor time as the
// pricing is timed: every cell of the sheet read once through the grid (x_floor), and the same
// texts read once from a plain array, no grid in between (x_plain).
//
//   bench_sheet_pricing --benchmark_min_time=1
#include "BenchFloors.h"
#include "PlainCells.h"

#include "editor/fees/BillFeeTemplate.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <benchmark/benchmark.h>

#include "unit_work_generator.h"

#include <QTemporaryDir>

namespace {

namespace C = SheetColumns;
using benchgen::pricedNormRow;
using benchgen::sheetRow;

// Bills of five norms, the first with a main material beneath.
grid::GridModel billSheet(int bills)
{
    grid::GridModel g;
    g.setCols(C::Count);
    g.setRows(1 + bills * 7);
    int r = 1;
    for (int b = 0; b < bills; ++b) {
        sheetRow(g, r++, 0, {{C::Code, "010101001001"}, {C::RowKind, "0"}, {C::Quantity, "25"}});
        for (int n = 0; n < 5; ++n) {
            pricedNormRow(g, r++);
            if (n == 0)
                sheetRow(g, r++, 2, {{C::Code, "主材-1"}, {C::RowKind, "5"}, {C::Quantity, "13"}, {C::UnitPrice, "300"},
                                {C::MaterialPrice, "300"}});
        }
    }
    return g;
}

grid::GridModel normSheet(int norms)
{
    grid::GridModel g;
    g.setCols(C::Count);
    g.setRows(1 + norms + norms / 50);
    for (int r = 1; r < g.rows(); ++r) {
        if (r % 51 == 1)
            sheetRow(g, r, 1, {{C::Name, "土石方工程"}, {C::RowKind, "7"}});
        else
            pricedNormRow(g, r);
    }
    return g;
}

void writeTemplate(const QString& folder)
{
    grid::GridModel t;
    t.setCols(8);
    const char* rows[][3] = {{"A", "", "0"}, {"M", "", "0"}, {"2", "25.6%", "1"}, {"2", "15%", "2"},
                             {"1+3+4", "", "4"}};
    t.setRows(6);
    for (int i = 0; i < 5; ++i) {
        t.setText(i + 1, 1, QString::number(i + 1));
        t.setText(i + 1, 6, QString::fromLatin1(rows[i][0]));
        t.setText(i + 1, 3, QString::fromLatin1(rows[i][1]));
        t.setText(i + 1, 7, QString::fromLatin1(rows[i][2]));
    }
    (void)grid::GridFile::save(t, fees::BillFeeTemplatePath(folder, QStringLiteral("建筑工程")),
                               grid::FileContent::CellTexts);
}

void priceAll(benchmark::State& state, const char* name, const grid::GridModel& model, pricing::UnitWorkFacts facts,
              long rowLevel)
{
    pricing::SheetPricing pricing([&] { return facts; });
    pricing::PricingSettings settings;
    settings.rowLevelFees = rowLevel;
    pricing.setSettings(settings);
    grid::GridModel g = model;
    using benchfloors::threadCpuMs;
    double work = 0, floor = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        {
            pricing.PriceRows(g, g.rows() - 1);
        }
        work += threadCpuMs() - start;
        state.PauseTiming();
        qsizetype chars = 0;
        const double floorStart = threadCpuMs();
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                chars += g.text(r, c).size();
        floor += threadCpuMs() - floorStart;
        benchmark::DoNotOptimize(chars);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (g.rows() - 1));
    state.counters["rows"] = g.rows() - 1;
    state.counters["work_ms"] = work / double(state.iterations());
    state.counters["floor_ms"] = floor / double(state.iterations());
    state.counters["x_floor"] = floor > 0 ? work / floor : 0;
    const double plainMs = benchfloors::PlainCells::of(g).readMs(state.iterations());
    state.counters["plain_ms"] = plainMs;
    state.counters["x_plain"] = plainMs > 0 ? work / double(state.iterations()) / plainMs : 0;
    benchfloors::reportGrowth(state, name, g.rows() - 1, work / double(state.iterations()));
}

void BM_BillSheet(benchmark::State& state, long rowLevel)
{
    QTemporaryDir dir;
    writeTemplate(dir.path());
    pricing::UnitWorkFacts facts;
    facts.pricingMode = 2;
    facts.dwKind = 1;
    facts.billSpec = 2;
    facts.workFolder = dir.path();
    priceAll(state, rowLevel ? "BillSheetRowLevel" : "BillSheetBillLevel", billSheet(int(state.range(0)) / 7), facts,
             rowLevel);
}

void BM_BillSheetBillLevel(benchmark::State& state) { BM_BillSheet(state, 0); }
void BM_BillSheetRowLevel(benchmark::State& state) { BM_BillSheet(state, 1); }

void BM_NormSheet(benchmark::State& state)
{
    pricing::UnitWorkFacts facts;
    facts.pricingMode = 1;
    facts.mainSystem = 1;
    priceAll(state, "NormSheet", normSheet(int(state.range(0))), facts, 0);
}

}  // namespace

// A tenth, a quarter and the whole of the sheets' size (the norm sheet: the large unit work's
// 30,000 norm rows).
BENCHMARK(BM_BillSheetBillLevel)->Arg(700)->Arg(1750)->Arg(7000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillSheetRowLevel)->Arg(700)->Arg(1750)->Arg(7000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormSheet)->Arg(3000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
