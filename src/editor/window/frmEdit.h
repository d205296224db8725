#pragma once
#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <memory>

#include "editor/commands/SheetContext.h"
#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/lookup/LookupEditor.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/window/EditorParts.h"
#include "platform/grid/GridModel.h"

class AutoSave;
class QFrame;
class QPoint;
class QStackedWidget;
class QTabBar;
class QTimer;
class UnitWorkPages;
class UnitWorkSaver;
struct PrjWindowInfo;

namespace editor {
class EntryCore;
class ReportsTab;
class UndoHistory;
struct BarToolTables;
struct CellEditHooks;
struct InfoEditHooks;
}  // namespace editor
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
}  // namespace grid
namespace pricing {
class SheetPricing;
}
namespace reports {
struct ReportTab;
struct KindFeeRates;
}  // namespace reports
namespace ui {
class CommandBars;
}

// The estimate editor: one window per open unit work, a child window of the main window. The
// open-window code prepares the window's slot record and working folder, makes the window with
// the slot number as its tag and shows it; from then on the window owns the slot until it
// closes. The window shows the unit work on seven tabs (information, sub-items, measures, other
// items, materials, fees, reports), each with its grid and its command bar; the pages, their
// loading and saving are UnitWorkPages', the save with its backup UnitWorkSaver's.
//
// The main window calls the public procedures below by name on the active editor (BakPro,
// SaveAs, SaveQDMB, the Get_ properties, vsfEdit, Tab), and those of the areas' parts (EditorParts)
// through procedureParts. The dialogs of the areas reach it only through their areas' interfaces
// (iteminfo::ItemPaneEditor and lookup::LookupEditor on editor::UnitWorkEditor), or the parts that serve theirs in its place
// (editor::AreaEditor).
class frmEdit : public QWidget, public iteminfo::ItemPaneEditor, public lookup::LookupEditor {
    Q_OBJECT
    Q_PROPERTY(QString Get_mFormTag READ Get_mFormTag WRITE setGet_mFormTag)
    Q_PROPERTY(QString Get_msInProInfo READ Get_msInProInfo WRITE setGet_msInProInfo)
    Q_PROPERTY(qint32 Get_mlMainSystemXH READ Get_mlMainSystemXH)
    Q_PROPERTY(qint32 Get_mlQDType READ Get_mlQDType)
    Q_PROPERTY(qint32 Get_mlMainSystemID READ Get_mlMainSystemID)
    Q_PROPERTY(QString Get_DJCode READ Get_DJCode)
    Q_PROPERTY(int Tab READ Tab WRITE setTab)
    Q_PROPERTY(QString GetDWName READ dwName WRITE setGetDWName)
    Q_PROPERTY(qint32 GetModiDWState READ modiDWState WRITE setGetModiDWState)

public:
    // The tabs of stEdit.
    enum TabIndex { InfoTab = 0, SubItemTab, MeasureTab, OtherItemsTab, MaterialsTab, FeeTab, ReportsTab, TabCount };

    // Makes the window of a slot in use and loads its unit work (Form_Load). A window made for a
    // free slot stays empty and closes without doing anything.
    explicit frmEdit(int slot, QWidget* parent = nullptr);
    ~frmEdit() override;

    // ---- properties the other windows read and set ----
    QString Get_mFormTag() const { return m_formTag; }
    void setGet_mFormTag(const QString& tag);
    QString Get_msInProInfo() const { return m_inProInfo; }
    void setGet_msInProInfo(const QString& info) { m_inProInfo = info; }
    qint32 Get_mlMainSystemXH() const { return mlMainSystemXH; }
    qint32 Get_mlQDType() const;
    qint32 Get_mlMainSystemID() const { return mlMainSystemID; }
    QString Get_DJCode() const { return m_region.DJCode; }
    int Tab() const;
    void setTab(int tab);

    // ---- reports tab (frmEdit_Reports.cpp) ----
    // Entering the reports tab: the report list, the user's print settings, the report index and
    // the print data of every offered report, made afresh. Throws before the build when the list,
    // the settings or the list's block cannot be used.
    void InitPrintTab();
    // The state the last entry left (nullptr before the first).
    const reports::ReportTab* reportTab() const { return m_reportTab.get(); }
    // The tab's page: index, shown table or cover, and its bar.
    editor::ReportsTab* reportsPage() const { return m_reportsPage; }

