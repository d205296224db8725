/*
 * Checks copying, deleting and numbering nodes of the structure list together with the files that
 * belong to them, named by node id and page, as in 3_FB. SetUp saves a source list with files for
 * four of its nodes and fills a different list in the unit work under test. The tests of repCopyGC
 * and DelGCNode choose a current row first, since the outcome depends on it, then compare the
 * list, the work folder or both. fillList and listOf convert between grid rows and Node values, so
 * expected lists can be written as literals.
 */
#include "EditorTestSupport.h"

using namespace edtest;

namespace {

// Level 0 is the project, 1 a single works and 2 a unit work. Row order and level alone form the
// tree: a unit work belongs to the nearest single works above it.
struct Node {
    long id;
    QString name;
    int level;
};

// Cutting the grid to its header row first drops earlier nodes, so a test can refill a list. The
// row count before growing is the index of the new row: with the header alone, the first node
// lands in row 1.
void fillList(grid::GridModel& list, const QList<Node>& nodes)
{
    list.setRows(1);
    for (const Node& n : nodes) {
        const int row = list.rows();
        list.setRows(row + 1);
        list.setText(row, StructureColumns::NodeId, QString::number(n.id));
        list.setText(row, StructureColumns::Name, n.name);
        list.setOutlineLevel(row, n.level);
        list.setNode(row, true);
    }
}

QList<Node> listOf(const grid::GridModel& list)
{
    QList<Node> out;
    for (int row = 1; row < list.rows(); ++row)
        out.append({list.text(row, StructureColumns::NodeId).toLong(), list.text(row, StructureColumns::Name),
                    list.outlineLevel(row)});
    return out;
}

bool operator==(const Node& a, const Node& b)
{
    return a.id == b.id && a.name == b.name && a.level == b.level;
}

// GoogleTest finds this by argument-dependent lookup, which needs it in the namespace of Node. A
// failed comparison then shows 9:土建@2 instead of raw bytes.
void PrintTo(const Node& n, std::ostream* os)
{
    *os << n.id << ":" << n.name.toStdString() << "@" << n.level;
}

class StructureListTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        pages->NewUnitWork();
        // Another unit work's folder with a structure list of its own and node pages.
        sourceFolder = path(QStringLiteral("来源/工程"));
        QDir().mkpath(sourceFolder);
        grid::GridModel sourceList;
        sourceList.setCols(5);
        // Ids and rows part at the end: node 11 is in row 5 and node 5 in row 6. Node 5 is a
        // single works with no unit work below it.
        fillList(sourceList, {{1, QStringLiteral("项目"), 0},
                              {2, QStringLiteral("单项甲"), 1},
                              {3, QStringLiteral("土建"), 2},
                              {4, QStringLiteral("装饰"), 2},
                              {11, QStringLiteral("安装"), 2},
                              {5, QStringLiteral("单项乙"), 1}});
        // No slash before the extension: the list is saved beside the source folder, as 工程.MVQ,
        // not inside it.
        ASSERT_TRUE(grid::GridFile::save(sourceList, sourceFolder + QStringLiteral(".MVQ")));
        for (long id : {1L, 3L, 4L, 11L})
            for (const QString& pg : {QStringLiteral("FB"), QStringLiteral("CS")})
                writeFile(sourceFolder + QStringLiteral("/%1_%2").arg(id).arg(pg),
                          QStringLiteral("%1 of node %2").arg(pg).arg(id).toUtf8());

        // The largest id, 7, is neither first nor last, so a new id taken from the last row would
        // come out wrong.
        fillList(list(), {{1, QStringLiteral("本项目"), 0},
                          {7, QStringLiteral("单项"), 1},
                          {6, QStringLiteral("单位"), 2},
                          {2, QStringLiteral("另一单项"), 1}});
    }

    grid::GridModel& list() { return pages->vsfEdit(EditorGrid::StructureList); }
    QString work(const QString& name) const { return slot.WorkFolder + QLatin1Char('/') + name; }

    QString sourceFolder;
};

