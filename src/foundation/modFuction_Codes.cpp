#include "foundation/modFuction.h"

#include <cmath>
#include <cstdint>

namespace modFuction {

QString UnitWithoutFactor;

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Rounds to the nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4).
long roundHalfEven(double x)
{
    const double r = std::nearbyint(x);  // the default rounding mode rounds halves to even
    if (!(std::fabs(r) < 2147483647.0))
        return 0;
    return static_cast<long>(r);
}

// The number of the two characters from position p (1-based), halves to even.
long numberAt(const QString& code, int p) { return roundHalfEven(LeadingNumber(code.mid(p - 1, 2))); }

QChar charAt(const QString& s, int p) { return p - 1 < s.size() ? s.at(p - 1) : QChar(); }

long letterClass(const QString& code)
{
    switch (charAt(code, 1).toUpper().unicode()) {
    case u'A': return 1;
    case u'B': return 2;
    case u'C': return 3;
    case u'D': return 4;
    case u'E': return 5;
    default: return 10;
    }
}

bool beginsSupplementary(const QString& code)
{
    const QChar first = charAt(code, 1);
    return first == u'补' || first == u'B';
}

// A code beginning "补" or "B": 10, or the number at 2 when its second character is "0".
long supplementaryClass(const QString& code) { return charAt(code, 2) == u'0' ? numberAt(code, 2) : 10; }

}  // namespace

double LeadingNumber(const QString& text, int* consumed)
{
    const int n = text.size();
    const QChar* c = text.constData();
    int i = 0;
    while (i < n && (c[i] == u' ' || c[i] == u'\t'))
        ++i;
    const int start = i;
    bool negative = false;
    if (i < n && (c[i] == u'+' || c[i] == u'-')) {
        negative = c[i] == u'-';
        ++i;
    }
    // The digits as a whole number and the count of them after the point, for the exact road
    // below; `significant` counts from the first digit that is not 0.
    std::uint64_t mantissa = 0;
    int significant = 0;
    int decimals = 0;
    int digits = 0;
    const auto take = [&](QChar d) {
        const unsigned v = d.unicode() - u'0';
        if (significant > 0 || v != 0) {
            if (++significant <= 19)
                mantissa = mantissa * 10 + v;
        }
    };
    while (i < n && isDigit(c[i])) {
        take(c[i]);
        ++i;
        ++digits;
    }
    if (i < n && c[i] == u'.') {
        ++i;
        while (i < n && isDigit(c[i])) {
            take(c[i]);
            ++i;
            ++digits;
            ++decimals;
        }
    }
    if (digits == 0) {
        if (consumed)
            *consumed = 0;
        return 0.0;
    }
    bool exponent = false;
    if (i < n && (c[i] == u'e' || c[i] == u'E')) {
        int j = i + 1;
        if (j < n && (c[j] == u'+' || c[j] == u'-'))
            ++j;
        if (j < n && isDigit(c[j])) {
            while (j < n && isDigit(c[j]))
                ++j;
            i = j;
            exponent = true;
        }
    }
    if (consumed)
        *consumed = i;
    // A whole number of at most 2^53 divided by an exact power of ten is one correctly rounded
    // division, the same double the general decimal reader finds; anything else goes through it.
    constexpr std::uint64_t kExactWhole = std::uint64_t(1) << 53;
    if (!exponent && significant <= 19 && mantissa <= kExactWhole && decimals <= 22) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double value = double(mantissa) / kPowers[decimals];
        return negative ? -value : value;
    }
    const double value = QStringView(text).mid(start, i - start).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

int GetUnitFactor(const QString& unit)
{
    UnitWithoutFactor = StripUnitFactor(unit);
    if (unit.isEmpty())
        return 1;
    if (unit.startsWith(u'd'))
        return 10;
    if (unit.startsWith(u'h'))
        return 100;
    if (unit.startsWith(QStringLiteral("kg")))
        return 1;
    if (unit.startsWith(u'k'))
        return 1000;
    if (unit.startsWith(u'千'))
        return 1000;
    if (unit.startsWith(u'百'))
        return 100;
    if (unit.startsWith(u'十'))
        return 10;
    const double number = LeadingNumber(unit);
    if (number > 0) {
        // A factor is a divisor elsewhere: a number that rounds to 0 ("0.5t") counts as no factor.
        const long factor = roundHalfEven(number);
        return factor >= 1 && factor <= 32767 ? static_cast<int>(factor) : 1;
    }
    return 1;
}

QString StripUnitFactor(const QString& unit)
{
    if (unit.isEmpty())
        return unit;
    if (unit.startsWith(u'd'))
        return unit.mid(2);
    if (unit.startsWith(QStringLiteral("kg")))
        return unit;
    const QChar first = unit.at(0);
    if (first == u'k' || first == u'h' || first == u'千' || first == u'百' || first == u'十')
        return unit.mid(1);
    int consumed = 0;
    if (LeadingNumber(unit, &consumed) > 0)
        return unit.mid(consumed);
    return unit;
}

long GetCodeClass(const QString& code, long edition, long specialty)
{
    long result = 0;
    if (edition == 2) {
        if (code.size() > 1 && code.contains(u'B')) {
            if (charAt(code, 2) == u'B') {
                result = letterClass(code);
            } else if (charAt(code, 3) == u'B') {
                result = numberAt(code, 1);
                if (result == 1 && specialty == 2)
                    result = 2;
            }
            // a "B" further on leaves 0 for the replacement below
        } else if (!beginsSupplementary(code)) {
            result = numberAt(code, 1);
            if (result == 1) {
                // sections 0101 to 0110 are building works, 0117 follows the unit work
                const double section = LeadingNumber(code.left(4));
                if (section <= 110)
                    result = 1;
                else if (section == 117)
                    result = specialty == 1 ? 1 : 2;
                else
                    result = 2;
            }
        } else {
            result = supplementaryClass(code);
        }
    } else {
        if (code.size() >= 2 && charAt(code, 2).toUpper() == u'B')
            result = letterClass(code);
        else if (!beginsSupplementary(code))
            result = numberAt(code, 1);
        else
            result = supplementaryClass(code);
    }

    if (result <= 0) {
        const QChar first = charAt(code, 1);
        if (first == u'C' || first == u'c')
            result = (code == QStringLiteral("CS4") || code == QStringLiteral("CS5")) ? 1 : numberAt(code, 3);
        else if (first == u'B')
            result = numberAt(code, 2);
    }
    return result;
}

long ItemFeeClass(const QString& code, double rowSystem, long edition, long specialty)
{
    if (rowSystem > 0 && code.contains(QLatin1String("0117")))
        return rowSystem == 2 ? 2 : 1;
    return GetCodeClass(code, edition, specialty);
}

long FeeTemplateSpecialty(long itemClass, long specialty)
{
    if (itemClass >= 2 && itemClass <= 5)
        return itemClass;
    if (itemClass == 10)
        return specialty >= 1 && specialty <= 5 ? specialty : 0;
    return 1;
}

}  // namespace modFuction
