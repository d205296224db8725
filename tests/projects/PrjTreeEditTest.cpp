#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"
#include "storage/modMDI.h"

#include <QDate>

namespace Col = PrjTreeColumns;

namespace {

const QString kRoot = QStringLiteral("/r");

struct Row {
    const char16_t* name;
    int level;
    int outline;
};

// A tree grid with the given rows; each row's path is its parent's path (the root at the top
// level) and its name, with ".ZQWJ" for unit works.
grid::GridModel treeOf(std::initializer_list<Row> rows)
{
    grid::GridModel g;
    modMDI::InitPrjIndexGrid(g);
    QStringList pathAtOutline;
    for (const Row& r : rows) {
        const int row = g.rows();
        g.setRows(row + 1);
        g.setNode(row, true);
        g.setOutlineLevel(row, r.outline);
        const QString name = QString::fromUtf16(r.name);
        g.setText(row, Col::Name, name);
        g.setText(row, Col::Level, QString::number(r.level));
        const QString parent = r.outline == 0 ? kRoot : pathAtOutline.value(r.outline - 1);
        const QString path = parent + QLatin1Char('/') + name + (r.level == 3 ? QStringLiteral(".ZQWJ") : QString());
        g.setText(row, Col::Path, path);
        while (pathAtOutline.size() <= r.outline)
            pathAtOutline << QString();
        pathAtOutline[r.outline] = path;
    }
    return g;
}

int rowNamed(const grid::GridModel& g, const QString& name)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, Col::Name) == name)
            return r;
    return -1;
}

QStringList shape(const grid::GridModel& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << QStringLiteral("%1:%2").arg(g.text(r, Col::Name)).arg(g.outlineLevel(r));
    return out;
}

TEST(TreeNames, DefaultNamesTakeTheFirstFreeNumberAmongSiblingsOfTheirLevel)
{
    // 1 新项目 (project), 2 新单项工程1, 3 新项目 (a unit work inside it), 4 Q, 5 新单项工程, 6 新项目 (top unit work)
    const grid::GridModel g = treeOf({{u"新项目", 1, 0}, {u"新单项工程1", 2, 1}, {u"新项目", 3, 2}, {u"Q", 1, 0},
                                      {u"新单项工程", 2, 1}, {u"新项目", 3, 0}});
    const struct {
        const char16_t* name;
        int parent;
        int level;
        const char16_t* expected;
    } cases[] = {
        {u"新项目", 0, 1, u"新项目1"},            // taken by a project at the top level
        {u"新单项工程", 1, 2, u"新单项工程"},     // only the numbered one is there
        {u"新单项工程", 4, 2, u"新单项工程1"},    // taken in Q
        {u"新项目", 1, 2, u"新项目"},             // a unit work of that name is another level
        {u"新单位工程", 2, 3, u"新单位工程"},
        {u"新项目", 2, 3, u"新项目1"},            // the unit work in the single works
        {u"新项目", 0, 3, u"新项目1"},            // the top-level unit work
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrjTree::FreeNodeName(g, QString::fromUtf16(c.name), c.parent, c.level),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString() << " in " << c.parent;

    // Letter case is ignored; a name taken elsewhere (on disk) is skipped as well.
    const grid::GridModel latin = treeOf({{u"Proj", 1, 0}, {u"PROJ1", 1, 0}});
    EXPECT_EQ(PrjTree::FreeNodeName(latin, QStringLiteral("proj"), 0, 1), QStringLiteral("proj2"));
    EXPECT_EQ(PrjTree::FreeNodeName(latin, QStringLiteral("new"), 0, 1,
                                    [](const QString& n) { return n == QLatin1String("new") || n == QLatin1String("new1"); }),
              QStringLiteral("new2"));
    EXPECT_TRUE(PrjTree::NodeNameExists(latin, QStringLiteral("proj"), 0, 1, 0));
    EXPECT_FALSE(PrjTree::NodeNameExists(latin, QStringLiteral("proj"), 0, 1, 1));  // the row itself skipped
}

TEST(ChildOrderRecord, TheMarkerBytesAreTheEntriesInCodePage936)
{
    // 工程A holds the single works 土建 (with 总图) and, directly, 附属.
    const grid::GridModel g = treeOf({{u"工程A", 1, 0}, {u"土建", 2, 1}, {u"总图", 3, 2}, {u"附属", 3, 1}});
    EXPECT_EQ(PrjTree::ChildOrderRecord(g, 1), QStringLiteral("\\工程A\\土建,2;\\工程A\\附属.ZQWJ,3;"));
    EXPECT_EQ(PrjTree::ChildOrderBytes(PrjTree::ChildOrderRecord(g, 1)),
              QByteArray::fromHex("5cb9a4b3cc415ccdc1bda82c323b5cb9a4b3cc415cb8bdcaf42e5a51574a2c333b"));
    EXPECT_EQ(PrjTree::ChildOrderBytes(PrjTree::ChildOrderRecord(g, 2)),
              QByteArray::fromHex("5cb9a4b3cc415ccdc1bda85cd7dccdbc2e5a51574a2c333b"));
    EXPECT_EQ(PrjTree::GetOrderEntry(g, true, 3), QStringLiteral("\\工程A\\土建\\总图.ZQWJ"));
    // A unit work's entry takes the file name of its path, extension and case as they are.
    grid::GridModel renamed = g;
    renamed.setText(4, Col::Path, QStringLiteral("/r/工程A/Fu.zqwj"));
    EXPECT_EQ(PrjTree::ChildOrderRecord(renamed, 1), QStringLiteral("\\工程A\\土建,2;\\工程A\\Fu.zqwj,3;"));
    // Names are written as they are, a comma included.
    grid::GridModel comma = treeOf({{u"P", 1, 0}, {u"a,b", 3, 1}});
    EXPECT_EQ(PrjTree::ChildOrderRecord(comma, 1), QStringLiteral("\\P\\a,b.ZQWJ,3;"));
    // The climb stops at the first ancestor named like the project.
    const grid::GridModel same = treeOf({{u"A", 1, 0}, {u"A", 2, 1}, {u"u", 3, 2}});
    EXPECT_EQ(PrjTree::GetOrderEntry(same, true, 3), QStringLiteral("\\A\\u.ZQWJ"));
}

TEST(RefreshSubtreePaths, RowsBelowARenamedFolderFollowIt)
{
    grid::GridModel g = treeOf({{u"P", 1, 0}, {u"S", 2, 1}, {u"a", 3, 2}, {u"own", 3, 1}});
    g.setText(1, Col::Name, QStringLiteral("P2"));
    g.setText(1, Col::Path, QStringLiteral("/r/P2"));
    PrjTree::RefreshSubtreePaths(g, 1);
    EXPECT_EQ(PrjTree::RowPath(g, 2), QStringLiteral("/r/P2/S"));
    EXPECT_EQ(PrjTree::RowPath(g, 3), QStringLiteral("/r/P2/S/a.ZQWJ"));
    EXPECT_EQ(g.text(3, Col::ProjectName), QStringLiteral("P2"));
    EXPECT_EQ(g.text(3, Col::SingleWorksName), QStringLiteral("S"));
    EXPECT_EQ(PrjTree::RowPath(g, 4), QStringLiteral("/r/P2/own.ZQWJ"));
    EXPECT_EQ(g.text(4, Col::ProjectName), QStringLiteral("P2"));
    EXPECT_EQ(g.text(4, Col::SingleWorksName), QStringLiteral("单项工程"));  // an empty one is filled
}

TEST(GetNodeTreePath, ThePlaceGivesThePath)
{
    const grid::GridModel g = treeOf({{u"P", 1, 0}, {u"S", 2, 1}, {u"a", 3, 2}, {u"b", 3, 1}, {u"c", 3, 0}});
    grid::GridModel moved = g;
    // Paths left over from elsewhere: the place decides, the file keeps its name.
    for (int r = 2; r <= 5; ++r)
        moved.setText(r, Col::Path, QStringLiteral("/old/") + PrjTree::LastComponent(PrjTree::RowPath(g, r)));
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 1, kRoot), QString());  // projects never move
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 2, kRoot), QStringLiteral("/r/P/S"));
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 3, kRoot), QStringLiteral("/r/P/S/a.ZQWJ"));
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 4, kRoot), QStringLiteral("/r/P/b.ZQWJ"));
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 5, kRoot), QStringLiteral("/r/c.ZQWJ"));
    EXPECT_EQ(PrjTree::GetNodeTreePath(moved, 9, kRoot), QString());
}