TEST_F(StructureListTest, CopyingASingleWorksNodeGivesNewIdsAndCopiesEveryUnitWorksPages)
{
    list().setCurrentCell(2, 0);  // the single works "单项", largest ID 7
    // The second argument is a row of the source list, not an id. Row 2 brings its three unit
    // works along; the four rows go in after unit work 6, the end of the current single works, and
    // take ids 8 to 11 in source order.
    pages->repCopyGC(sourceFolder, 2, kBillPricing);
    EXPECT_EQ(listOf(list()), (QList<Node>{{1, QStringLiteral("本项目"), 0},
                                           {7, QStringLiteral("单项"), 1},
                                           {6, QStringLiteral("单位"), 2},
                                           {8, QStringLiteral("单项甲"), 1},
                                           {9, QStringLiteral("土建"), 2},
                                           {10, QStringLiteral("装饰"), 2},
                                           {11, QStringLiteral("安装"), 2},
                                           {2, QStringLiteral("另一单项"), 1}}));
    for (const auto& [from, to] : {std::pair{3, 9}, {4, 10}, {11, 11}})
        for (const QString& pg : {QStringLiteral("FB"), QStringLiteral("CS")})
            EXPECT_EQ(readFile(work(QStringLiteral("%1_%2").arg(to).arg(pg))),
                      readFile(sourceFolder + QStringLiteral("/%1_%2").arg(from).arg(pg)));
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("8_FB"))));
    for (int row = 1; row < list().rows(); ++row)
        EXPECT_TRUE(list().isNode(row));
}

TEST_F(StructureListTest, AUnitWorkNodeGoesRightAfterTheCurrentUnitWork)
{
    list().setCurrentCell(3, 0);
    pages->repCopyGC(sourceFolder, 4, kBillPricing);  // "装饰"
    // Index 3 of the zero-based list is row 4, right below the current row 3. The new id is 8, one
    // above the largest, 7.
    EXPECT_EQ(listOf(list()).at(3), (Node{8, QStringLiteral("装饰"), 2}));
    EXPECT_EQ(readFile(work(QStringLiteral("8_FB"))), QByteArray("FB of node 4"));
}

TEST_F(StructureListTest, NothingIsCopiedForTheRootOrASingleWorksWithoutUnitWorks)
{
    list().setCurrentCell(1, 0);
    const QList<Node> before = listOf(list());
    pages->repCopyGC(sourceFolder, 1, kBillPricing);
    // Row 6 holds node 5, the single works without unit works. It is skipped quietly, unlike row
    // 40 in the next test, which does not exist and throws.
    pages->repCopyGC(sourceFolder, 6, kBillPricing);
    EXPECT_EQ(listOf(list()), before);
    EXPECT_TRUE(QDir(slot.WorkFolder).entryList({QStringLiteral("*_*")}, QDir::Files).isEmpty());
}

TEST_F(StructureListTest, AMissingSourceIsAnErrorForTheCaller)
{
    list().setCurrentCell(1, 0);
    EXPECT_THROW(pages->repCopyGC(sourceFolder, 2, kNormPricing), std::exception);  // no .MVD
    EXPECT_THROW(pages->repCopyGC(sourceFolder, 40, kBillPricing), std::exception);
}

TEST_F(StructureListTest, CopyOneDWTakesOnlyTheFilesOfThatNode)
{
    // Node 11 has files too, so a match on a leading 1 without the underscore would pick up 11_FB
    // and 11_CS as well.
    UnitWorkPages::CopyOneDW(sourceFolder, 1, slot.WorkFolder, 20);
    QStringList copied = QDir(slot.WorkFolder).entryList({QStringLiteral("*_*")}, QDir::Files, QDir::Name);
    EXPECT_EQ(copied, (QStringList{QStringLiteral("20_CS"), QStringLiteral("20_FB")}));
    EXPECT_EQ(readFile(work(QStringLiteral("20_FB"))), QByteArray("FB of node 1"));

    // A target left from before has to be replaced. QFile::copy by itself refuses to overwrite an
    // existing file.
    writeFile(work(QStringLiteral("20_FB")), "older");
    UnitWorkPages::CopyOneDW(sourceFolder, 1, slot.WorkFolder, 20);
    EXPECT_EQ(readFile(work(QStringLiteral("20_FB"))), QByteArray("FB of node 1"));
}

