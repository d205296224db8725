#pragma once
#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "editor/entry/EntryHooks.h"
#include "editor/entry/TypedCode.h"

class UnitWorkPages;
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

namespace editor {

class BillCodeIndex;
class BulkEntry;
struct NormRecord;
struct RegionInfo;

// Bill and norm entry of one open unit work: reads typed codes and fills bill, norm,
// main-material, explanation and material rows of the current sheet from the reference
// databases. It works on the unit work's grids (UnitWorkPages) with the unit work's region; the
// editor window owns one and keeps its main system and current sheet up to date. Pricing and the
// cell-edit handler are reached only through `hooks`.
//
// Every fill computes the whole row first and writes it only when nothing failed: a fill that
// fails leaves the row (and the sheet) as it was.
class EntryCore {
public:
    EntryCore(UnitWorkPages& pages, const RegionInfo& region);
    ~EntryCore();
    EntryCore(const EntryCore&) = delete;
    EntryCore& operator=(const EntryCore&) = delete;

    // ---- state ----
    long mlMainSystemXH = 0;  // the unit work's main norm system: its position in the table
    long mlMainSystemID = 0;  // and its code
    // The last typed code, with the current norm system (code.mlCurSystemXH, code.mlCurSystemID).
    TypedCode code;
    EntryHooks hooks;
    QColor mlColorBill{231, 235, 239};  // bill rows, titles and measure norms
    // The grid index of the current tab's sheet (tab + 1: 2 the sub-item sheet, 3 the measure
    // sheet). Unset: the sub-item sheet.
    std::function<int()> currentGridIndex;
    // The run of entries under way (an importer's), which keeps the norms read in it; none
    // between runs.
    BulkEntry* bulk = nullptr;

    UnitWorkPages& pages() { return m_pages; }
    const RegionInfo& region() const { return m_region; }
    int gridIndex() const;
    grid::GridModel& currentGrid();
    // The column quantities are typed into: 7 when the unit work shows base units, else 8.
    int quantityColumn() const;

    // Parses a typed code into `code` (see editor::GetInputinfo).
    bool GetInputinfo(QString& SendCode) { return editor::GetInputinfo(SendCode, code); }

    // ---- norm rows ----
    // Writes the norm into the current row of the current sheet: code, name with its marks, unit,
    // the regional and base prices (times the multiple; adjusted by SendMixMate: -1 deduct
    // plywood, -2 class 3-4 materials, a mix material's ID to substitute the norm's mix), the
    // code parts of `code`, the row's system and the quantity (SendNumber, or the quantity of
    // the row's bill item when 0). The old amounts (columns 14 to 36) are cleared until the row
    // is priced. On return SendBS holds the multiple's absolute value and SendNumber the
    // quantity as entered (1 for a "%" norm, negated for a negative multiple).
    // False, with nothing written: a mix or plywood adjustment that finds nothing to adjust
    // (silently), or any other failure ("无法成功加载定额项！").
    bool FillOneDE(db::Connection& sendCN, const NormRecord& SendRS, long SendMixMate, double& SendBS,
                   double& SendNumber);

    // Enters the norm of a typed code (system letter, variant, mix, multiple and all) in norm
    // system SendSystemID at the current row, below the items of a bill item when the current
    // row is one, then runs the cell-edit handler on the quantity column. True when the row was
    // filled; false when the code is illegal, the norm does not exist or its fill was refused,
    // with the sheet as it was. A system that cannot be opened or a failed read shows
    // "无法成功装载定额项!". SendNum may come back changed (see FillOneDE).
    bool FillDeInfo(QString SendCode, long SendSystemID, double& SendNum);
    // The pickers' entry: the norm whose DECode is SendCode, multiple 1, no mix, the bill item's
    // quantity; then the cell-edit handler. A norm that took a quantity (its bill's) is done and
    // the current row moves one down (not past the last); one without a quantity (a norm-mode
    // sheet, or a bill without one) keeps the cursor at its quantity, as after a code typed into
    // the sheet, so the quantity is typed next, and the next pick goes below it rather than over
    // it. Failures end it silently; the result tells whether the row was filled.
    bool AutoFillDeInfo(QString SendCode, long SendSystemID);

    // ---- bill rows ----
    // Fills the current row as the library's bill item SendCode with the next order suffix of
    // its code in the sheet. Nothing when the code is not in the library. Always 0.
    int FillOneBill(const QString& SendCode);
    // The order suffix a code gets when entered: one more than the highest in the sheet.
    QString GetBillOrder(const QString& SendCode);
    // Renumbers the order suffixes of the sheet's bill items in sheet order. Rows the user marked
    // (column 50) keep their codes and are not counted; their marks stay.
    void ChangeBillOrder();
    // Fills the current row as a supplementary bill item (code "补…" or "?B…"). Always 0.
    int FillOneBCBill(const QString& SendCode);

    // ---- main-material, explanation and material rows ----
    // Fills row SendRow of the current sheet as main material or explanation item SendCode of the
    // current norm system with quantity SendNumber; explanation rows are priced. False when no
    // item has the code (silently) or on a failure ("未找到对应主材！"), the row as it was.
    bool FillOneZC(long SendCode, int SendRow, double SendNumber);
    // Fills the current row as resource SendCode (labour, material or machine) of the current
    // norm system and prices it. False when there is none (silently) or on a failure
    // ("找不到该项材机！"), the row as it was.
    bool FillOneCJ(long SendCode, double SendNum);

private:
    void setChangedFlags();
    // Where a norm entered on a bill item goes: a new empty row after the bill's last item (and
    // the rows under that item); -1 when the current row is not a bill item.
    int makeRoomUnderBill(grid::GridModel& grid);
    long resolveMix(db::Connection& conn, qint64 normId, long selector);

    // The row a pick left waiting for its quantity (grid index, row, its code).
    struct PickedNorm {
        int grid = -1;
        int row = -1;
        QString code;
    } m_pickedNorm;

    UnitWorkPages& m_pages;
    const RegionInfo& m_region;
    // The order suffixes in use on the sub-item and the measure sheet, made on first use.
    std::array<std::unique_ptr<BillCodeIndex>, 2> m_codeIndex;
};

// Empties a pick-list grid: one row, row 0 of height 0, every column of width 0 but column 1
// (2845 twips).
void InitVsf(grid::GridModel& SendVsf);

// The fee class of a bill code: the number its first two characters begin with (the third and
// fourth for a "CS"/"cs" code): 0 or 1 "AFY", 2 "BFY", 3 "CFY", 4 "DFY", 5 "EFY", else "".
QString billFeeClass(const QString& code);

}  // namespace editor
