// The bill library manager's window offscreen: opening, the panel and views, the tools that add
// and delete items and edit an item's norms, characteristics and rule, the choosers shown as real
// modal dialogs, the norm library window from 定额, and road tests with real keys and boxes.
#include "BillTestSupport.h"

#include "common/ModalRoad.h"

#include "libraries/bill/frmManagerBill.h"
#include "libraries/bill/frmManagerBill_Choosers.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace billtest;
namespace O = billmgr::OutlineCol;
namespace W = billmgr::WorkCol;
namespace T = billmgr::TargetCol;
namespace S = billmgr::SourceCol;

namespace {

using testroad::typeText;
using testroad::whileModal;

// The base fixture opens a manager of its own. This one gives it up and lets the window work on
// the library alone, while mainConn stays open beside it so that the tests can read back by SQL
// what the window has stored.
class BillWindowTest : public BillManagerFixture {
protected:
    void SetUp() override
    {
        BillManagerFixture::SetUp();
        // When the base is not ready no window is built, and w stays null.
        if (!ready())
            return;
        // The base's manager goes before the window is built, so that two managers are not at work
        // on the same library during a test.
        mgr.reset();
        w = std::make_unique<frmManagerBill>(
            frmManagerBill::Inputs{dir.path(), path(QStringLiteral("SysData")), QString()});
        // Loading is separate from showing: most tests drive the loaded window unshown, and those
        // that need focus or real keys call show() themselves.
        w->load();
    }

    // The window goes while the base's folder and connection still exist.
    void TearDown() override { w.reset(); }

    // Moves the current cell in the model and then calls the window's row handler by hand, so the
    // views are filled without relying on a signal of the grid widget.
    void selectCode(const QString& code)
    {
        const int row = rowOfCode(w->outline(), code);
        // Row 0 is the heading and rowOfCode gives -1 for an unknown code, so one comparison
        // covers both. A failure here leaves only this helper; the calling test goes on.
        ASSERT_GT(row, 0) << s(code);
        w->outline().setCurrentCell(row, O::Code);
        w->outlineRowChanged(row);
    }

