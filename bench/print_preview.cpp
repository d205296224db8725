// The preview's drop of a column border: on the largest report of the generator's unit work
// (5,000 bill items with six norm rows each, and a quarter of it; 国标13规范, 投标), a marker
// dropped in mode C, the report laid out again with Qt's font metrics, and the shown page painted
// at 100 % and at whole-page zoom (BM_DropLayoutAndPaint). Beside it, in the same run, the floor:
// painting that page from a ready page set at the same zoom (BM_PaintReadyPage). Each row reports
// the pages of the layout. The drop is also set against its floor in its own case: every body cell
// of the report measured once with one font-metrics object and the shown page of a ready page set
// painted at the same zoom (x_floor; x_floor_mem the peak memory growth against the floor's).
// Sizes: the whole, a quarter and a tenth of the unit work.
// Every built report printed into one PDF, against its floor in the same case (BM_EveryReportToPdf,
// at a tenth, a quarter and the whole).
//
//   bench_print_preview --benchmark_min_time=2
#include "BenchFloors.h"
#include "LayoutFloor.h"
#include "report_work.h"

#include "platform/grid/GridFile.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "print/layout/ReportData.h"
#include "print/preview/ColumnWidths.h"
#include "print/preview/PreviewTools.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/PrintSettings.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "reports/ReportInputs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    reports::ReportInputs inputs;
    reports::ReportTab tab;
    reports::KindFeeRates rates;
    reports::PrintSettings settings;
    grid::GridModel data;  // the largest report's print data, fitted to the page
    int number = 0;
    bool ready = false;
};

std::unique_ptr<Fixture> makeFixture(int bills)
{
    auto f = std::make_unique<Fixture>();
    const QString work = benchgen::writeReportWork(f->dir.path(), bills);
    if (work.isEmpty())
        return f;
    f->inputs = benchgen::reportWorkInputs(f->dir.path(), work);
    reports::InitPrintTab(f->tab, f->inputs, f->rates, reports::ReportDispatch::standard());
    if (!f->tab.outcome.complete)
        return f;
    f->settings = reports::LoadPrintSet(reports::loadUserPrintSettings(f->dir.path()));
    int largest = -1;
    for (int r = 0; r < f->tab.index.rows(); ++r) {
        if (!reports::isBuilt(f->tab.index, r))
            continue;
        grid::GridModel g;
        const QString number = f->tab.index.text(r, reports::IndexCol::Number);
        if (!grid::GridFile::load(reports::printTablePath(work, number), g))
            return f;
        if (g.rows() > largest) {
            largest = g.rows();
            f->number = number.toInt();
            f->data = std::move(g);
        }
    }
    print::AutoFitColumns(f->data, f->settings, print::QtMeasurer());
    f->ready = largest > 0;
    return f;
}

Fixture& fixture(const benchmark::State& state)
{
    return benchgen::cachedFixture<Fixture>(state.range(0), makeFixture);
}

print::LayoutInputs layoutInputs(const Fixture& f, const grid::GridModel& data)
{
    print::LayoutInputs in;
    in.settings = f.settings;
    in.reports = {{f.number, &data}};
    in.printKind = QStringLiteral("D");
    in.minRowHeight = print::layoutRowHeight(f.settings.table.minRowHeight, f.settings.table.gridLines);
    in.work.projectName = QStringLiteral("办公楼");
    in.work.unitWorkName = QStringLiteral("土建工程");
    return in;
}

// The zoom: 100 %, or the whole page in a 1600 by 900 view at 96 dpi.
double zoomOf(const benchmark::State& state, const print::PageSet& set)
{
    if (state.range(1) == 0)
        return 100;
    const double twipsPerPixel = 1440.0 / 96;
    return print::effectiveZoom({print::ZoomMode::WholePage, 100}, 1600 * twipsPerPixel, 900 * twipsPerPixel,
                                set.geometry.width, set.geometry.paperHeight, 200);
}

