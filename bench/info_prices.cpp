// The unit work's information prices and its file comparison, each beside its floor measured in
// the same run:
//
//   BM_AverageFloor / BM_AverageAndMerge  ten station files of 5,000 lines averaged per code and
//                                         merged into the information-price grid of 5,000
//                                         materials (a copy, taken whole) against reading the ten
//                                         files alone
//   BM_CompareFloor / BM_Compare          a workbook of 5,000 bill rows read and compared with a
//                                         sub-item sheet of 5,000 rows (codes half in number
//                                         cells, every tenth row differing) against reading the
//                                         workbook alone
//
// Target: both within 3x of their floors (counter x_floor: mean times per run, each measured over
// all its iterations, the floor just before).
//
//   bench_info_prices --benchmark_min_time=1
#include "analysis/prices/InfoPriceFiles.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/PriceComparison.h"
#include "analysis/prices/UnitWorkPrices.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/SheetSource.h"
#include "platform/office/XlsxWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

namespace P = analysis::prices;
namespace M = CJGridColumns;
namespace S = SheetColumns;

constexpr int kMaterials = 5000;
constexpr int kStationRows = 5000;
constexpr int kStationFiles = 10;
constexpr int kBillRows = 5000;

double g_averageFloor = 0;
double g_compareFloor = 0;

QString codeOf(int i)
{
    return QStringLiteral("0%1").arg(1000000 + i * 3);
}

struct Inputs {
    QTemporaryDir dir;
    grid::GridModel prices;  // the information-price grid of the unit work's materials
    QStringList stations;
    grid::GridModel sheet;   // the window's copy of the sub-item sheet
    QString workbook;

    Inputs()
    {
        // The materials grid: 5,000 materials of the listed kinds.
        grid::GridModel materials;
        materials.setCols(30);
        materials.setRows(kMaterials + 1);
        materials.setFixedRows(1);
        for (int i = 1; i <= kMaterials; ++i) {
            materials.setText(i, M::Code, codeOf(i));
            materials.setText(i, M::Name, QStringLiteral("材料%1 规格%2").arg(i).arg(i % 13));
            materials.setText(i, M::Unit, QStringLiteral("kg"));
            materials.setText(i, M::Quantity, QString::number(i % 300 + 0.5));
            materials.setText(i, M::BasePrice, QStringLiteral("11.80"));
            materials.setText(i, M::MaterialId, QString::number(i));
            materials.setText(i, M::KindCode, i % 50 == 0 ? QStringLiteral("BA") : QStringLiteral("AC"));
        }
        P::FillCJtoVsf(prices, materials);
        // Ten station files: most codes of the materials, each file lacking a few others.
        for (int f = 0; f < kStationFiles; ++f) {
            grid::GridModel g;
            g.setCols(13);
            g.setRows(kStationRows + 1);
            g.setFixedRows(1);
            for (int r = 1; r <= kStationRows; ++r) {
                const int i = (r + f * 7) % (kMaterials + 200) + 1;
                g.setText(r, 2, QStringLiteral("材料%1").arg(i));
                g.setText(r, P::StationColumns::Code, codeOf(i).mid(1));
                g.setText(r, P::StationColumns::Price, QString::number(10 + (i + f) % 90) + QStringLiteral(".35"));
            }
            const QString path = dir.filePath(QStringLiteral("站%1.sxxj").arg(f));
            if (!grid::GridFile::save(g, path))
                std::abort();
            stations << path;
        }
        // The sheet and its workbook: codes, quantities and unit prices.
        grid::GridModel s;
        s.setCols(S::Count);
        s.setRows(kBillRows + 1);
        s.setFixedRows(1);
        office::XlsxSheet book;
        book.name = QStringLiteral("清单");
        book.resize(kBillRows + 1, 7);
        const char* heads[] = {"序号", "项目编码", "项目名称", "单位", "工程量", "综合单价", "合价"};
        for (int c = 0; c < 7; ++c)
            book.cell(0, c).text = QString::fromUtf8(heads[c]);
        for (int r = 1; r <= kBillRows; ++r) {
            const QString code = QStringLiteral("0101%1").arg(r, 8, 10, QLatin1Char('0'));
            const double quantity = r % 97 + 0.25;
            const double price = 20 + r % 300 + 0.5;
            s.setText(r, S::Code, code);
            s.setText(r, S::Name, QStringLiteral("清单项目%1").arg(r));
            s.setText(r, S::Quantity, QString::number(quantity));
            s.setText(r, S::UnitPrice, QString::number(price, 'f', 2));
            const auto put = [&](int c, double v) {
                office::XlsxCell& cell = book.cell(r, c);
                cell.isNumber = true;
                cell.value = v;
                cell.text = QString::number(v, 'g', 15);
            };
            put(0, r);
            if (r % 2)
                put(1, code.toDouble());  // a number cell: the leading zero gone
            else
                book.cell(r, 1).text = code;
            book.cell(r, 2).text = QStringLiteral("清单项目%1").arg(r);
            book.cell(r, 3).text = QStringLiteral("m3");
            put(4, r % 10 == 0 ? quantity + 1 : quantity);
            put(5, price);
            put(6, quantity * price);
        }
        P::InitDataVsf(sheet, s);
        workbook = dir.filePath(QStringLiteral("报价.xlsx"));
        if (!office::writeXlsx(workbook, {book}).ok)
            std::abort();
    }
};

Inputs& inputs()
{
    static Inputs in;
    return in;
}

void BM_AverageFloor(benchmark::State& state)
{
    Inputs& in = inputs();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        for (const QString& f : in.stations) {
            grid::GridModel g;
            if (!grid::GridFile::load(f, g))
                std::abort();
            benchmark::DoNotOptimize(g.rows());
        }
    }
    g_averageFloor = t.nsecsElapsed() / 1e9 / double(state.iterations());
}

void BM_AverageAndMerge(benchmark::State& state)
{
    Inputs& in = inputs();
    int matched = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        grid::GridModel grid = in.prices;
        QString error;
        if (!P::mergeStationFiles(grid, in.stations, 0.05, &error, &matched))
            std::abort();
        benchmark::DoNotOptimize(grid.rows());
    }
    const double seconds = t.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["matched"] = matched;
    if (g_averageFloor > 0)
        state.counters["x_floor"] = seconds / g_averageFloor;
}

void BM_CompareFloor(benchmark::State& state)
{
    Inputs& in = inputs();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        grid::GridModel excel;
        if (!office::loadSource(in.workbook, 0, excel).isEmpty())
            std::abort();
        benchmark::DoNotOptimize(excel.rows());
    }
    g_compareFloor = t.nsecsElapsed() / 1e9 / double(state.iterations());
}

void BM_Compare(benchmark::State& state)
{
    Inputs& in = inputs();
    int differing = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        grid::GridModel excel;
        if (!office::loadSource(in.workbook, 0, excel).isEmpty())
            std::abort();
        P::ComparisonSettings settings;
        settings.startRow = 2;
        const P::ComparisonResult r = P::CompareExcel(excel, in.sheet, settings);
        if (!r.ok())
            std::abort();
        differing = r.differing;
    }
    const double seconds = t.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["differing"] = differing;
    if (g_compareFloor > 0)
        state.counters["x_floor"] = seconds / g_compareFloor;
}

}  // namespace

BENCHMARK(BM_AverageFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AverageAndMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
