// The preview services: the filter, the name rows, value formats, column types and merge runs.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/grid/GridModel.h"
#include "summary/preview/PreviewBuild.h"

namespace {

// Checks the steps that turn a ticked project tree and query values into preview rows, using grids
// and options built in memory, with no window or database. The checked flags first become an SQL
// filter. A builder over a grid then takes calls in a fixed order: begin, name rows and data rows
// per work, finish. Separate tests feed it single values, wrapped texts, a column type string and
// equal-value runs, and compare the exact text or numbers that come out.
TEST(PreviewFilter, TheShorterListOfCheckedOrUnchecked)
{
    // Position i of the flags stands for ID i+1. One tick among five, at index 2, gives "in (3)";
    // three ticks among four leave index 2 as the shorter list, so "not in (3)". No tick gives an
    // empty filter. The strings are compared exactly, blanks included.
    const struct {
        std::vector<bool> checked;
        const char* filter;
    } cases[] = {
        {{false, false, false}, ""},
        {{true, true, true}, "h_ProjectOrg.ID not in(-2)"},
        {{false, false, true, false, false}, "h_ProjectOrg.ID in (3)"},
        {{true, true, false, true}, "h_ProjectOrg.ID not in (3)"},
        {{true, false}, "h_ProjectOrg.ID not in (2)"},  // equal lengths: not in
        {{false, false, true, true, false, false, false, false, false, false, false}, "h_ProjectOrg.ID in (3,4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary::previewFilter(c.checked), QString::fromLatin1(c.filter)) << c.filter;
}

// Project 1 with single works 2 (unit works 3, 4) and 5 (unit work 6), and unit work 7 directly
// under the project.
summary::PreviewTree sampleTree()
{
    // Both lists are indexed by node number, so slot 0 is only a filler and a parent of 0 means no
    // parent. Node 6 has parent 5, whose parent is 1, which gives the path 办公楼, 附楼, 安装.
    summary::PreviewTree t;
    t.texts = {QString(), QStringLiteral("办公楼"), QStringLiteral("主楼"), QStringLiteral("土建"), QStringLiteral("装饰"),
               QStringLiteral("附楼"), QStringLiteral("安装"), QStringLiteral("总图")};
    t.parents = {0, 0, 1, 2, 2, 1, 5, 1};
    return t;
}

QStringList names(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << g.text(r, 0);
    return out;
}

TEST(PreviewNameRows, SequencesByOptions)
{
    // Leading blanks show the depth: one for the project, two for a single work, three for a unit
    // work. Node 4 adds only its own name because 主楼 already stands above node 3. Node 7 gets
    // three blanks although it hangs directly under the project. Blank rows come between works,
    // not before the first or after the last.
    const struct {
        const char* name;
        std::function<void(summary::SummaryOptions&)> set;
        QStringList rows;
    } cases[] = {
        {"defaults", [](summary::SummaryOptions&) {},
         {QStringLiteral(" 办公楼"), QStringLiteral("  主楼"), QStringLiteral("   土建"), QStringLiteral("数据3"), QStringLiteral("   装饰"),
          QStringLiteral("数据4"), QStringLiteral("  附楼"), QStringLiteral("   安装"), QStringLiteral("数据6"), QStringLiteral("   总图"),
          QStringLiteral("数据7")}},
        {"no project, blank rows", [](summary::SummaryOptions& o) { o.ShowXmName = false; o.AddBlankRow = true; },
         {QStringLiteral("  主楼"), QStringLiteral("   土建"), QStringLiteral("数据3"), QString(), QStringLiteral("   装饰"), QStringLiteral("数据4"),
          QString(), QStringLiteral("  附楼"), QStringLiteral("   安装"), QStringLiteral("数据6"), QString(), QStringLiteral("   总图"),
          QStringLiteral("数据7")}},
        {"unit works only", [](summary::SummaryOptions& o) { o.ShowXmName = false; o.ShowDxName = false; },
         {QStringLiteral("   土建"), QStringLiteral("数据3"), QStringLiteral("   装饰"), QStringLiteral("数据4"), QStringLiteral("   安装"),
          QStringLiteral("数据6"), QStringLiteral("   总图"), QStringLiteral("数据7")}},
    };
    for (const auto& c : cases) {
        summary::SummaryOptions options;
        c.set(options);
        grid::GridModel g;
        g.setCols(3);
        summary::PreviewBuild build(g, options, sampleTree());
        build.begin();
        // The nodes come in tree order, as a sorted query would deliver them. The name rows go in
        // first and move writeRow() on, so the row has to be asked for again before the data text
        // is written.
        for (int node : {3, 4, 6, 7}) {
            build.InsertNameRows(node, 1);
            g.setText(build.writeRow(), 0, QStringLiteral("数据%1").arg(node));
            build.SetRowFont(build.writeRow(), 1);
            build.addRow();
        }
        build.finish();
        EXPECT_EQ(names(g), c.rows) << c.name;
    }
}

TEST(PreviewNameRows, MergedOrInTheNameColumnWithTheirStyleRecorded)
{
    // With the merge off, the name goes only into the column passed to InsertNameRows, here 1, and
    // column 0 stays empty. Bold still reaches column 2, so the style covers the row and not just
    // the named cell.
    summary::SummaryOptions options;
    options.ShowXmName = options.ShowDxName = false;
    options.MergeTitleRow = false;
    options.NameAlign = 4;
    options.NameFontBold = true;
    grid::GridModel g;
    g.setCols(3);
    summary::PreviewBuild build(g, options, sampleTree());
    build.begin();
    build.InsertNameRows(3, 1);
    EXPECT_EQ(g.text(0, 0), QString());
    EXPECT_EQ(g.text(0, 1), QStringLiteral("   土建"));
    EXPECT_FALSE(g.mergeRow(0));
    EXPECT_TRUE(g.cellBold(0, 2));
    ASSERT_EQ(build.nameRows().size(), 1u);
    EXPECT_EQ(build.nameRows()[0].Row, 0);
    EXPECT_FALSE(build.nameRows()[0].Merged);
    EXPECT_EQ(build.nameRows()[0].NameColumn, 1);
    EXPECT_EQ(build.nameRows()[0].Alignment, 4);
    EXPECT_EQ(build.writeRow(), 1);
}

TEST(PreviewValues, FormatFieldValue)
{
    // The second number is the least count of decimals kept and the first the greatest: 12.5 with
    // 3 and 2 gives "12.50", 0.125 gives "0.125". With -1 the full count is kept. A zero prints
    // only when the flag is set, a null value stays empty even then, and text passes unchanged.
    const struct {
        QVariant value;
        int decimals, fixed;
        bool zero;
        const char* text;
    } cases[] = {
        {QVariant(), 2, -1, true, ""},          {QVariant(0.0), 2, -1, false, ""},     {QVariant(0.0), 2, -1, true, "0.00"},
        {QVariant(12.345), 2, -1, false, "12.35"}, {QVariant(12.5), 3, 2, true, "12.50"}, {QVariant(12.0), 2, 0, false, "12"},
        {QVariant(1.23456), 4, 0, false, "1.2346"}, {QVariant(QStringLiteral("A01")), 0, -1, false, "A01"},
        {QVariant(7), 0, -1, false, "7"},
        // The same patterns asked again and in turn, as a report asks them.
        {QVariant(1.23456), 3, 2, true, "1.235"}, {QVariant(2.1), 3, 2, true, "2.10"}, {QVariant(12.345), 2, -1, false, "12.35"},
        {QVariant(0.125), 3, 2, true, "0.125"}, {QVariant(1.23456), 4, 0, false, "1.2346"}, {QVariant(12.0), 2, 0, false, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary::PreviewBuild::FormatFieldValue(c.value, c.decimals, c.fixed, c.zero), QString::fromLatin1(c.text))
            << c.text;
}

// A row is as tall as the most lines a cell's text takes at its column's width, whatever form the
// grid keeps the text in (short, long in bytes, long in UTF-16, with line feeds).
TEST(PreviewValues, RowsFitTheirWrappedTexts)
{
    grid::GridModel g;
    g.setCols(2);
    g.setRows(6);
    g.setText(1, 0, QStringLiteral("ab"));
    g.setText(2, 0, QString(60, QLatin1Char('m')));
    g.setText(3, 0, QString(30, QChar(0x571F)));
    g.setText(4, 0, QStringLiteral("a\nb\nc"));
    g.setText(5, 1, QString(60, QLatin1Char('m')));  // a column not shown
    const QFont font(QStringLiteral("Sans"), 9);
    const QFontMetrics metrics(font);
    // Column 0 is exactly ten m wide, so 60 of them wrap to six lines; the width 0 marks column 1
    // as not shown. Row 3 gets only a lower bound below, since its glyph width depends on the
    // font.
    summary::fitRowHeights(g, font, {10 * metrics.horizontalAdvance(QLatin1Char('m')), 0}, 1.0, 10);
    const int line = metrics.lineSpacing();
    EXPECT_EQ(g.rowHeight(0), std::max(10, line + 6));
    EXPECT_EQ(g.rowHeight(1), g.rowHeight(0));
    EXPECT_EQ(g.rowHeight(2), 6 * line + 6);
    EXPECT_GT(g.rowHeight(3), 2 * line);
    EXPECT_EQ(g.rowHeight(4), 3 * line + 6);
    EXPECT_EQ(g.rowHeight(5), g.rowHeight(0));  // its text is in the column not shown
}

TEST(PreviewValues, ColumnTypesAndMergeRuns)
{
    grid::GridModel g;
    g.setCols(5);
    g.setRows(5);
    const char* col0[] = {"1", "1", "1", "2", "2"};
    const char* col1[] = {"a", "a", "b", "b", "b"};
    for (int r = 0; r < 5; ++r) {
        g.setText(r, 0, QString::fromLatin1(col0[r]));
        g.setText(r, 1, QString::fromLatin1(col1[r]));
    }
    summary::PreviewBuild build(g, summary::SummaryOptions(), sampleTree());
    // The words map to the codes 3 for lng, 8 for str and 14 for flot, and a range such as 1-3
    // fills each column in it. The entry for column 5 lies past the grid's five columns and leaves
    // the result at five codes.
    build.SetColumnTypes(QStringLiteral("0,lng;1-3,str;4,flot;5,bad"));
    EXPECT_EQ(build.columnTypes(), (std::vector<int>{3, 8, 8, 8, 14}));
    // With the flag false each column is split by its own values: column 1 joins rows 2 to 4,
    // across the border that column 0 has between rows 2 and 3.
    build.BuildMergeRanges(QStringLiteral("0,1"), false, 0);
    const auto ranges = [&] {
        QStringList out;
        for (const auto& r : build.mergeRanges())
            out << QStringLiteral("%1:%2-%3").arg(r.Column).arg(r.FirstRow).arg(r.LastRow);
        return out;
    };
    EXPECT_EQ(ranges(), (QStringList{QStringLiteral("0:0-2"), QStringLiteral("0:3-4"), QStringLiteral("1:0-1"), QStringLiteral("1:2-4"),
                                     QStringLiteral("2:0-4"), QStringLiteral("3:0-4")}).mid(0, 4));
    // With the flag true, column 1 is split first and columns 0 and 2 copy its runs, even where
    // their own values differ. The new ranges are added behind the first four, hence the mid(4).
    build.BuildMergeRanges(QStringLiteral("0,1,2"), true, 1);
    EXPECT_EQ(ranges().mid(4), (QStringList{QStringLiteral("1:0-1"), QStringLiteral("1:2-4"), QStringLiteral("0:0-1"), QStringLiteral("0:2-4"),
                                            QStringLiteral("2:0-1"), QStringLiteral("2:2-4")}));
}

}  // namespace
