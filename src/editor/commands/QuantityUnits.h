#pragma once
#include <QString>

struct PrjWindowInfo;
namespace grid {
class GridModel;
}

// The two commands that rewrite the quantity columns of many sheet rows at once: the switch of
// the unit display (基本单位 / 定额单位) and the quantity coefficient (工程量乘系数).
namespace editor {

// ChangeUnit: the sheet's quantities in norm units (column 8) stay as they are, so no amount
// changes; the expression column is rewritten to give the same quantity in the new display's
// unit, the typed expression kept inside ("(5+5)*10" after a switch to base units of a row of
// unit 10m3 typed as 5+5 in norm units; the switch back gives "5+5" again). Rows of kinds 1 to 4
// only; a unit of factor 1 (or none) changes nothing. SendKind 1: the new display is base units,
// any other value norm units; currentDisplay is the display the sheet is in now (1 base units):
// a switch to the display already shown changes nothing.
void ChangeUnit(grid::GridModel& sheet, int SendKind, int currentDisplay);

// The expression of a quantity typed under one display, rewritten for the other: multiplied by
// the factor for base units (toBase) or divided by it for norm units.
QString convertExpression(const QString& expression, int factor, bool toBase);

// MakeGclCoe: the quantities of the chosen rows times a coefficient. SendIndex 0 the current row,
// 1 the marked rows, 2 all rows, 3 the selected rows (rows of kind 6 and rows without a code are
// left out, except that the current row of 0 is taken whatever its kind). Column 8 becomes the
// quantity times the coefficient, column 7 that quantity in the display's unit, as a plain number.
// Sets the change flags of `record` (when given). Returns the number of rows scaled; the caller
// reprices the sheet.
//
// In bill mode a scaled quantity reaches the bill it belongs to as a typed one does: the content
// ratios (column 9) follow the quantities, and under 正算 (forward calculation) the rows of a
// scaled bill that were not scaled themselves take their content ratio times its new quantity, so
// that no ratio is left stating the old quantities.
struct CoefficientBills {
    bool billMode = false;  // bill pricing: the sheet's rows belong to bill items
    bool forward = false;   // 正算
};
int MakeGclCoe(grid::GridModel& sheet, int SendIndex, double SendCoe, int unitDisplay, PrjWindowInfo* record,
               const CoefficientBills& bills = {});

}  // namespace editor
