/*
 * Turns the grid's edit and key signals into calculations and cursor moves. beforeEdit admits the
 * cell and keeps its old text, keyDownEdit remembers Enter, and afterEdit leads to edited(), which
 * has EnterDSCode or EnterDSQuantity work out the line and passes the answer to move() when Enter
 * ended the edit. Opening or closing an editor is put off until the grid has finished the event at
 * hand, so those callbacks test again that the view still exists. While an Esc is sent to the
 * editor, m_closingEditor tells the dialog's event filter to let it pass.
 */
#include "libraries/norm/wizards/WizardDSKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

#include "libraries/data/NormConsumption.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"

namespace normwiz {

namespace D = normlib::DSGridColumns;

namespace {

constexpr int kEnterKey = 13;

// Decides both which cells may be edited and which open by themselves. A column added here also
// needs a branch in edited(), or its text would be taken without a calculation.
bool typedColumn(int col)
{
    return col == D::Code || col == D::Number;
}

}  // namespace

WizardDSKeys::WizardDSKeys(grid::GridWidget* view, Hooks hooks, QObject* parent)
    : QObject(parent), m_view(view), m_hooks(std::move(hooks))
{
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    connect(view, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        grid::GridModel& ds = *m_view->grid();
        if (e->row < 1 || e->row >= ds.rows() || !typedColumn(e->col)) {
            e->cancel = true;
            return;
        }
        // When afterEdit runs, the cell already holds the new text, so the old one is kept here.
        // m_enter is cleared so that an Enter left from an abandoned edit cannot count for this
        // one.
        m_editOld = e->text;
        m_enter = false;
    });
    connect(view, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        if (e->keyCode == kEnterKey)
            m_enter = true;
    });
    connect(view, &grid::GridWidget::afterEdit, this, [this](int row, int col) { edited(row, col); });
    // "+" and "-" in the code column add and remove lines; they are not typed.
    connect(view, &grid::GridWidget::keyPress, this, [this](grid::KeyPressEvent* e) {
        if (e->col != D::Code || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
            return;
        const QChar ch = e->ch;
        e->ch = QChar();
        if (ch == QLatin1Char('+'))
            InsertDSLine(*m_view->grid());
        else
            DeleteDSLine(*m_view->grid());
    });
    connect(view, &grid::GridWidget::keyPressEdit, this, [this](grid::KeyPressEvent* e) {
        if (e->col != D::Code || (e->ch != QLatin1Char('+') && e->ch != QLatin1Char('-')))
            return;
        const QChar ch = e->ch;
        e->ch = QChar();
        // The editor closes first, dropping what it holds; then the line is copied or removed.
        QMetaObject::invokeMethod(this, [this, ch] {
            if (!m_view)
                return;
            if (m_view->isEditing())
                if (QWidget* editor = QApplication::focusWidget()) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    // sendEvent returns after the key has been handled, so the flag is up just
                    // while WizardDialog::eventFilter sees this Esc. Without it the filter would
                    // close the whole wizard.
                    m_closingEditor = true;
                    QApplication::sendEvent(editor, &escape);
                    m_closingEditor = false;
                }
            if (ch == QLatin1Char('+'))
                InsertDSLine(*m_view->grid());
            else
                DeleteDSLine(*m_view->grid());
        }, Qt::QueuedConnection);
    });
    connect(view, &grid::GridWidget::rowColChange, this, [this](int row, int col) {
        MarkDSRow(*m_view->grid(), row);
        // A code or a quantity is typed as soon as the cursor enters its cell.
        if (typedColumn(col) && (!m_hooks.active || m_hooks.active()))
            openLater(row, col);
    });
}

// The cell is checked again when the timer fires. If the cursor goes from row 2 to row 3 within
// one event, the call for row 2 finds row() at 3 and opens nothing.
void WizardDSKeys::openLater(int row, int col)
{
    QPointer<grid::GridWidget> view = m_view;
    QTimer::singleShot(0, this, [view, row, col] {
        if (view && view->isVisible() && !view->isEditing() && view->grid()->row() == row && view->grid()->col() == col)
            view->editCell(row, col);
    });
}

void WizardDSKeys::focusGrid()
{
    if (!m_view)
        return;
    m_view->setFocus();
    const grid::GridModel& ds = *m_view->grid();
    if (ds.row() >= 1 && typedColumn(ds.col()) && m_view->isVisible())
        openLater(ds.row(), ds.col());
}

void WizardDSKeys::edited(int row, int col)
{
    grid::GridModel& ds = *m_view->grid();
    const bool enter = m_enter;
    m_enter = false;
    const QString typed = ds.text(row, col);
    DSMove next = DSMove::Stay;
    if (col == D::Code)
        next = EnterDSCode(m_hooks.context(), ds, row, typed, m_editOld);
    else if (col == D::Number)
        next = EnterDSQuantity(ds, row, typed, m_editOld);
    // An edit ended by other means is still calculated, but the cursor is left where the user put
    // it.
    if (enter)
        move(next, row);
}

void WizardDSKeys::move(DSMove next, int row)
{
    QPointer<WizardDSKeys> self(this);
    m_view->afterEditTaken([self, next, row] {
        if (!self || !self->m_view)
            return;
        grid::GridWidget& view = *self->m_view;
        grid::GridModel& ds = *view.grid();
        switch (next) {
        case DSMove::ToQuantity:
            if (row < ds.rows())
                ds.setCurrentCell(row, D::Number);
            break;
        case DSMove::ToNextRow:
            // With 5 rows, row 3 leads to row 4, while row 4 is the last and keeps the cursor.
            if (row + 1 < ds.rows())
                ds.setCurrentCell(row + 1, D::Code);
            break;
        case DSMove::ToNextButton:
            if (self->m_hooks.nextButton)
                self->m_hooks.nextButton->setFocus();
            // Returns instead of breaking, since view.setFocus() below would take the focus back
            // from the button.
            return;
        case DSMove::Stay:
            break;
        }
        view.setFocus();
        if (ds.row() >= 1 && typedColumn(ds.col()) && !view.isEditing())
            view.editCell(ds.row(), ds.col());
    });
}

}  // namespace normwiz
