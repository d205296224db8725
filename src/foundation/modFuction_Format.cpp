#include "foundation/modFuction.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/db/JetFunctions.h"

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

// A format of digit places and at most one point only ("0.00", "0.00#", "#", "0"): what the
// program's amount and quantity formats are. Other formats take the general road.
struct PlainFormat {
    int minInt = 0;  // "0" places before the point
    int minDec = 0;  // "0" places after it (up to the last one)
    int maxDec = 0;  // all places after it
    bool point = false;
};

bool plainFormat(const QString& format, PlainFormat& f)
{
    if (format.isEmpty())
        return false;
    for (QChar c : format) {
        if (c == u'0' || c == u'#') {
            if (f.point) {
                ++f.maxDec;
                if (c == u'0')
                    f.minDec = f.maxDec;
            } else if (c == u'0') {
                ++f.minInt;
            }
        } else if (c == u'.' && !f.point) {
            f.point = true;
        } else {
            return false;
        }
    }
    return f.maxDec <= 30 && f.minInt <= 100;
}

// The 15 significant digits of a >= 0 and the power of ten of the first, as the general road
// takes them from its 15-digit scientific form; false when the 17-digit form of `a` shows ...50
// after the fifteenth digit, where the two roads could settle a tie differently (the general road
// then decides).
bool fifteenDigits(double a, char digits[15], int& exponent)
{
    // Whole cents (prices and amounts, Round2's results) below 10^12: the nearest double to
    // c/100 lies within a tenth of a unit of its fifteenth digit, and c/100 has at most 14
    // digits, so its 15 digits are c's followed by zeros and no tie can arise.
    if (a < 1e12) {
        const double cents = std::round(a * 100);
        if (cents / 100 == a) {
            char text[24];
            const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<long long>(cents));
            const int n = int(end - text);
            if (cents == 0) {
                std::memset(digits, '0', 15);
                exponent = 0;
            } else {
                std::memcpy(digits, text, size_t(n));
                std::memset(digits + n, '0', size_t(15 - n));
                exponent = n - 3;
            }
            return true;
        }
    }
    char buf[48];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 16);
    if (ec != std::errc())
        return false;
    char all[17];
    int k = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.' && k < 17)
            all[k++] = *p;
    if (k != 17 || p == end)
        return false;
    int e = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, e);
    if (all[15] == '5' && all[16] == '0')
        return false;
    std::memcpy(digits, all, 15);
    if (all[15] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++e;
        }
    }
    exponent = e;
    return true;
}

