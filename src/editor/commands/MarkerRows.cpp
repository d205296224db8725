/*
 * Puts subtotal, total and title rows into a sheet and rebuilds the menu of part names from which
 * titles are named. The row commands work on the grid's current row, so the cursor must be set
 * before the call. InputXJ and InputBT take the same path: take the row over or push it down,
 * clear it with resetRow, stamp it with writeMarker, and report the change once the batch update
 * has closed. SubtotalThenNextRow and AddPart run these two and then place the cursor for the next
 * entry.
 */
#include "editor/commands/MarkerRows.h"

#include "editor/commands/SheetContext.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace editor {
namespace {

const QString kNoPartTable = QStringLiteral("分部名称库不存在！");

// Reads the marker from the record-ID cell, not from the row data; text without a leading integer
// gives 0.
int markerOf(const grid::GridModel& sheet, int row)
{
    return checked::leadingIntegerOr<int>(sheet.text(row, SheetColumns::RecordId), 0);
}

// Makes row r a fresh marker row: a node at the top item level, every cell from column 1 on empty.
void resetRow(grid::GridModel& sheet, int row, const SheetContext& ctx)
{
    sheet.setNode(row, true);
    sheet.setOutlineLevel(row, ctx.topItemLevel);
    if (sheet.isCollapsed(row))
        sheet.setCollapsed(row, false);
    // The sequence number stays, but the record ID, level and kind are wiped too, so writeMarker
    // has to come after this.
    for (int col = SheetColumns::Sequence + 1; col < sheet.cols(); ++col)
        if (!sheet.text(row, col).isEmpty())
            sheet.setText(row, col, QString());
}

// The marker is stored twice, as row data and as record-ID text, and the two must agree: markerOf
// sees only the text.
void writeMarker(grid::GridModel& sheet, int row, RowMarker marker, SheetRowKind kind, const SheetContext& ctx)
{
    const int value = static_cast<int>(marker);
    sheet.setRowData(row, value);
    sheet.setText(row, SheetColumns::RecordId, QString::number(value));
    sheet.setText(row, SheetColumns::Level, QString::number(ctx.topItemLevel));
    sheet.setText(row, SheetColumns::RowKind, rowKindText(kind));
}

}  // namespace

bool isMarkerRow(const grid::GridModel& sheet, int row)
{
    const int marker = markerOf(sheet, row);
    return marker == static_cast<int>(RowMarker::Title) || marker == static_cast<int>(RowMarker::Subtotal)
           || marker == static_cast<int>(RowMarker::Total);
}

// Only the exact text "0" counts as empty; a cell showing "0.00" makes the row a used one.
bool isBlankRow(const grid::GridModel& sheet, int row)
{
    for (int col = SheetColumns::Sequence + 1; col < sheet.cols(); ++col) {
        if (col == SheetColumns::Level)
            continue;
        const QString text = sheet.text(row, col);
        if (!text.isEmpty() && text != QLatin1String("0"))
            return false;
    }
    return true;
}

int InputXJ(grid::GridModel& sheet, int gridIndex, const SheetContext& ctx)
{
    const int r = sheet.row();
    if (r < 2 || r >= sheet.rows())
        return -1;
    {
        grid::GridModel::BatchUpdate batch(sheet);
        // Only a row that holds nothing of the user's is taken over: a blank row, or an unnamed
        // marker row (a title still waiting for its name). Anything else moves down.
        const bool reuse = sheet.text(r, SheetColumns::Name).isEmpty() && (isBlankRow(sheet, r) || isMarkerRow(sheet, r));
        // The insertion pushes the old row to r + 1, so the clearing below hits the new row and
        // not the user's.
        if (!reuse)
            sheet.insertRows(r);
        resetRow(sheet, r, ctx);
        // The row above decides: after a subtotal in row 5, a call on row 6 writes a total, and
        // one on row 7 a subtotal again, since row 6 is then a total. Both carry the kind
        // Subtotal; only the marker tells them apart.
        const bool total = markerOf(sheet, r - 1) == static_cast<int>(RowMarker::Subtotal);
        writeMarker(sheet, r, total ? RowMarker::Total : RowMarker::Subtotal, SheetRowKind::Subtotal, ctx);
        sheet.setText(r, SheetColumns::Name, total ? TotalName : SubtotalName);
        sheet.setBold(grid::CellRange(r, SheetColumns::Sequence + 1, r, sheet.cols() - 1), true);
    }
    ctx.contentChanged();
    // With batchXJ set, repricing is left to the caller.
    if (!ctx.batchXJ && ctx.TotalPrice)
        ctx.TotalPrice(gridIndex);
    return r;
}

