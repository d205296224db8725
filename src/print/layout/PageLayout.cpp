#include "print/layout/PageLayout.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintTable.h"
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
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

// One report's table as laid out: where its columns stand, each row's height and kind. The texts
// stay in the print data and are read again when a page is drawn.
struct Table {
    const grid::GridModel* data = nullptr;
    int rows = 0, cols = 0;
    std::vector<double> colX, colW;
    double width = 0;
    double headingRight = 0;  // the right end of the headings: the columns' widths added from the left margin
    int headingRows = 1;
    std::vector<double> headingHeight;  // of each heading row
    double bodySize = 10;
    std::vector<bool> mergeCol, blankZero;
    std::vector<HAlign> align;
    std::vector<double> height;
    enum : quint8 { Stressed = 1, FullWidth = 2, RunningText = 4 };
    std::vector<quint8> flags;  // a row's kind

    // The printed text of a body cell: units in standard signs, a zero blank in a blank-zero column.
    QString at(int r, int c) const
    {
        QString s = printedUnits(data->text(r + reports::PrintRow::Metadata, c));
        if (!(flags[size_t(r)] & FullWidth) && blankZero[size_t(c)] && !s.endsWith(QLatin1Char('%'))
            && leadingValue(s) == 0)
            s.clear();
        return s;
    }
    FontSpec rowFont(int r) const { return {flags[size_t(r)] & Stressed ? kHei : kSong, bodySize}; }
    bool runningText(int r) const { return flags[size_t(r)] & RunningText; }
};

struct Placed {
    int row;  // body row, -1 a page-subtotal row
    double y, h;
    QString subtotal;
};

// What stands on a page, in the order it was laid out: a report's title and headings, or a run of
// its body rows. A page keeps these few numbers and is drawn from them.
struct Block {
    struct Run {
        int first;  // body row; -1 the page's subtotal row
        int count;
    };
    int ordinal = 0;
    double y = 0;          // the top of the block
    int pageInReport = 0;  // of the report's pages, for its headings
    std::vector<Run> runs;  // empty for headings
    QString subtotal;
};

// A finished layout: the pages as blocks and all that drawing them needs.
class LaidOut : public PageSource {
public:
    LayoutInputs in;
    PageGeometry g;
    std::vector<Table> tables;  // by ordinal, from 1
    std::vector<std::vector<Block>> pages;
    std::vector<int> pagesOf;  // per ordinal
    int reportCount = 0;
    double titleLine = 0, bodyLine = 0, subtotalHeight = 0;

    Page draw(size_t index) const override;

private:
    FontSpec bodyFont() const { return {in.settings.page.bodyFont, double(in.settings.page.bodySize)}; }
    double innerPen() const { return in.settings.table.innerWidth * 3.0; }
    double borderPen() const { return in.settings.table.borderWidth * 3.0; }
    void box(Page& p, double x, double top, double w, double h, double inner, bool horiz, bool vert, double tableRight,
             double tableBottom) const;
    void decorate(Page& p, const Block& b) const;
    void closeSegment(Page& p, const Block& b) const;
};

// Lays the reports out into blocks a page: where each page breaks and where each row stands.
class Layout {
public:
    Layout(const LayoutInputs& in, const TextMeasurer& m) : in(in), m(m), g(pageGeometry(in.settings.page)) {}

    PageSet run();

private:
    const LayoutInputs& in;
    const TextMeasurer& m;
    PageGeometry g;
    std::shared_ptr<LaidOut> out = std::make_shared<LaidOut>();
    double y = 0;
    bool freshPage = false;  // the current page holds only the decoration of its first report
    std::vector<int> pagesOf;  // per ordinal: pages so far

    double bodyBottom() const { return g.height - g.bottom; }
    FontSpec bodyFont() const { return {in.settings.page.bodyFont, double(in.settings.page.bodySize)}; }
    bool subtotals() const { return in.settings.table.pageSubtotals && (in.pageKind == 3 || in.pageKind == 17); }
    double subtotalHeight() const { return std::max<double>(in.minRowHeight, m.lineHeight({kSong, bodyFont().size}) + 2 * kCellSpacing); }
    static int headingRows(const grid::GridModel& d) { return leadingInt(d.text(0, 1)) == 2 ? 2 : 1; }
    std::vector<double> headingHeights(const grid::GridModel& d) const;
    static double decorationHeight(const std::vector<double>& headingHeight)
    {
        return 500 + 300 + std::accumulate(headingHeight.begin(), headingHeight.end(), 0.0);
    }

