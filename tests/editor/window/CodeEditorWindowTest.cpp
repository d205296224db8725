#include "editor/window/SampleWindowFixture.h"

#include "editor/commands/UndoHistory.h"
#include "editor/entry/CodeEntry.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/SheetRowsPart.h"
#include "foundation/AppError.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/NormBase.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

using namespace wintest;

namespace {

class CodeEditorWindowTest : public SampleWindowFixture {};

TEST_F(CodeEditorWindowTest, ABillAndNormsTypedSavedClosedAndReopened)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    ASSERT_EQ(w->Tab(), frmEdit::SubItemTab);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;

    // A bill code: the first key opens the code editor over the cell.
    typeCode(w, 2, QStringLiteral("0"));
    ASSERT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->parts().codeEditor().txtCode()->hasFocus());
    typeKeys(QStringLiteral("10101002"));
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), QStringLiteral("010101002"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->lastOutcome(), editor::EntryOutcome::RowFilled);
    EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("010101002001"));
    EXPECT_FALSE(sheet.text(2, SheetColumns::Name).isEmpty());
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_EQ(sheet.col(), SheetColumns::BaseQuantity);
    EXPECT_TRUE(w->gridView(EditorGrid::SubItems)->hasFocus());
    EXPECT_EQ(sheet.text(2, SheetColumns::Sequence), QStringLiteral("2"));  // renumbered

    // A norm under it.
    typeCode(w, 3, QStringLiteral("1-1-1"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(sheet.text(3, SheetColumns::Code), QStringLiteral("1-1-1"));
    EXPECT_EQ(sheet.text(3, SheetColumns::Name), QStringLiteral("人工挖一般土方 普通土"));
    EXPECT_EQ(sheet.col(), SheetColumns::BaseQuantity);

    // A volume alone is completed; the rest of the code is typed after it.
    typeCode(w, 4, QStringLiteral("1"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), QStringLiteral("1-"));
    EXPECT_TRUE(w->parts().codeEditor().txtCode()->hasFocus());
    typeKeys(QStringLiteral("2-1"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    // A norm with variants: the conversion box with "-" and the list of variants beside it.
    ASSERT_TRUE(w->parts().codeEditor().txtHSCode()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().txtHSCode()->text(), QStringLiteral("-"));
    EXPECT_TRUE(w->parts().codeEditor().txtHSCode()->hasFocus());
    ASSERT_TRUE(w->parts().codeEditor().vsfHS()->isVisible());
    EXPECT_GT(w->parts().codeEditor().vsfHS()->x(), w->parts().codeEditor().picBox()->x());
    typeKeys(QStringLiteral("2"));
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->vsfHS().row(), 2);
    press(w->parts().codeEditor().txtHSCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_FALSE(w->parts().codeEditor().vsfHS()->isVisible());
    EXPECT_EQ(sheet.text(4, SheetColumns::Code), QStringLiteral("1-2-1-2"));

    // A norm with mixes entered with ".": the list of its alternatives; Down picks the first.
    typeCode(w, 5, QStringLiteral("2-1-7."));
    ASSERT_TRUE(w->parts().codeEditor().vsfHS()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().txtHSCode()->text(), QStringLiteral("."));
    press(w->parts().codeEditor().txtHSCode(), Qt::Key_Down);
    EXPECT_EQ(w->parts().codeEditor().txtHSCode()->text(), QStringLiteral(".1"));
    press(w->parts().codeEditor().txtHSCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(sheet.text(5, SheetColumns::Code), QStringLiteral("2-1-7.1"));
    EXPECT_TRUE(sheet.text(5, SheetColumns::Name).contains(QStringLiteral("[换")));

    // A missing item: the range, the code kept and selected for a correction.
    typeCode(w, 6, QStringLiteral("1-1-13"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("第1册,第1章定额范围为[1-12]")});
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().txtCode()->selectedText(), QStringLiteral("1-1-13"));
    // Moving on in the sheet drops the editor.
    sheet.setCurrentCell(7, SheetColumns::Name);
    QApplication::processEvents();
    EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_TRUE(sheet.text(6, SheetColumns::Code).isEmpty());

    QList<QStringList> typed;
    for (int r = 2; r <= 5; ++r) {
        QStringList texts;
        for (int c = 0; c < sheet.cols(); ++c)
            texts << sheet.text(r, c);
        typed << texts;
    }
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    const PrjWindowInfo saved = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    ASSERT_TRUE(w->close());
    QApplication::processEvents();
    EXPECT_FALSE(PrjWindows[slot].inUse());

    // Reopened from its file, as the project manager opens it.
    const int again = reopenSlot(saved);
    ASSERT_GT(again, 0);
    frmEdit* reopened = showWindow(again);
    ASSERT_TRUE(reopened->isLoaded());
    const grid::GridModel& sheet2 = *reopened->vsfEdit(EditorGrid::SubItems);
    for (int i = 0; i < typed.size(); ++i) {
        QStringList texts;
        for (int c = 0; c < sheet2.cols(); ++c)
            texts << sheet2.text(i + 2, c);
        EXPECT_EQ(texts, typed[i]) << "row " << i + 2;
    }
}

TEST_F(CodeEditorWindowTest, TheEditorOpensOnTheCodeColumnOnlyAndNeverOnALockedBill)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    // Double click (an edit) on the code column opens the code editor, not the grid's own.
    EXPECT_FALSE(view->editCell(1, SheetColumns::Code));
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), QStringLiteral("010101001001"));
    EXPECT_EQ(w->parts().codeEditor().txtCode()->selectedText(), QStringLiteral("010101001001"));
    // The tab switch hides it.
    w->setTab(frmEdit::MeasureTab);
    QApplication::processEvents();
    EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
    w->setTab(frmEdit::SubItemTab);
    QApplication::processEvents();

    // A locked bill list: a bill row with a code is not edited at all.
    sheet.setText(1, SheetColumns::Level, QStringLiteral("0"));
    sheet.setColData(FBSettings::BillLockCol, 1);
    EXPECT_FALSE(view->editCell(1, SheetColumns::Code));
    EXPECT_FALSE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_FALSE(view->editCell(1, SheetColumns::Name));
    // Its empty rows still take codes.
    EXPECT_FALSE(view->editCell(3, SheetColumns::Code));
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
}

