#include "print/layout/PagePainter.h"
#include "platform/system/FontFamilies.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextOption>

namespace print {

namespace {

constexpr double kTwipsPerPoint = 20.0;

QFont fontOf(const FontSpec& spec)
{
    QFont f(sys::installedFontFamily(spec.family));
    f.setPointSizeF(spec.size > 0 ? spec.size : 10);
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

}  // namespace

double QtMeasurer::textWidth(const FontSpec& font, const QString& text) const
{
    // Point sizes measure the same at any resolution: a font of the spec's size in points,
    // measured in points, is the width in points.
    const QFontMetricsF metrics(fontOf(font));
    return metrics.horizontalAdvance(text) * kTwipsPerPoint * 72.0 / metrics.fontDpi();
}

double QtMeasurer::lineHeight(const FontSpec& font) const
{
    const QFontMetricsF metrics(fontOf(font));
    return metrics.height() * kTwipsPerPoint * 72.0 / metrics.fontDpi();
}

void paintPage(QPainter& painter, const PageSet& set, int index, double twipsPerUnit)
{
    if (index < 0 || index >= int(set.pages.size()) || twipsPerUnit <= 0)
        return;
    const Page& page = set.pages[size_t(index)];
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
        QTextOption option(alignmentOf(t.align) | Qt::AlignVCenter);
        option.setWrapMode(t.wrap ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
        painter.save();
        painter.setClipRect(t.box.adjusted(-1, -1, 1, 1));
        painter.drawText(inner, t.text, option);
        painter.restore();
    }
    painter.restore();
}

QString writePdf(const PageSet& set, const QString& path, const QString& title)
{
    if (set.pages.empty())
        return QStringLiteral("没有可以输出的页面。");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入文件“%1”：%2").arg(QFileInfo(path).fileName(), file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setResolution(1200);
        const QSizeF mm(set.geometry.width / 56.7, set.geometry.paperHeight / 56.7);
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return QStringLiteral("无法写入文件“%1”。").arg(QFileInfo(path).fileName());
        }
        const double twipsPerUnit = 1440.0 / writer.resolution();
        for (int i = 0; i < int(set.pages.size()); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, set, i, twipsPerUnit);
        }
        painter.end();
    }
    if (!file.commit())
        return QStringLiteral("无法写入文件“%1”：%2").arg(QFileInfo(path).fileName(), file.errorString());
    return QString();
}

QString printPages(const PageSet& set, QPrinter& printer, int from, int to)
{
    if (set.pages.empty())
        return QStringLiteral("没有可以打印的页面。");
    const int count = int(set.pages.size());
    const int first = std::clamp(from > 0 ? from : 1, 1, count);
    const int last = std::clamp(to > 0 ? to : count, first, count);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName());
    const double dpi = printer.resolution();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const double paperW = paper.width() * 1440.0 / dpi, paperH = paper.height() * 1440.0 / dpi;
    const double scale = std::min({1.0, paperW / set.geometry.width, paperH / set.geometry.paperHeight});
    const double offset = (paperW - set.geometry.width * scale) / 2 * dpi / 1440.0;
    for (int i = first; i <= last; ++i) {
        if (i > first && !printer.newPage()) {
            painter.end();
            return QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName());
        }
        painter.save();
        painter.translate(offset, 0);
        paintPage(painter, set, i - 1, 1440.0 / dpi / scale);
        painter.restore();
    }
    if (!painter.end())
        return QStringLiteral("打印机“%1”无法打印。").arg(printer.printerName());
    return QString();
}

}  // namespace print