    Table prepare(const grid::GridModel& d, std::vector<double>& amounts) const;
    void newPage(int ordinal, const Table& t);
    void decorate(int ordinal, const Table& t);
    void closeSegment(int ordinal, const std::vector<Placed>& seg);
    void layoutReport(int ordinal, const grid::GridModel& d);
};

// The heading rows as high as their captions wrapped in their cells, at least kHeadingRowHeight
// each: a caption wider than its column ("计费基础单价") takes two lines rather than losing its ends.
// With two rows, a caption over both rows shares what it needs between them.
std::vector<double> Layout::headingHeights(const grid::GridModel& d) const
{
    const int levels = headingRows(d);
    const reports::PageSettings& ps = in.settings.page;
    const FontSpec head{ps.headingFont, double(ps.headingSize)};
    const double line = m.lineHeight(head);
    const int cols = d.cols();
    auto tall = [&](const QString& caption, double width) {
        if (width <= 0 || caption.isEmpty())
            return 0.0;
        return m.wrappedLines(head, caption, std::max(width - 2 * kCellSpacing, 1.0)) * line + 2 * kCellSpacing;
    };
    auto widthOf = [&](int from, int to) {
        double w = 0;
        for (int c = from; c < to; ++c)
            w += std::max(0, d.colWidth(c));
        return w;
    };
    std::vector<double> h(size_t(levels), kHeadingRowHeight);
    double spanning = 0;  // the tallest caption over both rows
    for (int c = 0; c < cols;) {
        const QString t1 = d.text(reports::PrintRow::Header1, c), t2 = d.text(reports::PrintRow::Header2, c);
        if (levels == 1 || t1 == t2) {
            if (levels == 1)
                h[0] = std::max(h[0], tall(t1, widthOf(c, c + 1)));
            else
                spanning = std::max(spanning, tall(t1, widthOf(c, c + 1)));
            ++c;
            continue;
        }
        int end = c + 1;
        while (end < cols && d.text(reports::PrintRow::Header1, end) == t1
               && d.text(reports::PrintRow::Header2, end) != t1)
            ++end;
        h[0] = std::max(h[0], tall(t1, widthOf(c, end)));
        for (int k = c; k < end; ++k)
            h[1] = std::max(h[1], tall(d.text(reports::PrintRow::Header2, k), widthOf(k, k + 1)));
        c = end;
    }
    if (levels == 2 && spanning > h[0] + h[1]) {
        const double more = (spanning - h[0] - h[1]) / 2;
        h[0] += more;
        h[1] += more;
    }
    return h;
}

Table Layout::prepare(const grid::GridModel& d, std::vector<double>& amounts) const
{
    Table t;
    t.data = &d;
    t.cols = d.cols();
    t.rows = std::max(0, d.rows() - reports::PrintRow::Metadata);
    t.headingRows = headingRows(d);
    t.headingHeight = headingHeights(d);
    t.bodySize = bodyFont().size;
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
    t.headingRight = x;
    for (int c = 0; c < t.cols; ++c)
        t.blankZero.push_back(leadingInt(d.text(reports::PrintRow::BlankZero, c)) == 1);
    const bool sub = subtotals();
    t.flags.reserve(size_t(t.rows));
    for (int r = 0; r < t.rows; ++r) {
        const int kind = d.rowData(r + reports::PrintRow::Metadata).toInt();
        quint8 f = 0;
        if (kind == reports::kStressedRow)
            f |= Table::Stressed;
        if (kind == reports::kFullWidthRow) {
            f |= Table::FullWidth;
            const int row = r + reports::PrintRow::Metadata;
            // A title set in 黑体 where it was built (预算表标题加粗) prints so.
            if (t.cols > 1 && d.cellFontName(row, 1) == kHei)
                f |= Table::Stressed;
            // With page subtotals a full-width row keeps its cells (their amounts count on the
            // page), unless it is a title through its row: one text in every cell from column 1,
            // which prints once across, as it does without subtotals.
            bool title = t.cols > 1;
            for (int c = 2; title && c < t.cols; ++c)
                title = d.text(row, c) == d.text(row, 1);
            if (t.cols > 1 && (!sub || title))
                f |= Table::RunningText;
        }
        t.flags.push_back(f);
    }
    // Heights: the tallest single-row cell, at least the minimum row height. The texts of a row are
    // read once; with page subtotals, each row's amount is kept for the sums (NaN: the row has no
    // code and adds nothing).
    const double freshRoom = bodyBottom() - (g.top + decorationHeight(t.headingHeight));
    const double cap = sub ? freshRoom - subtotalHeight() : freshRoom;
    const int amountCol = in.pageKind == 17 ? 7 : 6;
    t.height.reserve(size_t(t.rows));
    if (sub)
        amounts.assign(size_t(t.rows), std::numeric_limits<double>::quiet_NaN());
    std::vector<QString> texts(size_t(t.cols));
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c)
            texts[size_t(c)] = t.at(r, c);
        double h = in.minRowHeight;
        const FontSpec font = t.rowFont(r);
        for (int c = 0; c < t.cols; ++c) {
            if (t.runningText(r) && c > 1)
                break;
            double w = t.colW[size_t(c)];
            if (t.runningText(r) && c == 1)
                w = t.width - (t.colX[1] - g.left);
            // A hidden column prints nothing, however long its text.
            if (w <= 0)
                continue;
            const QString& s = texts[size_t(c)];
            const int lines = in.settings.table.wordWrap ? m.wrappedLines(font, s, w - 2 * kCellSpacing) : 1;
            h = std::max(h, lines * m.lineHeight(font) + 2 * kCellSpacing);
        }
        // A row taller than a page is cut to the page.
        t.height.push_back(std::min(h, cap));
        if (sub && t.cols > 1 && !texts[1].isEmpty()) {
            // The amount column as the row's cells run on (a table narrower than it reads the next
            // row's cells).
            const qsizetype k = qsizetype(r) * t.cols + amountCol;
            const int ar = int(k / t.cols), ac = int(k % t.cols);
            amounts[size_t(r)] = ar == r ? leadingValue(texts[size_t(ac)]) : ar < t.rows ? leadingValue(t.at(ar, ac)) : 0.0;
        }
    }
    return t;
}

