#pragma once
#include <QString>
#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The norm library manager's grids on grid models: the region outline and the norm list of one
// system and region with the errata and supplement flags of the system's help table.
namespace normlib {

struct RegionRecord;

// The norm list's columns.
namespace DMGridColumns {
inline constexpr int DECode = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int CorePrice = 4;
inline constexpr int ManPrice = 5;
inline constexpr int MatePrice = 6;
inline constexpr int MachPrice = 7;
inline constexpr int JFPrice = 8;
inline constexpr int Id = 9;
inline constexpr int TomeCode = 10;
inline constexpr int ChartCode = 11;
inline constexpr int NuchaCode = 12;
inline constexpr int Type = 13;
inline constexpr int Kind = 14;
inline constexpr int GLDMID = 15;
inline constexpr int DMIndex = 16;
inline constexpr int HSCode = 17;
inline constexpr int Errata = 18;
inline constexpr int Supplement = 19;
inline constexpr int Count = 20;
}  // namespace DMGridColumns

inline constexpr int kListRowHeight = 300;  // twips
inline const QString kRegionTopColour = QStringLiteral("#E4EDED");  // RGB(228, 237, 237)

// The region outline of a region table (checked first; a bad name throws before the grid is
// touched): one row per region by OrderCodeTX from row 0, outline in column 1 at the level of
// the code's length - 1, name, code, ID, DJCode and BaseCode in columns 1, 2, 4, 5, 6, top-level
// rows shaded, collapsed below level 1. Throws on a failed query.
void FillDQToVsg(db::Connection& billMain, grid::GridModel& grid, const QString& regionTable);

// The regions of a region table that have prices of their own, for the region pickers (the norm
// and material libraries' with the stem "D_DMDJ" on the system's database, the consumption-norm
// library's with "D_CJDJ" on BillMain.mdb): by OrderCodeTX
// from row 0, a region only when <stem><DJCode> exists and holds a row of its CoreCode; a check
// box in column 0 ("0"), the outline in column 1 with the name at the level of the code's
// length - 1, code, empty, ID, DJCode and BaseCode in columns 2 to 6; 7 columns, rows 300 twips
// high; 300 and 1500 twips for columns 0 and 1, the rest hidden. Throws for a bad table name or a
// failed query.
void FillPricedRegions(db::Connection& billMain, db::Connection& prices, grid::GridModel& grid, const QString& regionTable,
                       const QString& priceStem);

// The norm list of the region: every D_DM row with the region's prices (empty where it has no
// price row), ordered by volume, chapter, item and conversion, laid out as InitDMGrid, the flags
// from `help` (the system's loaded help table; none: no flags) and the current row on the first
// norm. The price table's suffix passes modSQL's check. Throws on a failed query; the list is
// then left as it was.
void FillDMToVsg(grid::GridModel& list, db::Connection& norm, const RegionRecord& region, const grid::GridModel* help);

// The layout: 20 columns, captions, widths and alignments; the region's name heads the price.
void InitDMGrid(grid::GridModel& list, const QString& regionName);

// Marks a norm list's errata and supplement columns from the norm system's help table (a row per
// norm ID; errata text in column 2, supplement in column 4): "1" where the norm has one, else
// empty; every mark empty without a table. The norm browser's list and the manager's share it.
void MarkHelpFlags(grid::GridModel& list, const grid::GridModel* help, int idCol, int errataCol, int supplementCol);

// The errata (help column 2) and supplement (help column 4) flags of every data row by its ID:
// "1" when the help table's row of that index has the text, empty otherwise and without a table.
void ApplyDMFlags(grid::GridModel& list, const grid::GridModel* help);

}  // namespace normlib

namespace normlib {

// A document an information link names (a path relative to <app>/SysFile/HelpSM): its full
// path when it is an existing file inside that folder (sub-folders allowed, no way out through
// ".." or links) that cannot run as a program; nothing otherwise. An empty name gives the folder
// itself when `folderWhenEmpty` is set (the errata link without a document).
std::optional<QString> HelpDocumentPath(const QString& appPath, const QString& name, bool folderWhenEmpty = false);

// The view filter of the list by a "Show_" key: "Show_DEHS" every row, "Show_DE" the norms
// (conversion number 0), "Show_HS" the conversions, "Show_KW" the rows with an errata mark,
// "Show_BC" the rows with a supplement mark; the other rows hidden, the heading row always shown.
// False, and nothing changed, for another key.
bool ShowDMKind(grid::GridModel& list, const QString& key);

}  // namespace normlib
