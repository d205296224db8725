#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace grid {
class GridModel;
}

// Copying, cutting and pasting rows of the sheets and of the other-items grid, within one unit
// work and between the unit works open in the program. The copy list is the program's one: a
// copy or a cut replaces it, a paste reads it and leaves it, so the same rows can be pasted again
// and into any editor window.
//
// A norm with conversions of its own (row kind 3) has a conversion file <n>.hs in its unit work's
// working folder (n in its column 48); the rows of that file that are temporary materials point
// into the unit work's Tempcj. The copy list keeps each such row's conversion file as it was when
// copied, with the temporary materials' rows it holds, so a paste never needs the unit work it
// came from: that window may have been closed since. A paste gives the row a new number above
// every number of the target sheet, writes the file under it and carries the temporary materials
// into the target's Tempcj.
namespace editor {

struct RowCommandContext;

// CopyRowInfo: one copied row.
struct CopyRowInfo {
    QStringList Text;   // the texts of columns 1 to n - 1 of a grid of n columns: Text[c - 1] is column c
    QColor backColor;   // given to columns 1 to n - 1 of the pasted row; invalid: none
    // The row's conversion file as it was copied (kind-3 rows whose file was there), else null.
    std::shared_ptr<const grid::GridModel> conversion;

    // The text of column c (1 to n - 1); empty outside.
    QString text(int col) const;
};

// gCopyRows and gsCopyFolder, with what they were copied from.
struct CopyList {
    QList<CopyRowInfo> rows;
    QString folder;      // gsCopyFolder: the working folder of the unit work copied from
    int sourceGrid = 0;  // the grid index copied from: 2, 3 sheets, 4 other items
    int columns = 0;     // its column count n

    bool isEmpty() const { return rows.isEmpty(); }
};

// The program's copy list: empty when the program starts.
CopyList& copyList();

// Messages.
inline constexpr const char* kNothingCopiedText = "无复制内容！";
inline constexpr const char* kSheetRowsOnlyText = "分部分项和措施项目的行只能粘贴到分部分项或措施项目中！";
inline constexpr const char* kOtherItemsOnlyText = "其他项目的行只能粘贴到其他项目中！";
inline constexpr const char* kBillItemsNeedBillModeText = "清单项只能粘贴到清单计价的工程中！";
inline constexpr const char* kCannotPasteHereText = "复制的行不能粘贴到这里！";

// The rows a copy takes, top to bottom: the selected data rows, and with a folded row the rows
// of its group, hidden under it.
std::vector<int> rowsToCopy(const grid::GridModel& grid);

// Fills the copy list with the rows (top to bottom) of a grid of the working folder: the texts of
// columns 1 to the last, the back colour of the grid's current cell for every row, and the
// conversion file of each kind-3 row.
void copyRows(const grid::GridModel& grid, int gridIndex, const QString& workFolder, const std::vector<int>& rows);

// RowCopy: the copy list from the rows a copy takes (rowsToCopy); none selected: the list
// becomes empty. The grid does not change.
void RowCopy(const grid::GridModel& grid, int gridIndex, const QString& workFolder);

// RowCut: removes what a deletion of the selected rows would remove (rowsToRemove: a coded row
// with its whole group) and copies exactly those rows. Refused like a deletion under the bill
// lock ("锁定状态下不允许删除", no snapshot). Snapshot first; a grid left without rows keeps one
// empty row; reprices the sheets and marks the unit work changed. A failure shows its
// description and puts the grid back from its snapshot.
void RowCut(grid::GridModel& grid, int gridIndex, const QString& workFolder, const RowCommandContext& ctx);

// Why the copy list cannot be pasted into a grid (its index, its column count, the target's
// pricing mode): empty when it can. Rows of the sheets go into the sheets of any open unit work,
// bill items only in bill mode; rows of the other-items grid go into the other-items grid.
QString pasteRefusal(const CopyList& list, int gridIndex, int columns, bool normMode);

// RowPaster: the copied rows above the current row (row 1 when there is none; above the item that
// holds the current row when the copied rows lie higher in the outline, so that they take over no
// rows of it), each an outline node of its column-49 level, bill items bold, every row with its
// back colour; kind-3 rows get new conversion numbers and files; a bill item pasted without its
// norms loses its prices (UnitPrice to BaseMachineAmount) as when its last norm is deleted, so
// the repricing leaves it at what it holds. Nothing copied:
// "无复制内容！"; rows that do not fit: the refusal; either without a snapshot. Snapshot first;
// marks the unit work changed, reprices the sheets. A failure shows its description and puts
// the grid, the conversion files and Tempcj back. Returns the number of rows pasted.
int RowPaster(grid::GridModel& grid, int gridIndex, const QString& workFolder, const RowCommandContext& ctx);

// GetMaxOrderNo: the largest conversion number (column 48) of the grid's rows that are not bill
// items, at least 0 on the sub-item sheet and 1000 on the other grids.
long GetMaxOrderNo(const grid::GridModel& grid, int gridIndex);

// The number the conversion file of a newly converted (or pasted) row of a sheet takes: one above
// GetMaxOrderNo, skipping every number that a row of the other sheet holds (sub-item numbers past
// 1000 meet the measures sheet's) and every number whose file <n>.hs is in the working folder
// already (a row taken away by undo and brought back by redo still owns its file).
long NextConversionNumber(const grid::GridModel& grid, int gridIndex, const grid::GridModel* otherSheet,
                          const QString& workFolder);
// The first number from candidate on (at least 1) that is free in that sense.
long nextFreeConversionNumber(long candidate, const grid::GridModel* otherSheet, const QString& workFolder);

// RowPasteHSInfo: copies the conversion file OldHSCode of SendPath to the file NewHSCode of the
// working folder and carries its temporary materials into the folder's Tempcj: a material whose
// code Tempcj holds is pointed at that row, any other is appended. Nothing when the file is
// missing. Throws AppError when a file cannot be read or written.
void RowPasteHSInfo(const QString& SendPath, long OldHSCode, long NewHSCode, const QString& workFolder);

}  // namespace editor
