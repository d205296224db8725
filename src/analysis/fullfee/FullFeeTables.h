#pragma once
#include <QString>

#include "analysis/fullfee/FullFeeRun.h"
#include "analysis/export/PuttoExcel.h"
#include "platform/office/GridToExcel.h"

// The main window's full-fee tables (全费价模式, frmEdit_QFJ): style one, the unit work's own sheet
// with full-fee unit prices (by bill item here; by norm through CreatQFJByDE with its window
// table), and style two, every bill item with its norm rows and their parts closed by the item's
// own subtotal. Nothing of them is saved.
namespace analysis::fullfee {

// Style one by bill item over a copy of the sheet the editor shows (the sub-item sheet, or the
// measure sheet when measureSheet): every bill item with a unit price passed through the fee sheet
// (its unit price as base A, or B on the measure sheet; R its labour, M column 30), 全费单价 the last
// row, 规费 and 增值税 those of the rows so named, 合价 to the cent, subtotals and the total; with
// onlyBills the norm rows left out.
struct WindowBillInput {
    const grid::GridModel* sheet = nullptr;
    const grid::GridModel* fees = nullptr;
    bool measureSheet = false;
    bool onlyBills = false;
};
RunResult styleOneByBill(const WindowBillInput& input);

// Style two (InitQFJ2, CreatQFJ2): 16 columns, row 0 hidden, the captions in row 1, then per bill
// item of style one a row for each of its norm rows and its subtotal row "      小计"; the item's
// number, code, name and 综合单价 merge down their columns.
void CreatQFJ2(const grid::GridModel& styleOne, grid::GridModel& out);

// The workbooks: style one as PuttoExcel writes it (the shown columns, the second of them as
// text), style two landscape as 分部分项工程量清单综合单价分析表.
exporting::PutOptions styleOneTableOptions();
office::GridToExcelSettings windowStyleTwoSettings(const QString& unitWorkName);
inline const QString kWindowStyleTwoTitle = QStringLiteral("分部分项工程量清单综合单价分析表");
inline const QString kWindowStyleOneTitle = QStringLiteral("全费模式报价单");

}  // namespace analysis::fullfee
