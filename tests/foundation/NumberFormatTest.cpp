/*
 * Holds FormatNumber to a table of values, formats and texts, and checks the two setters that
 * choose the formats kept in the globals QuantityFormat and AmountFormat. The tests that touch
 * these globals share a fixture that puts both back afterwards, so no order among them is needed.
 */
#include <gtest/gtest.h>

#include "foundation/modFuction.h"

using namespace modFuction;

TEST(FormatNumber, TableOfCases)
{
    // A "0" place is written even when its digit is zero, a "#" place is dropped then: 1.5 under
    // "0.00#" gives "1.50", while 1.2345 fills the third place as "1.235". Rounding comes before
    // grouping, so 999.995 carries to 1000.00 and gains its comma.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1.5, "0.00#", "1.50"},
        {1.2345, "0.00#", "1.235"},
        {1.23449, "0.00#", "1.234"},
        {0, "0.00#", "0.00"},
        {2.675, "0.00", "2.68"},  // rounds the decimal value, not its binary neighbour
        {1.005, "0.00", "1.01"},
        {-2.675, "0.00", "-2.68"},
        {-0.001, "0.00", "0.00"},  // rounds to zero: no minus sign
        {0.000001, "0.00", "0.00"},
        {0, "#", ""},
        {0.4, "#", ""},
        {0.5, "#", "1"},
        {12.5, "#", "13"},
        {-12.5, "#", "-13"},
        {99.5, "0", "100"},
        {5, "0", "5"},
        {1e15, "0", "1000000000000000"},
        {3.14159, "0.0", "3.1"},
        {-3.15, "0.0", "-3.2"},
        {1, "0.00##", "1.00"},
        {1.23456, "0.00##", "1.2346"},
        {1.234567, "0.00###", "1.23457"},
        {1234567.891, "##0.00", "1234567.89"},
        {0.05, "##0.00", "0.05"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.995, "#,##0.00", "1,000.00"},
        {12, "#,##0", "12"},
        {0.256, "0%", "26%"},
        {5, "000", "005"},
        {123.456, "\"¥\"0.00", "¥123.46"},
        {123.456, "\\$0.0", "$123.5"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {5, "0.00;(0.00)", "5.00"},
        {0, "0.00;-0.00;\"零\"", "零"},
        {0.5, "#.##", ".5"},
        {1, "#.##", "1."},  // a point in the format is always written
    };
    // Both strings go through UTF-8 because some rows hold characters such as "¥" and "零".
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.text))
            << c.value << " " << c.format;
}

TEST(FormatNumber, EmptyFormatWritesTheValue)
{
    EXPECT_EQ(FormatNumber(1.25, QString()), QStringLiteral("1.25"));
    EXPECT_EQ(FormatNumber(-3, QString()), QStringLiteral("-3"));
}

class DisplayFormats : public ::testing::Test {
protected:
    // Runs after each test, also when an assertion failed, so a changed format can't reach the
    // next one.
    void TearDown() override
    {
        QuantityFormat = QStringLiteral("0.00#");
        AmountFormat = QStringLiteral("0.00");
    }
};

TEST_F(DisplayFormats, QuantityFormatStartsAsThreeDecimals)
{
    EXPECT_EQ(QuantityFormat, QStringLiteral("0.00#"));
}

TEST_F(DisplayFormats, SetNumberFormatByDecimals)
{
    // The row for 6 follows the row for 5 on purpose of order: "0.00###" must turn back into
    // "0.00#", which shows that a count out of range sets the default and doesn't merely keep the
    // last format.
    const struct {
        int decimals;
        const char* format;
    } cases[] = {
        {0, "#"}, {1, "0.0"}, {2, "0.00"}, {3, "0.00#"}, {4, "0.00##"}, {5, "0.00###"},
        {6, "0.00#"}, {-1, "0.00#"},
    };
    for (const auto& c : cases) {
        SetNumberFormat(c.decimals);
        EXPECT_EQ(QuantityFormat, QString::fromUtf8(c.format)) << c.decimals;
    }
}

TEST_F(DisplayFormats, SetAmountFormatBySetting)
{
    SetAmountFormat(0);
    EXPECT_EQ(AmountFormat, QStringLiteral("0"));
    // The half goes up to 1235; rounding halves to even would give 1234.
    EXPECT_EQ(FormatNumber(1234.5, AmountFormat), QStringLiteral("1235"));
    SetAmountFormat(1);
    EXPECT_EQ(AmountFormat, QStringLiteral("0.00"));
    SetAmountFormat(-1);
    EXPECT_EQ(AmountFormat, QStringLiteral("0.00"));
}
