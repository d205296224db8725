#pragma once
#include <QString>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}

// The norm-mode budget table (工程预算表): the sub-item sheet with, beside each row's unit price and
// amount as the sheet prices them, the unit price at the region's price-table prices (地区单价),
// the amount at it (地区合价), the unit-price difference (差价) and the amount difference (差额), and
// a row below the last named row that totals the amount differences (差额合计). Headless: the
// window gets the sheet and its repriced twin from the editor.
namespace analysis::budget {

namespace BudgetColumns {
inline constexpr int RegionalPrice = 16;     // 地区单价
inline constexpr int RegionalAmount = 17;    // 地区合价
inline constexpr int PriceDifference = 18;   // 差价
inline constexpr int AmountDifference = 19;  // 差额
}  // namespace BudgetColumns

inline const QString kTotalCaption = QStringLiteral("差额合计");

// Builds the table from a copy of the sub-item sheet and the same sheet repriced at the region's
// prices, row for row. False, with the message for the user and the table untouched, when the two
// do not make a sheet (too few columns, or not row for row).
bool CreatYSB(const grid::GridModel& sheet, const grid::GridModel& repriced, grid::GridModel& table, QString* message);

// The layout of the table: rows at least 300 twips, the widths of its columns, the four captions.
void SetYSBCols(grid::GridModel& table);

// The workbook's grid: an empty row 0 and column 0, then the table's rows and its columns that
// have a width, in their order; its third column 3000 twips wide.
void FillTempFromYSB(const grid::GridModel& table, grid::GridModel& temp);

// The workbook's settings for a unit work's name: landscape, row height 20, the title 工程预算表,
// the name and the page numbers in the header.
office::GridToExcelSettings budgetSettings(const QString& unitWorkName);

}  // namespace analysis::budget
