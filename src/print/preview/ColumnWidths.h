#pragma once
#include "reports/PrintSettings.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace grid {
class GridModel;
}

// The ruler above the preview and what it does to the print data's column widths: its scale and
// margins, a marker on every border of a shown column and at the table's right edge, the drops
// of a marker in the two modes, fitting the columns to the printable width and saving them into
// the report list. Ruler lengths are twips of the ruler: page twips × zoom / 100.
namespace print {

class TextMeasurer;

struct RulerMarker {
    int index = 0;  // the column whose left edge it stands at; the column count for the right edge
    double x = 0;   // from the ruler's left end
};

struct RulerModel {
    double width = 0;      // the paper's width at the zoom
    QRectF leftMargin, rightMargin;  // x from the ruler's left end; y 0 to 1 (the ruler's height)
    QList<double> labelX;  // the centimetres 1, 2, ... along the ruler
    QList<RulerMarker> markers;
};

// The ruler at zoom `zoom` (percent) for a paper of the page settings, the screen page's left and
// right margins (twips) and the column widths of the shown table; `markers` off (a cover, a list)
// leaves the markers out. Any number of columns is served.
RulerModel rulerModel(const reports::PageSettings& page, double leftMargin, double rightMargin,
                      const QList<int>& widths, double zoom, bool markers);

// The ruler's left end in the view: centred over a view `viewWidth` wide, less room for a
// vertical scroll bar (`scrollBar` wide) when the page is taller than the view.
double rulerLeft(double viewWidth, double viewHeight, double rulerWidth, double pageHeightAtZoom, double scrollBar);

// Column widths (twips) of a print-data grid, and setting them back.
QList<int> columnWidths(const grid::GridModel& printData);
void setColumnWidths(grid::GridModel& printData, const QList<int>& widths);

// What dropping marker `marker` `rulerDelta` ruler twips from where it stood (positive to the
// right) does at zoom `zoom`, in mode "C" (the two columns at the border trade width) or "A"
// (only the column left of it changes; the columns right of it move). New widths are whole twips,
// rounded halves to even; a column never goes below 100 twips.
struct DropResult {
    QList<int> widths;
    bool relayout = true;  // false for marker 0: nothing changes and nothing is laid out again
};
DropResult dropMarker(const QList<int>& widths, int marker, double rulerDelta, double zoom, const QString& mode);

// Fits the widths to the printable width (paper less the left and right margins): each width
// scaled in proportion, rounded halves to even, unless a column would then be too narrow for its
// widest figure in the body font as `measurer` measures it: that column gets the width it needs
// from the columns whose texts wrap (reports::fitColumnWidths). Hidden columns stay 0. Widths
// that add up to 0 change nothing. Returns whether the widths were fitted.
bool AutoFitColumns(grid::GridModel& printData, const reports::PrintSettings& settings, const TextMeasurer& measurer);

// "保存列宽": the shown widths into the report list of the bill edition (column 4 of the list row
// that print-data row 10 names, in millimetres to two decimals), the file written whole under a
// temporary name. Returns an empty text, or the message naming the list that could not be read
// or written (the file and the widths then stay as they were).
QString SaveColumnWidths(const QString& programFolder, int qdKind, const grid::GridModel& printData);

// The message when the report list cannot be written.
QString unwritableListMessage(const QString& path, const QString& reason);

}  // namespace print
