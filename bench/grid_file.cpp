// Whole-grid save and load of a 30,000-row by 40-column sheet with Chinese texts (names, units and
// codes that repeat, prices and amounts that mostly do not, a fifth of the cells empty, outline
// levels, bold and coloured rows, row data), and filling such a grid cell by cell.
// Besides the time, each row reports the file size and the peak memory of the process during the
// measured loop (VmHWM, reset before the loop through /proc/self/clear_refs), also as the growth
// over the memory in use when the loop started.
//
//   bench_grid_file --benchmark_min_time=2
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

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS").
double statusMegabytes(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':')
            kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct PeakMemory {
    PeakMemory() : start(statusMegabytes("VmRSS")) { resetPeak(); }
    void report(benchmark::State& state) const
    {
        const double peak = statusMegabytes("VmHWM");
        state.counters["peak_MB"] = peak;
        state.counters["peak_growth_MB"] = peak - start;
    }
    double start;
};

struct Sample {
    QTemporaryDir dir;
    grid::GridModel grid;
    QString file;
};

Sample& sample()
{
    static Sample* s = [] {
        auto* made = new Sample;
        fill(made->grid, true);
        made->file = made->dir.filePath(QStringLiteral("FB"));
        if (!grid::GridFile::save(made->grid, made->file))
            std::abort();
        return made;
    }();
    return *s;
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
    memory.report(state);
    state.counters["file_MB"] = double(QFileInfo(s.file).size()) / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
