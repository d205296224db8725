/*
 * Pins down how numbers from doubles and texts are brought into a limited type, with an empty
 * optional for whatever does not fit. The text readers differ in strictness: one takes the number
 * a text starts with, one demands that the whole text be an integer, and one reads typed amounts
 * within a size limit. A further form raises an error where the others return nothing. Most cases
 * sit directly on or beside a type's limits.
 */
#include <gtest/gtest.h>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"

#include <cstdint>
#include <limits>

TEST(CheckedNumber, DoublesCutTowardZeroWithinTheType)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The range applies to the value after cutting. 2147483647.9 becomes 2147483647 and fits,
    // while 2147483648.0 is one too large; likewise -2147483648.9 still cuts to the lowest int.
    const struct {
        double value;
        std::optional<int> expected;
    } cases[] = {
        {0, 0},           {2.9, 2},        {-2.9, -2},     {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},        {2147483648.0, std::nullopt},
        {-2147483648.0, -2147483648},      {-2147483648.9, -2147483648},
        {-2147483649.0, std::nullopt},     {1e300, std::nullopt},
        {-1e300, std::nullopt},            {inf, std::nullopt},
        {-inf, std::nullopt},              {nan, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checked::toInteger<int>(c.value), c.expected) << c.value;

    EXPECT_EQ(checked::toInteger<std::int64_t>(9.2e18), std::int64_t(9200000000000000000));
    // The largest 64-bit integer, 2^63 - 1, has no double of its own and rounds up to 2^63. A
    // range check that used <= against that converted maximum would let this value through.
    EXPECT_EQ(checked::toInteger<std::int64_t>(9223372036854775808.0), std::nullopt);  // 2^63
    EXPECT_EQ(checked::toInteger<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::lowest());
    EXPECT_EQ(checked::toInteger<std::uint32_t>(-1.0), std::nullopt);
    // The fraction is cut first, giving 0, so an unsigned type accepts -0.5 although it refuses
    // -1.0.
    EXPECT_EQ(checked::toInteger<std::uint32_t>(-0.5), 0u);
    EXPECT_EQ(checked::toInteger<std::int16_t>(32768.0), std::nullopt);
}

TEST(CheckedNumber, TextsReadAsTheirLeadingNumber)
{
    EXPECT_EQ(checked::leadingInteger<long>(QStringLiteral("12abc")), 12);
    EXPECT_EQ(checked::leadingInteger<long>(QStringLiteral("abc")), 0);  // as Val: no number is 0
    EXPECT_EQ(checked::leadingInteger<long>(QStringLiteral("1e300")), std::nullopt);
    // Twenty nines exceed 64 bits, so the result is empty whether long has 32 or 64 bits.
    EXPECT_EQ(checked::leadingInteger<long>(QStringLiteral("99999999999999999999")), std::nullopt);
    // The exponent counts as part of the leading number: 1e9 fits below 2147483647, 1e10 does not.
    EXPECT_EQ(checked::leadingInteger<int>(QStringLiteral("1e9")), 1000000000);
    EXPECT_EQ(checked::leadingInteger<int>(QStringLiteral("1e10")), std::nullopt);
    EXPECT_EQ(checked::leadingInteger<int>(QStringLiteral("-1e10")), std::nullopt);
}

TEST(CheckedNumber, WholeNumberTextsOnly)
{
    EXPECT_EQ(checked::parseInteger<int>(u" 42 "), 42);
    // The lowest int has no positive counterpart, so reading the digits as an int and negating
    // afterwards would overflow here.
    EXPECT_EQ(checked::parseInteger<int>(u"-2147483648"), -2147483648);
    EXPECT_EQ(checked::parseInteger<int>(u"2147483648"), std::nullopt);
    EXPECT_EQ(checked::parseInteger<long long>(u"9223372036854775807"), std::numeric_limits<long long>::max());
    EXPECT_EQ(checked::parseInteger<long long>(u"-9223372036854775808"), std::numeric_limits<long long>::lowest());
    EXPECT_EQ(checked::parseInteger<long long>(u"9223372036854775808"), std::nullopt);
    EXPECT_EQ(checked::parseInteger<long long>(u"99999999999999999999"), std::nullopt);
    // Trailing text, fractions and exponents make the whole text invalid: "12a" gives nothing
    // here, whereas leadingInteger takes 12 from "12abc".
    for (const char16_t* bad : {u"", u"-", u"+", u"1.5", u"1e3", u"12a", u"0x10"})
        EXPECT_EQ(checked::parseInteger<int>(bad), std::nullopt) << QString::fromUtf16(bad).toStdString();
}

TEST(CheckedNumber, TheRaisingFormsRaiseTheOverflowError)
{
    EXPECT_EQ(checked::leadingIntegerOrRaise<long>(QStringLiteral("25"), QStringLiteral("Test")), 25);
    try {
        checked::leadingIntegerOrRaise<long>(QStringLiteral("1e300"), QStringLiteral("Test"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // 6 is Visual Basic's run-time error number for an overflow.
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.source(), QStringLiteral("Test"));
        EXPECT_EQ(e.description(), QStringLiteral("溢出。"));
    }
}

TEST(CheckedNumber, TypedNumbersAreAmountsOrNothing)
{
    // A 1 followed by 1048576 zeros, to check that a huge pasted text is refused like any other
    // number that is too large.
    const QString megabyte = QStringLiteral("1") + QString(1 << 20, QLatin1Char('0'));
    // A text without a number counts as 0, but spelled-out NaN and infinity give nothing, with or
    // without a sign. The size limit applies to the value and not to the exponent, so "0e999" is
    // still 0.
    const struct {
        QString typed;
        std::optional<double> expected;
    } cases[] = {
        {"12.5", 12.5},        {" -3 ", -3.0},          {"abc", 0.0},           {"", 0.0},
        {"7kg", 7.0},          {"99999999999999", 99999999999999.0},            {"1e15", std::nullopt},
        {"-1e15", std::nullopt}, {"1e20", std::nullopt}, {"1e308", std::nullopt}, {"1e999", std::nullopt},
        {"NaN", std::nullopt}, {"inf", std::nullopt},   {"-Infinity", std::nullopt}, {"+nan", std::nullopt},
        {megabyte, std::nullopt}, {"0e999", 0.0},
    };
    // Only the first 20 characters go into the failure message, because one case is over a million
    // characters long.
    for (const auto& c : cases)
        EXPECT_EQ(checked::typedNumber(c.typed), c.expected) << c.typed.left(20).toStdString();

    // The upper bound itself is allowed; 100.01 is already outside.
    EXPECT_EQ(checked::typedNumberWithin(QStringLiteral("100"), 0, 100), 100.0);
    EXPECT_EQ(checked::typedNumberWithin(QStringLiteral("100.01"), 0, 100), std::nullopt);
    EXPECT_EQ(checked::typedNumberWithin(QStringLiteral("-1"), 0, 100), std::nullopt);
    EXPECT_EQ(checked::typedNumberWithin(QStringLiteral("1e308"), 0, 1e300), std::nullopt);
}