    std::unique_ptr<frmManagerBill> w;
};

TEST_F(BillWindowTest, ItOpensOnTheOutlineWithThePanelOffTheWorkViewAndTheInertToolsDisabled)
{
    EXPECT_EQ(s(w->windowTitle()), "清单项目管理");
    // One heading row plus one outline row for each record of Bill, counted over the fixture's own
    // connection.
    EXPECT_EQ(w->outline().rows(), 1 + count(QStringLiteral("SELECT COUNT(*) FROM Bill")));
    EXPECT_EQ(s(w->outline().text(0, O::Code)), "清单编号");
    EXPECT_FALSE(w->workPanelShown());
    EXPECT_EQ(s(w->shownView()), "tool_Work");
    EXPECT_FALSE(w->barBill().isEnabled(QStringLiteral("tool_CJ")));
    EXPECT_FALSE(w->barBill().isEnabled(QStringLiteral("tool_BillIndex")));
    // The panel starts hidden, so this first use of the tool both shows it and checks its button.
    w->onBillTool(QStringLiteral("tool_SX"));
    EXPECT_TRUE(w->workPanelShown());
    EXPECT_TRUE(w->barBill().isChecked(QStringLiteral("tool_SX")));
    w->onWorkTool(QStringLiteral("tool_Rule"));
    EXPECT_EQ(s(w->shownView()), "tool_Rule");
    EXPECT_TRUE(w->barWork().isChecked(QStringLiteral("tool_Rule")));
    EXPECT_FALSE(w->barWork().isChecked(QStringLiteral("tool_Work")));
    w->onBillTool(QStringLiteral("Show_C"));
    EXPECT_TRUE(w->barBill().isChecked(QStringLiteral("Show_C")));
    // With Show_C on, the row of the six-digit section 010101 is hidden. Choosing Show_Z
    // afterwards takes the check off Show_C, so the two are alternatives.
    EXPECT_TRUE(w->outline().isRowHidden(rowOfCode(w->outline(), QStringLiteral("010101"))));
    w->onBillTool(QStringLiteral("Show_Z"));
    EXPECT_FALSE(w->barBill().isChecked(QStringLiteral("Show_C")));

    // Selecting an item fills the views; a section keeps them; the tools follow the work row.
    selectCode(QStringLiteral("010101002"));
    EXPECT_EQ(s(w->work().text(1, W::Text)), "排地表水");
    EXPECT_EQ(s(w->characteristics().text(2, 1)), "挖土平均厚度");
    EXPECT_EQ(s(w->ruleText()), "按设计图示尺寸以体积计算");
    selectCode(QStringLiteral("010103"));
    // 010103 is a section without views of its own: the text is still the one that 010101002 put
    // there.
    EXPECT_EQ(s(w->work().text(1, W::Text)), "排地表水");
    w->work().setCurrentCell(1, W::Text);
    // The signal is emitted by hand after the cell is set in the model; it is what makes the
    // window set its tools for the row. Row 1 is the first below the heading, so there is nothing
    // to move up past.
    emit w->workView()->rowColChange(1, W::Text);
    EXPECT_FALSE(w->barWork().isEnabled(QStringLiteral("tool_Up")));
    w->work().setCurrentCell(3, W::Text);
    emit w->workView()->rowColChange(3, W::Text);
    EXPECT_TRUE(w->barWork().isEnabled(QStringLiteral("tool_Del")));
}

TEST_F(BillWindowTest, AnItemIsAddedNamedGivenWorkNormsCharacteristicsAndARuleThenDeleted)
{
    // Message boxes go to the recorder instead of the screen. It must hold nothing until the
    // deletion, which is why the check for an empty list stands just before the answers are
    // queued.
    ui::RecordingResponder boxes;
    selectCode(QStringLiteral("010101"));
    w->onBillTool(QStringLiteral("tool_Add"));
    // The shipped section ends at 010101003, so the new item gets 010101004. idOfCode gives 0 for
    // a missing code, so a positive id shows that the record was written.
    const long id = idOfCode(QStringLiteral("010101004"));
    ASSERT_GT(id, 0);
    // Adding makes the new row current; the row number is kept here because the edits below
    // address the cell by it.
    const int row = w->outline().row();
    EXPECT_EQ(s(w->outline().text(row, O::Code)), "010101004");
    EXPECT_EQ(w->manager().shownBillId(), id);

    // Name and unit typed into the outline are stored; a supplied item's cells are not editable.
    grid::EditEvent edit{row, O::Name, QString(), false};
    // The event is passed by address and starts with cancel false. The window refuses an edit by
    // setting the flag, which it does for the supplied 010101001 below but not for the added item.
    emit w->outlineView()->beforeEdit(&edit);
    EXPECT_FALSE(edit.cancel);
    grid::EditEvent supplied{rowOfCode(w->outline(), QStringLiteral("010101001")), O::Name, QString(), false};
    emit w->outlineView()->beforeEdit(&supplied);
    EXPECT_TRUE(supplied.cancel);
    // setText changes only the model. The record is written when afterEdit arrives for that cell,
    // so each text is followed by its own signal.
    w->outline().setText(row, O::Name, QStringLiteral("自编挖土"));
    emit w->outlineView()->afterEdit(row, O::Name);
    w->outline().setText(row, O::Unit, QStringLiteral(" m3"));  // typed after the new item's blank
    emit w->outlineView()->afterEdit(row, O::Unit);
    // Name and unit are read back joined in one string. The unit went in as " m3" and comes out as
    // "m3", so the leading blank is dropped on storing.
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name || '|' || Unit FROM Bill WHERE ID=%1").arg(id))), "自编挖土|m3");

    // Work contents through the chooser, shown modally: 土方开挖 and 运输, confirmed.
    whileModal([&] { w->onWorkTool(QStringLiteral("tool_AddWork")); },
               [](QWidget* modal) {
                   // The handler answers false for a widget that is not the chooser and true once
                   // it has worked through it. The tool call does not return until the dialog is
                   // closed, so the handler has to end with one of its buttons.
                   auto* chooser = qobject_cast<frmManagerBill_WorkEdit*>(modal);
                   if (!chooser)
                       return false;
                   for (const char* work : {"土方开挖", "运输"}) {
                       // Finding makes the matching library text current, and moving takes the
                       // current one over, so the two clicks must follow each other for each text.
                       chooser->findBox()->setText(QString::fromUtf8(work));
                       chooser->cmdFind_Click();
                       chooser->cmdMove_Click();
                   }
                   chooser->button(QStringLiteral("cmdSure"))->click();
                   return true;
               });
    // The heading and the two contents taken over, in the order they were moved.
    ASSERT_EQ(w->work().rows(), 3);
    EXPECT_EQ(s(w->work().text(1, W::Text)), "土方开挖");
    // A norm under the first work content, then stored when another item is shown.
    w->askText = [](const QString& prompt, const QString&) -> std::optional<QString> {
        // askText takes the place of the input box: the prompt is checked and "1-1-1" is answered
        // as if typed.
        EXPECT_EQ(s(prompt), "输入定额号");
        return QStringLiteral("1-1-1");
    };
    w->work().setCurrentCell(1, W::Text);
    w->onWorkTool(QStringLiteral("tool_AddDM"));
    // The norm gets a row of its own directly under its work content, so it takes row 2, where 运输
    // stood before. The row shows the number as typed and the norm's name.
    EXPECT_EQ(s(w->work().text(2, W::Text)), "[1-1-1]人工挖一般土方 普通土");
    selectCode(QStringLiteral("010101001"));
    // The number typed as "1-1-1" is stored with its prefix as "A1-1-1", in the record of the
    // first work content.
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE BillID=%1 AND WorkOrder=1").arg(id))), "A1-1-1");
    // Back to the new item, since the work tools act on the item shown and would otherwise change
    // 010101001.
    selectCode(QStringLiteral("010101004"));

    // Characteristics through their chooser; cancelling it changes nothing.
    whileModal([&] { w->onWorkTool(QStringLiteral("tool_BeWrite")); },
               [](QWidget* modal) {
                   auto* chooser = qobject_cast<frmManagerBill_WriteEdit*>(modal);
                   if (!chooser)
                       return false;
                   chooser->findBox()->setText(QStringLiteral("土壤类别"));
                   chooser->cmdFind_Click();
                   chooser->cmdMove_Click();
                   chooser->button(QStringLiteral("cmdCancel"))->click();
                   return true;
               });
    // The single blank is what the new item was given for its list. One characteristic had been
    // moved in the chooser, and cancelling left the blank in place.
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(id))), " ");
    whileModal([&] { w->onWorkTool(QStringLiteral("tool_BeWrite")); },
               [](QWidget* modal) {
                   auto* chooser = qobject_cast<frmManagerBill_WriteEdit*>(modal);
                   if (!chooser)
                       return false;
                   for (const char* name : {"土壤类别", "弃土运距"}) {
                       chooser->findBox()->setText(QString::fromUtf8(name));
                       chooser->cmdFind_Click();
                       chooser->cmdMove_Click();
                   }
                   chooser->button(QStringLiteral("cmdSure"))->click();
                   return true;
               });
    // The list is stored as the characteristics' record numbers joined by semicolons, in the order
    // they were taken: 土壤类别 is 1 and 弃土运距 is 2.
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(id))), "1;2");
    // The outline row carries the list too, so it has to follow the record when the chooser is
    // confirmed.
    EXPECT_EQ(s(w->outline().text(w->outline().row(), O::BeWrite)), "1;2");
    EXPECT_EQ(s(w->characteristics().text(2, 1)), "弃土运距");

    // Copy, then paste into another new item.
    w->onWorkTool(QStringLiteral("tool_CopyWrite"));
    // Adding shows the new item, so the paste below goes to 010101005 and not to the item copied
    // from.
    w->onBillTool(QStringLiteral("tool_Add"));
    const long second = idOfCode(QStringLiteral("010101005"));
    ASSERT_GT(second, 0);
    w->onWorkTool(QStringLiteral("tool_PasteWrite"));
    EXPECT_EQ(s(text(QStringLiteral("SELECT BeWrite FROM Bill WHERE ID=%1").arg(second))), "1;2");

    // The rule is stored by 保存计算规则.
    w->setRuleText(QStringLiteral("按设计图示尺寸计算"));
    // The rule goes to the item shown, which is still the second one, so the record is looked up
    // by its id.
    w->onWorkTool(QStringLiteral("tool_Save"));
    EXPECT_EQ(s(text(QStringLiteral("SELECT Ruler FROM Bill WHERE ID=%1").arg(second))), "按设计图示尺寸计算");
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.texts().join(QLatin1Char('|')));

    // Deleted after the question, with its work contents; the views are emptied.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    // The first item is selected again, because the deletion works on the current row and the
    // second item was current until now.
    selectCode(QStringLiteral("010101004"));
    w->onBillTool(QStringLiteral("tool_Del"));
    EXPECT_EQ(idOfCode(QStringLiteral("010101004")), 0);
    // The work contents of the deleted item must go with it, or records would stay behind under an
    // id that no longer exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1").arg(id)), 0);
    // An id of 0 stands for no item shown, and the work grid is back to its heading row.
    EXPECT_EQ(w->manager().shownBillId(), 0);
    EXPECT_EQ(w->work().rows(), 1);
    // Two answers were queued but one text was recorded: the deletion asks a single question.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("清单项目删除后将无法恢复，确信删除？")});
}

