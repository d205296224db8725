// Laying report tables out into pages: a bill-style table as large as the bill report of the
// generator's unit work (5,000 bill items with six norm rows each: 35,000 body rows, and a quarter
// of it), eight columns, laid out with the fixed measurer and with Qt's font metrics
// (BM_Layout), and laid out and written as a PDF (BM_LayoutAndPdf). Beside them, in the same run,
// the floor: a QPdfWriter drawing the same cell texts at fixed places, one row after another,
// with a new page every 32 rows (BM_PdfFloor). Each row reports the pages.
// Laying out with Qt's font metrics and painting page 1 as the preview shows it
// (BM_LayoutAndShowPage), against its floor measured in the same case: every body cell measured
// once with one font-metrics object and page 1 of a ready page set painted (x_floor, and the peak
// memory growth against the floor's, x_floor_mem). Sizes: a tenth, a quarter and the whole.
//
//   bench_print_layout --benchmark_min_time=2
#include "BenchFloors.h"
#include "LayoutFloor.h"
#include "unit_work_generator.h"

#include "platform/grid/GridModel.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "reports/PrintTable.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

grid::GridModel table(int bills)
{
    const int rows = bills * (1 + benchgen::kNormsPerBill);
    grid::GridModel g;
    g.setRows(reports::PrintRow::Metadata + rows + 1);
    g.setCols(8);
    g.setFixedRows(reports::PrintRow::Metadata);
    g.setText(0, 0, QStringLiteral("分部分项工程量清单与计价表"));
    g.setText(0, 1, QStringLiteral("2"));
    g.setText(0, 2, QStringLiteral("DW"));
    const int widths[] = {600, 1500, 2600, 600, 1000, 1100, 1300, 1300};
    for (int c = 0; c < 8; ++c) {
        g.setColWidth(c, widths[c]);
        g.setText(reports::PrintRow::Header1, c, c >= 5 ? QStringLiteral("金额(元)") : QStringLiteral("列%1").arg(c));
        g.setText(reports::PrintRow::Header2, c, c >= 5 ? QStringLiteral("金额%1").arg(c) : QStringLiteral("列%1").arg(c));
    }
    g.setText(reports::PrintRow::BlankZero, 6, QStringLiteral("1"));
    for (int r = 0; r < rows; ++r) {
        const int row = reports::PrintRow::Metadata + r;
        g.setText(row, 0, QString::number(r + 1));
        g.setText(row, 1, QStringLiteral("0101010%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
        g.setText(row, 2, QStringLiteral("平整场地 土壤类别：三类土 弃土运距：5km"));
        g.setText(row, 3, QStringLiteral("m²"));
        g.setText(row, 4, QStringLiteral("125.30"));
        g.setText(row, 5, QStringLiteral("12.34"));
        g.setText(row, 6, QStringLiteral("1546.20"));
        g.setText(row, 7, QStringLiteral("0"));
    }
    g.setText(reports::PrintRow::Metadata + rows, 2, QStringLiteral("合计"));
    return g;
}

print::LayoutInputs inputs(const grid::GridModel& g)
{
    print::LayoutInputs in;
    auto& p = in.settings.page;
    p.paperWidth = 210;
    p.paperHeight = 297;
    p.marginTop = p.marginBottom = p.marginLeft = p.marginRight = 20;
    p.titleFont = QStringLiteral("黑体");
    p.titleSize = 16;
    p.headingFont = p.bodyFont = QStringLiteral("宋体");
    p.headingSize = p.bodySize = 10;
    in.settings.table.gridLines = 3;
    in.settings.table.borderWidth = 2;
    in.settings.table.innerWidth = 1;
    in.settings.table.wordWrap = true;
    in.settings.table.pageSubtotals = true;
    in.pageKind = 3;
    in.printKind = QStringLiteral("L");
    in.minRowHeight = 400;
    in.reports = {{1, &g}};
    return in;
}

void BM_Layout(benchmark::State& state)
{
    const grid::GridModel g = table(int(state.range(0)));
    const print::LayoutInputs in = inputs(g);
    print::FixedMeasurer fixed;
    print::QtMeasurer qt;
    const print::TextMeasurer& m = state.range(1) ? static_cast<const print::TextMeasurer&>(qt) : fixed;
    size_t pages = 0;
    for (auto _ : state)
        pages = print::layoutReports(in, m).pages.size();
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_Layout)
    ->Args({500, 0})->Args({1250, 0})->Args({5000, 0})->Args({500, 1})->Args({1250, 1})->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LayoutAndShowPage(benchmark::State& state)
{
    const grid::GridModel g = table(int(state.range(0)));
    const print::LayoutInputs in = inputs(g);
    const double points = in.settings.page.bodySize;
    const print::PageSet ready = print::layoutReports(in, print::QtMeasurer());
    const benchfloors::StepCost floor = benchfloors::measureFloor([&] {
        benchfloors::measureEveryCell(g, reports::PrintRow::Metadata, in.settings.page.bodyFont, points);
        benchfloors::paintPageAt(ready, 0, 100);
    });
    size_t pages = 0;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        const print::PageSet set = print::layoutReports(in, print::QtMeasurer());
        pages = set.pages.size();
        benchfloors::paintPageAt(set, 0, 100);
    });
    benchfloors::reportAgainstFloor(state, work, floor);
    benchfloors::reportGrowth(state, "layout_and_show", int(state.range(0)), work.ms);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LayoutAndShowPage)->Arg(500)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

int drawPdfFloor(const grid::GridModel& g, const QString& path);

void BM_LayoutAndPdf(benchmark::State& state)
{
    const grid::GridModel g = table(int(state.range(0)));
    const print::LayoutInputs in = inputs(g);
    QTemporaryDir dir;
    const benchfloors::StepCost floor =
        benchfloors::measureFloor([&] { drawPdfFloor(g, dir.filePath(QStringLiteral("floor.pdf"))); });
    size_t pages = 0;
    const benchfloors::StepCost work = benchfloors::measureLoop(state, [&] {
        const print::PageSet set = print::layoutReports(in, print::QtMeasurer());
        pages = set.pages.size();
        benchmark::DoNotOptimize(print::writePdf(set, dir.filePath(QStringLiteral("out.pdf"))));
    });
    benchfloors::reportAgainstFloor(state, work, floor);
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_LayoutAndPdf)->Arg(500)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// The floor's drawing: the cell texts at fixed places, 32 rows a page; returns the pages.
int drawPdfFloor(const grid::GridModel& g, const QString& path)
{
    return benchfloors::drawPdfFloor({&g}, reports::PrintRow::Metadata, path);
}

void BM_PdfFloor(benchmark::State& state)
{
    const grid::GridModel g = table(int(state.range(0)));
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state)
        pages = drawPdfFloor(g, dir.filePath(QStringLiteral("floor.pdf")));
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PdfFloor)->Arg(500)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Font metrics and PDF writing need a GUI application; no screen is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
