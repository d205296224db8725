/*
 * Reads numbers out of typed text and gives nothing when the result would not fit, instead of
 * clamping it. Amounts go through LeadingNumber and then the range checks, so trailing text is
 * tolerated; parseLongLong accepts digits alone and does its own overflow check.
 */
#include "foundation/CheckedNumber.h"

#include "foundation/AppError.h"
#include "foundation/modFuction.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>

namespace checked {

double leadingNumberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

bool spellsNonFinite(const QString& text)
{
    // Matches the beginning only, so "Infinity" counts, and so does "nancy".
    QStringView t = QStringView(text).trimmed();
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-'))
        t = t.mid(1);
    return t.startsWith(u"inf", Qt::CaseInsensitive) || t.startsWith(u"nan", Qt::CaseInsensitive);
}

std::optional<double> typedNumber(const QString& text)
{
    if (spellsNonFinite(text))
        return std::nullopt;
    int consumed = 0;
    const double v = modFuction::LeadingNumber(text, &consumed);
    if (!isAmountInRange(v))
        return std::nullopt;
    // A true "0" passes and "1e999" reads as infinity and is refused. "1e-999" also sets ERANGE
    // but is tiny, so it stays 0.
    if (v == 0 && consumed > 0) {
        // The reader gives 0 for a number beyond every double (a megabyte of digits, 1e999).
        const QByteArray digits = text.left(consumed).trimmed().toLatin1();
        errno = 0;
        const double raw = std::strtod(digits.constData(), nullptr);
        if (!std::isfinite(raw) || (errno == ERANGE && std::fabs(raw) > 1))
            return std::nullopt;
    }
    return v;
}

std::optional<double> typedNumberWithin(const QString& text, double low, double high)
{
    const std::optional<double> v = typedNumber(text);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return v;
}

std::optional<long long> parseLongLong(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'+' || t.front() == u'-') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the lowest value too.
    constexpr long long lowest = std::numeric_limits<long long>::lowest();
    long long value = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // At -922337203685477580 a digit 8 still fits and gives the lowest value; a digit 9 moves
        // the bound to -922337203685477579 and is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // Its positive counterpart is one above the maximum.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

void raiseOverflow(const QString& source)
{
    throw AppError(6, source, QStringLiteral("溢出。"));
}

}  // namespace checked
