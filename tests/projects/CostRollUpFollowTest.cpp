/*
 * Checks that the project manager window stays in step with the bill index on disk when other
 * windows change it. One group of tests rewrites the index file behind the window's back and then
 * calls ProjectManager, which has to bring the shown tree up to date. The other has an editor
 * change the index and refill the tree while a delete or rename waits for that editor to close.
 * The index file is the shared state, so it has to be saved before the window is told or refilled.
 */
#include "BillProjectTreeFixture.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/PrjTreeGrid.h"
#include "projects/ProjectManager.h"
#include "projects/frmNewTree.h"

namespace Col = PrjTreeColumns;

namespace {

// The project manager over the bill-mode project P while editors write the cost roll-up into
// the index.
class CostRollUpFollowTest : public pmtest::BillProjectTreeTest {
protected:
    // This overload hides the fixture's one-argument rowOf, so the tests here name the grid they
    // search, be it the shown tree or the saved index.
    int rowOf(const grid::GridModel& g, const QString& name) const
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, Col::Name) == name)
                return r;
        return -1;
    }
    // What the editor's roll-up does to the index file: the unit work's cost changed in place.
    void editorWritesCost(const QString& name, const QString& cost)
    {
        // Only the file changes here; the window learns of it when a test calls
        // UnitWorkRowWritten. The name has to be in the index already.
        grid::GridModel index = savedIndex();
        index.setText(rowOf(index, name), Col::Cost, cost);
        ASSERT_TRUE(grid::GridFile::save(index, context.billIndex));
    }

    // An editor on the file whose closing has the tree refilled with a new project Z above P.
    void openEditorThatRefillsOnClosing(const QString& file)
    {
        editors.open(file, [this] {
            pmtest::makeFolder(root + QStringLiteral("/Z"));
            pmtest::makeUnitWork(root + QStringLiteral("/Z/z.ZQWJ"));
            grid::GridModel index = savedIndex();
            // Every existing row moves down by two, so a row number taken before the editor closed
            // now points at another row.
            index.insertRows(1, 2);
            const QString rows[2][3] = {{QStringLiteral("Z"), QStringLiteral("1"), root + QStringLiteral("/Z")},
                                        {QStringLiteral("z"), QStringLiteral("3"), root + QStringLiteral("/Z/z.ZQWJ")}};
            for (int r = 1; r <= 2; ++r) {
                // The new rows are emptied in all columns first, so that only the name, level and
                // path set below are filled.
                for (int c = 0; c < index.cols(); ++c)
                    index.setText(r, c, QString());
                index.setText(r, Col::Name, rows[r - 1][0]);
                index.setText(r, Col::Level, rows[r - 1][1]);
                index.setText(r, Col::Path, rows[r - 1][2]);
                index.setNode(r, true);
                index.setOutlineLevel(r, r - 1);
            }
            EXPECT_TRUE(grid::GridFile::save(index, context.billIndex));
            // The refill comes while the caller is still waiting for the editor to close, and
            // after the save, so that the tree shows Z. Returning true lets the closing go ahead.
            w->RefillTreeOfMode(kBillPricing);
            return true;
        });
    }
};

// The cost comes as money, as every place shows it, even where the row holds a plain number.
TEST_F(CostRollUpFollowTest, TheTreeTakesOverTheRowAnEditorWroteAndClosingKeepsIt)
{
    const QString a = root + QStringLiteral("/P/S/a.ZQWJ");
    editorWritesCost(QStringLiteral("a"), QStringLiteral("2000.5"));
    ProjectManager::UnitWorkRowWritten(kBillPricing, a);
    EXPECT_EQ(w->vsfOpen().text(rowOf(w->vsfOpen(), QStringLiteral("a")), Col::Cost), QStringLiteral("2000.50"));
    // The editor wrote only the row of a, so the amount on S shows that the window carries the
    // cost up to the single works.
    EXPECT_EQ(w->vsfOpen().text(rowOf(w->vsfOpen(), QStringLiteral("S")), Col::Cost), QStringLiteral("2000.50"));
    // The other mode's index is not this tree's.
    editorWritesCost(QStringLiteral("a"), QStringLiteral("1"));
    ProjectManager::UnitWorkRowWritten(kNormPricing, a);
    EXPECT_EQ(w->vsfOpen().text(rowOf(w->vsfOpen(), QStringLiteral("a")), Col::Cost), QStringLiteral("2000.50"));

    // The file holds 1 for a at this point and the tree 2000.50. Closing writes the tree's index
    // over the file, so the shown amount wins.
    w->close();
    EXPECT_EQ(savedIndex().text(rowOf(savedIndex(), QStringLiteral("a")), Col::Cost), QStringLiteral("2000.50"));
}

