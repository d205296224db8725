/*
 * Adds, inserts, deletes and moves rows of the editor's grids while keeping outline groups
 * together. The commands save an undo snapshot before their first change and edit the rows inside
 * a batch update. Deletions first widen the chosen rows to whole groups where needed, then ask
 * lockForbids, remove the list and make sure one data row remains; if a step throws,
 * failedDeletion restores the snapshot. RowAdd, RowInsert and RowDelete return true only where
 * they have left the cursor on the code column of one of the two sheets.
 */
#include "editor/commands/RowCommands.h"

#include "editor/commands/SheetContext.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <algorithm>
#include <exception>

namespace editor {
namespace {

constexpr int kOtherItems = EditorGrid::OtherItems;

bool hasCode(const grid::GridModel& grid, int row)
{
    return !grid.text(row, SheetColumns::Code).isEmpty();
}

// Without a sheet context this is false, so the callers then follow the bill-mode rules.
bool isNormMode(const RowCommandContext& ctx)
{
    return ctx.sheet && ctx.sheet->isNormMode();
}

int topLevel(const RowCommandContext& ctx)
{
    return isNormMode(ctx) ? SheetLevel::BaseNormMode : SheetLevel::BaseBillMode;
}

void makeNode(grid::GridModel& grid, int row, int level)
{
    grid.setNode(row, true);
    grid.setOutlineLevel(row, std::max(0, level));
}

// Where a new row of `level` goes after `row`: past the row's own group when the row is at the
// new level or deeper, and past every following node deeper than the new level, so that the new
// row takes over no rows of another item.
int placeAfter(const grid::GridModel& grid, int row, int level)
{
    // With new level 2 and the cursor on row 5 of level 1, the search starts at row 6; if row 6 is
    // a level 3 node whose group ends at 7, the new row goes to 8. Inserted at 6, it would have
    // become the parent of those rows.
    int at = (grid.outlineLevel(row) >= level ? groupLast(grid, row) : row) + 1;
    while (at < grid.rows() && grid.isNode(at) && grid.outlineLevel(at) > level)
        at = groupLast(grid, at) + 1;
    return at;
}

// Has to run before the first change, since RollBack returns to the state saved here.
void snapshot(const RowCommandContext& ctx)
{
    if (ctx.SaveUndoInfo)
        ctx.SaveUndoInfo();
}

// Only the two sheets are repriced; for other grids the call does nothing.
void reprice(const RowCommandContext& ctx, int gridIndex)
{
    if (ctx.sheet && ctx.sheet->TotalPrice && isSheet(gridIndex))
        ctx.sheet->TotalPrice(gridIndex);
}

void renumber(grid::GridModel& grid, int gridIndex, const RowCommandContext& ctx)
{
    if (isSheet(gridIndex) && ctx.sheet)
        RefreshXH(grid, ctx.sheet->pricingMode);
}

// A deletion that failed half-way: the sheet back from its snapshot, and the message.
void failedDeletion(bool snapshotTaken, const RowCommandContext& ctx)
{
    // If the snapshot itself failed, a rollback would not lead back to the state before this
    // deletion.
    if (snapshotTaken && ctx.RollBack) {
        try {
            // A failing rollback is swallowed so that the user still gets the message below.
            ctx.RollBack();
        } catch (const std::exception&) {
        }
    }
    ui::MsgBox(QString::fromUtf8(kDeleteFailedText), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void refuseLocked()
{
    ui::MsgBox(QString::fromUtf8(kLockedDeleteText), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

// Moves rows first..last so that they start at `to` (a row before `first`), or end at `to` (a
// row after `last`); everything of a row goes with it.
void moveBlock(grid::GridModel& grid, int first, int last, int to)
{
    const int count = last - first + 1;
    if (to < first) {
        // Going up, the rows still to be moved keep their places: rows 7 and 8 to row 4 are the
        // moves 7 to 4, then 8 to 5.
        for (int i = 0; i < count; ++i)
            grid.moveRow(first + i, to + i);
    } else {
        // Going down, the rest of the block slides up after each move, so its next row is at
        // `first` again. Rows 4 and 5 to row 8: both moves are 4 to 8, and the block ends in rows
        // 7 and 8 in its old order.
        for (int i = 0; i < count; ++i)
            grid.moveRow(first, to);
    }
}

}  // namespace

bool isSheet(int gridIndex)
{
    return gridIndex == EditorGrid::SubItems || gridIndex == EditorGrid::Measures;
}

std::vector<int> selectedDataRows(const grid::GridModel& grid)
{
    std::vector<int> rows;
    for (int row : grid.selectedRows())
        if (row >= SheetColumns::FirstDataRow && row < grid.rows())
            rows.push_back(row);
    return rows;
}

int groupLast(const grid::GridModel& grid, int row)
{
    if (!grid.isNode(row))
        return row;
    // Never less than the row itself, so loops up to the group's last row cover at least that row.
    return std::max(row, grid.groupEnd(row));
}

// Widens the chosen rows, which must be in ascending order, to the rows that really go. A row with
// a code or a collapsed node takes its group along; an open node without a code, such as a title,
// goes alone and leaves its rows in place.
std::vector<int> rowsToRemove(const grid::GridModel& grid, const std::vector<int>& rows)
{
    std::vector<int> result;
    int covered = -1;
    for (int row : rows) {
        // Already taken with a group: for 4, 5 and 9, where row 4's group ends at 6, the result is
        // 4, 5, 6, 9 without a second 5.
        if (row <= covered)
            continue;
        const bool group = hasCode(grid, row) || (grid.isNode(row) && grid.isCollapsed(row));
        const int last = group ? groupLast(grid, row) : row;
        for (int r = row; r <= last; ++r)
            result.push_back(r);
        covered = last;
    }
    return result;
}

// Expects ascending rows without duplicates, as rowsToRemove gives them. For 4, 5, 6, 9 it removes
// row 9 first and then three rows from 4.
void removeRowList(grid::GridModel& grid, const std::vector<int>& rows)
{
    // From the bottom up, so the rows above keep their numbers; each run at once.
    size_t end = rows.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        grid.removeRows(rows[begin], int(end - begin));
        end = begin;
    }
}

// Expects the widened list, so that a bill inside a removed group counts too. One bill row with a
// code refuses the whole deletion; norm rows under a locked bill can still go.
bool lockForbids(const grid::GridModel& grid, int gridIndex, const std::vector<int>& rows,
                 const RowCommandContext& ctx)
{
    if (isNormMode(ctx) || !isSheet(gridIndex) || !ctx.billLocked)
        return false;
    return std::any_of(rows.begin(), rows.end(), [&](int row) {
        return rowLevel(grid, row) == SheetLevel::Bill && hasCode(grid, row);
    });
}

// A grid emptied down to its header rows gets one empty row back, so the cursor has a data row to
// stand on. Only in the two sheets does it become an outline node.
void keepOneRow(grid::GridModel& grid, int gridIndex, const RowCommandContext& ctx)
{
    if (grid.rows() > SheetColumns::FirstDataRow)
        return;
    const int row = grid.rows();
    grid.insertRows(row, 1);
    if (isSheet(gridIndex))
        makeNode(grid, row, topLevel(ctx));
}

// Sets all three flags to -1; without a sheet context or record there is nothing to mark.
void markUnitWorkChanged(const RowCommandContext& ctx)
{
    PrjWindowInfo* record = ctx.sheet ? ctx.sheet->record : nullptr;
    if (!record)
        return;
    record->NeedAnalyse = -1;
    record->NeedCollect = -1;
    record->NeedSave = -1;
}

// ---- adding and inserting ----

bool RowAdd(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx)
{
    const int r = grid.row();
    const bool hasRow = r >= SheetColumns::FirstDataRow;
    const QColor back = hasRow ? grid.cellBackColor(r, grid.col()) : QColor();
    snapshot(ctx);

    if (isSheet(SendTabindex)) {
        const int level = hasRow ? grid.outlineLevel(r) : topLevel(ctx);
        // The new row is a sibling of the current one and goes below that row's whole group, not
        // between it and its children.
        const int at = hasRow ? placeAfter(grid, r, level) : grid.rows();
        grid::GridModel::BatchUpdate batch(grid);
        grid.insertRows(at, 1);
        if (hasRow && level != 0)
            grid.setText(at, SheetColumns::RowSystem, grid.text(r, SheetColumns::RowSystem));
        makeNode(grid, at, level);
        if (grid.cols() > 1)
            grid.setBackColor(grid::CellRange(at, 1, at, grid.cols() - 1), back);
        grid.setCurrentCell(at, std::min(SheetColumns::Code, grid.cols() - 1));
        return true;
    }
    // In this grid the row goes directly below the current one whatever its group, the cursor
    // stays, and the result is false.
    if (SendTabindex == kOtherItems) {
        const int level = hasRow ? grid.outlineLevel(r) : 0;
        const int at = hasRow ? r + 1 : grid.rows();
        grid.insertRows(at, 1);
        makeNode(grid, at, level);
    }
    return false;
}

bool RowInsert(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx)
{
    snapshot(ctx);
    const int current = grid.row();
    const int r = current >= SheetColumns::FirstDataRow ? current : SheetColumns::FirstDataRow;
    // Read before the insertion, because afterwards row r is the new, empty one.
    const int level = grid.outlineLevel(r);
    const int at = std::min(r, grid.rows());

    if (isSheet(SendTabindex)) {
        grid.insertRows(at, 1);
        // The new row takes the level of the row it pushes down; at the first data row it takes
        // the top level of the pricing mode instead.
        makeNode(grid, at, at >= SheetColumns::FirstDataRow + 1 ? level : topLevel(ctx));
        grid.setCurrentCell(at, std::min(SheetColumns::Code, grid.cols() - 1));
        return true;
    }
    if (SendTabindex == kOtherItems) {
        grid.insertRows(at, 1);
        makeNode(grid, at, level);
    }
    return false;
}

// ---- deleting ----

bool RowDelete(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx)
{
    const int r = grid.row();
    const std::vector<int> selected = selectedDataRows(grid);
    // Two or more selected data rows are deleted as a selection; otherwise the cursor row counts,
    // even if a different single row is selected.
    const bool several = selected.size() > 1;
    std::vector<int> rows;
    if (several)
        rows = rowsToRemove(grid, selected);
    else if (r >= SheetColumns::FirstDataRow)
        rows = rowsToRemove(grid, {r});
    // Asked before the snapshot, so a refused deletion leaves no undo step behind.
    if (lockForbids(grid, SendTabindex, rows, ctx)) {
        refuseLocked();
        return false;
    }

    bool snapshotTaken = false;
    try {
        snapshot(ctx);
        snapshotTaken = true;
        // The cursor must be on a data row even when several rows are selected.
        if (r < SheetColumns::FirstDataRow)
            return false;
        const bool sheet = isSheet(SendTabindex);
        if (!sheet && SendTabindex != kOtherItems)
            return false;
        {
            grid::GridModel::BatchUpdate batch(grid);
            // The first norm of a bill item leaves the bill item without its prices until the
            // repricing below fills them from the norms that remain.
            if (!several && sheet && !isNormMode(ctx) && r > SheetColumns::FirstDataRow
                && rowLevel(grid, r) == SheetLevel::Norm && rowLevel(grid, r - 1) == SheetLevel::Bill) {
                // Relies on the price columns lying side by side from UnitPrice to
                // BaseMachineAmount.
                for (int col = SheetColumns::UnitPrice; col <= SheetColumns::BaseMachineAmount; ++col)
                    grid.setText(r - 1, col, QString());
            }
            removeRowList(grid, rows);
            keepOneRow(grid, SendTabindex, ctx);
            renumber(grid, SendTabindex, ctx);
            // The cursor stays at the same position, or on the new last row: with rows 8 and 9 of
            // a ten-row grid gone, it moves from 8 to 7.
            const int row = std::min(r, grid.rows() - 1);
            grid.setCurrentCell(row, std::max(0, std::min(grid.col(), grid.cols() - 1)));
        }
        // Placed after the batch has closed, with rows removed and numbered, so prices are formed
        // from the remaining rows.
        reprice(ctx, SendTabindex);
        markUnitWorkChanged(ctx);
        if (sheet && r > SheetColumns::FirstDataRow) {
            grid.setCurrentCell(grid.row(), std::min(SheetColumns::Code, grid.cols() - 1));
            return true;
        }
        return false;
    } catch (const std::exception&) {
        failedDeletion(snapshotTaken, ctx);
        return false;
    }
}

void RowDeleteNull(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx)
{
    bool snapshotTaken = false;
    try {
        snapshot(ctx);
        snapshotTaken = true;
        if (isSheet(SendTabindex) && grid.rows() > SheetColumns::FirstDataRow + 1) {
            std::vector<int> rows;
            // Starts one past the first data row, which is kept even when empty, so the sheet
            // cannot lose its last row. A row goes when both code and name are empty, whatever its
            // other cells hold; an unnamed title goes as well.
            for (int row = SheetColumns::FirstDataRow + 1; row < grid.rows(); ++row)
                if (grid.text(row, SheetColumns::Code).isEmpty() && grid.text(row, SheetColumns::Name).isEmpty())
                    rows.push_back(row);
            grid::GridModel::BatchUpdate batch(grid);
            removeRowList(grid, rows);
        }
        markUnitWorkChanged(ctx);
    } catch (const std::exception&) {
        failedDeletion(snapshotTaken, ctx);
    }
}

// ---- grid row commands ----

void AddGridRow(grid::GridModel& grid, int SendRow, int SendKind, const RowCommandContext& ctx)
{
    if (SendRow < SheetColumns::FirstDataRow || SendRow >= grid.rows())
        return;
    // The added rows are a step of their own: an undo right after takes them back, not the step
    // before them.
    snapshot(ctx);
    grid::GridModel::BatchUpdate batch(grid);
    // This kind puts two plain rows above SendRow and sets neither level nor cursor.
    if (SendKind == kAddTwoRows) {
        grid.insertRows(SendRow, 2);
    } else {
        // On a norm the new row follows that norm's group; on a shallower row such as a bill it
        // comes directly below, ahead of the norms already there.
        const int at = placeAfter(grid, SendRow, SheetLevel::Norm);
        grid.insertRows(at, 1);
        grid.setCurrentCell(at, std::max(0, grid.col()));
        makeNode(grid, at, SheetLevel::Norm);
    }
    if (ctx.sheet)
        RefreshXH(grid, ctx.sheet->pricingMode);
}

void DelGridRow(grid::GridModel& grid, int SendIndex, int SendRow, const RowCommandContext& ctx)
{
    if (SendRow < SheetColumns::FirstDataRow || SendRow >= grid.rows())
        return;
    std::vector<int> rows;
    // Takes the whole group in every case, unlike RowDelete, which removes an open row without a
    // code alone.
    for (int row = SendRow; row <= groupLast(grid, SendRow); ++row)
        rows.push_back(row);
    if (lockForbids(grid, SendIndex, rows, ctx)) {
        refuseLocked();
        return;
    }
    bool snapshotTaken = false;
    try {
        snapshot(ctx);
        snapshotTaken = true;
        {
            grid::GridModel::BatchUpdate batch(grid);
            removeRowList(grid, rows);
            keepOneRow(grid, isSheet(SendIndex) ? SendIndex : kOtherItems, ctx);
            if (ctx.sheet)
                RefreshXH(grid, ctx.sheet->pricingMode);
        }
        reprice(ctx, SendIndex);
        markUnitWorkChanged(ctx);
    } catch (const std::exception&) {
        failedDeletion(snapshotTaken, ctx);
    }
}

// Swaps a row and its group with the neighbouring group of the same level: SendKind 1 moves up,
// any other value down. Returns false, with nothing changed, when there is no such neighbour under
// the same parent.
bool MoveRow(grid::GridModel& grid, int SendRow, int SendKind, const RowCommandContext& ctx)
{
    if (SendRow < SheetColumns::FirstDataRow || SendRow >= grid.rows())
        return false;
    const int level = grid.outlineLevel(SendRow);
    const int last = groupLast(grid, SendRow);
    int first = -1;  // where the moved rows begin afterwards
    int to = -1;
    if (SendKind == 1) {
        int above = SendRow - 1;
        // Steps over the rows inside the group above: from row 8 at level 2 past rows 7 and 6 at
        // level 3 to row 5 at level 2. Stopping on a shallower row means this row is already the
        // first of its parent.
        while (above >= SheetColumns::FirstDataRow && grid.outlineLevel(above) > level)
            --above;
        if (above < SheetColumns::FirstDataRow || grid.outlineLevel(above) != level)
            return false;
        to = above;
        first = above;
    } else {
        const int next = last + 1;
        if (next >= grid.rows() || grid.outlineLevel(next) != level)
            return false;
        to = groupLast(grid, next);
        // The block moves down by the length of the group it passes: rows 5 to 6 past rows 7 to 9
        // give 5 + (9 - 6) = 8, so it ends in rows 8 and 9.
        first = SendRow + (to - last);
    }
    // Taken only once the move is known to be possible, so a refused move adds no undo step.
    snapshot(ctx);
    const int col = grid.col();
    {
        grid::GridModel::BatchUpdate batch(grid);
        moveBlock(grid, SendRow, last, to);
        if (ctx.sheet)
            RefreshXH(grid, ctx.sheet->pricingMode);
        grid.setCurrentCell(first, std::max(0, std::min(col, grid.cols() - 1)));
    }
    markUnitWorkChanged(ctx);
    return true;
}

}  // namespace editor
