#pragma once
#include <QString>

#include "imports/core/SheetPreparation.h"

namespace grid {
class GridModel;
}

// The other-items import from a workbook sheet: the preview's rows (row 1 the sheet's heading,
// never imported) into the editor's other-items page, the day-work table or the special-items
// table of the other items' detail window.
namespace imports {

enum class OtherItemsKind { Page = 0, DayWork = 1, Special = 2 };

// The five column boxes: 序号/名称, 名称/内容, 单位, 数量/方法, 单价/金额.
struct OtherItemsColumns {
    int code = 1, name = 2, unit = 3, quantity = 4, price = 5;
    static OtherItemsColumns defaults(OtherItemsKind kind);
};

// Whether some preview row from 2 on has its key cell (the name; for special items the first box)
// filled.
bool hasOtherItemsToImport(const grid::GridModel& preview, const OtherItemsColumns& columns, OtherItemsKind kind);

// The rows written into the target, prepared as the fill says (replaced, or appended after the
// last row with text in the target's search column, above the target's closing subtotal and
// total rows when it ends with them); the number of rows written. The day-work rows are numbered
// 1, 2, ... without limit. Day work appended to a table laid out in sections (人工, 材料, 施工机械)
// goes into the section the workbook's heading or the row's unit says, numbered within it.
int OutOtherItems(grid::GridModel& target, const grid::GridModel& preview, const OtherItemsColumns& columns,
                  OtherItemsKind kind, SheetFill fill);

}  // namespace imports