// 取消 leaves the item's work contents and the work view as they were, texts added stay offered.
TEST_F(BillWindowTest, TheWorkChooserCancelledChangesNothingOfTheItem)
{
    selectCode(QStringLiteral("010101002"));
    const long bill = idOfCode(QStringLiteral("010101002"));
    // The item's work contents are flattened into one string, so that a changed order or norm
    // shows as well as a changed count. ifnull is needed because joining with NULL gives NULL, and
    // group_concat would leave that record out.
    const QString before = text(QStringLiteral("SELECT group_concat(WorkID || ':' || WorkOrder || ':' || ifnull(DMID, ''), '|')"
                                               " FROM WorkDM WHERE BillID=%1").arg(bill));
    const int rows = w->work().rows();
    w->askText = [](const QString&, const QString&) -> std::optional<QString> { return QStringLiteral("取消也留下的内容"); };
    whileModal([&] { w->onWorkTool(QStringLiteral("tool_AddWork")); },
               [](QWidget* modal) {
                   auto* chooser = qobject_cast<frmManagerBill_WorkEdit*>(modal);
                   if (!chooser)
                       return false;
                   // The new text comes from askText above and joins the library's list. It is
                   // then moved to the item's list, and the first entry there is removed, so both
                   // directions have been used before the dialog is cancelled.
                   chooser->cmdAdd_Click();
                   chooser->cmdMove_Click();
                   chooser->chooser()->current().setCurrentCell(1, T::Text);
                   chooser->cmdRemove_Click();
                   chooser->button(QStringLiteral("cmdCancel"))->click();
                   return true;
               });
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(WorkID || ':' || WorkOrder || ':' || ifnull(DMID, ''), '|')"
                                  " FROM WorkDM WHERE BillID=%1").arg(bill)),
              before);
    EXPECT_EQ(w->work().rows(), rows);
    // Exactly one such text: adding to the library's list does not depend on how the dialog is
    // left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillWork WHERE Work='取消也留下的内容'")), 1);
}

