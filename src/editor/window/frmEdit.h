#pragma once
#include <QColor>
#include <QPointer>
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
#include "editor/materials/MaterialsEditor.h"
#include "editor/pricing/NormModeFees.h"
#include "editor/sheets/EditorRegion.h"
#include "platform/grid/GridModel.h"

class AutoSave;
class frmEdit_QTMX;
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
struct DetailEditor;
struct DetailInputs;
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
class SheetRecalc;
}
namespace fees {
class FeeTab;
}
namespace editor {
struct BarToolTables;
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
// editor::ChangeKindEditor, editor::UserItemsEditor, all on editor::UnitWorkEditor).
class frmEdit : public QWidget,
                public fees::FeeEditor,
                public materials::MaterialsEditor,
                public editor::ChangeKindEditor,
                public editor::AuxDialogsEditor,
                public editor::UserItemsEditor,
                public editor::BulkItemsEditor {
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

    bool isLoaded() const { return m_pages != nullptr; }
    int miFormIndex() const { return m_slot; }
    PrjWindowInfo& slotRecord();
    UnitWorkPages& pages() { return *m_pages; }
    // Bill and norm entry of the unit work (nullptr before the window loaded).
    editor::EntryCore* entry() const { return m_entry.get(); }
    // The in-cell code editor of the sheets (nullptr before the window loaded) and its controls.
    editor::CodeEntry* codeEntry() const { return m_codeEntry.get(); }
    QFrame* picBox() const { return m_picBox; }
    QLineEdit* txtCode() const { return m_txtCode; }
    QLineEdit* txtHSCode() const { return m_txtHSCode; }
    grid::GridWidget* vsfHS() const { return m_vsfHS; }
    grid::GridWidget* vsfAllMixMate() const { return m_vsfAllMixMate; }
    grid::GridWidget* vsfZC() const { return m_vsfZC; }
    // The materials tab of the unit work (nullptr before the window loaded).
    materials::MaterialsGrid* materialsGrid() const { return m_materials.get(); }
    // The where-used list laid over the window (nullptr until first shown).
    grid::GridWidget* cjUseList() const { return vsfCJtemp; }
    const editor::RegionInfo& region() const { return m_region; }
    bool isInSave() const;
    // The autosave rule (nullptr before the window loaded).
    AutoSave* autoSave() const { return m_autoSave.get(); }
    QTimer* autoSaveTimer() const { return TimeAutoBak; }

    // ---- controls ----
    Q_INVOKABLE grid::GridModel* vsfEdit(int index);
    grid::GridWidget* gridView(int index) const { return m_views.at(static_cast<size_t>(index)); }
    ui::CommandBars* barEdit(int tab) const { return m_bars.at(static_cast<size_t>(tab)); }
    QTabBar* stEdit() const { return m_tabs; }
    QFrame* coverFrame() const { return fra; }

    QColor mlColorBill;  // bill, title and measure-norm rows
    QColor mlColorCJ;    // marked rows of the materials grid

public slots:
    // ---- row marks (column 50) of the shown sheet: 1 all, 2 the current part, 3 clear, 4 selected ----
    void SetBJX(int kind);
    // ---- what follows a norm (see editor/entry NormFollowUps and BulkItems; frmEdit_FollowUps.cpp) ----
    bool GetBSDM(qlonglong normId);
    bool GetCSGL(qlonglong normId);
    void GetWithDM(qlonglong normId, double quantity);
    void CallWithDM(qlonglong normId, double quantity);
    void PutBSDM(qlonglong linkedId, double quantity, const QString& linkedCode, double multiple,
                 const QString& mixSuffix, qlonglong mixCode);
    void PutBSNum(qlonglong linkedId, double quantity, const QString& linkedCode, double multiple);
    double GetBSNum(const QString& code);
    void GetSSYG();
    void DelSSYG();
    void PutJXDE(qlonglong SendKind, const QString& SendCode);
    void PutSMXS(qlonglong SendKind, qlonglong SendCode);
    void ClearJXDE(qlonglong SendKind, const QString& SendCode);
    void ClearSMXS(qlonglong SendKind, const QString& SendCode);
    void AddSMXS();
    void AddJXDE();
    void ShowZCFind();
    void ShowDEZCEdit();
    // ---- the measure sheet from the measure-item library (see editor/measures) ----
    void FillCStovsf(int SendLY);
    void LoadJSCS();
    bool JudgeCS(const QString& SendCode);
    // ---- the other-items sheet (see editor/measures/OtherItems; frmEdit_OtherItems.cpp) ----
    // The default list of the pricing mode, bill standard and budget kind, unasked.
    void LoadQTDefault();
    // The same, after one question when the list would drop amounts; false when the user kept
    // the sheet. Every command that reloads the list asks this way.
    bool LoadQTDefaultAsked();
    // The user library's item of that number into the current row; false when there is none.
    bool FillUserQT(long number);
    // Amounts, subtotals and total of the sheet; keeps the total the fee tab reads.
    void TotalQTPrice();
    // The other-items total of a tab switch or whole recalculation.
    void totalOtherItems();

    // ---- saving (see UnitWorkSaver::BakPro and editor::SaveAs) ----
    bool BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);
    bool SaveAllFile();
    void SaveAs();
    void SaveQDMB();

