/*
 * Makes room in a sheet for the rows of an import and puts the end of the sheet back in order
 * afterwards. prepareSheet sets the grid's cursor on the start row; writers then write at the
 * cursor and move it with stepPastNode or stepForwardWithGrowth, so the cursor ties the steps
 * together. Once the rows are written, settleClosingRows, which trimAfterLastNamedRow also calls,
 * moves unused rows below the closing ones. It needs the previewRows given to prepareSheet,
 * because the number of rows added, previewRows + 5, is worked out again and not stored.
 */
#include "imports/core/SheetPreparation.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QColor>

namespace imports {

namespace SC = SheetColumns;

bool sheetHoldsRows(const grid::GridModel& sheet)
{
    for (int r = SC::FirstDataRow; r < sheet.rows(); ++r)
        if (!sheet.text(r, SC::Code).trimmed().isEmpty() || !sheet.text(r, SC::Name).trimmed().isEmpty())
            return true;
    return false;
}

SheetFill askOverwrite()
{
    const ui::Answer a = ui::MsgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::Question, kOverwriteCaption);
    // Every answer but Yes appends, so the question cannot cancel an import.
    return a == ui::Answer::Yes ? SheetFill::Replace : SheetFill::Append;
}

SheetFill askOverwriteIfHoldsRows(const grid::GridModel& sheet)
{
    return sheet.rows() >= 2 && sheetHoldsRows(sheet) ? askOverwrite() : SheetFill::Replace;
}

namespace {

// Sets the outline only. The level column is left unwritten, unlike in makeNode, so a prepared row
// still shows no level text when a writer reaches it.
void makeNodes(grid::GridModel& sheet, int from, int to, int level)
{
    for (int r = from; r <= to; ++r) {
        sheet.setNode(r, true);
        sheet.setOutlineLevel(r, level);
    }
}

// The last row above `below` whose column holds a name; -1 when none has.
int lastNamedRowAbove(const grid::GridModel& grid, int below, int nameColumn)
{
    for (int r = below - 1; r >= SC::FirstDataRow; --r)
        if (nameColumn < grid.cols() && !grid.text(r, nameColumn).trimmed().isEmpty())
            return r;
    return -1;
}

int lastNamedRow(const grid::GridModel& sheet)
{
    return lastNamedRowAbove(sheet, sheet.rows(), SC::Name);
}

// A row without a marker, or a marker column outside the grid, reads as 0, the value
// ClosingMarkers uses for no summary.
int markerOf(const grid::GridModel& grid, int row, const ClosingMarkers& m)
{
    if (m.markerColumn >= 0)
        return m.markerColumn < grid.cols() ? checked::leadingIntegerOr<int>(grid.text(row, m.markerColumn), 0) : 0;
    const QVariant data = grid.rowData(row);
    return data.isValid() && !data.isNull() ? checked::leadingIntegerOr<int>(data.toString(), 0) : 0;
}

// A row nothing was written into: every cell after the row number empty.
bool isRoomRow(const grid::GridModel& grid, int row)
{
    for (int c = 1; c < grid.cols(); ++c)
        if (!grid.text(row, c).isEmpty())
            return false;
    return true;
}

}  // namespace

ClosingMarkers sheetClosingMarkers()
{
    return {SC::Name, SC::RecordId, static_cast<int>(RowMarker::Subtotal), static_cast<int>(RowMarker::Total),
            static_cast<int>(RowMarker::FeeSummary)};
}

int closingRowsStart(const grid::GridModel& grid, const ClosingMarkers& m)
{
    int last = lastNamedRowAbove(grid, grid.rows(), m.nameColumn);
    int start = -1;
    // The test of summary against 0 is needed because markerOf gives 0 for ordinary rows, which
    // would otherwise pass as summary rows. With a subtotal in row 20, a total in 21 and summary
    // rows in 22 and 23, start ends at 22 and last at 21, and the final return gives 20.
    while (m.summary != 0 && last >= SC::FirstDataRow && markerOf(grid, last, m) == m.summary)
        start = last--;
    if (last < SC::FirstDataRow)
        return start;
    const int marker = markerOf(grid, last, m);
    if (marker == m.subtotal)
        return last;
    if (marker != m.total)
        return start;
    return last - 1 >= SC::FirstDataRow && markerOf(grid, last - 1, m) == m.subtotal ? last - 1 : last;
}

void settleClosingRows(grid::GridModel& grid, int previewRows, int level, const ClosingMarkers& markers)
{
    const int closing = closingRowsStart(grid, markers);
    if (closing <= SC::FirstDataRow)
        return;
    int first = closing;
    // The bound lets at most the appended number of rows move. With previewRows 4, nine rows
    // inserted at 12 push the closing rows to 21; if 12 to 14 were written, first stops at 15 and
    // six rows go from above the closing rows to the bottom.
    while (first - 1 >= SC::FirstDataRow && closing - first < previewRows + 5 && isRoomRow(grid, first - 1))
        --first;
    const int room = closing - first;
    if (room == 0)
        return;
    grid.removeRows(first, room);
    const int before = grid.rows();
    grid.setRows(before + room);
    makeNodes(grid, before, grid.rows() - 1, level);
}