TEST_F(BillWindowTest, PendingNormEditsAreStoredWhenTheWindowCloses)
{
    selectCode(QStringLiteral("010101003"));
    w->work().setCurrentCell(3, W::Text);
    // The tool changes the work grid alone; the record is still as it was until the window closes.
    w->onWorkTool(QStringLiteral("tool_Del"));
    w->close();
    // The norms of one work content share a field, joined by semicolons. The list read back is the
    // one left after the deletion in the grid.
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE ID=11"))), "A1-2-5;A1-2-9;A1-2-11");
}

TEST_F(BillWindowTest, TheEditionBarSwitchesTheOutlineToThe2013Tables)
{
    w->chooseEdition(billmgr::Edition::Spec2013);
    // The 2013 edition has tables of its own with the suffix _2, so the row count is checked
    // against Bill_2.
    EXPECT_EQ(w->outline().rows(), 1 + count(QStringLiteral("SELECT COUNT(*) FROM Bill_2")));
    EXPECT_EQ(w->barBill().listIndex(QStringLiteral("tool_Edition")), 1);
    EXPECT_EQ(s(w->outline().text(1, O::Name)), "房屋建筑与装饰工程");
}

// 定额 opens the norm library window modally over the manager, and brings forward one that the
// main window has open instead of opening a second.
TEST_F(BillWindowTest, TheNormToolOpensTheNormLibraryOrBringsTheOpenOneForward)
{
    ui::RecordingResponder boxes;
    w->show();
    int seen = 0;
    // Counts the norm windows met and closes each one, since the tool call waits for as long as
    // the window is open.
    const auto closeNorms = [&](QWidget* modal) {
        if (!qobject_cast<frmManagerDE*>(modal))
            return false;
        ++seen;
        EXPECT_TRUE(modal->isModal());
        modal->close();
        return true;
    };
    // No norm window is open yet, so the tool makes one itself.
    whileModal([&] { w->onBillTool(QStringLiteral("tool_DE")); }, closeNorms);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());

    // The second case: a norm window opened without the manager, as an ordinary window that is not
    // modal.
    frmManagerDE::Inputs inputs{dir.path(), path(QStringLiteral("SysData")), QString(), 1, QStringLiteral("Z8")};
    frmManagerDE open(inputs);
    ASSERT_TRUE(open.load());
    open.show();
    QWidget* modalSeen = nullptr;
    whileModal([&] { w->onBillTool(QStringLiteral("tool_DE")); },
               [&](QWidget* modal) {
                   if (!qobject_cast<frmManagerDE*>(modal))
                       return false;
                   modalSeen = modal;
                   modal->close();
                   return true;
               });
    // The same address proves that the open window was used again. It is modal just for the length
    // of the call and an ordinary window afterwards.
    EXPECT_EQ(modalSeen, &open);
    EXPECT_FALSE(open.isModal());
    int normWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        normWindows += qobject_cast<frmManagerDE*>(top) ? 1 : 0;
    // topLevelWidgets() lists hidden windows too, so a second one left behind unseen would also be
    // counted.
    EXPECT_EQ(normWindows, 1);
}

