/*
 * Drives a GridWidget over a GridModel with synthetic keys, clicks and direct calls, then checks
 * the model's cells, the signals that fired and what the view shows. Two numberings meet here: the
 * model and the widget's edit calls count the fixed header row and column, while the table model
 * and the view's own row and column calls start at the first data cell, so grid cell (2, 3) is
 * view index (1, 2). An edit runs from beforeEdit through the editor and validateEdit to the
 * grid's text and afterEdit, and a cancel on the way stops it. Part of that work is queued, so
 * events must be processed before a result is checked.
 */
#include <gtest/gtest.h>

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace grid;

namespace {

// A small sheet: header row 0, sequence column 0, three data rows, four data columns.
class GridWidgetTest : public ::testing::Test {
protected:
    // The model gets its size, fixed cells and texts before the widget is built on it. Data cells
    // in columns 1, 3 and 4 stay empty, so a test that needs text there sets its own.
    GridWidgetTest()
    {
        grid.setCols(5);
        grid.setRows(4);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setEditable(true);
        for (int c = 0; c < 5; ++c)
            grid.setText(0, c, QStringLiteral("标题%1").arg(c));
        for (int r = 1; r < 4; ++r) {
            grid.setText(r, 0, QString::number(r));
            grid.setText(r, 2, QStringLiteral("名称%1").arg(r));
        }
        widget = std::make_unique<GridWidget>(&grid);
        widget->resize(600, 300);
        widget->show();
    }

    // Sends a key press without a release, straight to the target, so the result does not depend
    // on which widget has the focus. The typed character travels in `text`; a key code alone would
    // type nothing into a line edit.
    static void key(QObject* target, Qt::Key k, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();  // the editor commits on a queued call
    }

    // Gives null when no line edit exists below the viewport, which is how a test shows that no
    // edit began. The search goes down through all descendants, so the line edit inside an
    // editable combo box would be found too; tests of list columns look for the QComboBox itself.
    QLineEdit* openEditor() const
    {
        // The editor sits on the viewport; the expanding line edit of the default delegate is a
        // QLineEdit.
        return widget->viewport()->findChild<QLineEdit*>();
    }

    // Declared before the widget, which holds a pointer to it: members are destroyed in reverse
    // order, so the model outlives its view.
    GridModel grid;
    std::unique_ptr<GridWidget> widget;
};

}  // namespace

TEST_F(GridWidgetTest, AHeaderCaptionStaysWhileTheFixedCellUnderItCarriesAValue)
{
    GridTableModel* model = widget->tableModel();
    // The caption is set by grid column, 3, but read back by header section, 2, because the one
    // fixed column is not a section.
    model->setHeaderCaption(3, QStringLiteral("费用代码"));
    // Written after the caption on purpose: a later change of the fixed cell must not push the
    // caption aside, and the cell must still keep its own value.
    grid.setText(0, 3, QStringLiteral("0,0,45,"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("费用代码"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("标题2"));
    EXPECT_EQ(grid.text(0, 3), QStringLiteral("0,0,45,"));
    // An empty caption shows the cell again.
    model->setHeaderCaption(3, QString());
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("0,0,45,"));
}

TEST_F(GridWidgetTest, FixedRowsAndColumnsAreHeadersThatCannotBeEdited)
{
    const GridTableModel* model = widget->tableModel();
    // Four grid rows less one fixed row give 3, and five columns less one fixed column give 4.
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("标题2"));
    // Vertical section 2 is grid row 3, whose text in the sequence column is "3".
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("名称1"));

    // Counts the questions put to the sheet code. It must stay at zero: a fixed cell or a
    // read-only grid is refused before beforeEdit fires, so handlers need not expect such cells.
    int asked = 0;
    QObject::connect(widget.get(), &GridWidget::beforeEdit, [&](EditEvent*) { ++asked; });
    EXPECT_FALSE(widget->editCell(0, 2));  // header row
    EXPECT_FALSE(widget->editCell(2, 0));  // sequence column
    EXPECT_EQ(asked, 0);

    grid.setEditable(false);
    EXPECT_FALSE(widget->editCell(2, 2));
    EXPECT_EQ(asked, 0);
}

