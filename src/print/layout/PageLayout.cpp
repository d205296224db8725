#include "print/layout/PageLayout.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace print {

double FixedMeasurer::textWidth(const FontSpec& font, const QString& text) const
{
    return font.size * 20.0 * text.size();
}

double FixedMeasurer::lineHeight(const FontSpec& font) const
{
    return font.size * 30.0;
}

int TextMeasurer::wrappedLines(const FontSpec& font, const QString& text, double width) const
{
    int lines = 0;
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        ++lines;
        double x = 0;
        for (const QChar ch : para) {
            const double w = textWidth(font, QString(ch));
            if (x > 0 && x + w > width + 1e-9) {
                ++lines;
                x = 0;
            }
            x += w;
        }
    }
    return std::max(lines, 1);
}

const PageText* Page::cellAt(int report, int row, int col) const
{
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].report == report && cells[i].row == row && cells[i].col == col)
            return &texts[size_t(cellText[i])];
    return nullptr;
}

QString noRoomMessage()
{
    return QStringLiteral("纸张或页边距留下的地方放不下表头和一行表格，请调整页面设置。");
}

QString missingReportMessage(int number)
{
    return QStringLiteral("报表%1的打印数据无法读取，未能打印。").arg(number);
}

PageGeometry pageGeometry(const reports::PageSettings& page)
{
    PageGeometry g;
    g.width = page.paperWidth * reports::kTwipsPerMm;
    g.paperHeight = page.paperHeight * reports::kTwipsPerMm;
    // The page stops 300 twips short of the paper's foot; orientation chooses only how the
    // paper lies in the printer.
    g.height = g.paperHeight - 300;
    g.left = page.marginLeft * reports::kTwipsPerMm;
    g.top = page.marginTop * reports::kTwipsPerMm;
    g.right = page.marginRight * reports::kTwipsPerMm;
    g.bottom = page.marginBottom * reports::kTwipsPerMm;
    return g;
}

