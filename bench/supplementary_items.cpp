// The supplementary items of a large unit work (5,000 bill items with six norm rows each, every
// third norm row a supplementary item: 10,000 items on 35,000 rows; and a quarter of it): listing
// them for the dialog's second tab (FillOldBC), writing them all back from that list
// (PutBCtoEdit on the second tab, without repricing), and moving them all to the other items
// (PutBCtoQT). Its floors, measured in the same run on the same sheet: a plain scan of the kind
// column counting the items, and removing those rows in one pass (removeRowBlocks).
//
//   bench_supplementary_items --benchmark_min_time=1
#include "unit_work_generator.h"

#include "editor/dialogs/SupplementaryRules.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace C = SheetColumns;

// The sheet with every third norm row a supplementary item before tax.
grid::GridModel sheetWithItems(int bills)
{
    grid::GridModel sheet;
    sheet.setCols(C::Count);
    sheet.setRows(1);
    sheet.setFixedRows(1);
    benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill, [](grid::GridModel& g, int row, int n) {
        if (n % 3 != 0)
            return;
        g.setText(row, C::RowKind, rowKindText(SheetRowKind::SupplementaryBeforeTax));
        g.setText(row, C::Code, QStringLiteral("补-%1").arg(n / 3 + 1));
        g.setText(row, C::Name, QStringLiteral("补充项目%1").arg(n));
    });
    return sheet;
}

grid::GridModel otherItems()
{
    grid::GridModel g;
    g.setCols(8);
    g.setRows(21);
    g.setFixedRows(1);
    g.setText(1, 2, QStringLiteral("暂列金额"));
    return g;
}

bool isItem(const grid::GridModel& sheet, int row)
{
    const QString kind = sheet.text(row, C::RowKind);
    return kind == QLatin1String("9") || kind == QLatin1String("10");
}

void BM_ListItems(benchmark::State& state)
{
    const grid::GridModel sheet = sheetWithItems(static_cast<int>(state.range(0)));
    grid::GridModel old;
    dialogs::SetBCGrid(old, 1);
    for (auto _ : state) {
        dialogs::FillOldBC(sheet, old);
        benchmark::DoNotOptimize(old.rows());
    }
    state.counters["items"] = old.rows() - 1;
}

void BM_FloorScanKinds(benchmark::State& state)
{
    const grid::GridModel sheet = sheetWithItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int n = 0;
        for (int r = 1; r < sheet.rows(); ++r)
            n += isItem(sheet, r) ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
}

void BM_WriteAllBack(benchmark::State& state)
{
    grid::GridModel sheet = sheetWithItems(static_cast<int>(state.range(0)));
    grid::GridModel old;
    dialogs::SetBCGrid(old, 1);
    dialogs::FillOldBC(sheet, old);
    grid::GridModel none;
    dialogs::SetBCGrid(none, 1);
    editor::SupplementaryContext ctx;
    ctx.pricingMode = 2;
    sheet.setCurrentCell(1, C::Code);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor::PutBCtoEdit(sheet, none, old, false, ctx));
}

void BM_MoveAllToOtherItems(benchmark::State& state)
{
    const grid::GridModel source = sheetWithItems(static_cast<int>(state.range(0)));
    grid::GridModel old;
    dialogs::SetBCGrid(old, 1);
    dialogs::FillOldBC(source, old);
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel sheet = source;
        grid::GridModel other = otherItems();
        state.ResumeTiming();
        benchmark::DoNotOptimize(editor::PutBCtoQT(sheet, other, old));
        state.PauseTiming();
        sheet = grid::GridModel();
        other = grid::GridModel();
        state.ResumeTiming();
    }
}

void BM_FloorRemoveItems(benchmark::State& state)
{
    const grid::GridModel source = sheetWithItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel sheet = source;
        state.ResumeTiming();
        std::vector<std::pair<int, int>> blocks;
        for (int r = 1; r < sheet.rows(); ++r)
            if (isItem(sheet, r))
                blocks.emplace_back(r, 1);
        sheet.removeRowBlocks(std::move(blocks));
        benchmark::DoNotOptimize(sheet.rows());
        state.PauseTiming();
        sheet = grid::GridModel();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ListItems)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorScanKinds)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAllBack)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveAllToOtherItems)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRemoveItems)->Arg(benchgen::kBillItems / 4)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