TEST_F(GridWidgetTest, AnEditThatBeforeEditCancelsNeverReachesTheGrid)
{
    // Events are kept by value, since the pointer is only used inside the handler and the checks
    // run after it has returned.
    std::vector<EditEvent> asked;
    QObject::connect(widget.get(), &GridWidget::beforeEdit, [&](EditEvent* e) {
        asked.push_back(*e);
        e->cancel = true;
    });
    int after = 0;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { ++after; });

    // A cancelled edit shows up in the return value, so a caller can tell that no editor was
    // opened.
    EXPECT_FALSE(widget->editCell(2, 2));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].row, 2);
    EXPECT_EQ(asked[0].col, 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("名称2"));
    EXPECT_EQ(openEditor(), nullptr);

    // Typing on the grid asks again, opens nothing and changes nothing.
    key(widget.get(), Qt::Key_X, QStringLiteral("x"));
    key(widget.get(), Qt::Key_Return, QStringLiteral("\r"));
    // One event comes from editCell and one more from the two keys together. If the refused key
    // had opened an editor or Return had started another attempt, the text or this count would
    // show it.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(grid.text(2, 2), QStringLiteral("名称2"));
    EXPECT_EQ(after, 0);
}

TEST_F(GridWidgetTest, ValidateEditMayRewriteTheTextAndAfterEditFiresOnceForTheCell)
{
    // The handler changes the event in place, and the changed text is what gets stored: "12"
    // becomes 12.0 and is written back as "12.00".
    QObject::connect(widget.get(), &GridWidget::validateEdit, [](EditEvent* e) {
        e->text = QString::number(e->text.toDouble(), 'f', 2);
    });
    std::vector<std::pair<int, int>> after;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int r, int c) {
        after.emplace_back(r, c);
    });

    ASSERT_TRUE(widget->editCell(3, 4));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12"));
    key(editor, Qt::Key_Return, QStringLiteral("\r"));

    EXPECT_EQ(grid.text(3, 4), QStringLiteral("12.00"));
    // Exactly one event matters because sheet code may recalculate in afterEdit; a second commit,
    // for example when the editor closes, would run it twice.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], std::make_pair(3, 4));
}

TEST_F(GridWidgetTest, ValidateEditCanRefuseTheNewText)
{
    // Only an empty text is refused. The grid then keeps the old value and afterEdit stays silent,
    // so a handler of afterEdit sees accepted values only.
    QObject::connect(widget.get(), &GridWidget::validateEdit, [](EditEvent* e) {
        e->cancel = e->text.isEmpty();
    });
    int after = 0;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { ++after; });

    ASSERT_TRUE(widget->editCell(1, 2));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    key(editor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("名称1"));
    EXPECT_EQ(after, 0);
}

TEST_F(GridWidgetTest, KeysArriveWithTheirKeyCodesAndCanBeDropped)
{
    // Puts the cursor on a known cell, since each key event reports the current row and column
    // along with the key.
    grid.setCurrentCell(1, 2);
    std::vector<KeyDownEvent> downs;
    QObject::connect(widget.get(), &GridWidget::keyDown, [&](KeyDownEvent* e) {
        // The copy is taken before the code is zeroed, so downs[0] still shows 40 although the
        // grid was told to ignore the key.
        downs.push_back(*e);
        if (e->keyCode == 40)
            e->keyCode = 0;  // the sheet takes Down itself
    });

    key(widget.get(), Qt::Key_Down);
    // The keypad modifier sets this plus apart from the one on the main keys; the code expected
    // for it is 107.
    key(widget.get(), Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    key(widget.get(), Qt::Key_F2, QString(), Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].keyCode, 40);
    EXPECT_EQ(downs[0].row, 1);
    EXPECT_EQ(downs[0].col, 2);
    EXPECT_EQ(downs[1].keyCode, 107);
    EXPECT_EQ(downs[2].keyCode, 113);
    // Shift and Ctrl held together arrive as one combined value, 3, not as two events.
    EXPECT_EQ(downs[2].shift, 3);
    EXPECT_EQ(grid.row(), 1);  // the dropped Down did not move the cursor
}

