// The column designer's save: the design of the largest report of the generator's unit work
// (5,000 bill items with six norm rows each, and a quarter of it; 国标13规范, 投标) written into
// the report list, the list saved, and the report rebuilt from its page and saved as P_<n>.
// Beside it, in the same run, the floor: saving that list and that P_<n> as they stand, without
// the mapping or the rebuild. Each row reports the report's body rows.
//
//   bench_print_lists --benchmark_min_time=2
#include "report_work.h"

#include "reports/ChangeSaveBSet.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/ReportIndex.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    reports::ReportInputs inputs;
    reports::ReportTab tab;
    reports::KindFeeRates rates;
    int row = -1;          // the largest report's index row
    int listRow = -1;      // its report row of the list
    grid::GridModel data;  // its print data
    bool ready = false;
};

std::unique_ptr<Fixture> makeFixture(int bills)
{
    auto f = std::make_unique<Fixture>();
    const QString work = benchgen::writeReportWork(f->dir.path(), bills, {"SysFile/PrintSet/PSet", "SysFile/PrintSet/TSet"});
    if (work.isEmpty())
        return f;
    reports::ReportInputs& in = f->inputs;
    in = benchgen::reportWorkInputs(f->dir.path(), work);
    reports::InitPrintTab(f->tab, in, f->rates, reports::ReportDispatch::standard());
    if (!f->tab.outcome.complete)
        return f;
    int largest = -1;
    for (int r = 0; r < f->tab.index.rows(); ++r) {
        if (!reports::isBuilt(f->tab.index, r))
            continue;
        grid::GridModel g;
        if (!grid::GridFile::load(reports::printTablePath(work, f->tab.index.text(r, reports::IndexCol::Number)), g))
            return f;
        if (g.rows() > largest) {
            largest = g.rows();
            f->row = r;
            f->data = std::move(g);
        }
    }
    f->listRow = f->tab.index.rowData(f->row).toInt();
    f->ready = f->row >= 0;
    return f;
}

Fixture& fixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<Fixture>(state.range(0), makeFixture);
}

// The designer's save: mapping, the list saved, the report rebuilt and saved.
void BM_DesignerSaveWithRebuild(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const QString path = reports::reportListPath(f.inputs.programFolder, f.inputs.billSpec);
    grid::GridModel rebuilt;
    for (auto _ : state) {
        grid::GridModel list;
        reports::loadReportList(path, list);
        reports::ColumnDesign design = reports::LoadBSet(list, f.listRow);
        design.title = QStringLiteral("分部分项工程量清单与计价表");
        reports::SaveBSet(list, design);
        reports::saveReportList(path, list);
        reports::RebuildReport(f.inputs, f.tab.index, f.row, f.rates, reports::ReportDispatch::standard(), rebuilt);
    }
    state.counters["body_rows"] = rebuilt.rows() - 20;
}

// The floor: the same list loaded and saved, and the same P_<n> saved, as they stand.
void BM_SaveListAndDataAlone(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const QString path = reports::reportListPath(f.inputs.programFolder, f.inputs.billSpec);
    const QString dataPath = reports::printTablePath(f.inputs.workFolder, f.tab.index.text(f.row, reports::IndexCol::Number));
    for (auto _ : state) {
        grid::GridModel list;
        reports::loadReportList(path, list);
        reports::saveReportList(path, list);
        if (!grid::GridFile::save(f.data, dataPath))
            state.SkipWithError("the data file could not be saved");
    }
    state.counters["body_rows"] = f.data.rows() - 20;
}

}  // namespace

BENCHMARK(BM_DesignerSaveWithRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveListAndDataAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