    // ---- the unit work's documents ----
    void OpenJSBADoc();
    // The fee tab's FYFYK: the fee-file manager, modally, on this unit work's region, norm system
    // (as its position in the norm-system table), pricing mode and specialty.
    void OpenFeeManager();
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

    // ---- whole sheets (see pricing::SheetRecalc; frmEdit_Pricing.cpp) ----
    // SendIndex 2 the sub-item sheet, 3 the measure sheet. TotalPrice recalculates the sheet with
    // its closing marker rows and stores its totals in pricing(); a failure shows the standard
    // error box. TotalXJ rewrites its subtotal, total and title rows.
    void TotalPrice(int SendIndex);
    void TotalXJ(int SendIndex);
    // The bill fee template saved under `path` is read afresh by the next pricing.
    void forgetBillFeeTemplate(const QString& path) override;
    // The installation scaffolding rate items: 1 norm mode, 2 bill mode.
    void TotalJSJ(int SendKind);
    // The installation labour-share items 1 (说明-144) and 2 (说明-173).
    void TotalRGZB(int SendKind);
    pricing::SheetRecalc& sheetRecalc();
    // ---- norm-mode fees and region re-pricing (see editor/pricing; frmEdit_NormFees.cpp) ----
    // The norm-mode fee calculation: fee-class sums into TotalFY and QFTotals, the fee summary
    // rows. SendKind is not read (callers pass PrjWindowInfo.CombinedFee).
    void TotalDEFY(qint16& SendKind);
    // The TotalFY row of a norm row's fee class (0: none).
    long GetQFRow(long system, long volume, long chapter, long item, long measure, long feeType);
    // Discards the fee pages when the unit work's prices change.
    void KillFY();
    // Re-prices the norm rows of sheet 2 or 3 for the unit work's region (the region dialog).
    void ChangeCorePrice(int SendIndex);
    // Re-prices a copy of the sub-item sheet (vsfDEB) for the budget table.
    void ChangeCorePrice1();
    grid::GridModel& vsfDEB() { return m_vsfDEB; }
    // The whole-sheet recalculation's procedures the norm-mode fee step calls (TotalXJ defaults to
    // entry's hook of the same name; TotalJSJ is set by the installation rate items).
    pricing::NormFeeHooks& normFeeHooks() { return m_normFeeHooks; }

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
    // The tab switch: finishes the tab left (PreviousTab) and prepares the one now shown.
    void stEdit_Click(int PreviousTab);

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

    // ---- sheet outline, marker rows and row marks (see editor/commands) ----
    // Numbering and folding act on the grid of the tab shown; ExpandNode and CloseNode also take
    // the grid index the main window passes (Tab + 1; below 1: the tab shown).
    void RefreshXH();
    int FindStartRow(int SendRow);
    int FindEndRow(int SendRow);
    bool HasCSLongCode();
    void ExpandNode(int SendIndex = 0);
    void CloseNode(int SendIndex = 0);
    // SendIndex 2 or 3: that sheet; below 2: the sheet of the tab shown.
    void InputXJ(int SendIndex);
    void InputBT();
    void AddmnuPart();
    void AddPart(const QString& SendPartName);
    void MakeAsJS();
    void MakeAsZYGC();
    void MakeQFLX(int SendKind, int SendQFLX);
    void MakeFontColor(const QColor& SendColor);
    void MakeBackColor(const QColor& SendColor);

