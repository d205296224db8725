/*
 * Turns cell texts and database figures into doubles the tables can calculate with, and numbers
 * back into text. strict tries plainDecimal first and falls back to Qt's converter; value is
 * strict with 0 for a failure, while leading takes the number at the front and ignores what
 * follows it. So "12 kg" reads as 0 with value and as 12 with leading.
 */
#include "analysis/AnalysisNumbers.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace analysis::numbers {

namespace {

bool usable(double x)
{
    return checked::isAmountInRange(x);
}

}  // namespace

// A plain decimal text ("-12.50", " 3 ") read without the general converter: its digits, at most
// fifteen, form an exact whole number, and one division by an exact power of ten rounds it as the
// converter would. Anything else (exponents, more digits, other characters) is left to it.
std::optional<double> plainDecimal(const QChar* p, const QChar* end)
{
    // Powers of ten up to 1e15 are exact in a double, so the quotient is rounded only once. The
    // index is the count of decimals, which the digit limit keeps within the table.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    while (p < end && p->isSpace())
        ++p;
    while (end > p && (end - 1)->isSpace())
        --end;
    bool negative = false;
    if (p < end && (*p == QLatin1Char('-') || *p == QLatin1Char('+'))) {
        negative = *p == QLatin1Char('-');
        ++p;
    }
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9') {
            // Leading zeros count as digits too, so a long zero-padded code goes to the general
            // converter.
            if (++digits > 15)
                return std::nullopt;
            mantissa = mantissa * 10 + (c - u'0');
            if (point)
                ++decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // A whole number needs no division (x / 1 is x): codes are read that way nearly always.
    const double v = decimals == 0 ? static_cast<double>(mantissa) : static_cast<double>(mantissa) / kPowers[decimals];
    return negative ? -v : v;
}

std::optional<double> strict(const QString& text)
{
    // An empty result means only that the quick reading does not apply, so the text still goes to
    // the converter: "1e3" gives 1000 there.
    if (const std::optional<double> fast = plainDecimal(text.constData(), text.constData() + text.size()))
        return usable(*fast) ? fast : std::nullopt;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !usable(v))
        return std::nullopt;
    return v;
}

double value(const QString& text)
{
    return strict(text).value_or(0);
}

double value(const grid::GridModel& g, int row, int col)
{
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols())
        return 0;
    return value(g.text(row, col));
}

double leading(const QString& text)
{
    return leading(QStringView(text));
}

double leading(QStringView text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    // A sign must touch its number: "- 5" stops at the blank with no digits and gives 0.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool point = false;
    // The digits read as plainDecimal reads them, in the same pass.
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Past fifteen digits the mantissa stops growing but the scan goes on, because i must
            // reach the end of the number for the conversion of the slice below.
            if (++digits <= 15) {
                mantissa = mantissa * 10 + (c - u'0');
                decimals += point;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    if (digits <= 15) {
        static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = static_cast<double>(mantissa) / kPowers[decimals];
        // At least one digit was found, so start lies inside the text.
        const double signedValue = text[start] == QLatin1Char('-') ? -v : v;
        return usable(signedValue) ? signedValue : 0;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toString().toDouble(&ok);
    return ok && usable(v) ? v : 0;
}

double figure(double x)
{
    return usable(x) ? x : 0;
}

long whole(double x)
{
    return checked::roundedIntegerOr<long>(x, 0);
}

QString plain(double x)
{
    // Only infinities and NaN become 0 here; a finite value beyond the range the readings accept
    // is still written.
    return modFuction::FormatNumber(std::isfinite(x) ? x : 0, QString());
}

QString format(double x, const QString& pattern)
{
    return modFuction::FormatNumber(std::isfinite(x) ? x : 0, pattern);
}

}  // namespace analysis::numbers
