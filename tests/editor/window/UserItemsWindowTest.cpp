// The dialogs of the user's item libraries on a real editor window: supplementary items put into
// and moved out of the sheets, other items imported from the library, the equipment page feeding
// the unit work's equipment total; and a road through the equipment page with real keys and a
// real question box.
#include "editor/window/OtherItemsPart.h"
#include "editor/window/WindowTestSupport.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/dialogs/OtherItemsLibrary.h"
#include "editor/dialogs/frmEdit_BC.h"
#include "editor/dialogs/frmEdit_QT.h"
#include "editor/dialogs/frmEdit_SB.h"
#include "editor/entry/SupplementaryItems.h"
#include "editor/materials/EquipmentPage.h"
#include "editor/materials/MaterialsGrid.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "editor/window/UserItemsPart.h"
#include "editor/window/MaterialsTabPart.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace wintest;
namespace C = SheetColumns;
namespace B = editor::SupplementaryColumns;
namespace S = materials::SBColumns;

namespace {

// Every dialog in a test gets the same userData() folder, so a library written by one dialog is
// what the next one reads.
class UserItemsWindowTest : public WindowFixture {
protected:
    QString userData() const { return path(QStringLiteral("UserData")); }

    // Handlers run by one pass may post further events, such as focus changes or an editor
    // closing. Several passes let these follow-ups run, and the fixed number keeps an event that
    // reposts itself from hanging the test.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // sendEvent delivers straight to the target, whatever has the focus, and returns once the
    // event is handled. The release goes to the same pointer as the press, so the target must
    // survive its own key press.
    static void press(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        settle();
    }

    // Types a text into a cell as a user does: the editor opened on the cell, the text, Enter.
    static void typeInto(grid::GridWidget* view, int row, int col, const QString& text)
    {
        // The cell is made current first and the queue emptied, so that whatever the move sets off
        // is over before the editor opens.
        view->grid()->setCurrentCell(row, col);
        settle();
        ASSERT_TRUE(view->editCell(row, col));
        settle();
        // The editor is found through the keyboard focus, so the dialog must be shown before this
        // helper is used. A failed ASSERT here leaves only the helper; the calling test goes on
        // with its next line.
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr) << "no cell editor";
        // setText replaces the whole content, so text already in the cell does not mix with the
        // new one.
        line->setText(text);
        // The carriage return is passed along because a real Return key event carries it as its
        // text.
        press(line, Qt::Key_Return, QStringLiteral("\r"));
        settle();
    }

    // The search begins at row 1, below the heading row, and gives the first match or -1. Callers
    // check for a result above 0 before they use it as a row index.
    static int findRow(const grid::GridModel& g, int col, const QString& text)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, col) == text)
                return r;
        return -1;
    }
};

}  // namespace

