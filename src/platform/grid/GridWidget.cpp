#include "platform/grid/GridWidget.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace grid {

int virtualKeyCode(const QKeyEvent& event)
{
    const int k = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int shiftState(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

namespace {

const char* const kInnerEditor = "gridInnerEditor";   // a focus child whose keys we watch
const char* const kOuterEditor = "gridOuterEditor";   // an editor whose keys arrive at a child
const char* const kFinished = "gridEditorFinished";   // its value was taken and it was closed
const char* const kClosed = "gridEditorClosed";       // the view closed it
const char* const kEditedRow = "gridEditedRow";       // the cell it edits (grid coordinates)
const char* const kEditedCol = "gridEditedCol";

// Editor of a cell whose list is "..." (button only) or "|..." (text and button).
class CellButtonEditor : public QWidget {
public:
    CellButtonEditor(QWidget* parent, bool textEditable) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        line = new QLineEdit(this);
        line->setReadOnly(!textEditable);
        line->setFrame(false);
        button = new QToolButton(this);
        button->setText(QStringLiteral("…"));
        layout->addWidget(line, 1);
        layout->addWidget(button);
        setFocusProxy(line);
        setAutoFillBackground(true);
    }
    QLineEdit* line;
    QToolButton* button;
};

struct ComboChoices {
    QStringList items;
    bool acceptsText = false;
};

ComboChoices parseComboList(const QString& list)
{
    ComboChoices c;
    c.items = list.split(QLatin1Char('|'));
    c.acceptsText = list.startsWith(QLatin1Char('|'));
    if (c.acceptsText)
        c.items.removeFirst();
    if (!c.items.isEmpty() && c.items.last().isEmpty())
        c.items.removeLast();
    return c;
}

}  // namespace

// While our code works on a cell editor's key or value, the view may let go of the editor (the
// handlers reset its rows); the hold keeps the editor until the outermost hold ends, then lets it go.
class GridWidget::EditorHold {
public:
    EditorHold(GridWidget* view, QWidget* editor) : m_view(view)
    {
        if (m_view->m_holdDepth++ == 0) {
            m_view->m_heldEditor = editor;
            m_view->m_releasedWhileHeld = nullptr;
        }
    }
    ~EditorHold()
    {
        if (!m_view || --m_view->m_holdDepth > 0)
            return;
        QWidget* released = m_view->m_releasedWhileHeld;
        m_view->m_heldEditor = nullptr;
        m_view->m_releasedWhileHeld = nullptr;
        if (released)
            released->deleteLater();
    }
    EditorHold(const EditorHold&) = delete;
    EditorHold& operator=(const EditorHold&) = delete;

private:
    QPointer<GridWidget> m_view;
};

// The cell editors: a line for plain cells, a drop-down for cells with a list, a button for "...".
// Keys in any editor go to GridWidget::editorKey first, then to the usual commit and close.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridWidget* view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = makeEditor(parent, option, index);
        editor->setProperty(kEditedRow, m_view->tableModel()->gridRow(index));
        editor->setProperty(kEditedCol, m_view->tableModel()->gridCol(index));
        m_view->m_editor = editor;
        m_view->m_editorIndex = index;
        return editor;
    }

    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        const GridModel* g = m_view->grid();
        const int row = m_view->tableModel()->gridRow(index), col = m_view->tableModel()->gridCol(index);
        const QString list = g ? g->colComboList(col) : QString();
        if (list == QLatin1String("...") || list == QLatin1String("|...")) {
            auto* editor = new CellButtonEditor(parent, list.startsWith(QLatin1Char('|')));
            GridWidget* view = m_view;
            QObject::connect(editor->button, &QToolButton::clicked, view,
                             [view, row, col] { emit view->cellButtonClick(row, col); });
            watchInner(editor, editor->line);
            return editor;
        }
        if (!list.isEmpty()) {
            const ComboChoices choices = parseComboList(list);
            auto* combo = new QComboBox(parent);
            combo->setEditable(choices.acceptsText);
            combo->addItems(choices.items);
            if (combo->lineEdit()) {
                watchInner(combo, combo->lineEdit());
            } else {
                // A pick from the list is the value: taken at once, as the grid control's list
                // did when it closed. (A list that takes typing ends with Enter, as text does.)
                auto* self = const_cast<GridDelegate*>(this);
                QObject::connect(combo, &QComboBox::activated, self, [self, combo] { self->finish(combo); });
            }
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int i = combo->findText(text);
            if (i >= 0)
                combo->setCurrentIndex(i);
            else if (combo->isEditable())
                combo->setEditText(text);
        } else if (auto* button = dynamic_cast<CellButtonEditor*>(editor)) {
            button->line->setText(text);
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (auto* button = dynamic_cast<CellButtonEditor*>(editor))
            model->setData(index, button->line->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        m_view->m_lastCommitRefused = m_view->tableModel()->lastEditRefused();
    }

    // The view lets go of its editors when its rows are reset. The editor whose key or value is
    // being handled stays alive until the handlers are done: a box they show runs an event loop
    // that would otherwise delete it under the code that is still working with it.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor && editor == m_view->m_heldEditor) {
            editor->setProperty(kClosed, true);
            m_view->m_releasedWhileHeld = editor;
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const GridTableModel* model = m_view->tableModel();
        if (m_view->isChoiceCell(model->gridRow(index), model->gridCol(index)))
            m_view->paintChoiceArrow(painter, option.rect);
    }

    // Takes the editor's value and closes it, now: Qt's own handling of Enter does both from the
    // event queue, by when a handler of the key may have moved the current cell and closed the
    // editor already (the view then warns of an editor that is not its own).
    // A value that ValidateEdit refuses leaves the editor open with the cell's own text, ready
    // for a correction: refused input never stays on screen, and the box that told why (shown
    // while the value was taken) cannot have closed the editor under this call.
    void finish(QWidget* editor)
    {
        if (editor->property(kFinished).toBool())
            return;
        editor->setProperty(kFinished, true);
        const QPointer<QWidget> guard(editor);
        const QPointer<GridWidget> view(m_view);
        emit commitData(editor);
        // Its handlers may have closed the window (and this delegate with its view), closed the
        // editor, or reset the view under it (which lets go of its editors without closing them).
        if (!view || !guard || guard->property(kClosed).toBool() || !view->ownsEditor(editor))
            return;
        if (m_view->m_lastCommitRefused) {
            editor->setProperty(kFinished, false);
            restart(editor);
            return;
        }
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // The editor shows its cell's text again, all selected, and has the keyboard.
    void restart(QWidget* editor) const
    {
        const QModelIndex index = m_view->tableModel()->indexOf(editor->property(kEditedRow).toInt(),
                                                                editor->property(kEditedCol).toInt());
        if (index.isValid())
            setEditorData(editor, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        if (line)
            line->selectAll();
        editor->setFocus();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A key is told once: where it arrives, unless it only passes an outer editor on its way
        // up from the text inside. A list that takes typing keeps the keyboard itself and hands
        // the keys to its text directly, past this filter: there the list tells them.
        const bool outer = object->property(kOuterEditor).toBool();
        if (event->type() == QEvent::KeyPress && (!outer || QApplication::focusWidget() == object)) {
            // The key's handlers may show a box, reset the view or close the window.
            const QPointer<QObject> alive(object);
            const QPointer<GridWidget> view(m_view);
            const QPointer<QWidget> editor(m_view->m_editor);
            bool consumed = false;
            {
                const GridWidget::EditorHold hold(m_view, editor);
                consumed = m_view->editorKey(object, static_cast<QKeyEvent*>(event));
            }
            // A key whose handlers let go of the editor (or of the whole window) is spent: it
            // reaches no editor that is gone and opens no other.
            if (!alive || !view || consumed || !editor || editor->property(kClosed).toBool())
                return true;
        }
        if (object->property(kInnerEditor).toBool())
            return false;  // the outer editor's filter does the rest when the key reaches it
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* editor = qobject_cast<QWidget*>(object);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor) {
                finish(editor);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    void watchInner(QWidget* outer, QWidget* inner) const
    {
        outer->setProperty(kOuterEditor, true);
        inner->setProperty(kInnerEditor, true);
        inner->installEventFilter(const_cast<GridDelegate*>(this));
    }

    GridWidget* m_view;
};

// ---------------------------------------------------------------------------------------------

GridWidget::GridWidget(GridModel* grid, QWidget* parent)
    : QTableView(parent), m_model(new GridTableModel(grid, this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // Rows at least 300 twips high.
    verticalHeader()->setDefaultSectionSize(std::max(twipsToPixels(300), fontMetrics().height() + 6));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    connect(m_model, &GridTableModel::beforeEdit, this, &GridWidget::beforeEdit);
    connect(m_model, &GridTableModel::validateEdit, this, &GridWidget::validateEdit);
    connect(m_model, &GridTableModel::afterEdit, this, &GridWidget::afterEdit);
    connect(m_model, &GridTableModel::rowLayoutChanged, this, &GridWidget::scheduleRowLayout);
    connect(m_model, &GridTableModel::columnLayoutChanged, this, &GridWidget::applyColumnLayout);
    connect(m_model, &GridTableModel::cellTextsChanged, this, &GridWidget::scheduleMerges);
    connect(m_model, &GridTableModel::currentCellMoved, this, &GridWidget::applyCurrentCell);
    // A reset (bulk changes to the grid) leaves the view without a current cell, and the next
    // focus would take the first one: the grid's own goes back at once.
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridWidget::applyCurrentCell);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        GridModel* g = this->grid();
        if (!g || g->outlineCol() >= g->fixedCols())
            return;
        const int row = section + g->fixedRows();
        if (g->isNode(row) && g->groupEnd(row) > row)
            g->setCollapsed(row, !g->isCollapsed(row));
    });

    applyColumnLayout();
    applyRowLayout();
    applyCurrentCell();
}

