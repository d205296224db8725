#pragma once
// The floor of laying a report out and showing it: every body cell's text measured once with one
// font-metrics object of the body font, and page 1 of a ready page set painted onto an image at the
// shown zoom. What the layout adds on top is its own work (wrapping, heights, pages, lines).
#include "platform/grid/GridModel.h"
#include "platform/system/FontFamilies.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

#include <benchmark/benchmark.h>

namespace benchfloors {

// The widths of every cell's text from row `firstRow` on, in one font.
inline double measureEveryCell(const grid::GridModel& g, int firstRow, const QString& settingsFont, double points)
{
    QFont font(sys::installedFontFamily(settingsFont));
    font.setPointSizeF(points);
    const QFontMetricsF metrics(font);
    double sum = 0;
    for (int r = firstRow; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            sum += metrics.horizontalAdvance(g.text(r, c));
    benchmark::DoNotOptimize(sum);
    return sum;
}

// Page `index` of the set painted onto an image of the page at `zoom` percent (96 dpi at 100 %).
inline void paintPageAt(const print::PageSet& set, int index, double zoom)
{
    const double pixelsPerTwip = 96 / 1440.0 * zoom / 100;
    QImage image(qRound(set.geometry.width * pixelsPerTwip), qRound(set.geometry.paperHeight * pixelsPerTwip),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    print::paintPage(p, set, index, 1.0 / pixelsPerTwip);
}

// The floor of writing laid-out reports as a PDF: a QPdfWriter drawing every body cell's text of
// the tables (from row `firstRow` on) at fixed places, one row after another, with a new page
// every 32 rows. Returns the pages.
inline int drawPdfFloor(const std::vector<const grid::GridModel*>& tables, int firstRow, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 10));
    int pages = 1;
    int onPage = 0;
    for (const grid::GridModel* g : tables) {
        for (int r = firstRow; r < g->rows(); ++r, ++onPage) {
            if (onPage == 32) {
                writer.newPage();
                onPage = 0;
                ++pages;
            }
            double x = 1134;
            for (int c = 0; c < g->cols(); ++c) {
                painter.drawText(QRectF(x, 2334 + onPage * 400, g->colWidth(c), 400), Qt::AlignVCenter, g->text(r, c));
                x += g->colWidth(c);
            }
        }
    }
    return pages;
}

}  // namespace benchfloors
