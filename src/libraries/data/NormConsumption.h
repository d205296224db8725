#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// A norm's consumption lines in the norm library manager without a window: the grid's layout,
// one line filled from the norm database, the lines of a norm (a conversion merged with its base
// norm), and the row insert and delete of the consumption grids.
namespace normlib {

struct RegionRecord;

// The consumption grid's columns.
namespace DSGridColumns {
inline constexpr int Marker = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Number = 4;
inline constexpr int BaseNumber = 5;
inline constexpr int Price = 6;
inline constexpr int CorePrice = 7;
inline constexpr int Amount = 8;
inline constexpr int SecondCode = 9;
inline constexpr int Kind = 10;
inline constexpr int MateID = 11;
inline constexpr int Count = 14;
}  // namespace DSGridColumns

inline constexpr int kDSRows = 200;

// The layout for a norm of that Type: captions (the region's name before "价" over the regional
// price, the system's CodeName over the second code), widths, alignments; 200 rows, all empty.
// Types 1 and 2 caption the quantity "定额量" and hide the base quantity.
void InitDSGrid(grid::GridModel& ds, int type, const QString& regionName, const QString& codeName);

// Fills one line (columns 1 to 11) of a resource by its ID (mateId >= 1), by its number
// (mateId < 1: sysCode), or a coefficient row (mateId -1, -2, -3), with the region's price. A
// number that names no resource shows "无此项材机" ("无此项主材" for mateType 4) and leaves the row
// as it was: false. An ID that names none writes "无此项材机" in the name and empties the rest.
// The quantity turns red where it differs from the base quantity.
bool PutCJToDS(db::Connection& conn, grid::GridModel& ds, int row, long long mateId, long long sysCode, int mateType,
               double number, double baseNumber, const RegionRecord& region);

// The lines of norm `id` (base norm `glDmId`, Type `type`) laid out and written from row 1: a
// book or user norm (Type 1, 2) its own lines; a conversion with coefficient rows its own lines
// beside the base norm's quantities; any other conversion the base norm's lines with its own
// quantities where it repeats them, then the lines only it has. Throws on a failed query (the
// lines written so far stay).
void FillDSToVsg(grid::GridModel& ds, db::Connection& conn, long long id, long long glDmId, int type,
                 const RegionRecord& region, const QString& codeName);

// A copy of the current row below it when the key column holds a number other than 0.
bool InsertDSRow(grid::GridModel& ds, int keyCol);
// The current row removed when it has a key and is not the last data row; the row now in its
// place is current and marked.
bool DeleteDSRow(grid::GridModel& ds, int keyCol);

// The current-row marker of the library grids (a private-use character of the program's font).
inline const QString kRowMarker = QString(QChar(0xE004));

}  // namespace normlib
