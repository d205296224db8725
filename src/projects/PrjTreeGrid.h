#pragma once
#include <QString>

#include "projects/PrjTreeList.h"
#include "storage/PrjTreeColumns.h"

namespace grid {
class GridModel;
}

namespace PrjTree {

// The level and path of a row, read from the right end of the grid as the tree's readers do.
QString RowLevel(const grid::GridModel& tree, int row);
QString RowPath(const grid::GridModel& tree, int row);

// Fills a grid laid out by modMDI::InitPrjIndexGrid from a pruned and ordered list: one row per
// entry (an entry that is neither a listed unit work nor an existing folder gets none), then the
// outline levels; folder rows are bold and collapsed, and a folder without a child is removed.
void FillOpenVSF(grid::GridModel& tree, const PrjTreeList& list);
// The Open tab's columns: 0, 7, 8, 9, 11, 15, 27 and 33 shown with their widths and captions.
void LayoutOpenGrid(grid::GridModel& tree);
// Folder rows bold; a unit-work row red when no file lies at its path.
void StyleOpenRows(grid::GridModel& tree);
// The totals of the projects and single works in column 33, and every unit work's cost there
// that reads as a number, as money in the amount format.
void TotalXMHJ(grid::GridModel& tree);
// Money as the tree shows it: the amount format ("0.00", or "0" when the settings say so), the
// value rounded as every amount is (modFuction::FormatNumber); 0 for a value that is not finite.
QString TotalText(double value);

// True for a grid laid out as the project index (its 42 columns under one caption row) whose
// rows all hold a whole number in the level column: what a loaded index file must be.
bool IsUsableIndex(const grid::GridModel& tree);

// Lays the grid out as the project index and fills it from a walk of the root (pricing mode 1
// or 2; any other mode does nothing).
void FillOpenTree(grid::GridModel& tree, const QString& root, int pricingMode);

// The tree of a mode into the grid: loaded whole from the index file when it exists and can be
// read; otherwise walked from the root, ordered by last change (newest first) and saved as the
// index file. Throws AppError when the index cannot be written. Styling and totals are the
// caller's.
void LoadOrWalkTree(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode);

// The tree of a mode walked from the root, ordered by last change (newest first) and saved as the
// index file, which it replaces only once complete. Throws AppError when it cannot be written.
void WalkTreeIntoIndex(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode);

// The refresh: markers repaired below the root, the index file deleted, the grid emptied down to
// its caption row, and the tree walked anew (LoadOrWalkTree).
void RebuildTree(grid::GridModel& tree, const QString& root, const QString& indexFile, int pricingMode);

}  // namespace PrjTree
