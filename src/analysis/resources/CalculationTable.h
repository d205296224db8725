#pragma once
#include <QString>

#include "platform/office/DocxWriter.h"

namespace grid {
class GridModel;
}

// The Word calculation table of the bill items' composite unit prices (分部分项清单子目综合单价计算表):
// for every bill item of a grid three heading lines and a table of eight columns, each bill item
// on a page of its own, with the title and the page number and count in the page header. The grid
// is read as it stands (texts copied unchanged, nothing computed):
// - a row whose column 8 is exactly "Bill" starts a bill item; rows before the first are not read;
// - its row and the two below give the heading lines: columns 1 and 2, a tab, columns 6 and 7;
// - the rows from the fourth on, up to the next bill row (for the last bill item, to the grid's
//   end), give the table's rows: columns 1 to 7 into 序号 … 合价, 备注 empty.
// No window offers it yet: the resource analysis window keeps its 导出Word button hidden.
namespace analysis::resources {

// The grid's column that marks a bill item's first row, and its mark.
inline constexpr int kBillMarkCol = 8;
inline const QString kBillMark = QStringLiteral("Bill");

// The document of a grid; billCount is the number of bill items in it (the one of that ordinal
// is the last, whose table runs to the grid's end).
office::DocxDocument calculationDocument(const grid::GridModel& vs, int billCount);

// PuttoWord: the document written at path (through a temporary file; an old file is replaced
// only once the new one is whole).
[[nodiscard]] office::XlsxResult PuttoWord(const grid::GridModel& vs, int billCount, const QString& path);

}  // namespace analysis::resources
