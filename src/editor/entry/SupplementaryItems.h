#pragma once
#include <QString>
#include <functional>

#include "editor/sheets/SheetColumns.h"

namespace grid {
class GridModel;
}

// Supplementary items (补充项目): rows of the sub-item and measure sheets that no norm database
// holds, of kinds 9 (before tax) and 10 (after tax), numbered "补-1", "补-2", ... They are
// written from the two grids of the supplementary-items dialog (new items, and the sheet's
// existing ones), renumbered, and can be moved into the other-items table.
namespace editor {

// Columns of the dialog's grids vsfNewBC and vsfOldBC (row 0 is the heading).
namespace SupplementaryColumns {
inline constexpr int Sequence = 0;      // 序号
inline constexpr int Code = 1;          // 编码
inline constexpr int Name = 2;          // 项目名称
inline constexpr int Unit = 3;          // 单位
inline constexpr int Quantity = 4;      // 数量
inline constexpr int Price = 5;         // 单价
inline constexpr int Labour = 6;        // 人工
inline constexpr int Material = 7;      // 材料 (not read: derived)
inline constexpr int Machine = 8;       // 机械
inline constexpr int BasePrice = 9;     // 省价
inline constexpr int BaseLabour = 10;   // 省人工
inline constexpr int BaseMaterial = 11; // 省材料 (not read: derived)
inline constexpr int BaseMachine = 12;  // 省机械
inline constexpr int Specialty = 13;    // 专业: 建筑, 装饰, 安装
inline constexpr int Id = 14;           // vsfOldBC: the sheet row of the item
inline constexpr int Type = 15;         // 类型: 税前, 税后
inline constexpr int Provisional = 16;  // 暂估价
inline constexpr int System = 17;       // 系统: a norm-system code
inline constexpr int Count = 18;
}  // namespace SupplementaryColumns

inline const QString kSupplementaryPrefix = kSupplementaryCodePrefix;
inline const QString kAfterTax = QStringLiteral("税后");

// What writing supplementary items needs of the unit work.
struct SupplementaryContext {
    qint32 pricingMode = 2;   // 1 norm mode, 2 bill mode
    long mainSystemCode = 1;  // information row 27's code
    // Prices a row of the sheet (TotalCurrentPrice). Unset: rows are not priced.
    std::function<void(grid::GridModel& sheet, int row)> TotalCurrentPrice;
};

// Numbers the sheet's rows of kinds 9 and 10 from the top: column 3 "补-" n, column 47 n.
void GetBCOrder(grid::GridModel& sheet);
// Makes the current row a supplementary item before tax (kind 9, level "1") and renumbers.
void FillOneBCDE(grid::GridModel& sheet);

// Writes the dialog's items into the sheet. newItemsTab: the new items of vsfNewBC are inserted
// at the current row r in dialog order (rows with an empty name skipped); otherwise the rows of
// vsfOldBC with an ID above 0 rewrite those sheet rows (an ID that is not a supplementary row of
// the sheet is skipped). In bill mode an item under a bill item gets its content ratio, and the
// bill item's provisional amount (column 52) becomes the sum of quantity x provisional price of
// all its supplementary items. Then the items are renumbered and r is current again, column 3.
// Returns r, or -1 when the current row is not a data row.
int PutBCtoEdit(grid::GridModel& sheet, const grid::GridModel& newBC, const grid::GridModel& oldBC, bool newItemsTab,
                const SupplementaryContext& ctx);

// Moves the sheet's items listed in vsfOldBC (ID above 0) into the other-items grid, in dialog
// order above the last row there whose name (column 2) is not empty (row 1 when none is): name,
// unit, quantity "0.00#", price "0.00". A before-tax item leaves the sheet; an after-tax item is
// taxed apart from the other items, so it stays in the sheet and is not copied. Returns the
// number of items moved.
int PutBCtoQT(grid::GridModel& sheet, grid::GridModel& otherItems, const grid::GridModel& oldBC);

// The volume rule of a supplementary row: columns 39 (volume), 40 and 41 by system s and
// specialty t. Empty texts mean the column keeps what it held.
struct SupplementaryVolume {
    QString volume;
    QString chapter;
    QString item;
};
SupplementaryVolume supplementaryVolume(long system, const QString& specialty);

}  // namespace editor
