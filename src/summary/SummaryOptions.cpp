#include "summary/SummaryOptions.h"

#include <QApplication>
#include <QPalette>

namespace summary {

QString fontDescription(const SummaryOptions& options)
{
    QString text = options.NameFontName + QLatin1Char(' ') + QString::number(double(options.NameFontSize));
    if (options.NameFontBold && options.NameFontItalic)
        text += QStringLiteral(" 粗斜体");
    else if (options.NameFontItalic)
        text += QStringLiteral(" 斜体");
    else if (options.NameFontBold)
        text += QStringLiteral(" 粗体");
    return text;
}

QColor colourOfNumber(const QString& number)
{
    bool ok = false;
    const qint64 value = number.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return QColor(Qt::white);
    if (value & 0x80000000LL) {
        // The system colours the options may name; the highlighted text is the default.
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x05: return palette.color(QPalette::Base);
        case 0x08: return palette.color(QPalette::WindowText);
        default: return palette.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString numberOfColour(const QColor& colour)
{
    return QString::number(qint64(colour.red()) + qint64(colour.green()) * 256 + qint64(colour.blue()) * 65536);
}

}  // namespace summary
