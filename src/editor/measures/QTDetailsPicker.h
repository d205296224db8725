#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The material picker of the day-work page: the class list and the item list with their region
// prices, and the jump from a class to its first item.
namespace measures {

// Columns of the item list.
namespace PickerColumns {
inline constexpr int SysCode = 1, Name = 2, Unit = 3, RegionPrice = 4, Code = 5, Id = 6, Kind = 7, Type = 8;
inline constexpr int Count = 9;
}  // namespace PickerColumns

// The class list: header row and three columns (hidden, "分类", "名称"), one row per D_CJIndex row
// of kinds AA, CC and JJ in FiveCode order. A failing read reaches the caller.
void FillClassList(db::Connection& mainConnection, grid::GridModel& tree);

// The item list: every D_CJ item with its region price (empty when the region has none),
// ordered by SysCode, with the headers and widths of the picker. A failing read reaches the
// caller.
void FillPickerItems(db::Connection& normSystem, const QString& coreCode, const QString& djCode,
                     grid::GridModel& list);

// The class of row treeRow chosen: the first item whose code is at least the class code × 1000
// becomes the list's current row. Returns that row, or -1 when nothing moved.
int JumpToClass(const grid::GridModel& tree, int treeRow, grid::GridModel& list);

}  // namespace measures
