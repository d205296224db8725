#pragma once
// A floor beside the grid's own: the texts of a sheet's cells in a plain array, row after row,
// copied once outside the timing. Reading every cell of it costs what reading the texts costs with
// no grid in between, so that a slow grid cannot hide in a floor that reads through the grid.
// A benchmark measures it after its own loop (and its peak memory), on the sheet as the loop
// left it.
#include "BenchFloors.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "platform/grid/GridModel.h"

namespace benchfloors {

class PlainCells {
public:
    // The cells of rows firstRow.. of the grids, in order.
    void add(const grid::GridModel& g, int firstRow = 1)
    {
        for (int r = firstRow; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c)
                m_texts.push_back(g.text(r, c));
    }

    // Every text read once, its length and first and last character, as a reading that uses
    // the text does; the sum, so that nothing is optimised away.
    qsizetype readAll() const
    {
        qsizetype sum = 0;
        for (const QString& text : m_texts) {
            const qsizetype n = text.size();
            sum += n;
            if (n > 0)
                sum += text.front().unicode() + text.back().unicode();
        }
        return sum;
    }

    size_t size() const { return m_texts.size(); }

    static PlainCells of(const grid::GridModel& g, int firstRow = 1)
    {
        PlainCells cells;
        cells.add(g, firstRow);
        return cells;
    }

    // The mean processor time of a reading of every cell, over `runs` readings (at least three).
    double readMs(long long runs) const
    {
        runs = std::max<long long>(runs, 3);
        qsizetype sum = 0;
        const double start = threadCpuMs();
        for (long long i = 0; i < runs; ++i)
            sum += readAll();
        const double ms = threadCpuMs() - start;
        benchmark::DoNotOptimize(sum);
        return ms / double(runs);
    }

private:
    std::vector<QString> m_texts;
};

}  // namespace benchfloors
