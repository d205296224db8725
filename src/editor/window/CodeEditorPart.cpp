// The editor window's part of code entry: the code editor (picBox with the code box txtCode and
// the conversion box txtHSCode) and the pick lists vsfHS, vsfAllMixMate and vsfZC, laid over the sheet
// as editor::CodeEntry's state says. The window passes the user's keys, clicks and typing in and
// draws the state afterwards; everything the keys mean is CodeEntry's.
#include "editor/commands/UndoHistory.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/NormFollowUpsPart.h"

#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/SheetKeys.h"
#include "editor/entry/CodeEntry.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QCoreApplication>
#include <QFrame>
#include <optional>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using Focus = editor::CodeEditorState::Focus;

// Hands the key presses of a box to the window before the box sees them.
class BoxKeys : public QObject {
public:
    BoxKeys(QObject* parent, std::function<bool(QLineEdit*, QKeyEvent*)> handler)
        : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                return m_handler(box, static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QLineEdit*, QKeyEvent*)> m_handler;
};

// While a code entry runs, a modal window it opens (the multiple of a thickness, the linked
// norms) first has the boxes and lists laid out as the entry has left them by then: a pick list
// the entry has closed is gone from behind the window, not left standing until it is answered.
class ModalWatch : public QObject {
public:
    explicit ModalWatch(std::function<void()> beforeModal) : m_beforeModal(std::move(beforeModal))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ModalWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowModality() != Qt::NonModal && m_beforeModal)
                m_beforeModal();
        }
        return false;
    }

private:
    std::function<void()> m_beforeModal;
};

// Tells the window when a pick list loses the keyboard.
class FocusLoss : public QObject {
public:
    FocusLoss(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

QLineEdit* makeBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    return box;
}

grid::GridWidget* makeList(QWidget* parent, grid::GridModel* model, const QString& name)
{
    auto* list = new grid::GridWidget(model, parent);
    list->setObjectName(name);
    // Borderless, without headers: only the text column shows.
    list->setFrameShape(QFrame::Box);
    list->setLineWidth(1);
    list->horizontalHeader()->setFixedHeight(0);
    list->verticalHeader()->hide();
    list->setShowGrid(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->hide();
    return list;
}

void setBackColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

CodeEditorPart::CodeEditorPart(frmEdit& window) : m_window(window) {}

CodeEditorPart::~CodeEditorPart() = default;

void CodeEditorPart::setUpCodeEntry()
{
    m_window.m_entry->hooks.InputXJ = [this](int SendIndex) { m_window.parts().sheetCommands().InputXJ(SendIndex); };
    m_window.m_entry->hooks.InputBT = [this] { m_window.parts().sheetCommands().InputBT(); };
    m_window.m_entry->hooks.RefreshXH = [this] { m_window.parts().sheetCommands().RefreshXH(); };
    m_window.m_entry->hooks.ShowZCFind = [this] { m_window.parts().followUps().ShowZCFind(); };
    // "+" and "-" in an empty code box: the row commands of the sheet shown, with their undo
    // snapshots; the code editor then opens on the row they leave current.
    m_window.m_entry->hooks.RowAdd = [this](grid::GridModel&, int gridIndex, int kind) { m_window.parts().sheetRows().RowAdd(gridIndex, kind); };
    m_window.m_entry->hooks.RowDelete = [this](grid::GridModel&, int gridIndex) {
        m_window.parts().sheetRows().RowDeleteWhileEnteringCodes(gridIndex);
    };
    m_codeEntry = std::make_unique<editor::CodeEntry>(*m_window.m_entry);
}

void CodeEditorPart::buildCodeEditor()
{
    m_picBox = new QFrame(&m_window);
    m_picBox->setObjectName(QStringLiteral("picBox"));
    m_picBox->setFrameShape(QFrame::NoFrame);
    m_picBox->setAutoFillBackground(true);
    m_picBox->hide();
    m_txtCode = makeBox(m_picBox, QStringLiteral("txtCode"));
    m_txtHSCode = makeBox(m_picBox, QStringLiteral("txtHSCode"));
    m_txtHSCode->hide();
    m_vsfHS = makeList(&m_window, &m_codeEntry->vsfHS(), QStringLiteral("vsfHS"));
    m_vsfAllMixMate = makeList(&m_window, &m_codeEntry->vsfAllMixMate(), QStringLiteral("vsfAllMixMate"));
    m_vsfZC = makeList(&m_window, &m_codeEntry->vsfZC(), QStringLiteral("vsfZC"));

    auto* keys = new BoxKeys(this, [this](QLineEdit* box, QKeyEvent* event) { return codeBoxKey(box, event); });
    m_txtCode->installEventFilter(keys);
    m_txtHSCode->installEventFilter(keys);
    connect(m_txtHSCode, &QLineEdit::textEdited, this,
            [this](const QString&) { runCodeEntry([this] { m_codeEntry->txtHSCode_Change(); }); });

    // The right button opens the editor's popup menu, not the box's own.
    m_txtCode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_txtCode, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (ui::CommandBars* bars = editor::mainBars())
            bars->popupMenu(QStringLiteral("Popmenu"), m_txtCode->mapToGlobal(pos));
    });