    // ---- the in-cell code editor of the sheets (see editor::CodeEntry) ----
    // Lays the code editor over the current cell of sheet SendIndex (2 or 3); the focus stays.
    void EditCode(int SendIndex);
    void HideColForEdit();
    void MoveRowText(int SendRow, const QString& SendKind);
    // Commercial concrete and mortar on the sheet of the tab shown (see editor::Makeconcret).
    void Makeconcret(int SendSetupKind, int SendType);
    void MakeSPSJ(int SendSetupKind, int SendType);
    bool CheckSpecialDE(int SendIndex, int SendRow);

    // ---- the materials tab (see materials::MaterialsGrid; frmEdit_Materials.cpp) ----
    // Fills the materials grid from the last resource analysis; the analysis shows what it throws.
    void FillCJHZ();
    void TotalCJXJ();
    // The price differences per fee class into TotalFY; throws to the caller.
    void TotalCJPrice();
    void TotalJBPrice();
    void TotalSBPrice();
    // On the current row of the materials grid; false when the tax rate refused the conversion.
    bool ChangeCJPrice(qint16 SendKind);
    void TotalCurrentCJPrice();
    void SelectCJasZL(qint16 SendKind, double SendValue, qint16 SendStart, qint16 sendEnd);
    // ---- market prices (see editor/materials; frmEdit_MarketPrices.cpp) ----
    // SendKind 1: the pages SC and ZL of the unit work; any other kind: the .sj file named. The
    // save throws AppError naming a page it cannot write; the load tells what it cannot read.
    void SaveSJFile(qint16 SendKind, const QString& SendFileName);
    void LoadSJFile(qint16 SendKind, const QString& SendFileName);
    void SaveAsSJ();
    void OpenSJ();
    // The norm rows repriced from the materials grid and re-totalled; rows it could not price
    // are told once at the end.
    void RefreshCJ();
    void TotalDMCJ();
    void CreatQDFXB();
    // Machine-shift market prices from the component prices of JXCLB, and back to region prices.
    void CreatJXDJ2();
    void RestoreJXPrice();
    // ---- the resource analysis and the price dialogs of the materials tab
    // (frmEdit_Analysis.cpp; see materials::RunAnalysis and editor/materials/frm*) ----
    // A run for this unit work with these options; showKind 0 ends on the materials tab, 1 where
    // the editor stands. False when it failed (shown) or a run is already on its way.
    bool RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                             const std::function<void(int sheet, int row, int lastRow)>& progress = {});
    // The analysis dialog shown modeless on top and its run started at once.
    bool startAnalysis(int showKind);
    bool analysisRunning() const { return m_analysisRunning; }
    // The materials grid is empty or the sheets changed since the last run.
    bool analysisNeeded();
    // The tools FBSetSJ, CJCoe and CJModifyZC: true when the key was one of them.
    bool onAnalysisTool(int tab, const QString& key);
    // Whether a tool of these can run now.
    bool analysisToolReady(int tab, const QString& key);
    // ---- undo and the row commands (see editor/commands; frmEdit_Rows.cpp) ----
    // The undo history holds snapshots of the sheet shown on tabs 1 to 3; every change of tab
    // clears it. SaveUndoInfo is called before a change: a typed quantity (columns 7 to 9 of the
    // sheets) takes its snapshot here as the edit is committed, so the cell-edit handler takes
    // none after it. Undo and Redo take the grid index the main window passes and act on the tab
    // shown.
    void SaveUndoInfo();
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
    // The sheet bars' and keys' row commands (SendIndex 2 or 3).
    void AddGridRow(int SendIndex, int SendRow, int SendKind);
    void DelGridRow(int SendIndex, int SendRow);
    void MoveRow(int SendIndex, int SendRow, int SendKind);
    // The program-wide copy list (editor::copyList).
    void RowCopy(int SendIndex);
    void RowCut(int SendIndex);
    void RowPaster(int SendIndex);
    int GetMaxOrderNo();

    // ---- sorting the sub-item sheet (see editor/commands/SheetSort.h; frmEdit_Sort.cpp) ----
    // SortQD (bill mode) and SortDE (norm mode, merge 1 or 0) sort the sheet, renumber and
    // reprice it; FillBTXJ and FillDEBTXJ put chapter or volume titles with their subtotals into
    // it, InputSortXJ the subtotals of the part sort.
    void SortQD(int kind);
    void SortDE(int kind, int merge);
    void FillBTXJ();
    void FillDEBTXJ();
    void InputSortXJ();

    // ---- borrowed norms, supplementary items, quantity files, norm-mode copies
    // (frmEdit_Borrowed.cpp; see editor/entry/BorrowedNorms.h, SupplementaryItems.h and
    // editor/window/FirstActivation.h, editor/sheets/NormModeCopy.h) ----
    void AddmnuAddDE();
    void AddSppendDE(const QString& SendCode);
    // The two grids of the supplementary-items dialog, and whether its new-items tab is shown.
    void PutBCtoEdit(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab);
    void PutBCtoQT(const grid::GridModel& vsfOldBC);
    void GetBCOrder();
    void FillOneBCDE();
    void LoadInProInfo();
    void InputAllXJ(int SendIndex);
    void OpenGCLFile();
    void CreatQDToDE();
    void CreatQDToDEAsQDKind();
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
    // ---- typing into the grids (see editor::vsfEdit_AfterEdit; frmEdit_CellEdit.cpp) ----
    // The cell-edit handler of every grid; entry and the importers call it for rows they wrote.
    void vsfEdit_AfterEdit(int Index, int Row, int Col);
    // The unit display: column 8 kept, column 7 rewritten for the new display (SendKind 1 base
    // units, else norm units) on sheet SendIndex (2 or 3). ChangeUnitDisplay does both sheets of
    // the mode, reprices them, and records the display (record, information row 25, column 7).
    void ChangeUnit(int SendIndex, int SendKind);
    void ChangeUnitDisplay(int SendKind);
    // 工程量乘系数 on the sheet of the tab shown (SendIndex 0 current, 1 marked, 2 all, 3 selected rows).
    void MakeGclCoe(int SendIndex, double SendCoe);

    // ---- the cost roll-up (see editor/measures/CostSummary.h, CostRollUp.h; frmEdit_CostRollUp.cpp) ----
    // The unit work's summary pages CS_HZ and FY_HZ and the fee page's caption cells (bill mode,
    // 2008 and 2013 standards); a page that cannot be written throws.
    void CreatCSHZ();
    // The total cost into the information grid and the file's tag; throws to the caller.
    void SaveDWTotal();
    // The unit work's row of the project index; shows its own errors.
    void UpdateProIndexRow();
    // The summaries DXFY and XMFY of the unit work's single works and project; shows its own errors.
    void FYHZ();
    // ---- cursor and unit symbols (frmEdit_Tools.cpp; see editor/commands/TabCommands) ----
    // The cursor of the tab's grid into the quantity column of the unit display in force.
    void MoveCol();
    // The area and volume unit symbols of the unit columns: 1 to plain text, any other kind to
    // the superscript signs.
    void ReplaceZF(int SendKind);

