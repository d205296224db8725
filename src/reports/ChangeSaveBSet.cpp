/*
 * Regenerates one report of the index: the list is reloaded, the columns are laid out in a local
 * grid, the dispatcher fills the body, and the grid is saved and then handed to the caller. The
 * layout has to come before the fill, which works on those columns.
 */
#include "reports/ChangeSaveBSet.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include <QDir>

namespace reports {

namespace {

int wholeIn(const grid::GridModel& index, int row, int col)
{
    return checked::leadingIntegerOrRaise<int>(index.text(row, col), QStringLiteral("ChangeSaveBSet"));
}

}  // namespace

void RebuildReport(const ReportInputs& inputs, grid::GridModel& index, int row, KindFeeRates& feeRates,
                   const ReportDispatch& dispatch, grid::GridModel& printData)
{
    if (row < 0 || row >= index.rows())
        throw AppError(9, QStringLiteral("ChangeSaveBSet"), QStringLiteral("下标越界"));
    grid::GridModel list;
    loadReportList(reportListPath(inputs.programFolder, inputs.billSpec), list);
    QString title = index.text(row, IndexCol::Title);
    // Only the first character is replaced: with specialty "X", "S-1" becomes "X-1". The index
    // keeps the new title even when a later step throws.
    if (title.startsWith(QLatin1Char('S'))) {
        title = inputs.specialty + title.mid(1);
        index.setText(row, IndexCol::Title, title);
    }
    grid::GridModel built;
    // The context ties the fill to these locals, so what the dispatcher writes lands in `built`,
    // the grid saved below.
    PageCache pages(inputs.workFolder, inputs.amountFormat);
    FillContext context{inputs, built, pages, feeRates};
    CreatTableCols(built, list, title, wholeIn(index, row, IndexCol::FirstDefinition),
                   wholeIn(index, row, IndexCol::DefinitionCount), wholeIn(index, row, IndexCol::HeaderLevels),
                   index.text(row, IndexCol::Scope), inputs);
    dispatch.FillPrintData(context, index.text(row, IndexCol::TableCode), index.text(row, IndexCol::DataKind));
    QDir().mkpath(printDataFolder(inputs.workFolder));
    const grid::FileResult saved =
        grid::GridFile::save(built, printTablePath(inputs.workFolder, index.text(row, IndexCol::Number)));
    if (!saved)
        throw AppError(75, QStringLiteral("ChangeSaveBSet"), saved.error);
    // Assigned last, so the caller's grid keeps its former content when any step above throws.
    printData = built;
}

}  // namespace reports
