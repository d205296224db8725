#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <vector>
#include <functional>
#include <memory>

#include "platform/grid/GridModel.h"

// The materials tab ("材机汇总") without its window: the summary grid vsfEdit(5) of one open unit
// work, filled from the resource analysis (GCCJ.mdb) and the norm libraries, its price arithmetic,
// its summary rows, its flags and its roll-ups into the fee bases, and the where-used list of a
// line. The editor window shows the grid and calls these procedures under its own public names;
// tests call them directly.
//
// Reading cells. The *value* of a cell is the number its whole text holds (text that is not a
// number reads 0), as the grid control's numeric value; the *leading number* is the number the
// text begins with. Amounts are written with modFuction::AmountFormat, quantities with
// modFuction::QuantityFormat, prices "0.00"; sums are sums of the values as displayed.
//
// Errors. Procedures throw (AppError, db::Error) to their caller where the caller handles the
// error (the fill, the price differences, the row arithmetic); the others say in their comment
// what they show or swallow.
class UnitWorkPages;
namespace db {
class Connection;
class Recordset;
}
namespace editor {
struct RegionInfo;
}

namespace materials {

// The numeric value of a cell text: the whole text as a number, else 0.
double cellValue(const QString& text);
// The numeric value of a cell of a grid (0 outside the grid).
double cellValue(const grid::GridModel& g, int row, int col);
// A check-box cell is ticked: any non-zero value ("1", "-1"), or "True".
bool isTicked(const QString& text);
// The quantity a line is priced with: the value of its quantity cell, as the cell shows it
// (rounded by QuantityFormat). Every amount of a line is its shown quantity times its price, and
// every total the sum of its lines, so that the table, the reports and every exchange file that
// carries quantity and price multiply out as printed; against the sheet's amounts the lines may
// differ by the rounding of their quantities.
double lineQuantity(const grid::GridModel& g, int row);

// The four price-difference fields of one fee-class record (FeeClassTotals).
struct FeeClassDifference {
    double total = 0;
    double labour = 0;
    double material = 0;
    double machine = 0;
};
inline constexpr int kFeeClassRecords = 26;  // records 0..25; record 0 the totals over all classes
using FeeClassDifferences = std::array<FeeClassDifference, kFeeClassRecords>;

// The three sums of the owner-supplied and separately based lines, read by the fee summary
// (fee bases J, T and I).
struct OwnerSuppliedSums {
    double market = 0;        // quantity x market price over the lines ticked in OwnerSupplied
    double taxIncluded = 0;   // quantity x tax-included price over the same lines
    double separateBase = 0;  // quantity x market price over the lines ticked in SeparateBaseFlag
};

// The partial summary of a selection (局部汇总).
struct SelectionSums {
    double quantity = 0;
    double marketAmount = 0;
    double regionAmount = 0;
    double differenceAmount = 0;
    double index = 0;
};

// Where a line of the where-used list leads: the sheet (EditorGrid::SubItems or Measures) and
// the row to show (0: none, the tab only).
struct UseTarget {
    int sheet = 0;
    int row = 0;
    bool valid() const { return sheet != 0; }
};

// The key of the sheets' row layout (each row's kind, record ID, code and norm system, up to the
// last row that has any): equal keys mean the row numbers the analysis wrote still name the
// same rows. It is made of one digest for each sheet.
QString sheetLayoutKey(const grid::GridModel& subItems, const grid::GridModel& measures);
// Whether a key an analysis stored names the sheets' layout as it stands; also a key of the
// earlier form (one digest over both sheets), which analyses of earlier versions stored.
bool layoutKeyFits(const QString& key, const grid::GridModel& subItems, const grid::GridModel& measures);

// The same, for a reader that asks again and again (each save): a sheet's digest is kept until
// a text of its layout fields changes or it gains or loses rows, so that edits of quantities and
// prices, and a recalculation, cost no reading of the sheet.
class SheetLayoutKeys {
public:
    SheetLayoutKeys();
    ~SheetLayoutKeys();
    SheetLayoutKeys(const SheetLayoutKeys&) = delete;
    SheetLayoutKeys& operator=(const SheetLayoutKeys&) = delete;
    bool fits(const QString& key, grid::GridModel& subItems, grid::GridModel& measures);

private:
    struct Kept;
    QByteArray digest(int index, grid::GridModel& sheet);
    std::unique_ptr<Kept> m_kept[2];
};

class MaterialsGrid {
public:
    // Background of main-material rows and of rows with a ticked flag.
    static inline const QColor kMainMaterialColour = QColor(192, 255, 192);
    static inline const QColor kMarkedColour = QColor(214, 231, 255);
    static inline const QColor kChangedPriceColour = QColor(255, 0, 0);

    MaterialsGrid(UnitWorkPages& pages, const editor::RegionInfo& region);
    MaterialsGrid(const MaterialsGrid&) = delete;
    MaterialsGrid& operator=(const MaterialsGrid&) = delete;

    grid::GridModel& grid();
    // The scratch grid: Tempcj while the fill reads it, then the where-used list.
    grid::GridModel& vsfCJtemp() { return m_scratch; }

    // Applies the unit work's saved market prices and flags (kind 1, no file name) to the lines
    // of a fresh fill; filled by the market-price files. Unset: nothing is applied.
    std::function<void(int kind, const QString& fileName)> LoadSJFile;

