#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "libraries/materials/MaterialViews.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The consumption-norm resource library of BillMain.mdb (D_CJ by FiveCode, its code index, its
// compositions and regional prices) as its two read-only browsers show it, without a window: the
// machine-shift and mix library (frmManagerCJ_JX) and the material library (frmManagerCJ_XHL).
// Every statement only reads; the chosen regions and texts go in as values.
namespace matlib::xhl {

// The list columns: 1 FiveCode, 2 name, 3 unit, 4 to 6 the three editions' prices, 7 to 14 the
// book columns, 15 the ID (hidden).
inline constexpr int kCodeCol = 1;
inline constexpr int kFirstPriceCol = 4;
inline constexpr int kFirstBookCol = 7;
inline constexpr int kLastBookCol = 14;
inline constexpr int kIdCol = 15;

// The book field of a list column 7 to 14 ("JZ" ... "YH"); empty for any other column.
QString BookField(int col);

enum class BrowserKind { MachineShifts, Mixes };  // GetFormKind "D_JX" and "D_PB"
BrowserKind KindOfForm(const QString& formKind);
QString BrowserCaption(BrowserKind kind);  // "消耗量定额机械台班库", "消耗量定额配比数据库"

// The machine-shift and mix library's list for the chosen column: 1 every item of the kind by
// code; a book column the items of the kind in that book, in the book's order; none otherwise.
std::optional<ViewQuery> MachineListQuery(BrowserKind kind, int chosenCol);
// The material library's list: chosen column 4 every resource by code; a book column the
// resources of that book, by code in code order, else in the book's order; none for 5 and 6.
// Every view carries the resource's ID (column 15), which where-used searches by.
std::optional<ViewQuery> MaterialListQuery(int chosenCol, bool codeOrder);
// The list of a code-index row: level 1 the resources whose FiveCode begins with the row's code;
// a group row "00" the labour, "01" the materials, any other the machine shifts; by code.
ViewQuery IndexListQuery(int level, const QString& code);

// The side-by-side region prices of the machine-shift and mix library: code, name, unit, kind,
// the 06 price and the chosen regions' prices, by code.
ViewQuery MachineRegionQuery(BrowserKind kind, const std::vector<ChosenRegion>& regions);
// The material library's: code, name, unit, the book columns and the chosen regions' prices;
// limited to a chosen book column's resources, ordered as its list (none for the columns 5, 6
// outside code order); or, for an index row, that row's resources by code.
ViewQuery MaterialRegionQuery(int chosenCol, bool codeOrder, const std::vector<ChosenRegion>& regions);
ViewQuery MaterialRegionQueryByIndex(int level, const QString& code, const std::vector<ChosenRegion>& regions);

// A query's rows into a grid from row 1, column 1 (the header row kept, the columns as they are).
// Throws on a failed query.
void BindRows(grid::GridModel& g, db::Connection& conn, const ViewQuery& query);

// Layouts. The list of the machine-shift and mix library (16 columns), its composition pane (12)
// and its region view (10); the material library's list (17) and region view (17, by index or
// not), for a grid of that width (twips).
void LayOutMachineList(grid::GridModel& list, int gridTwips);
void LayOutComposition(grid::GridModel& ds, const grid::GridModel& list);
void LayOutMachineRegions(grid::GridModel& g, const std::vector<ChosenRegion>& regions);
void LayOutMaterialList(grid::GridModel& list, int gridTwips);
void LayOutMaterialRegions(grid::GridModel& g, const std::vector<ChosenRegion>& regions, bool byIndex);
// The tick of the chosen column's header (a check mark before its caption), the others cleared.
void TickHeader(grid::GridModel& list, int chosenCol);

// The components of a mix or machine shift from row 1: code, name, unit, quantity, price and ID,
// "无此项材机" for a component the list lacks; 50 rows at least, one empty row after the last.
void LoadDS(db::Connection& conn, grid::GridModel& ds, BrowserKind kind, long long id);

// The code index: a group row (Kind of one letter) at level 0 with its name, shaded; a sub-group
// at level 1 as "[" + code + "] " + name; in Kind and FiveCode order. Throws on a failed query.
void FillCJIndex(db::Connection& conn, grid::GridModel& index);

}  // namespace matlib::xhl
