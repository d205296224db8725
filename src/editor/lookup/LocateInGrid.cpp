/*
 * Searches one column of a grid downwards and makes the first matching row current, keeping the
 * current column.
 */
#include "editor/lookup/LocateInGrid.h"

#include "platform/grid/GridModel.h"

namespace modForDE {

int LocateInGrid(const QString& text, grid::GridModel& grid, int col, int mode, int firstRow, int lastRow)
{
    if (text.isEmpty() || col < 0 || col >= grid.cols())
        return -1;
    const int last = std::min(lastRow, grid.rows() - 1);
    for (int r = std::max(firstRow, 0); r <= last; ++r) {
        QString cell = grid.text(r, col);
        // Blanks are removed from the cell only, so a search text containing a blank matches
        // nothing.
        cell.remove(QLatin1Char(' '));
        const bool hit = mode == 1 ? cell.contains(text, Qt::CaseSensitive) : cell.startsWith(text, Qt::CaseSensitive);
        if (hit) {
            grid.setCurrentCell(r, std::max(grid.col(), 0));
            return r;
        }
    }
    return -1;
}

}  // namespace modForDE
