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

// The rows of kinds summed apart (labour; materials with main materials; provisional ones alone).
struct KindSum {
    std::vector<int> kinds;  // MaterialKind values
    bool provisionalOnly = false;
};

// A row after the last record of 汇总显示: its label, which sums it shows (the current group,
// the table, or a kind sum), and when it is written.
struct Trailer {
    enum class Sums { Group, Table, Kind };
    enum class When { Always, MarketAboveZero, DifferenceNotZero };
    QString label;
    Sums sums = Sums::Table;
    int kind = -1;  // the index of the kind sum
    When when = When::Always;
    bool marketOnly = false;  // the market amount alone
};

struct MaterialSummary {
    MaterialTable table;           // queries and columns of both displays (its sumColumn unused)
    std::vector<int> sumColumns;   // market, region, base, difference amounts
    // 单独显示: the rows whose MaterialID is not above 0 (the list's sum lines) as short rows with
    // these columns, unnumbered and not summed; each work's total row when workTotal.
    std::vector<MaterialColumn> sumLineColumns;
    bool workTotal = false;
    bool workTotalPlain = false;  // the work's totals as plain numbers (1234.5), not "0.00"
    // 汇总显示: a subtotal before the first row of this kind, or, with a group field, at every
    // change of its whole value (Null 0); then after the last record the closing rows.
    int subtotalBeforeKind = 40;
    QString groupField;
    std::vector<KindSum> kindSums;
    std::vector<Trailer> closing;
    // The provisional mark of a material row (both displays): markText in markColumn where
    // bZG is not 0; none when markColumn is -1.
    int markColumn = -1;
    QString markText;
};

SectionEnd runMaterialSummary(PreviewBuild& build, const ReportInputs& inputs, const MaterialSummary& summary);

// The material summary "C1" and the price-difference materials "C9" of the 2003 builder, and
// "C11" and "C9" of the 2008/2013 builder.
SectionEnd materialSummary03(PreviewBuild& build, const ReportInputs& inputs);
SectionEnd materialSummary13(PreviewBuild& build, const ReportInputs& inputs);
// The norm-mode material summary by fee class ("C6" and "C7", one table) and its price-difference
// table ("C9").
SectionEnd materialSummaryByFeeClass(PreviewBuild& build, const ReportInputs& inputs);
SectionEnd priceDifferencesByFeeClass(PreviewBuild& build, const ReportInputs& inputs);
// The norm-mode resource price and difference table ("C5").
SectionEnd resourcePricesByFeeClass(PreviewBuild& build, const ReportInputs& inputs);

}  // namespace summary::reports
