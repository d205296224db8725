/*
 * Runs the shared full-fee builders with the earlier rules and writes out what they produce. Build
 * picks the norm or the bill builder by the unit work's pricing mode, and the ok flag of the
 * result covers both the calculation and the save. The other functions take a finished table to an
 * export grid, a .ZHDJ file or a workbook, or work out where the window's parts go.
 */
#include "legacy/fullfee/EarlierFullFee.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/export/PuttoExcel.h"
#include "analysis/fullfee/FullFeeFiles.h"
#include "analysis/fullfee/FullFeeOutput.h"
#include "analysis/fullfee/FullFeeTables.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "storage/PrjWindowInfo.h"

namespace legacy::fullfee {

using namespace analysis::fullfee;

namespace {
const QString kClosed = QStringLiteral("单位工程的编辑窗口已经关闭，不能生成全费价。");
constexpr int kSubItemTab = 1;
}  // namespace

RunResult BuildByBill(analysis::AnalysisEditor& editor, bool hideZero, bool billsOnly, long qdType,
                      const QString& amountFormat)
{
    RunResult res;
    if (!editor.alive()) {
        res.error = kClosed;
        return res;
    }
    PrjWindowInfo& slot = editor.slotRecord();
    BillRunInput in;
    in.subItems = &editor.grid(EditorGrid::SubItems);
    in.measures = &editor.grid(EditorGrid::Measures);
    in.otherItems = &editor.grid(EditorGrid::OtherItems);
    in.fees = &editor.grid(EditorGrid::Fees);
    in.codes = unitWorkCodes(slot);
    in.billSpec = qdType;
    in.options.hideZero = hideZero;
    // The option is turned round: billsOnly true means showNorms false.
    in.options.showNorms = !billsOnly;
    in.amountFormat = amountFormat;
    in.rules = kEarlierBillRules;
    in.subItemTab = editor.currentTab() == kSubItemTab;
    res = CreatQFJByQD(in);
    // A run that succeeds without rows stays ok and writes nothing. The save puts its message
    // straight into res.error, so only the flag is left to clear.
    if (res.ok && res.table.rows() > 0 &&
        !saveFullFeeTable(res.table, slot.WorkFolder, slot.UnitWorkTitle(), QStringLiteral(".ZHDJ"), &res.error))
        res.ok = false;
    return res;
}

RunResult BuildByNorm(analysis::AnalysisEditor& editor, const QString& amountFormat)
{
    RunResult res;
    if (!editor.alive()) {
        res.error = kClosed;
        return res;
    }
    NormRunInput in;
    in.amountFormat = amountFormat;
    in.amountFirst = true;
    res = runNormTable(editor, in);
    if (res.ok) {
        const grid::FileResult saved =
            grid::GridFile::save(res.table, editor.slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::QFJ);
        if (!saved) {
            res.ok = false;
            res.error = saved.error;
        }
    }
    return res;
}

RunResult Build(analysis::AnalysisEditor& editor, bool hideZero, bool billsOnly, long qdType,
                const QString& amountFormat)
{
    // alive() is tested before slotRecord() is read. With a closed editor the call falls through
    // to BuildByBill, which returns the kClosed error.
    if (editor.alive() && editor.slotRecord().PricingMode == kNormPricing)
        return BuildByNorm(editor, amountFormat);
    return BuildByBill(editor, hideZero, billsOnly, qdType, amountFormat);
}

void FillExcelGrid(const grid::GridModel& table, grid::GridModel& out)
{
    FillTempFB(table, OutputLayout::Earlier, out);
}

office::GridToExcelSettings excelSettings(const QString& unitWorkName)
{
    return styleOneSettings(unitWorkName);
}

QString zhdjPath(const QString& chosen)
{
    // Case is ignored: "a.zhdj" stays as it is, while "a.b" becomes "a.b.ZHDJ".
    const QString ext = QStringLiteral(".ZHDJ");
    return chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
}

bool saveZhdj(const grid::GridModel& table, const QString& path, QString* error)
{
    return saveFullFeeFile(table, path, error);
}

office::GridToExcelResult PuttoExcel(const grid::GridModel& table, const QString& path)
{
    return analysis::exporting::PuttoExcel(table, path, styleOneTableOptions());
}

bool layoutFor(int widthTwips, int heightTwips, int frameHeightTwips, WindowLayout& out)
{
    // A window of 15000 by 9000 twips gives a table of 14880 by 7400 with the frame at y 7400. A
    // width up to 120 or a height up to 1600 leaves no room, and out is not touched.
    const int w = widthTwips - 120, h = heightTwips - 1600;
    if (w <= 0 || h <= 0)
        return false;
    out.table = QRect(0, 0, w, h);
    out.frame = QRect(0, h, w, frameHeightTwips);
    return true;
}

}  // namespace legacy::fullfee