    connect(m_vsfHS, &QAbstractItemView::clicked, this,
            [this](const QModelIndex&) { runCodeEntry([this] { m_codeEntry->vsfHS_Click(); }); });
    connect(m_vsfHS, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { runCodeEntry([this] { m_codeEntry->vsfHS_DblClick(); }); });
    // A row of the list of all mixes made current by a click or a key is copied into the box.
    connect(m_vsfAllMixMate, &grid::GridWidget::rowColChange, this, [this](int, int) {
        if (m_codeEntryDepth == 0 && m_codeEntry->state().allMixListShown)
            runCodeEntry([this] { m_codeEntry->vsfAllMixMate_Click(); });
    });
    connect(m_vsfAllMixMate, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex&) { runCodeEntry([this] { m_codeEntry->vsfAllMixMate_DblClick(); }); });
    connect(m_vsfAllMixMate, &grid::GridWidget::keyDown, this, [this](grid::KeyDownEvent* event) {
        if (event->keyCode != 13 && event->keyCode != 27)
            return;  // other keys move the list; the row reached is copied as it becomes current
        runCodeEntry([this, event] { m_codeEntry->vsfAllMixMate_KeyDown(event->keyCode); });
    });

    // The main-material list: a click or Up/Down shows the row's code in the box, Enter enters it.
    connect(m_vsfZC, &QAbstractItemView::clicked, this,
            [this](const QModelIndex&) { runCodeEntry([this] { m_codeEntry->vsfZC_Click(); }); });
    connect(m_vsfZC, &grid::GridWidget::keyDown, this, [this](grid::KeyDownEvent* event) {
        if (event->keyCode == 13 || event->keyCode == 38 || event->keyCode == 40)
            runCodeEntry([this, event] { m_codeEntry->vsfZC_KeyDown(event->keyCode); });
    });
    m_vsfZC->installEventFilter(new FocusLoss(this, [this] {
        if (m_codeEntryDepth == 0 && m_codeEntry->state().mainMaterialListShown)
            runCodeEntry([this] { m_codeEntry->vsfZC_LostFocus(); });
    }));

    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        grid::GridWidget* view = m_window.m_views[static_cast<size_t>(index)];
        connect(view, &grid::GridWidget::rowColChange, this,
                [this, index](int row, int col) { onSheetCellMoved(index, row, col); });
        connect(view, &grid::GridWidget::keyPress, this,
                [this, index](grid::KeyPressEvent* event) { onSheetKeyPress(index, event); });
        const auto follow = [this, index] {
            if (m_codeEntryDepth == 0 && m_codeEntry && m_codeEntry->state().shown && m_codeEntry->state().gridIndex == index)
                showCodeEditor();
        };
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    }
}

int CodeEditorPart::twipsToPixels(int twips) const
{
    return qRound(twips * m_window.logicalDpiX() / 1440.0);
}

// ---- running an operation ------------------------------------------------------------------------------

void CodeEditorPart::runCodeEntry(const std::function<void()>& operation)
{
    if (!m_codeEntry)
        return;
    if (m_codeEntryDepth == 0)
        readCodeEditor();
    ++m_codeEntryDepth;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{m_codeEntryDepth};
    const int outcomes = m_codeEntry->outcomes();
    {
        std::optional<ModalWatch> watch;
        if (m_codeEntryDepth == 1)
            watch.emplace([this] { showCodeEditor(); });
        operation();
    }
    if (m_codeEntryDepth == 1) {
        // A row filled in place (a bill or a norm typed over the current row's code) is shown in
        // the item pane, as a row the cursor enters is.
        if (m_codeEntry->outcomes() != outcomes
            && (m_codeEntry->lastOutcome() == editor::EntryOutcome::RowFilled
                || m_codeEntry->lastOutcome() == editor::EntryOutcome::NameColumn))
            m_window.showRowInItemPane();
        showCodeEditor();
        editor::CodeEditorState& st = m_codeEntry->state();
        if (st.startCellEdit) {
            st.startCellEdit = false;
            grid::GridModel& sheet = m_window.m_pages->vsfEdit(st.gridIndex);
            if (grid::GridWidget* view = m_window.m_views[static_cast<size_t>(st.gridIndex)]) {
                view->setFocus();
                view->editCell(sheet.row(), sheet.col());
            }
        }
    }
}

