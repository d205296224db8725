#pragma once
// Small fee grids for the full-fee tests.
#include "platform/grid/GridModel.h"

#include <QString>

#include <initializer_list>

namespace fftest {

// One fee row: name, rate text, formula, kind and, for the main window's parts, the column code.
struct FeeLine {
    const char* name;
    const char* rate;
    const char* formula;
    const char* kind;
    const char* code = "";
};

// A fee grid of the fee tab's layout: the header row, then one row per line numbered from 1.
inline grid::GridModel feeGrid(std::initializer_list<FeeLine> lines)
{
    grid::GridModel g;
    g.setCols(9);
    g.setRows(1);
    g.setFixedRows(1);
    int r = 0;
    for (const FeeLine& line : lines) {
        g.setRows(++r + 1);
        g.setText(r, 1, QString::number(r));
        g.setText(r, 2, QString::fromUtf8(line.name));
        g.setText(r, 3, QString::fromUtf8(line.rate));
        g.setText(r, 6, QString::fromUtf8(line.formula));
        g.setText(r, 7, QString::fromUtf8(line.kind));
        g.setText(r, 8, QString::fromUtf8(line.code));
    }
    return g;
}

}  // namespace fftest
