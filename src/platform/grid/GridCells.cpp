/*
 * Reads and copies cells straight from a grid's storage, so that loops over many cells need no
 * string for each. Single cells are looked up through their row's record and written back with
 * setCellFrom. The copies of whole grids are built in a grid of their own and then moved into the
 * target.
 */
#include "platform/grid/GridCells.h"

#include "platform/grid/GridData.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace grid {

QStringView textView(const GridModel& grid, int row, int col, TextBuffer& buffer)
{
    const GridData& d = GridFileAccess::data(grid);
    // The tests for negatives come first, since size_t(-1) would be a huge index.
    if (row < 0 || size_t(row) >= d.rows.size() || col < 0 || size_t(col) >= d.cols.size())
        return {};
    const CellText cell = cellAt(d, d.rows[size_t(row)], col);
    if (cell == 0)
        return {};
    const qsizetype n = celltext::length(cell);
    // A text kept in the cell (at most 14 units and the writer's scratch after them) or as up to
    // 32 bytes in the store.
    static_assert(sizeof(TextBuffer::units) >= 2 * 14 + 32 && sizeof(TextBuffer::units) / 2 >= 32);
    const bool stored = celltext::inStore(cell);
    const bool wide = stored && (cell & celltext::kStoreWide);
    if (!stored || (!wide && n <= qsizetype(std::size(buffer.units)))) {
        celltext::writeUtf16le(cell, d.texts, reinterpret_cast<unsigned char*>(buffer.units));
        if constexpr (std::endian::native != std::endian::little)
            for (qsizetype i = 0; i < n; ++i)
                buffer.units[i] = qFromLittleEndian(buffer.units[i]);
        return QStringView(buffer.units, n);
    }
    // The upper 32 bits of such a cell are the byte position of its text in the store, so the view
    // points there without a copy.
    if constexpr (std::endian::native == std::endian::little)
        if (wide)
            return QStringView(reinterpret_cast<const char16_t*>(d.texts.data() + (cell >> 32)), n);
    buffer.text = celltext::decode(cell, d.texts);
    return buffer.text;
}

void copyRowCells(GridModel& to, int row, const GridModel& from, int fromRow, const std::pair<int, int>* cols, size_t count)
{
    if (count == 0)
        return;
    // All target cells are checked before d.rows is indexed and before anything is written.
    for (size_t i = 0; i < count; ++i)
        GridFileAccess::checkCell(to, row, cols[i].second);
    GridData& d = GridFileAccess::cellData(to);
    const GridData& source = GridFileAccess::data(from);
    RowRecord& r = d.rows[size_t(row)];
    const bool inside = fromRow >= 0 && fromRow < from.rows();
    int col1 = to.cols(), col2 = -1;
    for (size_t i = 0; i < count; ++i) {
        const auto [fromCol, col] = cols[i];
        // Read anew for each pair: within one row, the pairs (0, 1) and (1, 2) bring the text of
        // column 0 to column 2 as well.
        const CellText cell = inside && fromCol >= 0 && fromCol < from.cols() ? cellAt(source, source.rows[size_t(fromRow)], fromCol)
                                                                              : CellText(0);
        if (cell == 0 && cellAt(d, r, col) == 0)
            continue;  // already empty
        setCellFrom(d, r, col, cell, source.texts);
        col1 = std::min(col1, col);
        col2 = std::max(col2, col);
    }
    // One notification spans all the writes: columns 5 and 2 give 2..5, those between included.
    if (col2 >= 0)
        GridFileAccess::cellsChanged(to, CellRange(row, col1, row, col2));
}

void reserveRowCells(GridModel& grid)
{
    widenRows(GridFileAccess::cellData(grid));
}

void copyWithRowRoom(const GridModel& from, GridModel& to, const std::vector<bool>* rows)
{
    GridModel copy;
    // Built aside, so `to` may be the same grid as `from`.
    copyWidened(GridFileAccess::data(from), GridFileAccess::cellData(copy), rows);
    to = std::move(copy);
}

void copyRowsWithRoom(const GridModel& from, GridModel& to, const std::vector<bool>& keep)
{
    GridModel copy;
    copyWidenedRows(GridFileAccess::data(from), GridFileAccess::cellData(copy), keep);
    to = std::move(copy);
}

}  // namespace grid
