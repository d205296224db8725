#include "WindowTestSupport.h"

#include "editor/commands/CellEdit.h"
#include "editor/commands/SortCommands.h"
#include "editor/commands/UndoHistory.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/SheetRowsPart.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace wintest;
namespace C = SheetColumns;

namespace {

// A day's work in the sheets through the window: keys, the cursor, the bill lock, sorting with
// both views, undo, and the same after saving and opening the unit work again.
class SheetDayWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The bill chapter titles the chapter sort reads.
        mainConn.executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS BT_2 (ID INTEGER PRIMARY KEY, class INTEGER, Code TEXT, BtName TEXT);"
            "CREATE TABLE IF NOT EXISTS BT (ID INTEGER PRIMARY KEY, class INTEGER, Code TEXT, BtName TEXT);"
            "DELETE FROM BT_2; DELETE FROM BT;"
            "INSERT INTO BT_2 (class, Code, BtName) VALUES (1, '0101', '土石方工程'), (1, '0104', '砌筑工程');"
            "INSERT INTO BT (class, Code, BtName) VALUES (1, '0101', '土石方工程'), (1, '0104', '砌筑工程');"));
    }

    static void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }

    static void row(grid::GridModel& g, int r, int level, const QString& code, const QString& name, const QString& kind,
                    const QString& record)
    {
        g.setText(r, C::Level, QString::number(level));
        g.setText(r, C::Code, code);
        g.setText(r, C::Name, name);
        g.setText(r, C::RowKind, kind);
        g.setText(r, C::RecordId, record);
        g.setNode(r, true);
        g.setOutlineLevel(r, level);
    }

    static QStringList codes(const grid::GridModel& g)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.text(r, C::Code).isEmpty() || g.text(r, C::RowKind) == "7" || g.text(r, C::RowKind) == "8")
                out << (g.text(r, C::Code).isEmpty() ? (g.text(r, C::RowKind) == "7" ? "T" : "S") : g.text(r, C::Code));
        return out;
    }

    // A bill sheet whose row 2 is norm 1-4-1 with the quantity 12, in a window with its bars.
    frmEdit* sheetWithANorm()
    {
        makeMainBars();
        frmEdit* w = showWindow(prepareUnitWork());
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        row(sheet, 1, 0, "010101001001", "平整场地", "0", "11");
        row(sheet, 2, 1, "1-4-1", "人工场地平整", "1", "101");
        sheet.setText(2, C::BaseQuantity, "12");
        return w;
    }

    // The quantity editor of row 2, opened as the cursor enters the cell; nullptr when none opened.
    static QLineEdit* enterQuantity(frmEdit* w)
    {
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
        view->setFocus();
        sheet.setCurrentCell(2, C::Name);
        QApplication::processEvents();
        sheet.setCurrentCell(2, C::BaseQuantity);
        QApplication::processEvents();
        return view->isEditing() ? view->viewport()->findChild<QLineEdit*>() : nullptr;
    }

    void trigger(frmEdit* w, const QString& key)
    {
        QAction* action = w->barEdit(frmEdit::SubItemTab)->action(key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        ASSERT_TRUE(action->isEnabled()) << key.toStdString();
        action->trigger();
        QApplication::processEvents();
    }
};

