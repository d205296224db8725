/*
 * Computes the ruler above the preview and changes the column widths of the print data, by a
 * dropped marker or by fitting them to the paper. columnWidths reads a grid into a plain list,
 * dropMarker and the fitting work on such lists, and setColumnWidths writes one back; dropMarker
 * itself touches no grid, so its caller has to store the result. Widths are page twips, while
 * ruler positions are scaled by the zoom. SaveColumnWidths carries the widths into the report list
 * on disk.
 */
#include "print/preview/ColumnWidths.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "print/layout/PageLayout.h"
#include "reports/ColumnFit.h"
#include "reports/PrintTable.h"
#include "reports/ReportList.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace print {

namespace {

constexpr double kNarrowest = 100;  // twips a column keeps at least after a drop

// A positive value too large for int becomes the largest int; any other value that cannot be
// converted becomes 0.
int whole(double twips)
{
    return checked::roundedIntegerOr<int>(twips, twips > 0 ? std::numeric_limits<int>::max() : 0);
}

}  // namespace

RulerModel rulerModel(const reports::PageSettings& page, double leftMargin, double rightMargin,
                      const QList<int>& widths, double zoom, bool markers)
{
    const double z = zoom / 100.0;
    const double paperWidth = page.paperWidth * reports::kTwipsPerMm;
    RulerModel r;
    r.width = paperWidth * z;
    r.leftMargin = QRectF(0, 0, leftMargin * z, 1);
    r.rightMargin = QRectF((paperWidth - rightMargin) * z, 0, rightMargin * z, 1);
    // A centimetre is about 567 twips. The 50 labels do not depend on the paper, so some can lie
    // beyond the ruler's width; at zoom 50 the first stands at 283.5.
    for (int cm = 1; cm <= 50; ++cm)
        r.labelX << cm * 567 * z;
    if (!markers)
        return r;
    // With a left margin of 800, widths 1000, 0, 500 and zoom 100, the markers are column 0 at
    // 800, column 2 at 1800 and the right edge, index 3, at 2300. A hidden column gets no marker,
    // yet the indexes stay those of the columns, as dropMarker expects.
    double p = leftMargin;
    for (int j = 0; j < widths.size(); ++j) {
        if (widths[j] > 0)
            r.markers << RulerMarker{j, p * z};
        p += std::max(widths[j], 0);
    }
    r.markers << RulerMarker{int(widths.size()), p * z};
    return r;
}

// A ruler wider than the view gives a negative left end, so it overhangs both sides.
double rulerLeft(double viewWidth, double viewHeight, double rulerWidth, double pageHeightAtZoom, double scrollBar)
{
    if (viewHeight >= pageHeightAtZoom)
        return (viewWidth - rulerWidth) / 2;
    return (viewWidth - rulerWidth - scrollBar) / 2;
}

QList<int> columnWidths(const grid::GridModel& printData)
{
    QList<int> widths;
    for (int c = 0; c < printData.cols(); ++c)
        widths << std::max(printData.colWidth(c), 0);
    return widths;
}

// Stops at the shorter of the two: surplus widths are ignored and columns without one keep theirs.
void setColumnWidths(grid::GridModel& printData, const QList<int>& widths)
{
    for (int c = 0; c < printData.cols() && c < widths.size(); ++c)
        printData.setColWidth(c, widths[c]);
}

