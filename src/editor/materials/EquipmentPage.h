#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The unit work's page of equipment and after-tax items (SB) and the user's library of such items
// (UserSBK), both grids of the same eight columns: items with quantity, unit price and amount,
// grouped under subtotal rows and closed by total rows. The equipment dialog edits them; the
// editor totals the page into its fees through the same TotalSB.
namespace materials {

namespace SBColumns {
inline constexpr int Sequence = 0;  // 序号: 1, 2, ...
inline constexpr int Code = 1;      // 编号
inline constexpr int Name = 2;      // 名称
inline constexpr int Unit = 3;      // 单位
inline constexpr int Quantity = 4;  // 数量
inline constexpr int Price = 5;     // 单价
inline constexpr int Amount = 6;    // 金额
inline constexpr int Remark = 7;    // 备注
inline constexpr int Count = 8;
}  // namespace SBColumns

// The row data of the page's summary rows.
inline constexpr int kSBSubtotalRow = -2;
inline constexpr int kSBTotalRow = -10;
inline const QString kSBSubtotalName = QStringLiteral("　　小　计");
inline const QString kSBTotalName = QStringLiteral("　　合　计");

inline const QString kSBPageFile = QStringLiteral("SB");
inline const QString kUserSBKFile = QStringLiteral("UserSBK");

// A fresh page: the caption row and 29 blank rows numbered 1 to 29 (SetSBGrid); a fresh library:
// the caption row and 49 blank numbered rows (SetSBKGrid). Both with the columns' captions,
// widths and alignments.
void SetSBGrid(grid::GridModel& page);
void SetSBKGrid(grid::GridModel& library);

// The amount of a row: quantity x unit price, both read as numbers (other text counts 0),
// written "0.00" into column 6.
void SBAmount(grid::GridModel& grid, int row);

// Makes row `row` (2 or lower) a total row when the row above is a subtotal row, else a
// subtotal row. False, nothing changed, on row 1 or a row outside the grid.
bool MakeSBSummaryRow(grid::GridModel& page, int row);

// Recomputes the page's summary rows: a subtotal row gets the running subtotal ("0.00"), which
// restarts at 0; a total row the running total; every other row adds its amount (column 6) to
// both. Returns the running total: the sum of all item amounts of the page.
double TotalSB(grid::GridModel& page);

// After an edit of the page: a quantity or price gives the row its amount and totals the page;
// "0" typed as the code or name of row 2 or lower makes a summary row and totals the page.
// Returns the row the cursor goes to (the next one after a new summary row unless it was the
// last), or -1 when the edit changed nothing else.
int AfterSBEdit(grid::GridModel& page, int row, int col);

// The same in the library: a quantity or price gives the row its amount; nothing else.
void AfterSBKEdit(grid::GridModel& library, int row, int col);

}  // namespace materials