namespace {

const QString kSong = QStringLiteral("宋体");
const QString kHei = QStringLiteral("黑体");

// The number a text begins with, 0 when it begins with none.
double leadingValue(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

int leadingInt(const QString& text)
{
    const double v = leadingValue(text);
    return (v >= 0 && v < 1e6) ? int(v) : 0;
}

HAlign alignOf(const QString& code)
{
    switch (leadingInt(code)) {
    case 4: return HAlign::Center;
    case 7: return HAlign::Right;
    default: return HAlign::Left;
    }
}

// One report's table as the layout prepares it before placing rows.
struct Table {
    int rows = 0, cols = 0;
    std::vector<double> colX, colW;
    double width = 0;
    std::vector<QString> text;  // rows × cols
    std::vector<FontSpec> rowFont;
    std::vector<bool> runningText;
    std::vector<bool> mergeCol;
    std::vector<HAlign> align;
    std::vector<double> height;
    const QString& at(int r, int c) const { return text[size_t(r * cols + c)]; }
};

struct Placed {
    int row;  // body row, -1 a page-subtotal row
    double y, h;
    QString subtotal;
};

class Layout {
public:
    Layout(const LayoutInputs& in, const TextMeasurer& m) : in(in), m(m), g(pageGeometry(in.settings.page)) {}

    PageSet run();

private:
    const LayoutInputs& in;
    const TextMeasurer& m;
    PageGeometry g;
    PageSet out;
    double y = 0;
    bool freshPage = false;  // the current page holds only the decoration of its first report
    int reportCount = 0;
    struct Numbering { size_t page, text; int report, pageInReport; };
    std::vector<Numbering> numbering;
    std::vector<int> pagesOf;  // per ordinal: pages so far

    double bodyBottom() const { return g.height - g.bottom; }
    FontSpec bodyFont() const { return {in.settings.page.bodyFont, double(in.settings.page.bodySize)}; }
    double innerPen() const { return in.settings.table.innerWidth * 3.0; }
    double borderPen() const { return in.settings.table.borderWidth * 3.0; }
    bool subtotals() const { return in.settings.table.pageSubtotals && (in.pageKind == 3 || in.pageKind == 17); }
    double subtotalHeight() const { return std::max<double>(in.minRowHeight, m.lineHeight({kSong, bodyFont().size}) + 2 * kCellSpacing); }
    static int headingRows(const grid::GridModel& d) { return leadingInt(d.text(0, 1)) == 2 ? 2 : 1; }
    double decorationHeight(int headingRowCount) const { return 500 + 300 + headingRowCount * kHeadingRowHeight; }

    Table prepare(const grid::GridModel& d) const;
    void newPage(int ordinal, const grid::GridModel& d);
    void decorate(int ordinal, const grid::GridModel& d);
    void box(Page& p, double x, double top, double w, double h, double inner, bool horiz, bool vert, double tableRight,
             double tableBottom);
    void closeSegment(int ordinal, const Table& t, const std::vector<Placed>& seg);
    void layoutReport(int ordinal, const grid::GridModel& d);
};

Table Layout::prepare(const grid::GridModel& d) const
{
    Table t;
    t.cols = d.cols();
    t.rows = std::max(0, d.rows() - reports::PrintRow::Metadata);
    double x = g.left;
    for (int c = 0; c < t.cols; ++c) {
        const double w = std::max(0, d.colWidth(c));
        t.colX.push_back(x);
        t.colW.push_back(w);
        x += w;
        t.mergeCol.push_back(c < t.cols - 1 && leadingInt(d.text(reports::PrintRow::Merge, c)) == 1);
        t.align.push_back(alignOf(d.text(reports::PrintRow::Alignment, c)));
    }
    t.width = x - g.left;
    std::vector<bool> blankZero;
    for (int c = 0; c < t.cols; ++c)
        blankZero.push_back(leadingInt(d.text(reports::PrintRow::BlankZero, c)) == 1);
    const bool sub = subtotals();
    t.text.reserve(size_t(t.rows) * size_t(t.cols));
    for (int r = 0; r < t.rows; ++r) {
        const int gr = r + reports::PrintRow::Metadata;
        const int kind = d.rowData(gr).toInt();
        t.rowFont.push_back({kind == reports::kStressedRow ? kHei : kSong, bodyFont().size});
        const bool running = kind == reports::kFullWidthRow;
        t.runningText.push_back(running && !sub && t.cols > 1);
        for (int c = 0; c < t.cols; ++c) {
            QString s = printedUnits(d.text(gr, c));
            if (!running && blankZero[size_t(c)] && !s.endsWith(QLatin1Char('%'))
                && leadingValue(s) == 0)
                s.clear();
            t.text.push_back(s);
        }
    }
    // Heights: the tallest single-row cell, at least the minimum row height.
    const double freshRoom = bodyBottom() - (g.top + decorationHeight(headingRows(d)));
    const double cap = sub ? freshRoom - subtotalHeight() : freshRoom;
    for (int r = 0; r < t.rows; ++r) {
        double h = in.minRowHeight;
        for (int c = 0; c < t.cols; ++c) {
            if (t.runningText[size_t(r)] && c > 1)
                break;
            double w = t.colW[size_t(c)];
            if (t.runningText[size_t(r)] && c == 1)
                w = t.width - (t.colX[1] - g.left);
            const QString& s = t.at(r, c);
            const int lines = in.settings.table.wordWrap ? m.wrappedLines(t.rowFont[size_t(r)], s, w - 2 * kCellSpacing) : 1;
            h = std::max(h, lines * m.lineHeight(t.rowFont[size_t(r)]) + 2 * kCellSpacing);
        }
        // A row taller than a page is cut to the page.
        t.height.push_back(std::min(h, cap));
    }
    return t;
}

void Layout::box(Page& p, double x, double top, double w, double h, double inner, bool horiz, bool vert,
                 double tableRight, double tableBottom)
{
    if (vert && x + w < tableRight - 0.5)
        p.lines.push_back({QLineF(x + w, top, x + w, top + h), inner});
    if (horiz && top + h < tableBottom - 0.5)
        p.lines.push_back({QLineF(x, top + h, x + w, top + h), inner});
}

static void border(Page& p, double x, double top, double w, double h, double pen)
{
    p.lines.push_back({QLineF(x, top, x + w, top), pen});
    p.lines.push_back({QLineF(x + w, top, x + w, top + h), pen});
    p.lines.push_back({QLineF(x + w, top + h, x, top + h), pen});
    p.lines.push_back({QLineF(x, top + h, x, top), pen});
}

// A finished page gives back what its lists reserved beyond their contents: a kept page set holds
// thousands of pages.
static void trim(Page& p)
{
    p.texts.shrink_to_fit();
    p.lines.shrink_to_fit();
    p.cells.shrink_to_fit();
    p.cellText.shrink_to_fit();
}

void Layout::newPage(int ordinal, const grid::GridModel& d)
{
    if (!out.pages.empty())
        trim(out.pages.back());
    out.pages.emplace_back();
    y = g.top;
    freshPage = true;
    decorate(ordinal, d);
}

void Layout::decorate(int ordinal, const grid::GridModel& d)
{
    Page& p = out.pages.back();
    const PageGeometry& pg = g;
    const double width = pg.width - pg.left - pg.right;
    const reports::PageSettings& ps = in.settings.page;
    p.reports.push_back(ordinal);
    const int pageInReport = ++pagesOf[size_t(ordinal)];
    if (p.reports.size() == 1)
        p.pageInReport = pageInReport;

    const FontSpec title{ps.titleFont, double(ps.titleSize)};
    p.texts.push_back({d.text(0, 0), title, QRectF(pg.left, y, width, m.lineHeight(title)), HAlign::Center, false});
    const double workY = y + 500;
    const FontSpec body = bodyFont();
    const WorkValues& w = in.work;
    const QString level = d.text(0, 2);
    QString names = w.projectName;
    if (level == QStringLiteral("DX"))
        names += w.singleWorksName;
    else if (level != QStringLiteral("XM") || d.cols() < 3)
        names += w.singleWorksName + w.unitWorkName;
    const QRectF line(pg.left, workY, width, m.lineHeight(body));
    p.texts.push_back({QStringLiteral("工程名称：") + names, body, line, HAlign::Left, false});
    p.texts.push_back({QString(), body, line, HAlign::Right, false});
    numbering.push_back({out.pages.size() - 1, p.texts.size() - 1, ordinal, pageInReport});

    if (in.settings.table.showFooter && (reportCount == 1 || in.printKind == QStringLiteral("D"))) {
        const double b = pg.height - pg.bottom;
        QString first, second;
        if (w.pricingMode == 1) {
            if (w.preparedBy.isEmpty())
                first = QStringLiteral("编制：           校核：           审核：          会签：          ");
            else if (w.reviewer.isEmpty())
                first = QStringLiteral("编制：") + w.preparedBy + QStringLiteral(" 校核：           审核：          会签：          ");
            else
                first = QStringLiteral("编制：") + w.preparedBy + QStringLiteral(" 校核：") + w.reviewer
                        + QStringLiteral(" 审核：          会签：          ");
            second = QStringLiteral("编制单位：") + w.organisation;
        } else {
            first = w.bidder.isEmpty() ? QStringLiteral("投标人：                   (盖章)")
                                       : QStringLiteral("投标人：") + w.bidder + QStringLiteral("(盖章)");
            second = w.representative.isEmpty()
                         ? QStringLiteral("法定代表人或委托代理人：                 (签字或盖章)")
                         : QStringLiteral("法定代表人或委托代理人：") + w.representative + QStringLiteral("(签字或盖章)");
        }
        p.texts.push_back({first, body, QRectF(pg.left, b + 50, width, m.lineHeight(body)), HAlign::Left, false});
        p.texts.push_back({second, body, QRectF(pg.left, b + 300, width, m.lineHeight(body)), HAlign::Left, false});
        p.texts.push_back({QStringLiteral("编制日期：") + w.workDate, body, QRectF(pg.left, b + 300, width, m.lineHeight(body)),
                           HAlign::Right, false});
    }

    // Column headings. Two heading rows: a column whose texts agree spans both rows; each run of
    // adjacent columns under one level-1 caption with their own level-2 texts gets one caption
    // cell across the run.
    const int levels = headingRows(d);
    const double top = workY + 300;
    const FontSpec head{ps.headingFont, double(ps.headingSize)};
    double x = pg.left;
    std::vector<double> colX;
    for (int c = 0; c < d.cols(); ++c) {
        colX.push_back(x);
        x += std::max(0, d.colWidth(c));
    }
    colX.push_back(x);
    const double right = x;
    const double tableH = levels * kHeadingRowHeight;
    auto cell = [&](int c, int span, int row, int rowSpan, const QString& s) {
        const double cx = colX[size_t(c)], cw = colX[size_t(c + span)] - cx;
        if (cw <= 0)
            return;
        const double cy = top + row * kHeadingRowHeight, ch = rowSpan * kHeadingRowHeight;
        p.texts.push_back({s, head, QRectF(cx, cy, cw, ch), HAlign::Center, false});
        box(p, cx, cy, cw, ch, innerPen(), true, true, right, top + tableH);
    };
    const int cols = d.cols();
    for (int c = 0; c < cols;) {
        const QString t1 = d.text(reports::PrintRow::Header1, c), t2 = d.text(reports::PrintRow::Header2, c);
        if (levels == 1 || t1 == t2) {
            cell(c, 1, 0, levels, t1);
            ++c;
            continue;
        }
        int end = c + 1;
        while (end < cols && d.text(reports::PrintRow::Header1, end) == t1
               && d.text(reports::PrintRow::Header2, end) != t1)
            ++end;
        cell(c, end - c, 0, 1, t1);
        for (int k = c; k < end; ++k)
            cell(k, 1, 1, 1, d.text(reports::PrintRow::Header2, k));
        c = end;
    }
    border(p, pg.left, top, right - pg.left, tableH, borderPen());
    y = top + tableH;
}

void Layout::closeSegment(int ordinal, const Table& t, const std::vector<Placed>& seg)
{
    if (seg.empty())
        return;
    Page& p = out.pages.back();
    const double top = seg.front().y, bottom = seg.back().y + seg.back().h;
    const int gl = in.settings.table.gridLines;
    const bool horiz = gl == 3 || gl == 1, vert = gl == 3 || gl == 2;
    const double right = g.left + t.width;
    const int amountCol = in.pageKind == 17 ? 7 : 6;
    auto put = [&](int i, int c, int span, int rowSpan, const QString& s, const FontSpec& f, HAlign a) {
        const double x = t.colX[size_t(c)];
        double w = 0;
        for (int k = c; k < c + span; ++k)
            w += t.colW[size_t(k)];
        if (w <= 0)
            return;
        double h = 0;
        for (int k = i; k < i + rowSpan; ++k)
            h += seg[size_t(k)].h;
        p.cells.push_back({ordinal, seg[size_t(i)].row, c, rowSpan, span});
        p.cellText.push_back(int(p.texts.size()));
        p.texts.push_back({s, f, QRectF(x, seg[size_t(i)].y, w, h), a, in.settings.table.wordWrap});
        box(p, x, seg[size_t(i)].y, w, h, innerPen(), horiz, vert, right, bottom);
    };
    for (int c = 0; c < t.cols; ++c) {
        for (int i = 0; i < int(seg.size()); ++i) {
            const Placed& pl = seg[size_t(i)];
            if (pl.row < 0) {
                const bool label = c == 2, amount = c == amountCol;
                put(i, c, 1, 1, label ? QStringLiteral("  本页小计") : amount ? pl.subtotal : QString(), {kSong, bodyFont().size},
                     label ? HAlign::Left : amount ? HAlign::Right : t.align[size_t(c)]);
                continue;
            }
            const int r = pl.row;
            const FontSpec& f = t.rowFont[size_t(r)];
            if (t.runningText[size_t(r)] && c >= 1) {
                if (c == 1)
                    put(i, 1, t.cols - 1, 1, t.at(r, 1), f, t.align[1]);
                continue;
            }
            const QString& s = t.at(r, c);
            int span = 1;
            if (t.mergeCol[size_t(c)] && !s.isEmpty()) {
                // The run stops at the page's end and at a subtotal row; a run that crosses a page
                // break starts again on the next page with its text.
                while (i + span < int(seg.size()) && seg[size_t(i + span)].row >= 0
                       && !t.runningText[size_t(seg[size_t(i + span)].row)] && t.at(seg[size_t(i + span)].row, c) == s)
                    ++span;
            }
            put(i, c, 1, span, s, f, t.align[size_t(c)]);
            i += span - 1;
        }
    }
    border(p, g.left, top, t.width, bottom - top, borderPen());
}

void Layout::layoutReport(int ordinal, const grid::GridModel& d)
{
    // Whether a report begins on the page it finds measures the room against the paper's full
    // height, as the counts of earlier layouts did.
    const double min = in.minRowHeight;
    auto roomToStart = [&] { return g.paperHeight - g.bottom - y; };
    if (out.pages.empty()) {
        newPage(ordinal, d);
        if (roomToStart() < 3 * min + 500)
            newPage(ordinal, d);
    } else if (in.printKind == QStringLiteral("D") || roomToStart() < 3 * min + 500) {
        newPage(ordinal, d);
    } else {
        y += kReportGap;
        freshPage = false;
        decorate(ordinal, d);
    }
    const Table t = prepare(d);
    std::vector<Placed> seg;
    auto breakPage = [&] {
        closeSegment(ordinal, t, seg);
        seg.clear();
        newPage(ordinal, d);
    };
    // A row that does not fit goes to the next page, unless it already stands first on a page of
    // its own (its height is cut to such a page, so it fits there).
    auto mustBreak = [&](double need) { return y + need > bodyBottom() + 1e-6 && !(seg.empty() && freshPage); };
    auto place = [&](int row, double h, const QString& subtotal = QString()) {
        seg.push_back({row, y, h, subtotal});
        y += h;
    };
    if (!subtotals()) {
        for (int r = 0; r < t.rows; ++r) {
            if (mustBreak(t.height[size_t(r)]))
                breakPage();
            place(r, t.height[size_t(r)]);
        }
    } else {
        const double hs = subtotalHeight();
        const int amountCol = in.pageKind == 17 ? 7 : 6;
        double sum = 0;
        auto subtotal = [&] { place(-1, hs, modFuction::FormatNumber(sum, QStringLiteral("0.00"))); sum = 0; };
        for (int r = 0; r < t.rows; ++r) {
            const double h = t.height[size_t(r)];
            if (r == t.rows - 1) {
                // The total row: the page's subtotal above it; when both do not fit, the subtotal
                // closes the page and the total row opens the next one.
                if (seg.empty() && mustBreak(hs + h))
                    breakPage();
                subtotal();
                if (y + h > bodyBottom() + 1e-6)
                    breakPage();
                place(r, h);
                break;
            }
            if (mustBreak(h + hs)) {
                if (!seg.empty())
                    subtotal();
                breakPage();
            }
            place(r, h);
            if (!t.at(r, 1).isEmpty())
                sum += leadingValue(t.at(r, amountCol));
        }
    }
    closeSegment(ordinal, t, seg);
}

PageSet Layout::run()
{
    out.geometry = g;
    QList<std::pair<int, const grid::GridModel*>> todo;
    for (const LayoutReport& r : in.reports) {
        if (!r.data) {
            if (!out.messages.contains(missingReportMessage(r.number)))
                out.messages << missingReportMessage(r.number);
            continue;
        }
        todo.append({int(todo.size()) + 1, r.data});
    }
    reportCount = std::max<int>(1, int(todo.size()));
    // Paper or margins that leave no room for the headings and one row lay out nothing.
    for (const auto& [ordinal, d] : todo) {
        const double need = std::max<double>(in.minRowHeight, 1) + (subtotals() ? subtotalHeight() : 0);
        if (bodyBottom() - (g.top + decorationHeight(headingRows(*d))) < need || g.width - g.left - g.right <= 0) {
            out.messages << noRoomMessage();
            return std::move(out);
        }
    }
    pagesOf.assign(size_t(todo.size()) + 1, 0);
    for (const auto& [ordinal, d] : todo)
        layoutReport(ordinal, *d);
    if (!out.pages.empty())
        trim(out.pages.back());
    out.pages.shrink_to_fit();
    for (const Numbering& n : numbering)
        out.pages[n.page].texts[n.text].text =
            QStringLiteral("第%1页 共%2页").arg(n.pageInReport).arg(pagesOf[size_t(n.report)]);
    for (Page& p : out.pages)
        if (!p.reports.isEmpty())
            p.reportPageCount = pagesOf[size_t(p.reports.front())];
    // The layout is done with its pages: they go to the caller, not a copy of them.
    return std::move(out);
}

}  // namespace

QString printedUnits(const QString& text)
{
    if (!text.contains(QChar(kSquareSign)) && !text.contains(QChar(kCubeSign)))
        return text;
    QString out = text;
    out.replace(QChar(kSquareSign), QStringLiteral("m\u00B2"));
    out.replace(QChar(kCubeSign), QStringLiteral("m\u00B3"));
    return out;
}

PageSet layoutReports(const LayoutInputs& inputs, const TextMeasurer& measurer)
{
    PageSet set = Layout(inputs, measurer).run();
    // Headings and titles too: whatever stands on a page is printable text.
    for (Page& page : set.pages)
        for (PageText& t : page.texts)
            t.text = printedUnits(t.text);
    return set;
}

}  // namespace print
