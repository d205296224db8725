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

// The pages, and what could not be laid out in `messages`; `title` takes the first report's title
// as its print data hold it.
PageSet directPrintPages(const DirectPrintInputs& inputs, const TextMeasurer& measurer, QString* title = nullptr);

}  // namespace print
