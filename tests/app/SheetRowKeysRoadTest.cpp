// The row commands of the edit menu from the keyboard, on a unit work made in the project manager
// and opened in the main window: Insert inserts a row, Alt+Insert adds one below, Delete deletes
// the current row, while the sheet has the keyboard; the menu shows the keys; a text box of the
// main window keeps Insert and Delete for its own text.
#include "EditorAppTest.h"
#include "NewUnitWorkDriver.h"

#include "app/MDIfrmMain.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

namespace C = SheetColumns;

class SheetRowKeysRoadTest : public EditorAppTest {
protected:
    void TearDown() override
    {
        ProjectManager::Unload();
        EditorAppTest::TearDown();
    }
    frmEdit* makeNewUnitWork(MDIfrmMain& w)
    {
        return newUnitWorkInEditor(w, kBillPricing, QStringLiteral("键盘项目"), QStringLiteral("一号楼"), QStringLiteral("土建"));
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, mods);
        flushEvents();
    }
};

TEST_F(SheetRowKeysRoadTest, InsertAltInsertAndDeleteRunTheRowCommandsOnTheSheet)
{
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    w.show();
    frmEdit* editor = makeNewUnitWork(w);
    ASSERT_NE(editor, nullptr) << boxes.lastText().toStdString();
    editor->setTab(frmEdit::SubItemTab);
    flushEvents();

    // The menu shows the keys.
    const struct {
        const char* key;
        const char* sequence;
    } tools[] = {{"miEAdd", "Alt+Insert"}, {"miEInsert", "Insert"}, {"miEDelete", "Delete"}};
    for (const auto& t : tools) {
        QAction* action = w.ABMain().action(QStringLiteral("popEdit"), QString::fromLatin1(t.key));
        ASSERT_NE(action, nullptr) << t.key;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(t.sequence))) << t.key;
    }

    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    if (sheet.rows() < 5)
        sheet.setRows(5);
    sheet.setText(1, C::Code, QStringLiteral("甲"));
    sheet.setText(1, C::Name, QStringLiteral("第一行"));
    sheet.setText(2, C::Name, QStringLiteral("第二行"));
    view->setFocus();
    sheet.setCurrentCell(2, C::Name);
    flushEvents();
    ASSERT_EQ(QApplication::focusWidget(), view) << QApplication::focusWidget()->metaObject()->className() << " "
                                                  << QApplication::focusWidget()->objectName().toStdString();
    const int rows = sheet.rows();

    key(Qt::Key_Insert);  // a row before row 2
    EXPECT_EQ(sheet.rows(), rows + 1);
    EXPECT_EQ(sheet.text(3, C::Name), QStringLiteral("第二行"));
    EXPECT_TRUE(sheet.text(2, C::Name).isEmpty());

    view->setFocus();
    sheet.setCurrentCell(3, C::Name);
    flushEvents();
    key(Qt::Key_Insert, Qt::AltModifier);  // a row after row 3
    EXPECT_EQ(sheet.rows(), rows + 2);
    EXPECT_EQ(sheet.text(3, C::Name), QStringLiteral("第二行"));
    EXPECT_TRUE(sheet.text(4, C::Name).isEmpty());

    view->setFocus();
    sheet.setCurrentCell(3, C::Name);
    flushEvents();
    key(Qt::Key_Delete);  // row 3 goes
    EXPECT_EQ(sheet.rows(), rows + 1);
    for (int r = 1; r < sheet.rows(); ++r)
        EXPECT_NE(sheet.text(r, C::Name), QStringLiteral("第二行")) << r;

    // In a text box the keys stay the box's own.
    const int now = sheet.rows();
    QLineEdit* box = editor->parts().codeEditor().txtCode();
    sheet.setCurrentCell(1, C::Code);
    editor->parts().codeEditor().editCodeWithFocus(EditorGrid::SubItems);
    flushEvents();
    if (box->isVisible()) {
        box->setFocus();
        box->setText(QStringLiteral("甲乙"));
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        flushEvents();
        EXPECT_EQ(box->text(), QStringLiteral("乙"));
        EXPECT_EQ(sheet.rows(), now) << "Delete in the code box deletes a character, not a row";
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
}

}  // namespace
