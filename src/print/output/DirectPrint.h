#pragma once
#include "print/layout/PageLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The pages the printer gets when the reports page prints without a dialog: the shown report as
// the preview lays it out for the printer (columns fitted to the printable width, the minimum row
// height by the grid lines), or the cover as one undecorated page.
namespace print {

struct DirectPrintInputs {
    QString workFolder;           // PrintData/P_<n> of the reports
    QList<int> reportNumbers;     // one report, or a list laid out in turn
    QString printKind;            // "L" or "D" for a list
    int pageKind = 0;             // 3 and 17 carry page subtotals
    const grid::GridModel* cover = nullptr;  // set: the cover page alone
    reports::PrintSettings settings;
    int rowHeight = 0;            // twips, the row height the preview starts from (MinRowHeight)
    WorkValues work;
};

// The minimum row height of a layout: 120 twips less when no lines run between rows (grid lines
// 0 or 2) and the height is at least 281 twips, else the height itself.
int layoutRowHeight(int rowHeight, int gridLines);

// The columns fitted to the printable width (paper width less the side margins, 56.7 twips a
// millimetre), each width in proportion, rounded to whole twips (halves to even); hidden columns
// stay hidden. Widths that add up to nothing stay as they are.
void fitColumnsToPage(grid::GridModel& data, const reports::PageSettings& page);

// The unit work's values from its information values by information row (3 project, 4 single
// work, 5 unit work, 8 compilation date, 10 organisation, 11 compiler, 12 reviewer, 20 bidder, 21
// its legal representative).
WorkValues workValuesFromInfo(const QStringList& info, int pricingMode);

// The pages, and what could not be laid out in `messages`; `title` takes the first report's title
// as its print data hold it.
PageSet directPrintPages(const DirectPrintInputs& inputs, const TextMeasurer& measurer, QString* title = nullptr);

}  // namespace print
