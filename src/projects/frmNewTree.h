#pragma once
#include <QDialog>
#include <QPoint>
#include <QString>
#include <memory>

#include "platform/grid/GridModel.h"
#include "storage/NewInfoGrid.h"
#include "projects/ProjectManagerContext.h"

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
struct KeyPressEvent;
}  // namespace grid
namespace ui {
class CommandBars;
}
namespace projects {
class ProjectTreeEditor;
struct ShownRow;
}

// The project manager window: where every piece of work starts. Tab 0 "新建" holds the
// information values of a new unit work (vsfNew); tab 1 "打开" the tree of projects, single
// works and unit works of the chosen pricing mode (vsfOpen) with its toolbar (barNew). OK
// creates the new unit work on tab 0 and opens the selected one on tab 1.
//
// There is one shared window, made on first use (instance()), which runs its load step once
// and is then only shown and hidden: closing it saves the tree to the mode's index file and
// hides it; Cancel hides it without saving.
//
// The tree, the index files, totals, sorting, finding and the new unit work's information rows
// are worked out in non-widget code (PrjTree, InfoGrid, QuantityFile, UnitWorkNames); this class
// holds the controls and the order of the steps.
class frmNewTree : public QDialog {
    Q_OBJECT
public:
    // ---- the one shared window ----
    // The program's folders, databases and main-window operations; set before first use.
    static void setContext(const projects::ProjectManagerContext& context);
    static const projects::ProjectManagerContext& context();
    // The shared window, made (and its load step run) on first use.
    static frmNewTree* instance();
    // The shared window when it has been made, else nullptr.
    static frmNewTree* loadedInstance();
    // Destroys the shared window (the program's end; tests).
    static void unloadInstance();

    ~frmNewTree() override;

    // ---- what start-up and the main window call ----
    // Shows the window modally: tab 0 (miFNew), tab 1 (miFOpen: the tree is refilled first when
    // the window was hidden) or, for -1, on the tab it stands on (start-up without a file).
    void ShowModal(int tab);
    // Selects a tab as the user would, running the tab switch when it changes.
    void selectTab(int tab);
    int currentTab() const;
    // Selects a pricing mode as the user would (1 norm, 2 bill), refilling the tree when it
    // changes.
    void selectPricingMode(qint32 pricingMode);
    qint32 pricingMode() const;  // 1 when optDE is set, else 2

    // ---- tree and index ----
    void InitOpen();    // refills the tree of the selected mode (index file, else a walk)
    // The editor, after storing a unit work's total that its mode's index lacks (it has deleted
    // that index): selects the unit work's mode and refills, so that the index is written anew.
    void RefillTreeOfMode(qint32 pricingMode);
    // The cost roll-up has written a unit work's row into the index of a mode: when the tree shows
    // that mode, its row of the file (found by path) takes the file's values and the totals follow.
    // Rows are neither added nor moved.
    void UnitWorkRowWritten(qint32 pricingMode, const QString& unitWorkFile);
    void RefreshAll();  // markers repaired, index deleted, tree walked anew
    void SaveTree();    // the whole tree over the selected mode's index file; throws AppError
    void TotalXMHJ();   // project and single-works totals
    void RefreshClingTool();

    // ---- creating and opening unit works ----
    // Creates a unit work and opens it in an editor. Window shown: from the names (sProPath the
    // file to create, or empty); window hidden: from the property grid as the caller filled it,
    // setting NewPrjDone on success.
    void NewPrj(const QString& sXMName, const QString& sDXName, const QString& sName, const QString& sProPath,
                const QString& sGcxxz);
    // The slot of the unit work the last NewPrj created and opened; 0 when it made none.
    int lastCreatedSlot() const { return m_lastSlot; }
    // A unit work from a quantity file (.BS bill mode, .YS norm mode).
    void CreatGCLFile(const QString& SendFile);
    // An empty unit work for a converted older project; true when it was created and opened.
    bool CreatOldGCLFile(long SendType, long SendDEID, long SendJLDW, const QString& SendGCName,
                         const QString& SendDXName, const QString& SendDWName, const QString& sendCorecode);
    void cmdSure_Click();
    void cmdCancel_Click();
    void OpenSelectedNode();
    void ToggleNodeExpand();
    void BrowseForProject();

    // ---- toolbar and tree events ----
    void RunTreeTool(const QString& key);
    void FindPro(const QString& text);
    void ExpandNodes();
    void CollapseNodes();
    void UpdateNodeTools(int oldRow, int oldCol, int newRow, int newCol);
    void SortByHeader(int col, int mouseRow);

