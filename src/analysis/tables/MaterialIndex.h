#pragma once
#include <QString>

#include <utility>
#include <vector>

namespace grid {
class GridModel;
}

// The material index per square metre of building area (材料指标分析): groups of material codes
// that the user defines once for all unit works, each summed over a unit work's materials page
// (quantity and market amount) and divided by its building area. The table keeps one fixed row
// (empty) and one fixed column; row 1 holds the captions, so that they reach the workbook; the
// groups follow from row 2. The groups file UserCLZB in the user-data folder keeps the grid.
namespace analysis::tables {

namespace MaterialIndexColumns {
inline constexpr int Sequence = 1;  // 序号: row - 1
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Quantity = 4;   // summed quantity
inline constexpr int QuantityPerArea = 5;
inline constexpr int Amount = 6;     // summed market amount
inline constexpr int AmountPerArea = 7;
inline constexpr int Kind = 8;       // free text; shown in maintenance mode
inline constexpr int Ranges = 9;     // "81001-81011;81075"; shown in maintenance mode
inline constexpr int Count = 15;
inline constexpr int CaptionRow = 1;
inline constexpr int FirstGroupRow = 2;
}  // namespace MaterialIndexColumns

inline const QString kGroupsFileName = QStringLiteral("UserCLZB");

// The code ranges of a group: the pieces between ";" that count (a single code n, or low "-"
// high with 1 <= low <= high), each end the leading number of its text rounded to a whole number.
// Pieces that are malformed, reversed, start at 0 or below, or lie beyond any whole number the
// program keeps are left out.
std::vector<std::pair<long, long>> codeRanges(const QString& text);
bool rangesContain(const std::vector<std::pair<long, long>>& ranges, long code);

// The initial layout: the caption row only (InitCJZBGrid).
void InitCJZBGrid(grid::GridModel& table);
// Whether a grid read from the groups file has the table's shape (15 columns, the caption row).
bool isGroupsTable(const grid::GridModel& table);

// The summary (TotalCJZB): the quantity and market amount of every materials row whose code falls
// in a group's ranges are added to that group (once per group; a material may count in several
// groups), the normal view's widths are set, and with a building area above 0 the per-square-
// metre columns are written ("0.00"); with none they keep what they held. A materials page or a
// table without data rows leaves the table as it is.
void TotalCJZB(const grid::GridModel& materials, double buildingArea, grid::GridModel& table);

// The two views: maintenance shows the kind and ranges instead of the figures.
void setMaintenanceView(grid::GridModel& table, bool maintenance);

// 增行: an empty group below the current row (the caption row included); returns the new row.
int addGroupRow(grid::GridModel& table, int currentRow);
// 删行: removes the current row when it is a group row; false when nothing was removed.
bool deleteGroupRow(grid::GridModel& table, int currentRow);

// The grid the groups file keeps: the definitions only, the figures of one unit work left out.
grid::GridModel groupsToSave(const grid::GridModel& table);

}  // namespace analysis::tables
