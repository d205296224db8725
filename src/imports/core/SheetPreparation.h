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

// Where a grid keeps the markers of its subtotal and total rows: the column of the names, the
// column of the markers (-1: the row data), the two markers, and the marker of rows that follow
// them at the end of the grid (0: none).
struct ClosingMarkers {
    int nameColumn = 0;
    int markerColumn = -1;
    int subtotal = 0;
    int total = 0;
    int summary = 0;
};
// The sub-item and measure sheets: names in column 4, markers in the record-ID column, and a
// norm-mode sheet's fee summary rows after its total.
ClosingMarkers sheetClosingMarkers();

// The first of the rows that close a grid, found from its last named row up: the summary rows
// there, then a total with the subtotal right above it, or a subtotal; -1 when the grid ends
// otherwise.
int closingRowsStart(const grid::GridModel& grid, const ClosingMarkers& markers);

// Prepares the sheet for `previewRows` rows of a source (its header row counted) and makes the
// start row current; returns it.
//  - a sheet of its header alone gets exactly previewRows rows, left as they are; start 1;
//  - Replace: cut to the header, previewRows + 5 rows, every data row a node at `level`; start 1;
//  - Append: previewRows + 5 rows more, nodes at `level`: above the sheet's closing subtotal and
//    total rows when it has them (so that they go on closing the sheet, one total below
//    everything), otherwise from the old last row to the new last one; start after the last row
//    with a name (column 4) above them, else at the current row.
int prepareSheet(grid::GridModel& sheet, int previewRows, SheetFill fill, int level);

// After an append of `previewRows` rows above the closing rows: of the empty rows right above
// them, as many as the append added (previewRows + 5) go below them, as nodes at `level`, so that
// the closing rows follow the last row written; blank rows the grid had before stay. Nothing
// changes without closing rows.
void settleClosingRows(grid::GridModel& grid, int previewRows, int level, const ClosingMarkers& markers = sheetClosingMarkers());

// After the last named row the sheet keeps nine empty rows (no change without a named row); rows
// it adds are nodes at `level`, as the prepared ones. The closing rows of an append of
// `previewRows` rows are settled first.
void trimAfterLastNamedRow(grid::GridModel& sheet, int previewRows, int level);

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