// ---- road tests: real keys, real boxes -----------------------------------------------------------

TEST_F(BillWindowTest, RoadTypingFindsByCodeAndNameAndEnterFindsAPartOfAName)
{
    w->show();
    QLineEdit* find = w->findBox();
    find->setFocus();
    // The search runs while typing: after the last key the current row is the one with exactly
    // this code.
    QTest::keyClicks(find, QStringLiteral("0103"));
    EXPECT_EQ(s(w->outline().text(w->outline().row(), O::Code)), "0103");
    find->clear();
    typeText(find, QStringLiteral("基础土方"));
    // Typing alone does not reach 010101003, whose name only contains the words; Enter starts the
    // search for a part of a name.
    EXPECT_NE(s(w->outline().text(w->outline().row(), O::Code)), "010101003");
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(s(w->outline().text(w->outline().row(), O::Code)), "010101003");
    // The found item's views are filled.
    EXPECT_EQ(w->manager().shownBillId(), idOfCode(QStringLiteral("010101003")));
}

TEST_F(BillWindowTest, RoadANormIsTypedIntoTheRealInputBoxAndTheDeletionIsAnsweredInARealBox)
{
    w->show();
    w->activateWindow();
    // QApplication::focusWidget() gives a widget only while a window of the program is active, and
    // the steps below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Without a responder the program shows real message boxes. The setting is global, so the
    // previous one is kept and put back at the end.
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);
    selectCode(QStringLiteral("010101"));
    // The bar's action is triggered instead of calling the tool's handler, so the connection
    // between the two is tested as well.
    w->barBill().action(QStringLiteral("tool_Add"))->trigger();
    const long id = idOfCode(QStringLiteral("010101004"));
    ASSERT_GT(id, 0);
    // The new item's name cell is open for typing.
    QApplication::processEvents();
    // Once pending events have run, the focus is in the editor of the name cell. It must be a
    // widget other than the outline itself, or the keys would go to the grid.
    QWidget* nameEditor = QApplication::focusWidget();
    ASSERT_NE(nameEditor, nullptr);
    ASSERT_NE(nameEditor, w->outlineView());
    // Selects what the cell already holds, so that the typed name replaces it.
    QTest::keyClick(nameEditor, Qt::Key_A, Qt::ControlModifier);
    typeText(nameEditor, QStringLiteral("自编项目"));
    QTest::keyClick(nameEditor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM Bill WHERE ID=%1").arg(id))), "自编项目");
    // Give it a work content directly, then type a norm into the real input box.
    mainConn.execute(QStringLiteral("INSERT INTO WorkDM (BillID, WorkID, WorkOrder, DMID) VALUES (%1, 5, 1, '')").arg(id));
    // The window does not know of a record inserted behind its back. Leaving the item and coming
    // back reads its work contents again.
    selectCode(QStringLiteral("010101001"));
    selectCode(QStringLiteral("010101004"));
    w->work().setCurrentCell(1, W::Text);
    whileModal([&] { w->barWork().action(QStringLiteral("band_Work"), QStringLiteral("tool_AddDM"))->trigger(); },
               [](QWidget* modal) {
                   // askText is not set in this test, so the tool opens the real input box.
                   auto* box = qobject_cast<QInputDialog*>(modal);
                   if (!box)
                       return false;
                   EXPECT_EQ(s(box->labelText()), "输入定额号");
                   auto* edit = box->findChild<QLineEdit*>();
                   QTest::keyClicks(edit, QStringLiteral("A1-1-2"));
                   QTest::keyClick(edit, Qt::Key_Return);
                   return true;
               });
    EXPECT_EQ(s(w->work().text(2, W::Ref)), "A1-1-2");
    // Leaving the work grid stores it.
    w->barBill().action(QStringLiteral("tool_SX"))->trigger();
    // The work panel has just been shown, because a hidden grid cannot take the focus it needs for
    // the next step.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The grid first gets the focus and then loses it to the search field; that loss is what
    // stores the norm.
    w->workView()->setFocus();
    QApplication::processEvents();
    w->findBox()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->manager().workChanged());
    EXPECT_EQ(s(text(QStringLiteral("SELECT DMID FROM WorkDM WHERE BillID=%1").arg(id))), "A1-1-2");

    QStringList texts;
    const auto answer = [&](QMessageBox::StandardButton button) {
        // Gives a handler that clicks the chosen button. The button is captured by value because
        // the parameter is gone when the handler runs; texts lives in the test and is captured by
        // reference.
        return [&texts, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            texts << box->text();
            box->button(button)->click();
            return true;
        };
    };
    // The same item is asked about twice: No must leave the record with its id, Yes must remove
    // it.
    whileModal([&] { w->barBill().action(QStringLiteral("tool_Del"))->trigger(); }, answer(QMessageBox::No));
    EXPECT_EQ(idOfCode(QStringLiteral("010101004")), id);
    whileModal([&] { w->barBill().action(QStringLiteral("tool_Del"))->trigger(); }, answer(QMessageBox::Yes));
    EXPECT_EQ(idOfCode(QStringLiteral("010101004")), 0);
    ui::setMessageResponder(previous);
    // The question appeared both times with the same text.
    EXPECT_EQ(texts, QStringList(2, QStringLiteral("清单项目删除后将无法恢复，确信删除？")));
}

