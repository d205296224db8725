#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/fees/FeeFileSheet.h"
#include "editor/fees/FeeRegionTree.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The fee-file manager without its window: the sheet shown (a region's system fee sheet or a
// user fee file), the kind list, the region tree, the cell editor laid over the grid, the check
// view, the copy buffer, and the changed flag that decides when the user is asked to save. The
// window (frmManageFY) and its region pane (frmManageFY_DQ) show this state and pass the user's
// clicks and keys in; every box goes through ui::MsgBox.
namespace fees {

inline const QString kSystemFeeKind = QStringLiteral("SystemFY");
inline const QString kUserFeeKind = QStringLiteral("UserFY");

class FeeFileManager {
public:
    // What the manager takes from outside. Unset members use the program's own: the main
    // database, the norm system's database in the system data folder, the user fee folder of the
    // program folder; an unset askText answers nothing.
    struct Services {
        std::function<db::Connection*()> mainConnection;
        // The database of the norm system at a position of the norm-system table (from 1);
        // throws when it cannot be opened.
        std::function<std::unique_ptr<db::Connection>(int position)> openNormDatabase;
        QString userFeeFolder;
        // The input box: the typed text, or nothing when cancelled.
        std::function<std::optional<QString>(const QString& prompt)> askText;
    };

    // What changed, for the window to show.
    enum class Change { Editor, Tree, Status, Kinds, View };

    explicit FeeFileManager(Services services = {});
    ~FeeFileManager();
    FeeFileManager(const FeeFileManager&) = delete;
    FeeFileManager& operator=(const FeeFileManager&) = delete;

    void setListener(std::function<void(Change)> listener) { m_listener = std::move(listener); }

    // ---- the caller's inputs, set before Open ----
    QString GetDQCode;
    long GetMainXH = 0;   // norm mode: the norm system first shown, as its position in the table
    long GetZYValue = 0;  // bill mode: the specialty first shown
    long GetYSkind = 0;   // 1 norm mode, otherwise bill mode

    // ---- state ----
    QString GetFYKind = kSystemFeeKind;
    qint16 GetSaveKind = 0;  // -1 while the sheet shown has unsaved changes
    long currentKind() const { return m_currentKind; }
    grid::GridModel& grid() { return m_grid; }
    const grid::GridModel& grid() const { return m_grid; }
    const QString& userFeeFolder() const { return m_userFolder; }
    db::Connection* connection() const { return m_connection; }

    struct KindEntry {
        QString name;
        long value = 0;
    };
    const std::vector<KindEntry>& kinds() const { return m_kinds; }
    int kindIndex() const { return m_kindIndex; }

    const FeeTree& tree() const { return m_tree; }
    int selectedNode() const { return m_selected; }
    QString statusText() const { return m_status; }  // the caption of staDQ

    bool checkView() const { return m_checkView; }
    int currentRow() const { return m_currentRow; }
    size_t copyCount() const { return m_copy.size(); }

    // The cell editor: shown on a cell, with the text the user typed.
    struct CellEditor {
        bool visible = false;
        int row = 0;
        int col = 0;
        QString text;
    };
    const CellEditor& editor() const { return m_editor; }
    inline static constexpr int kEditorMaxLength = 40;

    // ---- operations ----
    // The window opens: sets everything up and shows the sheet of GetDQCode.
    void Open();
    // The user chose entry index of the kind list.
    void ChooseKind(int index);
    // A click on a tree node.
    void NodeClick(int index);
    // Shows a sheet: a fee file when a name is given, else the system sheet of GetDQCode.
    void FillFYtoMsg(const QString& fileName);
    // The tree built anew (the kind changed) and the node of the region selected.
    void InittreCoreCode();
    void SetDQPos(const QString& code);

    // The tool commands, by key.
    void ToolClick(const QString& key);
    void ToggleCheckView();
    void CaleFY();
    // Saves the sheet shown when it has changes; true when nothing is left unsaved.
    bool Save();
    enum class SaveOutcome { Saved, Refused, NothingToSave };
    SaveOutcome SaveFY(const QString& fileName);
    void SaveAs();
    void GetOutFY();
    void AddOneRow();
    void DelOneRow();
    void CopyFY();
    void PasterFY();
    void AddFY();
    void DelFYCommand();

    // The cell editor.
    void CellClick(int row, int col);
    void EditFY();
    void HideEditor();
    void EditorTextChanged(const QString& text);
    // A key going down in the editor (virtual-key codes: 13 Enter, 37 Left, 38 Up, 39 Right,
    // 40 Down). caretAtEnd: the caret stands after the last character; caretAtStart: at the
    // first, with nothing selected. True when the key is consumed.
    bool EditorKey(int keyCode, bool caretAtEnd, bool caretAtStart);

    // The window is closing: asks to save unsaved changes. False keeps the window open (a save
    // the user asked for did not happen).
    bool QueryClose();

private:
    void notify(Change change);
    void openConnection();
    void loadKinds();
    void applyViewWidths();
    // Asks to save unsaved changes before the sheet shown is left; false when the user wanted
    // them saved and the save did not happen.
    bool leaveSheet();
    void setStatus(const QString& text);
    int findUserNode(const QString& name) const;
    bool visibleCol(int col) const;

    Services m_services;
    std::function<void(Change)> m_listener;
    grid::GridModel m_grid;
    QString m_userFolder;
    long m_currentKind = 0;
    db::Connection* m_connection = nullptr;
    std::unique_ptr<db::Connection> m_ownConnection;
    std::vector<KindEntry> m_kinds;
    int m_kindIndex = -1;
    FeeTree m_tree;
    int m_selected = -1;
    QString m_status;
    bool m_checkView = false;
    int m_currentRow = 0;
    std::vector<FeeCopyRow> m_copy;
    CellEditor m_editor;
};

}  // namespace fees
