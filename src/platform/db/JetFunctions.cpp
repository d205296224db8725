/*
 * Gives a SQLite connection the Jet functions and supplies the number parsing and formatting
 * behind them. registerJetFunctions enters the callbacks of one table; a typical callback deals
 * with NULL first, converts its arguments through argText, argNumber or argCount, then sets one
 * result or one error on the context. Number text comes from jetNumberText and jetFormatNumber,
 * the latter splitting a format into sections, parsing the chosen one and laying out rounded
 * decimal digits. No state is kept between calls.
 */
#include "platform/db/JetFunctions.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QStringList>
#include <cctype>
#include <cmath>
#include <limits>

namespace db {
namespace {

// Given to sqlite3_result_error, these fail the running statement and become the text that
// sqlite3_errmsg returns, which Handle::fail puts into its exception. They must be UTF-8.
const char* const kTypeMismatch = "类型不匹配。";
const char* const kBadArgument = "无效的过程调用或参数。";
const char* const kOverflow = "溢出。";

// ---- number text -------------------------------------------------------------------------

// |value| as decimal digits: integer part and fraction rounded half away from zero to
// `decimals` places, taken from the 15-significant-digit form of the value.
void decimalDigits(double value, int decimals, QString& intPart, QString& fraction)
{
    // Rounding works on decimal digits, not on the binary value: 2.675 to 2 places gives digits
    // 2675..., the third decimal is 5, and the result is 2.68 although the double lies just below
    // 2.675. The value must be finite, as "inf" has no digits to split.
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    const int intCount = exponent + 1;
    // The point falls before, after or inside the 15 digits. For 0.05 the exponent is -2 and
    // intCount -1, so one zero goes ahead of the digits and the fraction starts "05".
    if (intCount <= 0) {
        intPart = QStringLiteral("0");
        fraction = QString(-intCount, u'0') + digits;
    } else if (intCount >= digits.size()) {
        intPart = digits + QString(intCount - digits.size(), u'0');
        fraction.clear();
    } else {
        intPart = digits.left(intCount);
        fraction = digits.mid(intCount);
    }
    // Decided before the cut below, which removes the digit it looks at.
    bool carry = fraction.size() > decimals && fraction[decimals] >= u'5';
    fraction = fraction.left(decimals);
    fraction += QString(decimals - fraction.size(), u'0');
    for (qsizetype i = fraction.size() - 1; carry && i >= 0; --i) {
        carry = fraction[i] == u'9';
        fraction[i] = carry ? u'0' : QChar(fraction[i].unicode() + 1);
    }
    for (qsizetype i = intPart.size() - 1; carry && i >= 0; --i) {
        carry = intPart[i] == u'9';
        intPart[i] = carry ? u'0' : QChar(intPart[i].unicode() + 1);
    }
    // A carry left over from the top digit lengthens the number: 9.996 to 2 places turns "99" into
    // "00", then "9" into "0", and ends as 10.00.
    if (carry)
        intPart.prepend(u'1');
    while (intPart.size() > 1 && intPart[0] == u'0')
        intPart.remove(0, 1);
}

struct Section {
    QString prefix, suffix;
    int minInt = 0;  // 0 placeholders before the point
    int minDec = 0;  // 0 placeholders after it
    int maxDec = 0;  // all placeholders after it
    bool point = false;
    bool thousands = false;
    bool percent = false;
    bool placeholders = false;
};

// Reads one section into literals and placeholder counts. Text ahead of the first placeholder
// becomes the prefix, later text the suffix. For "#,##0.0#" it yields minInt 1, minDec 1, maxDec 2
// and thousands.
Section parseSection(const QString& f)
{
    Section s;
    bool afterPoint = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        QString literal;
        if (c == u'\\' && i + 1 < f.size()) {
            literal = f[++i];
        } else if (c == u'"') {
            // Quoted text without a closing quote runs to the end of the section.
            qsizetype end = f.indexOf(u'"', i + 1);
            if (end < 0)
                end = f.size();
            literal = f.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'0' || c == u'#') {
            s.placeholders = true;
            if (afterPoint) {
                ++s.maxDec;
                // A 0 makes the # places before it compulsory as well: ".#0" has minDec 2.
                if (c == u'0')
                    s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            s.point = true;
            s.placeholders = true;
            continue;
        } else if (c == u',' && s.placeholders && !afterPoint) {
            s.thousands = true;
            continue;
        } else {
            // The sign is kept as a literal besides setting the flag. An escaped or quoted % took
            // an earlier branch and does not scale the value.
            if (c == u'%')
                s.percent = true;
            literal = c;
        }
        (s.placeholders ? s.suffix : s.prefix) += literal;
    }
    return s;
}

QString formatSection(double value, const Section& s, bool withSign)
{
    // A section of literals alone replaces the number altogether, so the value does not appear.
    if (!s.placeholders)
        return s.prefix + s.suffix;
    if (s.percent)
        value *= 100;
    QString intPart, fraction;
    decimalDigits(value, s.maxDec, intPart, fraction);
    // Only optional places lose their zeros: 1.5 under "0.0#" is first "50", then "5", giving 1.5.
    while (fraction.size() > s.minDec && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Tested on the rounded digits, so -0.001 under "0.00" shows 0.00 without a minus. It must
    // come before the next step, which may empty intPart.
    const bool zero = intPart == QLatin1String("0") && fraction.count(u'0') == fraction.size();
    // Without a 0 before the point a zero integer part vanishes: 0.5 under "#.##" is ".5".
    if (intPart == QLatin1String("0") && s.minInt == 0)
        intPart.clear();
    if (intPart.size() < s.minInt)
        intPart.prepend(QString(s.minInt - intPart.size(), u'0'));
    if (s.thousands)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    QString number = intPart;
    if (s.point)
        number += u'.' + fraction;
    // The sign stands ahead of the prefix, so -5 under "$0.00" is "-$5.00".
    const QString sign = withSign && value < 0 && !zero ? QStringLiteral("-") : QString();
    return sign + s.prefix + number + s.suffix;
}

// Cuts a format at its semicolons, except those escaped or in quotes. Quotes and backslashes stay
// in the pieces because parseSection interprets them. The list has at least one entry, even for an
// empty format, so callers may take the first unchecked.
QStringList splitSections(const QString& f)
{
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\\' && i + 1 < f.size()) {
            current += c;
            current += f[++i];
        } else if (c == u'"') {
            qsizetype end = f.indexOf(u'"', i + 1);
            if (end < 0)
                end = f.size() - 1;
            current += f.mid(i, end - i + 1);
            i = end;
        } else if (c == u';') {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// ---- argument helpers --------------------------------------------------------------------

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Gives numbers the text Jet shows, so the string functions work on numbers too: 12.50 is handled
// as "12.5".
QString argText(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return jetNumberText(sqlite3_value_double(v));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// A number from an argument as Jet converts one: numbers as they are, a text that reads
// wholly as a number (blanks around it allowed). False for anything else.
bool argNumber(sqlite3_value* v, double& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        out = argText(v).trimmed().toDouble(&ok);
        return ok && std::isfinite(out);
    }
    default:
        return false;
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// A whole-number argument (a length or a position), rounded as CLng rounds. Reports the error
// itself and returns false when there is none.
bool argCount(sqlite3_context* ctx, sqlite3_value* v, long long& out)
{
    double d = 0;
    if (!argNumber(v, d)) {
        sqlite3_result_error(ctx, kTypeMismatch, -1);
        return false;
    }
    // Halves go to the even neighbour under the default rounding mode: 2.5 becomes 2 and 3.5
    // becomes 4. The range test has to precede the cast, which is undefined for a double that does
    // not fit.
    d = std::nearbyint(d);
    if (d < -2147483648.0 || d > 2147483647.0) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    out = static_cast<long long>(d);
    return true;
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

// ---- the functions -----------------------------------------------------------------------

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    // Numbers pass through unchanged, so an integer stays an integer; only text is parsed, and its
    // result is a double.
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    sqlite3_result_double(ctx, jetVal(argText(argv[0])));
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!isNull(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    // A given second argument is returned as it is, even when it is NULL; without one the
    // replacement is an empty text.
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    long long n = 0;
    // NULL is tested before the length, so Left(NULL, -1) is NULL and not an error.
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // argCount has already set the error, so the callback just returns; setting a result here
    // would replace it.
    if (!argCount(ctx, argv[1], n))
        return;
    if (n < 0)
        return sqlite3_result_error(ctx, kBadArgument, -1);
    resultText(ctx, argText(argv[0]).left(n));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    long long n = 0;
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (!argCount(ctx, argv[1], n))
        return;
    if (n < 0)
        return sqlite3_result_error(ctx, kBadArgument, -1);
    // A length beyond the text returns the whole text.
    resultText(ctx, argText(argv[0]).right(n));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    long long start = 0, n = -1;
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (!argCount(ctx, argv[1], start) || (argc > 2 && !argCount(ctx, argv[2], n)))
        return;
    // Positions count from 1. The preset n of -1 means "to the end" for QString::mid, so a
    // negative length is refused only when the caller gave one. Mid('abcdef', 2, 3) becomes mid(1,
    // 3), "bcd".
    if (start < 1 || (argc > 2 && n < 0))
        return sqlite3_result_error(ctx, kBadArgument, -1);
    const QString s = argText(argv[0]);
    if (start > s.size())
        return sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    resultText(ctx, s.mid(start - 1, argc > 2 ? n : -1));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 units, so a character outside the basic plane counts as two. The positions and
    // lengths in Left, Right, Mid and InStr use the same units.
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    long long start = 1;
    int first = 0;
    // With three or four arguments the start position comes first and moves the two texts along by
    // one; first holds that shift.
    if (argc >= 3) {
        if (isNull(argv[0]))
            return sqlite3_result_error(ctx, kBadArgument, -1);
        if (!argCount(ctx, argv[0], start))
            return;
        if (start < 1)
            return sqlite3_result_error(ctx, kBadArgument, -1);
        first = 1;
    }
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc == 4) {
        long long compare = 1;
        if (!isNull(argv[3]) && !argCount(ctx, argv[3], compare))
            return;
        // Only 0 asks for an exact match. Other numbers, NULL and a missing argument ignore case.
        if (compare == 0)
            cs = Qt::CaseSensitive;
    }
    if (isNull(argv[first]) || isNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[first]);
    const QString t = argText(argv[first + 1]);
    if (start > s.size())
        return sqlite3_result_int64(ctx, 0);
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the position from 1
    // and 0 for "not found". InStr(3, 'abcabc', 'A') searches from index 2, finds 3 and returns 4.
    sqlite3_result_int64(ctx, s.indexOf(t, start - 1, cs) + 1);
}

void fnCase(sqlite3_context* ctx, sqlite3_value* v, bool upper)
{
    if (isNull(v))
        return sqlite3_result_null(ctx);
    const QString s = argText(v);
    // QString changes case for all of Unicode, where SQLite's own upper and lower by default
    // handle ASCII only.
    resultText(ctx, upper ? s.toUpper() : s.toLower());
}
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv) { fnCase(ctx, argv[0], true); }
void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv) { fnCase(ctx, argv[0], false); }

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString format = argc > 1 && !isNull(argv[1]) ? argText(argv[1]) : QString();
    double d = 0;
    // Text that is not a number comes back unformatted instead of failing, while '12.345' under
    // "0.00" gives 12.35.
    if (!argNumber(argv[0], d))
        return resultText(ctx, argText(argv[0]));
    resultText(ctx, jetFormatNumber(d, format));
}

void roundWith(sqlite3_context* ctx, sqlite3_value* v, double (*rounding)(double))
{
    if (isNull(v))
        return sqlite3_result_null(ctx);
    // Integers skip the double, which could not hold those beyond 2^53 exactly.
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, v);
    double d = 0;
    if (!argNumber(v, d))
        return sqlite3_result_error(ctx, kTypeMismatch, -1);
    sqlite3_result_double(ctx, rounding(d));
}
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // floor and trunc differ below zero: Int(-2.5) is -3 and Fix(-2.5) is -2.
    roundWith(ctx, argv[0], [](double d) { return std::floor(d); });
}
void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    roundWith(ctx, argv[0], [](double d) { return std::trunc(d); });
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    long long places = 0;
    if (argc > 1 && !argCount(ctx, argv[1], places))
        return;
    // Checked before the value is looked at, so a bad number of places fails even for an integer,
    // which would otherwise pass through unchanged.
    if (places < 0 || places > 15)
        return sqlite3_result_error(ctx, kBadArgument, -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    double d = 0;
    if (!argNumber(argv[0], d))
        return sqlite3_result_error(ctx, kTypeMismatch, -1);
    const double scale = std::pow(10.0, double(places));
    // Rounds halves to even, unlike Format: Round(0.125, 2) takes 12.5 to 12 and gives 0.12, where
    // Format with "0.00" gives 0.13.
    sqlite3_result_double(ctx, std::nearbyint(d * scale) / scale);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    double d = 0;
    // Stricter than Val: '12abc' is an error here, while Val reads 12 from it.
    if (!argNumber(argv[0], d))
        return sqlite3_result_error(ctx, kTypeMismatch, -1);
    sqlite3_result_double(ctx, d);
}

