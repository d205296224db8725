#pragma once

namespace grid {
class GridModel;
}

// The user's other-items library (UserQT) without its window: its layout, its item numbers, the
// marks, and putting the marked items into the editor's other-items sheet.
namespace dialogs {

namespace QTKColumns {
inline constexpr int Header = 0;
inline constexpr int Number = 1;    // 代号: always the row number
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Quantity = 4;  // hidden
inline constexpr int Price = 5;
inline constexpr int Unused = 6;
inline constexpr int Mark = 7;      // "□": "1" (or a ticked box) marked
inline constexpr int Count = 8;
}  // namespace QTKColumns

// SetQTKGrid: the eight columns' captions, widths and alignments, the mark column a check box;
// the rows stay as they are.
void SetQTKGrid(grid::GridModel& library);
// RenumberQTK: the item numbers 1, 2, ... of rows 1 to the last.
void RenumberQTK(grid::GridModel& library);
// TagQTKRows: "1" (mark) or "0" into the mark column of every data row.
void TagQTKRows(grid::GridModel& library, bool mark);

// PutQTKtoEdit: every marked library row, in order, goes into the sheet's current row (row 1 when
// none is current), columns 1 to 5 over what is there; a blank row is inserted below it and
// becomes current, an item row of the sheet (outline node, level 0). The marks stay. Returns the
// number of items put in.
int PutQTKtoEdit(const grid::GridModel& library, grid::GridModel& sheet);

}  // namespace dialogs
