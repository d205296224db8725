/*
 * These tests run ProjectTreeEditor against a real temporary folder and a grid model together. A
 * typical test lays out folders, their MVPJ.tag records and unit work files, reads them into the
 * grid with walk(), makes one edit, and then compares rows, disk and records with what it expects.
 * Adding, inserting, pasting and deleting act on the grid's current row, while renaming and
 * dropping are given row numbers. Rows shift with edits, so tests look them up again by name.
 * Message boxes go to a RecordingResponder, which also supplies queued answers. The last two tests
 * check TreeChange and the search for open unit works directly.
 */
#include "ProjectsTestSupport.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"
#include "projects/ProjectTreeEditor.h"
#include "projects/TreeChange.h"

#include <QColor>
#include <QDirIterator>

namespace Col = PrjTreeColumns;
using projects::ProjectTreeEditor;

namespace {

// GoogleTest builds a new fixture for each test, so folder, grid and fake editors start fresh.
// PrjWindows and EditWindows are not members and outlive a test, which is why both SetUp and
// TearDown reset them.
class TreeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. Without this check a failed
        // QTemporaryDir would give an empty path, and root would point to a folder at the top of
        // the file system.
        ASSERT_TRUE(dir.isValid());
        // The root's name is not ASCII, so every path built by at() also exercises the handling of
        // such characters.
        root = dir.path() + QStringLiteral("/清单文件");
        QDir().mkpath(root);
        PrjWindows.reset();
        EditWindows.reset();
        modMDI::InitPrjIndexGrid(tree);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the fake editors still exist here.
        // They are detached before the two window lists are emptied.
        editors.detach();
        EditWindows.reset();
        PrjWindows.reset();
    }
    // Joins with one slash and cleans nothing: a trailing or doubled slash in rel stays in the
    // result, which the test of differently spelt folders relies on.
    QString at(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    // Returns the folder's record as raw bytes, to check that it is empty or unchanged. To compare
    // its entries use gbText().
    QByteArray marker(const QString& rel) const { return pmtest::readFile(at(rel) + QStringLiteral("/MVPJ.tag")); }
    // Call this after the files are laid out: what is written to disk later has no row, and
    // several tests use that on purpose. Styling comes second because it works on the rows that
    // the fill has made. Folder rows are collapsed afterwards.
    void walk()
    {
        PrjTree::FillOpenTree(tree, root, 2);
        PrjTree::StyleOpenRows(tree);
    }
    // Each call makes a new editor over the same grid and root. Nothing held in an editor object
    // carries over between steps; selection and collapsed state do, because they live in the grid.
    ProjectTreeEditor editor() { return ProjectTreeEditor(tree, root, QStringLiteral(".ZQWJ")); }
    // Starts at 1 because row 0 holds no node. The match is exact, including letter case, and the
    // first hit wins, so a name that occurs in several folders needs another way to its row.
    // Returns -1 when there is none.
    int rowOf(const QString& name) const
    {
        for (int r = 1; r < tree.rows(); ++r)
            if (tree.text(r, Col::Name) == name)
                return r;
        return -1;
    }
    // ASSERT leaves only this helper, not the calling test. With an unknown name the test is
    // marked as failed but runs on with the earlier selection.
    void select(const QString& name)
    {
        ASSERT_GT(rowOf(name), 0) << name.toStdString();
        tree.setCurrentCell(rowOf(name), 0);
    }
    // Adding and pasting treat a collapsed folder differently from an expanded one, so tests call
    // this to choose the case. The name must be in the tree, as a result of -1 from rowOf() is not
    // caught.
    void expand(const QString& name) { tree.setCollapsed(rowOf(name), false); }
    // name:outline level of every row, top down.
    QStringList shape() const
    {
        // One comparison covers names, order and nesting, for example P:0, S:1, a:2 for a unit
        // work in a single works in a project. Paths and collapsed state are not part of it.
        QStringList out;
        for (int r = 1; r < tree.rows(); ++r)
            out << QStringLiteral("%1:%2").arg(tree.text(r, Col::Name)).arg(tree.outlineLevel(r));
        return out;
    }
    // Every file and folder below the root with its content.
    QMap<QString, QByteArray> disk() const { return testfilesTree(root); }
    static QMap<QString, QByteArray> testfilesTree(const QString& base)
    {
        QMap<QString, QByteArray> out;
        // Hidden entries are included, so a stray hidden file also shows up as a difference. The
        // map sorts by relative path, which makes two snapshots comparable whatever order the
        // iterator delivers.
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders get a placeholder as content, so an empty folder that appears or vanishes
            // changes the snapshot too.
            out.insert(QDir(base).relativeFilePath(path), QFileInfo(path).isDir() ? QByteArray("<dir>") : pmtest::readFile(path));
        }
        return out;
    }
    QString gbText(const QString& rel) const
    {
        QStringDecoder decoder("GB18030");
        return decoder.decode(marker(rel));
    }

    // Owns the folder on disk and deletes it when destroyed. As the first member it is destroyed
    // last, after the grid and the fake editors.
    QTemporaryDir dir;
    QString root;
    grid::GridModel tree;
    pmtest::FakeEditors editors;
};

// ---- adding and inserting ---------------------------------------------------------------------