// "+" and "-" in the code box run the sheet's row commands (with their undo snapshots) and the
// editor goes on over the row they leave current; a typed subtotal renumbers the sheet.
TEST_F(CodeEditorWindowTest, PlusMinusAndSubtotalTypedInTheCodeBoxChangeTheRows)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    const int rows = sheet.rows();

    // The bill's code, all of it selected: "+" adds an empty row below it.
    EXPECT_FALSE(view->editCell(1, SheetColumns::Code));
    ASSERT_TRUE(w->parts().codeEditor().txtCode()->hasFocus());
    typeKeys(QStringLiteral("+"));
    EXPECT_EQ(sheet.rows(), rows + 1);
    EXPECT_EQ(sheet.row(), 2);
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_TRUE(w->parts().codeEditor().txtCode()->hasFocus());
    EXPECT_TRUE(w->parts().codeEditor().txtCode()->text().isEmpty());
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->state().row, 2);
    EXPECT_TRUE(w->parts().sheetRows().undoHistory().canUndo());

    // Typed text takes "+" and "-" as characters.
    typeKeys(QStringLiteral("1-1"));
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), QStringLiteral("1-1"));
    EXPECT_EQ(sheet.rows(), rows + 1);

    // "-" in an empty box deletes the row.
    w->parts().codeEditor().txtCode()->clear();
    typeKeys(QStringLiteral("-"));
    EXPECT_EQ(sheet.rows(), rows);
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->state().row, sheet.row());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // A norm on row 2, then "0" on row 3: a subtotal there, the editor waiting below it, the
    // sheet numbered through.
    typeCode(w, 2, QStringLiteral("1-1-1"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("1-1-1"));
    typeCode(w, 3, QStringLiteral("0"));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->parts().codeEditor().codeEntry()->lastOutcome(), editor::EntryOutcome::Subtotal);
    EXPECT_EQ(sheet.text(3, SheetColumns::Name), SubtotalName);
    EXPECT_EQ(sheet.row(), 4);
    EXPECT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    EXPECT_TRUE(w->parts().codeEditor().txtCode()->hasFocus());
    EXPECT_EQ(sheet.text(1, SheetColumns::Sequence), QStringLiteral("1"));
    EXPECT_TRUE(sheet.text(2, SheetColumns::Sequence).isEmpty());  // norms are not numbered
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

}  // namespace

// Right at the end of a main-material code lists the main materials near it beside the code
// editor; the arrows show the code of the row they reach and Enter enters it into the row.
TEST_F(CodeEditorWindowTest, RightOnAMainMaterialCodeOpensThePickListAndEnterEntersThePick)
{
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    sheet.setText(3, SheetColumns::Code, QStringLiteral("主材-5"));
    sheet.setText(3, SheetColumns::RowKind, QStringLiteral("5"));
    EXPECT_FALSE(view->editCell(3, SheetColumns::Code));
    ASSERT_TRUE(w->parts().codeEditor().picBox()->isVisible());
    w->parts().codeEditor().txtCode()->setFocus();
    w->parts().codeEditor().txtCode()->setCursorPosition(static_cast<int>(w->parts().codeEditor().txtCode()->text().size()));
    press(w->parts().codeEditor().txtCode(), Qt::Key_Right);

    grid::GridWidget* list = w->parts().codeEditor().vsfZC();
    ASSERT_TRUE(list->isVisible());
    const grid::GridModel& zc = w->parts().codeEditor().codeEntry()->vsfZC();
    EXPECT_GT(zc.rows(), 2);
    ASSERT_GE(zc.row(), 1);
    EXPECT_EQ(zc.text(zc.row(), 0), QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), list);

    // Down shows the next row's code in the box; nothing is entered yet.
    const int next = zc.row() + 1;
    const QString nextCode = QStringLiteral("主材-") + zc.text(next, 0);
    press(list, Qt::Key_Down);
    EXPECT_EQ(w->parts().codeEditor().txtCode()->text(), nextCode);
    EXPECT_EQ(sheet.text(3, SheetColumns::Code), QStringLiteral("主材-5"));
    EXPECT_EQ(zc.row(), next);

    // Enter enters the pick and the list goes.
    press(list, Qt::Key_Return);
    EXPECT_EQ(sheet.text(3, SheetColumns::Code), nextCode);
    EXPECT_FALSE(list->isVisible());
}