void CodeEditorPart::readCodeEditor()
{
    editor::CodeEditorState& st = m_codeEntry->state();
    if (!st.shown)
        return;
    st.text = m_txtCode->text();
    if (m_txtCode->hasSelectedText()) {
        st.selStart = m_txtCode->selectionStart();
        st.selLength = static_cast<int>(m_txtCode->selectedText().size());
    } else {
        st.selStart = m_txtCode->cursorPosition();
        st.selLength = 0;
    }
    if (st.conversionShown)
        st.conversionText = m_txtHSCode->text();
}

// Lays the boxes and lists out as the state says and gives the keyboard where it says.
void CodeEditorPart::showCodeEditor()
{
    const editor::CodeEditorState& st = m_codeEntry->state();
    grid::GridWidget* sheetView = m_window.m_views[static_cast<size_t>(st.gridIndex)];
    const bool boxHadFocus = m_txtCode->hasFocus() || m_txtHSCode->hasFocus() || m_vsfHS->hasFocus()
                             || m_vsfAllMixMate->hasFocus() || m_vsfZC->hasFocus();
    if (!st.shown || !sheetView) {
        m_picBox->hide();
        m_vsfHS->hide();
        m_vsfAllMixMate->hide();
        m_vsfZC->hide();
        if (st.focus == Focus::Grid && sheetView && (boxHadFocus || !m_window.focusWidget() || m_window.focusWidget() == &m_window))
            sheetView->setFocus();
        return;
    }

    // The frame over the cell.
    const QModelIndex cell = sheetView->tableModel()->indexOf(st.row, st.col);
    QRect rect = sheetView->visualRect(cell);
    if (!rect.isValid())
        rect = QRect(0, 0, sheetView->columnTwipsToPixels(1500), sheetView->verticalHeader()->defaultSectionSize());
    rect.moveTopLeft(sheetView->viewport()->mapTo(&m_window, rect.topLeft()));
    const int codeWidth = st.codeNarrowed
                              ? m_txtCode->fontMetrics().horizontalAdvance(st.text) + twipsToPixels(120)
                              : rect.width();
    // Room for the conversion box beside a long code.
    const int conversionMin = m_txtHSCode->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 4;
    if (st.conversionShown && rect.width() < codeWidth + conversionMin)
        rect.setWidth(codeWidth + conversionMin);
    m_picBox->setGeometry(rect);
    for (QWidget* w : {static_cast<QWidget*>(m_picBox), static_cast<QWidget*>(m_txtCode),
                       static_cast<QWidget*>(m_txtHSCode)})
        setBackColor(w, st.backColor);
    m_txtCode->setGeometry(0, 0, st.conversionShown ? codeWidth : rect.width(), rect.height());
    if (m_txtCode->text() != st.text)
        m_txtCode->setText(st.text);
    if (st.selLength > 0)
        m_txtCode->setSelection(st.selStart, st.selLength);
    else if (m_txtCode->hasSelectedText() || m_txtCode->cursorPosition() != st.selStart)
        m_txtCode->setCursorPosition(st.selStart);

    if (st.conversionShown) {
        m_txtHSCode->setGeometry(codeWidth, 0, rect.width() - codeWidth, rect.height());
        if (m_txtHSCode->text() != st.conversionText)
            m_txtHSCode->setText(st.conversionText);
        m_txtHSCode->setCursorPosition(static_cast<int>(st.conversionText.size()));
        m_txtHSCode->show();
    } else {
        m_txtHSCode->hide();
    }
    m_picBox->show();
    m_picBox->raise();

    // The lists beside the code: their left edge 90 twips right of the code box.
    const int listLeft = rect.left() + codeWidth + twipsToPixels(90);
    if (st.variantListShown)
        placePickList(m_vsfHS, st.variantListSize.width, st.variantListSize.rowsInView, listLeft);
    else
        m_vsfHS->hide();
    if (st.allMixListShown) {
        placePickList(m_vsfAllMixMate, st.allMixListSize.width, st.allMixListSize.rowsInView, listLeft);
        const QModelIndex top = m_vsfAllMixMate->tableModel()->indexOf(st.allMixTopRow, 1);
        if (top.isValid())
            m_vsfAllMixMate->scrollTo(top, QAbstractItemView::PositionAtTop);
    } else {
        m_vsfAllMixMate->hide();
    }
    if (st.mainMaterialListShown) {
        placePickList(m_vsfZC, st.mainMaterialListSize.width, st.mainMaterialListSize.rowsInView, listLeft);
        const QModelIndex top = m_vsfZC->tableModel()->indexOf(st.mainMaterialTopRow, 1);
        if (top.isValid())
            m_vsfZC->scrollTo(top, QAbstractItemView::PositionAtTop);
    } else {
        m_vsfZC->hide();
    }

    switch (st.focus) {
    case Focus::Code: m_txtCode->setFocus(); break;
    case Focus::Conversion:
        if (st.conversionShown)
            m_txtHSCode->setFocus();
        break;
    case Focus::AllMixList:
        if (st.allMixListShown)
            m_vsfAllMixMate->setFocus();
        break;
    case Focus::MainMaterialList:
        if (st.mainMaterialListShown)
            m_vsfZC->setFocus();
        break;
    case Focus::Grid:
        if (boxHadFocus)
            sheetView->setFocus();
        break;
    }
}

