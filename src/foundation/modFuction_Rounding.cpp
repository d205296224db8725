#include "foundation/modFuction.h"

#include <cfloat>
#include <cmath>

namespace modFuction {
namespace {

// Adds bias away from zero, scales, cuts toward zero and scales back.
// A decimal value that lies exactly on a step (1.00015 at four decimals) is stored a hair below
// it, so the scaled value can come out as 10001.9999999999998 and be cut to the lower step. A
// scaled value within a few units of the last place of a whole number is therefore taken as that
// whole number; no value that is really off the step is moved by this.
double roundAway(double x, double bias, double scale)
{
    const double shifted = x > 0 ? x + bias : x - bias;
    double scaled = shifted * scale;
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) <= std::fabs(nearest) * 4 * DBL_EPSILON)
        scaled = nearest;
    const double result = std::trunc(scaled) / scale;
    return result == 0 ? 0.0 : result;  // never -0, which would print as "-0"
}

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QChar capital(QChar digit) { return kDigits.at(digit.digitValue()); }

// One group of up to four digits, without leading zeros: "1001" gives 壹仟零壹.
QString readGroup(const QString& digits)
{
    static const QString units[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                    QStringLiteral("仟")};
    QString out;
    bool pendingZero = false;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        const QChar d = digits.at(i);
        if (d == u'0') {
            pendingZero = true;
            continue;
        }
        if (pendingZero && !out.isEmpty())
            out += kDigits.at(0);
        pendingZero = false;
        out += capital(d);
        out += units[n - 1 - i];
    }
    return out;
}

QString stripLeadingZeros(const QString& digits)
{
    int i = 0;
    while (i < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

// A whole number (no leading zeros, not zero) in capitals, by 亿 and 万 as the standard writes
// them: one 零 for a run of zeros inside, none at the end of a group. The part above 亿 is read
// whole again (壹万亿, 壹万零壹亿).
QString readWhole(const QString& digits)
{
    if (digits.size() <= 4)
        return readGroup(digits);
    const bool yi = digits.size() > 8;
    const int lowWidth = yi ? 8 : 4;
    const QString low = digits.right(lowWidth);
    QString out = readWhole(digits.left(digits.size() - lowWidth)) + (yi ? QStringLiteral("亿") : QStringLiteral("万"));
    const QString rest = stripLeadingZeros(low);
    if (rest.isEmpty())
        return out;
    if (low.at(0) == u'0')
        out += kDigits.at(0);
    return out + readWhole(rest);
}

}  // namespace

double Round2(double x) { return roundAway(x, 0.005001, 100.0); }

double Round3(double x) { return roundAway(x, 0.000501, 1000.0); }

double Round4(double x) { return roundAway(x, 0.00005, 10000.0); }

QString MoneyToChinese(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("零元整");
    QString text = FormatNumber(amount, QStringLiteral("##0.00"));
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const int point = text.indexOf(u'.');
    const QString whole = stripLeadingZeros(text.left(point));
    const QChar jiao = text.at(point + 1);
    const QChar fen = text.at(point + 2);

    QString out;
    if (!whole.isEmpty())
        out = readWhole(whole) + QStringLiteral("元");
    if (jiao != u'0')
        out += capital(jiao) + QStringLiteral("角");
    if (fen != u'0') {
        if (jiao == u'0' && !whole.isEmpty())
            out += kDigits.at(0);
        out += capital(fen) + QStringLiteral("分");
    }
    if (out.isEmpty())
        return QStringLiteral("零元整");
    if (!out.endsWith(QStringLiteral("分")))
        out += QStringLiteral("整");
    return negative ? QStringLiteral("负") + out : out;
}

}  // namespace modFuction