GridWidget::~GridWidget() = default;

GridModel* GridWidget::grid() const { return m_model->grid(); }

int GridWidget::twipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

int GridWidget::columnTwipsToPixels(int twips) const
{
    const double designedDigit = logicalDpiX() / 16.0;  // 4.5 points
    const double digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return qRound(twips * logicalDpiX() / 1440.0 * std::max(1.0, digit / designedDigit));
}

bool GridWidget::editCell(int row, int col)
{
    GridModel* g = grid();
    const QModelIndex index = m_model->indexOf(row, col);
    if (!g || !index.isValid())
        return false;
    g->setCurrentCell(row, col);
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool GridWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opensEditor = index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable)
        && (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger))
        && !(state() == QAbstractItemView::EditingState && currentIndex() == index);
    if (opensEditor && !m_model->requestEdit(m_model->gridRow(index), m_model->gridCol(index)))
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridWidget::commitData(QWidget* editor)
{
    // A cursor moved while the value is being taken (a box of its handlers is open) asks again:
    // the commit under way takes the value, once.
    if (m_committing || !editor)
        return;
    // The value is taken here, not by the base view: its handlers may open a modal window, reset
    // the view or close the window, and nothing after them may touch what they could have
    // destroyed. The base view hooks its filter back onto the editor after the value went in,
    // whatever became of the editor meanwhile.
    const QModelIndex index = editor == m_editor ? QModelIndex(m_editorIndex) : QModelIndex();
    if (!index.isValid() || !ownsEditor(editor))
        return;
    QAbstractItemDelegate* delegate = itemDelegate();
    const QPointer<GridWidget> self(this);
    const QPointer<QWidget> guard(editor);
    const EditorHold hold(this, editor);
    m_committing = editor;
    m_closeAfterCommit = false;
    m_lastCommitRefused = false;
    // Keys typed into a box of the handlers are no keys of the cell editor.
    editor->removeEventFilter(delegate);
    delegate->setModelData(editor, model(), index);
    if (!self)
        return;  // the handlers closed the window: the view and its editor are gone
    m_committing = nullptr;
    const bool released = guard && guard == m_releasedWhileHeld;
    if (m_lastCommitRefused)
        m_afterEdit.clear();
    else if (!m_afterEdit.empty())
        queueAfterEditActions();
    if (!guard)
        return;
    if (released || !ownsEditor(guard)) {
        // The handlers reset the view and it let go of the editor while its value was taken: it
        // must tell nobody of its keys or its focus any more, and goes once the hold is over.
        m_closeAfterCommit = false;
        guard->setProperty(kClosed, true);
        return;
    }
    guard->installEventFilter(delegate);
    if (m_closeAfterCommit) {
        m_closeAfterCommit = false;
        closeEditor(guard, m_closeHint);
    }
}