void wholeNumber(sqlite3_context* ctx, sqlite3_value* v, double low, double high)
{
    if (isNull(v))
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!argNumber(v, d))
        return sqlite3_result_error(ctx, kTypeMismatch, -1);
    // The limits apply to the rounded value: CInt accepts 32767.4 as 32767, but 32767.5 rounds to
    // 32768 and overflows.
    d = std::nearbyint(d);
    if (d < low || d > high)
        return sqlite3_result_error(ctx, kOverflow, -1);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
}
void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeNumber(ctx, argv[0], -2147483648.0, 2147483647.0); }
void fnCInt(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeNumber(ctx, argv[0], -32768.0, 32767.0); }

// True is -1, the same value Handle::bindValue stores for a true bool, so the two compare equal.
void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0); }

// SQLite picks a function by name and argument count, so one with optional arguments needs an
// entry for each count it accepts.
struct Function {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// left, right and isnull are keywords of SQLite, so those functions are called by their jet_
// names. An entry such as round replaces SQLite's built-in of that name and argument count on this
// connection.
const Function kFunctions[] = {
    {"val", 1, fnVal},         {"nz", 1, fnNz},         {"nz", 2, fnNz},         {"jet_left", 2, fnLeft},
    {"jet_right", 2, fnRight}, {"mid", 2, fnMid},       {"mid", 3, fnMid},       {"len", 1, fnLen},
    {"instr", 2, fnInStr},     {"instr", 3, fnInStr},   {"instr", 4, fnInStr},   {"ucase", 1, fnUCase},
    {"lcase", 1, fnLCase},     {"format", 1, fnFormat}, {"format", 2, fnFormat}, {"int", 1, fnInt},
    {"fix", 1, fnFix},         {"round", 1, fnRound},   {"round", 2, fnRound},   {"cstr", 1, fnCStr},
    {"cdbl", 1, fnCDbl},       {"clng", 1, fnCLng},     {"cint", 1, fnCInt},     {"jet_isnull", 1, fnIsNull},
};

}  // namespace

