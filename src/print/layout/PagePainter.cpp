#include "print/layout/PagePainter.h"
#include "platform/system/FontFamilies.h"
#include "platform/system/Printers.h"
#include "print/layout/PdfTextMap.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextOption>

#include <array>
#include <cmath>
#include <limits>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace print {

namespace {

constexpr double kTwipsPerPoint = 20.0;

QFont fontOf(const FontSpec& spec)
{
    QFont f(sys::installedFontFamily(spec.family));
    f.setPointSizeF(spec.size > 0 ? spec.size : 10);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Digits and letters without the font's substitutions: a substituted glyph has no character
    // of its own, and a PDF's text layer would lose it ("10m2" read back as "m").
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

Qt::Alignment alignmentOf(HAlign a)
{
    switch (a) {
    case HAlign::Center: return Qt::AlignHCenter;
    case HAlign::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment alignmentOf(VAlign a)
{
    switch (a) {
    case VAlign::Top: return Qt::AlignTop;
    case VAlign::Bottom: return Qt::AlignBottom;
    default: return Qt::AlignVCenter;
    }
}

// The pages of a list that the set has, in the list's order; every page for an empty list.
QList<int> pagesOf(const PageSet& set, const QList<int>& pages)
{
    QList<int> kept;
    if (pages.isEmpty()) {
        for (int i = 1; i <= int(set.pages.size()); ++i)
            kept << i;
        return kept;
    }
    for (const int p : pages)
        if (p >= 1 && p <= int(set.pages.size()))
            kept << p;
    return kept;
}

QString cannotPrint(const QPrinter& printer)
{
    return QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName().isEmpty() ? sys::kPdfPrinterName : printer.printerName());
}

void paintDrawnPage(QPainter& painter, const Page& page, double twipsPerUnit);

// Draws the pages one per sheet of paper `paperTwips` at `dpi` device units an inch: each page
// centred across the paper at its top, scaled down whole when the paper is smaller. Each page is
// drawn from the layout as its sheet comes and shown to `seen` (when given); none is kept. False
// when a new sheet could not be begun.
bool drawCentred(QPainter& painter, const PageSet& set, const QList<int>& chosen, QSizeF paperTwips, double dpi,
                 const std::function<bool()>& newSheet, const std::function<void(const Page&)>& seen = {})
{
    const double scale = std::min({1.0, paperTwips.width() / set.geometry.width,
                                   paperTwips.height() / set.geometry.paperHeight});
    const double offset = (paperTwips.width() - set.geometry.width * scale) / 2 * dpi / 1440.0;
    for (int i = 0; i < chosen.size(); ++i) {
        if (i > 0 && !newSheet())
            return false;
        const Page page = set.pages.draw(size_t(chosen[i] - 1));
        painter.save();
        painter.translate(offset, 0);
        paintDrawnPage(painter, page, 1440.0 / dpi / scale);
        painter.restore();
        if (seen)
            seen(page);
    }
    return true;
}

}  // namespace

// One font's metrics and what was measured with them. The values are those of a fresh QFont and
// QFontMetricsF for every text: the same font measures the same text the same way.
struct QtMeasurer::Fonts {
    struct Font {
        explicit Font(const FontSpec& s) : spec(s), metrics(fontOf(s)) {}
        FontSpec spec;
        QFontMetricsF metrics;
        std::optional<double> height;
        // The widths of single characters, in blocks of 256 made when a character of the block is
        // first measured (NaN: not measured yet).
        std::array<std::unique_ptr<std::array<double, 256>>, 256> blocks;

        // Point sizes measure the same at any resolution: a font of the spec's size in points,
        // measured in points, is the width in points.
        double width(const QString& text) const
        {
            return metrics.horizontalAdvance(text) * kTwipsPerPoint * 72.0 / metrics.fontDpi();
        }
        double charWidth(QChar ch)
        {
            const char16_t code = ch.unicode();
            std::unique_ptr<std::array<double, 256>>& block = blocks[code >> 8];
            if (!block) {
                block = std::make_unique<std::array<double, 256>>();
                block->fill(std::numeric_limits<double>::quiet_NaN());
            }
            double& w = (*block)[code & 0xFF];
            if (std::isnan(w))
                w = width(QString(ch));
            return w;
        }
    };

    std::vector<std::unique_ptr<Font>> fonts;
    Font* last = nullptr;

    Font& of(const FontSpec& spec)
    {
        if (last && last->spec == spec)
            return *last;
        for (const auto& f : fonts)
            if (f->spec == spec)
                return *(last = f.get());
        fonts.push_back(std::make_unique<Font>(spec));
        return *(last = fonts.back().get());
    }
};

QtMeasurer::QtMeasurer() : m_fonts(std::make_unique<Fonts>()) {}

QtMeasurer::~QtMeasurer() = default;

double QtMeasurer::textWidth(const FontSpec& font, const QString& text) const
{
    Fonts::Font& f = m_fonts->of(font);
    return text.size() == 1 ? f.charWidth(text.front()) : f.width(text);
}

double QtMeasurer::lineHeight(const FontSpec& font) const
{
    Fonts::Font& f = m_fonts->of(font);
    if (!f.height)
        f.height = f.metrics.height() * kTwipsPerPoint * 72.0 / f.metrics.fontDpi();
    return *f.height;
}

int QtMeasurer::wrappedLines(const FontSpec& font, const QString& text, double width) const
{
    Fonts::Font& f = m_fonts->of(font);
    // As TextMeasurer::wrappedLines counts, with the characters' widths kept: counting again
    // costs about what looking the text up would, so no count is kept.
    int lines = 1;
    double x = 0;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n')) {
            ++lines;
            x = 0;
            continue;
        }
        const double w = f.charWidth(ch);
        if (x > 0 && x + w > width + 1e-9) {
            ++lines;
            x = 0;
        }
        x += w;
    }
    return lines;
}