bool GridWidget::ownsEditor(QWidget* editor) const
{
    return editor && editor == m_editor && state() == QAbstractItemView::EditingState && !editor->isHidden();
}

void GridWidget::afterEditTaken(std::function<void()> action)
{
    m_afterEdit.push_back(std::move(action));
    queueAfterEditActions();
}

void GridWidget::queueAfterEditActions()
{
    if (m_afterEditQueued)
        return;
    m_afterEditQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_afterEditQueued = false;
        // Still being taken (a box is open): the commit queues them again when it is done.
        if (!m_committing)
            runAfterEditActions();
    }, Qt::QueuedConnection);
}

void GridWidget::runAfterEditActions()
{
    std::vector<std::function<void()>> actions;
    actions.swap(m_afterEdit);
    for (const auto& action : actions)
        action();
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor whose value is being taken stays until the value is in: its handlers may show a
    // box, whose event loop would otherwise delete the editor under them.
    if (editor && editor == m_committing) {
        m_closeAfterCommit = true;
        m_closeHint = hint;
        return;
    }
    // An editor the view let go of already (its rows were reset while its value was taken)
    // needs no closing.
    if (editor && (editor->property(kClosed).toBool() || !ownsEditor(editor))) {
        editor->setProperty(kClosed, true);
        return;
    }
    if (editor)
        editor->setProperty(kClosed, true);
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Tab and Shift+Tab: the cursor moves on and the edit goes on there only where BeforeEdit
    // allows it (the view's own move would warn of every edit refused).
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex next = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious,
                                        Qt::NoModifier);
    if (!next.isValid() || !selectionModel())
        return;
    selectionModel()->setCurrentIndex(next, selectionCommand(next));
    if (m_model->flags(next) & Qt::ItemIsEditable)
        edit(next, QAbstractItemView::AllEditTriggers, nullptr);
}