    // ---- the fill ----
    // Rebuilds the grid from the unit work's GCCJ.mdb: one line per CJHZ record found in its norm
    // library, then the main materials of ZCB, then the library machine prices, the saved
    // market prices, the subtotal and totals rows and their sums. Without GCCJ.mdb nothing
    // changes; an analysis with neither resources nor main materials deletes the page CJ and
    // leaves the header row. A failure stops where it stands (the lines written stay, no totals
    // block) and is thrown.
    void FillCJHZ();
    // Inserts a subtotal row at every boundary of the grouping key and appends the totals block
    // of the pricing mode. Nothing with the header row alone.
    void FillCJHJRows();
    // Writes the sums of the lines into the summary rows.
    void TotalCJXJ();
    // Shows the base prices of another base-price generation in BasePrice and BaseAmount.
    void FillCJDQPrice(const QString& regionCode);
    // Ticks (kind 1) or clears (any other kind) a flag on the selected rows and paints them.
    void MarkCJCol(int kind);
    // The sums of the selected rows, summary rows as they stand.
    SelectionSums ShowCJSelectXJ() const;

    // ---- prices of the current row ----
    // SendKind 0 or 1: the market price from the tax-included price; any other: the other way.
    // A tax rate of -1 cannot give a market price: "税率不能为-1！" is shown, nothing is written
    // and the result is false.
    bool ChangeCJPrice(int SendKind);
    // Recomputes the amounts, the difference and the colours of the current row, then the sums.
    void TotalCurrentCJPrice();
    // Market prices of labour and materials times a coefficient (none for a coefficient <= 0).
    void TotalCJCoe(long SendIndex, double SendCoe);
    // Market prices of labour and materials back to the region prices.
    void ResetCJSJPrice();
    // The main-material-list flag of every row set ("1") or cleared ("0").
    void SelectAllCJ();
    void ClearAllCJ();
    // Marks the main-material list by amount (1), quantity (2), row range (3) or share of the
    // amount in percent (any other kind). "输入有误!" on an error; marks set before it stay.
    void SelectCJasZL(int SendKind, double SendValue, int SendStart, int sendEnd);
    // Machine-shift market prices of the norm libraries at positions 2, 4, 6, 7 and 14.
    void LoadJXSJPrice();
    // 1 labour ("AA"), 3 machine shifts ("AD"), 2 everything else.
    static int GetCJKindGroup(const QString& kind);

    // ---- roll-ups into the fee bases ----
    // The price differences per fee class and cost group into feeClassDifferences() and columns
    // 17 to 20 of the page TotalFY (when it exists). A grouping key outside 0..25 throws before
    // anything changes; a page of more than 26 rows throws after the records changed, before the
    // page is written.
    void TotalCJPrice();
    // The owner-supplied sums. An error keeps the previous sums and shows its text.
    void TotalJBPrice();
    // The equipment total from the unit work's own page SB, which gets its subtotal and total
    // cells rewritten. Without the page, or on an error, the total keeps its value.
    void TotalSBPrice();

    const FeeClassDifferences& feeClassDifferences() const { return m_differences; }
    const OwnerSuppliedSums& ownerSupplied() const { return m_ownerSupplied; }
    double equipmentTotal() const { return m_equipmentTotal; }

    // ---- the where-used list (in vsfCJtemp) ----
    // Empties the list and gives it its header and column widths.
    void ShowCJUseDE();
    // The sheet rows the analysis found using a resource line. False (nothing to show) without
    // GCCJ.mdb or on a read error. When the sheets' rows changed since the analysis, the list
    // holds one line saying so, which leads nowhere.
    bool LoadCJUseDE(long materialId, const QString& groupKey, long tempLink);
    // The main-material rows of the sub-item sheet with this code, name and unit price.
    void AddCJUseRow(const QString& code, const QString& name, double price);
    // Where list line `listRow` leads; invalid for the line that says the list is out of date.
    UseTarget useTarget(int listRow) const;
    bool useListOutOfDate() const { return m_useListOutOfDate; }

private:
    grid::GridModel& sheet(int index);
    int lastRow();
    bool hasDataRows();
    // The derived cells of one row (no sums).
    void recomputeRow(int row);
    void appendResourceLine(db::Recordset& cjhz, db::Recordset& library, bool tempLoaded, double area);
    void appendMainMaterialLine(db::Recordset& zcb, double area);
    // The supplementary items' parts (table BCB), each at the head of its group of resource lines.
    struct SupplementaryLine;
    std::vector<SupplementaryLine> supplementaryLines(db::Connection& conn);
    void insertSupplementaryLine(const SupplementaryLine& line, int resourceEnd, double area);
    void writeAmounts(int row, double quantity, bool colourChange);
    void writeAreaIndex(int row, double quantity, double area);
    bool rowsMatchAnalysis(const QList<QPair<int, int>>& rows);

    UnitWorkPages& m_pages;
    const editor::RegionInfo& m_region;
    grid::GridModel m_scratch;
    FeeClassDifferences m_differences{};
    OwnerSuppliedSums m_ownerSupplied;
    double m_equipmentTotal = 0;
    bool m_useListOutOfDate = false;
};

}  // namespace materials
