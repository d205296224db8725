/*
 * Checks how the top-level nodes of the project tree are sorted by one column. A small grid is
 * built from a list of nodes, sorted either directly with a given flag or through a click on a
 * caption, and read back as names from top to bottom. The flag chooses the direction, the column
 * chooses whether values compare as text, dates or numbers, and a click uses the flag stored on
 * the column and then flips it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeSort.h"
#include "storage/modMDI.h"

namespace Col = PrjTreeColumns;
using PrjTree::SortKind;

namespace {

// A tree of top-level nodes named by column 0; each project gets one child row ("<name>.kid")
// so that the tests see subtrees move with their node.
struct Node {
    QString name;
    QString value;   // the text in the sorted column
    // False makes a unit work at the top level: level "3", outline 0 and no child row.
    bool project = true;
};

// Appends the nodes below the caption row, which the grid already has after InitPrjIndexGrid, so
// the first node is row 1. A project's child follows directly at outline level 1, which is what
// makes it part of that node's subtree.
grid::GridModel treeOf(const std::vector<Node>& nodes, int col)
{
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    for (const Node& n : nodes) {
        int r = g.rows();
        g.setRows(r + 1);
        g.setNode(r, true);
        g.setOutlineLevel(r, 0);
        g.setText(r, Col::Name, n.name);
        g.setText(r, Col::Level, n.project ? QStringLiteral("1") : QStringLiteral("3"));
        // With the name column as the sorted one the node's value is not used; writing it would
        // overwrite the name.
        if (col != Col::Name)
            g.setText(r, col, n.value);
        if (n.project) {
            r = g.rows();
            g.setRows(r + 1);
            g.setNode(r, true);
            g.setOutlineLevel(r, 1);
            g.setText(r, Col::Name, n.name + QStringLiteral(".kid"));
            g.setText(r, Col::Level, QStringLiteral("3"));
        }
    }
    return g;
}

// Includes the child rows, so it shows whether subtrees stayed whole; topNames leaves them out.
QStringList names(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, Col::Name);
    return out;
}

QStringList topNames(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        if (g.outlineLevel(r) == 0)
            out << g.text(r, Col::Name);
    return out;
}

struct SortCase {
    const char* what;
    int col;
    // -1 and 0 give opposite directions, but the direction depends on the kind: -1 puts the
    // largest number or latest date first, yet runs texts upwards.
    int flag;
    std::vector<Node> nodes;
    QStringList expected;  // top-level names, top to bottom
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.what; }

class SortRules : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortRules, TopLevelOrder)
{
    const SortCase& c = GetParam();
    grid::GridModel g = treeOf(c.nodes, c.col);
    PrjTree::SortTopNodes(g, c.col, c.flag, PrjTree::SortKindOfColumn(c.col));
    EXPECT_EQ(topNames(g), c.expected) << c.what;
}

// Equal values come out in reverse order under both flags, so a stable sort would break these
// cases. Dates that do not read tie as earliest: with flag -1, b leads and then c stands before a.
// Numbers are read from the start of the text, so "99.9元" is 99.9, and 1200.50 beats 980 although
// it would lose as text. In the preparer case p and q tie and swap, and u, the only one with a
// text, ends up last.
INSTANTIATE_TEST_SUITE_P(
    ByKindAndFlag, SortRules,
    ::testing::Values(
        SortCase{"dates, flag -1: latest first", Col::Created, -1,
                 {{"a", "2016-01-02"}, {"b", "2017-05-01"}, {"c", "2015-12-31"}}, {"b", "a", "c"}},
        SortCase{"dates, flag 0: earliest first", Col::Created, 0,
                 {{"a", "2016-01-02"}, {"b", "2017-05-01"}, {"c", "2015-12-31"}}, {"c", "a", "b"}},
        SortCase{"numbers, flag -1: largest first; 1200.50 above 980", Col::Cost, -1,
                 {{"a", "980"}, {"b", "1200.50"}, {"c", "99.9元"}}, {"b", "a", "c"}},
        SortCase{"numbers, flag 0: smallest first; text without a number is 0", Col::Cost, 0,
                 {{"a", "980"}, {"b", "  12"}, {"c", "待定"}}, {"c", "b", "a"}},
        SortCase{"texts, flag -1: ascending by code, capitals first", Col::Name, -1,
                 {{"b", ""}, {"a", ""}, {"B", ""}, {"工程", ""}}, {"B", "a", "b", "工程"}},
        SortCase{"texts, flag 0: descending", Col::Name, 0,
                 {{"b", ""}, {"a", ""}, {"B", ""}}, {"b", "a", "B"}},
        SortCase{"equal dates reverse their order (flag -1)", Col::Modified, -1,
                 {{"a", "2016-01-02"}, {"b", "2016-01-02"}, {"c", "2016-01-02"}}, {"c", "b", "a"}},
        SortCase{"equal dates reverse their order (flag 0)", Col::Modified, 0,
                 {{"a", "2016-01-02"}, {"b", "2016-01-02"}}, {"b", "a"}},
        SortCase{"a date that does not read counts as the earliest", Col::Created, -1,
                 {{"a", ""}, {"b", "2001-01-01"}, {"c", "昨天"}}, {"b", "c", "a"}},
        SortCase{"a root unit work is compared with the projects' totals", Col::Cost, -1,
                 {{"p", "100"}, {"u", "150", false}, {"q", "50"}}, {"u", "p", "q"}},
        SortCase{"preparer: projects tie, unit works get ordered among them", Col::Preparer, -1,
                 {{"p", ""}, {"u", "王", false}, {"q", ""}}, {"q", "p", "u"}}));

TEST(SortTopNodes, SubtreesMoveWithTheirNodeAndKeepTheirOrder)
{
    grid::GridModel g = treeOf({{"a", "1"}, {"b", "3"}, {"c", "2"}}, Col::Cost);
    PrjTree::SortTopNodes(g, Col::Cost, -1, SortKind::Number);
    EXPECT_EQ(names(g), (QStringList{"b", "b.kid", "c", "c.kid", "a", "a.kid"}));
    // The child kept its outline level on the way to row 2; with level 0 it would have become a
    // node of its own.
    EXPECT_EQ(g.outlineLevel(2), 1);
}

TEST(SortTopNodes, ASingleNodeStaysAndAnEmptyTreeOnlyTogglesTheFlag)
{
    grid::GridModel g = treeOf({{"only", "1"}}, Col::Cost);
    PrjTree::SortTopNodes(g, Col::Cost, 0, SortKind::Number);
    EXPECT_EQ(names(g), (QStringList{"only", "only.kid"}));

    // Only the caption row exists. The flag still goes from 0 to 1, so the next click on this
    // column sorts in the other direction.
    grid::GridModel empty = treeOf({}, Col::Name);
    PrjTree::SortTopNodes(empty, Col::Name, 0, SortKind::Text);
    EXPECT_EQ(empty.rows(), 1);
    EXPECT_EQ(PrjTree::SortFlag(empty, Col::Name), 1);
}

TEST(SortByHeader, SuccessiveClicksAlternateFromTheColumnsFlag)
{
    grid::GridModel g = treeOf({{"a", "2016-01-02"}, {"b", "2017-05-01"}, {"c", "2015-12-31"}}, Col::Created);
    EXPECT_TRUE(PrjTree::SortByHeader(g, Col::Created, 0));
    EXPECT_EQ(topNames(g), (QStringList{"c", "a", "b"}));  // flag 0: earliest first
    EXPECT_EQ(PrjTree::SortFlag(g, Col::Created), 1);
    // The flag stored on the column is now 1, which sorts as -1 does in the direct calls: latest
    // first. After that it returns to 0.
    EXPECT_TRUE(PrjTree::SortByHeader(g, Col::Created, 0));
    EXPECT_EQ(topNames(g), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(PrjTree::SortFlag(g, Col::Created), 0);

    grid::GridModel n = treeOf({{"b", ""}, {"c", ""}, {"a", ""}}, Col::Name);
    // Names start from flag 0 like the other columns, and for texts that means descending, so a to
    // z takes a second click.
    PrjTree::SortByHeader(n, Col::Name, 0);
    EXPECT_EQ(topNames(n), (QStringList{"c", "b", "a"}));  // first click on a name: descending
    PrjTree::SortByHeader(n, Col::Name, 0);
    EXPECT_EQ(topNames(n), (QStringList{"a", "b", "c"}));
    // Each column has its own flag.
    EXPECT_EQ(PrjTree::SortFlag(n, Col::Created), 0);
}

TEST(SortByHeader, OtherColumnsSortNothingButTheTreeIsSaved)
{
    grid::GridModel g = treeOf({{"b", ""}, {"a", ""}}, Col::Name);
    const grid::GridModel before = g;
    // The result tells whether the click fell on the captions, not whether rows moved: column 3
    // has no sort order, and the call still returns true with the grid unchanged.
    EXPECT_TRUE(PrjTree::SortByHeader(g, 3, 0));
    EXPECT_TRUE(g == before);
    EXPECT_FALSE(PrjTree::SortByHeader(g, Col::Name, 2));  // the pointer was not on the captions
    EXPECT_TRUE(g == before);

    g.setColData(Col::Name, 7);  // a flag that is neither 0 nor 1 sorts nothing
    // Taken after the flag is set, so the comparison shows only what the click does.
    const grid::GridModel odd = g;
    EXPECT_TRUE(PrjTree::SortByHeader(g, Col::Name, 0));
    EXPECT_TRUE(g == odd);
}

TEST(SortByHeader, TheKindsOfTheColumns)
{
    EXPECT_EQ(PrjTree::SortKindOfColumn(0), SortKind::Text);
    EXPECT_EQ(PrjTree::SortKindOfColumn(11), SortKind::Text);
    EXPECT_EQ(PrjTree::SortKindOfColumn(15), SortKind::Text);
    EXPECT_EQ(PrjTree::SortKindOfColumn(27), SortKind::Text);
    EXPECT_EQ(PrjTree::SortKindOfColumn(7), SortKind::Date);
    EXPECT_EQ(PrjTree::SortKindOfColumn(8), SortKind::Date);
    EXPECT_EQ(PrjTree::SortKindOfColumn(9), SortKind::Number);
    EXPECT_EQ(PrjTree::SortKindOfColumn(33), SortKind::Number);
    // A column outside the three kinds gives None; SortByHeader relies on such a kind to leave the
    // rows alone.
    EXPECT_EQ(PrjTree::SortKindOfColumn(5), SortKind::None);
}

}  // namespace