int SubtotalThenNextRow(grid::GridModel& sheet, int gridIndex, const SheetContext& ctx)
{
    // The result is not used; the current row is read again and checked on its own.
    InputXJ(sheet, gridIndex, ctx);
    const int r = sheet.row();
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
        return -1;
    int next = -1;
    if (r == sheet.rows() - 1) {
        // The new row is an empty row of the sheet, like those of a new page.
        grid::GridModel::BatchUpdate batch(sheet);
        sheet.insertRows(sheet.rows());
        next = sheet.rows() - 1;
        sheet.setNode(next, true);
        sheet.setOutlineLevel(next, ctx.topItemLevel);
        ctx.contentChanged();
    } else {
        const std::vector<bool> hidden = sheet.hiddenRows();
        for (int row = r + 1; row < sheet.rows() && next < 0; ++row)
            if (!hidden[static_cast<size_t>(row)])
                next = row;
        // When every row below is hidden, the cursor stays on the current row and that row is
        // returned.
        if (next < 0)
            next = r;
    }
    sheet.setCurrentCell(next, SheetColumns::Code);
    return next;
}

int InputBT(grid::GridModel& sheet, const SheetContext& ctx)
{
    const int r = sheet.row();
    if (r < SheetColumns::FirstDataRow || r >= sheet.rows())
        return -1;
    {
        grid::GridModel::BatchUpdate batch(sheet);
        // A title takes the place of an empty row or of another marker row; a priced, typed or
        // supplementary row moves down under it.
        if (!isBlankRow(sheet, r) && !isMarkerRow(sheet, r))
            sheet.insertRows(r);
        // Also wipes the name of a marker row that is taken over, so the title starts unnamed.
        resetRow(sheet, r, ctx);
        writeMarker(sheet, r, RowMarker::Title, SheetRowKind::Title, ctx);
        // A title is bold in its name cell only, also where it replaces a subtotal.
        sheet.setBold(grid::CellRange(r, SheetColumns::Sequence + 1, r, sheet.cols() - 1), false);
        // Has to follow the clearing of the whole row, which would take the bold off the name
        // again.
        sheet.setBold(grid::CellRange(r, SheetColumns::Name), true);
    }
    ctx.contentChanged();
    return r;
}

// Any exception on the way ends as -1, so the caller needs no handler of its own.
int AddPart(grid::GridModel& sheet, const QString& name, const SheetContext& ctx)
{
    try {
        const int r = InputBT(sheet, ctx);
        if (r < 0)
            return -1;
        sheet.setText(r, SheetColumns::Name, name);
        if (r < sheet.rows() - 1)
            sheet.setCurrentCell(r + 1, SheetColumns::Code);
        return r;
    } catch (const std::exception&) {
        return -1;
    }
}

QList<PartName> ReadPartNames(db::Connection& normSystem)
{
    QList<PartName> parts;
    db::Recordset rs = normSystem.query(QStringLiteral("select * from D_Part"));
    for (; !rs.eof(); rs.moveNext())
        parts.append({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("PartName"))});
    return parts;
}

bool AddmnuPart(ui::CommandBars& bar, const std::function<db::Connection*()>& openMainSystem)
{
    try {
        db::Connection* conn = openMainSystem ? openMainSystem() : nullptr;
        if (!conn || !conn->isOpen())
            throw std::runtime_error("no norm system");
        // The table is read completely before the band is cleared; a failed read therefore leaves
        // the old menu standing.
        const QList<PartName> parts = ReadPartNames(*conn);
        if (!bar.clearBand(kPartMenuBand))
            throw std::runtime_error("no part menu");
        for (int n = 1; n <= parts.size(); ++n) {
            ui::ToolDef tool;
            // The third part gets the key "Part_3" and the ID 1103.
            tool.key = kPartToolPrefix + QLatin1Char('_') + QString::number(n);
            tool.id = kPartToolIdBase + n;
            tool.caption = parts.at(n - 1).code + QStringLiteral(". ") + parts.at(n - 1).name;
            if (!bar.addTool(kPartMenuBand, tool))
                throw std::runtime_error("part tool");
        }
        return true;
    } catch (const std::exception&) {
        ui::Warning(kNoPartTable, ui::kShortTitle);
        return false;
    }
}

QString PartNameOfCaption(const QString& caption)
{
    // A one-character code and ". " fill exactly three characters. With a two-character code the
    // blank is left over and trimmed: "12. X" gives "X". Longer codes would leave part of the
    // prefix in the name.
    return caption.mid(3).trimmed();
}

}  // namespace editor
