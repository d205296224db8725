/*
 * Draws a grid as a single page of border lines and fitted texts. layoutCover adds up column and
 * row sizes into edge positions, derives one scale for the whole cover, and asks mergedSpans which
 * cells belong together. It then walks the visible cells, taking borders from each and text from
 * the first cell of a span. Each text gets its font, box and alignment before fitCoverText settles
 * its final size and wrapping, because the fit is measured against them.
 */
#include "print/layout/CoverLayout.h"
#include "platform/grid/GridModel.h"
#include "print/layout/PagePainter.h"

#include <algorithm>

namespace print {

namespace {

// A block of cells counted from its top-left one, so its last row is row + rows - 1 and its last
// column col + cols - 1.
struct Span {
    int row = 0, col = 0, rows = 1, cols = 1;
};

// The spans of free merging, as the grid shows them: first along rows whose merge flag is on,
// then down columns whose merge flag is on where no row span took the cells. `owner` gives for
// each cell the index of its span, -1 for a cell of its own.
std::vector<Span> mergedSpans(const grid::GridModel& g, std::vector<int>& owner)
{
    const int fr = g.fixedRows(), fc = g.fixedCols(), rows = g.rows(), cols = g.cols();
    // Filled before the merge mode is looked at, because layoutCover indexes owner for its cells
    // even when nothing is merged.
    owner.assign(size_t(std::max(0, rows)) * size_t(std::max(0, cols)), -1);
    std::vector<Span> spans;
    if (g.mergeCells() != grid::MergeMode::Free)
        return spans;
    auto at = [&](int r, int c) -> int& { return owner[size_t(r) * size_t(cols) + size_t(c)]; };
    for (int r = fr; r < rows; ++r) {
        if (!g.mergeRow(r))
            continue;
        for (int c = fc; c < cols;) {
            const QString t = g.text(r, c);
            int e = c + 1;
            // An empty text never starts a run, so blank neighbours stay separate. With A, A, B in
            // columns 1 to 3, the run from column 1 ends at e = 3 and gives a span of two columns;
            // B keeps -1.
            while (e < cols && !t.isEmpty() && g.text(r, e) == t)
                ++e;
            if (e - c > 1) {
                spans.push_back({r, c, 1, e - c});
                for (int k = c; k < e; ++k)
                    at(r, k) = int(spans.size()) - 1;
            }
            c = e;
        }
    }
    for (int c = fc; c < cols; ++c) {
        if (!g.mergeCol(c))
            continue;
        for (int r = fr; r < rows;) {
            // A cell already in a row span is passed over here and also ends a run coming from
            // above, so no cell lands in two spans.
            if (at(r, c) >= 0) {
                ++r;
                continue;
            }
            const QString t = g.text(r, c);
            int e = r + 1;
            while (e < rows && !t.isEmpty() && at(e, c) < 0 && g.text(e, c) == t)
                ++e;
            if (e - r > 1) {
                spans.push_back({r, c, e - r, 1});
                for (int k = r; k < e; ++k)
                    at(k, c) = int(spans.size()) - 1;
            }
            r = e;
        }
    }
    return spans;
}

bool looksNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

void alignmentOf(const grid::GridModel& g, int row, int col, HAlign& h, VAlign& v)
{
    using grid::Alignment;
    // The cell's own alignment outranks its column's. A value outside the nine named ones is
    // decided by the text: numbers go right, the rest left.
    const Alignment a = g.cellAlignment(row, col).value_or(g.colAlignment(col));
    switch (a) {
    case Alignment::LeftTop: h = HAlign::Left, v = VAlign::Top; break;
    case Alignment::LeftCenter: h = HAlign::Left, v = VAlign::Center; break;
    case Alignment::LeftBottom: h = HAlign::Left, v = VAlign::Bottom; break;
    case Alignment::CenterTop: h = HAlign::Center, v = VAlign::Top; break;
    case Alignment::CenterCenter: h = HAlign::Center, v = VAlign::Center; break;
    case Alignment::CenterBottom: h = HAlign::Center, v = VAlign::Bottom; break;
    case Alignment::RightTop: h = HAlign::Right, v = VAlign::Top; break;
    case Alignment::RightCenter: h = HAlign::Right, v = VAlign::Center; break;
    case Alignment::RightBottom: h = HAlign::Right, v = VAlign::Bottom; break;
    default: h = looksNumeric(g.text(row, col)) ? HAlign::Right : HAlign::Left, v = VAlign::Center; break;
    }
}

// What a text may use of its box: the printer draws at other resolutions than those that
// measure, so a little room is kept.
constexpr double kWidthRoom = 0.97;
constexpr double kHeightRoom = 0.95;
// The smallest size a value is set in, in points; below it a value is set to its box's width.
constexpr double kSmallestSize = 4;

// Can be zero or negative for a very narrow box, so callers test it before relying on it.
double innerWidth(const PageText& t)
{
    return t.box.width() - 2 * kCellSpacing;
}

}  // namespace

// Measures each line from its start as a whole rather than adding up single characters. If a
// character takes 200 and the width is 500, "abcde" breaks before c and e and gives 3 lines. An
// empty part between line feeds still counts as one line.
int wrappedLineCount(const QString& text, const FontSpec& font, double width, const TextMeasurer& measurer)
{
    int lines = 0;
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        ++lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < part.size(); ++i) {
            // A character that does not fit begins the next line; a line holds one at least.
            if (i > start && measurer.textWidth(font, part.mid(start, i - start + 1)) > width) {
                ++lines;
                start = i;
            }
        }
    }
    return lines;
}