TEST_F(TreeEditorTest, EveryAddToolOnAnEmptyTreeBuildsTheDefaultTree)
{
    // With no row to refer to, the kind asked for does not matter: all four tools must give the
    // same chain of project, single works and unit work.
    const std::function<void(ProjectTreeEditor&)> tools[] = {
        [](ProjectTreeEditor& e) { e.AddNode(1); }, [](ProjectTreeEditor& e) { e.AddNode(2); },
        [](ProjectTreeEditor& e) { e.AddNode(3); }, [](ProjectTreeEditor& e) { e.Insert(); }};
    for (const auto& tool : tools) {
        // Each tool needs an empty folder and an empty grid. Otherwise the second round would find
        // the nodes of the first and add to them instead of building the default tree.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        modMDI::InitPrjIndexGrid(tree);
        ProjectTreeEditor e = editor();
        tool(e);
        EXPECT_EQ(shape(), (QStringList{"工程项目:0", "单项工程:1", "单位工程:2"}));
        // Both new folders have an empty record, although each already has a child row.
        EXPECT_EQ(marker(QStringLiteral("工程项目")), QByteArray());
        EXPECT_EQ(marker(QStringLiteral("工程项目/单项工程")), QByteArray());
        const int unit = rowOf(QStringLiteral("单位工程"));
        EXPECT_EQ(tree.row(), unit);
        EXPECT_EQ(PrjTree::RowPath(tree, unit), at(QStringLiteral("工程项目/单项工程/单位工程.ZQWJ")));
        EXPECT_EQ(tree.text(unit, Col::ProjectName), QStringLiteral("工程项目"));
        EXPECT_EQ(tree.text(unit, Col::SingleWorksName), QStringLiteral("单项工程"));
        EXPECT_EQ(tree.cellForeColor(unit, 0), QColor(255, 0, 0));
        // Only the two folders are made on disk. The unit work is a red row whose path names a
        // file that does not exist yet.
        EXPECT_FALSE(QFileInfo::exists(PrjTree::RowPath(tree, unit)));
        EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("MVPJ.tag"))));  // the root is never marked
    }
}

TEST_F(TreeEditorTest, NewProjectsTakeTheFirstFreeNameBehindAllRows)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/u.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("新项目.ZQWJ")));  // a unit work of that name: another level
    QDir().mkpath(at(QStringLiteral("新项目2")));              // an empty folder the tree does not list
    walk();
    select(QStringLiteral("P"));
    // Every round leaves its new project as the current row, so the second and third start from a
    // project that is itself new and empty.
    for (int i = 0; i < 3; ++i)
        editor().AddNode(1);
    const QStringList rows = shape();
    // The name is checked against projects in the tree and folders on disk. 新项目 is free because
    // only a unit work bears it, then 新项目1 is free, then 新项目2 is taken by the unlisted folder, so
    // the third project becomes 新项目3.
    EXPECT_EQ(rows.mid(rows.size() - 3), (QStringList{"新项目:0", "新项目1:0", "新项目3:0"}));
    for (const char16_t* name : {u"新项目", u"新项目1", u"新项目3"})
        EXPECT_EQ(marker(QString::fromUtf16(name)), QByteArray());
    for (int r = tree.rows() - 3; r < tree.rows(); ++r)
        EXPECT_TRUE(tree.cellBold(r, 0));
    EXPECT_EQ(tree.row(), tree.rows() - 1);
    // Finding the name taken must not turn the unlisted folder into a project by marking it.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("新项目2/MVPJ.tag"))));
}

TEST_F(TreeEditorTest, SingleWorksAndUnitWorksGoWhereTheSelectedRowSays)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    // The number 1 is taken but the plain name is not, so the new single works below must get the
    // name without a number.
    pmtest::makeFolder(at(QStringLiteral("P/新单项工程1")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/新单项工程1/x.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("top.ZQWJ")));
    walk();
    const QByteArray projectRecord = marker(QStringLiteral("P"));

    // A new single works is the project's last child; the project's record stays.
    select(QStringLiteral("P"));
    auto shown = editor().AddNode(2);
    EXPECT_EQ(tree.text(shown.row, Col::Name), QStringLiteral("新单项工程"));
    EXPECT_EQ(tree.outlineParent(shown.row), rowOf(QStringLiteral("P")));
    // groupEnd gives the last row of the project's group. The new row has no children, so being
    // equal to it means being the last child.
    EXPECT_EQ(shown.row, tree.groupEnd(rowOf(QStringLiteral("P"))));
    EXPECT_EQ(marker(QStringLiteral("P/新单项工程")), QByteArray());
    EXPECT_EQ(marker(QStringLiteral("P")), projectRecord);

    // A collapsed single works: the unit work goes directly into the project.
    select(QStringLiteral("S"));
    shown = editor().AddNode(3);
    EXPECT_EQ(tree.outlineLevel(shown.row), 1);
    EXPECT_EQ(tree.outlineParent(shown.row), rowOf(QStringLiteral("P")));
    EXPECT_EQ(tree.text(shown.row, Col::ProjectName), QStringLiteral("P"));
    // The unit work lies directly in the project, so it has a project name but no single works
    // name.
    EXPECT_EQ(tree.text(shown.row, Col::SingleWorksName), QString());
    EXPECT_EQ(PrjTree::RowPath(tree, shown.row), at(QStringLiteral("P/新单位工程.ZQWJ")));

    // An expanded one: into it, and its record lists the new unit work (which has no file yet).
    expand(QStringLiteral("S"));
    select(QStringLiteral("S"));
    // This adds a second 新单位工程, as a name only has to be free in its own folder. rowOf() would
    // find just one of them, so the test goes on with the returned row.
    shown = editor().AddNode(3);
    EXPECT_EQ(tree.outlineParent(shown.row), rowOf(QStringLiteral("S")));
    EXPECT_EQ(tree.text(shown.row, Col::SingleWorksName), QStringLiteral("S"));
    EXPECT_EQ(gbText(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\a.ZQWJ,3;\\P\\S\\新单位工程.ZQWJ,3;"));

    // A collapsed project: a top-level unit work in front of the first folder row, shown on top.
    tree.setCollapsed(rowOf(QStringLiteral("P")), true);
    select(QStringLiteral("P"));
    shown = editor().AddNode(3);
    EXPECT_TRUE(shown.asTopRow);
    EXPECT_EQ(tree.outlineLevel(shown.row), 0);
    // RowLevel gives the kind of node as text, "1" for a project, while the outline level of that
    // same row is 0. The new row thus stands after the unit work top and right before P.
    EXPECT_EQ(PrjTree::RowLevel(tree, shown.row + 1), QStringLiteral("1"));
    EXPECT_EQ(PrjTree::RowPath(tree, shown.row), at(QStringLiteral("新单位工程.ZQWJ")));

    // A single works on a top-level unit work: nothing.
    const QStringList before = shape();
    select(QStringLiteral("top"));
    editor().AddNode(2);
    EXPECT_EQ(shape(), before);
}

TEST_F(TreeEditorTest, InsertingPutsTheNewNodeInFrontOfTheSelectedOne)
{
    // Both records are given so that the order of the rows is fixed by them and not by the file
    // system.
    pmtest::makeFolder(at(QStringLiteral("P")), QStringLiteral("\\P\\S,2;"));
    pmtest::makeFolder(at(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\a.ZQWJ,3;\\P\\S\\b.ZQWJ,3;"));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    walk();
    expand(QStringLiteral("P"));
    expand(QStringLiteral("S"));
    // A value that differs from the folder's name shows where the new row gets its own: copied
    // from the neighbour it is "recorded", derived from the path it would be "S".
    tree.setText(rowOf(QStringLiteral("a")), Col::SingleWorksName, QStringLiteral("recorded"));
    select(QStringLiteral("a"));
    const auto shown = editor().Insert();
    EXPECT_EQ(shape(), (QStringList{"P:0", "S:1", "新单位工程:2", "a:2", "b:2"}));
    EXPECT_EQ(tree.text(shown.row, Col::SingleWorksName), QStringLiteral("recorded"));  // taken from a
    EXPECT_EQ(gbText(QStringLiteral("P/S")),
              QStringLiteral("\\P\\S\\新单位工程.ZQWJ,3;\\P\\S\\a.ZQWJ,3;\\P\\S\\b.ZQWJ,3;"));

    // With a project selected, Insert makes a project. It lands in row 1, in front of P, and its
    // folder is created and marked at once.
    select(QStringLiteral("P"));
    editor().Insert();
    EXPECT_EQ(shape().first(), QStringLiteral("新项目:0"));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("新项目/MVPJ.tag"))).isFile());
}