TEST_F(GridWidgetTest, ACharacterTypedIntoTheEditorCanBeReplaced)
{
    // A handler can swap the character or drop it by setting a null QChar. Of the three keys
    // below, the full-width bracket becomes "(", the 2 passes unchanged and the # vanishes, which
    // leaves "(2".
    QObject::connect(widget.get(), &GridWidget::keyPressEdit, [](KeyPressEvent* e) {
        if (e->ch == QChar(0xFF08))
            e->ch = QLatin1Char('(');
        else if (e->ch == QLatin1Char('#'))
            e->ch = QChar();
    });
    ASSERT_TRUE(widget->editCell(2, 3));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The full-width bracket has no key code of its own in Qt, as with input from an input method,
    // so only the event's text carries it.
    key(editor, Qt::Key_unknown, QString(QChar(0xFF08)));
    key(editor, Qt::Key_2, QStringLiteral("2"));
    key(editor, Qt::Key_NumberSign, QStringLiteral("#"));
    EXPECT_EQ(editor->text(), QStringLiteral("(2"));
}

TEST_F(GridWidgetTest, CheckBoxesAndListsGoThroughTheEditEvents)
{
    grid.setColCheckBox(1, true);
    grid.setText(2, 1, QStringLiteral("0"));
    // The leading bar makes the list editable and is not an entry itself: three entries remain,
    // with 甲指乙供 at index 1.
    grid.setColComboList(3, QStringLiteral("|甲供|甲指乙供|乙购"));
    bool refuse = true;
    // `refuse` is captured by reference, so this one handler first blocks the edit and later, once
    // the flag is cleared, lets it through.
    QObject::connect(widget.get(), &GridWidget::beforeEdit, [&](EditEvent* e) { e->cancel = refuse; });
    int after = 0;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { ++after; });

    GridTableModel* model = widget->tableModel();
    const QModelIndex box = model->indexOf(2, 1);
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // A tick made through the model must pass beforeEdit like a typed value; a refusal returns
    // false and leaves the cell's text as it was.
    EXPECT_FALSE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("0"));

    refuse = false;
    EXPECT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    // A ticked box is stored as the text "-1" and an unticked one as "0", so code that reads the
    // cell must not compare with "1".
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("-1"));
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(after, 1);

    ASSERT_TRUE(widget->editCell(2, 3));
    auto* combo = widget->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->setCurrentIndex(1);
    // The key goes to the combo's inner line edit, which is where typing lands in an editable
    // combo.
    key(combo->lineEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("甲指乙供"));
    EXPECT_EQ(after, 2);
}

