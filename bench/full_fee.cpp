// The full-fee runs over the generator's unit works: by bill item over 5,000 bill items with six
// norm rows each (one fee-sheet evaluation per bill item), and by norm over the same sheet in norm
// mode (30,000 priced norm rows through their class sheet), each also at a quarter of that size.
// One iteration is a whole run (the table copied, the rows priced, sections and totals). Its floor,
// measured in the same iterations, is the same number of evaluations of the same fee sheet with
// the engine alone plus one copy of the sheet into a grid (x_floor = run time over floor time);
// beside it the same evaluations plus one copy of the sheet's texts held as plain arrays (their
// UTF-16 units one after the other and where each cell ends: x_floor_plain), so that the grid's
// own copy cannot hide a slow grid.
// The earlier window's builders are measured against the live run on the same work.
//
//   bench_full_fee --benchmark_min_time=2
#include "analysis/fullfee/FullFeeRun.h"
#include "editor/fees/FeeTab.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "unit_work_generator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

namespace C = SheetColumns;
using namespace analysis::fullfee;

// A fee sheet of a dozen rows as the unit works carry them: direct costs, fees on them, 规费, 增值税,
// the total.
grid::GridModel feeSheet()
{
    grid::GridModel g;
    g.setCols(9);
    g.setRows(13);
    g.setFixedRows(1);
    const char* rows[12][4] = {{"分部分项工程费", "", "A", "0"}, {"措施项目费", "", "B", "0"},
                               {"其中人工费", "", "R", "0"},     {"其他项目费", "", "C", "0"},
                               {"安全文明施工费", "3.7%", "1+2", "1"}, {"环境保护税", "0.11%", "1+2", "1"},
                               {"社会保险费", "1.52%", "1+2", "1"},  {"住房公积金", "0.21%", "1+2", "1"},
                               {"工程排污费", "0.27%", "1+2", "1"},  {"规费", "", "5+...+9", "0"},
                               {"增值税", "9%", "1+2+4+10", "1"},    {"工程造价", "", "1+2+4+10+11", "0"}};
    for (int r = 1; r <= 12; ++r) {
        g.setText(r, 1, QString::number(r));
        g.setText(r, 2, QString::fromUtf8(rows[r - 1][0]));
        g.setText(r, 3, QString::fromUtf8(rows[r - 1][1]));
        g.setText(r, 6, QString::fromUtf8(rows[r - 1][2]));
        g.setText(r, 7, QString::fromUtf8(rows[r - 1][3]));
    }
    return g;
}

struct Work {
    grid::GridModel sheet, measures, otherItems, fees, total;
    // The sheet's cells row by row: their units one after the other, and where each one ends.
    std::vector<char16_t> sheetUnits;
    std::vector<quint32> sheetEnds;
    ClassSheets classes;
    RateTables rates;
};

// The sheet with its bill items of class 1 (level 0, kind 0) and norm rows (level 1, kind 1,
// system 1, volume 1), a total row at the end; in norm mode the bill rows become titles and the
// sheet ends with two fee-summary rows.
const Work& work(int bills, bool normMode)
{
    static std::map<std::pair<int, bool>, Work> works;
    auto [it, made] = works.try_emplace({bills, normMode});
    Work& w = it->second;
    if (!made)
        return w;
    w.sheet.setCols(C::Count);
    w.sheet.setRows(1);
    w.sheet.setFixedRows(1);
    benchgen::fillSheet(w.sheet, bills, benchgen::kNormsPerBill, [&](grid::GridModel& g, int row, int) {
        g.setText(row, C::Level, QStringLiteral("1"));
        g.setText(row, C::RowKind, QStringLiteral("1"));
        g.setText(row, C::Volume, QStringLiteral("1"));
        g.setText(row, C::FeeType, QString());
        g.setText(row, C::MeasureFlag, QStringLiteral("0"));
        g.setText(row, C::RecordId, QStringLiteral("11"));
    });
    for (int r = 1; r < w.sheet.rows(); ++r)
        if (w.sheet.text(r, C::Level) != QStringLiteral("1")) {
            w.sheet.setText(r, C::Level, QStringLiteral("0"));
            w.sheet.setText(r, C::RowKind, normMode ? QStringLiteral("7") : QStringLiteral("0"));
            w.sheet.setText(r, C::Code, normMode ? QString() : QStringLiteral("010101%1").arg(r, 6, 10, QLatin1Char('0')));
            w.sheet.setText(r, C::MeasureFlag, QStringLiteral("0"));
            w.sheet.setText(r, C::RecordId, QStringLiteral("11"));
        }
    const auto addRow = [&](const QString& name, const QString& marker) {
        const int r = w.sheet.rows();
        w.sheet.setRows(r + 1);
        w.sheet.setText(r, C::RowKind, QStringLiteral("8"));
        w.sheet.setText(r, C::Name, name);
        w.sheet.setText(r, C::RecordId, marker);
    };
    if (normMode) {
        addRow(QStringLiteral("费用汇总"), QStringLiteral("-10"));
        addRow(QStringLiteral("费用汇总"), QStringLiteral("-10"));
        w.sheet.setText(0, C::MarketDifferenceModeCol, QStringLiteral("1"));
    } else {
        addRow(QStringLiteral("  合    计"), QStringLiteral("-5"));
    }
    w.measures = w.sheet;
    w.measures.setRows(1);
    w.otherItems.setCols(8);
    w.otherItems.setRows(6);
    w.fees = feeSheet();
    w.total.setCols(4);
    w.total.setRows(2);
    w.total.setText(1, 1, QStringLiteral("1"));
    w.total.setText(1, 2, QStringLiteral("1"));
    LoadFYinfo(w.fees, QStringLiteral("FY1"), w.classes.slot[1], nullptr);
    w.rates.count[1] = 3;
    for (int h = 1; h <= 3; ++h)
        w.rates.measure[1][size_t(h)] = {h == 1 ? QStringLiteral("Z") : QStringLiteral("R"), 0.01 * h, 0.25, 0.1};
    w.rates.management[1] = 0.256;
    w.rates.profit[1] = 0.15;
    for (int r = 0; r < w.sheet.rows(); ++r)
        for (int c = 0; c < w.sheet.cols(); ++c) {
            const QString t = w.sheet.text(r, c);
            w.sheetUnits.insert(w.sheetUnits.end(), t.utf16(), t.utf16() + t.size());
            w.sheetEnds.push_back(quint32(w.sheetUnits.size()));
        }
    return w;
}

