#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The report index of one unit work: the block of its pricing mode copied from the report list,
// the reports its bill edition and budget kind do not offer withdrawn (row height 0), and in norm
// mode one fee table per fee class that carries work.
namespace reports {

struct ReportInputs;

inline constexpr int kOfferedRowHeight = 300;  // twips

// Rebuilds the index from the block whose range text stands in cell (row, 0) of the list; index
// row i gets the row data r1 + i. A block of no rows or no columns, or one reaching past the
// list, fails with an AppError naming `listPath`, and the index is left as it was.
void FillTableIndex(const grid::GridModel& list, int row, grid::GridModel& index, const QString& listPath);

// The index as a tree over its name column, levels from column 5, group rows bold, and each row
// offered (height 300) or withdrawn (height 0) by the visibility flag of the unit work's mode,
// bill edition and budget kind.
void HideIndexCols(grid::GridModel& index, const ReportInputs& inputs);

// The column holding the visibility flags that HideIndexCols reads.
int visibilityColumn(const ReportInputs& inputs);

// Norm mode: with two or more fee classes carrying work in the unit work's TotalFY, the "FY" row
// withdrawn, the "FY_T" rows offered, and one fee table per such class inserted after the "FY"
// row (numbers 1000 + class row, codes "FY_<t>", data kinds "FY<t>"). Throws when TotalFY exists
// but cannot be loaded.
void addFeeTableRows(grid::GridModel& index, const ReportInputs& inputs);

// Whether the index row is offered (its height is not 0).
bool isOffered(const grid::GridModel& index, int row);

}  // namespace reports
