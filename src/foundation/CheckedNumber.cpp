#include "foundation/CheckedNumber.h"

#include "foundation/AppError.h"
#include "foundation/modFuction.h"

namespace checked {

double leadingNumberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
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
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

void raiseOverflow(const QString& source)
{
    throw AppError(6, source, QStringLiteral("溢出。"));
}

}  // namespace checked
