#pragma once
#include <QString>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}
namespace analysis {
class AnalysisSource;
}

// 全费样式二: the full-fee table of a bill-mode unit work broken down per coded row into a block:
// its code and name, its labour, material and machine parts per unit of the item with a line per
// resource of its norm rows (the resource analysis summed per resource, priced from the materials
// grid), then measures, direct cost, management fee and profit, regulatory fees, tax and the
// full-fee unit price. The analysis is read once and the materials indexed by key once per run.
namespace analysis::fullfee {

namespace StyleTwoColumns {
inline constexpr int Number = 1;  // numerals, line numbers, "项目编码", the item code
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Quantity = 4;
inline constexpr int Price = 5;
inline constexpr int Amount = 6;
inline constexpr int Count = 7;
}  // namespace StyleTwoColumns

// The row data of a block's first row: the workbook starts a new page there.
inline constexpr int kBlockStart = -1;

// CreatQFJYS2: the analysis grid (7 columns, row 0 empty) from the full-fee table; a coded row's
// resources are those of the sub-item sheet rows strictly between its own sheet row (the table's
// last column) and the next table row's, or the last named sheet row when that holds none.
void CreatQFJYS2(const grid::GridModel& table, int lastNamedRow, const AnalysisSource& source, grid::GridModel& out);

// 全费用综合单价报价分析表: portrait, a page per block, no alignment, row height 20, the unit work's
// name and the pages in the header.
office::GridToExcelSettings styleTwoSettings(const QString& unitWorkName);
inline const QString kStyleTwoTitle = QStringLiteral("全费用综合单价报价分析表");
inline const QString kStyleTwoFile = QStringLiteral("全费模式报价单样式二");

}  // namespace analysis::fullfee