void registerJetFunctions(sqlite3* db)
{
    // Registration belongs to one connection and has to be repeated for the next. The
    // deterministic flag lets SQLite reuse a result for equal arguments, so a callback added here
    // must not depend on time or other state; the innocuous flag allows use in views and triggers
    // even when the schema is not trusted.
    for (const Function& f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   f.fn, nullptr, nullptr, nullptr);
}

double jetVal(QStringView text)
{
    QByteArray s;
    s.reserve(text.size());
    for (QChar c : text) {
        // Blanks are dropped even between digits, so "1 2 3" reads as 123. The first non-ASCII
        // character ends the text, which leaves single bytes for the scans below.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.unicode() > 0x7f)
            break;
        s.append(char(c.unicode()));
    }
    // "&H1F" gives 31 and "&O17" gives 15; the first character that is no digit of the base ends
    // the number. A bare "&H" is too short for this branch and ends as 0 below.
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        double value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int digit = QChar(s[i]).isDigit() ? s[i] - '0'
                              : (base == 16 && std::isxdigit(static_cast<unsigned char>(s[i])))
                                  ? std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10
                                  : -1;
            if (digit < 0 || digit >= base)
                break;
            value = value * base + digit;
        }
        return value;
    }
    qsizetype i = 0;
    QByteArray number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            digits = true;
            number += s[i];
        } else if (s[i] == '.' && !point) {
            point = true;
            number += s[i];
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and counts as 0.
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        bool expDigits = false;
        for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) {
            expDigits = true;
            exponent += s[j];
        }
        if (expDigits)
            number += exponent;
    }
    const double value = number.toDouble();
    // An overflowing text such as "1e999" gives 0 and not infinity.
    return std::isfinite(value) ? value : 0;
}

