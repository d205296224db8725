/*
 * Turns a print request into laid-out pages. A cover is laid out at once and no report is loaded;
 * otherwise the grids are loaded, their columns fitted in place, and the layout reads those same
 * grids through the report list, so the fitting has to come first.
 */
#include "print/output/DirectPrint.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/ReportData.h"

namespace print {

int layoutRowHeight(int rowHeight, int gridLines)
{
    return (gridLines == 0 || gridLines == 2) && rowHeight >= 281 ? rowHeight - 120 : rowHeight;
}

void fitColumnsToPage(grid::GridModel& data, const reports::PageSettings& page)
{
    const double printable = (double(page.paperWidth) - page.marginLeft - page.marginRight) * 56.7;
    double sum = 0;
    for (int c = 0; c < data.cols(); ++c)
        sum += std::max(0, data.colWidth(c));
    if (sum <= 0)
        return;
    // `sum` is complete before any width changes, so widths 1000 and 3000 on a printable 8000
    // become 2000 and 6000.
    for (int c = 0; c < data.cols(); ++c) {
        const int w = std::max(0, data.colWidth(c));
        data.setColWidth(c, checked::roundedIntegerOr<int>(w / sum * printable, w));
    }
}

WorkValues workValuesFromInfo(const QStringList& info, int pricingMode)
{
    // A list too short for a row gives an empty text for it.
    const auto row = [&info](int r) { return r < info.size() ? info.at(r) : QString(); };
    WorkValues v;
    v.pricingMode = pricingMode;
    v.projectName = row(3);
    v.singleWorksName = row(4);
    v.unitWorkName = row(5);
    v.workDate = row(8);
    v.organisation = row(10);
    v.preparedBy = row(11);
    v.reviewer = row(12);
    v.bidder = row(20);
    v.representative = row(21);
    return v;
}

PageSet directPrintPages(const DirectPrintInputs& in, const TextMeasurer& measurer, QString* title)
{
    if (in.cover)
        return layoutCover(*in.cover, in.settings.page);
    LoadedReports loaded = loadReports(in.workFolder, in.reportNumbers);
    for (const auto& g : loaded.grids) {
        if (!g)
            continue;
        // A grid whose first cell is empty leaves the title to the next one; a title already
        // filled by the caller is kept.
        if (title && title->isEmpty())
            *title = g->text(0, 0);
        fitColumnsToPage(*g, in.settings.page);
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