// The floor: `evaluations` runs of the fee sheet with the engine alone and one copy of the sheet,
// into a grid or (plain) as an array of its texts.
double floorSeconds(const Work& w, int evaluations, bool plain = false)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    std::vector<fees::FeeSheetRow> rows;
    for (int r = 1; r < w.fees.rows(); ++r)
        rows.push_back(fees::ReadFeeGridRow(w.fees, r));
    const fees::PreparedFeeSheet sheet(rows, int(rows.size()));
    double sum = 0;
    for (int i = 0; i < evaluations; ++i) {
        fees::FeeBases bases;
        bases.Letter[0] = 100 + i % 97;
        sum += sheet.evaluate(bases).amounts[int(rows.size())];
    }
    if (plain) {
        std::vector<char16_t> units = w.sheetUnits;
        std::vector<quint32> ends = w.sheetEnds;
        benchmark::DoNotOptimize(units.data());
        benchmark::DoNotOptimize(ends.data());
    } else {
        grid::GridModel copy = w.sheet;
        benchmark::DoNotOptimize(copy.rows());
    }
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One run over the work: the live run, or the earlier window's (its bill rules, the norm table's
// amount-first rounding).
RunResult runOnce(const Work& w, bool normMode, bool earlier)
{
    if (normMode) {
        NormRunInput in;
        in.subItems = &w.sheet;
        in.totalFY = &w.total;
        in.sheets = &w.classes;
        in.codes.mainSystem = 1;
        in.amountFirst = earlier;
        return CreatQFJByDE(in);
    }
    BillRunInput in;
    in.subItems = &w.sheet;
    in.measures = &w.measures;
    in.otherItems = &w.otherItems;
    in.fees = &w.fees;
    in.rates = w.rates;
    in.codes.specialty = 1;
    in.billSpec = 1;
    in.options.hideZero = true;  // the dialogs' defaults: norm rows left out, zero items too
    if (earlier)
        in.rules = kEarlierBillRules;
    return CreatQFJByQD(in);
}

void BM_FullFeeRun(benchmark::State& state)
{
    const int bills = int(state.range(0));
    const bool normMode = state.range(1) == 1;
    const Work& w = work(bills, normMode);
    double runSeconds = 0, floor = 0, plainFloor = 0;
    int priced = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const RunResult r = runOnce(w, normMode, false);
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!r.ok)
            state.SkipWithError("run");
        priced = normMode ? bills * benchgen::kNormsPerBill : bills;
        floor += floorSeconds(w, priced);
        plainFloor += floorSeconds(w, priced, true);
    }
    state.counters["priced"] = priced;
    state.counters["x_floor"] = floor > 0 ? runSeconds / floor : 0;
    state.counters["x_floor_plain"] = plainFloor > 0 ? runSeconds / plainFloor : 0;
}
BENCHMARK(BM_FullFeeRun)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The earlier window's builders over the same works; the floor is the live run on the same work in
// the same iterations.
void BM_EarlierFullFeeRun(benchmark::State& state)
{
    const int bills = int(state.range(0));
    const bool normMode = state.range(1) == 1;
    const Work& w = work(bills, normMode);
    double runSeconds = 0, floor = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const RunResult r = runOnce(w, normMode, true);
        runSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        const RunResult live = runOnce(w, normMode, false);
        floor += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!r.ok || !live.ok)
            state.SkipWithError("run");
        benchmark::DoNotOptimize(live.table.rows());
    }
    state.counters["x_floor"] = floor > 0 ? runSeconds / floor : 0;
}
BENCHMARK(BM_EarlierFullFeeRun)
    ->ArgsProduct({{benchgen::kBillItems / 4, benchgen::kBillItems}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