TEST_F(TreeEditorTest, AFolderThatCannotBeMadeLeavesTheTreeAsItWasAndIsTold)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/u.ZQWJ")));
    walk();
    // The project's folder has become a file since the tree was read.
    QDir(at(QStringLiteral("P"))).removeRecursively();
    pmtest::writeFile(at(QStringLiteral("P")), "not a folder");
    // A copy of the whole grid, taken before the call, to compare the row count with afterwards.
    const grid::GridModel before = tree;
    // The responder must exist before the call whose boxes it is to record. Tests with several
    // steps put it in an inner block so that each step starts with an empty list.
    ui::RecordingResponder boxes;
    select(QStringLiteral("P"));
    // Row 0 holds no node, so it serves as the answer that there is nothing to show.
    EXPECT_EQ(editor().AddNode(2).row, 0);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("AddNode"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(tree.rows(), before.rows());
    EXPECT_EQ(shape(), QStringList({"P:0", "u:1"}));
}

// ---- deleting ---------------------------------------------------------------------------------

TEST_F(TreeEditorTest, FoldersWithNodesAreNotDeletedEmptyOnesGoWithoutAQuestion)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/u.ZQWJ")));
    walk();
    const auto before = disk();
    {
        ui::RecordingResponder boxes;
        select(QStringLiteral("P"));
        editor().Del();
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("不能删除有子节点的节点！\r\n如想删除该节点，请先删除子节点！"));
        EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
    }
    EXPECT_EQ(disk(), before);

    select(QStringLiteral("P"));
    editor().AddNode(1);  // 新项目, empty
    ui::RecordingResponder boxes;
    // No select() is needed, because AddNode left the new project as the current row. Its folder
    // holds nothing but its own record, which does not count as content worth a question.
    editor().Del();
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("新项目"))));
    EXPECT_EQ(rowOf(QStringLiteral("新项目")), -1);
}

TEST_F(TreeEditorTest, AFolderHoldingWhatTheTreeDoesNotListIsDeletedOnlyWhenTheUserSaysSo)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/u.ZQWJ")));
    walk();
    expand(QStringLiteral("P"));
    select(QStringLiteral("P"));
    editor().AddNode(2);  // 新单项工程
    // Written after the walk and not a unit work, so no row stands for it. The child check on the
    // grid passes, and only a look at the disk can find this file.
    pmtest::writeFile(at(QStringLiteral("P/新单项工程/笔记.txt")), "notes");
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::No});
        editor().Del();
        ASSERT_EQ(boxes.requests().size(), 1);
        // The question names the folder and the file that has no row. The folder's own MVPJ.tag is
        // not mentioned.
        EXPECT_EQ(boxes.lastText(), ProjectTreeEditor::kUnlistedQuestion.arg(
                                        QDir::toNativeSeparators(at(QStringLiteral("P/新单项工程"))), QStringLiteral("笔记.txt")));
        EXPECT_EQ(boxes.requests()[0].defaultButton, 1);  // No
    }
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("P/新单项工程/笔记.txt"))));
    EXPECT_GT(rowOf(QStringLiteral("新单项工程")), 0);

    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    select(QStringLiteral("新单项工程"));
    editor().Del();
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("P/新单项工程"))));
    EXPECT_EQ(rowOf(QStringLiteral("新单项工程")), -1);
    // The parent's record is written anew after the deletion and no longer lists the single works.
    EXPECT_EQ(gbText(QStringLiteral("P")), QStringLiteral("\\P\\u.ZQWJ,3;"));
}

