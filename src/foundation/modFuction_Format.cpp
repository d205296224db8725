#include "foundation/modFuction.h"

#include <cmath>

namespace modFuction {

QString QuantityFormat = QStringLiteral("0.00#");
QString AmountFormat = QStringLiteral("0.00");

void SetNumberFormat(int decimals)
{
    switch (decimals) {
    case 0: QuantityFormat = QStringLiteral("#"); break;
    case 1: QuantityFormat = QStringLiteral("0.0"); break;
    case 2: QuantityFormat = QStringLiteral("0.00"); break;
    case 4: QuantityFormat = QStringLiteral("0.00##"); break;
    case 5: QuantityFormat = QStringLiteral("0.00###"); break;
    default: QuantityFormat = QStringLiteral("0.00#"); break;
    }
}

void SetAmountFormat(int amountSetting)
{
    AmountFormat = amountSetting != 0 ? QStringLiteral("0.00") : QStringLiteral("0");
}

namespace {

// One section of a format, taken apart.
struct Pattern {
    QString prefix;           // literal text before the first digit place
    QString suffix;           // literal text after it (and any literal between digit places)
    int intRequired = 0;      // integer digits always shown ("0" places from the first "0" on)
    int fracMax = 0;          // digit places after the point
    int fracRequired = 0;     // of which always shown (up to the last "0")
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
};

// Splits a format into its sections at ";" outside quotes and escapes.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted && i + 1 < format.size()) {
            current += c;
            current += format.at(++i);
            continue;
        } else if (c == u';' && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Pattern parsePattern(const QString& section)
{
    Pattern p;
    bool seenPlace = false;
    bool inFraction = false;
    bool seenIntZero = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString literal;
        if (c == u'"') {
            const int end = section.indexOf(u'"', i + 1);
            literal = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                literal = section.at(++i);
        } else if (c == u'0' || c == u'#') {
            seenPlace = true;
            if (inFraction) {
                ++p.fracMax;
                if (c == u'0')
                    p.fracRequired = p.fracMax;
            } else {
                if (c == u'0')
                    seenIntZero = true;
                if (seenIntZero)
                    ++p.intRequired;
            }
            continue;
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            p.hasPoint = true;
            seenPlace = true;
            continue;
        } else if (c == u',' && seenPlace && !inFraction) {
            p.grouping = true;
            continue;
        } else {
            if (c == u'%')
                p.percent = true;
            literal = c;
        }
        (seenPlace ? p.suffix : p.prefix) += literal;
    }
    return p;
}

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    int i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    return digits;
}

// |value| rounded half away from zero to fracDigits decimals, from its 15-digit decimal form.
// Returns the integer digits (no leading zeros, empty for 0) and the fraction digits.
void roundedDigits(double magnitude, int fracDigits, QString& whole, QString& fraction)
{
    const QString e = QString::number(magnitude, 'e', 14);  // d.dddddddddddddde±xx
    const int ePos = e.indexOf(u'e');
    QString all = e.left(ePos).remove(u'.');
    int point = e.mid(ePos + 1).toInt() + 1;  // digits before the point
    if (point <= 0) {
        all.prepend(QString(-point, u'0'));
        point = 0;
    }
    if (point > all.size())
        all.append(QString(point - all.size(), u'0'));
    QString kept = all.left(point + fracDigits);
    if (kept.size() < point + fracDigits)
        kept.append(QString(point + fracDigits - kept.size(), u'0'));
    const bool roundUp = all.size() > point + fracDigits && all.at(point + fracDigits) >= u'5';
    if (roundUp) {
        const int before = kept.size();
        kept = incremented(kept);
        point += kept.size() - before;
    }
    whole = kept.left(point);
    fraction = kept.mid(point);
    int lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    whole.remove(0, lead);
}

QString withGroups(const QString& digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

}  // namespace

QString FormatNumber(double value, const QString& format)
{
    if (!std::isfinite(value) || format.isEmpty())
        return QString::number(value, 'g', 15);

    const QStringList sections = splitSections(format);
    QString section = sections.at(0);
    bool signShown = true;
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        signShown = false;
    } else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    const Pattern p = parsePattern(section);
    const double magnitude = std::fabs(value) * (p.percent ? 100.0 : 1.0);
    QString whole, fraction;
    roundedDigits(magnitude, p.fracMax, whole, fraction);
    const bool isZero = whole.isEmpty() && fraction.count(u'0') == fraction.size();

    while (fraction.size() > p.fracRequired && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.size() < p.intRequired)
        whole.prepend(QString(p.intRequired - whole.size(), u'0'));
    if (p.grouping)
        whole = withGroups(whole);

    QString out;
    if (value < 0 && signShown && !isZero)
        out += u'-';
    out += p.prefix + whole;
    if (p.hasPoint)
        out += u'.' + fraction;
    out += p.suffix;
    return out;
}

}  // namespace modFuction
