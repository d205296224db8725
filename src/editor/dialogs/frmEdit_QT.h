#pragma once
#include <QDialog>

#include "editor/dialogs/UserLibraryDialog.h"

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
class frmEdit_QT : public dialogs::UserLibraryDialog {
    Q_OBJECT
public:
    // editor: the editor to serve; nullptr takes the active editor window's.
    explicit frmEdit_QT(editor::UserItemsEditor* editor = nullptr, QWidget* parent = nullptr,
                        const QString& userDataFolder = QString());
    ~frmEdit_QT() override;

    grid::GridWidget* vsfQTK = nullptr;
    QToolBar* barQT = nullptr;
    QMenu* popMain = nullptr;

public slots:
    // A tool of the bar or the context menu by its key.
    void runTool(const QString& key);
    // InpuQT: the marked items into the editor's other-items sheet.
    void PutQTKtoEdit();

private:
    void onBeforeEdit(grid::EditEvent* event);
    void onEnter(int row, int col);

};