// A text of Latin-1 characters as a QString, written in place.
QString latinText(const char* text, int n)
{
    QString s(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (int i = 0; i < n; ++i)
        d[i] = char16_t(static_cast<unsigned char>(text[i]));
    return s;
}

// The sign and the whole part of a rounded value, into `text`: the part without a lone zero where
// the format has no "0" place before the point, padded with zeros to its "0" places; the length.
int writeWhole(bool negative, long long whole, const PlainFormat& f, char* text)
{
    int n = 0;
    if (negative)
        text[n++] = '-';
    char digits[24];
    int shown = 0;
    if (whole != 0 || f.minInt > 0) {
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
        shown = int(end - digits);
    }
    for (int i = shown; i < f.minInt; ++i)
        text[n++] = '0';
    std::memcpy(text + n, digits, size_t(shown));
    return n + shown;
}

// Whole cents below 10^12 (Round2's results: every price and amount) in a format of two places
// or more: the cents' digits with the point before the last two, nothing to round. The text is
// the one formatPlain writes, into `text` (kShortNumberRoom characters); its length, or -1 for any
// other value or format.
int formatCents(double value, const PlainFormat& f, char* text)
{
    const double a = std::fabs(value);
    if (f.maxDec < 2 || !(a < 1e12))
        return -1;
    const double cents = std::round(a * 100);
    if (cents / 100 != a)
        return -1;
    const long long c = static_cast<long long>(cents);
    const long long whole = c / 100;
    const int hundredths = int(c % 100);
    int n = writeWhole(value < 0 && c != 0, whole, f, text);
    if (f.point) {
        text[n++] = '.';
        // The two places of the cents and zeros after them up to the "0" places; the places
        // beyond are zeros and go.
        const char tenths = char('0' + hundredths / 10), last = char('0' + hundredths % 10);
        const int length = std::max(f.minDec, last != '0' ? 2 : tenths != '0' ? 1 : 0);
        text[n] = tenths;
        text[n + 1] = last;
        for (int i = 2; i < length; ++i)
            text[n + i] = '0';
        n += length;
    }
    return n;
}

// A value of up to 13 digits counting the format's places, whose remainder beyond the last place
// lies clearly away from a half: the whole number of last places nearest to it is what rounding
// its 15-digit decimal form gives, since that form holds two more digits and differs from the
// value by far less than the distance to the half. Written as formatCents writes; its length, or
// -1 for any other value (near a half, or too long), which the general road settles.
int formatScaled(double value, const PlainFormat& f, char* text)
{
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr long long kWhole[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    if (f.maxDec > 9)
        return -1;
    const double a = std::fabs(value);
    const double y = a * kPowers[f.maxDec];
    if (!(y < 1e13))
        return -1;
    const double below = std::floor(y);
    // The error of the product and of the 15-digit form, both far below y * 1e-14.
    if (std::fabs(y - below - 0.5) <= y * 2e-14 + 1e-9)
        return -1;
    const long long r = static_cast<long long>(y - below > 0.5 ? below + 1 : below);
    const long long whole = r / kWhole[f.maxDec];
    long long part = r % kWhole[f.maxDec];
    int n = writeWhole(value < 0 && r != 0, whole, f, text);
    if (f.point) {
        text[n++] = '.';
        // The places, then the zeros beyond the "0" places go.
        char places[10];
        for (int i = f.maxDec - 1; i >= 0; --i) {
            places[i] = char('0' + part % 10);
            part /= 10;
        }
        int length = f.maxDec;
        while (length > f.minDec && places[length - 1] == '0')
            --length;
        std::memcpy(text + n, places, size_t(length));
        n += length;
    }
    return n;
}

// The general form (15 significant digits, no trailing zeros, no exponent) of 0, of whole numbers
// below 10^15 and of whole cents below 10^12 (every price and amount): their digits, with the
// cents after a point when there are any. Written into `text` (kShortNumberRoom characters); its
// length, or -1 for any other value, which the general road writes.
int formatGeneral(double value, char* text)
{
    if (value == 0) {
        text[0] = '0';
        return 1;
    }
    const double a = std::fabs(value);
    long long whole = 0;
    int hundredths = 0;
    if (a < 1e15 && std::trunc(a) == a) {
        whole = static_cast<long long>(a);
    } else if (a < 1e12) {
        // As in fifteenDigits: c/100 has at most 14 digits, so its 15-digit form is c's digits.
        const double cents = std::round(a * 100);
        if (cents / 100 != a)
            return -1;
        const long long c = static_cast<long long>(cents);
        whole = c / 100;
        hundredths = int(c % 100);
    } else {
        return -1;
    }
    int n = 0;
    if (value < 0)
        text[n++] = '-';
    const auto [end, ec] = std::to_chars(text + n, text + kShortNumberRoom, whole);
    n = int(end - text);
    if (hundredths != 0) {
        text[n++] = '.';
        text[n++] = char('0' + hundredths / 10);
        if (hundredths % 10 != 0)
            text[n++] = char('0' + hundredths % 10);
    }
    return n;
}

// FormatNumber for a plain format, into `text` (kShortNumberRoom characters); its length, or -1
// when the value is outside the range this road writes (the general road then does).
int formatPlain(double value, const PlainFormat& f, char* text)
{
    if (const int n = formatCents(value, f, text); n >= 0)
        return n;
    if (const int n = formatScaled(value, f, text); n >= 0)
        return n;
    char digits[15];
    int exponent = 0;
    if (!fifteenDigits(std::fabs(value), digits, exponent) || exponent > 40 || exponent < -40)
        return -1;
    // Whole part and fraction, as decimal digits.
    char whole[64];
    int wholeLen = 0;
    char fraction[96];
    int fractionLen = 0;
    const int intCount = exponent + 1;
    if (intCount <= 0) {
        whole[wholeLen++] = '0';
        for (int i = 0; i < -intCount; ++i)
            fraction[fractionLen++] = '0';
        std::memcpy(fraction + fractionLen, digits, 15);
        fractionLen += 15;
    } else if (intCount >= 15) {
        std::memcpy(whole, digits, 15);
        wholeLen = 15;
        for (int i = 15; i < intCount; ++i)
            whole[wholeLen++] = '0';
    } else {
        std::memcpy(whole, digits, size_t(intCount));
        wholeLen = intCount;
        std::memcpy(fraction, digits + intCount, size_t(15 - intCount));
        fractionLen = 15 - intCount;
    }
    // Rounded half away from zero to the places the format has.
    bool carry = fractionLen > f.maxDec && fraction[f.maxDec] >= '5';
    fractionLen = std::min(fractionLen, f.maxDec);
    while (fractionLen < f.maxDec)
        fraction[fractionLen++] = '0';
    for (int i = fractionLen - 1; carry && i >= 0; --i) {
        carry = fraction[i] == '9';
        fraction[i] = carry ? '0' : char(fraction[i] + 1);
    }
    for (int i = wholeLen - 1; carry && i >= 0; --i) {
        carry = whole[i] == '9';
        whole[i] = carry ? '0' : char(whole[i] + 1);
    }
    int wholeStart = 0;
    if (carry) {
        std::memmove(whole + 1, whole, size_t(wholeLen));
        whole[0] = '1';
        ++wholeLen;
    }
    while (wholeLen - wholeStart > 1 && whole[wholeStart] == '0')
        ++wholeStart;
    // Trailing zeros beyond the "0" places go.
    while (fractionLen > f.minDec && fraction[fractionLen - 1] == '0')
        --fractionLen;
    bool zero = wholeLen - wholeStart == 1 && whole[wholeStart] == '0';
    for (int i = 0; zero && i < fractionLen; ++i)
        zero = fraction[i] == '0';

    int n = 0;
    if (value < 0 && !zero)
        text[n++] = '-';
    int shown = wholeLen - wholeStart;
    if (shown == 1 && whole[wholeStart] == '0' && f.minInt == 0)
        shown = 0;
    for (int i = shown; i < f.minInt; ++i)
        text[n++] = '0';
    std::memcpy(text + n, whole + wholeLen - shown, size_t(shown));
    n += shown;
    if (f.point) {
        text[n++] = '.';
        std::memcpy(text + n, fraction, size_t(fractionLen));
        n += fractionLen;
    }
    return n;
}

}  // namespace

int FormatNumberShort(double value, const QString& format, char* text)
{
    if (!std::isfinite(value))
        return 0;
    // The general form, where it is plain digits: what the tables write most.
    if (format.isEmpty())
        return formatGeneral(value, text);
    // A writer asks with the same few formats over and over, often two in turn (a quantity, then
    // an amount): the readings of the last few are kept, each with a copy of its text, so that the
    // very same text (what such a writer passes) is known without comparing it.
    struct Reading {
        QString format;
        PlainFormat plain;
        bool ok = false;
    };
    constexpr int kKept = 4;
    thread_local Reading kept[kKept];
    thread_local int next = 0;
    const Reading* found = nullptr;
    for (const Reading& r : kept)
        if (!r.format.isEmpty() && format.constData() == r.format.constData() && format.size() == r.format.size()) {
            found = &r;
            break;
        }
    if (!found)
        for (const Reading& r : kept)
            if (!r.format.isEmpty() && format == r.format) {
                found = &r;
                break;
            }
    if (!found) {
        Reading& r = kept[next];
        next = (next + 1) % kKept;
        r.plain = PlainFormat{};
        r.ok = plainFormat(format, r.plain);
        r.format = format;
        found = &r;
    }
    return found->ok ? formatPlain(value, found->plain, text) : -1;
}

// Quantities, amounts and SQL's Format() all write numbers the same way, so one formatter
// serves them. The program's own plain formats are written directly; the result is the general
// formatter's to the character.
QString MoneyText(double value)
{
    return FormatNumber(value, QStringLiteral("0.00"));
}

QString FormatNumber(double value, const QString& format)
{
    // No cell shows "inf" or "nan": a value without a number has no text. The places where such
    // values can arise refuse them with a message before they get here.
    if (!std::isfinite(value))
        return QString();
    char text[kShortNumberRoom];
    if (const int n = FormatNumberShort(value, format, text); n >= 0)
        return latinText(text, n);
    return db::jetFormatNumber(value, format);
}

QString PlainNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers of up to 15 digits (flags, counts, codes) and whole cents (prices, amounts),
    // the most common ones, are plain digits in that form; a negative zero keeps the general road
    // for its sign.
    if (!(value == 0 && std::signbit(value))) {
        char text[kShortNumberRoom];
        if (const int n = formatGeneral(value, text); n >= 0)
            return latinText(text, n);
    }
    return QString::number(value, 'g', 15);
}

}  // namespace modFuction
