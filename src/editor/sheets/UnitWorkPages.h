#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <optional>

#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}
struct PrjWindowInfo;

// The project roots under which a unit work counts as part of the project tree: the information
// grid draws the project and single-works names in black for a unit work below one of them,
// dimmed otherwise.
struct ProjectRootFolders {
    QString bill;  // 清单文件
    QString norm;  // 定额文件
};

// The entries of the budget-kind combo and the one to select.
struct BudgetKindChoices {
    QList<QPair<QString, long>> entries;  // caption, item data (BudgetKind)
    int selected = 0;                     // index into entries
};

// How the sheet-tab tools show the unit work's settings.
struct SheetSettingsDisplay {
    QString calculationCaption;  // tool CaleType: "正算" / "反算"
    bool calculationForward = false;   // CaleTypeZS ticked (else CaleTypeFS)
    QString billSpecCaption;     // tool FBQDType
    int billSpec = 0;            // the ticked one of 03QD, 08QD, 13QD (BillSpec value)
    bool billLocked = false;     // FBQDLock ticked
    QString lockCaption;         // "解除锁定" / "锁定清单"
    bool secondMeasureVariant = false;  // CSKind2 ticked (else CSKind1)
};

// What the window does after a fee sheet was picked on the fee tab.
enum class FeeSheetChoice {
    IndexOnly,         // no TotalFY page: only the fee-sheet number changed
    RefreshFY,         // the page FY<n> was loaded: run the fee calculation on it
    FillFromTemplate,  // no page FY<n>: fill the fee grid from the fee template (kind 0)
    Stopped,           // an error ended the choice; nothing more is done
};

// The pages of one open unit work and the editor state that reading and writing them needs.
// It holds the seven editor grids (vsfEdit(0..6)) and the hidden fee-base grid as plain models,
// with no window: the editor window shows these models and calls the procedures here; tests
// call them directly.
//
// The window's slot record gives the working folder, the information file, the names and the
// flags. The main reference database gives the column layouts (TableHead) and the information
// rows (DWinfo).
//
// Failures: the load and save procedures throw AppError (or db::Error from the database) to
// their caller, as the window's handlers expect; SaveAllFile reports and returns false.
class UnitWorkPages {
public:
    UnitWorkPages(PrjWindowInfo& slot, db::Connection& mainConn);
    UnitWorkPages(const UnitWorkPages&) = delete;
    UnitWorkPages& operator=(const UnitWorkPages&) = delete;

    grid::GridModel& vsfEdit(int index) { return m_grids.at(static_cast<size_t>(index)); }
    const grid::GridModel& vsfEdit(int index) const { return m_grids.at(static_cast<size_t>(index)); }
    grid::GridModel& vsfTotal() { return m_total; }  // hidden grid of the fee bases (TotalFY)
    PrjWindowInfo& slot() { return m_slot; }
    const PrjWindowInfo& slot() const { return m_slot; }

    void setProjectRoots(const ProjectRootFolders& roots) { m_roots = roots; }

    // ---- editor state read and written here ----
    int miBaseLevel = 0;   // level of title, subtotal and total rows: 1 norm mode, 0 bill mode
    long mlFYIndex = 0;    // number n of the fee sheet shown (page FY<n>)
    long mlDEValue = 0;    // the chosen fee sheet's two values in the fee-base page
    long mlQFCode = 0;
    // The bill standard (BillSpec) the sub-item sheet is priced under. It is the sheet's own
    // setting (column data 2), which the page file saves: the pricing, the outputs and a reopened
    // unit work read one value, so a bill is classed alike in every session and every output.
    long billSpec() const;
    void setBillSpec(long spec);
    long mlYSKind = 0;     // BudgetKind
    long mlCaleType = 0;   // 1 正算, 0 反算
    QString msFileTag;     // the UnitWorkTag of the last save

    bool isNormMode() const;
    // Sets miBaseLevel from the slot's pricing mode (the window does this at load).
    void applyPricingMode();

    // ---- column layouts ----
    // The columns of all seven grids from TableHead (each grid's key; see EditorGrid).
    void SetColLayout();

    // ---- loading and saving the pages ----
    // The pages of a new unit work: the column layouts, the information grid built from DWinfo
    // and every page grid in its empty form.
    void NewUnitWork();
    // Saves the information grid beside the working folder and rebuilds msFileTag; the save log
    // then holds the information step only.
    void SaveDWInfo();
    // Saves the page grids into the folder, appending one pair of lines per page to the save
    // log. A page whose condition fails is not written (an older file stays), except CS, which
    // is deleted when the measure sheet has no item. Throws on the first page that cannot be
    // written or deleted: the pages before it are written, that page and the rest keep their
    // previous files.
    void SaveDWFile(const QString& folder);
    // The fee grid holds a fee sheet (SaveDWFile writes FY only then); a new unit work's stays
    // empty until the fee sheets are first filled.
    bool hasFeeSheet() const;
    // The fee pages alone as SaveDWFile writes them (FY and FY<mlFYIndex>, when the fee grid holds
    // a fee sheet), with their line in the save log: what reads the fee page from the folder (the
    // unit work's total) reads the sheet shown. Throws when a page cannot be written.
    void SaveFeePages(const QString& folder);
    // SaveDWInfo, then SaveDWFile on the working folder. Any failure is shown in a box titled
    // "SaveAllFile" and ends the routine; the result tells whether everything was written.
    bool SaveAllFile();
    // Loads the information grid from the information file and prepares its rows.
    void LoadDWInfo();
    // Loads the page grids of the folder; a missing page gives its grid the empty form. A
    // materials page saved while its analysis was out of date (CJGridColumns::kOutOfDateLayoutKey)
    // sets the slot's analysis flag; the flag is never cleared here.
    void LoadDWFile(const QString& folder);
    // The empty form of a grid: sheets 50 rows, other items 30 rows, materials and fees the
    // header row only. Columns and their settings stay.
    void InitEmptyPage(int index);
    // Row and column visibility of the loaded information grid.
    void SetDWInfoRows();

    // True when the sub-item sheet shown is the sorted copy (cell (0, 52) is "1").
    bool isSortedView() const;
    // The status text that tells which copy of the sheet is shown.
    QString sheetStatusText() const;

    // ---- sheet settings ----
    BudgetKindChoices LoadYSKind();
    SheetSettingsDisplay LoadJJKind();
    // A pick in the budget-kind combo (nullopt: an entry without item data). True when the
    // other-items grid must be refilled with its default list. Errors end it silently.
    bool ChooseBudgetKind(std::optional<long> itemData);
    // A pick in the fee-sheet combo.
    FeeSheetChoice ChooseFeeSheet(long itemData);
    // Moves the rows of the sub-item sheet between the norm systems 1 and 3 (tool FBHB).
    void ChangeRowSystem();

    // ---- project-structure list ----
    long GetNewGCID() const;
    void repCopyGC(const QString& SourcePath, long SourceRow, int SourceType);
    static void CopyOneDW(const QString& SourcePath, long SourceID, const QString& TargetPath, long TargetID);
    void DelGCNode();
    void KillDWFiles(long id);

private:
    PrjWindowInfo& m_slot;
    db::Connection& m_mainConn;
    ProjectRootFolders m_roots;
    std::array<grid::GridModel, 7> m_grids;
    grid::GridModel m_total;
};
