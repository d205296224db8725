// A price region chosen on the project manager's 新建 tab with the keyboard is the region the new
// unit work is priced in: the information page, the status bar, the sheet bar's region button and
// the editor's region (whose price tables the norms are read from) all say 青岛市.
#include "EditorAppTest.h"

#include "app/MDIfrmMain.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"
#include "storage/InfoRows.h"
#include "storage/PrjWindowInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Drives one pass from the project manager's sheet to the opened editor: the names are written
// straight into the grid, the region is picked through the cell's combo box, and the confirm
// button is clicked. The openPro callback links the two windows by handing the project to the main
// window, whose active form is then checked. Tear-down unloads the project manager before the base
// fixture cleans up.
class NewUnitWorkRegionRoadTest : public EditorAppTest {
protected:
    void TearDown() override
    {
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
};

TEST_F(NewUnitWorkRegionRoadTest, TheRegionPickedOnTheNewTabPricesTheUnitWork)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.show();
    auto context = projects::ProjectManagerContext::FromStartup();
    // The callback holds a reference to w, a local of this test, so it must not be called once the
    // test body has ended.
    context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
    ProjectManager::SetContext(context);
    frmNewTree* tree = frmNewTree::instance();
    tree->selectPricingMode(kBillPricing);
    tree->selectTab(0);
    tree->show();
    tree->activateWindow();
    flushEvents();
    grid::GridModel& g = tree->vsfNew();
    g.setText(InfoRows::ProjectName, InfoColumns::Value, QStringLiteral("地区项目"));
    g.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, QStringLiteral("土建"));
    g.setText(InfoRows::UnitNameAgain, InfoColumns::Value, QStringLiteral("土建"));

    grid::GridWidget* view = tree->vsfNewWidget();
    view->setFocus();
    g.setCurrentCell(InfoRows::Region, InfoColumns::Value);
    flushEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    flushEvents();
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    const int qingdao = list->findText(QStringLiteral("青岛市"));
    ASSERT_GE(qingdao, 0);
    // Steps one key at a time towards the target: from index 0 with 青岛市 at 3 it would press Down
    // three times, from 5 Up twice, and nothing if it is already current.
    while (list->currentIndex() != qingdao) {
        const int before = list->currentIndex();
        QTest::keyClick(list, before < qingdao ? Qt::Key_Down : Qt::Key_Up);
        flushEvents();
        // Tested before list is read again, since the combo box may be gone once editing has
        // ended.
        if (view->isEditing() == false || QApplication::focusWidget() != list)
            break;  // the pick was taken
        // A key that moves nothing would keep the loop going for ever, so it fails the test
        // instead.
        ASSERT_NE(list->currentIndex(), before);
    }
    if (view->isEditing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    flushEvents();
    // The test itself edits only the Value column, so the code here has to come from the pick.
    ASSERT_EQ(g.text(InfoRows::Region, InfoColumns::Code), QStringLiteral("QD"));

    QTest::mouseClick(tree->cmdSure(), Qt::LeftButton);
    flushEvents();
    auto* editor = qobject_cast<frmEdit*>(w.ActiveForm());
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    editor->Form_Activate();
    flushEvents();
    EXPECT_EQ(editor->slotRecord().RegionCode, QStringLiteral("QD"));
    EXPECT_EQ(editor->region().CoreCode, QStringLiteral("QD"));
    EXPECT_EQ(editor->pages().vsfEdit(EditorGrid::Info).text(InfoRows::Region, InfoColumns::Value), QStringLiteral("青岛市"));
    EXPECT_EQ(w.ABMain().caption(QStringLiteral("miStatusDQ")), QStringLiteral("地区:青岛市"));
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();
    EXPECT_EQ(editor->barEdit(frmEdit::SubItemTab)->caption(QStringLiteral("FBDQ")), QStringLiteral("QD-青岛市"));
}

}  // namespace