void Layout::newPage(int ordinal, const Table& t)
{
    out->pages.emplace_back();
    y = g.top;
    freshPage = true;
    decorate(ordinal, t);
}

void Layout::decorate(int ordinal, const Table& t)
{
    Block b;
    b.ordinal = ordinal;
    b.y = y;
    b.pageInReport = ++pagesOf[size_t(ordinal)];
    out->pages.back().push_back(std::move(b));
    // The title, the work's line and the headings, as drawn.
    const double workY = y + 500;
    const double top = workY + 300;
    y = top + std::accumulate(t.headingHeight.begin(), t.headingHeight.end(), 0.0);
}

void Layout::closeSegment(int ordinal, const std::vector<Placed>& seg)
{
    if (seg.empty())
        return;
    Block b;
    b.ordinal = ordinal;
    b.y = seg.front().y;
    for (const Placed& pl : seg) {
        if (pl.row < 0) {
            b.runs.push_back({-1, 1});
            b.subtotal = pl.subtotal;
        } else if (!b.runs.empty() && b.runs.back().first >= 0 && b.runs.back().first + b.runs.back().count == pl.row) {
            ++b.runs.back().count;
        } else {
            b.runs.push_back({pl.row, 1});
        }
    }
    out->pages.back().push_back(std::move(b));
}

void Layout::layoutReport(int ordinal, const grid::GridModel& d)
{
    std::vector<double> amounts;
    out->tables.push_back(prepare(d, amounts));
    const Table& t = out->tables.back();
    // Whether a report begins on the page it finds measures the room against the paper's full
    // height, as the counts of earlier layouts did.
    const double min = in.minRowHeight;
    auto roomToStart = [&] { return g.paperHeight - g.bottom - y; };
    if (out->pages.empty()) {
        newPage(ordinal, t);
        if (roomToStart() < 3 * min + 500)
            newPage(ordinal, t);
    } else if (in.printKind == QStringLiteral("D") || roomToStart() < 3 * min + 500) {
        newPage(ordinal, t);
    } else {
        y += kReportGap;
        freshPage = false;
        decorate(ordinal, t);
    }
    std::vector<Placed> seg;
    auto breakPage = [&] {
        closeSegment(ordinal, seg);
        seg.clear();
        newPage(ordinal, t);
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
            if (!std::isnan(amounts[size_t(r)]))
                sum += amounts[size_t(r)];
        }
    }
    closeSegment(ordinal, seg);
}

