// Whole-grid save and load of a 30,000-row by 40-column sheet with Chinese texts (names, units and
// codes that repeat, prices and amounts that mostly do not, a fifth of the cells empty, outline
// levels, bold and coloured rows, row data), and filling such a grid cell by cell.
// Beside them, in the same run: reading the file's bytes as cat does (the floor of a load), writing
// them durably (the floor of a save, which fsyncs), and reading every cell's text once from the
// grid and from a plain array of the same strings (the scan a recalculation does).
// Besides the time, each row reports the file size and the peak memory of the process during the
// measured loop (VmHWM, reset before the loop through /proc/self/clear_refs), also as the growth
// over the memory in use when the loop started, and for the load as that growth per file byte.
//
//   bench_grid_file --benchmark_min_time=2
#include "BenchFloors.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 30000;
constexpr int kCols = 40;

const QString kTexts[] = {
    QStringLiteral("平整场地"), QStringLiteral("挖掘机挖土方 一、二类土"), QStringLiteral("C30商品混凝土 独立基础"),
    QStringLiteral("m3"), QStringLiteral("1-2-8*2"), QStringLiteral("1234.56"), QStringLiteral("[换]水泥砂浆M5.0"),
    QStringLiteral("010101001001"), QStringLiteral("0.00"), QStringLiteral("现浇构件钢筋 HRB400 Φ10以内"),
};

// Prices and amounts: unique per cell for the files; taken from a pool of ready texts when the
// fill itself is measured, so that the time is the grid's and not the number formatting's.
QString amount(int r, int c, bool unique)
{
    static const std::vector<QString> pool = [] {
        std::vector<QString> p;
        for (int i = 0; i < 997; ++i)
            p.push_back(QString::number(i * 13.37, 'f', 2));
        return p;
    }();
    return unique ? QString::number(r * 1.37 + c * 0.01 * (r % 97), 'f', 2) : pool[size_t(r * kCols + c) % pool.size()];
}

void fill(grid::GridModel& g, bool uniqueAmounts)
{
    g.setCols(kCols);
    g.setRows(kRows);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < kCols; ++c)
        g.setText(0, c, QStringLiteral("列标题%1").arg(c));
    for (int r = 1; r < kRows; ++r) {
        g.setNode(r, true);
        g.setOutlineLevel(r, r % 3);
        g.setRowData(r, r);
        g.setText(r, 0, QString::number(r));
        for (int c = 1; c < kCols; ++c) {
            if ((r + c) % 5 == 0)
                continue;  // empty
            // Names, units and codes repeat; prices and amounts mostly do not.
            if (c >= 8 && c < 36)
                g.setText(r, c, amount(r, c, uniqueAmounts));
            else
                g.setText(r, c, kTexts[(r + c) % 10]);
        }
        if (r % 3 == 0)
            g.setBold(grid::CellRange(r, 0, r, kCols - 1), true);
        if (r % 11 == 0)
            g.setBackColor(grid::CellRange(r, 1, r, kCols - 1), QColor(231, 235, 239));
    }
}

using benchfloors::PeakMemory;

struct Sample {
    QTemporaryDir dir;
    grid::GridModel grid;
    QString file;
};

// Made once; destroyed at exit, which removes its folder.
Sample& sample()
{
    static Sample s;
    if (s.file.isEmpty()) {
        fill(s.grid, true);
        s.file = s.dir.filePath(QStringLiteral("FB"));
        if (!grid::GridFile::save(s.grid, s.file))
            std::abort();
    }
    return s;
}

void BM_GridFill(benchmark::State& state)
{
    PeakMemory memory;
    for (auto _ : state) {
        grid::GridModel g;
        fill(g, false);
        benchmark::DoNotOptimize(g.rows());
    }
    memory.report(state);
}

void BM_GridSave(benchmark::State& state)
{
    Sample& s = sample();
    const QString target = s.dir.filePath(QStringLiteral("FB_save"));
    PeakMemory memory;
    for (auto _ : state) {
        if (!grid::GridFile::save(s.grid, target))
            state.SkipWithError("save failed");
    }
    memory.report(state);
    state.counters["file_MB"] = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
}

void BM_GridLoad(benchmark::State& state)
{
    Sample& s = sample();
    PeakMemory memory;
    for (auto _ : state) {
        grid::GridModel g;
        if (!grid::GridFile::load(s.file, g))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(g.rows());
    }
    memory.report(state, QFileInfo(s.file).size());
    state.counters["file_MB"] = double(QFileInfo(s.file).size()) / (1024.0 * 1024.0);
}

// The floor of a load: the same bytes read as cat reads them.
void BM_GridReadFloor(benchmark::State& state)
{
    Sample& s = sample();
    const QStringList files{s.file};
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfloors::readAsCat(files));
    state.counters["file_MB"] = double(QFileInfo(s.file).size()) / (1024.0 * 1024.0);
}

// The floor of a save: the same bytes written and fsynced.
void BM_GridWriteFloor(benchmark::State& state)
{
    Sample& s = sample();
    QFile f(s.file);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = f.readAll();
    const QString target = s.dir.filePath(QStringLiteral("FB_floor"));
    for (auto _ : state)
        benchfloors::writeDurably(target, bytes);
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

// Every cell's text read once, as a recalculation pass reads the sheet.
qint64 scanGrid(const grid::GridModel& g)
{
    qint64 sum = 0;
    const int rows = g.rows(), cols = g.cols();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString t = g.text(r, c);
            sum += t.size() + (t.isEmpty() ? 0 : t.front().unicode());
        }
    return sum;
}

void BM_GridScanTexts(benchmark::State& state)
{
    Sample& s = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanGrid(s.grid));
    state.counters["cells"] = double(s.grid.rows()) * s.grid.cols();
}

// The same texts in a plain array, read the same way.
void BM_GridScanPlainArray(benchmark::State& state)
{
    Sample& s = sample();
    std::vector<QString> cells;
    cells.reserve(size_t(s.grid.rows()) * size_t(s.grid.cols()));
    for (int r = 0; r < s.grid.rows(); ++r)
        for (int c = 0; c < s.grid.cols(); ++c)
            cells.push_back(s.grid.text(r, c));
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString& cell : cells) {
            const QString t = cell;
            sum += t.size() + (t.isEmpty() ? 0 : t.front().unicode());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cells"] = double(cells.size());
}

}  // namespace

// Wall time throughout: a save waits for the disk, and that wait is part of its cost.
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridScanTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridScanPlainArray)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