TEST_F(BillWindowTest, RoadTheChooserTakesARealInputBoxAndDoubleClicks)
{
    selectCode(QStringLiteral("010101001"));
    const long bill = idOfCode(QStringLiteral("010101001"));
    // The supplied item already has work contents, so the count before is taken and one more is
    // expected.
    const long long works = count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1").arg(bill));
    whileModal([&] { w->onWorkTool(QStringLiteral("tool_AddWork")); },
               [&](QWidget* modal) {
                   // The handler meets two kinds of dialogs: the chooser, and the input box that
                   // the chooser opens over itself. Enter closes the input box, and the chooser is
                   // on top again.
                   if (auto* box = qobject_cast<QInputDialog*>(modal)) {
                       auto* edit = box->findChild<QLineEdit*>();
                       typeText(edit, QStringLiteral("新工作内容"));
                       QTest::keyClick(edit, Qt::Key_Return);
                       return true;
                   }
                   auto* chooser = qobject_cast<frmManagerBill_WorkEdit*>(modal);
                   if (!chooser)
                       return false;
                   // The current library text tells how far the test has come. Until it is the new
                   // one, the click on cmdAdd is put off to the event loop: a direct click would
                   // open the input box inside this handler and wait there.
                   if (chooser->chooser()->currentSourceText() != QStringLiteral("新工作内容")) {
                       QTimer::singleShot(0, chooser->button(QStringLiteral("cmdAdd")), &QPushButton::click);
                       return true;
                   }
                   chooser->cmdMove_Click();
                   // On the second visit to the chooser the new text is current, so it can be
                   // moved and confirmed.
                   QTest::mouseClick(chooser->button(QStringLiteral("cmdSure")), Qt::LeftButton);
                   return true;
               });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkDM WHERE BillID=%1").arg(bill)), works + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillWork WHERE Work='新工作内容'")), 1);
    // A content taken over is added after those the item already has.
    EXPECT_EQ(s(w->work().text(w->work().rows() - 1, W::Text)), "新工作内容");
}

}  // namespace

namespace {

TEST_F(BillWindowTest, TheFiveMaintenanceButtonsStandHiddenOnTheBarAndReachTheirCommands)
{
    std::vector<int> run;
    // The command is static, so it holds for the class and not for one window. It refers to the
    // local list run and has to be taken back before the test ends.
    frmManagerBill::setMaintenanceCommand([&](int command) { run.push_back(command); });
    const char* captions[] = {"追加机械现价库", "追加材料地区价", "追加定额地区价", "追加换算地区价", "追加费用文件"};
    for (int i = 1; i <= 5; ++i) {
        auto* button = w->findChild<QPushButton*>(QStringLiteral("Command%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(s(button->text()), captions[i - 1]);
        // The buttons are not visible, but click() works on a hidden button, so the connection can
        // still be tested.
        EXPECT_TRUE(button->isHidden());
        button->click();
    }
    frmManagerBill::setMaintenanceCommand({});
    // Each button passes its own number, in the order of the captions.
    EXPECT_EQ(run, (std::vector<int>{1, 2, 3, 4, 5}));
    // With the command taken back the button does nothing: the list still has five entries.
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(run.size(), 5u);
}

}  // namespace