public:
    // ---- the other-items details (frmEdit_OtherItemDetails.cpp; see editor/measures/QTDetails.h) ----
    // The tools of the details on the other-items tab ("QTMX"); true when the key was handled.
    bool onOtherItemDetailsTool(int tab, const QString& key);
    // Whether a tool of the details can run now (for enabling).
    bool canRunOtherItemDetailsTool(const QString& key) const;
    // The details' totals into rows 1 to 5 of the other-items sheet and their pages saved: the
    // open details window is closed, otherwise the details are loaded and closed without one.
    void TotalQTMXPrice();
    // The details window of this unit work (nullptr when it is not open); opened modeless.
    frmEdit_QTMX* otherItemDetails() const;
    frmEdit_QTMX* openOtherItemDetails();
    // Closes the details window with its closing steps (the editor is closing).
    void closeOtherItemDetails();
    measures::DetailEditor otherItemDetailEditor();
    measures::DetailInputs otherItemDetailInputs() const;

public:
    // The procedures of other parts the cell-edit handler calls; unset ones do nothing.
    editor::CellEditHooks& cellEditHooks() { return *m_cellHooks; }
    editor::InfoEditHooks& infoEditHooks() { return *m_infoHooks; }
    // The norm information viewer for the norm row under the cursor of the sub-item sheet (the
    // main window's miEGznr, once the viewer is built).
    void FindGZNR();
    // ---- the fee tab (see fees::FeeTab; frmEdit_Fees.cpp) ----
    // The calculation run on the current fee sheet.
    void RefreshFY();
    // 0 loads the system fee sheets, 1 recalculates the stored ones.
    void FillFYtoVsf(int SendKind);
    // The fee step of a whole recalculation: FillFYtoVsf with 1 when the page FY exists, else 0.
    void RefreshFeeSheets();
    void CopyFYFile();
    void AddOneRowFY();
    void DelOneRowFY();
    void OpenFYFile();
    void RefreshUserfy(const QString& SendStr);
    void SaveAsFYFile();

