#include "editor/commands/SortCommands.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

namespace editor {
namespace {

const QString kSortedMark = QStringLiteral("1");

void markSorted(grid::GridModel& sheet)
{
    if (sheet.cols() <= SheetColumns::SortedViewCol)
        sheet.setCols(SheetColumns::SortedViewCol + 1);
    if (sheet.rows() < 1)
        sheet.setRows(1);
    sheet.setText(SheetColumns::HeaderRow, SheetColumns::SortedViewCol, kSortedMark);
}

}  // namespace

int SortKindOfTool(const QString& key)
{
    if (key == QLatin1String("FBPX1"))
        return 1;
    if (key == QLatin1String("FBPX2"))
        return 2;
    if (key == QLatin1String("FBPX3"))
        return 3;
    return 0;
}

bool IsSortedView(const grid::GridModel& sheet)
{
    return modFuction::LeadingNumber(sheet.text(SheetColumns::HeaderRow, SheetColumns::SortedViewCol)) == 1;
}

SortOutcome RunSortTool(grid::GridModel& sheet, int kind, const SortCommandContext& ctx)
{
    if (kind < 1 || kind > 3)
        return SortOutcome::Refused;
    // The sorted view is never sorted again: FB_1 keeps the original.
    if (IsSortedView(sheet)) {
        ui::MsgBox(kSortInSortedViewText, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return SortOutcome::Refused;
    }
    const bool normMode = ctx.pricingMode == 1;
    bool merge = false;
    if (normMode && kind == 3) {
        if (ctx.mainSystemPosition != 1) {
            ui::MsgBox(kPartSortBuildingOnlyText, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
            return SortOutcome::Refused;
        }
        merge = true;
    } else if (normMode) {
        switch (ui::MsgBox(kMergeQuestionText, ui::Buttons::YesNoCancel, ui::Icon::Information, kMergeQuestionCaption)) {
        case ui::Answer::Yes: merge = true; break;
        case ui::Answer::No: merge = false; break;
        default: return SortOutcome::Cancelled;
        }
    }

    if (ctx.startWork)
        ctx.startWork();
    try {
        grid::GridModel original = sheet;
        markSorted(original);
        grid::GridModel sorted = original;
        if (normMode)
            SortDE(sorted, kind, merge, ctx.sources);
        else
            SortQD(sorted, kind, ctx.sources);
        markSorted(sorted);
        const grid::FileResult saved
            = grid::GridFile::save(original, QDir(ctx.workFolder).filePath(UnitWorkFiles::FB_1));
        if (!saved)
            throw AppError(75, QStringLiteral("frmEdit"), saved.error);
        sheet = std::move(sorted);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        return SortOutcome::Failed;
    }
    return SortOutcome::Sorted;
}

}  // namespace editor
