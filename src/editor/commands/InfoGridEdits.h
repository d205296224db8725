#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "editor/commands/CellEditHooks.h"
#include "editor/sheets/UnitWorkPages.h"

struct PrjWindowInfo;
namespace grid {
class GridModel;
}

// Editing the information grid of an open unit work (vsfEdit(1)): which cells may be edited, the
// list each item offers, what a choice from a list does to the rest of the unit work, the keys of
// its cell editor, and the renames of the project, single works and unit work (rows 3 to 5),
// which move or rename the unit work's files while it is open. Headless: the editor window
// routes the grid's events here and fills the hooks.
namespace editor {

// The messages of the renames.
inline const QString kProjectNameNeeded = QStringLiteral("只有当单项工程名称为空时，项目名称才能设置为空！");
inline const QString kSingleWorksNeedsProject = QStringLiteral("只有当项目名称不为空时，才能设置单项工程名称！");
inline const QString kSameNameExists = QStringLiteral("同名文件已经存在，请重新命名！");
// A rename that could not be completed: %1 what could not be done. Nothing was changed.
inline const QString kRenameFailed = QStringLiteral("%1，名称未改。");

struct InfoEditHooks {
    // Row 25: the unit display chosen (1 base units, 0 norm units): quantities re-derived and
    // sheets repriced.
    Seam<void(int sendKind)> ChangeUnitDisplay;
    // The pages saved at once (SaveDWFile of the work folder).
    Seam<void()> SaveDWFile;
    // Bill mode, rows 28 and 29: the fee classes applied again without a dialog, with the fee
    // dialog's presets (each counted from 0).
    Seam<void(long dwKind, long zyKind, long gcKind)> ApplyFeeClasses;
    // Row 13's button: the compilation notes; row 32's: the region dialog with the region code.
    Seam<void()> OpenBZSMDoc;
    Seam<void(const QString& regionCode)> ShowRegionDialog;
};

// What a rename did.
enum class RenameOutcome {
    Unchanged,  // nothing to do (same name, a row without renames)
    Refused,    // refused with or without a message; the cell shows the old name
    Moved,      // the files moved, the record and the cell follow
    Failed,     // a step failed: files, record and cell as they were, and the user was told
};

// Rows 3 (project), 4 (single works) and 5 (unit work) after an edit of column 2. All or
// nothing: a failure half-way puts back what was done and says why. On Moved, oldPath and newPath
// (when given) receive the unit-work file's place before and after.
RenameOutcome RenameFromInfoRow(grid::GridModel& info, int row, PrjWindowInfo& record, const ProjectRootFolders& roots,
                                QString* oldPath = nullptr, QString* newPath = nullptr);

// Whether an edit may start in a cell: column 2 of an item row; rows 3 and 4 only for a unit work
// that lies under a project root.
bool InfoEditAllowed(const grid::GridModel& info, int row, int col, const PrjWindowInfo& record,
                     const ProjectRootFolders& roots);

// SetInfoList: the list of column 2 for an item row of an edit kind; nullopt where the list stays
// as it is (a date, kinds above 10, a fee list whose database cannot be opened, which is told).
// userInfoFile: the typical values (UserData/userinfo).
std::optional<QString> SetInfoList(const grid::GridModel& info, int row, int kind, const QString& userInfoFile);

// The position (from 0) of a value in a list of the grid's list syntax; -1 when not in it.
int InfoListPosition(const QString& list, const QString& value);

// A value chosen from the list of row 25 to 31 at position (from 0).
void InfoListClosed(grid::GridModel& info, int row, int position, PrjWindowInfo& record, const InfoEditHooks& hooks);

// A character typed into the cell editor of a row: false when it is dropped (names of rows 0 to
// 5 take only characters allowed in file names).
bool InfoKeyAllowed(int row, QChar ch);

// The content of a cell changed: the building area marks the summary for collecting.
void InfoCellChanged(int row, int col, PrjWindowInfo& record);

// The button of a cell pressed.
void InfoButtonClicked(const grid::GridModel& info, int row, int col, const InfoEditHooks& hooks);

// The edit kind of a date item: typed in the short date form, today's date offered.
inline constexpr int kInfoDateKind = 2;

// ---- through the information grid's own routines (storage) ----
// The file of typical values, UserData/userinfo.
QString UserInfoFile();
// The dependent rows after row 26 or 27 changed, with the editor's sources.
void RefreshInfoRow(grid::GridModel& info, int row);
// Rows 25 to 31 take the position (from 1) as their code; rows 26 and 27 refresh what follows.
void ApplyInfoPick(grid::GridModel& info, int row, int position);
QStringList InfoSpecialtyNames();
QStringList InfoNormSystemNames(long specialtyCode);
// Throws when the norm system's database cannot be opened.
QStringList InfoFeeListNames(const grid::GridModel& info, int listId);

}  // namespace editor
