#include "BillProjectTreeFixture.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/PrjTreeGrid.h"
#include "projects/frmNewTree.h"
#include "projects/frmOrderQDBH.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace Col = PrjTreeColumns;

namespace {

// The project manager window over the bill-mode project P, its nodes expanded.
class TreeCommandsTest : public pmtest::BillProjectTreeTest {
protected:
    void SetUp() override
    {
        pmtest::BillProjectTreeTest::SetUp();
        if (IsSkipped())
            return;
        w->ExpandNodes();
        w->ExpandNodes();
    }
    void select(const QString& name) { w->vsfOpen().setCurrentCell(rowOf(name), 0); }
};

TEST_F(TreeCommandsTest, TheNodeToolsChangeTheTreeAndTheDiskAndSaveTheIndex)
{
    select(QStringLiteral("S"));
    w->RunTreeTool(QStringLiteral("DXNode"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/P/新单项工程/MVPJ.tag")).isFile());
    EXPECT_TRUE(savedIndex() == w->vsfOpen());

    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    select(QStringLiteral("own"));
    w->RunTreeTool(QStringLiteral("Del"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/P/own.ZQWJ")));
    EXPECT_EQ(rowOf(QStringLiteral("own")), -1);
    EXPECT_TRUE(savedIndex() == w->vsfOpen());
}

TEST_F(TreeCommandsTest, CopyMarksAUnitWorkAndEachPasteUsesTheMarkOnce)
{
    ui::CommandBars& bar = w->barNew();
    select(QStringLiteral("P"));
    w->RunTreeTool(QStringLiteral("Copy"));  // not a unit work: nothing
    EXPECT_EQ(w->CopiedRow, 0);
    select(QStringLiteral("a"));
    w->RunTreeTool(QStringLiteral("Copy"));
    EXPECT_EQ(w->CopiedRow, rowOf(QStringLiteral("a")));
    EXPECT_TRUE(bar.isEnabled(QStringLiteral("ToolBar"), QStringLiteral("Cling")));
    EXPECT_TRUE(bar.isEnabled(QStringLiteral("popRB"), QStringLiteral("Cling")));

    // A row inserted above the copied one does not lose the mark.
    select(QStringLiteral("S"));
    w->RunTreeTool(QStringLiteral("Insert"));
    EXPECT_EQ(w->CopiedRow, rowOf(QStringLiteral("a")));

    select(QStringLiteral("S"));
    w->RunTreeTool(QStringLiteral("Cling"));
    EXPECT_EQ(pmtest::readFile(root + QStringLiteral("/P/S/a1.ZQWJ")), pmtest::readFile(root + QStringLiteral("/P/S/a.ZQWJ")));
    EXPECT_EQ(w->CopiedRow, 0);
    EXPECT_FALSE(bar.isEnabled(QStringLiteral("Cling")));
    EXPECT_TRUE(savedIndex() == w->vsfOpen());

    ui::RecordingResponder boxes;
    w->PasteNode();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("请先复制工程文件节点，在执行粘贴操作！")});
}

TEST_F(TreeCommandsTest, AnEditedNameRenamesTheFileWhenTheEditEnds)
{
    select(QStringLiteral("a"));
    w->RunTreeTool(QStringLiteral("Rename"));
    const int row = rowOf(QStringLiteral("a"));
    grid::GridWidget* view = w->vsfOpenWidget();
    // Only names are edited; typed characters go through the name filter.
    EXPECT_FALSE(view->editCell(row, Col::Created));
    grid::KeyPressEvent colon{row, 0, QLatin1Char(':')};
    emit view->keyPressEdit(&colon);
    EXPECT_TRUE(colon.ch.isNull());
    grid::KeyPressEvent hash{row, 0, QLatin1Char('#')};
    emit view->keyPressEdit(&hash);
    EXPECT_EQ(hash.ch, QLatin1Char('#'));

    ASSERT_TRUE(view->tableModel()->commitEdit(row, 0, QStringLiteral("A#1")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/P/S/A#1.ZQWJ")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/P/S/a.ZQWJ")));
    EXPECT_EQ(savedIndex().text(row, Col::Path), root + QStringLiteral("/P/S/A#1.ZQWJ"));
}

TEST_F(TreeCommandsTest, ADragStartsBeyondOneHundredTwipsAndTheDropMovesTheNode)
{
    const int a = rowOf(QStringLiteral("a"));
    w->TreeMouseDown(1, 0, 1000, 1000, a);
    w->TreeMouseMove(1, 0, 1060, 1040);  // exactly 100
    EXPECT_FALSE(w->Dragging);
    // A right press after a left click disarms: a move does not drag the earlier row.
    w->TreeMouseDown(2, 0, 1000, 1000, a);
    w->TreeMouseMove(1, 0, 1200, 1200);
    EXPECT_FALSE(w->Dragging);

    w->TreeMouseDown(1, 0, 1000, 1000, a);
    w->TreeMouseMove(1, 0, 1061, 1040);
    ASSERT_TRUE(w->Dragging);
    EXPECT_EQ(w->vsfOpen().cellBackColor(a, 0), QColor(255, 255, 0));
    w->DropNode(1, rowOf(QStringLiteral("P")));
    EXPECT_FALSE(w->Dragging);
    const int moved = rowOf(QStringLiteral("a"));
    EXPECT_FALSE(w->vsfOpen().cellBackColor(moved, 0).isValid());
    EXPECT_EQ(w->vsfOpen().outlineParent(moved), rowOf(QStringLiteral("P")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/P/a.ZQWJ")).isFile());
    EXPECT_TRUE(savedIndex() == w->vsfOpen());

    // A drag released outside the rows ends with no change; the highlight goes.
    w->TreeMouseDown(1, 0, 0, 0, rowOf(QStringLiteral("b")));
    w->TreeMouseMove(1, 0, 500, 0);
    w->DropNode(1, 0);
    EXPECT_FALSE(w->Dragging);
    EXPECT_FALSE(w->vsfOpen().cellBackColor(rowOf(QStringLiteral("b")), 0).isValid());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/P/S/b.ZQWJ")).isFile());
}

TEST_F(TreeCommandsTest, ADraggedOpenUnitWorkIsRefusedAndTheIndexNotSaved)
{
    editors.open(root + QStringLiteral("/P/S/a.ZQWJ"));
    QFile::remove(context.billIndex);
    w->TreeMouseDown(1, 0, 0, 0, rowOf(QStringLiteral("a")));
    w->TreeMouseMove(1, 0, 0, 500);
    ui::RecordingResponder boxes;
    w->DropNode(1, rowOf(QStringLiteral("P")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("单位工程已打开，请将其关闭后重试")});
    EXPECT_FALSE(QFileInfo::exists(context.billIndex));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/P/S/a.ZQWJ")).isFile());
}

TEST_F(TreeCommandsTest, RenumberingOpensForAProjectRowOnly)
{
    select(QStringLiteral("S"));
    w->RunTreeTool(QStringLiteral("RefreshCode"));
    EXPECT_TRUE(w->isVisible());

    // The window opens for the project; closing it leaves the project manager hidden.
    QString shownFor;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* renumbering = qobject_cast<frmOrderQDBH*>(widget); renumbering && renumbering->isVisible()) {
                shownFor = renumbering->labPjName()->text();
                renumbering->reject();
            }
        }
    });
    select(QStringLiteral("P"));
    w->RunTreeTool(QStringLiteral("RefreshCode"));
    EXPECT_EQ(shownFor, QStringLiteral("P"));
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
