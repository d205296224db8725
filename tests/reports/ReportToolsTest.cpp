/*
 * Checks small report rules by comparing their results with fixed expected values, mostly through
 * a table of cases run in one loop. The tests share no state and touch no files; only the title
 * drag needs a grid, whose column widths it sets again for each case.
 */
#include "reports/ReportTools.h"

#include "platform/grid/GridModel.h"

#include <gtest/gtest.h>

using namespace reports;

TEST(PrintPageKind, FollowsModeEditionAndReport)
{
    struct Case {
        int mode, spec, report, kind;
    };
    // A page kind comes back only in mode 2, and it equals the report number: 17 for spec 1 or 2,
    // and 3 for spec 0. The other combinations here give 0.
    const Case cases[] = {
        {2, 2, 17, 17}, {2, 1, 17, 17}, {2, 0, 17, 0}, {2, 0, 3, 3}, {2, 0, 5, 0},
        {2, 2, 3, 0},   {1, 2, 17, 0},  {1, 0, 3, 0},  {2, 2, 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPageKind(c.mode, c.spec, c.report), c.kind) << c.mode << " " << c.spec << " " << c.report;
    // The report number may also come as text; text that is no number, or a null string, gives 0.
    EXPECT_EQ(PrintPageKind(2, 2, QStringLiteral("17")), 17);
    EXPECT_EQ(PrintPageKind(2, 2, QStringLiteral("abc")), 0);
    EXPECT_EQ(PrintPageKind(2, 2, QString()), 0);
}

TEST(ExcelHZExclusion, TablesWithheldPerModeAndEdition)
{
    struct Case {
        int mode, spec;
        const char* code;
        bool excluded;
    };
    // The same code can change sides with the edition: B51 is withheld for mode 2 with spec 1, but
    // not with spec 0.
    const Case cases[] = {
        {2, 1, "B51", true},  {2, 1, "B61", false}, {2, 2, "B114", true}, {2, 2, "CC", true},
        {2, 0, "B61", false}, {2, 0, "B63", true},  {2, 0, "A5", true},   {2, 0, "B51", false},
        {1, 2, "B5", false},  {1, 2, "B3", true},   {1, 0, "B51", false}, {2, 2, "b3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isExcelHZExcluded(c.mode, c.spec, QString::fromUtf8(c.code)), c.excluded) << c.code;
}

TEST(CoverGridWidth, PrintableWidthPlusScrollBarAndFixedColumn)
{
    // The half must survive: a width rounded to whole units would fail.
    EXPECT_DOUBLE_EQ(coverGridWidth(210, 25, 20), 9960.5);
}

TEST(TitleDrag, KeepsTotalWidthInModeC)
{
    grid::GridModel g;
    g.setRows(2);
    g.setCols(5);
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, 1000);
    struct Case {
        int after, neighbour;
        bool keep;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {1300, 1000, true, 700},   // wider by 300: neighbour narrower by 300
        {1300, 300, true, 100},    // neighbour would vanish
        {1300, 250, true, 100},
        {800, 1000, true, 1200},   // narrower: neighbour takes the 200
        {1300, 1000, false, std::nullopt},  // mode A
    };
    for (const Case& c : cases) {
        // The grid already holds the dragged width, and the old one, 1000, is passed in. The
        // neighbour gets its width plus old minus new: 1000 + 1000 - 1300 = 700. For 300 that
        // leaves 0 and for 250 it leaves -50, so both end at the minimum of 100.
        g.setColWidth(2, c.after);
        g.setColWidth(3, c.neighbour);
        EXPECT_EQ(neighbourWidthAfterDrag(g, 2, 1000, c.keep, true), c.expected) << c.after << " " << c.neighbour;
    }
    EXPECT_EQ(neighbourWidthAfterDrag(g, 4, 1000, true, true), std::nullopt);  // the last column
    EXPECT_EQ(neighbourWidthAfterDrag(g, 2, 1000, true, false), std::nullopt); // hidden neighbour
    // An unset mode counts as C.
    EXPECT_TRUE(keepsTotalWidth(QString()));
    EXPECT_TRUE(keepsTotalWidth(QStringLiteral("C")));
    EXPECT_FALSE(keepsTotalWidth(QStringLiteral("A")));
}

TEST(SplitFMText, ChineseAndRestByCodePageWidth)
{
    struct Case {
        const char* text;
        const char* chinese;
        const char* rest;
    };
    // Outer spaces go, but a space at the split stays with the rest. The first entry splits at the
    // first narrow character after the name, so a later Chinese character, 鲁, stays in the rest.
    const Case cases[] = {
        {"张三 鲁12345", "张三", " 鲁12345"},
        {"  张三 1234  ", "张三", " 1234"},
        {"A123王五", "王五", "A123"},
        {"李四1", "李四", "1"},
        {"", "", ""},
        {"   ", "", ""},
        {"王五", "王五", ""},
        {"12345", "", "12345"},
        {"（注）12", "（注）", "12"},           // full-width signs take two bytes
        {"é王", "é王", ""},                    // outside the code page: taken as Chinese
        {"€5", "", "€5"},                     // the code page's one-byte euro sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitFMText(QString::fromUtf8(c.text), 1), QString::fromUtf8(c.chinese)) << c.text;
        EXPECT_EQ(SplitFMText(QString::fromUtf8(c.text), 2), QString::fromUtf8(c.rest)) << c.text;
    }
}

TEST(CoverEditTarget, EditTableByCoverAndRow)
{
    struct Case {
        int report, row, info, second;
        bool capitals;
    };
    // An info or second of 0 means there is no such row; the capitals entries have neither.
    const Case cases[] = {
        {23, 3, 15, 0, false}, {23, 5, 17, 18, false}, {23, 7, 8, 0, false}, {15, 3, 10, 0, false},
        {15, 6, 17, 18, false}, {16, 5, 22, 23, false}, {16, 3, 20, 0, false}, {17, 2, 15, 0, false},
        {17, 4, 0, 0, true},   {3, 4, 0, 0, true},     {61, 4, 0, 0, true},   {17, 8, 8, 0, false},
    };
    for (const Case& c : cases) {
        const auto t = coverEditTarget(c.report, c.row);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(t) << c.report << " " << c.row;
        EXPECT_EQ(t->infoRow, c.info);
        EXPECT_EQ(t->secondRow, c.second);
        EXPECT_EQ(t->capitals, c.capitals);
    }
    // A row without an edit table, or a report that is no such cover, gives an empty result.
    EXPECT_FALSE(coverEditTarget(23, 2));
    EXPECT_FALSE(coverEditTarget(15, 5));
    EXPECT_FALSE(coverEditTarget(1, 3));
    EXPECT_FALSE(coverEditTarget(61, 5));
}