int prepareSheet(grid::GridModel& sheet, int previewRows, SheetFill fill, int level)
{
    const int col = sheet.col() >= 0 ? sheet.col() : SC::Code;
    if (sheet.rows() < 2) {
        sheet.setRows(std::max(previewRows, 2));
        sheet.setCurrentCell(1, col);
        return 1;
    }
    if (fill == SheetFill::Replace) {
        // Cutting to the header drops the old data rows; going straight to the new size would keep
        // those that fit into it.
        sheet.setRows(1);
        sheet.setRows(previewRows + 5);
        makeNodes(sheet, 1, sheet.rows() - 1, level);
        sheet.setCurrentCell(1, col);
        return 1;
    }
    int named = -1;
    if (const int closing = closingRowsStart(sheet, sheetClosingMarkers()); closing >= SC::FirstDataRow) {
        // The new rows go above the closing subtotal and total, which go on closing the sheet.
        sheet.insertRows(closing, previewRows + 5);
        makeNodes(sheet, closing, closing + previewRows + 4, level);
        named = lastNamedRowAbove(sheet, closing, SC::Name);
        if (named < 0)
            named = SC::FirstDataRow - 1;
    } else {
        const int oldLast = sheet.rows() - 1;
        sheet.setRows(sheet.rows() + previewRows + 5);
        // The old last row becomes a node too: with 10 rows and previewRows 4 the sheet grows to
        // 19, and rows 9 to 18 become nodes.
        makeNodes(sheet, std::max(oldLast, 1), sheet.rows() - 1, level);
        named = lastNamedRow(sheet);
    }
    int start = named >= 0 ? named + 1 : sheet.row();
    if (start < SC::FirstDataRow)
        start = SC::FirstDataRow;
    sheet.setCurrentCell(start, col);
    return start;
}

void trimAfterLastNamedRow(grid::GridModel& sheet, int previewRows, int level)
{
    // Comes before the cut, because settling moves blank rows to the bottom, where setRows then
    // limits them: with the last name in row 20 the sheet has 30 rows, 21 to 29 being the nine
    // after it.
    settleClosingRows(sheet, previewRows, level);
    const int named = lastNamedRow(sheet);
    if (named < 0)
        return;
    const int before = sheet.rows();
    sheet.setRows(named + 10);
    if (sheet.rows() > before)
        makeNodes(sheet, before, sheet.rows() - 1, level);
}

void MarkReviewRows(grid::GridModel& sheet)
{
    const QColor red(255, 0, 0);
    for (int r = SC::FirstDataRow; r < sheet.rows(); ++r) {
        const QString code = sheet.text(r, SC::Code);
        if (code.isEmpty())
            continue;
        const bool supplementary = sheet.text(r, SC::RowKind).trimmed() == QStringLiteral("9");
        if (code.contains(QLatin1Char('H')) || supplementary)
            sheet.setForeColor(grid::CellRange{r, 1, r, sheet.cols() - 1}, red);
    }
}

// Past the row just written: a main material with more main materials after it under the same
// norm goes past the last of them; every other row goes to the next row.
void stepPastNode(grid::GridModel& g)
{
    int r = g.row();
    // With main materials in rows 5 to 7 and the cursor on 5, r ends at 7 and the cursor goes to
    // 8.
    if (r > 1 && g.outlineLevel(r) == SheetLevel::MainMaterial)
        while (r + 1 < g.rows() && g.isNode(r + 1) && g.outlineLevel(r + 1) == SheetLevel::MainMaterial)
            ++r;
    const int next = std::min(r + 1, g.rows() - 1);
    g.setCurrentCell(next, g.col() >= 0 ? g.col() : SC::Code);
}

// Titles and supplementary rows: a row is added when the cursor stands on the last one.
void stepForwardWithGrowth(grid::GridModel& g, int addedLevel)
{
    const int r = g.row();
    if (r >= g.rows() - 1) {
        g.setRows(g.rows() + 1);
        g.setNode(g.rows() - 1, true);
        g.setOutlineLevel(g.rows() - 1, addedLevel);
    }
    g.setCurrentCell(r + 1, g.col() >= 0 ? g.col() : SC::Code);
}

void makeNode(grid::GridModel& g, int row, int level)
{
    g.setNode(row, true);
    g.setOutlineLevel(row, level);
    g.setText(row, SC::Level, QString::number(level));
}

QString numberText(double value)
{
    // Fifteen significant digits drop binary remainders, so 0.1 + 0.2 gives 0.3. From 1e15 up, and
    // below 0.0001, the text has an exponent.
    return QString::number(value, 'g', 15);
}

}  // namespace imports
