/*
 * Reads sheet cells as numbers and puts new rows into a sheet in steps that can be undone. A fill
 * notes its cells in a RowWrite, may read them back through text() before they reach the grid, and
 * then writes them together with apply(). An InsertedRow guards the row being filled: unless
 * keep() is called, its destructor takes the row out again.
 */
#include "editor/sheets/EntryCells.h"

#include <algorithm>
#include <charconv>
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
    m_cells.push_back({col, text});
}

void RowWrite::setLatin(int col, const char* text, int length)
{
    // An offset is stored, not a pointer, because m_chars may move its characters when it grows.
    const qsizetype at = m_chars.size();
    m_chars.resize(at + length);
    for (int i = 0; i < length; ++i)
        m_chars[at + i] = char16_t(static_cast<unsigned char>(text[i]));
    m_cells.push_back({col, QString(), at, length});
}

void RowWrite::setNumber(int col, double value, const QString& pattern)
{
    char text[modFuction::kShortNumberRoom];
    const int n = modFuction::FormatNumberShort(value, pattern, text);
    // A negative length means that the short form gave no text, so the cell takes the QString
    // route.
    if (n < 0)
        set(col, format(value, pattern));
    else
        setLatin(col, text, n);
}

void RowWrite::setWhole(int col, qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    setLatin(col, text, int(end - text));
}

void RowWrite::clear(int from, int to)
{
    // Notes empty texts that override earlier ones, so text() then gives "" and not the grid's old
    // content.
    for (int col = from; col <= to; ++col)
        m_cells.push_back({col, QString()});
}

QString RowWrite::text(const grid::GridModel& grid, int row, int col) const
{
    // Searched from the back so that the latest write wins: after set(3, "a") and set(3, "b") it
    // gives "b".
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it)
        if (it->col == col)
            return it->at < 0 ? it->text : QString(reinterpret_cast<const QChar*>(m_chars.data() + it->at), it->length);
    return grid.text(row, col);
}

void RowWrite::apply(grid::GridModel& grid, int row) const
{
    if (rowData)
        grid.setRowData(row, *rowData);
    // The row's cells in one write: no look-up of the row and no word to the views per cell.
    QVarLengthArray<std::pair<int, QStringView>, 64> cells;
    const int cols = grid.cols();
    // Columns beyond the grid's width are dropped. The views point into this object's own storage
    // and hold only while it is unchanged.
    for (const Cell& c : m_cells)
        if (c.col < cols)
            cells.push_back({c.col, c.at < 0 ? QStringView(c.text) : QStringView(m_chars.data() + c.at, c.length)});
    grid.setRowTexts(row, cells.data(), size_t(cells.size()));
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
    // Two Chinese characters and a digit need 100 + 180 + 180 + 105 = 565.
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
    // m_previous is used after the removal, so it must be a row number that does not count the
    // inserted row. A current column of -1 becomes 0.
    if (m_previous >= 0 && m_previous < m_grid.rows())
        m_grid.setCurrentCell(m_previous, std::min(std::max(m_grid.col(), 0), m_grid.cols() - 1));
}

int rowAfterBillItems(const grid::GridModel& grid, int billRow)
{
    const int last = grid.lastChild(billRow);
    if (last < 0)
        return -1;
    // With the last item at row 8 and its materials at rows 9 and 10, the result is 11.
    int position = last + 1;
    while (position < grid.rows() && grid.isNode(position) && grid.outlineLevel(position) > grid.outlineLevel(last))
        ++position;
    return position;
}

}  // namespace editor::cells