TEST_F(SheetDayWindowTest, BillModeKeysLockAndBothViews)
{
    ui::CommandBars* bars = makeMainBars();
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;

    row(sheet, 1, 0, "010401001001", "砖基础", "0", "21");
    row(sheet, 2, 1, "4-1-1", "M5.0砂浆砖基础", "1", "201");
    row(sheet, 3, 0, "010101001001", "平整场地", "0", "11");
    row(sheet, 4, 1, "1-4-1", "人工场地平整", "1", "101");
    const int rows = sheet.rows();

    // The cursor in a row: the status bar tells which.
    sheet.setCurrentCell(3, C::Name);
    QApplication::processEvents();
    EXPECT_EQ(bars->caption("miStatusRow"), QStringLiteral("当前行：3"));

    // Keypad plus on the grid adds an empty row below the row's group; keypad minus deletes it.
    view->setFocus();
    sheet.setCurrentCell(2, C::Name);
    press(view, Qt::Key_Plus, Qt::KeypadModifier, "+");
    EXPECT_EQ(sheet.rows(), rows + 1);
    EXPECT_TRUE(sheet.text(3, C::Code).isEmpty());
    sheet.setCurrentCell(3, C::Name);
    press(view, Qt::Key_Minus, Qt::KeypadModifier, "-");
    EXPECT_EQ(sheet.rows(), rows);
    EXPECT_EQ(sheet.text(3, C::Code), "010101001001");

    // Down on the last row gives the sheet five more rows.
    sheet.setCurrentCell(sheet.rows() - 1, C::Name);
    press(view, Qt::Key_Down);
    EXPECT_EQ(sheet.rows(), rows + 5);

    // Base units: the quantity is typed in column 7 only; the grid's editor opens as the cursor
    // enters it; Enter goes to the code cell of the next row.
    EXPECT_FALSE(view->editCell(4, C::Quantity));
    EXPECT_FALSE(view->editCell(4, C::BaseUnitPrice));
    view->setFocus();
    sheet.setCurrentCell(4, C::BaseQuantity);
    QApplication::processEvents();
    ASSERT_TRUE(view->isEditing());
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // A full-width bracket typed becomes the evaluator's own.
    press(editor, 0, Qt::NoModifier, QString(QChar(0xFF08)));
    EXPECT_EQ(editor->text().right(1), "(");
    editor->setText("2*(3+4)");
    press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::processEvents();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(sheet.text(4, C::BaseQuantity), "2*(3+4)");
    EXPECT_EQ(sheet.row(), 5);
    EXPECT_EQ(sheet.col(), C::Code);

    // A locked bill item refuses edits; its norms do not.
    sheet.setColData(FBSettings::BillLockCol, 1);
    EXPECT_FALSE(view->editCell(1, C::Name));
    EXPECT_TRUE(view->editCell(2, C::Name));
    press(view->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    sheet.setColData(FBSettings::BillLockCol, 0);
    // A bill item's name offers the characteristics button; a norm's does not.
    ASSERT_TRUE(view->editCell(1, C::Name));
    EXPECT_EQ(sheet.colComboList(C::Name), "|...");
    press(view->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);

    // 简单排序: the sorted view, the original kept as FB_1, the undo history cleared.
    w->parts().sheetRows().SaveUndoInfo();
    ASSERT_TRUE(w->parts().sheetRows().undoHistory().canUndo());
    trigger(w, "FBPX2");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    // Chapter titles and subtotals, then the sheet's total row from the repricing.
    EXPECT_EQ(codes(sheet), (QStringList{"T", "010101001001", "1-4-1", "S", "T", "010401001001", "4-1-1", "S", "S"}));
    EXPECT_EQ(sheet.text(4, C::Name), ChapterSubtotalName);
    EXPECT_EQ(sheet.text(0, C::SortedViewCol), "1");
    EXPECT_FALSE(w->parts().sheetRows().undoHistory().canUndo());
    EXPECT_TRUE(bars->isChecked("miFFileOrder1"));
    EXPECT_FALSE(bars->isChecked("miFFile"));
    EXPECT_EQ(bars->caption("miStatusClass"), QStringLiteral("状态: 2.排序文件"));
    const QString workFolder = w->slotRecord().WorkFolder;
    grid::GridModel original;
    ASSERT_TRUE(grid::GridFile::load(workFolder + "/FB_1", original).ok);
    EXPECT_EQ(original.text(1, C::Code), "010401001001");

    // The sorted view is not sorted again.
    trigger(w, "FBPX1");
    EXPECT_EQ(boxes.texts(), QStringList{editor::kSortInSortedViewText});

    // Saved, closed and opened again: the sorted view and its marks come back, and 原文件 then
    // brings the original back.
    const QStringList sortedCodes = codes(sheet);
    const PrjWindowInfo saved = w->slotRecord();
    ASSERT_TRUE(w->BakPro(true, false, true));
    ASSERT_TRUE(w->close());
    QApplication::processEvents();
    bars->setChecked("miFFileOrder1", false);
    bars->setChecked("miFFile", true);
    const int again = reopenSlot(saved);
    ASSERT_GT(again, 0);
    frmEdit* reopened = showWindow(again);
    ASSERT_TRUE(reopened->isLoaded());
    grid::GridModel& sheet2 = *reopened->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(codes(sheet2), sortedCodes);
    EXPECT_TRUE(bars->isChecked("miFFileOrder1"));
    EXPECT_FALSE(bars->isChecked("miFFile"));
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(PrjWindows[again].WorkFolder + "/FB_1", kept).ok);
    EXPECT_EQ(kept.text(1, C::Code), "010401001001");
}

