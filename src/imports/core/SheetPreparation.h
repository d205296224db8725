#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// How every import makes room in a sheet before it writes: the sheet's rows replaced or the new
// rows appended after its last named row, and where writing starts.
namespace imports {

enum class SheetFill { Replace, Append };

// Whether the sheet holds anything an import would replace: a data row with a code or a name.
bool sheetHoldsRows(const grid::GridModel& sheet);

// The question the imports ask before they replace rows: Yes replaces, No appends.
inline const QString kOverwriteQuestion = QStringLiteral("是否覆盖原有记录？");
inline const QString kOverwriteCaption = QStringLiteral("提示");
SheetFill askOverwrite();
// Asks only when the sheet holds rows; an empty sheet is replaced unasked.
SheetFill askOverwriteIfHoldsRows(const grid::GridModel& sheet);

// Prepares the sheet for `previewRows` rows of a source (its header row counted) and makes the
// start row current; returns it.
//  - a sheet of its header alone gets exactly previewRows rows, left as they are; start 1;
//  - Replace: cut to the header, previewRows + 5 rows, every data row a node at `level`; start 1;
//  - Append: previewRows + 5 rows more, the rows from the old last one to the new last one nodes at
//    `level`; start after the last row with a name (column 4), else at the current row.
int prepareSheet(grid::GridModel& sheet, int previewRows, SheetFill fill, int level);

// After the last named row the sheet keeps nine empty rows (no change without a named row); rows
// it adds are nodes at `level`, as the prepared ones.
void trimAfterLastNamedRow(grid::GridModel& sheet, int level);

// frmGetQDGcl.MarkReviewRows: a row whose code holds a capital "H" (a converted norm) or whose
// kind is 9 (a supplementary item) is painted red in every column but the first.
void MarkReviewRows(grid::GridModel& sheet);

// The cursor's moves of the writers: past a norm or main-material row just written (past the
// last main material that follows it under the same norm), and forward after a title or a
// supplementary row, adding a row at `addedLevel` when the cursor stands on the last one.
void stepPastNode(grid::GridModel& g);
void stepForwardWithGrowth(grid::GridModel& g, int addedLevel);
// A row made an outline node at a level, the level written into its column.
void makeNode(grid::GridModel& g, int row, int level);

// Text of a number in its general decimal form.
QString numberText(double value);

}  // namespace imports