// The first dialog fills the sheet and the library, the second takes its list back from the sheet.
// One of two items is moved, so that the one staying behind shows the renumbering.
TEST_F(UserItemsWindowTest, SupplementaryItemsGoAboveTheCurrentRowAndMoveToTheOtherItems)
{
    ui::RecordingResponder boxes;
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    const int rowsBefore = sheet.rows();
    // The current row decides where the items go: with row 1 current they land in rows 1 and 2,
    // and the row that was first becomes row 3.
    sheet.setCurrentCell(1, C::Name);
    {
        frmEdit_BC dialog(&w->parts().userItems(), nullptr, userData());
        EXPECT_EQ(dialog.oldItems().rows(), 1);  // nothing listed yet
        grid::GridModel& items = dialog.newItems();
        items.setText(1, B::Name, QStringLiteral("成品栏杆"));
        items.setText(1, B::Unit, QStringLiteral("m"));
        items.setText(1, B::Quantity, QStringLiteral("2"));
        items.setText(1, B::Price, QStringLiteral("150"));
        items.setText(2, B::Name, QStringLiteral("防火门"));
        items.setText(2, B::Quantity, QStringLiteral("1"));
        items.setText(2, B::Price, QStringLiteral("800"));
        // cmdAdd_Click works on the current row, so it must be set first. Only this item reaches
        // the library, while cmdSure_Click puts both into the sheet.
        items.setCurrentCell(1, B::Name);
        dialog.cmdAdd_Click();  // the current new item into the library
        dialog.cmdSure_Click();
    }
    ASSERT_EQ(sheet.rows(), rowsBefore + 2);
    EXPECT_EQ(sheet.text(1, C::Name), QStringLiteral("成品栏杆"));
    EXPECT_EQ(sheet.text(1, C::Code), QStringLiteral("补-1"));
    EXPECT_EQ(sheet.text(2, C::Name), QStringLiteral("防火门"));
    EXPECT_EQ(sheet.text(2, C::Code), QStringLiteral("补-2"));
    EXPECT_EQ(sheet.text(1, C::RowKind), QStringLiteral("9"));
    // The library file was written on closing, with the item added.
    grid::GridModel library;
    // Loading into a fresh model checks the file itself, not what the dialog still held in memory.
    ASSERT_TRUE(grid::GridFile::load(userData() + QStringLiteral("/UserBC"), library));
    EXPECT_EQ(library.text(1, B::Name), QStringLiteral("成品栏杆"));

    // The second tab lists them; moving them empties the sheet of them, renumbers, reprices and
    // totals the other items.
    int priced = 0;
    grid::GridModel& other = *w->vsfEdit(EditorGrid::OtherItems);
    {
        frmEdit_BC dialog(&w->parts().userItems(), nullptr, userData());
        // Heading plus two items. The library holds only one of them, so the list is drawn from
        // the sheet.
        ASSERT_EQ(dialog.oldItems().rows(), 3);
        EXPECT_EQ(dialog.oldItems().text(2, B::Name), QStringLiteral("防火门"));
        // The move follows this list, not the sheet: with the second item cut from the list, its
        // row stays in the sheet.
        dialog.oldItems().setRows(2);  // only the first item goes
        dialog.stBC->setCurrentIndex(1);
        // The dialog is never shown here, so isVisible() would be false for any child. isHidden()
        // tells whether the button itself was hidden.
        EXPECT_FALSE(dialog.cmdPutQT->isHidden());
        // The question is asked inside the click, so its answer has to be queued beforehand.
        boxes.queueAnswers({ui::Answer::Yes});
        // The hook is replaced by one that counts and still runs the real totalling, so the number
        // of calls and the resulting amounts can both be checked.
        w->cellEditHooks().TotalQTPrice = [&] { ++priced; w->parts().otherItems().TotalQTPrice(); };
        dialog.cmdPutQT_Click();
        EXPECT_EQ(boxes.lastText(), QStringLiteral("确定把补充项目移动到其他项目表中？"));
    }
    // Two rows were added and one was moved away, which leaves one more than at the start. The
    // remaining item goes from number 2 to number 1.
    EXPECT_EQ(sheet.rows(), rowsBefore + 1);
    EXPECT_EQ(sheet.text(1, C::Name), QStringLiteral("防火门"));
    EXPECT_EQ(sheet.text(1, C::Code), QStringLiteral("补-1"));
    EXPECT_EQ(priced, 1);
    // In this sheet column 2 holds the name, 4 the quantity, 5 the price and 6 the amount: 2 x 150
    // gives 300.00.
    const int moved = findRow(other, 2, QStringLiteral("成品栏杆"));
    ASSERT_GT(moved, 0);
    EXPECT_EQ(other.text(moved, 4), QStringLiteral("2.00"));
    EXPECT_EQ(other.text(moved, 5), QStringLiteral("150.00"));
    EXPECT_EQ(other.text(moved, 6), QStringLiteral("300.00"));
    // The other items shown: the moved item keeps its quantity and price beside the default list.
    w->setTab(frmEdit::OtherItemsTab);
    // The row is looked up afresh, because showing the tab brings in the default list and the
    // earlier index need not hold any more.
    const int shown = findRow(other, 2, QStringLiteral("成品栏杆"));
    ASSERT_GT(shown, 0);
    EXPECT_EQ(other.text(shown, 4), QStringLiteral("2.00"));
    EXPECT_EQ(other.text(shown, 5), QStringLiteral("150.00"));
    EXPECT_GT(shown, 1);  // among the default list's rows, not in place of its first
}