    // ---- node commands (ProjectTreeEditor on the tree of the mode shown) ----
    void AddNode(int kind);
    void Add(bool emptyTree);
    void Insert();
    void Del();
    // Starts editing the current node's name; the end of the edit renames (ApplyRename).
    void RenameNode();
    void ApplyRename(int row, int col);
    // Marks the current unit-work row for pasting.
    void CopyNode();
    // Pastes the marked unit work at the current row; the mark is cleared afterwards.
    void PasteNode();
    // Renumbers the bill codes of the selected project (RefreshCode): the window hides and the
    // renumbering window opens once the project manager's modal loop has ended.
    void ShowOrderQDBH();
    // The bid-evaluation package tools: the dialog 生成评标文件 on the project of the selected row.
    void ShowPBQDSD();
    // The Jinan exchange tool (bill mode only): the dialog 济南接口文件 on the selected row's project.
    void ShowPBQDJN();
    // The earlier writers' 生成评标文件 (frmPBQD, frmPBQDLW) on the selected row, in either pricing
    // mode; no tool reaches them.
    void ShowPBQD();
    void ShowPBQDLW();
    // The Rizhao tools: the older bid-evaluation database (bill mode only) and the exchange files
    // (either mode), each on the selected row's project.
    void ShowPBQDRZ();
    void ShowPBQDRZ3();
    // 汇总 (XMHZ): the tree saved whole as "gchz" in the program folder, then 项目汇总输出 over it.
    void ShowXMHZ();
    // 统一修改材料价格 (EditProjectCJ) on the selected project, whose unit works must all be closed:
    // the window hides and the choice of unit works opens once the modal loop has ended.
    void OpenPriceCollection();

    // ---- dragging a node: buttons 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in twips ----
    void TreeMouseDown(int button, int shift, int x, int y, int rowUnderPointer);
    void TreeMouseMove(int button, int shift, int x, int y);
    // The release of a button over the tree: the right one opens the context menu at globalPos,
    // the left one ends a drag over targetRow (0 or less: no row under the pointer).
    void DropNode(int button, int targetRow, const QPoint& globalPos = QPoint());

    // Closing the window: the tree is saved to the selected mode's index file and the window
    // hidden; it stays loaded.
    void Form_Unload();
    // The execute command of the window's hand-over topic "frmNewTree": "Finish" refills the
    // tree while the window is shown.
    void Form_LinkExecute(const QString& command);

    // ---- state shared with the tree commands ----
    int CopiedRow = 0;      // the unit-work row held for pasting; 0 when none
    int DragRow = 0;        // the node being dragged
    bool DragArmed = false; // a left press may start a drag
    bool Dragging = false;  // a drag is under way
    int DragStartX = 0;     // the press, in twips
    int DragStartY = 0;
    int LastFindRow = 0;    // row of the last match of the find
    bool NewPrjDone = false;