void paintPage(QPainter& painter, const PageSet& set, int index, double twipsPerUnit)
{
    if (index < 0 || index >= int(set.pages.size()) || twipsPerUnit <= 0)
        return;
    paintDrawnPage(painter, set.pages.draw(size_t(index)), twipsPerUnit);
}

namespace {

void paintDrawnPage(QPainter& painter, const Page& page, double twipsPerUnit)
{
    painter.save();
    painter.scale(1.0 / twipsPerUnit, 1.0 / twipsPerUnit);
    painter.setPen(Qt::black);
    for (const PageLine& l : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(l.pen, 1.0));
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(l.line);
    }
    painter.setPen(Qt::black);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    for (const PageText& t : page.texts) {
        if (t.text.isEmpty())
            continue;
        QFont f = fontOf(t.font);
        // The painter's scale is in twips: a point is 20 twips whatever the device.
        f.setPointSizeF(f.pointSizeF() * kTwipsPerPoint * 72.0 / dpi);
        painter.setFont(f);
        const QRectF inner = t.box.adjusted(kCellSpacing, 0, -kCellSpacing, 0);
        QTextOption option(alignmentOf(t.align) | alignmentOf(t.valign));
        option.setWrapMode(t.wrap ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
        painter.save();
        painter.setClipRect(t.box.adjusted(-1, -1, 1, 1));
        painter.drawText(inner, t.text, option);
        painter.restore();
    }
    painter.restore();
}

}  // namespace

QString writePdf(const PageSet& set, const QString& path, const QString& title)
{
    return writePdf(set, path, title, {});
}

QString writePdf(const PageSet& set, const QString& path, const QString& title, const QList<int>& pages)
{
    return writePdf(set, path, title, pages, std::nullopt);
}