void CodeEditorPart::placePickList(grid::GridWidget* list, int widthTwips, int rowsInView, int left)
{
    const grid::GridWidget* sheetView = m_window.m_views[static_cast<size_t>(m_codeEntry->state().gridIndex)];
    const int frame = 2 * list->frameWidth();
    const int width = list->columnTwipsToPixels(widthTwips) + frame;
    // A list whose header row holds a title shows it above its entries.
    const bool titled = list->grid() && list->grid()->rows() > 0 && list->grid()->fixedRows() > 0
                        && !list->grid()->text(0, 1).isEmpty();
    const int titleHeight = titled ? list->verticalHeader()->defaultSectionSize() : 0;
    list->horizontalHeader()->setFixedHeight(titleHeight);
    const int height = std::max(rowsInView, 1) * list->verticalHeader()->defaultSectionSize() + titleHeight + frame;
    const int sheetBottom = sheetView->viewport()->mapTo(&m_window, QPoint(0, sheetView->viewport()->height())).y();
    const int top = editor::pickListTop(m_picBox->y(), m_picBox->height(), height, sheetBottom, twipsToPixels(20));
    list->setColumnWidth(1, width - frame);
    list->setGeometry(left, top, width, height);
    list->show();
    list->raise();
}

// ---- keys and typing -------------------------------------------------------------------------------------

bool CodeEditorPart::codeBoxKey(QLineEdit* box, QKeyEvent* event)
{
    const bool code = box == m_txtCode;
    bool consumed = false;
    // Enter that changes the sheet (a row filled, a row made) is one step of its own to undo,
    // apart from the quantity typed before it.
    const int index = m_codeEntry->state().gridIndex;
    std::optional<grid::GridModel> before;
    editor::UndoPlace place;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_window.isLoaded()
        && (index == EditorGrid::SubItems || index == EditorGrid::Measures) && index == m_window.Tab() + 1) {
        before = m_window.m_pages->vsfEdit(index);
        place = m_window.parts().sheetRows().placeOf(index);
    }
    const auto snapshotIfChanged = [&] {
        if (!before || !m_window.isLoaded() || m_window.m_pages->vsfEdit(index) == *before)
            return;
        try {
            m_window.m_undo->SaveUndoInfo(*before, place);
            m_window.parts().sheetRows().showUndoStates();
        } catch (const std::exception& e) {
            modFuction::ShowErrorBox(e);
        }
    };
    runCodeEntry([&] {
        if (const int keyCode = grid::virtualKeyCode(*event)) {
            int key = keyCode;
            if (code)
                m_codeEntry->txtCode_KeyDown(key, grid::shiftState(*event));
            else
                m_codeEntry->txtHSCode_KeyDown(key, grid::shiftState(*event));
            if (key == 0) {
                consumed = true;
                return;
            }
        }
        const QString text = event->text();
        if (text.size() != 1 || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return;
        QChar ch = text.at(0);
        if (code)
            m_codeEntry->txtCode_KeyPress(ch);
        else
            m_codeEntry->txtHSCode_KeyPress(ch);
        if (ch.isNull()) {
            consumed = true;
        } else if (ch != text.at(0)) {
            // Typed as another character ("b" as "B").
            box->insert(QString(ch));
            readCodeEditor();
            consumed = true;
        }
    });
    snapshotIfChanged();
    return consumed;
}