public:
    // The fee tab's procedures and state (nullptr before the window loaded).
    fees::FeeTab* feeTab() const { return m_feeTab.get(); }
    // Whether a tool of the fee dialogs can run now: FBFY on the sub-item bar (bill mode), and
    // the fee tab's keys the editor has a command for (frmEdit_FeeDialogs.cpp).
    bool feeToolCanRun(int tab, const QString& key) const;
    editor::UndoHistory& undoHistory();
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
    // cell edits
    void setUpCellEdits();
    // The rows that follow a norm's quantity (main materials) on the cell-edit hooks.
    void setUpNormFollowUps();
    void connectCellEdits(int gridIndex, grid::GridWidget* view);
    editor::CellEditContext cellEditContext();
    void afterInfoEdit(int row, int col);
    void focusSheet();
    void makeGridsEditable();
    // The grid of the tab shown (nullptr on the reports tab), and giving it the keyboard focus.
    grid::GridWidget* shownGridView() const;
    void focusShownGrid();

    // tab switch steps
    void leaveTab(int previousTab);
    void enterTab(int tab, int previousTab);
    void enterSubItems(int previousTab);
    void enterOtherItems();
    void enterMaterials();
    void enterFees();
    void enterReports(int previousTab);
    void placePage(int tab);
    void returnToTab(int tab);
    void decideMarketDifferenceMode();
    // The keys of the tabs: Ctrl+Tab and Ctrl+PgDn the next tab shown, Ctrl+Shift+Tab and
    // Ctrl+PgUp the one before (round the end), Alt+1 … the first, second … tab shown.
    void installTabKeys();
    void stepTab(int direction);
    void showTabAt(int position);

    void onTabChanged(int index);
    void onBarToolClick(int tab, const QString& key);
    // The sort tools FBPX1 to FBPX3 of the sub-item bar (frmEdit_Sort.cpp): true when the key
    // was one of them; and whether such a tool can run now.
    bool onSortTool(int tab, const QString& key);
    bool sortToolCanRun(const QString& key);
    // The grids' start-edit, key, character, cell-moved and scroll-tip events of the sheets and
    // the other items (frmEdit_SheetKeys.cpp).
    void connectSheetEvents();
    void onSheetBeforeEdit(int gridIndex, grid::EditEvent* event);
    void onSheetGridKey(int gridIndex, grid::KeyDownEvent* event);
    void onSheetEditKey(int gridIndex, grid::KeyDownEvent* event);
    void onSheetEditChar(int gridIndex, grid::KeyPressEvent* event);
    void onSheetCellButton(int gridIndex, int row, int col);
    void onSheetRowEntered(int gridIndex, int row, int col);
    void followRow(int gridIndex, int row);
    // ---- the tab bars' commands (frmEdit_Tools.cpp; tables in editor/window/EditorToolTables) ----
    friend struct editor::BarToolTables;
    // Runs the command of a key of bars 0 to 4; false when the bar's table has no row for it.
    bool dispatchTool(int tab, const QString& key);
    // Enables the tools of a bar whose commands can run.
    void refreshToolStates(int tab);
    void showToolWindow(const QString& window, const QVariantMap& properties = {});
    // Calls a public procedure of this window by name (one another part of the editor adds).
    void callProcedure(const char* name);
    void switchBillStandard(int edition);
    void switchCalculationType(bool forward);
    void switchBillLock();
    bool canTotalOtherItems() const;
    void otherItemsTotal();
    void otherItemsRemarks();
    void showNormFinder();
    void openMeasureRatePage();
    void importRizhaoTender();
    void settlementAdjustment();
    void resetMarketPrices();
    void changeMaterials(const std::function<void(materials::MaterialsGrid&)>& change);
    // The right button on the sheets opens the main window's editing menu.
    void connectSheetMenus();
    void onSheetMenu(int gridIndex, const QPoint& globalPos);
    void onBarListChanged(int tab, const QString& key, int index);
    void subtotalThenNextCode();
    grid::GridModel* shownGrid(int index = 0);
    void onCellDoubleClicked(int gridIndex, int row, int col);
    // the materials tab's tools and grid events
    void connectMaterialsView();
    // the market-price tools (frmEdit_MarketPrices.cpp): true when the key was one of them
    void setUpMarketPrices();
    bool onMarketPricesTool(int tab, const QString& key);
    bool marketPricesToolCanRun(const QString& key);
    void leaveMaterialsTab();
    void connectMarketPriceEvents();
    void onMaterialsBeforeEdit(grid::EditEvent* event);
    void onMaterialsAfterEdit(int row, int col);
    void onMaterialsKeyDownEdit(grid::KeyDownEvent* event);
    void onMaterialsCellButton(int row, int col);
    void ShowCJSelectXJ();
    bool ShowCJUseDE();
    void hideCJUseList();
    void jumpToCJUse(int listRow);
    void onBeforeEdit(int gridIndex, grid::EditEvent* event);
    void onKeyDownEdit(int gridIndex, grid::KeyDownEvent* event);
    // undo and row commands
    editor::RowCommandContext rowContext(int gridIndex);
    editor::UndoPlace placeOf(int gridIndex) const;
    void showPlace(int gridIndex, const editor::UndoPlace& place);
    void showUndoStates();
    void afterUndoStep(int index, const std::optional<editor::UndoPlace>& place);
    void dropLostUndo();
    void openCodeEditor(int gridIndex);
    void onQuantityEdit(int gridIndex, grid::EditEvent* event);
    // whole-sheet pricing (frmEdit_Pricing.cpp)
    void wirePricing();
    void recalculateSheet(int sheetIndex);  // TotalPrice without its error box
    void measureRecalculation();
    measures::MeasureFillSteps measureFillSteps();
    void fillMissingMeasurePage();
    void otherItemsRecalculation();
    // measures and other items (frmEdit_Measures.cpp, frmEdit_OtherItems.cpp): the tab tools
    // CSGet, CSGetLY, CSKind1, CSKind2, QTGet, 03QD and 08QD; true when the key was one of them.
    bool onMeasuresTool(int tab, const QString& key);
    // Whether a tool of onMeasuresTool can run now.
    bool measuresToolCanRun(int tab, const QString& key);
    void chooseBillSpec(long spec);
    void chooseMeasureKind(long kind);
    void fillMissingOtherItems();
    void setUpOtherItems();
    void onOtherItemsBeforeEdit(grid::EditEvent* event);
    void CreatCSDE();
    void TotalAllPricing();

    // the in-cell code editor (frmEdit_Entry.cpp)
    void setUpCodeEntry();
    // EditCode on a sheet, and the code box takes the keyboard: the next code is typed at once.
    void editCodeWithFocus(int SendIndex);
    void buildCodeEditor();
    // Runs an operation of the code editor: the boxes' texts are read first, the controls follow
    // its state afterwards.
    void runCodeEntry(const std::function<void()>& operation);
    void readCodeEditor();
    void showCodeEditor();
    void placePickList(grid::GridWidget* list, int widthTwips, int rowsInView, int left);
    bool codeBoxKey(QLineEdit* box, QKeyEvent* event);
    // The code column of a sheet is typed through the code editor; false when the row may not
    // be edited.
    bool openCodeEditor(int gridIndex, const QString& typed);
    bool isLockedBillRow(int gridIndex, int row);
    void onSheetCellMoved(int gridIndex, int row, int col);
    void onSheetKeyPress(int gridIndex, grid::KeyPressEvent* event);
    int twipsToPixels(int twips) const;

    // frmEdit_Borrowed.cpp
    void deriveNormMode(bool byBillItem);
    QString dwName() const { return m_dwName; }
    qint32 modiDWState() const { return m_modiDWState; }
    bool m_firstActivated = false;  // mpFirstActivate
    QString m_dwName;
    qint32 m_modiDWState = 0;
    // fee tab (frmEdit_Fees.cpp)
    void setupFeeTab();
    void onFeeToolClick(const QString& key);
    void chooseFeeClass(long row);
    void showFeeClassList();
    void selectFirstFeeClass();
    void refreshFeeTotals();
    // The material sums the fee letters read (J, T, I, equipment), as the materials tab keeps them.
    void refreshKeptFeeTotals();
    // the fee dialogs (frmEdit_FeeDialogs.cpp): FBFY of the sub-item bar and every key of the fee
    // tab's bar; true when the key was handled.
    bool onFeeDialogTool(int tab, const QString& key);
    bool runFeeDialogTool(const QString& key);
    void setUpFeeDialogs();
    void OpenBillFeeTemplates();
    void OpenFeeSettings();
    void GetUserFeeFile();
    void AddBaseFeeRow(const QString& key);
    void TakeBuildingArea();
    void OpenFeeDescription();

    int m_slot = 0;
    QString m_formTag;
    QString m_inProInfo;
    qint32 mlMainSystemID = 0;
    qint32 mlMainSystemXH = 0;
    editor::RegionInfo m_region;

    std::unique_ptr<UnitWorkPages> m_pages;
    std::shared_ptr<reports::ReportTab> m_reportTab;
    std::shared_ptr<reports::KindFeeRates> m_kindFeeRates;  // kept while the window lives
    std::unique_ptr<editor::EntryCore> m_entry;
    std::unique_ptr<editor::CodeEntry> m_codeEntry;
    QFrame* m_picBox = nullptr;
    QLineEdit* m_txtCode = nullptr;
    QLineEdit* m_txtHSCode = nullptr;
    grid::GridWidget* m_vsfHS = nullptr;
    grid::GridWidget* m_vsfAllMixMate = nullptr;
    grid::GridWidget* m_vsfZC = nullptr;
    int m_codeEntryDepth = 0;  // operations of the code editor running
    std::unique_ptr<materials::MaterialsGrid> m_materials;
    std::unique_ptr<materials::MarketPriceFiles> m_sjFiles;
    std::unique_ptr<UnitWorkSaver> m_saver;
    std::unique_ptr<AutoSave> m_autoSave;
    std::unique_ptr<pricing::SheetPricing> m_pricing;
    std::unique_ptr<pricing::SheetRecalc> m_recalc;
    std::unique_ptr<fees::FeeTab> m_feeTab;
    QTimer* TimeAutoBak = nullptr;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QFrame* fra = nullptr;
    std::array<grid::GridWidget*, 7> m_views{};
    grid::GridWidget* vsfCJtemp = nullptr;  // the where-used list of the materials grid
    std::array<ui::CommandBars*, 6> m_bars{};
    int m_shownTab = 0;
    editor::SheetContext m_sheetContext;
    std::unique_ptr<editor::UndoHistory> m_undo;
    std::unique_ptr<editor::CellEditHooks> m_cellHooks;
    std::unique_ptr<editor::InfoEditHooks> m_infoHooks;
    bool m_mdiHooked = false;
    grid::GridModel m_vsfDEB;
    pricing::NormFeeHooks m_normFeeHooks;
    QPointer<frmEdit_QTMX> m_otherItemDetails;
    bool m_analysisRunning = false;  // a resource analysis is on its way
};

namespace editor {

// Makes frmEdit the window class of the editor windows that the open-window code opens
// (modMDI::setEditorFactory). Start-up calls it once.
void registerEditorWindow();

}  // namespace editor