TEST_F(SheetDayWindowTest, NormModeSortMergesOnAskingAndEnterAddsRowsAtTheEnd)
{
    ui::CommandBars* bars = makeMainBars();
    UnitWorkSetup setup;
    setup.mode = kNormPricing;
    setup.unitDisplay = UnitDisplay::NormUnits;
    const int slot = prepareUnitWork(setup);
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    sheet.setRows(4);
    for (int r = 1; r < 4; ++r)
        sheet.setText(r, C::Quantity, QString());
    row(sheet, 1, 1, "1-2-3", "砌砖", "1", "103");
    row(sheet, 2, 1, "1-1-5", "挖土", "1", "105");
    row(sheet, 3, 1, "1-2-3", "砌砖", "1", "103");
    for (int r : {1, 3}) {
        sheet.setText(r, C::Volume, "1");
        sheet.setText(r, C::Chapter, "2");
        sheet.setText(r, C::Item, "3");
    }
    sheet.setText(2, C::Volume, "1");
    sheet.setText(2, C::Chapter, "1");
    sheet.setText(2, C::Item, "5");
    sheet.setText(1, C::Quantity, "2");
    sheet.setText(3, C::Quantity, "3");

    // Enter in the quantity of the last row adds ten norm-level rows and goes on in the code cell.
    view->setFocus();
    sheet.setCurrentCell(3, C::Quantity);
    QApplication::processEvents();
    ASSERT_TRUE(view->isEditing());
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(sheet.rows(), 14);
    EXPECT_EQ(sheet.row(), 4);
    EXPECT_EQ(sheet.col(), C::Code);
    EXPECT_EQ(sheet.outlineLevel(13), 1);
    EXPECT_EQ(sheet.text(13, C::Level), "1");

    wintest::CallbackResponder boxes([](const ui::MessageRequest& r) {
        return r.text == editor::kMergeQuestionText ? ui::Answer::Yes : ui::Answer::Ok;
    });
    trigger(w, "FBPX1");
    ASSERT_EQ(boxes.texts(), QStringList{editor::kMergeQuestionText});
    EXPECT_EQ(codes(sheet), (QStringList{"1-1-5", "1-2-3"}));
    EXPECT_EQ(sheet.text(2, C::Quantity), "5");
    EXPECT_TRUE(bars->isChecked("miFFileOrder1"));
}

