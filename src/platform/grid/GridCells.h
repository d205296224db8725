#pragma once
// Cells read and copied without a string of their own, for the loops that go over whole grids.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <utility>
#include <vector>

namespace grid {

class GridModel;

// A cell's text where textView can give it without a string of its own.
struct TextBuffer {
    char16_t units[32];
    QString text;
};

// A cell's text as a view: a text short enough to be kept in the cell, or kept as up to 32 bytes,
// is written into `buffer`; a longer one is read where the grid keeps it (or, kept as bytes, given
// a string in `buffer`). Valid while the buffer lives and the grid is not changed. Outside the
// grid, as GridModel::text, the empty text.
QStringView textView(const GridModel& grid, int row, int col, TextBuffer& buffer);

// Copies cells of row `fromRow` of `from` (the same grid too) into row `row` of `to`, each
// (column there, column here) in turn as setText of the text there would, without reading the
// texts.
void copyRowCells(GridModel& to, int row, const GridModel& from, int fromRow, const std::pair<int, int>* cols, size_t count);

// Gives every row of the grid room for all its columns at once, so that a pass that writes into
// every row does not move each row's cells as it comes to it. The content stays as it is.
void reserveRowCells(GridModel& grid);
// `to` becomes a copy of `from` (as `to = from`) whose rows have that room, in one pass; with
// `rows`, only the rows marked there.
void copyWithRowRoom(const GridModel& from, GridModel& to, const std::vector<bool>* rows = nullptr);
// `to` becomes a copy of the rows of `from` marked in `keep` only, in their order, each with that
// room; no cell is current.
void copyRowsWithRoom(const GridModel& from, GridModel& to, const std::vector<bool>& keep);

}  // namespace grid
