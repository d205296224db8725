#pragma once
#include <QString>

#include "projects/PrjTreeList.h"

namespace grid {
class GridModel;
}

// The project tree grid (vsfOpen) and each mode's project index file, which is that grid saved
// whole. Row 0 holds the captions; every other row is an outline node: a project (outline level
// 0), a single works (1) or a unit work (one below its parent; 0 in the root). A unit-work row
// holds piece n of its file's tag in column n, with the columns below overwritten.
namespace PrjTreeColumns {
enum : int {
    Name = 0,              // file name without extension, or folder name
    ProjectName = 3,
    SingleWorksName = 4,
    UnitWorkName = 5,
    Created = 7,           // creation date
    Modified = 8,          // last-modified date (a folder: its marker's)
    BuildingArea = 9,
    Organisation = 10,     // 编制单位
    Preparer = 11,         // 编制人
    Client = 15,           // 建设单位
    NormSystem = 27,
    Cost = 33,             // a unit work's cost, or the total of a folder
    CostInfo = 34,
    Level = 37,            // "1" project, "2" single works, "3" unit work (fifth from the right)
    Path = 41,             // full path (the last column)
    Count = 42,
};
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
// The totals of the projects and single works in column 33.
void TotalXMHJ(grid::GridModel& tree);
// A sum as the totals write it: plain decimal text of up to 15 significant digits.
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