TEST_F(SheetDayWindowTest, OtherItemsPlusAndMinusInTheFirstColumnInsertAndRemoveRows)
{
    makeMainBars();
    const int slot = prepareUnitWork();
    frmEdit* w = showWindow(slot);
    ASSERT_TRUE(w->isLoaded());
    w->setTab(frmEdit::OtherItemsTab);
    QApplication::processEvents();
    grid::GridModel& items = *w->vsfEdit(EditorGrid::OtherItems);
    grid::GridWidget* view = w->gridView(EditorGrid::OtherItems);
    const int rows = items.rows();
    ASSERT_GE(rows, 3);
    const QString second = items.text(2, 2);
    const auto typeInFirstColumn = [&](int row, const QString& ch, int key) {
        view->setFocus();
        items.setCurrentCell(row, 1);
        ASSERT_TRUE(view->editCell(row, 1));
        QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        press(editor, key, Qt::NoModifier, ch);
        QApplication::processEvents();
    };
    typeInFirstColumn(1, "+", Qt::Key_Plus);
    EXPECT_EQ(items.rows(), rows + 1);
    EXPECT_EQ(items.row(), 2);
    EXPECT_EQ(items.col(), 1);
    EXPECT_EQ(items.text(3, 2), second);
    typeInFirstColumn(2, "-", Qt::Key_Minus);
    EXPECT_EQ(items.rows(), rows);
    EXPECT_EQ(items.text(2, 2), second);
    // "(" on the last row is typed and adds no rows.
    typeInFirstColumn(items.rows() - 1, "(", Qt::Key_ParenLeft);
    EXPECT_EQ(items.rows(), rows);
}

TEST_F(SheetDayWindowTest, AQuantityOutOfRangeTypedIsRefusedAndTheCellKeepsItsValue)
{
    frmEdit* w = sheetWithANorm();
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    sheet.setText(2, C::UnitPrice, "25.00");

    for (const QString typed : {QStringLiteral("99999999999999*99"), QStringLiteral("NaN")}) {
        boxes.clear();
        // The quantity cell opens for typing as the cursor enters it.
        QLineEdit* editor = enterQuantity(w);
        ASSERT_NE(editor, nullptr) << typed.toStdString();
        editor->setText(typed);
        press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{editor::kValueOutOfRangeText});
        EXPECT_EQ(sheet.text(2, C::BaseQuantity), "12");
        for (int col = 0; col < sheet.cols(); ++col)
            EXPECT_FALSE(sheet.text(2, col).contains("inf", Qt::CaseInsensitive)) << col;
        if (view->isEditing())
            press(view->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    }
}


// Ctrl+Z of a typed quantity puts the cursor back on the quantity, where the next number typed is
// a quantity again: the code editor is not laid over that cell, so "3.00" is never read as the
// code of a norm of volume 3.
TEST_F(SheetDayWindowTest, AfterUndoingAQuantityTheNextNumberTypedIsAQuantity)
{
    frmEdit* w = sheetWithANorm();
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
    ui::RecordingResponder boxes;
    QLineEdit* editor = enterQuantity(w);
    ASSERT_NE(editor, nullptr);
    editor->setText("5");
    press(editor, Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_NE(sheet.text(2, C::BaseQuantity), "12");
    ASSERT_TRUE(w->parts().sheetRows().undoHistory().canUndo());

    sheet.setCurrentCell(2, C::BaseQuantity);
    QApplication::processEvents();
    if (view->isEditing())
        press(view->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    w->parts().sheetRows().Undo(0);
    QApplication::processEvents();
    EXPECT_EQ(sheet.text(2, C::BaseQuantity), "12");
    ASSERT_EQ(sheet.col(), C::BaseQuantity);
    EXPECT_FALSE(w->parts().codeEditor().txtCode()->isVisible()) << "no code editor over a quantity";
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys, w->parts().codeEditor().txtCode());
    for (const QChar ch : QStringLiteral("3.00")) {
        press(QApplication::focusWidget(), Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
    press(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::processEvents();
    for (const QString& text : boxes.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("定额范围"))) << text.toStdString();
    EXPECT_EQ(sheet.text(2, C::Code), "1-4-1");
    EXPECT_DOUBLE_EQ(sheet.text(2, C::BaseQuantity).toDouble(), 3.0) << sheet.text(2, C::BaseQuantity).toStdString();
}

}  // namespace
