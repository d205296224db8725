// Fitting a table's columns to a page so that every figure stands on one line.
#include "reports/ColumnFit.h"
#include "reports/PrintTable.h"

#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace reports;

namespace {

int sum(const QList<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

}  // namespace

TEST(ColumnFit, TextsThatStandOnOneLine)
{
    for (const char* text : {"3613.75", "-12.5", "1-1-1", "010101001001", "10m3", "2.6%", "m²"})
        EXPECT_TRUE(isUnbreakable(QString::fromUtf8(text))) << text;
    for (const char* text : {"人工挖一般土方", "第一章 土石方工程", "12 34", "M5.0水泥砂浆", "  小　　计"})
        EXPECT_FALSE(isUnbreakable(QString::fromUtf8(text))) << text;
}

// The widths by what their columns ask: in proportion while every need is met; a column below its
// need raised to it at the cost of those above their floors, each giving in proportion to what it
// can; with too little to give, the narrow ones share what there is; a hidden column stays 0.
TEST(ColumnFit, WidthsByTheirNeeds)
{
    struct Case {
        const char* name;
        QList<int> widths;
        QList<ColumnRoom> rooms;
        double room;
        QList<int> expected;
    };
    const Case cases[] = {
        {"every need met: in proportion", {1000, 3000, 0, 1000}, {{100, 100}, {200, 500}, {}, {300, 300}}, 10000,
         {2000, 6000, 0, 2000}},
        {"one figure too wide", {1000, 6000, 1000}, {{1500, 1500}, {0, 1000}, {1000, 1000}}, 8000, {1500, 5500, 1000}},
        {"two give by what they can", {1000, 4000, 3000}, {{2000, 2000}, {0, 1000}, {0, 2000}}, 8000,
         {2000, 3250, 2750}},
        {"too little to give: shared by what each lacks", {1000, 1000, 2000}, {{3000, 3000}, {2000, 2000}, {0, 1500}},
         4000, {1333, 1167, 1500}},
        {"nothing to give", {1000, 1000}, {{1500, 1500}, {1000, 1000}}, 2000, {1000, 1000}},
        {"no widths", {0, 0}, {{100, 100}, {100, 100}}, 5000, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> fitted = fitColumnWidths(c.widths, c.rooms, c.room);
        EXPECT_EQ(fitted, c.expected);
        if (sum(c.widths) > 0)
            EXPECT_NEAR(sum(fitted), c.room, fitted.size());
    }
}

// What the columns of print data ask: the widest unbreakable body text as printed plus the
// padding; a full-width row and a printed-empty zero ask nothing; every column keeps its floor.
TEST(ColumnFit, RoomsOfPrintData)
{
    grid::GridModel g;
    g.setCols(4);
    g.setRows(PrintRow::Metadata + 4);
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, 1000);
    g.setText(PrintRow::BlankZero, 3, QStringLiteral("1"));
    const QStringList rows[] = {{"1", "人工挖一般土方", "3613.75", "0.00"},
                                {"2", "M5.0水泥砂浆砖基础", "12.5", "9.99"},
                                {"", "第一章 土石方工程总计一二三四五六七八", "第一章 土石方工程总计一二三四五六七八", "x"},
                                {"10", "", "", "0"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            g.setText(PrintRow::Metadata + r, c, rows[r][c]);
    g.setRowData(PrintRow::Metadata + 2, kFullWidthRow);
    const auto width = [](const QString& text) { return 100.0 * text.size(); };
    const QList<ColumnRoom> rooms = printDataRooms(g, width, 10, 250);
    ASSERT_EQ(rooms.size(), 4);
    const double needs[] = {210, 0, 710, 410};
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(rooms[c].need, needs[c]) << c;
        EXPECT_DOUBLE_EQ(rooms[c].floor, std::max(needs[c], 250.0)) << c;
    }
}

// The estimate errs wide of the Chinese fonts: a Chinese character is one em, Latin letters and
// other signs more than half of one.
TEST(ColumnFit, TheEstimateErrsWide)
{
    EXPECT_DOUBLE_EQ(estimatedTwips(QStringLiteral("中"), 10), 200);
    EXPECT_DOUBLE_EQ(estimatedTwips(QStringLiteral("12.50"), 10), 5 * 0.65 * 200);
    EXPECT_DOUBLE_EQ(estimatedTwips(QStringLiteral("m3"), 10), (0.85 + 0.65) * 200);
}
