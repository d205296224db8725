// The brand table's merge (code as a number and exact name, through an index) and the adjustment
// table's restore of its saved page, on generated materials pages of about 600 and 2,500 lines
// with saved pages as large; beside them, in the same run, loading those saved pages from their
// files, the floor that both steps stand on when the dialog opens.
//
//   bench_side_tables --benchmark_min_time=1
#include "editor/lookup/BrandTable.h"
#include "editor/lookup/PriceAdjustment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Generates a materials page whose cells depend only on the row number, so the merge, restore and
// load cases with the same argument work on identical data. Row 0 stays empty as the heading row,
// hence lines + 1 rows.
grid::GridModel materialsPage(int lines)
{
    namespace M = CJGridColumns;
    grid::GridModel g;
    g.setCols(30);
    g.setRows(lines + 1);
    for (int r = 1; r <= lines; ++r) {
        // Since 7 and 100000 share no factor, codes stay distinct below 100,000 lines but do not
        // simply repeat the row number: row 1 gives 00007, row 2500 gives 17500.
        g.setText(r, M::Code, QStringLiteral("%1").arg(r * 7 % 100000, 5, 10, QLatin1Char('0')));
        g.setText(r, M::Name, QStringLiteral("材料名称%1 规格%2").arg(r).arg(r % 13));
        g.setText(r, M::Unit, QStringLiteral("t"));
        g.setText(r, M::Quantity, QString::number(r * 0.5, 'f', 3));
        g.setText(r, M::TaxIncludedPrice, QString::number(100 + r % 50, 'f', 2));
        g.setText(r, M::MainMaterialList, QStringLiteral("1"));
        g.setText(r, M::MaterialId, QString::number(r));
        // Every fifth line is marked, the others hold an empty text.
        g.setText(r, M::Provisional, r % 5 == 0 ? QStringLiteral("1") : QString());
    }
    return g;
}

// Works on a copy of the table and changes just brand and origin, so each source row keeps the
// code and name of its counterpart in the table.
grid::GridModel brandFile(const grid::GridModel& table)
{
    grid::GridModel src = table;
    for (int r = lookup::CJInfoColumns::FirstDataRow; r < src.rows(); ++r) {
        src.setText(r, lookup::CJInfoColumns::Brand, QStringLiteral("品牌%1").arg(r));
        src.setText(r, lookup::CJInfoColumns::Origin, QStringLiteral("产地%1").arg(r));
    }
    return src;
}

void BM_BrandMerge(benchmark::State& state)
{
    grid::GridModel table;
    lookup::FillMainCJ(table, materialsPage(int(state.range(0))));
    const grid::GridModel src = brandFile(table);
    for (auto _ : state) {
        // A fresh copy for each pass, so that no merge starts from a table already filled by the
        // one before. The copying counts in the measured time.
        grid::GridModel t = table;
        benchmark::DoNotOptimize(lookup::MergeCDXX(t, src));
    }
}

void BM_BrandFileLoad(benchmark::State& state)
{
    grid::GridModel table;
    lookup::FillMainCJ(table, materialsPage(int(state.range(0))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CJCDXX"));
    // After SkipWithError the loop below does not run its body, so a failed save yields an error
    // instead of a time.
    if (!grid::GridFile::save(brandFile(table), path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        grid::GridModel g;
        benchmark::DoNotOptimize(grid::GridFile::load(path, g).ok);
    }
}

grid::GridModel savedAdjustments(const grid::GridModel& page)
{
    grid::GridModel saved;
    lookup::buildAdjustmentTable(saved, page);
    // Gives each data row a new final price from 120 to 126: row 8 gets 121.
    for (int r = 1; r < saved.rows(); ++r)
        lookup::editFinalPrice(saved, r, QString::number(120 + r % 7), 0.05);
    return saved;
}

void BM_AdjustmentRestore(benchmark::State& state)
{
    const grid::GridModel page = materialsPage(int(state.range(0)));
    const grid::GridModel saved = savedAdjustments(page);
    for (auto _ : state) {
        grid::GridModel t;
        // The table is rebuilt in each pass because the restore writes into it, so the time covers
        // building plus restoring.
        lookup::buildAdjustmentTable(t, page);
        lookup::RestoreCJTZ(t, saved);
        benchmark::DoNotOptimize(t.rows());
    }
}

void BM_AdjustmentFileLoad(benchmark::State& state)
{
    const grid::GridModel saved = savedAdjustments(materialsPage(int(state.range(0))));
    // Must outlive the loop: its destructor removes the folder with the saved page.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CJ_TZ"));
    if (!grid::GridFile::save(saved, path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        grid::GridModel g;
        benchmark::DoNotOptimize(grid::GridFile::load(path, g).ok);
    }
}

// The argument is the number of material lines, the same two sizes for each case, so a step can be
// set against its file load.
BENCHMARK(BM_BrandMerge)->Arg(600)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrandFileLoad)->Arg(600)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustmentRestore)->Arg(600)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustmentFileLoad)->Arg(600)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
