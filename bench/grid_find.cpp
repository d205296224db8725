// The find of the sub-item sheet (editor::GridFind, the find dialog's search) on the large unit
// work (unit_work_generator.h) at two sizes, 500 and 5,000 bill items with six norm rows each:
// a name search with "任意部分相同" that finds nothing (every row tested, blanks removed from each
// name), and a code search that hits the last row. Beside each, a plain scan of the same column in
// the same run (the cell texts compared as they are), so that the cost of the search's own rules
// can be read off.
//
//   bench_grid_find --benchmark_min_time=1
#include "unit_work_generator.h"

#include "editor/dialogs/GridFind.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

namespace C = SheetColumns;

const QString kLastCode = QStringLiteral("9-99-999");
const QString kMissingName = QStringLiteral("不存在的项目名称");

const grid::GridModel& sheetOf(int bills)
{
    static std::map<int, grid::GridModel> sheets;
    auto it = sheets.find(bills);
    if (it == sheets.end()) {
        grid::GridModel sheet;
        sheet.setCols(C::Count);
        sheet.setRows(1);
        sheet.setFixedRows(1);
        benchgen::fillSheet(sheet, bills, benchgen::kNormsPerBill);
        sheet.setText(sheet.rows() - 1, C::Code, kLastCode);
        sheet.setCurrentCell(1, C::Name);
        it = sheets.emplace(bills, std::move(sheet)).first;
    }
    return it->second;
}

void BM_FindNameWithoutAHit(benchmark::State& state)
{
    const grid::GridModel& sheet = sheetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editor::GridFind find;
        find.kind = editor::FindKind::Name;
        find.match = editor::FindMatch::AnyPart;
        find.direction = editor::FindDirection::All;
        const editor::FindResult r = find.press(sheet, kMissingName, {});
        if (r.row >= 0)
            state.SkipWithError("a row was found");
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = sheet.rows();
}
BENCHMARK(BM_FindNameWithoutAHit)->Arg(500)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

void BM_PlainScanOfNames(benchmark::State& state)
{
    const grid::GridModel& sheet = sheetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int hit = -1;
        for (int r = 1; r < sheet.rows() && hit < 0; ++r)
            if (sheet.text(r, C::Name).contains(kMissingName))
                hit = r;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rows"] = sheet.rows();
}
BENCHMARK(BM_PlainScanOfNames)->Arg(500)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

void BM_FindCodeOnTheLastRow(benchmark::State& state)
{
    const grid::GridModel& sheet = sheetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        editor::GridFind find;
        find.kind = editor::FindKind::Code;
        find.direction = editor::FindDirection::Down;
        const editor::FindResult r = find.press(sheet, kLastCode, {});
        if (r.row != sheet.rows() - 1)
            state.SkipWithError("the last row was not found");
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = sheet.rows();
}
BENCHMARK(BM_FindCodeOnTheLastRow)->Arg(500)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

void BM_PlainScanOfCodes(benchmark::State& state)
{
    const grid::GridModel& sheet = sheetOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int hit = -1;
        for (int r = 2; r < sheet.rows() && hit < 0; ++r)
            if (sheet.text(r, C::Code) == kLastCode)
                hit = r;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rows"] = sheet.rows();
}
BENCHMARK(BM_PlainScanOfCodes)->Arg(500)->Arg(benchgen::kBillItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
