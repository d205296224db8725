/*
 * Builds the pages for a print without a dialog: a cover is laid out alone and returned at once,
 * while numbered reports are loaded, get their columns fitted and are then laid out together.
 */
#include "print/window/DirectPrint.h"
#include "platform/grid/GridModel.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/ReportData.h"
#include "print/preview/ColumnWidths.h"
#include "print/preview/PreviewTools.h"

namespace print {

PageSet directPrintPages(const DirectPrintInputs& in, const TextMeasurer& measurer, QString* title)
{
    if (in.cover)
        return layoutCover(*in.cover, in.settings.page);
    LoadedReports loaded = loadReports(in.workFolder, in.reportNumbers);
    for (const auto& g : loaded.grids) {
        if (!g)
            continue;
        // The first loaded grid with text in its top left cell names the job; a title the caller
        // already filled is kept.
        if (title && title->isEmpty())
            *title = g->text(0, 0);
        AutoFitColumns(*g, in.settings, measurer);
    }
    LayoutInputs layout;
    layout.settings = in.settings;
    layout.reports = loaded.reports;
    layout.printKind = in.printKind;
    layout.pageKind = in.pageKind;
    layout.minRowHeight = layoutRowHeight(in.rowHeight, in.settings.table.gridLines);
    layout.work = in.work;
    return layoutReports(layout, measurer);
}

}  // namespace print
