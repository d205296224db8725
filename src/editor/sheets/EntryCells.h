#pragma once
#include <QColor>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <concepts>
#include <optional>
#include <vector>

#include "foundation/CheckedNumber.h"

namespace grid {
class GridModel;
}

// Small helpers of the entry code: reading cells as numbers, number texts, and a row's new
// content collected first and written at once.
namespace editor::cells {

// The number a cell's text begins with (0 for none).
double number(const grid::GridModel& grid, int row, int col);

// The whole number a cell's text begins with, cut toward zero, as kind, level, system and ID
// cells are read: 0 for none, and 0 for a number the type cannot hold (a damaged row), which is
// no kind, level, system or record.
template <std::integral T = long>
T whole(const grid::GridModel& grid, int row, int col)
{
    return checked::toIntegerOr<T>(number(grid, row, col), 0);
}

// A number as plain text: up to 15 significant digits, no trailing zeros (2, 0.5, -2, 12.5).
QString plain(double value);
// A number in a display format ("0.00", QuantityFormat, ...).
QString format(double value, const QString& pattern);

// The new content of one sheet row: every change is noted first and written by apply(), which
// cannot fail on a row of the grid. Cells are written in the order they were set.
class RowWrite {
public:
    void set(int col, const QString& text);
    // A number in a display format (as format() writes it) and a whole number (as
    // QString::number writes it), kept without a QString of their own: an import writes a row of
    // numbers for every entry.
    void setNumber(int col, double value, const QString& pattern);
    void setWhole(int col, qint64 value);
    // Empties columns from..to.
    void clear(int from, int to);
    // The text the row will hold in a column (pending, else the grid's).
    QString text(const grid::GridModel& grid, int row, int col) const;

    std::optional<QVariant> rowData;
    std::optional<int> level;          // the row becomes an outline node at this level
    std::optional<QColor> backColor;   // columns 1 to the last
    std::optional<bool> bold;          // columns 0 to the last

    void apply(grid::GridModel& grid, int row) const;

private:
    // A column's text: `text`, or the characters of m_chars from `at` on when `at` is not -1.
    struct Cell {
        int col = 0;
        QString text;
        qsizetype at = -1;
        qsizetype length = 0;
    };
    void setLatin(int col, const char* text, int length);
    // A sheet row's columns and a few rewrites without a heap allocation.
    QVarLengthArray<Cell, 64> m_cells;
    QVarLengthArray<char16_t, 1024> m_chars;
};

// Widens a column so that a text fits (never narrows it).
void widenToFit(grid::GridModel& grid, int col, const QString& text);

// A sheet row inserted for a fill: removed again, and the previous row made current, unless the
// fill kept it. A row of -1 is no row.
class InsertedRow {
public:
    InsertedRow(grid::GridModel& grid, int row, int previousRow) : m_grid(grid), m_row(row), m_previous(previousRow) {}
    ~InsertedRow();
    InsertedRow(const InsertedRow&) = delete;
    InsertedRow& operator=(const InsertedRow&) = delete;
    void keep() { m_kept = true; }

private:
    grid::GridModel& m_grid;
    int m_row;
    int m_previous;
    bool m_kept = false;
};

// The row below a bill item's last item and the rows under that item (its main materials): where
// a new item of the bill goes. -1 when the bill item has no items.
int rowAfterBillItems(const grid::GridModel& grid, int billRow);

}  // namespace editor::cells
