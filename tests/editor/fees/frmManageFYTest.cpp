/*
 * Drives the fee management window as a user would, with key events, tool clicks and tree clicks,
 * and checks what it shows and asks. The fixture points the global application folders and the
 * editor environment at its temporary files. Message boxes are answered from a queue and dialogs
 * by a replaced runner, so no test waits for input; answers and runner must be in place before the
 * action that needs them.
 */
#include "FeeFileTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/fees/FeeDialogRunner.h"
#include "editor/fees/frmManageFY.h"
#include "editor/fees/frmManageFY_DQ.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorTestSupport.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "startup/AppFolders.h"

using namespace feefiletest;

namespace {

class frmManageFYTest : public FeeFileFixture {
protected:
    void SetUp() override
    {
        FeeFileFixture::SetUp();
        // A skip in the base SetUp returns from that method alone, so it has to be checked here
        // before globals are touched.
        if (IsSkipped())
            return;
        // Kept whole, because the folder set is global and shared with the other tests of the
        // program.
        savedFolders = modStart::AppFolders;
        modStart::AppFolders.AppPath = dir.path();
        modStart::AppFolders.SysDataPath = path(QStringLiteral("SysData"));
        modStart::AppFolders.UserFee = userFolder();
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        env.normSystem = [](int) { return edtest::hjNormSystem(); };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        // After a skip savedFolders was never filled, and restoring it would overwrite the real
        // folders with empty ones.
        if (!IsSkipped()) {
            editor::setEnvironment({});
            modStart::AppFolders = savedFolders;
        }
    }

    // sendEvent delivers at once, so the effect of a key can be checked as soon as this returns.
    void press(QWidget* target, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    }
    void type(QWidget* target, const QString& text)
    {
        // Qt's key codes for Latin letters and digits equal their upper-case character codes: 'x'
        // is sent as Key_X with the text "x".
        for (const QChar ch : text)
            press(target, ch.toUpper().unicode(), QString(ch));
    }

    modStart::AppFolderSet savedFolders;
};

TEST_F(frmManageFYTest, TheWindowShowsTheTreeTheSheetAndTheCellEditorAndAsksBeforeClosing)
{
    frmManageFY w;
    // The three properties choose the region and fee sheet to open with, and are set before the
    // window loads.
    w.setProperty("GetDQCode", QStringLiteral("JN"));
    w.setProperty("GetMainXH", 1);
    w.setProperty("GetYSkind", 1);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("费用管理"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(' ').toStdString();

    QTreeWidget* tree = w.regionPane()->tvwDQ();
    ASSERT_EQ(tree->topLevelItemCount(), 12);  // the eleven regions of the sample, all first level, and 用户费用
    // A fatal check, since the next line dereferences the item.
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("济南市"));
    EXPECT_EQ(w.BarMain()->caption(QStringLiteral("staDQ")), QStringLiteral("济南市费用"));
    EXPECT_TRUE(w.BarMain()->isEnabled(QStringLiteral("View")));
    EXPECT_EQ(w.BarMain()->listCount(QStringLiteral("DE")), 1);
    EXPECT_EQ(w.msgShowFY()->grid()->rows(), 19);
    EXPECT_TRUE(w.msgShowFY()->isColumnHidden(C::Amount - 1));

    // A click opens the editor over the cell; typing writes the normalised cell at once.
    w.manager().CellClick(5, C::Rate);
    // Lets pending show and layout events run before the editor's geometry is read.
    QApplication::processEvents();
    QLineEdit* editor = w.txtModify();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->geometry().isEmpty());
    EXPECT_EQ(editor->text(), QStringLiteral("25.6%"));
    EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
    type(editor, QStringLiteral("30"));
    // The typed text replaced 25.6% instead of being added to it. The editor keeps the bare 30
    // while the cell already holds 30%.
    EXPECT_EQ(editor->text(), QStringLiteral("30"));
    EXPECT_EQ(w.manager().grid().text(5, C::Rate), QStringLiteral("30%"));
    // The change is marked as unsaved, which is what makes the region click below ask.
    EXPECT_EQ(w.manager().GetSaveKind, -1);
    press(editor, Qt::Key_Return);
    EXPECT_EQ(w.manager().editor().col, C::Text);

    // A click on another region asks; No drops the change.
    boxes.queueAnswers({ui::Answer::No});
    // Starts from the first region so the pointer is never null; if 青岛市 were not found, the
    // caption check would fail.
    QTreeWidgetItem* qd = tree->topLevelItem(0);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("青岛市"))
            qd = tree->topLevelItem(i);
    emit tree->itemClicked(qd, 0);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("是否保存所做的修改！"));
    EXPECT_EQ(w.BarMain()->caption(QStringLiteral("staDQ")), QStringLiteral("青岛市费用"));
    EXPECT_FALSE(editor->isVisible());

    // The check tool shows pressed in the check view.
    emit w.BarMain()->toolClick(QStringLiteral("Check"), QString(), QString());
    EXPECT_TRUE(w.BarMain()->isChecked(QStringLiteral("Check")));
    // The same column was hidden when the window opened.
    EXPECT_FALSE(w.msgShowFY()->isColumnHidden(C::Amount - 1));

    // Closing with a change asks; the window closes on No.
    w.manager().CellClick(1, C::Name);
    type(editor, QStringLiteral("x"));
    // Drops the question from the region change, so the list compared below holds just the closing
    // one, whose wording differs slightly.
    boxes.clear();
    boxes.queueAnswers({ui::Answer::No});
    w.reject();
    EXPECT_EQ(boxes.texts(), QStringList{"是否保存所做修改！"});
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

namespace {

TEST_F(frmManageFYTest, ViewShowsTheFeeDescriptionViewer)
{
    frmManageFY w;
    w.setProperty("GetDQCode", QStringLiteral("JN"));
    w.setProperty("GetMainXH", 1);
    w.setProperty("GetYSkind", 1);
    // Loads the form without showing it, which is enough for the tool click.
    w.Form_Load();
    QStringList shown;
    // Stands in for running the dialog: it notes the name and title and returns at once, so
    // nothing blocks.
    fees::setDialogRunner([&](QDialog& dialog) {
        shown << dialog.objectName() << dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    emit w.BarMain()->toolClick(QStringLiteral("View"), QString(), QString());
    // Removed before shown goes out of scope, as the runner holds a reference to it.
    fees::setDialogRunner({});
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(shown, (QStringList{"frmManagerFY_Direction", "浏览"}));
}

}  // namespace