// Tests against the full box without the reserve fitCoverText keeps. A text with a line feed
// passes only when its wrap flag is set.
bool textFitsBox(const PageText& t, const TextMeasurer& measurer)
{
    const double width = innerWidth(t);
    if (t.text.isEmpty())
        return true;
    if (width <= 0)
        return false;
    if (!t.text.contains(QLatin1Char('\n')) && measurer.textWidth(t.font, t.text) <= width)
        return true;
    return t.wrap
        && wrappedLineCount(t.text, t.font, width, measurer) * measurer.lineHeight(t.font) <= t.box.height();
}

void fitCoverText(PageText& t, const TextMeasurer& measurer)
{
    if (t.text.isEmpty() || innerWidth(t) <= 0)
        return;
    const bool breaks = t.text.contains(QLatin1Char('\n'));
    // A text that already fits on one line keeps its font and wrap flag; the reserve below applies
    // only once something has to change.
    if (!breaks && measurer.textWidth(t.font, t.text) <= innerWidth(t))
        return;
    const double width = innerWidth(t) * kWidthRoom;
    const double height = t.box.height() * kHeightRoom;
    FontSpec f = t.font;
    const double first = f.size;
    // From 9 points it tries 9, 8.5 and so on down to 4. A text that starts below the smallest
    // size is tried once, at its own size. At each size one line is preferred to wrapping, and
    // wrapping to a smaller size.
    for (double size = first; size >= std::min(first, kSmallestSize); size -= 0.5) {
        f.size = size;
        if (!breaks && measurer.textWidth(f, t.text) <= width) {
            t.font = f;
            t.wrap = false;
            return;
        }
        if (wrappedLineCount(t.text, f, width, measurer) * measurer.lineHeight(f) <= height) {
            t.font = f;
            t.wrap = true;
            return;
        }
    }
    // Not even the smallest size stands in the box: one line as wide as the box.
    f.size = first;
    // Width is taken as proportional to size, so one measurement is enough: 9 points measuring
    // 3000 in a width of 1000 gives 3 points.
    const double wide = measurer.textWidth(f, t.text);
    if (wide > 0)
        f.size = first * width / wide;
    t.font = f;
    t.wrap = false;
}

PageSet layoutCover(const grid::GridModel& g, const reports::PageSettings& settings)
{
    return layoutCover(g, settings, QtMeasurer());
}

