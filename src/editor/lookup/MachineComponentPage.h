#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The machine-shift component page JXCLB (机械台班单价生成...) without the window: its layout,
// the seed from BillMain's table jxclb, the reference-price column chosen by the base-price
// code, and the price copied to every row of the same code.
namespace lookup {

namespace JXCLBPage {
inline constexpr int Count = 18;
inline constexpr int FirstDataRow = 1;
inline constexpr int NormBase = 1;   // "zy"
inline constexpr int MaterialId = 2; // "cjid"
inline constexpr int Code = 3;       // "编号"
inline constexpr int Name = 4;
inline constexpr int Unit = 5;
inline constexpr int Price = 6;      // "单价", the only editable column
inline constexpr int Reference = 7;  // "参考价"
inline constexpr int Shown = 14;     // "显示"
inline constexpr int Kind = 15;      // "类型"
}  // namespace JXCLBPage

inline const QString kJxclbMissing = QStringLiteral("没有找到机械台班组成表(jxclb)，无法生成新的人工油料单价表!");

struct ReferenceColumn {
    int column;
    QString caption;
};
// The price level that serves as reference for a base-price code ("Z", "Z1" … "Z8").
ReferenceColumn referenceColumn(const QString& baseCore);

// 18 columns with their captions and widths, the caption row alone.
void InitJXCLB(grid::GridModel& page);

// Appends one row per record of jxclb, in the database's order; rows whose 显示 is 0 are
// hidden. An empty field leaves its cell empty. False with `error` set when the table cannot be
// read (rows read so far stay).
bool seedFromJxclb(grid::GridModel& page, db::Connection& mainConn, QString* error = nullptr);

// Captions column 7 "参考:" + the level's caption and copies that level into 参考价 of every
// row, and for a new list also into 单价.
void applyReferenceColumn(grid::GridModel& page, const QString& baseCore, bool newList);

// After the price of `row` was edited: every other row with the same 编号 takes it, hidden rows
// included.
void copyPriceToSameCode(grid::GridModel& page, int row);

// "单价同参考价": every row's price from its reference price.
void priceFromReference(grid::GridModel& page);

// Only 单价 may be edited.
bool isEditableColumn(int col);

}  // namespace lookup
