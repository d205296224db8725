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
    return f.maxDec <= 30;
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

// FormatNumber for a plain format without a QString until the end; false when the value is
// outside the range this road writes (the general road then does).
bool formatPlain(double value, const PlainFormat& f, QString& out)
{
    char digits[15];
    int exponent = 0;
    if (!fifteenDigits(std::fabs(value), digits, exponent) || exponent > 40 || exponent < -40)
        return false;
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

    char text[160];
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
    out = QString::fromLatin1(text, n);
    return true;
}

}  // namespace

// Quantities, amounts and SQL's Format() all write numbers the same way, so one formatter
// serves them. The program's own plain formats are written directly; the result is the general
// formatter's to the character.
QString FormatNumber(double value, const QString& format)
{
    // No cell shows "inf" or "nan": a value without a number has no text. The places where such
    // values can arise refuse them with a message before they get here.
    if (!std::isfinite(value))
        return QString();
    PlainFormat plain;
    QString text;
    if (plainFormat(format, plain) && formatPlain(value, plain, text))
        return text;
    return db::jetFormatNumber(value, format);
}

QString PlainNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers of up to 15 digits, the most common ones (flags, counts, codes), are their
    // digits in that form; zero keeps the general road for its sign.
    if (value != 0 && std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char text[24];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return QString::fromLatin1(text, end - text);
    }
    return QString::number(value, 'g', 15);
}

}  // namespace modFuction