TEST_F(StructureListTest, ACopiedUnitWorkOpensWithTheSameContent)
{
    // A unit work saved whole into a node's pages, copied to a new node and loaded from there.
    fillList(list(), {{1, QStringLiteral("本项目"), 0}, {2, QStringLiteral("单项"), 1}});
    grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
    sheet.setText(1, SheetColumns::Code, QStringLiteral("010101001001"));
    sheet.setText(1, SheetColumns::Name, QStringLiteral("平整场地"));
    sheet.setColData(FBSettings::BillSpecCol, 2);
    sheet.setBold(grid::CellRange(1, 0, 1, sheet.cols() - 1), true);
    pages->vsfEdit(EditorGrid::Measures).setText(1, SheetColumns::Name, QStringLiteral("安全文明施工费"));
    const QString nodeFolder = path(QStringLiteral("节点"));
    QDir().mkpath(nodeFolder);
    pages->SaveDWFile(nodeFolder);
    for (const QString& name : QDir(nodeFolder).entryList(QDir::Files)) {
        // SetUp already wrote 3_FB and 3_CS, and QFile::rename does not overwrite, so an old file
        // of that name has to go first.
        QFile::remove(sourceFolder + QStringLiteral("/3_") + name);
        ASSERT_TRUE(QFile::rename(nodeFolder + QLatin1Char('/') + name, sourceFolder + QStringLiteral("/3_") + name));
    }

    // The largest id in the refilled list is 2, so the copied unit work becomes node 3. Its files
    // are picked by the prefix 3_, and mid(2) strips that again to give the plain names LoadDWFile
    // reads.
    list().setCurrentCell(2, 0);
    pages->repCopyGC(sourceFolder, 3, kBillPricing);
    const QString opened = path(QStringLiteral("打开"));
    QDir().mkpath(opened);
    for (const QString& name : QDir(slot.WorkFolder).entryList({QStringLiteral("3_*")}, QDir::Files))
        QFile::copy(work(name), opened + QLatin1Char('/') + name.mid(2));

    UnitWorkPages other(slot, mainConn);
    other.SetColLayout();
    other.LoadDWFile(opened);
    for (int index = EditorGrid::SubItems; index < EditorGrid::Count; ++index)
        EXPECT_TRUE(other.vsfEdit(index) == pages->vsfEdit(index)) << index;
}

TEST_F(StructureListTest, DeletingANodeRemovesItsRowsAndOnlyItsFiles)
{
    // Ids 16 and 60 contain the digit 6, so a loose name match when node 6 is deleted would take
    // their files too.
    for (long id : {1L, 2L, 6L, 7L, 16L, 60L})
        writeFile(work(QStringLiteral("%1_FB").arg(id)), "page");

    list().setCurrentCell(3, 0);  // unit work 6
    pages->DelGCNode();
    EXPECT_EQ(listOf(list()).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("6_FB"))));
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("16_FB"))));
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("60_FB"))));

    fillList(list(), {{1, QStringLiteral("本项目"), 0},
                      {7, QStringLiteral("单项"), 1},
                      {6, QStringLiteral("单位"), 2},
                      {16, QStringLiteral("单位二"), 2},
                      {2, QStringLiteral("另一单项"), 1}});
    // The first deletion removed this file, so it is written again; 16_FB and 60_FB are still
    // there from the start.
    writeFile(work(QStringLiteral("6_FB")), "page");
    list().setCurrentCell(2, 0);  // single works 7 with 6 and 16
    pages->DelGCNode();
    EXPECT_EQ(listOf(list()), (QList<Node>{{1, QStringLiteral("本项目"), 0}, {2, QStringLiteral("另一单项"), 1}}));
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("6_FB"))));
    EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("16_FB"))));
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("7_FB"))));  // a single works has no pages of its own
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("60_FB"))));

    list().setCurrentCell(1, 0);  // the root stays
    pages->DelGCNode();
    EXPECT_EQ(listOf(list()).size(), 2);
}

TEST_F(StructureListTest, NewIdsFollowTheLargestInTheList)
{
    EXPECT_EQ(pages->GetNewGCID(), 8);
    // With the header row alone there is no largest id, and numbering starts at 1.
    list().setRows(1);
    EXPECT_EQ(pages->GetNewGCID(), 1);
}

}  // namespace