void GridWidget::setTabStopTest(std::function<bool(int row, int col)> test)
{
    m_tabStop = std::move(test);
}

QModelIndex GridWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (!m_tabStop || (cursorAction != MoveNext && cursorAction != MovePrevious))
        return QTableView::moveCursor(cursorAction, modifiers);
    // The cells in reading order, from the current one on, passing over hidden rows and
    // columns and the cells that are no tab stop; at either end the cursor stays.
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    const QModelIndex current = currentIndex();
    if (rows <= 0 || cols <= 0)
        return current;
    const int count = rows * cols;
    const int step = cursorAction == MoveNext ? 1 : -1;
    for (int at = (current.isValid() ? current.row() * cols + current.column() : (step > 0 ? -1 : count)) + step;
         at >= 0 && at < count; at += step) {
        const int r = at / cols, c = at % cols;
        if (isRowHidden(r) || isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        const QModelIndex index = m_model->index(r, c);
        if (m_tabStop(m_model->gridRow(index), m_model->gridCol(index)))
            return index;
    }
    return current;
}

void GridWidget::setChoiceCellTest(std::function<bool(int row, int col)> test)
{
    m_choiceCell = std::move(test);
    viewport()->update();
}

bool GridWidget::isChoiceCell(int row, int col) const
{
    return m_choiceCell && row >= 0 && col >= 0 && m_choiceCell(row, col);
}