TEST_F(UserItemsWindowTest, ImportingMarkedLibraryItemsTotalsTheOtherItemsAndATypedNumberFetchesOne)
{
    ui::RecordingResponder boxes;
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::OtherItemsTab);
    grid::GridModel& other = *w->vsfEdit(EditorGrid::OtherItems);
    // The added last row is the target: the import writes to the current row, so the existing
    // items stay untouched.
    other.setRows(other.rows() + 1);
    const int blank = other.rows() - 1;
    other.setCurrentCell(blank, 2);
    {
        frmEdit_QT dialog(&w->parts().userItems(), nullptr, userData());
        grid::GridModel& lib = dialog.library();
        namespace Q = dialogs::QTKColumns;
        lib.setText(2, Q::Name, QStringLiteral("检验试验费"));
        lib.setText(2, Q::Unit, QStringLiteral("项"));
        lib.setText(2, Q::Quantity, QStringLiteral("3"));
        lib.setText(2, Q::Price, QStringLiteral("120.00"));
        // The mark selects the item for the import. It is still set afterwards, so importing does
        // not use it up.
        lib.setText(2, Q::Mark, QStringLiteral("1"));
        dialog.runTool(QStringLiteral("InpuQT"));
        EXPECT_EQ(lib.text(2, Q::Mark), QStringLiteral("1"));
        // The library's first item goes; the others move up a number.
        lib.setCurrentCell(1, Q::Name);
        dialog.runTool(QStringLiteral("DelBC"));
        EXPECT_EQ(lib.text(1, Q::Number), QStringLiteral("1"));
        EXPECT_EQ(lib.text(1, Q::Name), QStringLiteral("检验试验费"));
        // The dialog must be closed before FillUserQT runs, since that call reads the library from
        // its file.
        dialog.close();
    }
    EXPECT_EQ(other.text(blank, 2), QStringLiteral("检验试验费"));
    // Quantity 3 at 120.00 gives 360.00, worked out by the import without any edit in the sheet.
    EXPECT_EQ(other.text(blank, 6), QStringLiteral("360.00"));
    // The current row moves on past the imported item. The blank row was the last one, so the
    // sheet has grown by a row for the next entry.
    EXPECT_EQ(other.row(), blank + 1);
    // Typed as number 1 in another row, the item is fetched from the written library.
    other.setCurrentCell(blank + 1, 1);
    EXPECT_TRUE(w->parts().otherItems().FillUserQT(1));
    EXPECT_EQ(other.text(blank + 1, 2), QStringLiteral("检验试验费"));
    // No question or message may have come up; if one did, its text is printed with the failure.
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(UserItemsWindowTest, TheEquipmentPageIsWrittenAndFeedsTheEquipmentTotal)
{
    ui::RecordingResponder boxes;
    frmEdit* w = openUnitWork();
    const QString page = w->slotRecord().WorkFolder + QStringLiteral("/SB");
    // The page file must be absent at first, otherwise loading it later would not prove that the
    // dialog wrote it.
    ASSERT_FALSE(QFileInfo::exists(page));
    {
        frmEdit_SB dialog(&w->parts().userItems(), nullptr, userData());
        grid::GridModel& p = dialog.page();
        EXPECT_EQ(p.rows(), 30);
        p.setText(1, S::Name, QStringLiteral("水泵"));
        p.setText(1, S::Quantity, QStringLiteral("2"));
        p.setText(1, S::Price, QStringLiteral("3.456"));
        // The cells were set from code, so the step that follows a user's edit is run by hand. 2 x
        // 3.456 is 6.912, which reaches the subtotal as 6.91.
        materials::AfterSBEdit(p, 1, S::Price);
        p.setCurrentCell(1, S::Name);
        dialog.AddToSBK();
        EXPECT_EQ(dialog.library().text(1, S::Name), QStringLiteral("水泵"));
        // The subtotal goes into the current row, here the one below the item, and the current row
        // then moves on to row 3.
        p.setCurrentCell(2, S::Name);
        dialog.runTool(QStringLiteral("SBXJ"));
        EXPECT_EQ(p.text(2, S::Amount), QStringLiteral("6.91"));
        EXPECT_EQ(p.row(), 3);
        // The subtotal row is not added to the item it sums up; counting both would give 13.82.
        EXPECT_DOUBLE_EQ(dialog.TotalSB(), 6.91);
        dialog.close();
    }
    grid::GridModel written;
    ASSERT_TRUE(grid::GridFile::load(page, written));
    EXPECT_EQ(written.text(2, S::Name), materials::kSBSubtotalName);
    // A subtotal is marked by its row data as well as by its name, and the mark has to survive the
    // file.
    EXPECT_EQ(written.rowData(2).toInt(), materials::kSBSubtotalRow);
    // The materials grid of the open window has the new total once the dialog is closed, without
    // the unit work being loaded again.
    EXPECT_DOUBLE_EQ(w->parts().materialsTab().materialsGrid()->equipmentTotal(), 6.91);
    EXPECT_TRUE(QFileInfo(userData() + QStringLiteral("/UserSBK")).isFile());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Opened again, the page and library come back as they were left.
    frmEdit_SB again(&w->parts().userItems(), nullptr, userData());
    EXPECT_EQ(again.page().text(1, S::Name), QStringLiteral("水泵"));
    EXPECT_EQ(again.library().text(1, S::Name), QStringLiteral("水泵"));
}