TEST_F(GridWidgetTest, TheViewFollowsTheGridsOutlineAndCurrentCell)
{
    for (int r = 1; r < 4; ++r)
        grid.setNode(r, true);
    // Rows 2 and 3 go one level below row 1, so folding row 1 hides them. In the view these are
    // rows 1 and 2, and row 1 of the grid is view row 0.
    grid.setOutlineLevel(2, 1);
    grid.setOutlineLevel(3, 1);
    grid.setOutlineCol(2);
    EXPECT_EQ(widget->tableModel()->index(0, 1).data().toString(), QStringLiteral("- 名称1"));

    grid.setCollapsed(1, true);
    QApplication::processEvents();  // the view applies folding once the sheet code is done
    EXPECT_FALSE(widget->isRowHidden(0));
    EXPECT_TRUE(widget->isRowHidden(1));
    EXPECT_TRUE(widget->isRowHidden(2));
    EXPECT_EQ(widget->tableModel()->index(0, 1).data().toString(), QStringLiteral("+ 名称1"));
    // The grid now has five rows, so its last row is 4; the cursor moves further down rely on that
    // row.
    grid.insertRows(2, 1);  // a row inserted inside the folded group is hidden too
    QApplication::processEvents();
    EXPECT_TRUE(widget->isRowHidden(1));
    grid.setCollapsed(1, false);
    QApplication::processEvents();
    EXPECT_FALSE(widget->isRowHidden(2));

    // Done before the handlers are connected, so this first move is not recorded and (1, 2) is the
    // cell the next move leaves.
    grid.setCurrentCell(1, 2);
    std::vector<std::pair<int, int>> entered, left;
    QObject::connect(widget.get(), &GridWidget::rowColChange, [&](int r, int c) { entered.emplace_back(r, c); });
    QObject::connect(widget.get(), &GridWidget::leaveCell, [&](int r, int c) { left.emplace_back(r, c); });

    grid.setCurrentCell(3, 2);  // the code moves the cursor
    // A move made in the model has to reach the view's current index as well; the next lines check
    // the opposite direction.
    EXPECT_EQ(widget->currentIndex(), widget->tableModel()->indexOf(3, 2));
    widget->setCurrentIndex(widget->tableModel()->indexOf(4, 3));  // the user moves it
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 3);
    grid.setCurrentCell(4, 3);  // no move, no event
    // Two real moves give two events each. From (1, 2) to (3, 2) the first leaves (1, 2) and
    // enters (3, 2); from there to (4, 3) the second leaves (3, 2). Setting the same cell again
    // adds nothing, whichever side made the move.
    EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{3, 2}, {4, 3}}));
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{1, 2}, {3, 2}}));

    grid.setColHidden(3, true);
    grid.setColWidth(4, 1500);
    EXPECT_TRUE(widget->isColumnHidden(2));
    EXPECT_EQ(widget->columnWidth(3), widget->columnTwipsToPixels(1500));
    // A twip is 1/1440 inch, so at 96 dots per inch 1500 twips are 100 pixels. The check is a
    // lower bound because the conversion may give more room than that.
    EXPECT_GE(widget->columnWidth(3), 1500 * widget->logicalDpiX() / 1440) << "never narrower than designed";
    EXPECT_GE(widget->columnTwipsToPixels(1100), widget->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-17")))
        << "a date fits the width made for it";
}

namespace {

// The warnings Qt writes while a block runs, so that a test can ask for none.
class QtWarnings {
public:
    // Qt takes a plain function as its message handler, so the static pointer is the only way from
    // it to this object. Only one instance may therefore be alive at a time.
    QtWarnings() { s_current = this, m_previous = qInstallMessageHandler(&QtWarnings::handle); }
    ~QtWarnings()
    {
        // The earlier handler is put back before the pointer is cleared, so later messages go
        // where they went before the block.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // A copy's destructor would put the old handler back while the first object still collects,
    // hence no copying.
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    QStringList texts;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Debug and info messages are dropped; everything more severe is kept. Nothing is passed
        // on to the earlier handler, so a failing test prints the collected texts itself.
        if (s_current && type != QtDebugMsg && type != QtInfoMsg)
            s_current->texts << text;
    }
    static inline QtWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST_F(GridWidgetTest, EnterThatMovesTheCursorOnCommitsOnceWithoutAWarning)
{
    // Qt gives keyboard focus to widgets of the active window, and these tests depend on the
    // editor gaining and losing it as it would for a user.
    widget->activateWindow();
    QApplication::processEvents();
    // As the information grids do: Enter takes the value, then the cursor moves on.
    QObject::connect(widget.get(), &GridWidget::keyDownEdit, [&](KeyDownEvent* e) {
        // Queued so that the cursor moves after the key event has been handled; a direct call
        // would move it while the editor is still working on Enter.
        if (e->keyCode == 13)
            QMetaObject::invokeMethod(widget.get(), [&] { grid.setCurrentCell(grid.row() + 1, 2); }, Qt::QueuedConnection);
    });
    int after = 0;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { ++after; });
    // Created after the setup, so only messages from the edit itself can fail the test.
    QtWarnings warnings;
    ASSERT_TRUE(widget->editCell(1, 2));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("12500.5"));
    key(editor, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();

    EXPECT_EQ(grid.text(1, 2), QStringLiteral("12500.5"));
    // Enter and the move off the cell could each try to take the value; just one of them may.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_FALSE(widget->isEditing());
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridWidgetTest, PickingFromAListCommitsOnceWithoutAWarning)
{
    widget->activateWindow();
    QApplication::processEvents();
    grid.setColComboList(3, QStringLiteral("甲供|甲指乙供|乙购"));
    int after = 0;
    QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { ++after; });
    QtWarnings warnings;
    ASSERT_TRUE(widget->editCell(2, 3));
    auto* combo = widget->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // Without a leading bar the entries start at the first name, so index 2 is 乙购. Setting the
    // index by code selects the entry but does not commit it; the Return that follows does.
    combo->setCurrentIndex(2);
    key(combo, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("乙购"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridWidgetTest, TabOntoACellThatRefusesEditingMovesThereWithoutAWarning)
{
    widget->activateWindow();
    QApplication::processEvents();
    // Column 3 alone refuses, so the starting cell in column 2 opens normally and the refusal
    // comes only when Tab tries to carry the edit on.
    QObject::connect(widget.get(), &GridWidget::beforeEdit, [](EditEvent* e) { e->cancel = e->col == 3; });
    QtWarnings warnings;
    ASSERT_TRUE(widget->editCell(1, 2));
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("3.6"));
    key(editor, Qt::Key_Tab, QStringLiteral("\t"));
    QApplication::processEvents();
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("3.6"));
    // The refusal stops the editor from opening, not the cursor from moving: the value 3.6 is
    // stored, the cursor stands on column 3 and no edit is open.
    EXPECT_EQ(grid.col(), 3);
    EXPECT_FALSE(widget->isEditing());
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join(QLatin1Char('\n')).toStdString();

