#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// Sorting the project tree by a column: only the top-level nodes (projects and unit works lying
// in the root) change places, each with its whole subtree. Every column keeps a direction flag
// (0 or 1) in its column data, saved with the tree; a sort toggles it.
namespace PrjTree {

enum class SortKind : int { None = 0, Date = 1, Text = 2, Number = 3 };

// The flag values of SortTopNodes, as the original's 16-bit Booleans.
inline constexpr int kFlagTrue = -1;
inline constexpr int kFlagFalse = 0;

// How a column's texts are compared: 0, 11, 15, 27 text; 7, 8 date; 9, 33 number; None else.
SortKind SortKindOfColumn(int col);

// A column's direction flag: its column data, 0 when never set.
int SortFlag(const grid::GridModel& tree, int col);

// Toggles the column's flag, then orders the top-level nodes by exchange sort under the flag
// (-1 or 0) and shows the sorted list in reverse: dates and numbers with flag -1 latest or
// largest first, texts with flag -1 ascending by character code; flag 0 the other way.
// A date that does not read as a date counts as the earliest date.
void SortTopNodes(grid::GridModel& tree, int col, int flag, SortKind kind);

// A click on a column caption. Nothing, and false, when the mouse row is not the caption row.
// Otherwise a sortable column is sorted by its flag (0: SortTopNodes with 0; 1: with -1) and the
// result is true: the caller saves the tree, whether or not anything was sorted.
bool SortByHeader(grid::GridModel& tree, int col, int mouseRow);

}  // namespace PrjTree