QRect GridWidget::choiceArrowRect(const QRect& cell) const
{
    const int width = std::min(cell.width() / 2, std::max(cell.height(), style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void GridWidget::paintChoiceArrow(QPainter* painter, const QRect& cell) const
{
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = choiceArrowRect(cell).adjusted(1, 1, -1, -1);
    button.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &button, painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    const int side = std::max(4, button.rect.height() / 2);
    arrow.rect = QRect(0, 0, side, side);
    arrow.rect.moveCenter(button.rect.center());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
}

bool GridWidget::openChoiceAt(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    const int row = m_model->gridRow(index), col = m_model->gridCol(index);
    if (!index.isValid() || !isChoiceCell(row, col) || !choiceArrowRect(visualRect(index)).contains(pos))
        return false;
    openChoice(row, col);
    return true;
}

void GridWidget::openChoice(int row, int col)
{
    // The list opens at once, as a drop-down does.
    if (editCell(row, col))
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
            combo->showPopup();
}

void GridWidget::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // A cell in edit keeps the keyboard when the window gets it back (after a box, or from
    // another window): the view hands it on to the editor.
    if (event->reason() != Qt::MouseFocusReason && isEditing() && m_editor && m_editor->isVisible()
        && !m_editor->property(kClosed).toBool())
        m_editor->setFocus(event->reason());
}

void GridWidget::keyboardSearch(const QString&)
{
    // Typing on the grid starts an edit or does nothing; it never jumps to a matching row.
}

void GridWidget::keyPressEvent(QKeyEvent* event)
{
    GridModel* g = grid();
    const int row = g ? g->row() : -1, col = g ? g->col() : -1;
    if (const int code = virtualKeyCode(*event)) {
        KeyDownEvent down{row, col, code, shiftState(*event)};
        emit keyDown(&down);
        if (down.keyCode == 0) {
            event->accept();
            return;
        }
    }
    // F4 and Alt+Down (or Alt+Up) open a cell's drop-down, as they do on a drop-down box.
    const bool altArrow = (event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up);
    if ((event->key() == Qt::Key_F4 || altArrow) && !isEditing() && isChoiceCell(row, col)) {
        openChoice(row, col);
        event->accept();
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        KeyPressEvent press{row, col, text.at(0)};
        emit keyPress(&press);
        if (press.ch.isNull()) {
            event->accept();
            return;
        }
        if (press.ch != text.at(0)) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(press.ch));
            QTableView::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool GridWidget::editorKey(QObject* target, QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    const int row = m_model->gridRow(index), col = m_model->gridCol(index);
    // A handler may close the window or the editor: then the key is spent.
    const QPointer<GridWidget> self(this);
    const QPointer<QObject> alive(target);
    if (const int code = virtualKeyCode(*event)) {
        KeyDownEvent down{row, col, code, shiftState(*event)};
        emit keyDownEdit(&down);
        if (!self || !alive || down.keyCode == 0)
            return true;
    }
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    KeyPressEvent press{row, col, text.at(0)};
    emit keyPressEdit(&press);
    if (!self || !alive || press.ch.isNull())
        return true;
    if (press.ch == text.at(0))
        return false;
    auto* line = qobject_cast<QLineEdit*>(target);
    if (!line)
        line = target->findChild<QLineEdit*>();
    if (line)
        line->insert(QString(press.ch));
    return true;
}

void GridWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && toggleOutlineAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && openChoiceAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            pickRow(m_model->gridRow(index), m_model->gridCol(index));
            event->accept();
            return;
        }
    }
    // The view sets the current cell before it extends the selection: take both once it is done.
    m_syncing = true;
    QTableView::mousePressEvent(event);
    m_syncing = false;
    takeCurrentFromView();
}

void GridWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_syncing = true;
    QTableView::mouseMoveEvent(event);
    m_syncing = false;
    takeCurrentFromView();
}

void GridWidget::pickRow(int row, int col)
{
    GridModel* g = grid();
    if (!g || row < g->fixedRows() || row >= g->rows())
        return;
    std::vector<int> picked = g->pickedRows();
    if (picked.empty())
        picked = g->selectedRows();
    const auto at = std::find(picked.begin(), picked.end(), row);
    if (at != picked.end())
        picked.erase(at);
    else
        picked.push_back(row);
    g->setCurrentCell(row, col);
    g->setPickedRows(std::move(picked));
}

int GridWidget::topRow() const
{
    GridModel* g = grid();
    const int shown = rowAt(0);
    return g && shown >= 0 ? shown + g->fixedRows() : -1;
}

void GridWidget::setTopRow(int row)
{
    GridModel* g = grid();
    if (!g || row < g->fixedRows() || row >= g->rows())
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : columnAt(0);
    const QModelIndex index = m_model->index(row - g->fixedRows(), std::max(0, column));
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

void GridWidget::fitColumnWidth(int col, int extraTwips)
{
    GridModel* g = grid();
    if (!g || col < 0 || col >= g->cols())
        return;
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics plain = fontMetrics();
    const QFontMetrics bold(boldFont);
    int widest = 0;
    for (int r = 0; r < g->rows(); ++r) {
        const QString text = g->text(r, col);
        if (!text.isEmpty())
            widest = std::max(widest, (g->cellBold(r, col) ? bold : plain).horizontalAdvance(text));
    }
    // Pixels back to the twips of the layouts (the inverse of columnTwipsToPixels), with the
    // cell's margins.
    const double perTwip = double(std::max(1, columnTwipsToPixels(1440))) / 1440.0;
    g->setColWidth(col, qRound((widest + 8) / perTwip) + extraTwips);
}

bool GridWidget::toggleOutlineAt(const QPoint& pos)
{
    GridModel* g = grid();
    const QModelIndex index = indexAt(pos);
    if (!g || !index.isValid())
        return false;
    const int row = m_model->gridRow(index), col = m_model->gridCol(index);
    if (col != g->outlineCol() || !g->isNode(row) || g->groupEnd(row) <= row)
        return false;
    const QRect cell = visualRect(index);
    const int markEnd = cell.left() + 6 + fontMetrics().horizontalAdvance(GridTableModel::outlineMark(*g, row));
    if (pos.x() > markEnd)
        return false;
    g->setCollapsed(row, !g->isCollapsed(row));
    return true;
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    takeCurrentFromView();
}

void GridWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    takeCurrentFromView();
}

