#pragma once
#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "editor/commands/SheetContext.h"
#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/dialogs/BulkItemsEditor.h"
#include "editor/dialogs/ChangeKindEditor.h"
#include "editor/dialogs/UserItemsEditor.h"
#include "editor/fees/FeeEditor.h"
#include "editor/iteminfo/ItemPaneEditor.h"
#include "editor/lookup/LookupEditor.h"
#include "editor/materials/MaterialsEditor.h"
#include "editor/sheets/EditorRegion.h"
#include "platform/grid/GridModel.h"

class AutoSave;
class TabToolsPart;
class SheetCommandsPart;
class TabSwitchPart;
class CellEditPart;
class SheetEventsPart;
class SheetRowsPart;
class CodeEditorPart;
class SheetSortPart;
class BorrowedNormsPart;
class NormFollowUpsPart;
class MeasuresPart;
class PricingPart;
class MaterialsTabPart;
class FeeTabPart;
class OtherItemsPart;
class QFrame;
class QKeyEvent;
class QPoint;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTimer;
class UnitWorkPages;
class UnitWorkSaver;
struct PrjWindowInfo;

namespace measures {
struct MeasureFillSteps;
}
namespace editor {
class UndoHistory;
struct CellEditContext;
struct CellEditHooks;
struct InfoEditHooks;
struct RowCommandContext;
struct UndoPlace;
}  // namespace editor
namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
struct KeyPressEvent;
}  // namespace grid
namespace ui {
class CommandBars;
}
namespace editor {
class CodeEntry;
class EntryCore;
}
namespace materials {
class MaterialsGrid;
class MarketPriceFiles;
struct AnalysisOptions;
}
namespace pricing {
class SheetPricing;
}
namespace fees {
class FeeTab;
}
namespace editor {
struct BarToolTables;
}
namespace editor {
class ReportsTab;
}
namespace reports {
struct ReportTab;
struct KindFeeRates;
}

// The estimate editor: one window per open unit work, a child window of the main window. The
// open-window code prepares the window's slot record and working folder, makes the window with
// the slot number as its tag and shows it; from then on the window owns the slot until it
// closes. The window shows the unit work on seven tabs (information, sub-items, measures, other
// items, materials, fees, reports), each with its grid and its command bar; the pages, their
// loading and saving are UnitWorkPages', the save with its backup UnitWorkSaver's.
//
// The main window calls the public procedures below by name on the active editor (BakPro,
// SaveAs, SaveQDMB, the Get_ properties, vsfEdit, Tab). The dialogs of the areas reach it only
// through their areas' interfaces (fees::FeeEditor, materials::MaterialsEditor,
// editor::ChangeKindEditor, editor::UserItemsEditor, iteminfo::ItemPaneEditor, all on editor::UnitWorkEditor).
class frmEdit : public QWidget,
                public fees::FeeEditor,
                public materials::MaterialsEditor,
                public editor::ChangeKindEditor,
                public editor::AuxDialogsEditor,
                public editor::UserItemsEditor,
                public iteminfo::ItemPaneEditor,
                public editor::BulkItemsEditor,
                public lookup::LookupEditor {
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
    // ---- the areas' interfaces the dialogs reach the window by (see there) ----
    materials::MaterialsGrid* materialsGrid() const override;
    bool analysisRunning() const override;
    bool RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                             const std::function<void(int sheet, int row, int lastRow)>& progress = {}) override;
    bool startAnalysis(int showKind) override;
    void SaveSJFile(qint16 SendKind, const QString& SendFileName) override;
    void RefreshCJ() override;
    const editor::RegionInfo& region() const { return m_region; }
    bool isInSave() const;
    // The autosave rule (nullptr before the window loaded).
    AutoSave* autoSave() const { return m_autoSave.get(); }
    QTimer* autoSaveTimer() const { return TimeAutoBak; }

    // ---- the areas' parts of the window, whose public slots the dispatch also calls by name ----
    OtherItemsPart& otherItems() { return *m_otherItems; }
    FeeTabPart& feeTabPart() { return *m_feeTabPart; }
    MaterialsTabPart& materialsTab() { return *m_materialsTab; }
    MeasuresPart& measuresPart() { return *m_measures; }
    PricingPart& pricingPart() { return *m_pricingPart; }
    NormFollowUpsPart& followUps() { return *m_followUps; }
    BorrowedNormsPart& borrowedNorms() { return *m_borrowed; }
    SheetSortPart& sheetSort() { return *m_sort; }
    CodeEditorPart& codeEditor() { return *m_codeEditor; }
    CellEditPart& cellEdits() { return *m_cellEdits; }
    TabSwitchPart& tabSwitch() { return *m_tabSwitch; }
    SheetCommandsPart& sheetCommands() { return *m_commands; }
    TabToolsPart& tabTools() { return *m_tabTools; }
    SheetEventsPart& sheetEvents() { return *m_sheetEvents; }
    SheetRowsPart& sheetRows() { return *m_rows; }
    // The parts' objects (callProcedure reaches their procedures) and classes (the tool tables').
    QList<QObject*> procedureParts() const;
    static QList<const QMetaObject*> procedurePartClasses();
    void makeParts();

    // ---- controls ----
    Q_INVOKABLE grid::GridModel* vsfEdit(int index);
    grid::GridWidget* gridView(int index) const { return m_views.at(static_cast<size_t>(index)); }
    ui::CommandBars* barEdit(int tab) const { return m_bars.at(static_cast<size_t>(tab)); }
    QTabBar* stEdit() const { return m_tabs; }
    QFrame* coverFrame() const { return fra; }

    QColor mlColorBill;  // bill, title and measure-norm rows
    QColor mlColorCJ;    // marked rows of the materials grid