PageSet Layout::run()
{
    PageSet set;
    set.geometry = g;
    out->in = in;
    out->g = g;
    QList<std::pair<int, const grid::GridModel*>> todo;
    for (const LayoutReport& r : in.reports) {
        if (!r.data) {
            if (!set.messages.contains(missingReportMessage(r.number)))
                set.messages << missingReportMessage(r.number);
            continue;
        }
        todo.append({int(todo.size()) + 1, r.data});
    }
    out->reportCount = std::max<int>(1, int(todo.size()));
    // Paper or margins that leave no room for the headings and one row lay out nothing.
    for (const auto& [ordinal, d] : todo) {
        const double need = std::max<double>(in.minRowHeight, 1) + (subtotals() ? subtotalHeight() : 0);
        if (bodyBottom() - (g.top + decorationHeight(headingHeights(*d))) < need || g.width - g.left - g.right <= 0) {
            set.messages << noRoomMessage();
            return set;
        }
    }
    if (todo.isEmpty())
        return set;
    const reports::PageSettings& ps = in.settings.page;
    out->titleLine = m.lineHeight({ps.titleFont, double(ps.titleSize)});
    out->bodyLine = m.lineHeight(bodyFont());
    out->subtotalHeight = subtotalHeight();
    pagesOf.assign(size_t(todo.size()) + 1, 0);
    out->tables.reserve(size_t(todo.size()));
    for (const auto& [ordinal, d] : todo)
        layoutReport(ordinal, *d);
    out->pages.shrink_to_fit();
    out->pagesOf = pagesOf;
    std::vector<PageInfo> info(out->pages.size());
    for (size_t i = 0; i < out->pages.size(); ++i) {
        PageInfo& pi = info[i];
        for (const Block& b : out->pages[i]) {
            if (!b.runs.empty())
                continue;
            pi.reports.push_back(b.ordinal);
            if (pi.reports.size() == 1)
                pi.pageInReport = b.pageInReport;
        }
        if (!pi.reports.isEmpty())
            pi.reportPageCount = pagesOf[size_t(pi.reports.front())];
    }
    set.pages = PageList(std::move(out), std::move(info));
    return set;
}

void LaidOut::box(Page& p, double x, double top, double w, double h, double inner, bool horiz, bool vert,
                  double tableRight, double tableBottom) const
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

void LaidOut::decorate(Page& p, const Block& b) const
{
    const int ordinal = b.ordinal;
    const Table& t = tables[size_t(ordinal - 1)];
    const grid::GridModel& d = *t.data;
    const PageGeometry& pg = g;
    const double y = b.y;
    const double width = pg.width - pg.left - pg.right;
    const reports::PageSettings& ps = in.settings.page;
    p.reports.push_back(ordinal);
    const int pageInReport = b.pageInReport;
    if (p.reports.size() == 1)
        p.pageInReport = pageInReport;

    const FontSpec title{ps.titleFont, double(ps.titleSize)};
    p.texts.push_back({d.text(0, 0), title, QRectF(pg.left, y, width, titleLine), HAlign::Center, false});
    const double workY = y + 500;
    const FontSpec body = bodyFont();
    const WorkValues& w = in.work;
    const QString level = d.text(0, 2);
    QString names = w.projectName;
    if (level == QStringLiteral("DX"))
        names += w.singleWorksName;
    else if (level != QStringLiteral("XM") || d.cols() < 3)
        names += w.singleWorksName + w.unitWorkName;
    const QRectF line(pg.left, workY, width, bodyLine);
    p.texts.push_back({QStringLiteral("工程名称：") + names, body, line, HAlign::Left, false});
    p.texts.push_back({QStringLiteral("第%1页 共%2页").arg(pageInReport).arg(pagesOf[size_t(ordinal)]), body, line,
                       HAlign::Right, false});

    if (in.settings.table.showFooter && (reportCount == 1 || in.printKind == QStringLiteral("D"))) {
        const double bottom = pg.height - pg.bottom;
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
        p.texts.push_back({first, body, QRectF(pg.left, bottom + 50, width, bodyLine), HAlign::Left, false});
        p.texts.push_back({second, body, QRectF(pg.left, bottom + 300, width, bodyLine), HAlign::Left, false});
        p.texts.push_back({QStringLiteral("编制日期：") + w.workDate, body, QRectF(pg.left, bottom + 300, width, bodyLine),
                           HAlign::Right, false});
    }

    // Column headings. Two heading rows: a column whose texts agree spans both rows; each run of
    // adjacent columns under one level-1 caption with their own level-2 texts gets one caption
    // cell across the run.
    const int levels = t.headingRows;
    const double top = workY + 300;
    const FontSpec head{ps.headingFont, double(ps.headingSize)};
    std::vector<double> colX = t.colX;
    colX.push_back(t.headingRight);
    const double right = t.headingRight;
    const std::vector<double>& rowH = t.headingHeight;
    const double tableH = std::accumulate(rowH.begin(), rowH.end(), 0.0);
    auto cell = [&](int c, int span, int row, int rowSpan, const QString& s) {
        const double cx = colX[size_t(c)], cw = colX[size_t(c + span)] - cx;
        if (cw <= 0)
            return;
        const double cy = top + (row > 0 ? rowH[0] : 0), ch = rowSpan > 1 ? tableH : rowH[size_t(row)];
        p.texts.push_back({s, head, QRectF(cx, cy, cw, ch), HAlign::Center, true});
        box(p, cx, cy, cw, ch, innerPen(), true, true, right, top + tableH);
    };
    const int cols = t.cols;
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
}

