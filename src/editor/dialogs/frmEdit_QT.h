#pragma once
#include <QDialog>

#include "editor/dialogs/UserItemsEditor.h"
#include "editor/dialogs/UserLibrary.h"

class QAction;
class QMenu;
class QToolBar;
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
}

// 其他项目库: the user's library of other items (UserQT), read when the dialog opens and written
// when it closes; its marked items go into the editor's other-items sheet. The dialog serves the
// editor window that was active when it opened.
class frmEdit_QT : public QDialog {
    Q_OBJECT
public:
    // editor: the editor to serve; nullptr takes the active editor window's.
    explicit frmEdit_QT(editor::UserItemsEditor* editor = nullptr, QWidget* parent = nullptr,
                        const QString& userDataFolder = QString());
    ~frmEdit_QT() override;

    grid::GridModel& library() { return m_library.grid(); }
    grid::GridWidget* vsfQTK = nullptr;
    QToolBar* barQT = nullptr;
    QMenu* popMain = nullptr;

public slots:
    // A tool of the bar or the context menu by its key.
    void runTool(const QString& key);
    // InpuQT: the marked items into the editor's other-items sheet.
    void PutQTKtoEdit();
    // Writes the library (once per opening).
    void writeLibrary();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onBeforeEdit(grid::EditEvent* event);
    void onEnter(int row, int col);

    editor::EditorPointer<editor::UserItemsEditor> m_editor;
    dialogs::UserLibrary m_library;
    bool m_written = false;
};
