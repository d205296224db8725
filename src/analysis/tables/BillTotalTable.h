#pragma once

namespace grid {
class GridModel;
}

// The bill total-price table (清单合价表): the sub-item sheet reduced to its rows of level 0
// (bill items, titles, subtotals, totals), each bill item with its total price and its labour,
// material, machine, management and profit amounts (quantity times the unit-price parts, two
// decimals), and the subtotal and total rows summed anew from those amounts.
namespace analysis::tables {

// Builds the table from a copy of the sheet.
void CreatQDHJB(const grid::GridModel& sheet, grid::GridModel& table);
// The subtotal rows take the sums of their block, the total rows the running sums of the table
// (every row above that is neither a subtotal nor a total).
void TotalHJXJ(grid::GridModel& table);

}  // namespace analysis::tables