    // Onto a cell that may be edited, the edit goes on there.
    grid.setCurrentCell(1, 4);
    ASSERT_TRUE(widget->editCell(1, 4));
    // Backtab from column 4 lands on column 3 as well, so the refusal is met from the other side
    // too.
    key(openEditor(), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid.col(), 3);
    EXPECT_FALSE(widget->isEditing()) << "column 3 refuses";
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridWidgetTest, ChoiceCellsShowTheirArrowAndItOpensTheList)
{
    grid.setColComboList(3, QStringLiteral("甲供|甲指乙供|乙购"));
    QApplication::processEvents();
    const QRect cell = widget->visualRect(widget->tableModel()->indexOf(2, 3));
    const QRect arrow = widget->choiceArrowRect(cell);
    ASSERT_TRUE(cell.contains(arrow));
    ASSERT_GT(arrow.width(), 4);
    // A picture of the arrow's place before any cell counts as a choice cell, to compare with the
    // same spot afterwards.
    const QImage without = widget->viewport()->grab(arrow).toImage();

    // The test function gets grid coordinates. Only row 2 answers yes, so row 1 shows no arrow
    // although the whole column has the list.
    widget->setChoiceCellTest([](int row, int col) { return col == 3 && row == 2; });
    EXPECT_TRUE(widget->isChoiceCell(2, 3));
    EXPECT_FALSE(widget->isChoiceCell(1, 3));
    EXPECT_NE(widget->viewport()->grab(arrow).toImage(), without) << "the arrow is drawn before any edit";

    const auto click = [&](const QPoint& at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget->viewport(), &press);
        // On release, the button that changed is still the left one, but the set of buttons held
        // down is already empty, as Qt reports it for a real click.
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget->viewport(), &release);
        QApplication::processEvents();
    };
    // A click on the cell's text only makes it current; one on the arrow opens the list.
    click(QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_FALSE(widget->isEditing());
    click(arrow.center());
    ASSERT_TRUE(widget->isEditing());
    auto* combo = widget->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible()) << "the list is open";
    combo->hidePopup();

    // Picking an entry takes it at once.
    QtWarnings warnings;
    combo->setCurrentIndex(1);  // as the list does when the user picks an entry
    // setCurrentIndex does not emit `activated`, which Qt reserves for a choice by the user, so
    // the signal is sent by hand to stand for the pick.
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("甲指乙供"));
    EXPECT_FALSE(widget->isEditing());
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridWidgetTest, CtrlClickPicksWholeRowsIntoTheListOfSelectedRows)
{
    // Rows 0 to 5 are needed, because the clicks go down to row 5.
    grid.setRows(6);
    grid.setCurrentCell(1, 2);
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        // The click lands in column 3 although the cursor stood in column 2, so the test also
        // shows that the current column follows a click that picks a whole row.
        const QPointF at = widget->visualRect(widget->tableModel()->indexOf(row, 3)).center();
        const QPointF global = widget->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(widget->viewport(), &event);
        }
    };
    click(3, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{1, 3})) << "the first pick keeps the row selected before";
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 3);
    click(5, Qt::ControlModifier);
    click(1, Qt::ControlModifier);  // a picked row is taken out again
    // The list goes from {1, 3} to {1, 3, 5} and then, with row 1 clicked a second time, to {3,
    // 5}.
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(widget->selectionModel()->isRowSelected(5 - 1, QModelIndex())) << "shown across the row";
    EXPECT_FALSE(widget->selectionModel()->isSelected(widget->tableModel()->indexOf(1, 2)));

    // A click without Ctrl starts over: the picks are dropped and the clicked row is the only one
    // left, in the grid's list and in the view's selection.
    click(4, Qt::NoModifier);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{4}));
    EXPECT_FALSE(widget->selectionModel()->isRowSelected(5 - 1, QModelIndex()));
}