QString jetNumberText(double value)
{
    // Also catches negative zero, which would otherwise print with a minus.
    if (value == 0)
        return QStringLiteral("0");
    // A whole number below 10^15 is its digits in 15 significant digits: written as an integer,
    // without the search for the digits of a double.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3. Large values turn to exponent
    // form, 1e20 as "1E+20".
    QString s = QString::number(value, 'g', 15);
    s.replace(u'e', u'E');
    return s;
}

QString jetFormatNumber(double value, const QString& format)
{
    // Infinities and NaN leave here because decimalDigits cannot split their text.
    if (!std::isfinite(value))
        return jetNumberText(value);
    const QString named = format.trimmed().toLower();
    if (format.isEmpty() || named == QLatin1String("general number"))
        return jetNumberText(value);
    QString f = format;
    if (named == QLatin1String("fixed"))
        f = QStringLiteral("0.00");
    else if (named == QLatin1String("standard"))
        f = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("percent"))
        f = QStringLiteral("0.00%");

    const QStringList sections = splitSections(f);
    // The negative section gets the magnitude and no sign, as its literals show it: -5 under
    // "0;(0)" is "(5)". An empty one falls back to the first section with a minus.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(-value, parseSection(sections[1]), false);
    // The section is chosen by the value before rounding, so 0.001 under "0.00" with a third
    // section still uses the first and shows 0.00.
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(value, parseSection(sections[2]), false);
    return formatSection(value, parseSection(sections[0]), true);
}

}  // namespace db
