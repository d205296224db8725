/*
 * Prints the requested report or cover without a dialog. The request and the stored settings
 * become the inputs of directPrintPages, and the resulting pages go as one job to the current
 * printer. Failures are shown in a box and also returned; the installed hook ignores the returned
 * outcome.
 */
#include "print/window/PrintHook.h"

#include "foundation/CheckedNumber.h"
#include "platform/ui/MessageBox.h"
#include "print/layout/PagePainter.h"
#include "print/preview/PreviewTools.h"
#include "print/window/DirectPrint.h"
#include "print/window/PreviewHook.h"
#include "reports/PrintSettings.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"

namespace printwindow {

print::PrintOutcome printShownReport(reports::ReportsOwner& owner, const reports::OutputRequest& request)
{
    const reports::ReportInputs& inputs = owner.reportInputs();
    print::DirectPrintInputs in;
    in.workFolder = inputs.workFolder;
    in.settings = reports::printSettingsStore().settings();
    in.rowHeight = in.settings.table.minRowHeight;
    in.printKind = request.printKind;
    in.work = workValuesOf(owner);
    QString title;
    if (request.pageMode == QStringLiteral("FM")) {
        in.cover = &owner.coverGrid();
        // The cover's title is set here because directPrintPages returns a cover without touching
        // the title. For reports it stays empty, to be filled from their data.
        title = in.work.unitWorkName.isEmpty() ? QStringLiteral("封面") : in.work.unitWorkName + QStringLiteral("封面");
    } else {
        for (const QString& number : request.reportNumbers)
            in.reportNumbers << checked::leadingIntegerOr<int>(number, 0);
        // The first report's page kind applies to the whole list.
        if (!request.reportNumbers.isEmpty() && request.pageKind)
            in.pageKind = request.pageKind(request.reportNumbers.first());
    }
    const print::QtMeasurer measurer;
    const print::PageSet set = print::directPrintPages(in, measurer, &title);
    // Messages do not stop the print by themselves: if the set is still ok, the user is warned and
    // the pages are printed.
    if (!set.messages.isEmpty())
        ui::Warning(set.messages.join(QLatin1Char('\n')), ui::kProductTitle);
    if (!set.ok())
        return {print::PrintStatus::Failed, set.messages.join(QLatin1Char('\n')), {}};
    print::PrintJob job;
    // The job counts pages from 1, so the loop includes the page count itself.
    for (int p = 1; p <= int(set.pages.size()); ++p)
        job.pages << p;
    job.title = title;
    job.landscape = print::isLandscape(in.settings.page);
    const print::PrintOutcome outcome = print::printJob(set, job, print::currentPrinterName());
    // Other outcomes are returned without a box.
    if (outcome.status == print::PrintStatus::Failed)
        ui::Warning(outcome.reason, ui::kShortTitle);
    return outcome;
}

void installPrintHook()
{
    reports::outputHooks().print = [](reports::ReportsOwner& owner, const reports::OutputRequest& request) {
        printShownReport(owner, request);
    };
}

}  // namespace printwindow
