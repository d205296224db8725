/*
 * Exercises the norm list functions on databases supplied by a shared fixture and checks the cell
 * texts, row heights, column widths and current row that result. The usual path is to fill a fresh
 * grid from the connection and then hand that grid to the function under test, since flags, marks,
 * filters and movement work on rows already there. Row 0 of the list is the heading, so norms
 * start at row 1 and a list without hits still has one row. Changes to the tables come before the
 * fill. The grid search is also tested alone, on a small grid built by hand.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "LookupTestSupport.h"
#include "editor/lookup/LocateInGrid.h"
#include "editor/lookup/NormBrowser.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"

using namespace lookup;
namespace C = lookup::DMColumns;

// A failed ASSERT_TRUE leaves only this function, so the calling test runs on and has to check for
// itself that the table can be loaded.
void lookuptest::NormSystemFixture::writeHelpTable(const grid::GridModel& help)
{
    QDir().mkpath(path(QStringLiteral("SysFile/HelpSM")));
    ASSERT_TRUE(grid::GridFile::save(help, path(QStringLiteral("SysFile/HelpSM/HJ_GC.GZ"))));
}

namespace {

using Fixture = lookuptest::NormSystemFixture;

// Starts below the heading and returns the first match, or -1. Several callers use the result as a
// row without testing it, so they rely on the code being in the list.
int rowOfCode(const grid::GridModel& list, const QString& code)
{
    for (int r = 1; r < list.rows(); ++r)
        if (list.text(r, C::Code) == code)
            return r;
    return -1;
}

TEST_F(Fixture, TheListHoldsEveryNormWithBaseAndRegionalPricesInBookOrder)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    // One row is the heading. Equality with the table's count shows that looking up prices neither
    // drops a norm nor lists it twice.
    EXPECT_EQ(list.rows() - 1, count(QStringLiteral("SELECT COUNT(*) FROM D_DM")));
    const int r = rowOfCode(list, QStringLiteral("1-1-1"));
    // An assertion, not an expectation, because r is used as a row below. The value 1 also pins
    // the start of the order: this code comes directly under the heading.
    ASSERT_EQ(r, 1);
    EXPECT_EQ(list.text(r, C::Name), QStringLiteral("人工挖一般土方 普通土"));
    // Prices are money: two decimals, as the sheet shows them (186.20, never 186.2).
    EXPECT_EQ(list.text(r, C::BasePrice), QStringLiteral("186.20"));
    EXPECT_EQ(list.text(r, C::CorePrice), QStringLiteral("289.10"));
    EXPECT_EQ(list.text(0, C::BasePrice), QStringLiteral("定额15(76)价"));
    EXPECT_EQ(list.text(0, C::CorePrice), QStringLiteral("济南市价"));
    EXPECT_EQ(list.text(r, C::Id), QStringLiteral("1"));
}

TEST_F(Fixture, ANormWithoutAPriceRowIsListedWithAnEmptyPrice)
{
    if (!ready())
        return;
    // Each delete takes one price from a different norm: norm 2 (1-1-2) loses the regional price,
    // norm 3 (1-1-3) the base price. An empty cell can then be traced to one table.
    conn.execute(QStringLiteral("DELETE FROM D_DMDJSD WHERE DMID=2"));
    conn.execute(QStringLiteral("DELETE FROM D_DMDJZ WHERE DMID=3"));
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    EXPECT_EQ(list.text(rowOfCode(list, QStringLiteral("1-1-2")), C::CorePrice), QString());
    // The other price of the same norm has to survive, so one missing price row must not blank
    // both columns.
    EXPECT_FALSE(list.text(rowOfCode(list, QStringLiteral("1-1-2")), C::BasePrice).isEmpty());
    EXPECT_EQ(list.text(rowOfCode(list, QStringLiteral("1-1-3")), C::BasePrice), QString());
}

TEST_F(Fixture, ANameFilterIsMatchedLiterallyAndAForeignSuffixIsRefused)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QStringLiteral("挖一般土方"));
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_GT(list.rows(), 1);
    for (int r = 1; r < list.rows(); ++r)
        EXPECT_TRUE(list.text(r, C::Name).contains(QStringLiteral("挖一般土方")));
    // Pasted into a LIKE pattern, the leading % alone would match every name. Taken as plain
    // characters the text occurs in no name, so only the heading row is left.
    FillNormList(list, conn, in, QStringLiteral("%' OR '1'='1"));
    EXPECT_EQ(list.rows(), 1);
    NormBrowserInputs bad = in;
    bad.djCoreCode = QStringLiteral("SD; DROP TABLE D_DM");
    // A suffix that isn't accepted ends the fill with an exception, not with an empty list. The
    // count afterwards confirms that D_DM still has its rows.
    EXPECT_ANY_THROW(FillNormList(list, conn, bad, QString()));
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM D_DM")), 0);
}

TEST_F(Fixture, TheRegionColumnIsHiddenWhenTheRegionIsTheBaseSet)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    ResizeNormList(list, in, 9000);
    EXPECT_EQ(list.colWidth(C::CorePrice), 1000);
    // The name column takes what the others leave: 9000 - 1000 - 4400 = 3600. When the regional
    // column disappears its 1000 goes to the name, giving 4600.
    EXPECT_EQ(list.colWidth(C::Name), 9000 - 1000 - 4400);
    NormBrowserInputs same = in;
    // Equal codes are what make the region count as the base set. The change is made on a copy,
    // and the same grid is resized again, so the earlier width of 1000 must be taken back.
    same.coreCode = same.baseCore;
    ResizeNormList(list, same, 9000);
    EXPECT_EQ(list.colWidth(C::CorePrice), 0);
    EXPECT_TRUE(list.isColHidden(C::CorePrice));
    EXPECT_EQ(list.colWidth(C::Name), 9000 - 4400);
}

TEST_F(Fixture, HelpFlagsComeFromAShortTableOnlyForTheNormsInsideIt)
{
    if (!ready())
        return;
    grid::GridModel help;
    help.setCols(10);
    // The row number in the help table is the norm ID. Norm 3 (1-1-3) therefore lies just past the
    // end, and its flags must stay empty without a read outside the table.
    help.setRows(3);  // rows 0..2: norm IDs 1 and 2 only
    // Column 2 feeds the errata flag and column 4 the supplement flag. The list shows "1" for a
    // filled cell, not the text itself.
    help.setText(1, 2, QStringLiteral("勘误一"));
    help.setText(2, 4, QStringLiteral("补充二"));
    writeHelpTable(help);
    grid::GridModel loaded;
    ASSERT_TRUE(LoadNormHelpTable(dir.path(), QStringLiteral("HJ"), loaded));
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    ApplyHelpFlags(list, &loaded);
    struct Case {
        const char* code;
        const char* errata;
        const char* supplement;
    };
    for (const Case& c : {Case{"1-1-1", "1", ""}, Case{"1-1-2", "", "1"}, Case{"1-1-3", "", ""}}) {
        const int r = rowOfCode(list, QString::fromLatin1(c.code));
        EXPECT_EQ(list.text(r, C::Errata), QString::fromLatin1(c.errata)) << c.code;
        EXPECT_EQ(list.text(r, C::Supplement), QString::fromLatin1(c.supplement)) << c.code;
    }
}

TEST_F(Fixture, WithoutAHelpTableOrWithAForeignPrefixTheFlagsStayEmpty)
{
    if (!ready())
        return;
    grid::GridModel help;
    // "HJ" has the same form as the prefix that loads in the test above, but no table was written
    // here. The other codes are empty or hold characters such as a slash or a blank.
    for (const char* code : {"", "HJ", "../HJ", "H J"})
        EXPECT_FALSE(LoadNormHelpTable(dir.path(), QString::fromLatin1(code), help)) << code;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    // A flag is planted first, so the call with a null table has to clear old flags; merely doing
    // nothing would fail.
    list.setText(1, C::Errata, QStringLiteral("1"));
    ApplyHelpFlags(list, nullptr);
    for (int r = 1; r < list.rows(); ++r)
        ASSERT_TRUE(list.text(r, C::Errata).isEmpty() && list.text(r, C::Supplement).isEmpty());
}

TEST_F(Fixture, MarkedNormsAreCalledInListOrderHiddenOnesToo)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    // The heading row can't be marked.
    EXPECT_FALSE(ToggleMark(list, 0));
    // Marked out of order on purpose: the codes must come back as rows 2, 5, 9, which shows that
    // the list decides the order and not the sequence of marking.
    for (int r : {5, 2, 9})
        ASSERT_TRUE(ToggleMark(list, r));
    ASSERT_TRUE(ApplyViewFilter(list, QStringLiteral("show_HS")));
    // Height 0 is how a row is hidden. Setting it by hand guarantees a hidden marked row whatever
    // the filter left visible.
    list.setRowHeight(2, 0);
    EXPECT_EQ(MarkedCodes(list), (QStringList{list.text(2, C::Code), list.text(5, C::Code), list.text(9, C::Code)}));
    // A second toggle takes the mark off again, leaving rows 2 and 9.
    ToggleMark(list, 5);
    EXPECT_EQ(MarkedCodes(list).size(), 2);
    ClearMarks(list);
    EXPECT_TRUE(MarkedCodes(list).isEmpty());
}

TEST_F(Fixture, TheViewFilterShowsEachKindOfNorm)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    // The flags are planted directly instead of through a help table, so each of the two views has
    // exactly one known row to show.
    list.setText(3, C::Errata, QStringLiteral("1"));
    list.setText(4, C::Supplement, QStringLiteral("1"));
    const auto shownRows = [&] {
        std::vector<int> rows;
        for (int r = 1; r < list.rows(); ++r)
            if (list.rowHeight(r) > 0)
                rows.push_back(r);
        return rows;
    };
    ASSERT_TRUE(ApplyViewFilter(list, QStringLiteral("show_KW")));
    EXPECT_EQ(shownRows(), std::vector<int>{3});
    // Filtering must not hide the heading, although it carries no flag.
    EXPECT_EQ(list.rowHeight(0), kRowHeight);
    ApplyViewFilter(list, QStringLiteral("show_BC"));
    EXPECT_EQ(shownRows(), std::vector<int>{4});
    ApplyViewFilter(list, QStringLiteral("show_DE"));
    const size_t base = shownRows().size();
    ApplyViewFilter(list, QStringLiteral("show_HS"));
    // The two views split the list: each norm falls into one of them, so their counts add up to
    // all norms.
    EXPECT_EQ(base + shownRows().size(), size_t(list.rows() - 1));
    ApplyViewFilter(list, QStringLiteral("show_DEHS"));
    EXPECT_EQ(shownRows().size(), size_t(list.rows() - 1));
    EXPECT_FALSE(ApplyViewFilter(list, QStringLiteral("DE_Call")));
}

TEST_F(Fixture, UpAndDownStopAtTheEnds)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    list.setCurrentCell(1, 1);
    // -1 reports that no move took place, and the current row stays. Row 1 is the top because row
    // 0 is the heading.
    EXPECT_EQ(MoveCurrentNorm(list, -1), -1);
    EXPECT_EQ(list.row(), 1);
    EXPECT_EQ(MoveCurrentNorm(list, 1), 2);
    list.setCurrentCell(list.rows() - 1, 1);
    EXPECT_EQ(MoveCurrentNorm(list, 1), -1);
    // The refused step down left the last row current, so one step up lands on rows() - 2.
    EXPECT_EQ(MoveCurrentNorm(list, -1), list.rows() - 2);
}

TEST_F(Fixture, TheChapterTreeLocatesTheFirstNormOfAChapter)
{
    if (!ready())
        return;
    grid::GridModel tree;
    FillChapterTree(tree, conn);
    // Unlike the norm list, the tree has no heading row: its row count equals the table's, and row
    // 0 is already a chapter.
    EXPECT_EQ(tree.rows(), count(QStringLiteral("SELECT COUNT(*) FROM D_DMSY")));
    EXPECT_EQ(tree.outlineLevel(0), 0);
    EXPECT_EQ(tree.cellBackColor(0, 3), QColor(228, 237, 237));
    EXPECT_EQ(tree.outlineLevel(1), 1);
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    // Parked away from the expected hit, so that a later check of the current row can tell a move
    // from no move.
    list.setCurrentCell(7, 1);
    int chapter = -1;
    for (int r = 0; r < tree.rows(); ++r)
        if (tree.text(r, 5) == QStringLiteral("1101"))
            chapter = r;
    ASSERT_GE(chapter, 0);
    EXPECT_EQ(LocateChapter(list, tree, chapter), 1);
    // Column 5 is what the lookup goes by. With a value that leads to no norm, the same chapter
    // gives -1 and the list stays on row 7.
    tree.setText(chapter, 5, QStringLiteral("999999"));
    list.setCurrentCell(7, 1);
    EXPECT_EQ(LocateChapter(list, tree, chapter), -1);
    EXPECT_EQ(list.row(), 7);
}

TEST(LocateInGrid, MatchesByPrefixOrAnywhereIgnoringBlanksInTheCellOnly)
{
    grid::GridModel g;
    g.setCols(2);
    g.setRows(5);
    g.setFixedRows(1);
    const QStringList texts = {QString(), QStringLiteral("A 12"), QStringLiteral("C 20"), QStringLiteral("312"),
                               QStringLiteral("c20")};
    for (int r = 0; r < 5; ++r)
        g.setText(r, 1, texts[r]);
    struct Case {
        const char* text;
        int mode;
        int first;
        int expected;
    };
    // Mode 2 compares from the start of the cell, mode 1 anywhere in it. Blanks are dropped from
    // the cell only: "C20" finds "C 20" in row 2, while a typed "C 20" finds nothing. Case counts,
    // so "c2" skips row 2 and hits "c20" in row 4. Searching "12" from row 2 passes over "A 12"
    // and reaches "312" in row 3. Empty text finds nothing.
    for (const Case& c : {Case{"12", 2, 1, -1}, Case{"12", 1, 1, 1}, Case{"C20", 2, 1, 2}, Case{"C 20", 2, 1, -1},
                          Case{"c2", 2, 1, 4}, Case{"12", 1, 2, 3}, Case{"", 1, 1, -1}, Case{"A", 2, 1, 1}}) {
        // A hit moves the current row, so it is reset for each case; a miss must leave it at 1.
        g.setCurrentCell(1, 0);
        EXPECT_EQ(modForDE::LocateInGrid(QString::fromLatin1(c.text), g, 1, c.mode, c.first, 99), c.expected)
            << c.text << " mode " << c.mode;
        EXPECT_EQ(g.row(), c.expected > 0 ? c.expected : 1) << c.text;
    }
}

TEST_F(Fixture, TypingACodePrefixLocatesAndAnUnknownCodeMovesNothing)
{
    if (!ready())
        return;
    grid::GridModel list;
    FillNormList(list, conn, in, QString());
    list.setCurrentCell(3, 1);
    EXPECT_EQ(LocateCodePrefix(list, QStringLiteral("9-9-9")), -1);
    EXPECT_EQ(list.row(), 3);
    // The hit lies above current row 3, so the search isn't limited to the rows that follow the
    // current one.
    const int r = LocateCodePrefix(list, QStringLiteral("1-1-1"));
    EXPECT_EQ(r, 1);
}

}  // namespace
