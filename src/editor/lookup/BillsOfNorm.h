#pragma once
#include <QString>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The reverse lookup without a window: the bill items of the library whose work contents name a
// norm, in the edition of the editor served. frmEdit_FindQD shows them.
namespace lookup {

namespace QDColumns {
inline constexpr int Number = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Id = 4;
inline constexpr int Count = 5;
}  // namespace QDColumns

inline const QString kEnterNormCode = QStringLiteral("请输入定额编号!");
inline const QString kLookupFailed = QStringLiteral("查询失败!");

struct BillOfNorm {
    long billId = 0;
    QString code, name, unit;
};

// The bill items (of the edition's Bill and BillWorkDM) with a norm reference that is the typed
// text as a whole: with its letter ("A1-1-1") that reference alone, a bare code ("1-1-1") that code
// under any letter, never a longer code that ends with it. The text is taken as typed (a blank
// counts). Throws (db::Error) when the tables cannot be read.
std::vector<BillOfNorm> FindBillsOfNorm(db::Connection& conn, long billSpec, const QString& typed);

// The result grid: its header row and layout, then a row per bill item with its running number.
void LayOutBillsOfNorm(grid::GridModel& vsfQD);
void FillBillsOfNorm(grid::GridModel& vsfQD, const std::vector<BillOfNorm>& bills);

// The code an insert takes from a row: empty for the header, an empty list or a code shorter than
// a bill item's nine characters.
QString BillCodeToInsert(const grid::GridModel& vsfQD, int row);

}  // namespace lookup
