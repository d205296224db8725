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

}  // namespace modForDE
