// A row's new content collected and written at once: numbers kept without texts of their own are
// written exactly as the formatter and QString::number write them, a later text of a column wins,
// what the row will hold is readable before the write, and columns past the grid are left out.
#include <gtest/gtest.h>

#include "editor/sheets/EntryCells.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <cmath>
#include <limits>

using editor::cells::RowWrite;

TEST(RowWrite, WritesNumbersAsTheFormatterAndWholeNumbersAsQString)
{
    struct Case {
        double value;
        const char* format;
    };
    // Whole cents, values to round, negatives, zero of both signs, a value without a number, and
    // formats of the short road and of the general one.
    const Case cases[] = {{12.34, "0.00"},        {2.675, "0.00"},      {-0.001, "0.00"},   {-0.0, "0.00"},
                          {1.0, "0.00#"},         {0.125, "0.00#"},     {1234567.5, "#"},   {0.5, "#"},
                          {99.995, "0.00##"},     {-45.6, "00.00"},     {0.3, ".00"},       {1e15 + 0.5, "0.00"},
                          {1234.5, "#,##0.00"},   {0.256, "0.00%"},     {7, "0"},           {1e-30, "0.0####"},
                          {std::numeric_limits<double>::infinity(), "0.00"}, {std::nan(""), "0.00"}};
    const qint64 wholes[] = {0, 7, -12, 2147483648LL, -9007199254740993LL};
    grid::GridModel g;
    g.setRows(2);
    g.setCols(int(std::size(cases) + std::size(wholes)));
    RowWrite row;
    int col = 0;
    for (const Case& c : cases)
        row.setNumber(col++, c.value, QString::fromLatin1(c.format));
    for (const qint64 w : wholes)
        row.setWhole(col++, w);
    // Read back before the write, then from the grid.
    for (int pass = 0; pass < 2; ++pass) {
        col = 0;
        for (const Case& c : cases) {
            const QString expected = modFuction::FormatNumber(c.value, QString::fromLatin1(c.format));
            const QString actual = pass == 0 ? row.text(g, 1, col) : g.text(1, col);
            EXPECT_EQ(actual, expected) << c.value << " " << c.format;
            ++col;
        }
        for (const qint64 w : wholes) {
            EXPECT_EQ(pass == 0 ? row.text(g, 1, col) : g.text(1, col), QString::number(w));
            ++col;
        }
        if (pass == 0)
            row.apply(g, 1);
    }
}

TEST(RowWrite, LaterTextsWinAndColumnsPastTheGridAreLeftOut)
{
    grid::GridModel g;
    g.setRows(2);
    g.setCols(4);
    g.setText(1, 0, QStringLiteral("旧"));
    g.setText(1, 2, QStringLiteral("留"));
    RowWrite row;
    row.setWhole(0, 5);
    row.set(0, QStringLiteral("新"));
    row.set(1, QStringLiteral("甲"));
    row.setNumber(1, 3.5, QStringLiteral("0.00"));
    row.clear(3, 6);
    row.setWhole(5, 9);
    EXPECT_EQ(row.text(g, 1, 0), QStringLiteral("新"));
    EXPECT_EQ(row.text(g, 1, 1), QStringLiteral("3.50"));
    EXPECT_EQ(row.text(g, 1, 2), QStringLiteral("留"));  // not written: the grid's
    row.apply(g, 1);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("新"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("3.50"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("留"));
    EXPECT_EQ(g.text(1, 3), QString());
    EXPECT_EQ(g.cols(), 4);
}

TEST(RowWrite, HoldsRowsWiderThanItsOwnRoom)
{
    grid::GridModel g;
    g.setRows(2);
    g.setCols(300);
    RowWrite row;
    for (int c = 0; c < 300; ++c)
        row.setNumber(c, c * 1234567.89, QStringLiteral("0.00"));
    row.apply(g, 1);
    for (int c = 0; c < 300; ++c)
        ASSERT_EQ(g.text(1, c), modFuction::FormatNumber(c * 1234567.89, QStringLiteral("0.00"))) << c;
}
