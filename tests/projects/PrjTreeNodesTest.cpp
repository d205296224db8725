#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeNodes.h"
#include "storage/modMDI.h"

namespace Col = PrjTreeColumns;

namespace {

// Rows: 1 xABy (project), 2 土建 (single works), 3 u1, 4 u2, 5 安装 (single works), 6 u3,
// 7 own (a project's own unit work), 8 Q (project), 9 土建 (single works), 10 q1, 11 root (unit work).
grid::GridModel sampleTree()
{
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    const struct {
        const char16_t* name;
        const char* level;
        int outline;
    } rows[] = {
        {u"xABy", "1", 0}, {u"土建", "2", 1}, {u"u1", "3", 2}, {u"u2", "3", 2}, {u"安装", "2", 1}, {u"u3", "3", 2},
        {u"own", "3", 1},  {u"Q", "1", 0},    {u"土建", "2", 1}, {u"q1", "3", 2}, {u"root", "3", 0},
    };
    for (const auto& r : rows) {
        const int row = g.rows();
        g.setRows(row + 1);
        g.setNode(row, true);
        g.setOutlineLevel(row, r.outline);
        g.setText(row, Col::Name, QString::fromUtf16(r.name));
        g.setText(row, Col::Level, QLatin1String(r.level));
        if (QLatin1String(r.level) != QLatin1String("3"))
            g.setCollapsed(row, true);
    }
    return g;
}

TEST(FindPro, MatchesIgnoreCaseAndBlanksAndGoRoundFromTheTop)
{
    grid::GridModel g = sampleTree();
    int last = 0;
    auto found = PrjTree::FindNextRow(g, QStringLiteral("  ab "), last);
    EXPECT_EQ(found.row, 1);
    EXPECT_TRUE(found.message.isEmpty());
    // Only one row matches: the next find says so and keeps it.
    found = PrjTree::FindNextRow(g, QStringLiteral("ab"), last);
    EXPECT_EQ(found.row, 1);
    EXPECT_EQ(found.message, PrjTree::kOnlyOneMatch);
    EXPECT_EQ(last, 1);

    // Two matches alternate without a box.
    last = 0;
    EXPECT_EQ(PrjTree::FindNextRow(g, QStringLiteral("土建"), last).row, 2);
    EXPECT_EQ(PrjTree::FindNextRow(g, QStringLiteral("土建"), last).row, 9);
    found = PrjTree::FindNextRow(g, QStringLiteral("土建"), last);
    EXPECT_EQ(found.row, 2);
    EXPECT_TRUE(found.message.isEmpty());

    // No match: the message, and the last row found stays.
    found = PrjTree::FindNextRow(g, QStringLiteral("没有"), last);
    EXPECT_EQ(found.row, 0);
    EXPECT_EQ(found.message, PrjTree::kNoMatch);
    EXPECT_EQ(last, 2);

    // Blanks only: every row matches in turn.
    last = 4;
    EXPECT_EQ(PrjTree::FindNextRow(g, QStringLiteral("   "), last).row, 5);
}

TEST(FindPro, ALastRowBeyondAShorterTreeFindsNothingForAMissingText)
{
    grid::GridModel g = sampleTree();
    int last = 40;
    EXPECT_EQ(PrjTree::FindNextRow(g, QStringLiteral("zz"), last).message, PrjTree::kNoMatch);
    EXPECT_EQ(PrjTree::FindNextRow(g, QStringLiteral("q1"), last).row, 10);
}

TEST(FindPro, ShowingARowExpandsItsParentOnly)
{
    grid::GridModel g = sampleTree();
    PrjTree::ShowTreeRow(g, 3);
    EXPECT_FALSE(g.isCollapsed(2));
    EXPECT_TRUE(g.isCollapsed(1));
    EXPECT_EQ(g.row(), 3);
}

TEST(ExpandCollapse, LevelByLevel)
{
    grid::GridModel g = sampleTree();
    const auto collapsed = [&g](std::initializer_list<int> rows) {
        for (int r : rows)
            if (!g.isCollapsed(r))
                return false;
        return true;
    };
    PrjTree::ExpandNodes(g);  // projects open, single works stay closed
    EXPECT_FALSE(g.isCollapsed(1));
    EXPECT_FALSE(g.isCollapsed(8));
    EXPECT_TRUE(collapsed({2, 5, 9}));
    PrjTree::ExpandNodes(g);  // then everything
    EXPECT_FALSE(g.isCollapsed(2) || g.isCollapsed(5) || g.isCollapsed(9));
    PrjTree::CollapseNodes(g);  // single works close
    EXPECT_TRUE(collapsed({2, 5, 9}));
    EXPECT_FALSE(g.isCollapsed(1));
    PrjTree::CollapseNodes(g);  // then the projects
    EXPECT_TRUE(collapsed({1, 2, 5, 8, 9}));
}

TEST(ExpandCollapse, CollapseDoesNothingWithoutSingleWorks)
{
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    g.setRows(3);
    for (int r : {1, 2}) {
        g.setNode(r, true);
        g.setOutlineLevel(r, r - 1);
        g.setText(r, Col::Level, r == 1 ? QStringLiteral("1") : QStringLiteral("3"));
    }
    PrjTree::CollapseNodes(g);
    EXPECT_FALSE(g.isCollapsed(1));
}

TEST(ToggleNodeExpand, OpensAProjectWithItsSingleWorksAndClosesOnlyTheNodeItself)
{
    grid::GridModel g = sampleTree();
    PrjTree::ToggleNodeExpand(g, 1);
    EXPECT_FALSE(g.isCollapsed(1));
    EXPECT_FALSE(g.isCollapsed(2));
    EXPECT_FALSE(g.isCollapsed(5));

    PrjTree::ToggleNodeExpand(g, 5);  // an expanded single works closes
    EXPECT_TRUE(g.isCollapsed(5));
    PrjTree::ToggleNodeExpand(g, 1);  // the project closes; its closed single works open for later
    EXPECT_TRUE(g.isCollapsed(1));
    EXPECT_FALSE(g.isCollapsed(5));

    grid::GridModel lone = sampleTree();
    const grid::GridModel before = lone;
    PrjTree::ToggleNodeExpand(lone, 11);  // no children: nothing
    EXPECT_TRUE(lone == before);
}

TEST(NodeTools, FollowTheLevelOfTheNewRow)
{
    grid::GridModel g = sampleTree();
    const auto at = [&](int oldRow, int newRow) { return PrjTree::NodeToolsFor(g, oldRow, newRow); };
    ASSERT_TRUE(at(0, 1).has_value());
    EXPECT_TRUE(at(0, 1)->xmNode && at(0, 1)->dxNode && at(0, 1)->dwNode);
    EXPECT_FALSE(at(1, 2)->xmNode);
    EXPECT_TRUE(at(1, 2)->dxNode);
    EXPECT_FALSE(at(1, 3)->xmNode || at(1, 3)->dxNode);
    EXPECT_TRUE(at(1, 3)->dwNode);
    EXPECT_FALSE(at(3, 3).has_value());   // another column of the same row
    EXPECT_FALSE(at(3, 0).has_value());   // the caption row
    EXPECT_FALSE(at(3, 40).has_value());  // no such row
}

TEST(NodeNames, ProjectsAllSingleWorksAndUnitWorksOnce)
{
    grid::GridModel g = sampleTree();
    EXPECT_EQ(PrjTree::TreeNames(g, 1, false), (QStringList{"xABy", "Q"}));
    EXPECT_EQ(PrjTree::TreeNames(g, 2, true), (QStringList{"土建", "安装"}));
    EXPECT_EQ(PrjTree::TreeNames(g, 3, true), (QStringList{"u1", "u2", "u3", "own", "q1", "root"}));
}

}  // namespace
