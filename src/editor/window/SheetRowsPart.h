#pragma once
#include <functional>
#include <QObject>
#include <optional>

class frmEdit;

namespace editor {
class UndoHistory;
struct RowCommandContext;
struct UndoPlace;
}  // namespace editor
namespace grid {
struct EditEvent;
class GridModel;
}

// The editor window's undo and row commands of its sheets (see editor/commands). The undo
// history holds snapshots of the sheet shown on tabs 1 to 3; every change of tab clears it.
// SaveUndoInfo is called before a change: a typed quantity (columns 7 to 9 of the sheets) takes
// its snapshot here as the edit is committed, so the cell-edit handler takes none after it. Its
// public slots are procedures the tab tools and other windows call by name, the main window's
// Undo, Redo, ClearUndoinfo and Row commands among them.
class SheetRowsPart : public QObject {
    Q_OBJECT

public:
    explicit SheetRowsPart(frmEdit& window);

    editor::UndoHistory& undoHistory();

public slots:
    void SaveUndoInfo();
    // The sheet bars' and keys' row commands (SendIndex 2 or 3).
    void AddGridRow(int SendIndex, int SendRow, int SendKind);
    void DelGridRow(int SendIndex, int SendRow);
    void MoveRow(int SendIndex, int SendRow, int SendKind);
    int GetMaxOrderNo();
    // Undo and Redo take the grid index the main window passes and act on the tab shown.
    void Undo(int SendIndex = 0);
    void Redo(int SendIndex = 0);
    void ClearUndoinfo();
    // SendTabindex: the grid index, 2 sub-items, 3 measures, 4 other items; SendKind is not read.
    void RowAdd(int SendTabindex, int SendKind = 0);
    void RowInsert(int SendTabindex, int SendKind = 0);
    void RowDelete(int SendTabindex);
    // The deletion asked for by "-" in the empty code box: code entry goes on with the code
    // editor on the row that took the deleted row's place.
    void RowDeleteWhileEnteringCodes(int SendTabindex);
    void RowDeleteNull(int SendTabindex);
    // The program-wide copy list (editor::copyList).
    void RowCopy(int SendIndex);
    void RowCut(int SendIndex);
    void RowPaster(int SendIndex);

public:
    // The window's steps: the undo snapshots a tab switch or save leaves behind, the code editor
    // opened on a sheet's row, a quantity typed.
    void dropLostUndo();
    // The tab switch: the history of the tab left put aside, that of the tab entered taken up
    // when its sheet is as it was left.
    void parkUndo(int tab);
    void resumeUndo(int tab);
    // Between the two: the sheets put aside that the leaving steps changed lose their history,
    // and what the entering steps recomputed on the others is no edit of them.
    void forgetChangedUndo();
    void acceptRecomputedUndo();
    void openCodeEditor(int gridIndex);
    void onQuantityEdit(int gridIndex, grid::EditEvent* event);
    // Where the cursor of a sheet stands, and the undo tools enabled as the history allows (the
    // code editor's Enter takes its own snapshot).
    editor::UndoPlace placeOf(int gridIndex) const;
    void showUndoStates();

private:
    editor::RowCommandContext rowContext(int gridIndex);
    void showPlace(int gridIndex, const editor::UndoPlace& place);
    void tabUndo(int tab, const std::function<void(int gridIndex)>& step);
    std::function<const grid::GridModel*(int key)> parkedSheets() const;
    void afterUndoStep(int index, const std::optional<editor::UndoPlace>& place);

    frmEdit& m_window;
};