TEST_F(GridWidgetTest, AColumnFitsItsLongestTextAndTheTopRowScrolls)
{
    grid.setText(2, 2, QStringLiteral("一个相当长的名称，比列宽还要长得多"));
    widget->fitColumnWidth(2, 100);
    // The model keeps the width in twips, so it is turned back into pixels before it is compared
    // with the font's measurements.
    const int pixels = widget->columnTwipsToPixels(grid.colWidth(2));
    EXPECT_GE(pixels, widget->fontMetrics().horizontalAdvance(grid.text(2, 2)));
    // An upper bound as well, so that a column made far too wide does not pass as fitting.
    EXPECT_LE(pixels, widget->fontMetrics().horizontalAdvance(grid.text(2, 2)) + 40);

    // Eighty rows remain from 120 to 199, enough for row 120 to reach the top instead of the view
    // stopping at its scroll end.
    grid.setRows(200);
    QApplication::processEvents();
    widget->setTopRow(120);
    EXPECT_EQ(widget->topRow(), 120);
}

namespace {

// A window opens wide enough for its view's columns, as far as its screen has room; a wider
// window keeps its width, a maximised one is left alone.
TEST(WidenToShowColumns, WidensAWindowToItsViewsColumnsUpToItsScreen)
{
    struct Case {
        int columnTwips;  // each of the four data columns
        int windowWidth;
        bool maximised;
        const char* expected;  // "fits", "screen" (as wide as the screen allows) or "kept"
    };
    // At 96 dots per inch, 1500 twips are 100 pixels, so four columns need about 400 and a 200
    // pixel window must grow. 500 twips are some 33 pixels each, well inside 700. 30000 twips are
    // 2000 pixels each, 8000 in all, which is meant to exceed the screen.
    const Case cases[] = {{1500, 200, false, "fits"},
                          {500, 700, false, "kept"},
                          {30000, 200, false, "screen"},
                          {1500, 200, true, "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnTwips);
        GridModel model;
        model.setCols(5);
        model.setRows(3);
        model.setFixedRows(1);
        model.setFixedCols(1);
        for (int col = 1; col < 5; ++col)
            model.setColWidth(col, c.columnTwips);
        // Declared after the model, so the window and the view it owns are destroyed first, while
        // the model still exists.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new GridWidget(&model, &window);
        layout->addWidget(view);
        window.resize(c.windowWidth, 200);
        if (c.maximised)
            window.setWindowState(Qt::WindowMaximized);
        // Both widths are read before the window is shown. For "kept" they are compared with each
        // other, so a maximised window growing when it appears does not count as widening.
        const int before = window.width();
        widenToShowColumns(window, *view);
        const int after = window.width();
        window.show();
        QApplication::processEvents();
        const int room = window.screen()->availableGeometry().width();
        if (QLatin1String(c.expected) == QLatin1String("fits")) {
            EXPECT_GT(window.width(), before);
            EXPECT_GE(view->width(), widthForColumns(*view));
        } else if (QLatin1String(c.expected) == QLatin1String("screen")) {
            EXPECT_LE(window.width(), room);
            // Sixteen pixels of slack leave space for the window's frame and rounding, while a
            // window that stopped well short of the screen would still fail.
            EXPECT_GE(window.width(), room - 16);
        } else {
            EXPECT_EQ(after, before);
        }
        window.hide();
    }
}

}  // namespace

namespace {

// A handler of a typed value or key may reset the sheet's rows (which lets go of the cell editor)
// and then show a modal box: the box's event loop deletes what was let go of. Run in the release
// build, a read of the freed editor by the code still taking its value crashed the program.
void resetThenShowABox(GridModel& grid, QWidget* parent)
{
    {
        // The inner block ends the batch before the box opens, so the box's loop does not run with
        // the update still open.
        GridModel::BatchUpdate batch(grid);
        grid.setRows(grid.rows() + 1);
    }
    QDialog box(parent);
    // Without this timer exec() would wait for a user for ever. The box is the timer's context, so
    // nothing is called if the box is gone first.
    QTimer::singleShot(20, &box, &QDialog::accept);  // its loop turns a few times, as a user's would
    box.exec();
}

}  // namespace

TEST_F(GridWidgetTest, AHandlerThatResetsTheSheetAndShowsABoxLeavesNoEditorUsedAfterItWent)
{
    enum class Road { ValueTaken, KeyInTheEditor };
    // The two passes reach the same handler by different ways: Return stores the value and fires
    // afterEdit, while F2 is reported by keyDownEdit with the editor still open.
    for (const Road road : {Road::ValueTaken, Road::KeyInTheEditor}) {
        SCOPED_TRACE(road == Road::ValueTaken ? "value taken" : "key in the editor");
        QMetaObject::Connection handler = road == Road::ValueTaken
            ? QObject::connect(widget.get(), &GridWidget::afterEdit, [&](int, int) { resetThenShowABox(grid, widget.get()); })
            : QObject::connect(widget.get(), &GridWidget::keyDownEdit, [&](KeyDownEvent* e) {
                  if (e->keyCode == 113)  // F2
                      resetThenShowABox(grid, widget.get());
              });
        // The pass before left five rows. Starting from four again makes the later check for five
        // mean that the handler ran exactly once.
        grid.setRows(4);
        ASSERT_TRUE(widget->editCell(1, 2));
        // A QPointer turns null when its object is deleted, so the test can ask about the editor's
        // fate without touching freed memory.
        const QPointer<QLineEdit> editor = openEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("25"));
        // Keys as the user's come (spontaneous ones, outside any event handler).
        QTest::keyClick(editor, road == Road::KeyInTheEditor ? Qt::Key_F2 : Qt::Key_Return);
        // A plain processEvents call outside an event loop leaves deleteLater requests waiting, so
        // they are delivered explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();

        // Only this road promises a stored value; in the F2 road the sheet is reset before the
        // typed text has been taken.
        if (road == Road::ValueTaken)
            EXPECT_EQ(grid.text(1, 2), QStringLiteral("25"));
        EXPECT_EQ(grid.rows(), 5);
        EXPECT_FALSE(widget->isEditing());
        EXPECT_TRUE(editor.isNull()) << "the editor the view let go of is deleted once the handlers are done";
        // Otherwise the second pass would still carry the first pass's handler and could add a
        // second row.
        QObject::disconnect(handler);
    }
}

TEST_F(GridWidgetTest, AHandlerThatClosesTheWindowUnderTheEditorEndsTheEdit)
{
    auto* window = new QWidget;
    // Closing then schedules the window's deletion, and the view and its editor go with it as
    // children.
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<GridWidget> view = new GridWidget(&grid, window);
    window->resize(600, 300);
    window->show();
    QObject::connect(view.data(), &GridWidget::afterEdit, [&](int, int) {
        window->close();  // deleted from the event queue: the box's loop runs it
        // The box has no parent here. It lives on the stack, and as a child of the closing window
        // it would be deleted along with it by its own event loop.
        resetThenShowABox(grid, nullptr);
    });
    ASSERT_TRUE(view->editCell(1, 2));
    QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    // The value is in the grid before afterEdit fires, so it survives although the view is gone by
    // the time the handler returns.
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("7"));
}
