#pragma once
#include <vector>

#include "editor/pricing/modManagerDE.h"

namespace grid {
class GridModel;
}

namespace modForDE {

// The lines of a consumption grid the unit-price roll-up takes, in row order from row 1: every
// row whose code does not begin with "*" (main materials stay out of the price) and whose
// resource ID (column 11) is not 0 (blank rows), coefficient rows included. MateID from column
// 11 (rounded), base price from column 6, regional price from column 7, kind from column 10,
// quantity from column 4, the flag 0.
std::vector<modManagerDE::DSLine> GetDSArray(const grid::GridModel& ds);

// 汇总数据: the grid's lines rolled up into the norm's regional prices with the system's
// TotalKind (1: each line's amount rounded to cents first), without a fee basis.
modManagerDE::DEPriceTotals RollUpDSLines(const grid::GridModel& ds, int totalKind);

// The price panel (rows 0 to 3: base price, labour, material, machine in column 1) checked
// against a roll-up: the base price differs when the difference rounded to cents is above 0.005,
// each part on any difference. A differing value replaces the text, "0.00", in red; an equal one
// keeps its text in dark blue. Returns the number of rows replaced.
int CheckPricePanel(grid::GridModel& price, const modManagerDE::DEPriceTotals& totals);
inline constexpr int kPriceChangedRgb = 0xFA0000;
inline constexpr int kPriceKeptRgb = 0x0000C0;

}  // namespace modForDE
