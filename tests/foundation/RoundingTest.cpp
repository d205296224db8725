/*
 * Holds Round2, Round3 and Round4 to decimal rounding with halves going away from zero, and
 * MoneyToChinese to the written form of amounts. Tables cover the chosen edges, and two sweeps
 * walk 100000 neighbouring halves each for Round2 and Round4. Results are compared exactly, so a
 * rounded value must be the very double that its decimal text reads as.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/modFuction.h"

using namespace modFuction;

namespace {

struct RoundCase {
    double in;
    double out;
};

// Reading from text gives the double nearest to the written decimal. Building the same value by
// adding 0.005 could land on a neighbour and test another number.
double parse(const QString& text) { return text.toDouble(); }

}  // namespace

TEST(Round2, TableOfCases)
{
    // With the millionth, 1.004999 becomes 1.005 and goes up to 1.01, while 1.004998 becomes only
    // 1.004999 and stays at 1.0.
    const RoundCase cases[] = {
        {2.345, 2.35},   {-2.345, -2.35}, {6.675, 6.68},   {-6.675, -6.68},  {0.0, 0.0},
        {1.005, 1.01},   {-1.005, -1.01}, {0.125, 0.13},   {0.135, 0.14},    {1.004, 1.0},
        {-1.004, -1.0},  {2.3449, 2.34},  {0.5, 0.5},      {-0.5, -0.5},     {12.0, 12.0},
        // the millionth the rule adds: a value that close below a half already goes up
        {1.004999, 1.01}, {1.004998, 1.0},
        // large amounts stay right to the cent
        {1000000000.125, 1000000000.13}, {1234567890.005, 1234567890.01},
        {-1234567890.005, -1234567890.01}, {999999999.994, 999999999.99},
        {999999999.995, 1000000000.0}, {987654321.985, 987654321.99},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(Round2(c.in), c.out) << c.in;
}

TEST(Round2, ZeroAndTinyValuesGiveAPlainZero)
{
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    for (double x : {0.0, -0.0, 0.004, -0.004, 1e-12, -1e-12}) {
        EXPECT_EQ(Round2(x), 0.0) << x;
        EXPECT_FALSE(std::signbit(Round2(x))) << x;  // never "-0"
    }
}

TEST(Round2, EveryDecimalHalfGoesAwayFromZero)
{
    // k counts whole cents: 12345 gives the half 123.455 and expects 123.46. At 199 the carry
    // reaches the whole part, 1.995 to 2.00.
    for (int k = 0; k < 100000; ++k) {
        const QString whole = QString::number(k / 100);
        // Without the padding, k = 105 would read as 1.55 and not as 1.055.
        const QString cents = QString::number(k % 100).rightJustified(2, u'0');
        const double half = parse(whole + u'.' + cents + u'5');
        const double expected = parse(QString::number((k + 1) / 100) + u'.' +
                                      QString::number((k + 1) % 100).rightJustified(2, u'0'));
        ASSERT_EQ(Round2(half), expected) << half;
        ASSERT_EQ(Round2(-half), -expected) << -half;
        // The same cents followed by a 4 must stay: 123.454 gives 123.45. This catches a rule that
        // adds too much.
        const double below = parse(whole + u'.' + cents + u'4');
        ASSERT_EQ(Round2(below), parse(whole + u'.' + cents)) << below;
    }
}

TEST(Round3, TableOfCases)
{
    // The last row carries through a nine: 123456.7895 becomes 123456.790.
    const RoundCase cases[] = {
        {2.3445, 2.345}, {-2.3445, -2.345}, {1.0005, 1.001}, {1.2344, 1.234},
        {0.0004, 0.0},   {0.0, 0.0},        {-0.0005, -0.001}, {123456.7895, 123456.79},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(Round3(c.in), c.out) << c.in;
}

TEST(Round4, TableOfCases)
{
    const RoundCase cases[] = {
        {1.23455, 1.2346}, {-1.23455, -1.2346}, {0.00015, 0.0002}, {-0.00015, -0.0002},
        {2.00005, 2.0001}, {1.23454, 1.2345},   {0.00004, 0.0},    {0.0, 0.0},
        {123456.78905, 123456.7891},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(Round4(c.in), c.out) << c.in;
}

// Plain "add 0.00005, scale, cut" loses about one decimal half in ten to binary representation
// (0.00015 + 0.00005 is 1.9999999999999998 ten-thousandths); every one must go up.
TEST(Round4, EveryDecimalHalfGoesAwayFromZero)
{
    // k counts ten-thousandths: 12345 gives 1.23455 and expects 1.2346. The last half, 9.99995,
    // must reach 10.
    for (int k = 0; k < 100000; ++k) {
        const QString frac = QString::number(k % 10000).rightJustified(4, u'0');
        const double half = parse(QString::number(k / 10000) + u'.' + frac + u'5');
        // Both operands are exact doubles, so the one division gives the double nearest to the
        // decimal, the same as reading its text.
        const double expected = (k + 1) / 10000.0;
        ASSERT_EQ(Round4(half), expected) << half;
        ASSERT_EQ(Round4(-half), -expected) << -half;
    }
}

TEST(MoneyToChinese, TableOfCases)
{
    // A run of empty places inside the number is written as one "零": 10010.01 has one for the
    // missing thousands and hundreds and another for the missing "角". "整" closes an amount that
    // has no "分", and amounts below one yuan leave out the "元" part unless they round to zero.
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0, "零元整"},
        {0.05, "伍分"},
        {0.5, "伍角整"},
        {1, "壹元整"},
        {10, "壹拾元整"},
        {100.1, "壹佰元壹角整"},
        {1001, "壹仟零壹元整"},
        {10010.01, "壹万零壹拾元零壹分"},
        {100000000, "壹亿元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {-1234.5, "负壹仟贰佰叁拾肆元伍角整"},
        {1.05, "壹元零伍分"},
        {10.5, "壹拾元伍角整"},
        {20304.06, "贰万零叁佰零肆元零陆分"},
        {100000001, "壹亿零壹元整"},
        {100010000, "壹亿零壹万元整"},
        {110000000, "壹亿壹仟万元整"},
        {1000000.5, "壹佰万元伍角整"},
        {1000000000000.0, "壹万亿元整"},
        {1000100000000.0, "壹万零壹亿元整"},
        {2.675, "贰元陆角捌分"},     // rounded as "##0.00" rounds it
        {0.995, "壹元整"},
        {0.004, "零元整"},
        {-0.004, "零元整"},          // rounds to nothing: no "负"
        {-0.05, "负伍分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyToChinese(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(MoneyToChinese, NeverFails)
{
    // Not-a-number is written as zero. For 1e20 only some text is required, its wording isn't
    // fixed here.
    EXPECT_EQ(MoneyToChinese(std::nan("")), QStringLiteral("零元整"));
    EXPECT_FALSE(MoneyToChinese(1e20).isEmpty());
}