public slots:
    // ---- row marks and what follows a norm (see NormFollowUpsPart) ----
    void SetBJX(int kind);
    void GetSSYG();
    void ClearJXDE(qlonglong SendKind, const QString& SendCode);
    void AddSMXS();
    void ShowDEZCEdit();

    // ---- saving (see UnitWorkSaver::BakPro and editor::SaveAs) ----
    bool BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);
    bool SaveAllFile();
    void SaveAs();
    void SaveQDMB();

    // ---- the unit work's documents ----
    void OpenJSBADoc();
    void OpenJSBGDoc();
    void OpenBZSMDoc();

    // ---- region, norm system and fee-summary kind ----
    void SetCoreInfo(const QString& regionCode);
    int GetHZKind();
    // The position in the norm-system table of a norm system's number; 0 when none.
    int FindDEIndexBySystemCode(long systemCode) const;

    // ---- pricing (see pricing::SheetPricing) ----
    // Prices a row of the sub-item or measure sheet and the composite price of its bill item.
    void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow);
    // The older single-method variant of the same.
    void TotalCurrentPrice2(grid::GridModel& SendVsf, int SendRow);
    // The window's pricing: its settings, the measure-recalculation flag and the fee templates.
    pricing::SheetPricing& pricing() { return *m_pricing; }

    // ---- whole sheets (see PricingPart) ----
    void TotalPrice(int SendIndex) override;
    void forgetBillFeeTemplate(const QString& path) override;

    // ---- window events ----
    // Every time the window becomes the active child: the status bar, tab tools, window band,
    // docked panes, the keyboard focus on the grid of the tab shown, and a unit work without its
    // file yet is saved at once.
    void Form_Activate();
    // Closing: refused while a save runs or another editor closes. A unit work that changed
    // since its last save asks "是否保存所做的修改！" (Yes saves, No closes without saving,
    // Cancel keeps the window), whether it was opened from its file or made new; an unchanged
    // one whose slot says to save on closing (opened from its file) is saved unasked.
    // A save that fails keeps the window open, with its working copy. True when the window may
    // close (the slot is then free).
    bool Form_Unload();
    // The autosave tick.
    void TimeAutoBak_Timer();

    // ---- entering rows (importers, guides and dialogs; see editor::EntryCore) ----
    // The norm of a typed code in a norm system at the current row; the cell-edit handler
    // follows. False, with the sheet unchanged, when it could not be entered.
    bool FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum);
    // The norm of a norm code picked in a guide.
    bool AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID);
    // A bill item of the bill library at the current row.
    int FillOneBill(const QString& SendCode);
    // A main-material or explanation item at a row of the current sheet.
    bool FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber);

    // ---- tab tools ----
    void ShowTabTools();
    void ChangeRowSystem();
    // 排码: renumbers the order suffixes of the bill codes of the current sheet.
    void ChangeBillOrder();

    // ---- sheet outline, marker rows and row marks (see SheetCommandsPart) ----
    void ExpandNode(int SendIndex = 0);
    void CloseNode(int SendIndex = 0);
    void MakeAsJS();
    void MakeAsZYGC();
    void MakeQFLX(int SendKind, int SendQFLX);
    void MakeFontColor(const QColor& SendColor);
    void MakeBackColor(const QColor& SendColor);

    // ---- commercial concrete and mortar (see CodeEditorPart) ----
    void Makeconcret(int SendSetupKind, int SendType) override;
    void MakeSPSJ(int SendSetupKind, int SendType) override;

    // ---- undo and the row commands (see SheetRowsPart) ----
    // Undo and Redo take the grid index the main window passes and act on the tab shown.
    void Undo(int SendIndex = 0);
    void Redo(int SendIndex = 0);
    void ClearUndoinfo();
    // The main window has just shown the other copy of the sub-item sheet (原文件 / 排序文件): that
    // copy was written before what changed since (market prices above all). It is repriced now
    // with the prices of the materials grid, as leaving the materials tab does, so that every
    // view and the fee sheets agree whatever tab is visited next; the material totals are
    // analysed again from the copy shown, its undo history starts afresh, and the unit work is
    // marked changed.
    void SheetCopyShown();
    // SendTabindex: the grid index, 2 sub-items, 3 measures, 4 other items; SendKind is not read.
    void RowAdd(int SendTabindex, int SendKind = 0);
    void RowInsert(int SendTabindex, int SendKind = 0);
    void RowDelete(int SendTabindex);
    void RowDeleteNull(int SendTabindex);
    // The program-wide copy list (editor::copyList).
    void RowCopy(int SendIndex);
    void RowCut(int SendIndex);
    void RowPaster(int SendIndex);

    // ---- the norm-mode copies (see BorrowedNormsPart) ----
    void CreatQDToDE() override;
    void CreatQDToDEAsQDKind() override;
    // ---- explanation and over-height items' dialogs (frmEdit_BulkItems.cpp; see editor::BulkItemsEditor) ----
    void putExplanationItems(long scope, long code) override;
    void clearExplanationItems(long scope, const QString& explanationCode) override;
    bool putOneExplanationItem(long code) override;
    void putOverHeightNorms(long scope, const QString& code) override;
    void clearOverHeightNorms(long scope, const QString& code) override;
    bool insertNormRows(int gridIndex, const std::vector<editor::NormRowInsertion>& rows) override;
    bool applyFormworkLink(int gridIndex, const editor::FormworkPlan& plan) override;
    // ---- the user's item libraries' dialogs (frmEdit_UserItems.cpp; see editor::UserItemsEditor) ----
    int supplementarySheet() const override;
    void putSupplementaryItems(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab) override;
    void moveSupplementaryItems(const grid::GridModel& vsfOldBC) override;
    void otherItemsImported() override;
    void equipmentPageWritten() override;
    void setGetDWName(const QString& name) { m_dwName = name; }
    void setGetModiDWState(qint32 state) { m_modiDWState = state; }
    // ---- the unit display of both sheets of the mode (see CellEditPart) ----
    void ChangeUnitDisplay(int SendKind);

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
    // The norm information viewer for the norm row under the cursor of the sub-item sheet (the
    // main window's miEGznr, once the viewer is built).
    void FindGZNR();

