// The strict reading of a number: plain decimals read on the quick road give exactly what the
// general converter gives; other texts take the converter's road; non-numbers and figures beyond
// any amount are not numbers.
#include "analysis/AnalysisNumbers.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

namespace N = analysis::numbers;

TEST(AnalysisNumbers, StrictReadingAsTheConverterReads)
{
    const char* const numbers[] = {"0",        "-0",     "12.5",   " 3 ",     "+7",     "5.",      ".5",
                                   "00012",    "0.1",    "0.3",    "1234.56", "-98.765", "0.00001", "123456789012345",
                                   "1.005",    "2.675",  "1e3",    "1.5E-2",  "999999999999999.9",
                                   "\t8.25\n"};
    for (const char* text : numbers) {
        bool ok = false;
        const double expected = QString::fromLatin1(text).trimmed().toDouble(&ok);
        ASSERT_TRUE(ok) << text;
        const std::optional<double> read = N::strict(QString::fromLatin1(text));
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(std::memcmp(&*read, &expected, sizeof expected), 0) << text;  // the very same bits
    }
    for (const char* text : {"", " ", ".", "-", "1-2", "abc", "1.2.3", "12a", "inf", "nan", "1e300", "1000000000000000", "1234567890123456"})
        EXPECT_FALSE(N::strict(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(N::value(QStringLiteral("x")), 0);
    // The leading number of a text takes the same roads.
    const std::pair<const char*, double> leading[] = {{"12.5abc", 12.5}, {"  -3.25 m", -3.25}, {"abc", 0}, {"5-10", 5},
                                                      {".75x", 0.75}, {"12345678.123456789 t", 12345678.123456789},
                                                      {"1234567890123456789", 0}, {"-", 0}};
    for (const auto& [text, value] : leading)
        EXPECT_EQ(N::leading(QString::fromLatin1(text)), value) << text;
    // The leading number of every text of the strict table, and with something after it, is the
    // converter's reading of its leading part, to the bit; a view reads as its string does.
    for (const char* text : numbers)
        for (const char* tail : {"", "x", " m3", ".5", "-1"}) {
            const QString whole = QString::fromLatin1(text) + QString::fromLatin1(tail);
            qsizetype i = 0;
            while (i < whole.size() && (whole[i] == u' ' || whole[i] == u'\t'))
                ++i;
            qsizetype end = i;
            if (end < whole.size() && (whole[end] == u'-' || whole[end] == u'+'))
                ++end;
            bool point = false;
            while (end < whole.size() && (whole[end].isDigit() || (whole[end] == u'.' && !point))) {
                point = point || whole[end] == u'.';
                ++end;
            }
            bool ok = false;
            double expected = whole.mid(i, end - i).toDouble(&ok);
            if (!ok || !(std::abs(expected) < 1e15))
                expected = 0;
            const double read = N::leading(whole);
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof expected), 0) << whole.toStdString() << " " << read << " " << expected;
            EXPECT_EQ(N::leading(QStringView(whole)), read);
        }
    EXPECT_EQ(N::figure(1e300), 0);
    EXPECT_EQ(N::figure(-2.5), -2.5);
}

}  // namespace
