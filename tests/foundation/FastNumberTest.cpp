// The number reader and the number formatter take short roads for the texts and formats the sheets
// use most. These tests hold them to the general roads over a large table of values: every text
// and every double must come out the same to the bit and to the character.
#include <gtest/gtest.h>

#include "foundation/modFuction.h"
#include "foundation/NumberText.h"
#include "platform/db/JetFunctions.h"

#include <QStringList>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

using namespace modFuction;

namespace {

// The leading-number reader as it was written before the short road: the same scan, and the
// number read by Qt's decimal reader.
double referenceLeadingNumber(const QString& text, int* consumed)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const int n = text.size();
    int i = 0;
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    int digits = 0;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        *consumed = 0;
        return 0.0;
    }
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        if (j < n && isDigit(text.at(j))) {
            while (j < n && isDigit(text.at(j)))
                ++j;
            i = j;
        }
    }
    *consumed = i;
    const double value = text.mid(start, i - start).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

std::uint64_t bits(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Values of every kind the sheets meet and the edges of the decimal forms: halves at every place,
// their binary neighbours, 15- and 16-digit ties, signed zeros, the huge and the tiny.
std::vector<double> tableOfValues()
{
    std::vector<double> v = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             1.5,
                             2.5,
                             2.675,
                             1.005,
                             -2.675,
                             0.125,
                             0.0005,
                             0.00049999999999999,
                             12.234999999999998,
                             12.235,
                             99.995,
                             99.5,
                             999999.995,
                             0.1 + 0.2,
                             1.0 / 3.0,
                             2.0 / 3.0,
                             1e15,
                             1e15 + 0.5,
                             123456789012345.6,
                             1234567890123455.0,  // a tie at the fifteenth digit
                             1234567890123465.0,
                             999999999999999.5,
                             9999999999999995.0,
                             9007199254740992.0,
                             9007199254740993.0,
                             1e16,
                             1e20,
                             1e22,
                             1e23,
                             1.7976931348623157e308,
                             1e300,
                             -1e300,
                             1e-5,
                             1e-15,
                             1e-300,
                             4.9e-324,
                             2.2250738585072014e-308,
                             DBL_EPSILON,
                             12345.675,
                             0.045,
                             0.055,
                             -0.005,
                             -0.0049,
                             0.9999999,
                             9.9999999999999995,
                             4.35,
                             1.115,
                             1e-40,
                             1e40,
                             1e41,
                             -1e-41};
    for (int k = -15; k <= 15; ++k) {
        const double p = std::pow(10.0, k);
        for (double m : {0.5, 1.5, 2.5, 4.5, 5.0, 9.5, 1.0, 9.999999999999999})
            v.push_back(m * p);
    }
    // Every cent and half cent up to 12, their binary neighbours and their negatives.
    for (int c = 0; c <= 2400; ++c) {
        const double x = c / 200.0;
        v.push_back(x);
        v.push_back(std::nextafter(x, 0.0));
        v.push_back(std::nextafter(x, 1e9));
        v.push_back(-x);
    }
    // Whole cents of every size up to and past 10^12, where cents are written from their digits,
    // with their binary neighbours and the cents around powers of ten.
    std::mt19937_64 cents(73);
    for (int i = 0; i < 2000; ++i) {
        const double x = double(std::uniform_int_distribution<long long>(0, 120'000'000'000'000LL)(cents) >> (i % 40)) / 100;
        v.push_back(x);
        v.push_back(-x);
        v.push_back(std::nextafter(x, 1e300));
    }
    for (int k = 0; k <= 15; ++k)
        for (long long d : {-2LL, -1LL, 1LL}) {
            const double x = double(static_cast<long long>(std::pow(10.0, k)) + d) / 100;
            v.push_back(x);
            v.push_back(std::nextafter(x, 0.0));
        }
    v.push_back(999'999'999'999.99);
    v.push_back(1e12);
    v.push_back(-0.0);
    // Products and quotients of the kind the pricing computes.
    for (int q = 1; q <= 60; ++q)
        for (double price : {0.01, 0.07, 0.35, 1.15, 3.333, 12.5, 45.67, 128.8, 999.99, 2675.5})
            v.push_back(q * 0.125 * price), v.push_back(price / q), v.push_back(-price * q / 7.0);
    // Random doubles of every magnitude, seeded so that a failure repeats.
    std::mt19937_64 random(47);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-20, 25);
    for (int i = 0; i < 3000; ++i)
        v.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t b = anyBits(random);
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (std::isfinite(d))
            v.push_back(d);
    }
    return v;
}

