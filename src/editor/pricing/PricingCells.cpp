#include "editor/pricing/PricingCells.h"

#include <climits>
#include <cmath>

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridOutline.h"

namespace pricing {

double cellValue(const grid::GridModel& grid, int row, int col)
{
    return modFuction::LeadingNumber(grid.text(row, col));
}

long cellWhole(const grid::GridModel& grid, int row, int col)
{
    const double value = cellValue(grid, row, col);
    if (!(std::fabs(value) < double(LONG_MAX)))
        return 0;
    return checked::roundedIntegerOr<long>(value, 0);
}

double formatted(double value, const QString& format)
{
    return modFuction::LeadingNumber(modFuction::FormatNumber(value, format));
}

double writeFormatted(grid::GridModel& grid, int row, int col, double value, const QString& format)
{
    const QString text = modFuction::FormatNumber(value, format);
    grid.setText(row, col, text);
    return modFuction::LeadingNumber(text);
}

void emptyCell(grid::GridModel& grid, int row, int col)
{
    if (!grid.text(row, col).isEmpty())
        grid.setText(row, col, QString());
}

void emptyZeroCells(grid::GridModel& grid, int row, int col1, int col2)
{
    for (int col = col1; col <= col2; ++col) {
        const QString text = grid.text(row, col);
        if (!text.isEmpty() && modFuction::LeadingNumber(text) == 0)
            grid.setText(row, col, QString());
    }
}

int branchTop(const grid::GridModel& grid, int row)
{
    // A node above holds the row when every node between them (the row included) lies deeper.
    int lowest = grid.isNode(row) ? grid.outlineLevel(row) : INT_MAX;
    int top = row;
    for (int p = row - 1; p >= SheetColumns::FirstDataRow && lowest > 0; --p) {
        if (!grid.isNode(p))
            continue;
        const int level = grid.outlineLevel(p);
        if (level < lowest) {
            top = p;
            lowest = level;
        }
    }
    return top;
}

int BranchTops::find(const grid::GridModel& grid, int row)
{
    if (row < SheetColumns::FirstDataRow || row >= grid.rows())
        return branchTop(grid, row);
    // The branch top is the last node at the lowest level of all nodes from the first data row to
    // the row (the row itself when there is none): the walk up stops at a level-0 node, as nothing
    // lies lower. Kept from the row asked before, the walk stops at that row.
    const quint64 stamp = grid::outlineStamp(grid);
    const bool kept = &grid == m_grid && stamp == m_stamp && m_row <= row;
    const int stop = kept ? m_row : SheetColumns::FirstDataRow - 1;
    int lowest = INT_MAX;
    int node = -1;
    for (int p = row; p > stop && lowest > 0; --p) {
        if (!grid.isNode(p))
            continue;
        const int level = grid.outlineLevel(p);
        if (level < lowest) {
            lowest = level;
            node = p;
        }
    }
    if (kept && m_level < lowest) {
        lowest = m_level;
        node = m_node;
    }
    m_grid = &grid;
    m_stamp = stamp;
    m_row = row;
    m_level = lowest;
    m_node = node;
    return node >= 0 ? node : row;
}

int enclosingNode(const grid::GridModel& grid, int row)
{
    const int limit = grid.isNode(row) ? grid.outlineLevel(row) : INT_MAX;
    if (limit <= 0)
        return -1;  // nothing lies higher than level 0
    for (int p = row - 1; p >= SheetColumns::FirstDataRow; --p)
        if (grid.isNode(p) && grid.outlineLevel(p) < limit)
            return p;
    return -1;
}

NodeGroup nodeGroup(const grid::GridModel& grid, int node)
{
    NodeGroup group;
    group.end = node;
    if (!grid.isNode(node))
        return group;
    const int level = grid.outlineLevel(node);
    int lowest = INT_MAX;
    for (int q = node + 1; q < grid.rows(); ++q) {
        if (grid.isNode(q)) {
            const int l = grid.outlineLevel(q);
            if (l <= level)
                break;
            if (group.firstChild < 0)
                group.firstChild = q;
            // A node of the group is a child when no node before it in the group lies higher.
            if (l <= lowest) {
                group.lastChild = q;
                lowest = l;
            }
        }
        group.end = q;
    }
    return group;
}

}  // namespace pricing
