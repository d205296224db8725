#pragma once
#include <QString>

namespace grid {
class GridModel;
}

namespace modForDE {

// The first row from firstRow to lastRow (never past the grid's last row) whose text in col,
// with every blank removed, contains text (mode 1) or begins with it (any other mode), compared
// exactly; it becomes the grid's current row. -1, and nothing moves, when the text is empty or no
// row matches. A window puts the row found at the top of its view.
int LocateInGrid(const QString& text, grid::GridModel& grid, int col, int mode, int firstRow, int lastRow);

}  // namespace modForDE
