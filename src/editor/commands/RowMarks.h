#pragma once
#include <QColor>

namespace grid {
class GridModel;
}

// Marks that tag rows of the sub-item sheet for the pricing and fee rules (technical measure,
// specialty-work provisional sum, fee type of a norm) and the colours of rows. None of these
// reprices, renumbers or takes an undo snapshot: the marks count at the next repricing.
namespace editor {

struct SheetContext;

// Back colour of a technical-measure row (MeasureRowColor).
inline const QColor kMeasureRowColor = QColor(231, 235, 239);
// Back colour of a bill item priced as a specialty-work provisional sum, and of its rows.
inline const QColor kProvisionalSumColor = QColor(192, 255, 192);
// Back colour of a row whose mark is cleared: the system's highlighted-text colour (white in the
// usual colour schemes), not the colour the row had before it was marked.
QColor clearedMarkColor();

// MakeAsJS: toggles the technical-measure mark of the sheet's current row. An unmarked row (mark
// 0 or empty) gets "[措]" before its name, mark 1 and the measure colour; a row marked 1 loses the
// mark, the "[措]" at the start of its name and its colour. Any other mark (a provisional sum,
// 10) is left alone.
void MakeAsJS(grid::GridModel& sheet, const SheetContext& ctx);

// MakeAsZYGC: in bill mode, toggles the provisional-sum mark (10) of every selected bill item
// (level 0) and colours the item and the rows of its group. Norm rows and norm mode: nothing.
void MakeAsZYGC(grid::GridModel& sheet, const SheetContext& ctx);

// MakeQFLX: in norm mode, the fee type of the selected norm rows (level 1). SendKind 1 with
// SendQFLX 1 sets building works on a volume-9 row of norm system 1 or 3 still of default fee
// type, with SendQFLX 2 decoration works on any other volume; any other SendKind restores the
// default (fee type empty, the fee base of the volume, the name without its fee-type mark).
void MakeQFLX(grid::GridModel& sheet, int SendKind, int SendQFLX, const SheetContext& ctx);

// MakeFontColor / MakeBackColor: the fore or back colour of columns 1 to the last of every
// selected row.
void MakeFontColor(grid::GridModel& grid, const QColor& SendColor, const SheetContext& ctx);
void MakeBackColor(grid::GridModel& grid, const QColor& SendColor, const SheetContext& ctx);

}  // namespace editor