    bool isLoaded() const { return m_pages != nullptr; }
    int miFormIndex() const { return m_slot; }
    PrjWindowInfo& slotRecord();
    UnitWorkPages& pages() { return *m_pages; }
    // Bill and norm entry of the unit work (nullptr before the window loaded).
    editor::EntryCore* entry() const { return m_entry.get(); }
    const editor::RegionInfo& region() const { return m_region; }
    bool isInSave() const;
    // The autosave rule (nullptr before the window loaded).
    AutoSave* autoSave() const { return m_autoSave.get(); }
    QTimer* autoSaveTimer() const { return TimeAutoBak; }

    // ---- the areas' parts of the window (see EditorParts) ----
    EditorParts& parts() const { return *m_parts; }
    // The parts whose public slots the main window also calls by name (app::CallByName).
    Q_INVOKABLE QList<QObject*> procedureParts() const { return m_parts->objects(); }
    // The parts that serve the dialogs' interfaces of the fees, the materials, the pricing-mode
    // change, the small, bulk-item and user-item dialogs.
    QList<editor::UnitWorkEditor*> areaEditors() override { return m_parts->areaEditors(); }

    // ---- controls ----
    Q_INVOKABLE grid::GridModel* vsfEdit(int index);
    grid::GridWidget* gridView(int index) const override { return m_views.at(static_cast<size_t>(index)); }
    ui::CommandBars* barEdit(int tab) const { return m_bars.at(static_cast<size_t>(tab)); }
    QTabBar* stEdit() const { return m_tabs; }
    QFrame* coverFrame() const { return fra; }

    QColor mlColorBill;  // bill, title and measure-norm rows
    QColor mlColorCJ;    // marked rows of the materials grid

public slots:
    // ---- saving (see UnitWorkSaver::BakPro and editor::SaveAs) ----
    bool BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);
    bool SaveAllFile();
    void SaveAs();
    void SaveQDMB();

    // ---- pricing (see pricing::SheetPricing and PricingPart) ----
    // The window's pricing: its settings, the measure-recalculation flag and the fee templates.
    pricing::SheetPricing& pricing() { return *m_pricing; }

    // ---- window events ----
    // Every time the window becomes the active child: the status bar, tab tools, window band,
    // docked panes, the keyboard focus on the grid of the tab shown, and a unit work without its
    // file yet is saved at once.
    void Form_Activate();
    // Closing: refused while a save runs or another editor closes. A unit work that changed
    // since its last save asks "是否保存所做的修改！" under its name (SaveQuestion; Yes saves, No
    // closes without saving, Cancel keeps the window), whether it was opened from its file or
    // made new; an unchanged one closes without a question and without writing its file.
    // A save that fails keeps the window open, with its working copy. True when the window may
    // close (the slot is then free).
    bool Form_Unload();
    // The closing question of a unit work named as messages name it (storage::UnitWorkLabel):
    // at 退出 the windows ask one after the other, and two may both be 土建工程.
    static QString SaveQuestion(const QString& unitWork);
    // The autosave tick.
    void TimeAutoBak_Timer();

    void setGetDWName(const QString& name) { m_dwName = name; }
    void setGetModiDWState(qint32 state) { m_modiDWState = state; }
    // ---- cursor and unit symbols (frmEdit_Tools.cpp; see editor/commands/TabCommands) ----
    // The cursor of the tab's grid into the quantity column of the unit display in force.
    void MoveCol();
    // The area and volume unit symbols of the unit columns: 1 to plain text, any other kind to
    // the superscript signs.
    void ReplaceZF(int SendKind);

public:
    // The procedures of other parts the cell-edit handler calls; unset ones do nothing.
    editor::CellEditHooks& cellEditHooks() { return *m_cellHooks; }
    editor::InfoEditHooks& infoEditHooks() { return *m_infoHooks; }

public slots:
    // The norm information viewer for the norm row under the cursor of the sub-item sheet (the
    // main window's miEGznr).
    void FindGZNR();

public:
    // The state the sheet commands share (BatchXJ, the TotalPrice hook), with the unit work's
    // current values filled in.
    editor::SheetContext& sheetContext();

public:
    // ---- the item pane's calls on its norm row (iteminfo::ItemPaneEditor), served by the parts ----
    void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow) override;
    int GetHZKind() override;
    bool FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum) override;

