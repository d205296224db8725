#pragma once
#include <QtGlobal>

namespace grid {

class GridModel;

// A number for a grid's outline as it stands: taken anew whenever rows are inserted, removed or
// moved, a row's node flag or outline level is set, or the grid is copied, loaded or cleared; no
// two grids ever hold the same one. A walker of the outline may keep what it found for a grid as
// long as the grid answers the number it had then.
quint64 outlineStamp(const GridModel& grid);

}  // namespace grid