TEST_F(TreeEditorTest, DeletingAUnitWorkAsksAndTakesItsFileAndRow)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/c.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/d.ZQWJ")));
    walk();
    expand(QStringLiteral("P"));
    {
        ui::RecordingResponder boxes;
        boxes.queueAnswers({ui::Answer::No});
        select(QStringLiteral("c"));
        editor().Del();
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("确实要删除该工程吗")});
        // Button 1 is No, so confirming the box without choosing keeps the file.
        EXPECT_EQ(boxes.requests()[0].defaultButton, 1);
        EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("P/c.ZQWJ"))));
    }
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    select(QStringLiteral("c"));
    editor().Del();
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("P/c.ZQWJ"))));
    EXPECT_EQ(rowOf(QStringLiteral("c")), -1);
    EXPECT_EQ(gbText(QStringLiteral("P")), QStringLiteral("\\P\\d.ZQWJ,3;"));

    // A row without a file: the question, then the row only.
    QFile::remove(at(QStringLiteral("P/d.ZQWJ")));
    // The same responder is used again, and its list still holds the earlier question. The checks
    // below therefore look only at the row.
    boxes.queueAnswers({ui::Answer::Yes});
    select(QStringLiteral("d"));
    editor().Del();
    EXPECT_EQ(rowOf(QStringLiteral("d")), -1);
}

TEST_F(TreeEditorTest, AnOpenUnitWorkIsClosedBeforeItIsDeleted)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    walk();
    expand(QStringLiteral("P"));
    expand(QStringLiteral("S"));

    // The user keeps the editor open (cancels its closing): nothing is deleted.
    editors.open(at(QStringLiteral("P/S/b.ZQWJ")), [] { return false; });
    {
        ui::RecordingResponder boxes;
        // One answer is enough: the fake editor's callback refuses to close, so Del stops before
        // the question about deleting.
        boxes.queueAnswers({ui::Answer::Yes});
        select(QStringLiteral("b"));
        editor().Del();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("该工程文件已经打开，是否继续进行删除操作！")});
        EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("P/S/b.ZQWJ"))));
        EXPECT_GT(rowOf(QStringLiteral("b")), 0);
    }

    // Inside a single works both questions come; No to the second keeps file and row, the
    // editor is closed by then.
    bool closed = false;
    // The assignment both notes that the callback ran and returns true, which lets the editor
    // close.
    editors.open(at(QStringLiteral("P/S/a.ZQWJ")), [&] { return closed = true; });
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::No});
    select(QStringLiteral("a"));
    editor().Del();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("该工程文件已经打开，是否继续进行删除操作！"),
                                          QStringLiteral("确实要删除该工程吗")}));
    // The question about the open file has Yes as its default, unlike the one about deleting,
    // whose default is No.
    EXPECT_EQ(boxes.requests()[0].defaultButton, 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(modMDI::IsPrjOpen(at(QStringLiteral("P/S/a.ZQWJ")), false));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("P/S/a.ZQWJ"))));
}

// ---- renaming ---------------------------------------------------------------------------------

TEST_F(TreeEditorTest, RenamingAUnitWorkRenamesItsFileAndKeepsItsBytes)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/x.zqwj")));
    walk();
    const QByteArray bytes = pmtest::readFile(at(QStringLiteral("P/S/a.ZQWJ")));
    // The cases build on each other: the first turns a.ZQWJ into b.ZQWJ, and the second renames
    // that same file to B.ZQWJ. The order must stay as it is.
    const struct {
        const char16_t* from;
        const char16_t* to;
        const char16_t* file;
    } cases[] = {
        {u"a", u"  b ", u"b.ZQWJ"},  // trimmed
        {u"b", u"B", u"B.ZQWJ"},     // only the case changes: still a rename here
        {u"x", u"y", u"y.zqwj"},     // the extension keeps its case
    };
    for (const auto& c : cases) {
        const int row = rowOf(QString::fromUtf16(c.from));
        ASSERT_GT(row, 0);
        // The new name is put into the cell first, as after typing in the grid. ApplyRename reads
        // it there, so the old name has to come from elsewhere, and the row must still carry its
        // old path at this point.
        tree.setText(row, 0, QString::fromUtf16(c.to));
        EXPECT_TRUE(editor().ApplyRename(row, 0));
        const QString file = at(QStringLiteral("P/S/") + QString::fromUtf16(c.file));
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        EXPECT_EQ(PrjTree::RowPath(tree, row), file);
        const QString name = QString::fromUtf16(c.to).trimmed();
        // The name is kept in three columns of a unit work row, and all three must take the
        // trimmed text, "b" for "  b ".
        for (int col : {0, 2, 5})
            EXPECT_EQ(tree.text(row, col), name);
    }
    EXPECT_EQ(pmtest::readFile(at(QStringLiteral("P/S/B.ZQWJ"))), bytes);
    const QStringList files = QDir(at(QStringLiteral("P/S"))).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{"B.ZQWJ", "MVPJ.tag", "y.zqwj"}));
    // The marker lists both (the files above), in the order the file system gives the folder.
    QString listed;
    // Unsorted matters, since entryList sorts by name by default and the record does not. The
    // suffix test ignores case to take both B.ZQWJ and y.zqwj, and it leaves out MVPJ.tag.
    for (const QString& name : QDir(at(QStringLiteral("P/S"))).entryList(QDir::Files, QDir::Unsorted))
        if (name.endsWith(QStringLiteral(".zqwj"), Qt::CaseInsensitive))
            listed += QStringLiteral("\\P\\S\\") + name + QStringLiteral(",3;");
    EXPECT_EQ(gbText(QStringLiteral("P/S")), listed);
}