// The grid's (row, col) is the corner where the selection started, (rowSel, colSel) the view's
// current cell, as the user extends the block from the first cell.
void GridWidget::takeCurrentFromView()
{
    GridModel* g = grid();
    const QModelIndex current = currentIndex();
    if (m_syncing || !g || !current.isValid() || !selectionModel())
        return;
    const int fr = g->fixedRows(), fc = g->fixedCols();
    int anchorRow = current.row(), anchorCol = current.column();
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.contains(current)) {
            anchorRow = current.row() == range.top() ? range.bottom() : range.top();
            anchorCol = current.column() == range.left() ? range.right() : range.left();
            break;
        }
    }
    m_syncing = true;
    g->setSelection(anchorRow + fr, anchorCol + fc, current.row() + fr, current.column() + fc);
    m_syncing = false;
    noteCurrentCell();
}

// Tells of a new current cell, whoever moved it: the user or the sheet code.
void GridWidget::noteCurrentCell()
{
    GridModel* g = grid();
    if (!g || (g->row() == m_shownRow && g->col() == m_shownCol))
        return;
    const int oldRow = m_shownRow, oldCol = m_shownCol;
    m_shownRow = g->row();
    m_shownCol = g->col();
    if (oldRow >= 0 && oldCol >= 0)
        emit leaveCell(oldRow, oldCol);
    if (m_shownRow >= 0 && m_shownCol >= 0)
        emit rowColChange(m_shownRow, m_shownCol);
}

void GridWidget::applyCurrentCell()
{
    GridModel* g = grid();
    if (m_syncing || !g || !selectionModel())
        return;
    const QModelIndex anchor = m_model->indexOf(g->row(), g->col());
    QModelIndex current = m_model->indexOf(g->rowSel(), g->colSel());
    m_syncing = true;
    if (!anchor.isValid()) {
        selectionModel()->clear();
    } else {
        if (!current.isValid())
            current = anchor;
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        const QModelIndex topLeft = m_model->index(std::min(anchor.row(), current.row()),
                                                   std::min(anchor.column(), current.column()));
        const QModelIndex bottomRight = m_model->index(std::max(anchor.row(), current.row()),
                                                       std::max(anchor.column(), current.column()));
        selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
        // Rows picked one by one show as selected across the grid.
        const int fr = g->fixedRows(), fc = g->fixedCols();
        for (int row : g->pickedRows()) {
            const QModelIndex first = m_model->index(row - fr, 0);
            const QModelIndex last = m_model->index(row - fr, std::max(0, g->cols() - fc - 1));
            if (first.isValid() && last.isValid())
                selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
        }
    }
    m_syncing = false;
    noteCurrentCell();
}

// Sheet code sets the outline row by row; the view catches up once, when the event loop runs.
void GridWidget::scheduleRowLayout()
{
    if (m_rowLayoutPending)
        return;
    m_rowLayoutPending = true;
    QMetaObject::invokeMethod(this, [this] { applyRowLayout(); }, Qt::QueuedConnection);
}

void GridWidget::applyRowLayout()
{
    m_rowLayoutPending = false;
    GridModel* g = grid();
    if (!g)
        return;
    const std::vector<bool> hidden = g->hiddenRows();
    const int fr = g->fixedRows();
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const bool h = hidden[size_t(r + fr)];
        if (isRowHidden(r) != h)
            setRowHidden(r, h);
    }
    scheduleMerges();
}

