#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The material finder dialog (frmEdit_CJFind) and panel (frmEdit_FindCJ) without a window: the
// resources of a norm system with the unit work's regional prices, locating and the word filter,
// and the picked list handed back to the item pane.
namespace lookup {

namespace CJColumns {
inline constexpr int Code = 1;   // SysCode
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Price = 4;  // regional price
inline constexpr int Count = 9;
}  // namespace CJColumns

// Every resource of D_CJ with its price of the region (empty where the table has none), by code;
// fields SysCode, Name, Unit, CorePrice, Code, ID, Kind, Type. The price table's suffix goes
// through modSQL's check. Throws on a failed query.
std::vector<QVariantMap> ResourcesPricedFor(db::Connection& conn, const QString& djCode, const QString& coreCode);

// The category words of the dialog's find bar, the last one "全部".
const QStringList& ResourceWords();

// The system list (bound to the rows) or, without rows, the empty picked list, both with the
// nine columns of the dialog (the picked list's name column narrower).
void InitCJGrid(grid::GridModel& list, const std::vector<QVariantMap>& rows, bool pickedList);
// AddToSelected: the current row of the system list appended to the picked list.
bool AddToSelected(const grid::GridModel& system, grid::GridModel& picked);
// RemoveFromSelected: the current row of the picked list removed.
bool RemoveFromSelected(grid::GridModel& picked);
// The codes of the picked rows, in order.
QList<long> PickedCodes(const grid::GridModel& picked);

// The material finder panel's list: the first five fields of the rows (code, name, unit,
// regional price, material ID) with its captions and widths.
void FillFinderPanel(grid::GridModel& list, const std::vector<QVariantMap>& rows);
// The finder panel's box: mode 1 (Enter) the first row whose text in the search column, blanks
// removed, contains the text, else the first that begins with it. -1 when none or empty.
int LocateInPanel(grid::GridModel& list, int searchCol, const QString& text, bool enter);

}  // namespace lookup