public:
    // The fee tab's procedures and state (nullptr before the window loaded).
    fees::FeeTab* feeTab() const override;
    // The state the sheet commands share (BatchXJ, the TotalPrice hook), with the unit work's
    // current values filled in.
    editor::SheetContext& sheetContext();

public:
    // ---- the small dialogs: region, find, measure rates, quantity coefficient, batch norm
    // deletion and the tabs' help (editor::AuxDialogsEditor; frmEdit_AuxDialogs.cpp) ----
    int shownTab() const override;
    void setUnitWorkRegion(const QString& regionCode) override;
    void rereadRegionPrices(int gridIndex) override;
    void repriceSheet(int gridIndex) override;
    void retotalSheet(int gridIndex) override;
    void saveUnitWorkPages() override;
    void showRegionCaptions() override;
    void markUnitWorkChanged() override;
    void refreshRateItems() override;
    void scaleQuantities(int scope, double coefficient) override;
    void deleteNormsByCode(const QString& code) override;
public slots:
    // 查找 over the sub-item sheet (main command miEFind).
    void FindAndReplace();
private:
    // The region button of the information grid opens the region dialog.
    void setUpAuxDialogs();
    // The region on the sub-item bar's tool FBDQ: code, "-", name.
    void showRegionOnBar();
    // The fee tab's FYHelp.
    void showFeeHelp();

