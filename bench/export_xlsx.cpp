// Exporting report tables into a workbook: every report that entering the reports tab builds over
// the generator's unit work (5,000 bill items with six norm rows each, and a quarter of it), in
// bill mode, read from PrintData and written as one workbook of formatted sheets (build and write).
// Beside it, in the same run, the floor: the same cells written with the workbook library as plain
// strings, without formats, merges or page set-up.
// Each row reports the sheets and the body cells written. The export is also set against the floor
// in its own case (x_floor; x_floor_mem the peak memory growth against the floor's), at a tenth, a
// quarter and the whole unit work.
//
//   bench_export_xlsx --benchmark_min_time=2
#include "BenchFloors.h"
#include "report_work.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/ShowPrintTable.h"
#include "reports/PrintData.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/export/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>
#include <vector>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString work;
    QString list;  // every built report, each followed by ";"
    long long cells = 0;
    int sheets = 0;
    bool ready = false;
};

std::unique_ptr<Fixture> makeFixture(int bills)
{
    auto f = std::make_unique<Fixture>();
    f->work = benchgen::writeReportWork(f->dir.path(), bills);
    if (f->work.isEmpty())
        return f;
    reports::ReportInputs in = benchgen::reportWorkInputs(f->dir.path(), f->work);
    reports::ReportTab tab;
    reports::KindFeeRates rates;
    reports::InitPrintTab(tab, in, rates, reports::ReportDispatch::standard());
    const QDir folder(f->work + QStringLiteral("/PrintData"));
    for (const QString& name : folder.entryList({QStringLiteral("P_*")}, QDir::Files)) {
        grid::GridModel g;
        if (!grid::GridFile::load(folder.filePath(name), g) || g.rows() < reports::PrintRow::Metadata)
            continue;
        f->list += name.mid(2) + QLatin1Char(';');
        f->cells += (long long)(g.rows() - reports::PrintRow::Metadata) * g.cols();
        ++f->sheets;
    }
    f->ready = f->sheets > 0;
    return f;
}

Fixture& fixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<Fixture>(state.range(0), makeFixture);
}

// The floor: the same body cells as plain strings, one sheet per report, nothing else. False when
// the workbook could not be written.
bool writePlainStrings(const Fixture& f, const QByteArray& target)
{
    const QDir folder(f.work + QStringLiteral("/PrintData"));
    lxw_workbook* wb = workbook_new(target.constData());
    for (const QString& number : f.list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        grid::GridModel g;
        if (!grid::GridFile::load(folder.filePath(QStringLiteral("P_") + number), g))
            continue;
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = reports::PrintRow::Metadata; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                worksheet_write_string(ws, lxw_row_t(r - reports::PrintRow::Metadata + 2), lxw_col_t(c),
                                       g.text(r, c).toUtf8().constData(), nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

void BM_ExportAllReports(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    reports::PrintSettings settings;
    settings.page.bodyFont = QStringLiteral("宋体");
    settings.page.bodySize = 9;
    settings.page.marginLeft = 20;
    const QString target = f.dir.filePath(QStringLiteral("all.xlsx"));
    const QByteArray floorTarget = QFile::encodeName(f.dir.filePath(QStringLiteral("floor.xlsx")));
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] { writePlainStrings(f, floorTarget); });
    bool ok = true;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        ok = ok && reports::xlsx::exportReportList(f.work, f.list, reports::xlsx::Profile::Excel, {}, settings, target);
    });
    if (!ok)
        state.SkipWithError("the export failed");
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["sheets"] = f.sheets;
    state.counters["cells"] = double(f.cells);
}

void BM_PlainStringsFloor(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const QByteArray target = QFile::encodeName(f.dir.filePath(QStringLiteral("floor.xlsx")));
    for (auto _ : state)
        if (!writePlainStrings(f, target))
            state.SkipWithError("write failed");
    state.counters["sheets"] = f.sheets;
    state.counters["cells"] = double(f.cells);
}

}  // namespace

// Arguments: 2 a tenth of the unit work, 1 a quarter, 0 the whole.
BENCHMARK(BM_ExportAllReports)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStringsFloor)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