TEST(MoveNode, ANodeMovesWithItsSubtreeAmongItsSiblings)
{
    grid::GridModel g = treeOf({{u"P1", 1, 0}, {u"S1", 2, 1}, {u"a", 3, 2}, {u"P2", 1, 0}, {u"P3", 1, 0}});
    // Onto the project right below: it stands there already.
    EXPECT_EQ(PrjTree::MoveNodeBefore(g, 1, 4), 1);
    EXPECT_EQ(shape(g), (QStringList{"P1:0", "S1:1", "a:2", "P2:0", "P3:0"}));
    // Downwards, before the last one; then back up to the top.
    EXPECT_EQ(PrjTree::MoveNodeBefore(g, 1, 5), 2);
    EXPECT_EQ(shape(g), (QStringList{"P2:0", "P1:0", "S1:1", "a:2", "P3:0"}));
    EXPECT_EQ(PrjTree::MoveNodeBefore(g, 2, 1), 1);
    EXPECT_EQ(shape(g), (QStringList{"P1:0", "S1:1", "a:2", "P2:0", "P3:0"}));
    // A unit work out of its single works to the end of another project, one level up.
    const int moved = PrjTree::MoveNodeTo(g, rowNamed(g, "a"), g.groupEnd(rowNamed(g, "P2")) + 1, 1);
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(shape(g), (QStringList{"P1:0", "S1:1", "P2:0", "a:1", "P3:0"}));
    EXPECT_EQ(g.outlineParent(moved), rowNamed(g, "P2"));
}

TEST(NewRows, FolderRowsAreBoldAndUnitWorkRowsRedWithoutAFile)
{
    grid::GridModel g = treeOf({});
    g.setRows(3);
    PrjTree::CompleteFolderRow(g, 1, QStringLiteral("P"), 1, QStringLiteral("/r/P"), 0);
    PrjTree::CompleteUnitWorkRow(g, 2, QStringLiteral("u"), QStringLiteral("P"), QString(),
                                 QStringLiteral("/nowhere/u.ZQWJ"), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(g.cellBold(1, 0));
    EXPECT_TRUE(g.cellBold(1, Col::Path));
    EXPECT_EQ(g.text(1, Col::Level), QStringLiteral("1"));
    EXPECT_EQ(g.text(1, Col::Created), today);
    EXPECT_EQ(g.text(1, Col::Modified), today);
    for (int col : {0, 2, 5})
        EXPECT_EQ(g.text(2, col), QStringLiteral("u"));
    EXPECT_EQ(g.text(2, Col::ProjectName), QStringLiteral("P"));
    EXPECT_EQ(g.text(2, Col::Level), QStringLiteral("3"));
    EXPECT_EQ(g.cellForeColor(2, 0), QColor(255, 0, 0));
    EXPECT_EQ(g.outlineParent(2), 1);
}

}  // namespace