PageSet layoutCover(const grid::GridModel& g, const reports::PageSettings& settings, const TextMeasurer& measurer)
{
    PageSet set;
    set.geometry = pageGeometry(settings);
    const PageGeometry& pg = set.geometry;
    const int fr = g.fixedRows(), fc = g.fixedCols(), rows = g.rows(), cols = g.cols();

    // Where each shown column and row begins, in twips from the grid's top-left corner.
    std::vector<double> x(size_t(cols + 1), 0), y(size_t(rows + 1), 0);
    for (int c = 0; c < cols; ++c) {
        // Fixed and hidden columns keep their index but get no width, and a negative width stands
        // for the default. One fixed column followed by widths -1 and 2000 gives edges 0, 0, 1500,
        // 3500.
        const int w = c < fc || g.isColHidden(c) ? 0 : g.colWidth(c) < 0 ? kCoverDefaultColWidth : g.colWidth(c);
        x[size_t(c + 1)] = x[size_t(c)] + w;
    }
    const std::vector<bool> hidden = g.hiddenRows();
    for (int r = 0; r < rows; ++r) {
        const int h = r < fr || hidden[size_t(r)] ? 0 : g.rowHeight(r) < 0 ? kCoverDefaultRowHeight : g.rowHeight(r);
        y[size_t(r + 1)] = y[size_t(r)] + h;
    }
    const double width = x[size_t(cols)], height = y[size_t(rows)];
    // The result then has its geometry but no page; leaving here also keeps the divisions below
    // away from zero.
    if (width <= 0 || height <= 0)
        return set;

    const double roomW = pg.width - pg.left - pg.right, roomH = pg.height - pg.top - pg.bottom;
    // One factor serves both directions, so proportions hold, and it never enlarges. A cover 12000
    // wide in a room of 9000 gets 0.75 unless the height asks for less. A direction without room
    // inside the margins does not count.
    const double scale = std::min({1.0, roomW > 0 ? roomW / width : 1.0, roomH > 0 ? roomH / height : 1.0});
    // The last row and column are included, hence the + 1 on the far edges. The scale applies to
    // distances within the grid, not to the margins.
    auto box = [&](int r1, int c1, int r2, int c2) {
        return QRectF(pg.left + x[size_t(c1)] * scale, pg.top + y[size_t(r1)] * scale,
                      (x[size_t(c2 + 1)] - x[size_t(c1)]) * scale, (y[size_t(r2 + 1)] - y[size_t(r1)]) * scale);
    };

    std::vector<int> owner;
    const std::vector<Span> spans = mergedSpans(g, owner);
    auto spanOf = [&](int r, int c) {
        const int i = owner[size_t(r) * size_t(cols) + size_t(c)];
        return i >= 0 ? spans[size_t(i)] : Span{r, c, 1, 1};
    };

    Page page;
    page.pageInReport = 1;
    page.reportPageCount = 1;
    for (int r = fr; r < rows; ++r) {
        // Equal edges mark a row that is fixed, hidden or of no height; columns are tested the
        // same way.
        if (y[size_t(r + 1)] <= y[size_t(r)])
            continue;
        for (int c = fc; c < cols; ++c) {
            if (x[size_t(c + 1)] <= x[size_t(c)])
                continue;
            const Span s = spanOf(r, c);
            const QRectF cell = box(r, c, r, c);
            // A border is drawn on the sides of the cell that are sides of its merged cell.
            const grid::CellBorders b = g.cellBorders(r, c);
            // Line widths shrink with the cover: 2 pixels at scale 0.5 become 15 twips.
            auto line = [&](int pixels, QPointF a, QPointF e) {
                if (pixels > 0)
                    page.lines.push_back({QLineF(a, e), pixels * kCoverBorderPixel * scale});
            };
            if (c == s.col)
                line(b.left, cell.topLeft(), cell.bottomLeft());
            if (c == s.col + s.cols - 1)
                line(b.right, cell.topRight(), cell.bottomRight());
            if (r == s.row)
                line(b.top, cell.topLeft(), cell.topRight());
            if (r == s.row + s.rows - 1)
                line(b.bottom, cell.bottomLeft(), cell.bottomRight());
            // This test has to follow the borders, since the other cells of a span still supply
            // its outer sides but carry no text of their own.
            if (r != s.row || c != s.col)
                continue;
            const QString text = g.text(r, c);
            if (text.isEmpty())
                continue;
            PageText t;
            // Units are replaced before measuring because one sign can become two characters and
            // widen the text.
            t.text = printedUnits(text);
            t.font.family = g.cellFontName(r, c).isEmpty() ? QStringLiteral("宋体") : g.cellFontName(r, c);
            // A size that is not set counts as 9 points. Scaling it with the grid keeps text and
            // cells in proportion, so 12 points at 0.75 print as 9.
            t.font.size = (g.cellFontSize(r, c) > 0 ? g.cellFontSize(r, c) : 9) * scale;
            t.font.bold = g.cellBold(r, c);
            t.font.italic = g.cellItalic(r, c);
            t.font.underline = g.cellUnderline(r, c);
            // The box covers the whole span, so a joined text is aligned and fitted across all its
            // cells.
            t.box = box(s.row, s.col, s.row + s.rows - 1, s.col + s.cols - 1);
            alignmentOf(g, r, c, t.align, t.valign);
            fitCoverText(t, measurer);
            page.texts.push_back(std::move(t));
        }
    }
    set.pages.push_back(std::move(page));
    return set;
}

}  // namespace print