    // ---- controls, for the tree commands and tests ----
    grid::GridModel& vsfOpen() { return m_tree; }
    grid::GridModel& vsfNew() { return m_newInfo; }
    grid::GridModel& vsfTemp() { return m_temp; }
    grid::GridWidget* vsfOpenWidget() const { return m_treeView; }
    grid::GridWidget* vsfNewWidget() const { return m_newView; }
    ui::CommandBars& barNew() const { return *m_bars; }
    QRadioButton* optDE() const { return m_optDE; }
    QRadioButton* optQD() const { return m_optQD; }
    QTabWidget* sTab() const { return m_tab; }
    QPushButton* cmdSure() const { return m_cmdSure; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QDateEdit* dtPick() const { return m_dtPick; }
    QFrame* fra() const { return m_fra; }
    // The New tab's line on where the unit work goes.
    QLabel* lblPlace() const { return m_lblPlace; }

    // The sources of the information grid's lists and defaults.
    InfoGridSources infoSources() const;

    // The tools whose operations are built; any other tool of the bar stays disabled.
    static bool isToolBuilt(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmNewTree(QWidget* parent = nullptr);
    void buildControls();
    void buildToolBar();
    void InitWindow();
    void sTab_Click();
    // The New tab's grid laid out afresh with the defaults of a new unit work.
    void resetNewTab();
    // The New tab's line follows the names and the mode.
    void showNewUnitWorkPlace();
    // The project (top-level folder) of a tree row; empty for a row outside any project.
    QString projectOfRow(int row) const;
    // Before a project-wide command on the selected row's project: when the other pricing mode
    // keeps unit works under a project of that name, which unit works the command covers and
    // which it leaves out.
    void tellScope(const QString& command);
    // A value cell that offers a list or the date picker (it shows a drop-down arrow).
    bool offersChoice(int row) const;
    void modeClicked();
    void Form_Resize();
    void refillTree();  // InitOpen for the window's own handlers: a failure is told, not thrown
    void finishTreeFill(qint32 mode);
    void createFromNewTab();
    // The steps both ways of creating share once the names are checked: the file folder, the
    // record, the information file in a fresh slot, the working folder, the recent-files entry
    // and the editor. NewPrj's hidden form also sets NewPrjDone.
    enum class CreationWay { NewTab, NewPrjShown, NewPrjHidden };
    void createUnitWork(const QString& root, const QString& folder, const QString& name, CreationWay way);
    void setToolState(const QString& band, const QString& key, bool on);

    // New tab editing
    void newBeforeEdit(grid::EditEvent* e);
    void newAfterEdit(int row, int col);
    void newKeyPressEdit(grid::KeyPressEvent* e);
    void newKeyDownEdit(grid::KeyDownEvent* e);
    // Keys on the grid outside a cell editor: Enter moves on, as it does from an edit.
    void newKeyDown(grid::KeyDownEvent* e);
    // The New tab holds values the user typed or picked (they differ from the defaults it was
    // filled with).
    bool newValuesTyped() const;
    // Before the window hides without creating: asks whether typed values may go; true to go on.
    bool mayDiscardNewValues();
    void SetNewCellEditor(int row, int kind);
    void NextVisibleRow();
    // The region table (S_DQ or S_TDQ) of the norm system in row 27.
    QString regionTableOfNewInfo() const;
    void showDatePicker(int row);
    void openCalendar();
    void dtPickDateChanged();

    // Tree events
    void treeBeforeEdit(grid::EditEvent* e);
    void treeKeyPressEdit(grid::KeyPressEvent* e);
    // The tree's own keys outside a rename: Right (and "+") unfolds a folded node, Left (and "-")
    // folds an unfolded one or goes up to the node that holds the row; "+" and "-" never start a
    // rename; Enter opens the row as a double click does.
    void treeKeyDown(grid::KeyDownEvent* e);
    void treeKeyPress(grid::KeyPressEvent* e);
    void unfoldTreeRow(int row);
    void foldTreeRow(int row);
    // The Open tab shown: typing goes to the tree, on a current row.
    void focusTree();
    projects::ProjectTreeEditor treeEditor();
    void showNodeRow(const projects::ShownRow& shown);
    // After a node command: the paste mark follows the copied unit work, the totals the tree.
    void afterNodeCommand();
    int copiedRowNow() const;
    void endDrag();
    void runPendingRenumbering();
    // The selected row is a project's node: top level, with at least one child.
    bool isProjectNode(int row) const;
    void runPendingPriceCollection();
    bool treeViewportEvent(QEvent* event);

    qint32 modeOfButtons() const;
    void prepareCurPrjInfo(qint32 mode);
    // A refusal of the names of a new unit work (empty when they may be used).
    QString refuseNames(const QString& project, const QString& singleWorks, const QString& unitWork,
                        const QString& ext) const;

    grid::GridModel m_tree;
    grid::GridModel m_newInfo;
    grid::GridModel m_temp;

    QFrame* m_fra = nullptr;
    QWidget* m_picFra = nullptr;
    QRadioButton* m_optDE = nullptr;
    QRadioButton* m_optQD = nullptr;
    QTabWidget* m_tab = nullptr;
    QWidget* m_newPage = nullptr;
    QWidget* m_openPage = nullptr;
    grid::GridWidget* m_newView = nullptr;
    grid::GridWidget* m_treeView = nullptr;
    QWidget* m_barWidget = nullptr;
    std::unique_ptr<ui::CommandBars> m_bars;
    QDateEdit* m_dtPick = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QLabel* m_lblPlace = nullptr;

    QStringList m_newDefaults;   // the New tab's values as its defaults filled them, by row
    QStringList m_editItems;     // the pick list of the value cell being edited
    QStringList m_editCodes;     // the codes of its items, where the cell keeps a code of its own (the region)
    QString m_editStartText;     // its text when the edit began
    int m_lastTreeRow = -1;      // the tree's current cell before the last change
    int m_lastTreeCol = -1;
    int m_lastSlot = 0;          // the slot the last created unit work took
    QString m_copiedPath;        // the path of the unit work held for pasting
    QString m_renumberProject;   // the project to renumber once the modal loop has ended
    int m_priceCollectionRow = -1;  // the project whose prices are collected once the loop has ended
    int m_priceCollectionMode = 0;
    bool m_inModalLoop = false;
    bool m_loading = false;
    bool m_firstShow = true;
    bool m_newInfoStale = true;  // the New tab starts from the defaults when next entered or shown
};