// The program's own formats and other plain ones: the short road.
const char* const kPlainFormats[] = {"0.00", "0.00#", "#",  "0",  "0.0",    "0.00##",
                                     "0.00###", "0.000", "#.##", "00.00", ".00", "0.", "0.####", "0.0####",
                                     "0000000.000"};
// Formats of the general road: the short road must hand them over untouched.
const char* const kOtherFormats[] = {"#,##0.00", "0.00%", "0.00;(0.00)", "", "Fixed", "0.00元", "\\0.0"};

// Compares the formatter with the general one over the table; the number of values compared.
int compareFormats(const char* const* formats, size_t count)
{
    const std::vector<double> values = tableOfValues();
    int compared = 0;
    for (size_t i = 0; i < count; ++i) {
        const QString format = QString::fromUtf8(formats[i]);
        for (double value : values) {
            const QString expected = db::jetFormatNumber(value, format);
            const QString actual = FormatNumber(value, format);
            EXPECT_EQ(actual, expected) << "value " << QString::number(value, 'g', 17).toStdString() << " format \""
                                        << formats[i] << "\"";
            if (actual != expected)
                return compared;
            ++compared;
        }
    }
    return compared;
}

}  // namespace

TEST(FastNumber, FormatsEveryValueAsTheGeneralFormatter)
{
    EXPECT_GT(compareFormats(kPlainFormats, std::size(kPlainFormats)), 150000);
}

TEST(FastNumber, PlainNumbersAreTheGeneralFifteenDigitForm)
{
    std::vector<double> values = tableOfValues();
    for (double w : {1.0, -1.0, 7.0, 10.0, 100000.0, 1e14, 999'999'999'999'999.0, 1e15, -1e15, 123456789012345.0,
                     -999'999'999'999'999.0, 4503599627370496.0, 9007199254740993.0})
        values.push_back(w);
    for (long long k = -2000; k <= 2000; k += 7)
        values.push_back(double(k * k * k));
    for (double value : values)
        ASSERT_EQ(PlainNumber(value), QString::number(value, 'g', 15)) << QString::number(value, 'g', 17).toStdString();
}

TEST(FastNumber, OtherFormatsTakeTheGeneralRoad)
{
    EXPECT_GT(compareFormats(kOtherFormats, std::size(kOtherFormats)), 70000);
}

// Values at and next to a half of a format's last place, of every size the short road takes and
// beyond it: rounded as the general formatter rounds their 15-digit form.
TEST(FastNumber, HalvesOfTheLastPlaceAsTheGeneralFormatter)
{
    const char* const formats[] = {"0", "#", "0.0", "0.000", "0.00##", "0.0000", "0.00###", "0.000000###"};
    std::mt19937_64 random(11);
    int compared = 0;
    for (const char* fmt : formats) {
        const QString format = QString::fromLatin1(fmt);
        const int places = int(format.size()) - std::max(0, int(format.indexOf(QLatin1Char('.'))) + 1);
        const double unit = std::pow(10.0, -(format.contains(QLatin1Char('.')) ? places : 0));
        for (int magnitude = 0; magnitude <= 14; ++magnitude) {
            std::uniform_int_distribution<long long> steps(0, static_cast<long long>(std::pow(10.0, magnitude)));
            for (int i = 0; i < 40; ++i) {
                const double half = (double(steps(random)) + 0.5) * unit;
                for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), half + unit * 1e-9,
                                 half - unit * 1e-9, half + unit * 0.3, -half, -std::nextafter(half, 0.0)}) {
                    ASSERT_EQ(FormatNumber(x, format), db::jetFormatNumber(x, format))
                        << QString::number(x, 'g', 17).toStdString() << " \"" << fmt << "\"";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 30000);
}

