#pragma once
#include <QDialog>

#include "editor/dialogs/UserLibraryDialog.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
}

// 插入补充项目: new supplementary items typed or taken from the user's library (UserBC) go into the
// editor's current sheet above its current row (tab "添加新项目"); the sheet's supplementary items
// are edited and written back, or moved to the other items (tab "修改已有项目"). The library pane
// below, hidden at first, is read when the dialog opens and written when it closes.
class frmEdit_BC : public dialogs::UserLibraryDialog {
    Q_OBJECT
public:
    // editor: the editor to serve; nullptr takes the active editor window's.
    explicit frmEdit_BC(editor::UserItemsEditor* editor = nullptr, QWidget* parent = nullptr,
                        const QString& userDataFolder = QString());
    ~frmEdit_BC() override;

    grid::GridModel& newItems() { return m_new; }
    grid::GridModel& oldItems() { return m_old; }
    bool libraryShown() const;

    QTabWidget* stBC = nullptr;
    grid::GridWidget* vsfNewBC = nullptr;
    grid::GridWidget* vsfOldBC = nullptr;
    grid::GridWidget* vsfBCK = nullptr;
    QComboBox* cmbLX = nullptr;
    QPushButton* cmdSH = nullptr;
    QPushButton* cmdSHClear = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdFind = nullptr;
    QCheckBox* chkSJ = nullptr;
    QPushButton* cmdPutQT = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;
    QToolBar* barBC = nullptr;
    QMenu* popMain = nullptr;

public slots:
    void runTool(const QString& key);  // the library pane's tools
    void cmdSure_Click();
    void cmdPutQT_Click();
    void cmdFind_Click();
    void cmdAdd_Click();
    void SetBCTaxKind(bool afterTax);
    // The library's current row into the new-items grid's current row.
    void takeFromLibrary();

private:
    grid::GridModel& shownGrid();
    void connectWorkingGrid(grid::GridWidget* view);
    void onBeforeEdit(grid::GridModel& grid, bool library, grid::EditEvent* event);
    void onEnter(grid::GridWidget* view, int row, int col);

    int m_pricingMode = 2;
    long m_system = 0;
    grid::GridModel m_new;
    grid::GridModel m_old;
    QWidget* m_libraryPane = nullptr;
};
