#include "editor/sheets/EntryCells.h"

#include <algorithm>
#include <iterator>

#include "foundation/NumberText.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

namespace editor::cells {

double number(const grid::GridModel& grid, int row, int col)
{
    return modFuction::LeadingNumber(grid.text(row, col));
}

QString plain(double value)
{
    return modFuction::PlainNumber(value);
}

QString format(double value, const QString& pattern)
{
    return modFuction::FormatNumber(value, pattern);
}

void RowWrite::set(int col, const QString& text)
{
    m_cells.emplace_back(col, text);
}

void RowWrite::clear(int from, int to)
{
    for (int col = from; col <= to; ++col)
        m_cells.emplace_back(col, QString());
}

QString RowWrite::text(const grid::GridModel& grid, int row, int col) const
{
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it)
        if (it->first == col)
            return it->second;
    return grid.text(row, col);
}

void RowWrite::apply(grid::GridModel& grid, int row) const
{
    if (rowData)
        grid.setRowData(row, *rowData);
    // The row's cells in one write: no look-up of the row and no word to the views per cell.
    const bool allInGrid = std::all_of(m_cells.begin(), m_cells.end(), [&](const auto& c) { return c.first < grid.cols(); });
    if (allInGrid) {
        grid.setRowTexts(row, m_cells.data(), m_cells.size());
    } else {
        std::vector<std::pair<int, QString>> inGrid;
        std::copy_if(m_cells.begin(), m_cells.end(), std::back_inserter(inGrid),
                     [&](const auto& c) { return c.first < grid.cols(); });
        grid.setRowTexts(row, inGrid.data(), inGrid.size());
    }
    if (level) {
        grid.setNode(row, true);
        grid.setOutlineLevel(row, *level);
    }
    const int last = grid.cols() - 1;
    if (backColor && last >= 1)
        grid.setBackColor(grid::CellRange(row, 1, row, last), *backColor);
    if (bold && last >= 0)
        grid.setBold(grid::CellRange(row, 0, row, last), *bold);
}

void widenToFit(grid::GridModel& grid, int col, const QString& text)
{
    // Twips of the sheet's 9-point font: a Chinese character about 180, any other about 105;
    // the extra space of the grid's own fit is 100.
    int width = 100;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 180 : 105;
    if (width > grid.colWidth(col))
        grid.setColWidth(col, width);
}

InsertedRow::~InsertedRow()
{
    if (m_row < 0 || m_kept)
        return;
    m_grid.removeRows(m_row);
    if (m_previous >= 0 && m_previous < m_grid.rows())
        m_grid.setCurrentCell(m_previous, std::min(std::max(m_grid.col(), 0), m_grid.cols() - 1));
}

int rowAfterBillItems(const grid::GridModel& grid, int billRow)
{
    const int last = grid.lastChild(billRow);
    if (last < 0)
        return -1;
    int position = last + 1;
    while (position < grid.rows() && grid.isNode(position) && grid.outlineLevel(position) > grid.outlineLevel(last))
        ++position;
    return position;
}

}  // namespace editor::cells
