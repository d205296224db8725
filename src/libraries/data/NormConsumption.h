#pragma once
#include <QString>
#include <array>
#include <optional>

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

// The uses of a resource in a norm system's database: the norms whose lines hold it (main
// materials aside), then, when the flags are 1, the mixes and the machine shifts made with it.
// Column 0 numbers the rows, 1 the code, 2 the name, 3 the quantity; the grid ends with one row
// per use below its header however many there are; the first use becomes current.
void FindCJUse(grid::GridModel& target, db::Connection& conn, long long mateId, int mixes, int machineShifts);
// The same for a main material: the norms whose main-material lines (MateType 4) hold it, by
// volume, chapter and item (a norm's conversions in the order the database gives them).
void FindZCUse(grid::GridModel& target, db::Connection& conn, long long mateId);

// The where-used grid's layout: "序号", "定额号", "定额名称", "用量".
void LayOutWhereUsed(grid::GridModel& grid);

// The column the quick search looks in for a typed text: the name (2) when the text does not
// begin with a number above 0, the norm code (1) for a leading number below 13, the list's
// current column otherwise.
int QuickSearchColumn(const QString& text, int currentCol);

// The body of a consumption grid as text (rows 1 on, columns 1 on; tabs between cells, line
// breaks between rows), and written back over the body in its present size.
QString CopyDSBody(const grid::GridModel& ds);
void PasteDSBody(grid::GridModel& ds, const QString& text);

// A quantity typed into column 4 of a line: the expression's value (0 after the evaluator's
// message) rounded to 4 decimals, written "0.00###", and the amount (column 8) = quantity times
// the regional price (column 7) rounded to 2 decimals, "0.00". Returns the quantity.
double ApplyDSQuantity(grid::GridModel& ds, int row, const QString& typed);

// The regional unit price of a machine shift from its composition laid out as a
// consumption grid (the values as the cells show them): T is the quantity of the first "TB" row
// (the machine's annual working shifts), 0 without one; every row with a component ID adds
// Round2(regional price x quantity), a labour row ("AA") Round2(((250 - T) / T + 1) x that), a
// "TB" row nothing; the price is Round2 of the sum. Nothing when a labour row meets T = 0. The
// material library and the regional price generator price machine shifts by this rule.
std::optional<double> MachineShiftPrice(const grid::GridModel& ds);
// The mix rule (MixPrice) over the same rows: quantity and regional price of every row with a
// resource ID.
double MixPrice(const grid::GridModel& ds, int totalKind);

// DS_Save: the lines of norm `dmid` replaced by the grid's lines (every row from 1 whose resource ID
// is not 0; blank rows between lines are skipped, never the lines after them), MateType 3 for a
// mix ("BA"), 4 for a main material ("ZC"), 1 otherwise; with `prices` (the price panel shown)
// also the norm's base price, labour, material and machine prices for the region, its row
// updated or added (JFPrice untouched). One transaction: a failure throws and changes nothing.
// Returns the lines written.
int SaveDSData(db::Connection& norm, const RegionRecord& region, qint64 dmid, const grid::GridModel& ds,
               const std::optional<std::array<double, 4>>& prices);

// The current-row marker of the library grids (a private-use character of the program's font).
inline const QString kRowMarker = QString(QChar(0xE004));

}  // namespace normlib