TEST_F(TreeEditorTest, RefusedNamesPutTheOldNameBack)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/b.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/s.ZQWJ")));
    // These two files get no row, so a clash with them can be found only on disk, not by comparing
    // names in the grid.
    pmtest::writeFile(at(QStringLiteral("P/damaged.ZQWJ")), "not a unit work");  // not listed
    pmtest::writeFile(at(QStringLiteral("P/Other.zqwj")), "not a unit work either");
    walk();
    const auto before = disk();
    // "B" clashes with the row b, as letter case does not count between siblings. An empty message
    // means that no box may appear. The empty name gives true although the old name comes back, so
    // the result does not tell whether a rename took place.
    const struct {
        const char16_t* name;
        QString message;
        bool save;
    } cases[] = {
        {u"B", QStringLiteral("该名称节点已经存在，不能重复命名！"), false},
        {u".hidden", QString(), false},
        {u"", QString(), true},
        {u"c/d", QStringLiteral("单位工程名称“c/d”含有“/”、“\\”、“..”或其他不能用于文件名的字符，请重新输入！"), false},
        {u"damaged",
         QStringLiteral("“%1”已经存在，不能覆盖它！").arg(QDir::toNativeSeparators(at(QStringLiteral("P/damaged.ZQWJ")))),
         false},
        // A file of that name in other letter case counts as the same name.
        {u"other",
         QStringLiteral("“%1”已经存在，不能覆盖它！").arg(QDir::toNativeSeparators(at(QStringLiteral("P/Other.zqwj")))),
         false},
    };
    // The row number stays valid for all cases, because each refusal leaves the row where it was
    // with its old name and path.
    const int row = rowOf(QStringLiteral("a"));
    for (const auto& c : cases) {
        ui::RecordingResponder boxes;
        tree.setText(row, 0, QString::fromUtf16(c.name));
        EXPECT_EQ(editor().ApplyRename(row, 0), c.save) << c.message.toStdString();
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(tree.text(row, 0), QStringLiteral("a"));
        EXPECT_EQ(PrjTree::RowPath(tree, row), at(QStringLiteral("P/a.ZQWJ")));
    }
    // Covers the records too: a refused name must not rewrite any MVPJ.tag.
    EXPECT_EQ(disk(), before);

    // Levels differ: a unit work may take the name of a single works beside it.
    tree.setText(row, 0, QStringLiteral("S"));
    // The folder S and the file S.ZQWJ can lie side by side, so nothing on disk clashes either.
    EXPECT_TRUE(editor().ApplyRename(row, 0));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("P/S.ZQWJ"))).isFile());
}

TEST_F(TreeEditorTest, RenamingAFolderMovesItsRowsAndKeepsTheOrderBelowIt)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    // b stands before a on purpose. If the order were lost and the names sorted, a would come
    // first and the checks below would fail.
    pmtest::makeFolder(at(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\b.ZQWJ,3;\\P\\S\\a.ZQWJ,3;"));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/own.ZQWJ")));
    pmtest::writeFile(at(QStringLiteral("P/MVPJ.tag")), pmtest::gb(QStringLiteral("\\P\\S,2;\\P\\own.ZQWJ,3;")));
    walk();
    ASSERT_EQ(shape(), (QStringList{"P:0", "S:1", "b:2", "a:2", "own:1"}));

    tree.setText(rowOf(QStringLiteral("S")), 0, QStringLiteral("土建"));
    // The row is found by its new name, since the cell already holds it before the rename is
    // applied.
    EXPECT_TRUE(editor().ApplyRename(rowOf(QStringLiteral("土建")), 0));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("土建"))).exists() == false);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("P/土建/a.ZQWJ"))).isFile());
    const int a = rowOf(QStringLiteral("a"));
    EXPECT_EQ(PrjTree::RowPath(tree, a), at(QStringLiteral("P/土建/a.ZQWJ")));
    EXPECT_EQ(tree.text(a, Col::SingleWorksName), QStringLiteral("土建"));
    EXPECT_EQ(tree.text(a, Col::ProjectName), QStringLiteral("P"));
    EXPECT_EQ(gbText(QStringLiteral("P")), QStringLiteral("\\P\\土建,2;\\P\\own.ZQWJ,3;"));
    // Every entry has the new folder name in its path, while b still precedes a. A record left
    // with the old paths would no longer match the files.
    EXPECT_EQ(gbText(QStringLiteral("P/土建")), QStringLiteral("\\P\\土建\\b.ZQWJ,3;\\P\\土建\\a.ZQWJ,3;"));

    tree.setText(rowOf(QStringLiteral("P")), 0, QStringLiteral("Q"));
    EXPECT_TRUE(editor().ApplyRename(rowOf(QStringLiteral("Q")), 0));
    // Renaming the project must reach two levels down, to the rows' paths here and to the record
    // of the nested single works below.
    EXPECT_EQ(PrjTree::RowPath(tree, rowOf(QStringLiteral("b"))), at(QStringLiteral("Q/土建/b.ZQWJ")));
    EXPECT_EQ(PrjTree::RowPath(tree, rowOf(QStringLiteral("own"))), at(QStringLiteral("Q/own.ZQWJ")));
    EXPECT_EQ(gbText(QStringLiteral("Q/土建")), QStringLiteral("\\Q\\土建\\b.ZQWJ,3;\\Q\\土建\\a.ZQWJ,3;"));

    // A fresh walk of the disk shows the same tree in the same order.
    grid::GridModel walked;
    // The grid was updated in place. Reading the disk into a second grid shows that the rewritten
    // records alone give the same order.
    PrjTree::FillOpenTree(walked, root, 2);
    QStringList names;
    for (int r = 1; r < walked.rows(); ++r)
        names << walked.text(r, Col::Name);
    EXPECT_EQ(names, (QStringList{"Q", "土建", "b", "a", "own"}));
}