TEST_F(CostRollUpFollowTest, ARebuildReplacesTheIndexWithAFreshWalk)
{
    grid::GridModel stale = savedIndex();
    // An index with only its heading, while the files stay on disk: after InitOpen the tree no
    // longer shows own.
    stale.setRows(1);
    ASSERT_TRUE(grid::GridFile::save(stale, context.billIndex));
    w->InitOpen();
    ASSERT_EQ(rowOf(w->vsfOpen(), QStringLiteral("own")), -1);
    // c is written to disk only, and neither the index nor the record of S names it, so the
    // rebuild can find it only by walking the folders.
    pmtest::makeUnitWork(root + QStringLiteral("/P/S/c.ZQWJ"), QStringLiteral("12"));
    ProjectManager::RebuildIndexOfMode(kBillPricing);
    EXPECT_GT(rowOf(savedIndex(), QStringLiteral("c")), 0);
    EXPECT_GT(rowOf(w->vsfOpen(), QStringLiteral("own")), 0);
    EXPECT_EQ(w->vsfOpen().text(rowOf(w->vsfOpen(), QStringLiteral("c")), Col::Cost), QStringLiteral("12.00"));
}

TEST_F(CostRollUpFollowTest, DeleteFindsItsRowAgainAfterTheEditorClosed)
{
    const QString own = root + QStringLiteral("/P/own.ZQWJ");
    openEditorThatRefillsOnClosing(own);
    const int before = rowOf(w->vsfOpen(), QStringLiteral("own"));
    ASSERT_GT(before, 0);
    w->vsfOpen().setCurrentCell(before, 0);
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    // The editor closes during this call and the tree is refilled under it. If own stood in row 5,
    // after P, S, a and b, it is in row 7 afterwards and row 5 holds a. The row therefore has to
    // be looked up again before it is removed, and the names checked below show that no other row
    // went in its place.
    w->RunTreeTool(QStringLiteral("Del"));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(rowOf(w->vsfOpen(), QStringLiteral("own")), -1);
    for (const char* kept : {"Z", "z", "P", "S", "a", "b"})
        EXPECT_GT(rowOf(w->vsfOpen(), QString::fromLatin1(kept)), 0) << kept;
}

TEST_F(CostRollUpFollowTest, RenameFindsItsRowAgainAfterTheEditorClosed)
{
    const QString own = root + QStringLiteral("/P/own.ZQWJ");
    openEditorThatRefillsOnClosing(own);
    const int row = rowOf(w->vsfOpen(), QStringLiteral("own"));
    ASSERT_GT(row, 0);
    // The new name is typed into the cell before ApplyRename is called, as an edit in the tree
    // would leave it. The refill then reads the index, where the row is still called own, so the
    // typed name must not be lost with the old cell.
    w->vsfOpen().setText(row, Col::Name, QStringLiteral("main"));
    w->ApplyRename(row, Col::Name);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/P/main.ZQWJ")));
    const int renamed = rowOf(w->vsfOpen(), QStringLiteral("main"));
    ASSERT_GT(renamed, 0);
    // The path in the row has to follow the file, since it is what leads from the tree to the unit
    // work.
    EXPECT_EQ(w->vsfOpen().text(renamed, Col::Path), root + QStringLiteral("/P/main.ZQWJ"));
    for (const char* kept : {"Z", "z", "P", "S", "a", "b"})
        EXPECT_GT(rowOf(w->vsfOpen(), QString::fromLatin1(kept)), 0) << kept;
}

}  // namespace
