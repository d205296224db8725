#pragma once
#include <QString>

#include <climits>

namespace grid {
class GridModel;
}

// Reading and writing the cells of an editor sheet as the pricing rules do: a cell's value is the
// number its text begins with (0 when it is empty or begins with no number); a computed amount is
// rounded by writing it formatted and reading the written text back, so later sums add what the
// user sees.
namespace pricing {

inline const QString kTwoDecimals = QStringLiteral("0.00");

// The message of a fee base beyond the amounts the fee engine takes: the amount of sheet row `row`
// is out of range (the template is sound).
inline QString amountOutOfRangeText(int row)
{
    return QStringLiteral("金额超出范围！ 第%1行").arg(row);
}

double cellValue(const grid::GridModel& grid, int row, int col);
// The value rounded to a whole number, halves to even, as kind, level and system cells are read.
long cellWhole(const grid::GridModel& grid, int row, int col);

// The value as the format shows it, read back ("0.00": 12.345 gives 12.35).
double formatted(double value, const QString& format);

// Writes the value formatted into the cell and returns what the cell now reads.
double writeFormatted(grid::GridModel& grid, int row, int col, double value, const QString& format);
inline double writeFixed(grid::GridModel& grid, int row, int col, double value)
{
    return writeFormatted(grid, row, col, value, kTwoDecimals);
}
// Empties a cell (no change notice when it is empty already).
void emptyCell(grid::GridModel& grid, int row, int col);
// Empties every cell of the row from col1 to col2 whose text reads as zero.
void emptyZeroCells(grid::GridModel& grid, int row, int col1, int col2);

// ---- the sheet's outline, walked only as far as the answer needs ----
// Rows above the first data row (the header) never take part.

// The outermost node whose group holds the row (the top-level row of its branch); the row itself
// when no node holds it. One upward walk that ends at the first enclosing node of level 0.
int branchTop(const grid::GridModel& grid, int row);
// The same answers as branchTop, for rows asked one after another down a sheet: what the walk up
// from one row found is kept, so that the next row further down walks up only to the row asked
// before. A sheet with no level-0 node (norm mode) then costs its rows, not rows squared. What is
// kept holds while the grid's outline stays (grid::outlineStamp); a row above the last one, another
// grid or a changed outline walk up as branchTop does.
class BranchTops {
public:
    int find(const grid::GridModel& grid, int row);

private:
    const grid::GridModel* m_grid = nullptr;
    quint64 m_stamp = 0;
    int m_row = -1;           // the row asked last
    int m_level = INT_MAX;    // the lowest level of the nodes from the first data row to m_row
    int m_node = -1;          // the last of those nodes at that level; -1 when there is none
};

// The innermost node whose group holds the row; -1 when none does.
int enclosingNode(const grid::GridModel& grid, int row);

// What lies beneath a node: its first and last child and the last row of its group, found in one
// walk down the group. firstChild is -1 when the node has no child (then lastChild is -1 and end
// is the node's own row, or the last row of rows that are not nodes).
struct NodeGroup {
    int firstChild = -1;
    int lastChild = -1;
    int end = -1;
};
NodeGroup nodeGroup(const grid::GridModel& grid, int node);

}  // namespace pricing