void paintShown(const print::PageSet& set, double zoom)
{
    const double pixelsPerTwip = 96 / 1440.0 * zoom / 100;
    QImage image(qRound(set.geometry.width * pixelsPerTwip), qRound(set.geometry.paperHeight * pixelsPerTwip),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    print::paintPage(p, set, 0, 1.0 / pixelsPerTwip);
}

void BM_DropLayoutAndPaint(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    grid::GridModel data = f.data;
    const print::QtMeasurer measurer;
    size_t pages = 0;
    double sign = 1;
    benchfloors::StepCost floor;
    {
        const print::PageSet ready = print::layoutReports(layoutInputs(f, f.data), print::QtMeasurer());
        const double zoom = zoomOf(state, ready);
        floor = benchfloors::measureFloor([&] {
            benchfloors::measureEveryCell(f.data, reports::PrintRow::Metadata, f.settings.page.bodyFont,
                                          f.settings.page.bodySize);
            paintShown(ready, zoom);
        });
    }
    // The report as the preview showed it before the drop, laid out with the preview's measurer.
    pages = print::layoutReports(layoutInputs(f, data), measurer).pages.size();
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        // The border between the second and third column, 300 twips right, then back.
        const print::DropResult drop =
            print::dropMarker(print::columnWidths(data), 2, 300 * sign, 100, QStringLiteral("C"));
        sign = -sign;
        print::setColumnWidths(data, drop.widths);
        const print::PageSet set = print::layoutReports(layoutInputs(f, data), measurer);
        pages = set.pages.size();
        paintShown(set, zoomOf(state, set));
    });
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["pages"] = double(pages);
}

void BM_PaintReadyPage(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    const print::PageSet set = print::layoutReports(layoutInputs(f, f.data), print::QtMeasurer());
    const double zoom = zoomOf(state, set);
    for (auto _ : state)
        paintShown(set, zoom);
    state.counters["pages"] = double(set.pages.size());
}

// Every built report of the unit work printed to the PDF printer as the reports page prints a
// list: the reports' print data read, their columns fitted, laid out each on pages of its own and
// written as one PDF. Against its floor in the same case: the same print data read and every body
// cell's text drawn into a QPdfWriter at fixed places, 32 rows a page (x_floor; x_floor_mem the peak
// memory growth against the floor's).
void BM_EveryReportToPdf(benchmark::State& state)
{
    Fixture& f = fixture(state);
    if (!f.ready) {
        state.SkipWithError("reference data not built or fixture not written");
        return;
    }
    QList<int> numbers;
    for (int r = 0; r < f.tab.index.rows(); ++r)
        if (reports::isBuilt(f.tab.index, r))
            numbers << f.tab.index.text(r, reports::IndexCol::Number).toInt();
    const QString work = f.inputs.workFolder;
    const QString floorPath = f.dir.filePath(QStringLiteral("floor.pdf"));
    const QString path = f.dir.filePath(QStringLiteral("reports.pdf"));
    long long bodyRows = 0;
    const benchfloors::StepCost floor = benchfloors::measureFloor(
        [&] {
            const print::LoadedReports loaded = print::loadReports(work, numbers);
            std::vector<const grid::GridModel*> tables;
            bodyRows = 0;
            for (const auto& g : loaded.grids)
                if (g) {
                    tables.push_back(g.get());
                    bodyRows += g->rows() - reports::PrintRow::Metadata;
                }
            benchfloors::drawPdfFloor(tables, reports::PrintRow::Metadata, floorPath);
        },
        1);
    size_t pages = 0;
    bool written = true;
    const benchfloors::StepCost cost = benchfloors::measureLoop(state, [&] {
        print::LoadedReports loaded = print::loadReports(work, numbers);
        const print::QtMeasurer measurer;
        for (const auto& g : loaded.grids)
            if (g)
                print::AutoFitColumns(*g, f.settings, measurer);
        print::LayoutInputs in;
        in.settings = f.settings;
        in.reports = loaded.reports;
        in.printKind = QStringLiteral("D");
        in.minRowHeight = print::layoutRowHeight(f.settings.table.minRowHeight, f.settings.table.gridLines);
        in.work.projectName = QStringLiteral("办公楼");
        in.work.unitWorkName = QStringLiteral("土建工程");
        const print::PageSet set = print::layoutReports(in, measurer);
        pages = set.pages.size();
        written = written && print::writePdf(set, path).isEmpty();
    });
    if (!written)
        state.SkipWithError("the PDF could not be written");
    benchfloors::reportAgainstFloor(state, cost, floor);
    state.counters["pages"] = double(pages);
    state.counters["reports"] = numbers.size();
    state.counters["body_rows"] = double(bodyRows);
}

}  // namespace

// Arguments: 0 the full unit work, 1 a quarter, 2 a tenth; 0 at 100 %, 1 the whole page.
BENCHMARK(BM_DropLayoutAndPaint)
    ->Args({2, 0})->Args({2, 1})->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintReadyPage)
    ->Args({2, 0})->Args({2, 1})->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
// Arguments: 2 a tenth of the unit work, 1 a quarter, 0 the whole.
BENCHMARK(BM_EveryReportToPdf)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Font metrics and painting need a GUI application; no screen is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
