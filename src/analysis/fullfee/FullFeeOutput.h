#pragma once
#include <QString>

#include "platform/office/GridToExcel.h"

namespace grid {
class GridModel;
}

// The full-fee table on its way out of the dialog: the style-one copy for the workbook
// 全费模式报价单 (FillTempFB), that workbook's settings, and the save-as of the table as a full-fee
// file (cell texts only, .ZHQD in bill mode, .ZHDE in norm mode).
namespace analysis::fullfee {

// The three layouts of the copy.
enum class OutputLayout { Detail, Bill, Norm };
// Detail when 显示全费明细 is ticked, else by the pricing mode.
OutputLayout outputLayout(bool detail, bool normMode);
// FillTempFB: row 0 empty, then every row of the table (from row 0, its captions) whose name is
// not empty, the layout's columns copied as texts; column 3 (the name) left-aligned.
void FillTempFB(const grid::GridModel& table, OutputLayout layout, grid::GridModel& out);
// 全费模式报价单: portrait, no page breaks, no alignment, row height 20, "工程名称:" and the name on
// the left of the header, the pages on the right.
office::GridToExcelSettings styleOneSettings(const QString& unitWorkName);
inline const QString kStyleOneTitle = QStringLiteral("全费模式报价单");

// The file the save-as writes for a chosen path: the extension of the mode appended unless the
// name already ends in it (in any letter case).
QString fullFeeFilePath(const QString& chosen, bool normMode);
// The table saved as a full-fee file (cell texts only) through a temporary file; false with the
// reason.
bool saveFullFeeFile(const grid::GridModel& table, const QString& path, QString* error);

}  // namespace analysis::fullfee