TEST_F(TreeEditorTest, AFolderHoldingAnOpenUnitWorkKeepsItsName)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    walk();
    editors.open(at(QStringLiteral("P/S/a.ZQWJ")));
    const auto before = disk();
    // The open file lies directly in S and one level deeper below P. Both folders are refused,
    // each with its own message.
    for (const char16_t* folder : {u"S", u"P"}) {
        ui::RecordingResponder boxes;
        const int row = rowOf(QString::fromUtf16(folder));
        tree.setText(row, 0, QStringLiteral("新名"));
        EXPECT_FALSE(editor().ApplyRename(row, 0));
        // The pointer is compared as text through a string_view; comparing the bare pointers would
        // only compare addresses.
        EXPECT_EQ(boxes.texts(), QStringList{folder == std::u16string_view(u"S") ? ProjectTreeEditor::kSingleWorksOpen
                                                                                 : ProjectTreeEditor::kProjectOpen});
        EXPECT_EQ(tree.text(row, 0), QString::fromUtf16(folder));
    }
    EXPECT_EQ(disk(), before);
}

TEST_F(TreeEditorTest, RenamingAnOpenUnitWorkClosesItSoItsLastChangesMoveWithIt)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeUnitWork(at(QStringLiteral("P/a.ZQWJ")));
    walk();
    const QString file = at(QStringLiteral("P/a.ZQWJ"));
    // The callback saves to the old path. Closing must therefore come before the rename: otherwise
    // Append would create a new a.ZQWJ, and b.ZQWJ would lack the added bytes.
    editors.open(file, [file] {
        QFile f(file);
        return f.open(QIODevice::Append) && f.write("+saved") > 0;
    });
    const int row = rowOf(QStringLiteral("a"));
    tree.setText(row, 0, QStringLiteral("b"));
    EXPECT_TRUE(editor().ApplyRename(row, 0));
    EXPECT_FALSE(modMDI::IsPrjOpen(file, false));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(pmtest::readFile(at(QStringLiteral("P/b.ZQWJ"))).endsWith("+saved"));
}

// ---- pasting ----------------------------------------------------------------------------------

TEST_F(TreeEditorTest, APastedUnitWorkIsAByteForByteCopyUnderAFreeName)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeFolder(at(QStringLiteral("P/S/总图2")));  // a folder of that name is no unit work
    // The second argument turns up again in the Cost column, so the check below can show that the
    // pasted row carries the cost of its source.
    pmtest::makeUnitWork(at(QStringLiteral("P/S/总图.ZQWJ")), QStringLiteral("88"));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/总图1.ZQWJ")));
    walk();
    expand(QStringLiteral("P"));
    expand(QStringLiteral("S"));
    const int copied = rowOf(QStringLiteral("总图"));
    select(QStringLiteral("S"));
    // The row passed in is the source, and the current row is the target. Here the source lies in
    // the target folder itself.
    const auto shown = editor().PasteNode(copied);

    ASSERT_GT(shown.row, 0);
    EXPECT_FALSE(shown.asTopRow);
    const QString file = at(QStringLiteral("P/S/总图2.ZQWJ"));
    EXPECT_EQ(pmtest::readFile(file), pmtest::readFile(at(QStringLiteral("P/S/总图.ZQWJ"))));
    EXPECT_EQ(shown.row, tree.groupEnd(rowOf(QStringLiteral("S"))));
    // 总图 and 总图1 are taken by files. The folder 总图2 does not count, as the new file is called
    // 总图2.ZQWJ, so 2 is the first free number.
    EXPECT_EQ(tree.text(shown.row, Col::Name), QStringLiteral("总图2"));
    EXPECT_EQ(tree.text(shown.row, Col::UnitWorkName), QStringLiteral("总图2"));
    EXPECT_EQ(tree.text(shown.row, Col::ProjectName), QStringLiteral("P"));
    EXPECT_EQ(tree.text(shown.row, Col::SingleWorksName), QStringLiteral("S"));
    EXPECT_EQ(tree.text(shown.row, Col::Cost), QStringLiteral("88"));
    EXPECT_EQ(tree.text(shown.row, 2), QString());
    EXPECT_EQ(PrjTree::RowPath(tree, shown.row), file);
    EXPECT_EQ(tree.row(), shown.row);
    // Only the end is compared, because the order of the two older entries depends on the file
    // system.
    EXPECT_TRUE(gbText(QStringLiteral("P/S")).endsWith(QStringLiteral("\\P\\S\\总图2.ZQWJ,3;")));
}

TEST_F(TreeEditorTest, WhereAPasteGoesFollowsTheTargetAndItsState)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/u.ZQWJ")));
    walk();
    const int copied = rowOf(QStringLiteral("u"));
    // A collapsed project takes nothing: the copy goes to the top level, into the root.
    select(QStringLiteral("P"));
    auto shown = editor().PasteNode(copied);
    EXPECT_TRUE(shown.asTopRow);
    EXPECT_EQ(tree.outlineLevel(shown.row), 0);
    // P was the first row, and a top-level unit work goes in front of the first folder row, so the
    // copy becomes row 1 and everything else moves down by one.
    EXPECT_EQ(shown.row, 1);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("u.ZQWJ"))).isFile());
    EXPECT_EQ(tree.text(shown.row, Col::ProjectName), QString());

    // A collapsed single works: into its project.
    select(QStringLiteral("S"));
    shown = editor().PasteNode(copied + 1);  // the row moved down by the first copy
    EXPECT_EQ(tree.outlineParent(shown.row), rowOf(QStringLiteral("P")));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("P/u.ZQWJ"))).isFile());
    EXPECT_EQ(tree.text(shown.row, Col::SingleWorksName), QString());

    // A mark that is no unit-work row is refused.
    ui::RecordingResponder boxes;
    const auto before = shape();
    editor().PasteNode(rowOf(QStringLiteral("P")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请先复制工程文件节点，在执行粘贴操作！")});
    EXPECT_EQ(shape(), before);
}

// ---- drag and drop ----------------------------------------------------------------------------

TEST_F(TreeEditorTest, AUnitWorkDroppedOnATopLevelOneLeavesItsFolder)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("top.ZQWJ")));
    walk();
    const QByteArray bytes = pmtest::readFile(at(QStringLiteral("P/S/a.ZQWJ")));
    // The first row is the one dragged, the second the one it is dropped on. The result holds the
    // row to show and whether the tree is to be saved.
    const auto out = editor().DropNode(rowOf(QStringLiteral("a")), rowOf(QStringLiteral("top")));
    EXPECT_TRUE(out.saveTree);
    const int a = rowOf(QStringLiteral("a"));
    EXPECT_EQ(out.shown.row, a);
    EXPECT_EQ(tree.outlineLevel(a), 0);
    // The dropped node takes the place just before its target, and the target moves down.
    EXPECT_EQ(rowOf(QStringLiteral("top")), a + 1);
    EXPECT_EQ(pmtest::readFile(at(QStringLiteral("a.ZQWJ"))), bytes);
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("P/S/a.ZQWJ"))));
    EXPECT_EQ(PrjTree::RowPath(tree, a), at(QStringLiteral("a.ZQWJ")));
}