public:
    // ---- the norm browser and the main-material lookups (lookup::LookupEditor; frmEdit_Lookup.cpp) ----
    bool AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID) override;
    bool FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber) override;
    void reopenCodeBox(int row) override;
    void focusSheet() override;
    void showMainMaterialPrice(long code, const QString& price) override;
    int FillOneBill(const QString& SendCode) override;
    void RefreshXH() override;
    // The main-material lookup closes on a tab change, and when another editor is activated.
    void closeMainMaterialLookup(bool onlyWhenServingAnother);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The saving step of BakPro, the closing and save-as after the derived pages were brought up
    // to date (DerivedPagesPart): the unit work written with the project index following.
    bool writeUnitWork(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);
    void buildWindow();
    QWidget* buildPage(int tab, QWidget* content);
    void Form_Load();
    void GetinfoFromDW();
    void SetStatusBar();
    void SetTabState(int tab);
    void showLoadedSheetView();
    void showSheetSettings();
    void openMainNormSystem();
    void setEditToolsEnabled(bool on);
    void markChanged();
    void makeGridsEditable();
    // The grid of the tab shown (nullptr on the reports tab), and giving it the keyboard focus.
    grid::GridWidget* shownGridView() const;
    void focusShownGrid();
    // The window shown in the main window's area (its current child), or one outside an area.
    bool isShownEditor() const;
    // The status pane of the current row tells the row of the sheet shown (the sub-item or the
    // measure sheet) and is empty on the other tabs; only the editor on show writes it.
    void showCurrentRowInStatus();


    void onBarToolClick(int tab, const QString& key);
    // The item pane when it shows this editor's rows (frmEdit_ItemPane.cpp), and the current row
    // of the sheet shown fed to it.
    QWidget* boundItemPane() const;
    void showRowInItemPane();
    // ---- the tab bars' commands (frmEdit_Tools.cpp; tables in editor/window/EditorToolTables) ----
    friend struct editor::BarToolTables;
    // Runs the command of a key of bars 0 to 4; false when the bar's table has no row for it.
    bool dispatchTool(int tab, const QString& key);
    // Enables the tools of a bar whose commands can run.
    void refreshToolStates(int tab);
    void showToolWindow(const QString& window, const QVariantMap& properties = {});
    // Calls a public procedure of this window by name (one another part of the editor adds).
    void callProcedure(const char* name);
    // The right button on the sheets opens the main window's editing menu.
    void connectRowKeys();
    void connectSheetMenus();
    void onSheetMenu(int gridIndex, const QPoint& globalPos);
    void onBarListChanged(int tab, const QString& key, int index);
    grid::GridModel* shownGrid(int index = 0);
    void onCellDoubleClicked(int gridIndex, int row, int col);
    void onBeforeEdit(int gridIndex, grid::EditEvent* event);
    void onKeyDownEdit(int gridIndex, grid::KeyDownEvent* event);


    QString dwName() const { return m_dwName; }
    qint32 modiDWState() const { return m_modiDWState; }
    bool m_firstActivated = false;  // mpFirstActivate
    QString m_dwName;
    qint32 m_modiDWState = 0;

    int m_slot = 0;
    QString m_formTag;
    QString m_inProInfo;
    qint32 mlMainSystemID = 0;
    qint32 mlMainSystemXH = 0;
    editor::RegionInfo m_region;

    std::unique_ptr<UnitWorkPages> m_pages;
    std::shared_ptr<reports::ReportTab> m_reportTab;
    std::shared_ptr<reports::KindFeeRates> m_kindFeeRates;  // kept while the window lives
    editor::ReportsTab* m_reportsPage = nullptr;
    std::unique_ptr<editor::EntryCore> m_entry;
    std::unique_ptr<UnitWorkSaver> m_saver;
    bool m_refreshingForSave = false;  // a save brings the derived pages up to date (see BakPro)
    std::unique_ptr<AutoSave> m_autoSave;
    std::unique_ptr<pricing::SheetPricing> m_pricing;
    QTimer* TimeAutoBak = nullptr;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* fra = nullptr;
    std::array<grid::GridWidget*, 7> m_views{};
    std::array<ui::CommandBars*, 6> m_bars{};
    int m_shownTab = 0;
    editor::SheetContext m_sheetContext;
    std::unique_ptr<editor::UndoHistory> m_undo;
    std::unique_ptr<editor::CellEditHooks> m_cellHooks;
    std::unique_ptr<editor::InfoEditHooks> m_infoHooks;
    bool m_mdiHooked = false;

    // The areas' parts (EditorParts), each a friend: it works on the window's state as the window's own code does.
    EDITOR_PARTS_ARE_FRIENDS
    std::unique_ptr<EditorParts> m_parts;
};

namespace editor {

// Makes frmEdit the window class of the editor windows that the open-window code opens
// (modMDI::setEditorFactory). Start-up calls it once.
void registerEditorWindow();

}  // namespace editor