bool CodeEditorPart::isLockedBillRow(int gridIndex, int row)
{
    if (!m_window.m_pages)
        return false;
    const grid::GridModel& fb = m_window.m_pages->vsfEdit(EditorGrid::SubItems);
    editor::EditState state;
    state.pricingMode = m_window.m_pages->isNormMode() ? 1 : 2;
    state.billLocked = modFuction::LeadingNumber(fb.colData(FBSettings::BillLockCol).toString()) == FBSettings::Locked;
    return editor::IsLockedBillRow(m_window.m_pages->vsfEdit(gridIndex), row, state);
}

bool CodeEditorPart::openCodeEditor(int gridIndex, const QString& typed)
{
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(gridIndex);
    if (isLockedBillRow(gridIndex, sheet.row()))
        return false;
    runCodeEntry([&] {
        m_codeEntry->EditCode(gridIndex);
        editor::CodeEditorState& st = m_codeEntry->state();
        if (!st.shown)
            return;
        st.focus = Focus::Code;
        if (!typed.isEmpty()) {
            // The key that opened the editor is its first character, in place of the cell's text.
            QChar ch = typed.at(0);
            if (ch == u'b')
                ch = u'B';
            st.text = QString(ch);
            st.selStart = 1;
            st.selLength = 0;
        }
    });
    return true;
}

void CodeEditorPart::onSheetKeyPress(int gridIndex, grid::KeyPressEvent* event)
{
    if (!m_window.isLoaded() || event->col != SheetColumns::Code || event->row < SheetColumns::FirstDataRow
        || !event->ch.isPrint() || event->ch.isSpace() || !m_window.m_pages->vsfEdit(gridIndex).isEditable())
        return;
    openCodeEditor(gridIndex, QString(event->ch));
    event->ch = QChar();
}

void CodeEditorPart::onSheetCellMoved(int gridIndex, int row, int col)
{
    // The user moved on in the sheet: the code typed and not entered is dropped with the editor.
    if (m_codeEntryDepth > 0 || !m_codeEntry)
        return;
    const editor::CodeEditorState& st = m_codeEntry->state();
    if (st.shown && st.gridIndex == gridIndex && (row != st.row || col != st.col))
        runCodeEntry([this] { m_codeEntry->HideColForEdit(); });
}

// ---- the public procedures -------------------------------------------------------------------------------

void CodeEditorPart::EditCode(int SendIndex)
{
    if (m_window.isLoaded())
        runCodeEntry([this, SendIndex] { m_codeEntry->EditCode(SendIndex); });
}

void CodeEditorPart::editCodeWithFocus(int SendIndex)
{
    if (!m_window.isLoaded())
        return;
    runCodeEntry([this, SendIndex] {
        m_codeEntry->EditCode(SendIndex);
        if (m_codeEntry->state().shown)
            m_codeEntry->state().focus = Focus::Code;
    });
}

void CodeEditorPart::HideColForEdit()
{
    if (m_window.isLoaded())
        runCodeEntry([this] { m_codeEntry->HideColForEdit(); });
}

void CodeEditorPart::MoveRowText(int SendRow, const QString& SendKind)
{
    if (m_window.isLoaded())
        runCodeEntry([&] { m_codeEntry->MoveRowText(SendRow, SendKind); });
}

void CodeEditorPart::Makeconcret(int SendSetupKind, int SendType)
{
    if (m_window.isLoaded())
        m_codeEntry->Makeconcret(SendSetupKind, SendType);
}

void CodeEditorPart::MakeSPSJ(int SendSetupKind, int SendType)
{
    if (m_window.isLoaded())
        m_codeEntry->MakeSPSJ(SendSetupKind, SendType);
}

bool CodeEditorPart::CheckSpecialDE(int SendIndex, int SendRow)
{
    return m_window.isLoaded() && m_codeEntry->CheckSpecialDE(SendIndex, SendRow);
}
