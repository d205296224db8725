/*
 * Builds fee trees from the region table and from files in a user folder, then checks ids, parents
 * and paths. The fixture tests share mainConn and userFolder() and read the result of
 * BuildFeeTree. The plain tests need no database: they check the choice of region table, user file
 * names, and adding and removing nodes.
 */
#include "FeeFileTestSupport.h"

#include "editor/fees/FeeRegionTree.h"

using namespace feefiletest;

namespace {

class FeeRegionTreeTest : public FeeFileFixture {
protected:
    void regions(const std::vector<std::pair<const char*, const char*>>& codes)
    {
        mainConn.execute(QStringLiteral("DELETE FROM S_DQ"));
        for (const auto& [code, order] : codes)
            mainConn.execute(QStringLiteral("INSERT INTO S_DQ (CoreCode, CoreName, OrderCodeTX) VALUES (?, ?, ?)"),
                             {QString::fromUtf8(code), QStringLiteral("地区") + QString::fromUtf8(code), QString::fromUtf8(order)});
    }
    QStringList shape(const fees::FeeTree& tree)
    {
        QStringList out;
        for (const auto& n : tree.nodes)
            out << n.id + QLatin1Char('<') + n.parentId;
        return out;
    }
};

TEST_F(FeeRegionTreeTest, RegionsNestByTheLengthOfTheirOrderCode)
{
    regions({{"R1", "1"}, {"R11", "11"}, {"R111", "111"}, {"R12", "12"}, {"R1234", "1234"}, {"R2", "2"}});
    const fees::FeeTree tree = fees::BuildFeeTree(mainConn, QStringLiteral("S_DQ"), userFolder());
    EXPECT_TRUE(tree.ok);
    // The length of the order code sets the level: R12, with two characters, goes back under R1,
    // and R1234, with four, hangs directly under R12 although no three-character region stands
    // between them. UserFY follows the regions as a root.
    EXPECT_EQ(shape(tree), (QStringList{"R1<", "R11<R1", "R111<R11", "R12<R1", "R1234<R12", "R2<", "UserFY<"}));
    EXPECT_EQ(tree.fullPath(4), QStringLiteral("地区R1\\地区R12\\地区R1234"));
}

TEST_F(FeeRegionTreeTest, AThirdLevelRegionBeforeAnySecondLevelOneStopsTheTree)
{
    regions({{"R1", "1"}, {"R111", "111"}, {"R2", "2"}});
    const fees::FeeTree tree = fees::BuildFeeTree(mainConn, QStringLiteral("S_DQ"), userFolder());
    EXPECT_FALSE(tree.ok);
    // R1 was added before the stop and stays; R2 and the user root are not reached.
    EXPECT_EQ(shape(tree), QStringList{"R1<"});
}

TEST_F(FeeRegionTreeTest, UserFilesHangUnderTheUserRootAndOneNamedLikeARegionStandsBesideIt)
{
    QDir().mkpath(userFolder());
    for (const char* name : {"Z8.fy", "我的.FY", "a.b.fy", "note.txt"})
        QFile(QDir(userFolder()).filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    // Z8 must already be a region in the fixture's table, as this test inserts none.
    const fees::FeeTree tree = fees::BuildFeeTree(mainConn, QStringLiteral("S_DQ"), userFolder());
    ASSERT_TRUE(tree.ok);
    QStringList users;
    for (const auto& n : tree.nodes)
        if (n.userFile())
            users << n.code;
    // The suffix matches in either case and is cut once, so a.b.fy gives a.b; note.txt is skipped.
    // Z8 after a.b shows an order that ignores case.
    EXPECT_EQ(users, (QStringList{"a.b", "Z8", "我的"}));
    const int region = tree.indexOfId(QStringLiteral("Z8"));
    const int file = tree.indexOfId(QStringLiteral("UserFY\\Z8"));
    ASSERT_GE(region, 0);
    ASSERT_GE(file, 0);
    EXPECT_EQ(tree.indexOfCode(QStringLiteral("Z8")), region);  // the region is found first
    EXPECT_EQ(tree.fullPath(file), QStringLiteral("用户费用\\Z8"));
}

TEST_F(FeeRegionTreeTest, ADatabaseErrorStopsTheTree)
{
    const fees::FeeTree tree = fees::BuildFeeTree(mainConn, QStringLiteral("S_NONE"), userFolder());
    EXPECT_FALSE(tree.ok);
    EXPECT_TRUE(tree.nodes.empty());
}

TEST(FeeRegionTable, NormSystemsChooseTheirRegionTable)
{
    for (long kind : {1, 3, 5, 8, 9, 11, 13, 15})
        EXPECT_EQ(fees::RegionTableName(1, kind), QStringLiteral("S_DQ")) << kind;
    for (long kind : {2, 4, 6, 7, 10, 12, 14, 16})
        EXPECT_EQ(fees::RegionTableName(1, kind), QStringLiteral("S_TDQ")) << kind;
    EXPECT_EQ(fees::RegionTableName(2, 2), QStringLiteral("S_DQ"));
}

TEST(FeeRegionNames, ANameThatIsNotAPlainFileNameIsRefused)
{
    // The function returns an empty string for an accepted name. A single dot inside a name is
    // fine, two in a row are not.
    for (const char* bad : {"a/b", "a\\b", "..", "../x", "a..b", ".", "a\tb", "x\ny"})
        EXPECT_FALSE(fees::CheckUserFeeName(QString::fromUtf8(bad)).isEmpty()) << bad;
    for (const char* good : {"我的费用", "a.b", "Z8", "2024 费用"})
        EXPECT_TRUE(fees::CheckUserFeeName(QString::fromUtf8(good)).isEmpty()) << good;
}

TEST(FeeRegionTreeNodes, RemovingANodeRemovesItsChildren)
{
    fees::FeeTree tree;
    ASSERT_TRUE(tree.add({"A", "A", "a", {}}));
    ASSERT_TRUE(tree.add({"B", "B", "b", "A"}));
    ASSERT_TRUE(tree.add({"C", "C", "c", "B"}));
    ASSERT_TRUE(tree.add({"D", "D", "d", {}}));
    // A second node with the same id and a node whose parent is absent are both refused.
    EXPECT_FALSE(tree.add({"D", "D", "d", {}}));
    EXPECT_FALSE(tree.add({"E", "E", "e", "X"}));
    // The argument is an index: B at 1 goes and takes its child C along, so D moves from index 3
    // to 1.
    tree.remove(1);
    ASSERT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.nodes[1].id, QStringLiteral("D"));
}

}  // namespace