void LaidOut::closeSegment(Page& p, const Block& b) const
{
    const int ordinal = b.ordinal;
    const Table& t = tables[size_t(ordinal - 1)];
    // The rows where the layout placed them: each below the one before.
    std::vector<Placed> seg;
    double at = b.y;
    for (const Block::Run& run : b.runs) {
        if (run.first < 0) {
            seg.push_back({-1, at, subtotalHeight, b.subtotal});
            at += subtotalHeight;
            continue;
        }
        for (int r = run.first; r < run.first + run.count; ++r) {
            const double h = t.height[size_t(r)];
            seg.push_back({r, at, h, QString()});
            at += h;
        }
    }
    if (seg.empty())
        return;
    // The texts of the rows on the page, read once.
    const int firstRow = b.runs.front().first >= 0 ? b.runs.front().first : (b.runs.size() > 1 ? b.runs[1].first : 0);
    int lastRow = firstRow;
    for (const Placed& pl : seg)
        lastRow = std::max(lastRow, pl.row);
    std::vector<QString> texts(size_t(lastRow - firstRow + 1) * size_t(t.cols));
    for (const Placed& pl : seg)
        if (pl.row >= 0)
            for (int c = 0; c < t.cols; ++c)
                texts[size_t(pl.row - firstRow) * size_t(t.cols) + size_t(c)] = t.at(pl.row, c);
    auto text = [&](int r, int c) -> const QString& { return texts[size_t(r - firstRow) * size_t(t.cols) + size_t(c)]; };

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
            const FontSpec f = t.rowFont(r);
            if (t.runningText(r) && c >= 1) {
                if (c == 1)
                    put(i, 1, t.cols - 1, 1, text(r, 1), f, t.align[1]);
                continue;
            }
            const QString& s = text(r, c);
            int span = 1;
            if (t.mergeCol[size_t(c)] && !s.isEmpty()) {
                // The run stops at the page's end and at a subtotal row; a run that crosses a page
                // break starts again on the next page with its text.
                while (i + span < int(seg.size()) && seg[size_t(i + span)].row >= 0
                       && !t.runningText(seg[size_t(i + span)].row) && text(seg[size_t(i + span)].row, c) == s)
                    ++span;
            }
            put(i, c, 1, span, s, f, t.align[size_t(c)]);
            i += span - 1;
        }
    }
    border(p, g.left, top, t.width, bottom - top, borderPen());
}

Page LaidOut::draw(size_t index) const
{
    Page p;
    if (index >= pages.size())
        return p;
    for (const Block& b : pages[index]) {
        if (b.runs.empty())
            decorate(p, b);
        else
            closeSegment(p, b);
    }
    if (!p.reports.isEmpty())
        p.reportPageCount = pagesOf[size_t(p.reports.front())];
    // Headings and titles too: whatever stands on a page is printable text.
    for (PageText& t : p.texts)
        t.text = printedUnits(t.text);
    return p;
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
    return Layout(inputs, measurer).run();
}

PageList::PageList(std::shared_ptr<const PageSource> source, std::vector<PageInfo> info)
    : m_source(std::move(source)), m_info(std::move(info))
{
}

Page PageList::draw(size_t index) const
{
    if (index >= size())
        return Page{};
    if (!m_source)
        return m_whole[index];
    return m_source->draw(index);
}

const Page& PageList::operator[](size_t index) const
{
    if (!m_source)
        return m_whole[index];
    auto it = m_kept.find(index);
    if (it == m_kept.end())
        it = m_kept.emplace(index, m_source->draw(index)).first;
    return it->second;
}

const Page& PageList::at(size_t index) const
{
    if (index >= size())
        throw std::out_of_range("page index");
    return (*this)[index];
}

void PageList::push_back(Page page)
{
    Q_ASSERT(!m_source);
    m_info.push_back({page.reports, page.pageInReport, page.reportPageCount});
    m_whole.push_back(std::move(page));
}

}  // namespace print
