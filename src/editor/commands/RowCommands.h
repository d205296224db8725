#pragma once
#include <functional>
#include <vector>

namespace grid {
class GridModel;
}

// The row commands of the sub-item sheet (grid index 2), the measure sheet (3) and the
// other-items grid (4): adding, inserting, deleting and moving rows, on the grid models. The
// editor window passes the grid and its index, the unit work's values and its undo hooks, and
// opens the in-cell code editor where a command says so.
//
// A row and the rows after it that lie deeper in the outline form its group. A new row never
// lands inside the group of a row above it that is deeper than the new row, and a command that
// removes or moves a coded row takes its whole group with it, so no norm or main material ever
// ends up under another item. Rows go in and out in blocks.
namespace editor {

struct SheetContext;

struct RowCommandContext {
    // The unit work's values, its change flags and the repricing hook (TotalPrice with the grid
    // index: the sheet's rows and sums); must be set.
    const SheetContext* sheet = nullptr;
    // SaveUndoInfo of the window: a snapshot of the sheet as it is now. Throws when the snapshot
    // cannot be taken. Unset: no snapshot.
    std::function<void()> SaveUndoInfo;
    // The sheet back to the snapshot SaveUndoInfo took last, that snapshot forgotten: a command
    // that failed half-way. Unset: nothing.
    std::function<void()> RollBack;
    // The bill lock (column data 3 of the sub-item sheet; it governs both sheets).
    bool billLocked = false;
    // The other sheet of the unit work (measures for the sub-items and back), whose conversion
    // numbers a paste into a sheet must not take. Unset: only the files are checked.
    const grid::GridModel* otherSheet = nullptr;
};

// The grid row kinds of AddGridRow.
inline constexpr int kAddTwoRows = 1;   // tool FBAddRow: two empty rows at the row
inline constexpr int kAddNodeRow = 2;   // keypad plus: one empty norm-level row after it

// The message of a deletion refused by the bill lock, and of a deletion that failed.
inline constexpr const char* kLockedDeleteText = "锁定状态下不允许删除";
inline constexpr const char* kDeleteFailedText = "删除遇到未知错误";

// RowAdd: snapshot, then on the sheets (2, 3) an empty row after the current row and the rows
// deeper than it (a bill item's norms, a norm's main materials), of the current row's level,
// taking the norm system (column 2) of a norm-level row and the back colour of the current cell;
// it becomes current in the code column. No current row: the row goes at the end, at the top
// level. On the other-items grid (4) an empty row after the current row, of its level; the
// current row stays. Returns true when the code editor opens on the new row.
bool RowAdd(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx);

// RowInsert: snapshot, then an empty row above the current row (row 1 when there is none), of
// the current row's level, or of the top level of the pricing mode at row 1. On the sheets it
// becomes current in the code column and the code editor opens (true).
bool RowInsert(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx);

// RowDelete: removes the selected rows, or the current row; a coded row goes with its whole
// group, a row without a code (a title) alone. In bill mode with the bill lock on, a deletion
// from the sheets that would remove any coded bill item is refused with "锁定状态下不允许删除"
// and no snapshot. In bill mode, deleting the first norm of a bill item empties the bill item's
// prices (columns 10 to 36) before the repricing fills them again from the norms that remain. A sheet left without rows gets one empty row at the top level; the
// sheets are renumbered and repriced; the unit work is marked changed. A failure on the way
// shows "删除遇到未知错误" and puts the sheet back from its snapshot. Returns true when the code
// editor opens on the current row.
bool RowDelete(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx);

// RowDeleteNull: snapshot; on the sheets removes every row from the last up to row 2 whose code
// and name are empty (row 1 stays); marks the unit work changed. Failures as RowDelete.
void RowDeleteNull(grid::GridModel& grid, int SendTabindex, const RowCommandContext& ctx);

// The grid row commands act on the sheets (2, 3) only.
// AddGridRow: kind 1 (kAddTwoRows) two empty rows at SendRow, which moves down; any other kind
// one empty norm-level node after SendRow and the rows deeper than norm level, made current.
// Renumbers. Nothing when SendRow is not a data row.
void AddGridRow(grid::GridModel& grid, int SendRow, int SendKind, const RowCommandContext& ctx);

// DelGridRow: as RowDelete on the one row SendRow with its group (a row without a code too):
// the bill lock, the snapshot, one row kept, renumbering, repricing and the change flags.
void DelGridRow(grid::GridModel& grid, int SendIndex, int SendRow, const RowCommandContext& ctx);

// MoveRow: SendKind 1 moves SendRow with its group, row data and formats above the group of the
// previous row of its outline level; any other kind below the group of the next one. Nothing at
// the ends of the sheet, or when a row of a shallower level comes first (another parent).
// Snapshot; renumbers; marks the unit work changed; the moved row stays current. Returns true
// when it moved.
bool MoveRow(grid::GridModel& grid, int SendRow, int SendKind, const RowCommandContext& ctx);

// ---- shared by the row commands and the copy list ----

// The data rows of the grid's list of selected rows, top to bottom.
std::vector<int> selectedDataRows(const grid::GridModel& grid);
// The last row of a row's group: the row and the rows after it that lie deeper in the outline.
int groupLast(const grid::GridModel& grid, int row);
// The rows a removal of `rows` takes, top to bottom: each coded row with its whole group, each
// folded row (its group hidden) with its group, any other row alone.
std::vector<int> rowsToRemove(const grid::GridModel& grid, const std::vector<int>& rows);
// Removes the rows (top to bottom, no repeats), each run of neighbours at once.
void removeRowList(grid::GridModel& grid, const std::vector<int>& rows);
// True when the bill lock forbids removing the rows: bill mode, a sheet, the lock on, and one of
// them a coded bill item.
bool lockForbids(const grid::GridModel& grid, int gridIndex, const std::vector<int>& rows,
                 const RowCommandContext& ctx);
// A sheet or the other-items grid left with no data row gets one empty row (on the sheets an
// outline node of the top level of the pricing mode).
void keepOneRow(grid::GridModel& grid, int gridIndex, const RowCommandContext& ctx);
// Marks the unit work changed: it needs analysing, collecting and saving.
void markUnitWorkChanged(const RowCommandContext& ctx);
// True for the two sheets (grid index 2 or 3).
bool isSheet(int gridIndex);

}  // namespace editor
