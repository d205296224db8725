// Norm-mode fees and region re-pricing over a large norm-mode sub-item sheet (norm rows under part
// titles, each part closed by a subtotal), 15,000 and 30,000 norm rows:
// - TotalDEFY: the fee-class sums into TotalFY from the shipped template, QFTotals and the fee
//   summary rows, per class;
// - ChangeCorePrice: the eight prices of every norm row read again from the sample norm database
//   (HJ.mdb) for the region 济南, plain norms with and without a multiple.
// Both should take time in proportion to the rows.
// - BM_BudgetTable: the budget table with regional prices (工程预算表): a copy repriced as above
//   (ChangeCorePrice1) and the table built beside the sheet, 7,500 and 30,000 norm rows, against
//   ChangeCorePrice1 of the same copy alone in the same iterations (x_floor).
//
//   bench_norm_mode_fees --benchmark_min_time=1
#include "analysis/budget/BudgetTable.h"
#include "editor/pricing/NormModeFees.h"
#include "editor/pricing/QFTotals.h"
#include "editor/pricing/RegionRepricing.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

namespace {

namespace C = SheetColumns;

const QString kRefdata = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);

std::vector<qint64> sampleNormIds()
{
    db::Connection conn;
    conn.open(kRefdata + QStringLiteral("/SysData/HJ.mdb"));
    std::vector<qint64> ids;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT ID FROM D_DM ORDER BY ID")); !rs.eof(); rs.moveNext())
        ids.push_back(rs.integer(0));
    return ids;
}

// norms rows in parts of 50, each under a title and closed by a subtotal.
grid::GridModel normSheet(int norms, const std::vector<qint64>& ids)
{
    grid::GridModel g;
    g.setCols(C::Count);
    const int parts = (norms + 49) / 50;
    g.setRows(1 + norms + 2 * parts);
    int r = 1;
    int n = 0;
    const auto cell = [&](int col, const QString& text) { g.setText(r, col, text); };
    for (int p = 0; p < parts; ++p) {
        g.setNode(r, true);
        g.setOutlineLevel(r, 1);
        cell(C::Name, QStringLiteral("分部%1").arg(p + 1));
        cell(C::RowKind, QStringLiteral("7"));
        ++r;
        for (int k = 0; k < 50 && n < norms; ++k, ++n, ++r) {
            g.setNode(r, true);
            g.setOutlineLevel(r, 1);
            const double amount = 100 + n % 97;
            cell(C::Code, n % 3 == 0 ? QStringLiteral("1-1-1*2") : QStringLiteral("1-1-1"));
            cell(C::Name, QStringLiteral("定额"));
            cell(C::RowKind, QStringLiteral("1"));
            cell(C::RowSystem, QStringLiteral("1"));
            cell(C::Volume, QString::number(n % 7 == 0 ? 9 : 1 + n % 5));
            cell(C::Chapter, QString::number(1 + n % 10));
            cell(C::Item, QString::number(1 + n % 50));
            cell(C::MeasureFlag, n % 11 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            cell(C::RecordId, QString::number(ids[size_t(n) % ids.size()]));
            cell(C::Adjustment, QStringLiteral("0"));
            cell(C::Level, QStringLiteral("1"));
            cell(C::Quantity, QStringLiteral("12.5"));
            for (int col : {C::Amount, C::LabourAmount, C::MachineAmount, C::BaseAmount, C::BaseLabourAmount,
                            C::BaseMachineAmount, C::FeeBase})
                cell(col, QString::number(amount * (col == C::Amount ? 1 : 0.3), 'f', 2));
            for (int col : {C::UnitPrice, C::LabourPrice, C::MaterialPrice, C::MachinePrice, C::BaseUnitPrice,
                            C::BaseLabourPrice, C::BaseMaterialPrice, C::BaseMachinePrice})
                cell(col, QStringLiteral("1.00"));
        }
        g.setNode(r, true);
        g.setOutlineLevel(r, 1);
        cell(C::Name, SubtotalName);
        cell(C::RowKind, QStringLiteral("8"));
        cell(C::RecordId, QStringLiteral("-2"));
        ++r;
    }
    return g;
}

// The region 济南 of the sample norm system, its database open on conn.
pricing::RegionPricingContext jinanContext(const QString& workFolder, db::Connection& conn)
{
    pricing::RegionPricingContext ctx;
    ctx.mainSystem = 1;
    ctx.coreCode = QStringLiteral("JN");
    ctx.baseCode = QStringLiteral("Z8");
    ctx.djCode = QStringLiteral("SD");
    ctx.workFolder = workFolder;
    ctx.position = [](long code) { return code == 1 ? 1 : 0; };
    ctx.open = [&conn](int) { return &conn; };
    return ctx;
}

void BM_TotalDEFY(benchmark::State& state)
{
    QTemporaryDir dir;
    const grid::GridModel source = normSheet(int(state.range(0)), {1});
    pricing::NormFeeFacts facts;
    facts.mainSystem = 1;
    facts.worksKind = 1;
    facts.workFolder = dir.path();
    facts.templatePath = kRefdata + QStringLiteral("/UserData/qf");
    grid::GridModel sheet = source;
    grid::GridModel total, fees;
    pricing::QFTotals qf;
    qint16 combined = 0;
    for (auto _ : state) {
        // Runs on the sheet as the last run left it: the summary rows are removed and written again.
        pricing::TotalDEFY({sheet, total, fees}, facts, {}, qf, combined);
        benchmark::DoNotOptimize(qf.entries[1].columns4to20[0]);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TotalDEFY)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_ChangeCorePrice(benchmark::State& state)
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(kRefdata + QStringLiteral("/SysData/HJ.mdb"));
    const grid::GridModel source = normSheet(int(state.range(0)), sampleNormIds());
    const pricing::RegionPricingContext ctx = jinanContext(dir.path(), conn);
    for (auto _ : state) {
        state.PauseTiming();
        grid::GridModel sheet = source;
        state.ResumeTiming();
        pricing::ChangeCorePrice(sheet, ctx, {}, {});
        benchmark::DoNotOptimize(sheet.rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChangeCorePrice)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_BudgetTable(benchmark::State& state)
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(kRefdata + QStringLiteral("/SysData/HJ.mdb"));
    const grid::GridModel source = normSheet(int(state.range(0)), sampleNormIds());
    const pricing::RegionPricingContext ctx = jinanContext(dir.path(), conn);
    using Clock = std::chrono::steady_clock;
    double runSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        grid::GridModel repriced = source, alone = source, table;
        const auto t0 = Clock::now();
        if (!pricing::ChangeCorePrice1(repriced, ctx) || !analysis::budget::CreatYSB(source, repriced, table, nullptr))
            state.SkipWithError("build");
        const auto t1 = Clock::now();
        pricing::ChangeCorePrice1(alone, ctx);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(table.rows());
        const double run = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(run);
        runSeconds += run;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["x_floor"] = floorSeconds > 0 ? runSeconds / floorSeconds : 0;
}
BENCHMARK(BM_BudgetTable)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