// The general form (the empty format) of whole numbers and whole cents is written without the
// general formatter; both the QString and the short text must be the general formatter's, and every
// other value must be handed over.
TEST(FastNumber, GeneralFormOfWholeNumbersAndCentsIsTheGeneralFormatters)
{
    std::vector<double> values = tableOfValues();
    for (double w : {0.01, -0.01, 0.1, 0.99, 1.05, 12.3, 35.0, 100.5, 999'999'999'999.99, 999'999'999'999'999.0, 1e15,
                     1e12 + 0.01, 0.3, 0.1 + 0.2, 2.675, 0.005, -0.0})
        values.push_back(w);
    int short_ = 0;
    for (double value : values) {
        const QString expected = db::jetNumberText(value);
        ASSERT_EQ(FormatNumber(value, QString()), expected) << QString::number(value, 'g', 17).toStdString();
        char text[kShortNumberRoom];
        const int n = FormatNumberShort(value, QString(), text);
        if (n >= 0) {
            ASSERT_EQ(QString::fromLatin1(text, n), expected) << QString::number(value, 'g', 17).toStdString();
            ++short_;
        }
    }
    EXPECT_GT(short_, 5000);
}

TEST(FastNumber, ReadsEveryTextAsTheGeneralReader)
{
    QStringList texts = {
        "",       " ",      "abc",     "-",       "+",         ".",        "-.",       "+.5",      "-.5",     ".5",
        "5.",     "-5.",    "0",       "-0",      "+0",        "-0.00",    "-0.0e5",   "00000",    "007",     "1e5",
        "1E+3x",  "1e",     "1e+",     "1e-2",    "2.5e-3m",   "12.34.56", " 12",      "\t-3.5abc", "  +7 m", "3m2",
        "10%",    "1,234",  "１２",    "12元",    "0.0000000000000000000000001",     "0000000000000000000000123.5",
        "12345678901234567890",    "9007199254740992",     "9007199254740993",   "9007199254740993.0",
        "18446744073709551615",    "18446744073709551616", "0.1234567890123456789012345", "123456789.123456789",
        "1e400",  "-1e400", "1e-400",  "4.9e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
        "1.7976931348623159e308",  "0.30000000000000004", "99.995", "2.675", "12.234999999999998",
        "1.00000000000000000000001", "0.0000000000000000000001", "0.00000000000000000000001", "1234567.1234567",
        "1.5 ", "-1.5-", "1..5", "--1", "+-1", " \t 4", "\n4", "4\n", "1e5.5", "1e05", "1E-05",
    };
    for (double value : tableOfValues()) {
        texts << QString::number(value, 'g', 17) << QString::number(value, 'g', 15) << QString::number(value, 'f', 2);
        for (const char* f : {"0.00", "0.00#", "#", "0.00###"})
            texts << FormatNumber(value, QString::fromLatin1(f));
    }
    for (const QString& text : texts) {
        int expectedConsumed = -1, consumed = -1;
        const double expected = referenceLeadingNumber(text, &expectedConsumed);
        const double actual = LeadingNumber(text, &consumed);
        ASSERT_EQ(bits(actual), bits(expected)) << "text \"" << text.toStdString() << "\"";
        ASSERT_EQ(consumed, expectedConsumed) << "text \"" << text.toStdString() << "\"";
        ASSERT_EQ(bits(LeadingNumber(text)), bits(expected));
    }
}
