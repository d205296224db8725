#pragma once
#include <QString>
#include <vector>

#include "libraries/data/NormSystems.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The side band of the norm library manager without a window: its list of norm systems, the
// chapter outline, the resources with the region's prices and their search column, and where the
// where-used popup opens.
namespace normlib {

// The listed systems from row 0: column 0 the name, column 1 the position in the list; the row of
// the current position is current. No listed system: no rows.
void FillSystemToVsg(const SystemList& systems, int currentPosition, grid::GridModel& grid);

// The chapter outline of D_DMSY by KindCode, from row 0: the outline in column 0 at level Col - 1,
// columns 0 and 1 the name, 2 TomeCode, 3 ChartCode, 4 BCKindCode, 5 KindCode; books shaded;
// collapsed to the books. Throws on a failed query (the rows read so far stay).
void FillChartIndex(db::Connection& norm, grid::GridModel& grid);

// One resource with the region's price as money (empty where it has none).
struct MaterialRow {
    QString sysCode, name, unit, corePrice, id;
};
// Every resource of D_CJ by SysCode with the region's price of D_CJDJ + DJCode. Throws for a bad
// suffix or a failed query.
std::vector<MaterialRow> GetShowCJRecordSet(db::Connection& norm, const RegionRecord& region);

namespace CJBandColumns {
inline constexpr int Code = 0;
inline constexpr int Name = 1;
inline constexpr int Unit = 2;
inline constexpr int Price = 3;
inline constexpr int Id = 4;
inline constexpr int Count = 5;
}  // namespace CJBandColumns

// The resource grid: a heading row, one row per resource, "编码", "名称", "单位", "地区价" and the
// hidden ID, with the search column's heading marked.
void FillMaterialGrid(grid::GridModel& grid, const std::vector<MaterialRow>& rows, int searchCol);
// Marks the heading of the search column (a tick before its caption) and no other (columns 0-3).
void MarkSearchColumn(grid::GridModel& grid, int searchCol);
inline const QString kSearchMark = QStringLiteral("√");

// The top of the where-used popup over the resource grid (twips): above the current row when
// fewer than 7 rows lie between it and the last visible row, over it otherwise.
int WhereUsedPopupTop(int gridTop, int cellTop, int currentRow, int lastVisibleRow);

}  // namespace normlib