void GridWidget::applyColumnLayout()
{
    GridModel* g = grid();
    if (!g)
        return;
    const int fc = g->fixedCols();
    horizontalHeader()->setVisible(g->fixedRows() > 0);
    verticalHeader()->setVisible(fc > 0);
    auto shownWidth = [&](int col) {
        return g->isColHidden(col) || g->colWidth(col) == 0 ? 0
             : g->colWidth(col) > 0 ? std::max(1, qRound(columnTwipsToPixels(g->colWidth(col)) * m_columnScale))
                                    : horizontalHeader()->defaultSectionSize();
    };
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int col = c + fc;
        const bool hide = shownWidth(col) == 0;
        if (isColumnHidden(c) != hide)
            setColumnHidden(c, hide);
        if (!hide && g->colWidth(col) > 0)
            setColumnWidth(c, shownWidth(col));
    }
    if (fc > 0) {
        int width = 0;
        for (int col = 0; col < fc; ++col)
            width += shownWidth(col);
        verticalHeader()->setFixedWidth(std::max(width, 8));
    }
    scheduleMerges();
}

void GridWidget::scheduleMerges()
{
    GridModel* g = grid();
    if (m_mergesPending || !g || (g->mergeCells() != MergeMode::Free && !m_hasSpans))
        return;
    m_mergesPending = true;
    QMetaObject::invokeMethod(this, [this] { applyMerges(); }, Qt::QueuedConnection);
}

// Free merging: equal neighbouring texts span one cell, first along rows whose merge flag is on,
// then down columns whose merge flag is on, where no row span took the cells.
void GridWidget::applyMerges()
{
    m_mergesPending = false;
    if (m_hasSpans)
        clearSpans();
    m_hasSpans = false;
    GridModel* g = grid();
    if (!g || g->mergeCells() != MergeMode::Free)
        return;
    const int fr = g->fixedRows(), fc = g->fixedCols(), rows = g->rows(), cols = g->cols();
    const int width = cols - fc;
    std::vector<char> covered(size_t(std::max(0, rows - fr)) * size_t(std::max(0, width)));
    auto at = [&](int r, int c) -> char& { return covered[size_t(r - fr) * size_t(width) + size_t(c - fc)]; };
    for (int r = fr; r < rows; ++r) {
        if (!g->mergeRow(r))
            continue;
        for (int c = fc; c < cols;) {
            const QString t = g->text(r, c);
            int e = c + 1;
            while (e < cols && !t.isEmpty() && g->text(r, e) == t)
                ++e;
            if (e - c > 1) {
                setSpan(r - fr, c - fc, 1, e - c);
                m_hasSpans = true;
                for (int k = c; k < e; ++k)
                    at(r, k) = 1;
            }
            c = e;
        }
    }
    for (int c = fc; c < cols; ++c) {
        if (!g->mergeCol(c))
            continue;
        for (int r = fr; r < rows;) {
            if (at(r, c)) {
                ++r;
                continue;
            }
            const QString t = g->text(r, c);
            int e = r + 1;
            while (e < rows && !t.isEmpty() && !at(e, c) && g->text(e, c) == t)
                ++e;
            if (e - r > 1) {
                setSpan(r - fr, c - fc, e - r, 1);
                m_hasSpans = true;
            }
            r = e;
        }
    }
}

void GridWidget::setColumnScale(double scale)
{
    if (scale <= 0 || std::abs(scale - m_columnScale) < 1e-6)
        return;
    m_columnScale = scale;
    applyColumnLayout();
}

double scaleToFitColumns(const QTableView& view)
{
    const int columns = view.horizontalHeader()->length();
    const int room = columns - (widthForColumns(view) - view.width());
    if (columns <= 0 || room >= columns)
        return 1.0;
    return std::max(0.0, double(room) / columns);
}

int widthForColumns(const QTableView& view)
{
    int width = view.horizontalHeader()->length();
    if (!view.verticalHeader()->isHidden())
        width += view.verticalHeader()->width();
    if (view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += view.verticalScrollBar()->sizeHint().width();
    return width + 2 * view.frameWidth();
}

void widenToShowColumns(QWidget& window, const QTableView& view)
{
    if (window.isMaximized() || window.isFullScreen())
        return;
    // The view's own width once the window's layout has placed it (also before the first showing).
    if (QLayout* layout = window.layout())
        layout->activate();
    const int missing = widthForColumns(view) - view.width();
    if (missing <= 0)
        return;
    int width = window.width() + missing;
    if (const QScreen* screen = window.screen()) {
        // The frame the window manager adds around it stays on the screen too.
        const int frame = window.isVisible() ? window.frameGeometry().width() - window.width() : 16;
        width = std::min(width, screen->availableGeometry().width() - frame);
    }
    if (width > window.width())
        window.resize(width, window.height());
}

}  // namespace grid
