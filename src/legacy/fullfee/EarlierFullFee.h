#pragma once
#include <QRect>
#include <QString>

#include "analysis/fullfee/FullFeeRun.h"
#include "platform/office/GridToExcel.h"

namespace analysis {
class AnalysisEditor;
}

// The two builders of the earlier full-fee window and its outputs, headless. Both are the live
// full-fee runs with the earlier rules (kEarlierBillRules, NormRunInput::amountFirst) over the
// editor's live grids; nothing of FB, CS or FY is rewritten. The bill table is kept as the page
// QFJ and as <program folder>/全费价/<unit work>.ZHDJ, the norm table as QFJ alone, each through a
// temporary file.
namespace legacy::fullfee {

using analysis::fullfee::RunResult;

// BuildByBill: the bill table with 其他项目金额为0时不显示 (hideZero) and 只显示清单 (billsOnly); the
// editor's current tab decides base A (the sub-item tab) or B. A unit work without named rows gives
// an empty table and nothing is saved.
RunResult BuildByBill(analysis::AnalysisEditor& editor, bool hideZero, bool billsOnly, long qdType,
                      const QString& amountFormat);
// BuildByNorm: the norm table (refused unless cell (0, 51) reads 1, or without TotalFY).
RunResult BuildByNorm(analysis::AnalysisEditor& editor, const QString& amountFormat);
// The builder of the unit work's pricing mode, and the save of a complete table.
RunResult Build(analysis::AnalysisEditor& editor, bool hideZero, bool billsOnly, long qdType,
                const QString& amountFormat);

// FillExcelGrid: the export table of 导出到Excel (8 columns, row 0 empty, the named rows).
void FillExcelGrid(const grid::GridModel& table, grid::GridModel& out);
// The settings of that workbook: as the live window's 全费模式报价单.
office::GridToExcelSettings excelSettings(const QString& unitWorkName);

// The save of 导出全费单价: the cell texts of the whole table; ".ZHDJ" appended when missing.
QString zhdjPath(const QString& chosen);
bool saveZhdj(const grid::GridModel& table, const QString& path, QString* error);

// PuttoExcel: the table's columns with a width (the second written one as text), widths ×0.008,
// font 10, as a workbook at `path`.
office::GridToExcelResult PuttoExcel(const grid::GridModel& table, const QString& path);

// Resize: the table at (0, 0, W − 120, H − 1600) and the frame below it, width W − 120, in twips;
// false (the layout left as it was) when the window is too small for that.
struct WindowLayout {
    QRect table;
    QRect frame;
};
bool layoutFor(int widthTwips, int heightTwips, int frameHeightTwips, WindowLayout& out);

}  // namespace legacy::fullfee