TEST_F(TreeEditorTest, DroppingInsideOneFolderOnlyReorders)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\a.ZQWJ,3;\\P\\S\\b.ZQWJ,3;"));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    walk();
    // Source and target share a folder, so no file is moved. Only the two rows and the order in
    // the folder's record change.
    editor().DropNode(rowOf(QStringLiteral("b")), rowOf(QStringLiteral("a")));
    EXPECT_EQ(shape(), (QStringList{"P:0", "S:1", "b:2", "a:2"}));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("P/S/b.ZQWJ"))).isFile());
    EXPECT_EQ(gbText(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\b.ZQWJ,3;\\P\\S\\a.ZQWJ,3;"));

    // Onto its own folder: refused, nothing moves, the tree is still saved.
    ui::RecordingResponder boxes;
    const auto out = editor().DropNode(rowOf(QStringLiteral("b")), rowOf(QStringLiteral("S")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("操作失败！目标位置已经存在同名节点！")});
    EXPECT_TRUE(out.saveTree);
    EXPECT_EQ(shape(), (QStringList{"P:0", "S:1", "b:2", "a:2"}));
}

TEST_F(TreeEditorTest, ASingleWorksMovesIntoAnotherProjectWithItsFiles)
{
    // The project keeps a record too, so that the single works' own order is the one shown.
    pmtest::makeFolder(at(QStringLiteral("P")), QStringLiteral("\\P\\S,2;\\P\\own.ZQWJ,3;"));
    pmtest::makeFolder(at(QStringLiteral("P/S")), QStringLiteral("\\P\\S\\b.ZQWJ,3;\\P\\S\\a.ZQWJ,3;"));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/b.ZQWJ")));
    pmtest::makeUnitWork(at(QStringLiteral("P/own.ZQWJ")));
    pmtest::makeFolder(at(QStringLiteral("Q")));
    pmtest::makeUnitWork(at(QStringLiteral("Q/q.ZQWJ")));
    walk();
    const auto out = editor().DropNode(rowOf(QStringLiteral("S")), rowOf(QStringLiteral("Q")));
    const int s = rowOf(QStringLiteral("S"));
    EXPECT_EQ(out.shown.row, s);
    EXPECT_EQ(tree.outlineParent(s), rowOf(QStringLiteral("Q")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("P/S"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Q/S/a.ZQWJ"))).isFile());
    const int b = rowOf(QStringLiteral("b"));
    EXPECT_EQ(PrjTree::RowPath(tree, b), at(QStringLiteral("Q/S/b.ZQWJ")));
    EXPECT_EQ(tree.text(b, Col::ProjectName), QStringLiteral("Q"));
    EXPECT_EQ(tree.text(b, Col::SingleWorksName), QStringLiteral("S"));
    // Dropped on a project, the single works becomes its last child: it is listed after q, with
    // kind 2.
    EXPECT_EQ(gbText(QStringLiteral("Q")), QStringLiteral("\\Q\\q.ZQWJ,3;\\Q\\S,2;"));
    EXPECT_EQ(gbText(QStringLiteral("Q/S")), QStringLiteral("\\Q\\S\\b.ZQWJ,3;\\Q\\S\\a.ZQWJ,3;"));
}

TEST_F(TreeEditorTest, AMoveTheDiskRefusesPutsTheTreeBack)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeFolder(at(QStringLiteral("Q")));
    pmtest::makeUnitWork(at(QStringLiteral("Q/q.ZQWJ")));
    // This makes a folder S inside Q that has no row. The grid sees no node of that name there, so
    // the clash appears only on disk.
    pmtest::writeFile(at(QStringLiteral("Q/S/私人.txt")), "mine");  // not a node of the tree
    walk();
    // Taken after the walk and before the drop, so the comparison below covers the whole grid, not
    // just names and levels.
    const grid::GridModel before = tree;
    const auto files = disk();
    ui::RecordingResponder boxes;
    const auto out = editor().DropNode(rowOf(QStringLiteral("S")), rowOf(QStringLiteral("Q")));
    EXPECT_EQ(out.shown.row, 0);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("“%1”已经存在，不能覆盖它！").arg(QDir::toNativeSeparators(at(QStringLiteral("Q/S"))))});
    EXPECT_TRUE(tree == before);
    EXPECT_EQ(disk(), files);
}

TEST_F(TreeEditorTest, OpenUnitWorksAreNotDraggedAndTheTreeIsNotSaved)
{
    pmtest::makeFolder(at(QStringLiteral("P")));
    pmtest::makeFolder(at(QStringLiteral("P/S")));
    pmtest::makeUnitWork(at(QStringLiteral("P/S/a.ZQWJ")));
    pmtest::makeFolder(at(QStringLiteral("Q")));
    pmtest::makeUnitWork(at(QStringLiteral("Q/q.ZQWJ")));
    walk();
    editors.open(at(QStringLiteral("P/S/a.ZQWJ")));
    const auto before = shape();
    // Dragging the open unit work and dragging the folder that holds it are both refused, each
    // with its own message.
    const struct {
        const char16_t* drag;
        QString message;
    } cases[] = {{u"a", ProjectTreeEditor::kUnitWorkOpen}, {u"S", ProjectTreeEditor::kSingleWorksOpen}};
    for (const auto& c : cases) {
        ui::RecordingResponder boxes;
        const auto out = editor().DropNode(rowOf(QString::fromUtf16(c.drag)), rowOf(QStringLiteral("Q")));
        // Unlike a drop refused because of a name clash, this refusal says that the tree is not to
        // be saved.
        EXPECT_FALSE(out.saveTree);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
    }
    EXPECT_EQ(shape(), before);
}

TEST_F(TreeEditorTest, ProjectsAreReorderedInTheTreeOnly)
{
    for (const char* p : {"P1", "P2", "P3"}) {
        pmtest::makeFolder(at(QLatin1String(p)));
        pmtest::makeUnitWork(at(QLatin1String(p) + QStringLiteral("/u.ZQWJ")));
    }
    walk();
    // No record fixes the order of projects, since the root has no marker. The test therefore
    // takes the order the walk gave instead of assuming P1, P2, P3.
    QStringList order;
    for (int r = 1; r < tree.rows(); ++r)
        if (tree.outlineLevel(r) == 0)
            order << tree.text(r, Col::Name);
    const auto files = disk();
    // The first project dropped onto the last one lands just before it.
    editor().DropNode(rowOf(order[0]), rowOf(order[2]));
    QStringList after;
    for (int r = 1; r < tree.rows(); ++r)
        if (tree.outlineLevel(r) == 0)
            after << tree.text(r, Col::Name);
    // With the rows A, B, C, dropping A on C gives B, A, C.
    EXPECT_EQ(after, (QStringList{order[1], order[0], order[2]}));
    EXPECT_EQ(disk(), files);
    // Onto a unit work: nothing.
    editor().DropNode(rowOf(order[0]), rowOf(order[0]) + 1);
    QStringList again;
    for (int r = 1; r < tree.rows(); ++r)
        if (tree.outlineLevel(r) == 0)
            again << tree.text(r, Col::Name);
    EXPECT_EQ(again, after);
}

// ---- all or nothing ---------------------------------------------------------------------------

TEST(TreeChange, WithoutCommitTheDiskStepsAreUndoneLastFirstAndTheTreeComesBack)
{
    grid::GridModel tree;
    modMDI::InitPrjIndexGrid(tree);
    tree.setRows(2);
    tree.setText(1, 0, QStringLiteral("before"));
    QStringList undone;
    try {
        // The state to return to is the one at this point, so the object must be made before the
        // first edit of the grid.
        projects::TreeChange change(tree);
        change.onUndo([&] { undone << QStringLiteral("first"); });
        // This undo step runs first and throws. The exception must not leave the change object, as
        // it is being destroyed while the AppError is in flight and the program would be
        // terminated. The step registered before it must still run.
        change.onUndo([&] {
            undone << QStringLiteral("second");
            throw std::runtime_error("an undo that fails is passed over");
        });
        tree.setText(1, 0, QStringLiteral("after"));
        tree.setRows(3);
        // Leaves the block without commit(), so the change object is destroyed on the way to the
        // handler and undoes everything.
        throw AppError(75, QStringLiteral("test"), QStringLiteral("disk full"));
    } catch (const AppError&) {
    }
    EXPECT_EQ(undone, (QStringList{"second", "first"}));
    // Both kinds of edit are taken back, the added row as well as the changed text.
    EXPECT_EQ(tree.rows(), 2);
    EXPECT_EQ(tree.text(1, 0), QStringLiteral("before"));

    {
        projects::TreeChange kept(tree);
        kept.onUndo([&] { undone << QStringLiteral("never"); });
        tree.setText(1, 0, QStringLiteral("kept"));
        // After commit() the destructor neither runs the undo step nor restores the grid, so the
        // list below still has its two entries.
        kept.commit();
    }
    EXPECT_EQ(undone.size(), 2);
    EXPECT_EQ(tree.text(1, 0), QStringLiteral("kept"));
}

TEST_F(TreeEditorTest, AnOpenUnitWorkIsFoundHoweverTheFoldersAreSpelt)
{
    // Nothing is created on disk here; the answer depends only on the list of open windows.
    const int slot = editors.open(at(QStringLiteral("P/S/u.ZQWJ")));
    // Stored with a trailing slash, so the search must cope with spelling differences in the
    // stored folder as well as in the one asked for.
    PrjWindows[slot].FileFolder = at(QStringLiteral("P/S/"));
    EXPECT_TRUE(projects::HasOpenUnitWorkInside(at(QStringLiteral("P"))));
    EXPECT_TRUE(projects::HasOpenUnitWorkInside(at(QStringLiteral("P/"))));
    EXPECT_TRUE(projects::HasOpenUnitWorkInside(at(QStringLiteral("P//S/"))));
    // The path of the open file itself also counts as inside.
    EXPECT_TRUE(projects::HasOpenUnitWorkInside(at(QStringLiteral("P/S/u.ZQWJ"))));
    // S2 begins with the same letter as S but is another folder, so names must be compared whole.
    EXPECT_FALSE(projects::HasOpenUnitWorkInside(at(QStringLiteral("P/S2/"))));
}

}  // namespace
