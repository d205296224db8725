/*
 * Works out what the preview's toolbar shows and what its tools ask for, purely from the
 * arguments, with no state kept between calls. Tool keys become grid-line numbers or a Zoom;
 * pagesShown gives the pages a zoom lays out, and effectiveZoom turns that and the view's size
 * into a percentage. The rest derives row height, orientation and printer margins from the page
 * settings.
 */
#include "print/preview/PreviewTools.h"

#include "foundation/CheckedNumber.h"
#include "reports/PrintTable.h"

#include <algorithm>
#include <cmath>

namespace print {

PageTools RefreshPageTools(int pageCount, int shownPage)
{
    PageTools t;
    t.boxText = QString::number(shownPage);
    if (pageCount < 2)
        return t;
    t.box = true;
    t.first = t.previous = shownPage > 1;
    t.next = t.last = shownPage < pageCount;
    return t;
}

int pageFromBox(const QString& text, int pageCount)
{
    // Handled first because std::clamp needs its lower bound to be no greater than the upper one.
    if (pageCount < 1)
        return 1;
    const double value = checked::leadingNumberOf(text);
    // Beyond the whole numbers of 32 bits the number is still past the last page.
    const int wanted = checked::roundedIntegerOr<int>(value, value > 0 ? pageCount : 1);
    // Of 12 pages, "99999999999" gives 12, "-5" gives 1 and "3.6" gives 4.
    return std::clamp(wanted, 1, pageCount);
}

// The inverse of gridLinesOfTool; a number outside 1 to 3 ticks "tool_W".
QString gridLineTool(int gridLines)
{
    switch (gridLines) {
    case 1: return QStringLiteral("tool_H");
    case 2: return QStringLiteral("tool_S");
    case 3: return QStringLiteral("tool_Y");
    default: return QStringLiteral("tool_W");
    }
}

std::optional<int> gridLinesOfTool(const QString& key)
{
    if (key == QStringLiteral("tool_Y"))
        return 3;
    if (key == QStringLiteral("tool_H"))
        return 1;
    if (key == QStringLiteral("tool_S"))
        return 2;
    if (key == QStringLiteral("tool_W"))
        return 0;
    return std::nullopt;
}

// The 100 beside a fitting mode is used by effectiveZoom only when the page has no size to fit.
std::optional<Zoom> zoomOfTool(const QString& key)
{
    if (key == QStringLiteral("SF_W"))
        return Zoom{ZoomMode::WholePage, 100};
    if (key == QStringLiteral("SF_T"))
        return Zoom{ZoomMode::TwoPages, 100};
    if (key == QStringLiteral("SF_Y"))
        return Zoom{ZoomMode::PageWidth, 100};
    if (key == QStringLiteral("SF_D"))
        return Zoom{ZoomMode::SeveralPages, 100};
    for (const int p : {100, 75, 50, 25, 150})
        if (key == QStringLiteral("SF_") + QString::number(p))
            return Zoom{ZoomMode::Percent, p};
    return std::nullopt;
}

PageGrid pagesShown(const Zoom& zoom)
{
    switch (zoom.mode) {
    case ZoomMode::TwoPages: return {2, 1};
    case ZoomMode::SeveralPages: return {3, 2};
    default: return {1, 1};
    }
}

double effectiveZoom(const Zoom& zoom, double viewWidth, double viewHeight, double pageWidth, double pageHeight,
                     double gap)
{
    if (zoom.mode == ZoomMode::Percent || pageWidth <= 0 || pageHeight <= 0)
        return zoom.percent;
    const PageGrid grid = pagesShown(zoom);
    // One gap stands before, between and after the pages, hence one more than their number. Two
    // pages of 12000 with gaps of 200 in a view of 24600 leave 24000, which is 100 percent. The
    // floor of 1 keeps the zoom above zero in a tiny view.
    const double w = std::max(viewWidth - gap * (grid.across + 1), 1.0);
    const double h = std::max(viewHeight - gap * (grid.down + 1), 1.0);
    const double across = w / (pageWidth * grid.across) * 100;
    if (zoom.mode == ZoomMode::PageWidth)
        return across;
    // The smaller percentage wins, so the pages fit in both directions.
    return std::min(across, h / (pageHeight * grid.down) * 100);
}

int layoutRowHeight(int rowHeight, int gridLines)
{
    // A base of 281 becomes 161, while 280 stays as it is.
    if ((gridLines == 0 || gridLines == 2) && rowHeight >= 281)
        return rowHeight - 120;
    return rowHeight;
}

bool isLandscape(const reports::PageSettings& page)
{
    return page.orientation == QStringLiteral("横向");
}

PrinterMargins printerMargins(const reports::PageSettings& page, double printerPageWidth, double printerPageHeight)
{
    const double paperWidth = page.paperWidth * reports::kTwipsPerMm;
    const double paperHeight = page.paperHeight * reports::kTwipsPerMm;
    PrinterMargins m;
    // A printer page of 12000 for paper of 11000 adds 500 to each side, so a left margin of 1000
    // becomes 1500; a narrower printer page takes away instead.
    m.left = (printerPageWidth - paperWidth) / 2 + page.marginLeft * reports::kTwipsPerMm;
    m.right = (printerPageWidth - paperWidth) / 2 + page.marginRight * reports::kTwipsPerMm;
    // The whole difference in height goes to the bottom: 17000 for 16000 turns a margin of 800
    // into 1800.
    m.bottom = printerPageHeight + page.marginBottom * reports::kTwipsPerMm - paperHeight;
    m.top = page.marginTop * reports::kTwipsPerMm;
    return m;
}

}  // namespace print
