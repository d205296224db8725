#pragma once
#include <QtGlobal>

namespace grid {
class GridModel;
}

// The outline of the sub-item and measure sheets and the sequence numbers of their column 0.
// Every row keeps its outline level as text in SheetColumns::Level and, mirrored, as the grid's
// node mark and outline level; folding works on the grid's outline. The editor window picks the
// grid (the sheet of the tab shown) and calls these.
namespace editor {

// The outline level of a sheet row: the numeric value of its Level column (0 when empty or not a
// number).
int rowLevel(const grid::GridModel& sheet, int row);

// RefreshXH: numbers column 0 from 1 in row order, with no restart. Norm mode (pricingMode 1):
// every level-1 row with a code takes the next number, one without a code an empty number; level-1
// and level-2 rows become nodes of their level. Bill mode: every level-0 row with a code takes the
// next number and becomes a node of level 0; level-1 and level-2 rows lose their number. Other
// rows are left as they are. One pass, told to the views as one change.
void RefreshXH(grid::GridModel& sheet, qint32 pricingMode);

// FindStartRow: the outermost node whose group holds the row; -1 when there is none.
int FindStartRow(const grid::GridModel& sheet, int SendRow);

// ExpandNode: unfolds every node and shows every hidden row, hidden for whatever reason.
void ExpandNode(grid::GridModel& grid);

// CloseNode: folds every node that is not folded yet.
void CloseNode(grid::GridModel& grid);

// HasCSLongCode: true when a level-0 row of the measure sheet has a code longer than four
// characters (a bill-spec measure list rather than the short rate-measure codes).
bool HasCSLongCode(const grid::GridModel& measures);

// FindEndRow: walking from SendRow down, at the first row of level 0 the row before it, or 0 when
// that level-0 row is SendRow itself; 0 when no level-0 row follows.
int FindEndRow(const grid::GridModel& sheet, int SendRow);

}  // namespace editor
