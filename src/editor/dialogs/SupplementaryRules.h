#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The supplementary-items dialog's rules without its window: the grids' layout, what an edit
// writes (expressions, "省价同市场价", the specialty and tax marks of the name), the tax commands,
// the lists offered, and the listing of the supplementary items already in a sheet. The columns
// are editor::SupplementaryColumns.
namespace dialogs {

inline const QString kDecorationMark = QStringLiteral("[饰]");
inline const QString kInstallationMark = QStringLiteral("[安]");
inline const QString kAfterTaxMark = QStringLiteral("[税后]");

// The grid laid out with the 18 columns of the supplementary items and `rows` rows (caption
// row included), emptied.
void SetBCGrid(grid::GridModel& grid, int rows);
// The captions, widths and alignments applied to a grid as it stands (a library read from file).
void LayOutBCGrid(grid::GridModel& grid);

// The name after the specialty was set: "装饰" puts "[饰]" in front, "安装" puts "[安]"; the
// other specialty's mark goes first, and a name carries one specialty mark at most. Any other
// specialty leaves the name without such a mark.
QString WithSpecialtyMark(const QString& name, const QString& specialty);
// The name after the type was set: "税后" appends "[税后]" unless the name holds it; any other type
// cuts the name off before a "[税后]" that stands after its first character.
QString WithTaxMark(const QString& name, const QString& type);

// After an edit in a working grid: quantity (column 4) evaluated and written "0.00#"; unit price,
// labour and machine (5, 6, 8) evaluated and written "0.00", copied into the base columns 9, 10,
// 12 when sameBasePrice; specialty (13) and type (15) mark the name when it has one. A bad
// expression is told by the evaluator and the cell becomes 0.
void AfterBCEdit(grid::GridModel& grid, int row, int col, bool sameBasePrice);
// The check of a text typed into the quantity or a price (4, 5, 6, 8) before it goes in: the
// grid's message "数值超出范围，不能输入！" when its value spells infinity or NaN, lies beyond the
// amounts a cell holds, or makes the row's amount (quantity times unit price) do so; empty when it
// may go in (a malformed expression is left to the evaluator's own message).
QString RefusedBCText(const grid::GridModel& grid, int row, int col, const QString& text);

// "集中税后" (afterTax) and "取销税后": every selected data row gets the type, and its name the mark
// when it has a name. Nothing without a data row.
void SetBCTaxKind(grid::GridModel& grid, bool afterTax);

// The specialty an earlier item shows, by its norm system and volume number.
QString SpecialtyOf(long system, long volume);

// FillOldBC: the grid lists every row of the sheet with a code whose row kind is 9 or 10, with
// its sheet row in column 14.
void FillOldBC(const grid::GridModel& sheet, grid::GridModel& oldBC);

// The drop-down lists offered when editing starts, "" for none: the specialty in norm mode for
// norm systems 1 and 3 ("建筑|装饰") and 14 and 15 ("建筑|装饰|安装"); the type "税前|税后" in norm
// mode, and always in the library.
QString SpecialtyList(int pricingMode, long system);
QString TypeList(int pricingMode, bool library);

// The entries of "系统对应号：", in order.
QStringList NormSystemChoices();

}  // namespace dialogs