TEST_F(UserItemsWindowTest, RoadThroughTheEquipmentPageWithRealKeys)
{
    ui::RecordingResponder boxes;
    frmEdit* w = openUnitWork();
    frmEdit_SB dialog(&w->parts().userItems(), nullptr, userData());
    // The dialog has to be on screen, because typeInto finds the cell editor through the keyboard
    // focus.
    dialog.show();
    settle();
    grid::GridWidget* view = dialog.vsfSB;
    grid::GridModel& p = dialog.page();
    typeInto(view, 1, S::Name, QStringLiteral("风机"));
    EXPECT_EQ(p.col(), S::Unit);  // Enter goes on to the next column
    typeInto(view, 1, S::Quantity, QStringLiteral("1"));
    typeInto(view, 1, S::Price, QStringLiteral("100"));
    EXPECT_EQ(p.text(1, S::Amount), QStringLiteral("100.00"));
    // The price ends a row's entry: Enter there leads to the name column of the next row.
    EXPECT_EQ(p.row(), 2);
    EXPECT_EQ(p.col(), S::Name);
    // Row 2 gets no name, yet its 1 x 50 counts in the subtotal below.
    typeInto(view, 2, S::Quantity, QStringLiteral("1"));
    typeInto(view, 2, S::Price, QStringLiteral("50"));
    // A name typed as 0 turns the row into a subtotal of the items above it: 100 + 50 = 150.
    typeInto(view, 3, S::Name, QStringLiteral("0"));
    EXPECT_EQ(p.text(3, S::Name), materials::kSBSubtotalName);
    EXPECT_EQ(p.text(3, S::Amount), QStringLiteral("150.00"));
    EXPECT_EQ(p.row(), 4);
    EXPECT_EQ(p.col(), S::Name);
    // The same 0 directly below a subtotal gives the total instead. It stays 150.00, so the
    // subtotal is not counted a second time.
    typeInto(view, 4, S::Name, QStringLiteral("0"));
    EXPECT_EQ(p.text(4, S::Name), materials::kSBTotalName);
    EXPECT_EQ(p.text(4, S::Amount), QStringLiteral("150.00"));

    // Copy row 1, insert a row above it, paste onto row 8: the copied item, not what moved into row 1.
    p.setCurrentCell(1, S::Name);
    dialog.runTool(QStringLiteral("CopyBC"));
    dialog.runTool(QStringLiteral("AddBC"));
    p.setCurrentCell(8, S::Name);
    dialog.runTool(QStringLiteral("PasteBC"));
    EXPECT_EQ(p.text(8, S::Name), QStringLiteral("风机"));
    // The sequence number belongs to the row pasted onto, not to the copied item.
    EXPECT_EQ(p.text(8, S::Sequence), QStringLiteral("8"));
    dialog.close();
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(UserItemsWindowTest, TheMoveQuestionIsARealBoxAndNoKeepsTheDialogOpen)
{
    frmEdit* w = openUnitWork();
    w->setTab(frmEdit::SubItemTab);
    frmEdit_BC dialog(&w->parts().userItems(), nullptr, userData());
    dialog.show();
    dialog.stBC->setCurrentIndex(1);
    settle();
    // Without a responder the question appears as a real message box. The previous one is kept and
    // put back below, since the responder is shared beyond this test.
    ui::MessageResponder* previous = ui::setMessageResponder(nullptr);
    QStringList texts;
    QTimer timer;
    timer.setInterval(10);
    // The click below does not return while the box is open, so the answer must come from a timer
    // running in the box's own event loop. It has to be started before the click.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up find nothing to answer and wait for the next one.
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        box->button(QMessageBox::No)->click();
    });
    timer.start();
    dialog.cmdPutQT_Click();
    timer.stop();
    ui::setMessageResponder(previous);
    // Each box answered adds its text, so a second question would fail this comparison too.
    EXPECT_EQ(texts, QStringList{QStringLiteral("确定把补充项目移动到其他项目表中？")});
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}