DropResult dropMarker(const QList<int>& widths, int marker, double rulerDelta, double zoom, const QString& mode)
{
    DropResult out{widths, true};
    const int count = int(widths.size());
    // An unusable marker or zoom returns the widths unchanged; a marker past the end or a bad zoom
    // still asks for a new layout.
    if (marker <= 0 || marker > count || zoom <= 0) {
        out.relayout = marker > 0;
        return out;
    }
    QList<int>& w = out.widths;
    // Back from ruler to page twips: 300 at zoom 150 is a move of 200.
    const double d = rulerDelta * 100.0 / zoom;
    // The nearest shown column to the left takes the change, so hidden ones in between stay
    // hidden; -1 when there is none.
    int left = -1;
    for (int j = marker - 1; j >= 0; --j)
        if (w[j] > 0) {
            left = j;
            break;
        }
    // False at the table's right edge, where w[marker] would lie past the end of the list.
    const bool right = marker < count;
    if (mode == QStringLiteral("A")) {
        if (left >= 0) {
            // A width of 500 moved by -600 would be -100 and becomes 100 instead.
            const int grown = whole(w[left] + d);
            w[left] = grown <= 0 ? int(kNarrowest) : grown;
        }
        return out;
    }
    if (d > 0) {
        if (!right) {
            // The table's right edge: its last shown column widens (a hidden last column stays
            // hidden).
            if (left >= 0)
                w[left] = whole(w[left] + d);
            return out;
        }
        if (w[marker] <= 0)
            return out;
        // Widths 800 and 500 moved by 200 become 1000 and 300. Moved by 700, the right column
        // stops at 100 and the left one gets only the 400 it gave up, 1200, so the sum stays 1300.
        if (w[marker] > d) {
            if (left >= 0)
                w[left] = whole(w[left] + d);
            w[marker] = whole(w[marker] - d);
        } else {
            if (left >= 0)
                w[left] = whole(w[left] + w[marker] - kNarrowest);
            w[marker] = int(kNarrowest);
        }
        return out;
    }
    // With no shown column on the left, nothing can shrink; the right column alone grows by the
    // distance.
    if (left < 0) {
        if (right)
            w[marker] = whole(w[marker] - d);
        return out;
    }
    if (w[left] > -d) {
        const int before = w[left];
        w[left] = whole(before + d);
        if (right)
            w[marker] = whole(w[marker] - d);
    } else {
        // Widths 300 and 500 moved by -400: the sum 800 is split into 100 and 700. At the right
        // edge no neighbour takes the rest, and the table narrows.
        const int combined = w[left] + (right ? w[marker] : 0);
        w[left] = int(kNarrowest);
        if (right)
            w[marker] = whole(combined - kNarrowest);
    }
    return out;
}

bool AutoFitColumns(grid::GridModel& printData, const reports::PrintSettings& settings, const TextMeasurer& measurer)
{
    const reports::PageSettings& page = settings.page;
    const double printable = (double(page.paperWidth) - page.marginLeft - page.marginRight) * reports::kTwipsPerMm;
    const QList<int> widths = columnWidths(printData);
    // With every column at 0 there is no proportion to scale by.
    if (std::accumulate(widths.begin(), widths.end(), 0.0) <= 0)
        return false;
    // Measured character by character, as the layout wraps a text; a little room is kept for the
    // printer, which draws at another resolution than the one that measures.
    // A stressed row (a bill item) prints in 黑体: a figure must fit in either font.
    const double size = page.bodySize > 0 ? page.bodySize : 9;
    const FontSpec fonts[] = {{page.bodyFont, size}, {QStringLiteral("黑体"), size}};
    // The width of a text is the sum of its single characters, taken in the font where that sum is
    // larger.
    const auto width = [&](const QString& text) {
        double widest = 0;
        for (const FontSpec& font : fonts) {
            double w = 0;
            for (const QChar ch : text)
                w += measurer.textWidth(font, QString(ch));
            widest = std::max(widest, w);
        }
        return widest;
    };
    constexpr double kPrinterRoom = 20;
    // The spacing counts twice, once for each side of the cell.
    const double padding = 2 * kCellSpacing + kPrinterRoom;
    const QList<reports::ColumnRoom> rooms =
        reports::printDataRooms(printData, width, padding, width(QStringLiteral("中中")) + padding);
    setColumnWidths(printData, reports::fitColumnWidths(widths, rooms, printable));
    return true;
}

QString unwritableListMessage(const QString& path, const QString& reason)
{
    // Both values go into one arg call, so a "%2" within the path is not taken for a placeholder.
    return QStringLiteral("列宽未能保存：报表列表文件“%1”无法写入。%2").arg(QDir::toNativeSeparators(path), reason);
}

// Loads the list, puts the widths into that local copy and writes the copy back. A failed load
// returns before anything is written, and printData is only read, so the shown widths outlast any
// failure.
QString SaveColumnWidths(const QString& programFolder, int qdKind, const grid::GridModel& printData)
{
    const QString path = reports::reportListPath(programFolder, qdKind);
    grid::GridModel list;
    if (const grid::FileResult loaded = grid::GridFile::load(path, list); !loaded)
        return QStringLiteral("列宽未能保存：报表列表文件“%1”无法读取。%2").arg(QDir::toNativeSeparators(path), loaded.error);
    reports::writeBackColumnWidths(list, printData);
    if (const grid::FileResult saved = grid::GridFile::save(list, path); !saved)
        return unwritableListMessage(path, saved.error);
    return {};
}

}  // namespace print