QString writePdf(const PageSet& set, const QString& path, const QString& title, const QList<int>& pages,
                 const std::optional<QPageLayout>& paper)
{
    const QList<int> chosen = pagesOf(set, pages);
    if (chosen.isEmpty())
        return QStringLiteral("没有可以输出的页面。");
    // The document is written page by page into a scratch file and its text maps are mended
    // there; it is then copied under a temporary name beside `path` and renamed into place. No
    // more than a page and the fonts' glyphs is held in memory at a time.
    const QString name = QFileInfo(path).fileName();
    QTemporaryFile scratch;
    if (!scratch.open())
        return QStringLiteral("无法写入文件“%1”：%2").arg(name, scratch.errorString());
    QFileDevice& file = scratch;
    // The characters drawn, each once, and the fonts they were drawn in; a run of texts in one
    // font asks for its font once.
    QString drawn;
    std::vector<bool> drawnChar(0x10000, false);
    QList<QFont> fonts;
    QSet<QString> seen;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("墨凡套价"));
        writer.setResolution(1200);
        if (paper) {
            writer.setPageLayout(QPageLayout(paper->pageSize(), paper->orientation(), QMarginsF(0, 0, 0, 0)));
        } else {
            const QSizeF mm(set.geometry.width / 56.7, set.geometry.paperHeight / 56.7);
            writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        }
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("无法写入文件“%1”。").arg(name);
        const double dpi = writer.resolution();
        const QSizeF sheet = paper ? writer.pageLayout().fullRectPoints().size() * 20.0
                                   : QSizeF(set.geometry.width, set.geometry.paperHeight);
        const auto collect = [&](const Page& page) {
            std::optional<FontSpec> lastFont;
            for (const PageText& t : page.texts) {
                for (const QChar ch : t.text)
                    if (!drawnChar[ch.unicode()]) {
                        drawnChar[ch.unicode()] = true;
                        drawn += ch;
                    }
                if (lastFont && *lastFont == t.font)
                    continue;
                lastFont = t.font;
                const QFont f = fontOf(t.font);
                if (!seen.contains(f.key())) {
                    seen.insert(f.key());
                    fonts << f;
                }
            }
        };
        drawCentred(painter, set, chosen, sheet, dpi, [&writer] { return writer.newPage(); }, collect);
        painter.end();
    }
    if (!mendPdfTextMaps(file, drawn, fonts) || file.error() != QFileDevice::NoError || !file.seek(0))
        return QStringLiteral("无法写入文件“%1”：%2").arg(name, file.errorString());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入文件“%1”：%2").arg(name, out.errorString());
    for (;;) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        if (out.write(piece) != piece.size())
            break;
    }
    if (!file.atEnd() || file.error() != QFileDevice::NoError || !out.commit()) {
        const QString reason = out.error() != QFileDevice::NoError ? out.errorString() : file.errorString();
        out.cancelWriting();
        return QStringLiteral("无法写入文件“%1”：%2").arg(name, reason);
    }
    return QString();
}

QString printPages(const PageSet& set, QPrinter& printer, int from, int to)
{
    if (set.pages.empty())
        return QStringLiteral("没有可以打印的页面。");
    const int count = int(set.pages.size());
    const int first = std::clamp(from > 0 ? from : 1, 1, count);
    const int last = std::clamp(to > 0 ? to : count, first, count);
    QList<int> pages;
    for (int i = first; i <= last; ++i)
        pages << i;
    return printPages(set, printer, pages);
}

QString printPages(const PageSet& set, QPrinter& printer, const QList<int>& pages)
{
    const QList<int> chosen = pagesOf(set, pages);
    if (chosen.isEmpty())
        return QStringLiteral("没有可以打印的页面。");
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return cannotPrint(printer);
    const double dpi = printer.resolution();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF sheet(paper.width() * 1440.0 / dpi, paper.height() * 1440.0 / dpi);
    if (!drawCentred(painter, set, chosen, sheet, dpi, [&printer] { return printer.newPage(); })) {
        painter.end();
        return cannotPrint(printer);
    }
    if (!painter.end())
        return cannotPrint(printer);
    return QString();
}

}  // namespace print
