#pragma once
#include <QString>

#include <vector>

#include "summary/reports/MaterialTable.h"

// The material summaries: a material table whose trailer rows are given as data: the sums of the
// shown amounts of four columns for the current group, the kinds and the table; a subtotal where
// the next record's kind starts a new group, the kind totals (written when their market sum is
// above 0) and the grand total in 汇总显示; each work's total, or the materials list's own sum
// lines as short unnumbered rows, in 单独显示.
namespace summary::reports {

struct KindTotal {
    QString label;
    std::vector<int> kinds;  // MaterialKind values
};

struct MaterialSummary {
    MaterialTable table;           // queries and columns of both displays (its sumColumn unused)
    std::vector<int> sumColumns;   // market, region, base, difference amounts
    // 单独显示: the rows whose MaterialID is not above 0 (the list's sum lines) as short rows with
    // these columns, unnumbered and not summed; each work's total row when workTotal.
    std::vector<MaterialColumn> sumLineColumns;
    bool workTotal = false;
    // 汇总显示: a subtotal before the first row of this kind, the subtotal after the last row, the
    // kind totals, the grand total.
    int subtotalBeforeKind = 40;
    std::vector<KindTotal> kindTotals;
};

SectionEnd runMaterialSummary(PreviewBuild& build, const ReportInputs& inputs, const MaterialSummary& summary);

// The material summary "C1" and the price-difference materials "C9" of the 2003 builder.
SectionEnd materialSummary03(PreviewBuild& build, const ReportInputs& inputs);

}  // namespace summary::reports
