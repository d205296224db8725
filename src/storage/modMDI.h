#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/UnitWorkFile.h"

class QMdiArea;
class QWidget;
struct PrjWindowInfo;

namespace grid {
class GridModel;
}

// The open-window table's procedures, and the file and folder helpers that project storage and
// the rest of the program use. Paths use "/" and carry no trailing separator; `owner` is the
// window that owns any box a helper shows (nullptr: the main window).
namespace modMDI {

// ---- editor windows ------------------------------------------------------------------------

// Makes the editor window of a slot; the window class must not show itself. The editor's window
// class registers its own factory; until then a small stand-in window is made.
using EditorFactory = std::function<QWidget*(int slot)>;
void setEditorFactory(EditorFactory factory);
// The main window's MDI area that editor windows open in (nullptr: they open as top-level
// windows, as in tests).
void setEditorHost(QMdiArea* area);
QMdiArea* editorHost();
// Called with every editor window that opens, to add its button to the main window's band.
void setWindowBandHook(std::function<void(QWidget*)> hook);

// Makes a window for a slot through the factory and gives it its tag (not shown).
QWidget* makeEditorWindow(int slot);
// The property that holds an editor window's slot number as text.
inline constexpr const char* kTagProperty = "Tag";
// The slot number in a window's tag (the leading number of the text); 0 for no window or tag.
int slotOfWindow(const QWidget* window);
// The slot of the host's active child window; 0 when no child window is active.
int activeEditorSlot();

// ---- slots ---------------------------------------------------------------------------------

// CurPrjInfo afresh: every text empty, every number 0, the date now, the slot state -1 (free).
void ClearCurPrjInfo();
// Empties the record of a slot that is already marked free; a slot in use is left alone.
void ClearPrjWindowInfo(int index);
// The first free slot, or the number of slots + 1 when none is free; 1 before the first editor
// window opened. Reserves nothing.
int GetNextFreeIndex();
// Deletes <PrjPath>/<slot> with its content when it exists, then creates it again, empty.
void ResetSlotFolder(int slot, QWidget* owner = nullptr);
// Takes the first free slot (or a new one), copies CurPrjInfo into it with the slot, working
// and Undo folders set (the last two created), makes the editor window with the slot as its tag,
// shows it and hands it to the window band. Nothing happens when no slot can be taken.
// A folder that cannot be created throws AppError.
void OpenEditWindow();
// Copies the information values of an information grid into a record (rows 2 to 5, 7 to 12, 15
// to 18, 20 to 23 and 25 to 32; see PrjWindowInfo).
void LoadPrjInfo(PrjWindowInfo& record, const grid::GridModel& grid);
// True when a slot in use holds the unit-work file at the path (case ignored). With closeIt the
// editor window of that slot is closed first, which runs its own closing steps.
bool IsPrjOpen(const QString& filePath, bool closeIt);
// The slot in use that holds the unit-work file at the path (case ignored), -1 when none; with
// closeIt -1 its editor window is closed.
int ClosePrjWindow(const QString& filePath, int closeIt);
// Marks a slot free and empties it: the editor window's last step when it closes.
void releaseSlot(int slot);

// ---- files and folders ---------------------------------------------------------------------

inline constexpr int kFileKind = -1;   // the `kind` of a file
inline constexpr int kFolderKind = 0;  // any other kind is a folder

// Kind -1: deletes the file at the path when there is one. Any other kind: deletes the folder
// with everything in it (a trailing separator ignored, a missing folder no error). A file that
// cannot be deleted is reported in a box; the call returns normally either way.
void DeleteFileOrFolder(int kind, const QString& path, QWidget* owner = nullptr);
// Creates every missing folder of the path. False, creating nothing, for an empty path or one
// without a separator. A folder that cannot be made throws AppError.
bool MakeFolders(const QString& path);
// As MakeFolders, and every folder made here gets an empty marker file MVPJ.tag, which makes
// it a project or single-works folder of the project tree.
bool MakePrjFolders(const QString& path);
// Renames or moves a file or folder; a file or folder already at the new path is replaced
// (never one that contains the old path or lies inside it). Across file systems the tree is
// copied and the old one deleted. Nothing happens for an empty path, equal paths or nothing at
// the old path; failures are not reported.
void RenameFileOrFolder(const QString& oldPath, const QString& newPath, QWidget* owner = nullptr);
// Kind -1: copies a file (the target's missing folders are created, an existing target is
// replaced only once the copy is complete). Other kinds: copies a folder tree to the target
// path, which names the copy. Failures are shown in a box and go no further.
void CopyFileOrFolder(int kind, const QString& source, const QString& target, QWidget* owner = nullptr);
// Empties this run's scratch folder (storage::MVempPath), making it when missing.
void ResetTempFolder(QWidget* owner = nullptr);
// Opens the folder in the desktop's file manager.
void OpenInExplorer(const QString& folder);

// ---- unit-work files -----------------------------------------------------------------------

// Packs the listed folders and files into the unit-work file `target` with the tag as its
// UnitWorkTag, creating the target's missing folders (each with an MVPJ.tag marker). With
// deleteSources the sources are deleted once the file is written. False when a source exists
// neither as a file nor as a folder, or when packing fails (shown in a box captioned
// "ZipOneFile"); the previous target file is then untouched. Appends its steps to SaveLog.
bool ZipOneFile(const QStringList& sources, const QString& target, bool deleteSources, QWidget* owner,
                const QString& tag);
// Unpacks a .ZQWJ/.ZDWJ file through a folder of its own in this run's UnZip folder (removed
// afterwards) into the target folder: <target>/<name>/ with the
// pages and <target>/<name>.MVQ (or .MVD) beside it, <name> being the file's name without its
// extension. False at once, showing nothing, for a missing file or another extension. A damaged
// file asks whether to restore it from a backup and, on OK, shows the backup browser for it;
// the result is then true only when the restored file could be unpacked.
bool OpenPrjFile(const QString& filePath, const QString& targetFolder, QWidget* owner = nullptr);
// OpenPrjFile that tells nothing but the damaged file's question: the outcome goes back to the
// caller. NotFound for a missing file or another extension; Failed, with the cause, when the file
// is sound but could not be written out (no room, no right to write, a file-size limit); Damaged
// when it is damaged and was not restored (no message: the question was the telling). With
// `pages`, only those pages of the unit work are written out (no other file or folder, no
// information file): for a reader of a few of them; the whole file is checked all the same.
UnitWorkFile::Result UnpackPrjFile(const QString& filePath, const QString& targetFolder, QWidget* owner = nullptr,
                                   const QStringList& pages = {});

// ---- project index ---------------------------------------------------------------------------

// Clears the grid and lays it out as the project index: one fixed caption row, no fixed column,
// 42 columns with their captions, the outline in column 0, editable; columns 0, 7, 8, 11 and 33
// shown, every other one hidden with width 0.
void InitPrjIndexGrid(grid::GridModel& grid);

// The question asked for a unit-work file that cannot be unpacked, and its caption.
inline const QString kRestoreQuestion = QStringLiteral("工程文件发生异常无法正常打开，要从备份中还原吗？");
inline const QString kRestoreCaption = QStringLiteral("文件打开失败");
// The marker file of project and single-works folders.
inline const QString kFolderMarker = QStringLiteral("MVPJ.tag");

}  // namespace modMDI