public:
    // ---- the norm browser and the main-material lookups (lookup::LookupEditor; frmEdit_Lookup.cpp) ----
    void reopenCodeBox(int row) override;
    void showMainMaterialPrice(long code, const QString& price) override;
    // The main-material lookup closes on a tab change, and when another editor is activated.
    void closeMainMaterialLookup(bool onlyWhenServingAnother);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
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
    void focusSheet();
    void makeGridsEditable();
    // The grid of the tab shown (nullptr on the reports tab), and giving it the keyboard focus.
    grid::GridWidget* shownGridView() const;
    void focusShownGrid();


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

    // The areas' parts; each works on the window's state as the window's own code does.
    friend class OtherItemsPart;
    friend class FeeTabPart;
    friend class MaterialsTabPart;
    friend class MeasuresPart;
    friend class PricingPart;
    friend class NormFollowUpsPart;
    friend class BorrowedNormsPart;
    friend class SheetSortPart;
    friend class CodeEditorPart;
    friend class CellEditPart;
    friend class TabSwitchPart;
    friend class SheetCommandsPart;
    friend class TabToolsPart;
    friend class SheetEventsPart;
    friend class SheetRowsPart;
    std::unique_ptr<OtherItemsPart> m_otherItems;
    std::unique_ptr<FeeTabPart> m_feeTabPart;
    std::unique_ptr<MaterialsTabPart> m_materialsTab;
    std::unique_ptr<MeasuresPart> m_measures;
    std::unique_ptr<PricingPart> m_pricingPart;
    std::unique_ptr<NormFollowUpsPart> m_followUps;
    std::unique_ptr<BorrowedNormsPart> m_borrowed;
    std::unique_ptr<SheetSortPart> m_sort;
    std::unique_ptr<CodeEditorPart> m_codeEditor;
    std::unique_ptr<CellEditPart> m_cellEdits;
    std::unique_ptr<TabSwitchPart> m_tabSwitch;
    std::unique_ptr<SheetCommandsPart> m_commands;
    std::unique_ptr<TabToolsPart> m_tabTools;
    std::unique_ptr<SheetEventsPart> m_sheetEvents;
    std::unique_ptr<SheetRowsPart> m_rows;
};

namespace editor {

// Makes frmEdit the window class of the editor windows that the open-window code opens
// (modMDI::setEditorFactory). Start-up calls it once.
void registerEditorWindow();

}  // namespace editor
