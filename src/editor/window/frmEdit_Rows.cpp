// The editor window's undo history and row commands: adding, inserting, deleting, moving,
// copying, cutting and pasting rows. The work is done by editor/commands on the page grids; the
// window hands over the grid, the unit work's values and its undo hooks, keeps the view in step
// and sets the main window's undo tools.
#include "editor/commands/CellEdit.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/CopyList.h"
#include "editor/commands/RowCommands.h"
#include "editor/commands/UndoHistory.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int kFittedNameExtra = 100;  // twips beside the longest name after a paste

bool isRowGrid(int index)
{
    return index == EditorGrid::SubItems || index == EditorGrid::Measures || index == EditorGrid::OtherItems;
}

bool isQuantityColumn(int col)
{
    return col == SheetColumns::BaseQuantity || col == SheetColumns::Quantity || col == SheetColumns::ContentRatio;
}

}  // namespace

editor::UndoHistory& frmEdit::undoHistory()
{
    return *m_undo;
}

editor::UndoPlace frmEdit::placeOf(int gridIndex) const
{
    const grid::GridModel* grid = m_pages ? &m_pages->vsfEdit(gridIndex) : nullptr;
    const grid::GridWidget* view = gridView(gridIndex);
    editor::UndoPlace place;
    place.topRow = view ? view->topRow() : -1;
    place.row = grid ? grid->row() : -1;
    place.col = grid ? grid->col() : -1;
    return place;
}

void frmEdit::showPlace(int gridIndex, const editor::UndoPlace& place)
{
    grid::GridModel& grid = m_pages->vsfEdit(gridIndex);
    if (grid::GridWidget* view = gridView(gridIndex))
        view->setTopRow(place.topRow);
    if (place.row >= 0 && place.row < grid.rows() && place.col >= 0 && place.col < grid.cols())
        grid.setCurrentCell(place.row, place.col);
}

// The main window's undo tools follow the lists after every step, so that they offer exactly the
// steps there are; only the active editor sets them.
void frmEdit::showUndoStates()
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (frame->mdiArea() && frame->mdiArea()->activeSubWindow() != frame)
            return;
    const auto& available = editor::environment().commandAvailable;
    const auto set = [&](const QString& key, bool on) { bars->setEnabled(key, on && (!available || available(key))); };
    set(QStringLiteral("miEUndo"), m_undo->canUndo());
    set(QStringLiteral("miERedo"), m_undo->canRedo());
}

void frmEdit::dropLostUndo()
{
    if (m_undo && m_undo->DropLostEntries())
        showUndoStates();
}

// After a row command the next code is typed on the current cell of the sheets; the other items
// take the focus on their grid.
void frmEdit::openCodeEditor(int gridIndex)
{
    if (editor::isSheet(gridIndex) && gridIndex == Tab() + 1)
        m_codeEditor->editCodeWithFocus(gridIndex);
    else if (grid::GridWidget* view = gridView(gridIndex))
        view->setFocus();
}

editor::RowCommandContext frmEdit::rowContext(int gridIndex)
{
    editor::RowCommandContext ctx;
    ctx.sheet = &sheetContext();
    ctx.SaveUndoInfo = [this, gridIndex] {
        m_undo->SaveUndoInfo(m_pages->vsfEdit(gridIndex), placeOf(gridIndex));
        showUndoStates();
    };
    ctx.RollBack = [this, gridIndex] {
        m_undo->RollBack(m_pages->vsfEdit(gridIndex));
        showUndoStates();
    };
    ctx.billLocked = checked::leadingIntegerOr<long>(
                         m_pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::BillLockCol).toString(), 0)
                     == FBSettings::Locked;
    return ctx;
}

// ---- undo ---------------------------------------------------------------------------------------

void frmEdit::SaveUndoInfo()
{
    const int index = Tab() + 1;
    if (!isLoaded() || !isRowGrid(index))
        return;
    m_undo->SaveUndoInfo(m_pages->vsfEdit(index), placeOf(index));
    showUndoStates();
}

// After an undo or redo step: the grid shows the restored place and the unit work is changed.
void frmEdit::afterUndoStep(int index, const std::optional<editor::UndoPlace>& place)
{
    if (place) {
        makeGridsEditable();
        showPlace(index, *place);
        markChanged();
        slotRecord().NeedAnalyse = -1;
        if (index != EditorGrid::OtherItems)
            openCodeEditor(index);
    }
    showUndoStates();
}

void frmEdit::Undo(int)
{
    const int index = Tab() + 1;
    if (!isLoaded() || !isRowGrid(index))
        return;
    afterUndoStep(index, m_undo->Undo(m_pages->vsfEdit(index), placeOf(index)));
}

void frmEdit::Redo(int)
{
    const int index = Tab() + 1;
    if (!isLoaded() || !isRowGrid(index))
        return;
    afterUndoStep(index, m_undo->Redo(m_pages->vsfEdit(index), placeOf(index)));
}

void frmEdit::ClearUndoinfo()
{
    if (!m_undo)
        return;
    m_undo->ClearUndoinfo();
    showUndoStates();
}

// A typed quantity of the sheets: the snapshot of the sheet before the new text goes in.
void frmEdit::onQuantityEdit(int gridIndex, grid::EditEvent* event)
{
    if (!isLoaded() || event->cancel)
        return;
    if (!editor::AcceptTypedQuantity(event->col, event->text)) {
        event->cancel = true;
        return;
    }
    if (SuspendUndo || !isQuantityColumn(event->col) || gridIndex != Tab() + 1)
        return;
    const grid::GridModel& grid = m_pages->vsfEdit(gridIndex);
    if (grid.text(event->row, event->col) == event->text)
        return;
    // A quantity typed again as the same number is no change either (the cell shows it formatted).
    if (event->col == SheetColumns::Quantity) {
        const modFuction::ExpressionResult typed = modFuction::TryEvalExpression(event->text);
        if (typed.ok() && !event->text.trimmed().isEmpty()
            && modFuction::FormatNumber(typed.value, modFuction::QuantityFormat) == grid.text(event->row, event->col))
            return;
    }
    try {
        m_undo->SaveUndoInfo(grid, placeOf(gridIndex));
        showUndoStates();
    } catch (const std::exception& e) {
        // The edit goes on without its snapshot.
        modFuction::ShowErrorBox(e);
    }
}

// ---- adding, inserting, deleting, moving ------------------------------------------------------

void frmEdit::RowAdd(int SendTabindex, int)
{
    if (!isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowAdd(m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void frmEdit::RowInsert(int SendTabindex, int)
{
    if (!isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowInsert(m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void frmEdit::RowDelete(int SendTabindex)
{
    if (!isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowDelete(m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void frmEdit::RowDeleteNull(int SendTabindex)
{
    if (isLoaded() && isRowGrid(SendTabindex))
        editor::RowDeleteNull(m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex));
}

void frmEdit::AddGridRow(int SendIndex, int SendRow, int SendKind)
{
    if (isLoaded() && editor::isSheet(SendIndex))
        editor::AddGridRow(m_pages->vsfEdit(SendIndex), SendRow, SendKind, rowContext(SendIndex));
}

void frmEdit::DelGridRow(int SendIndex, int SendRow)
{
    if (isLoaded() && editor::isSheet(SendIndex))
        editor::DelGridRow(m_pages->vsfEdit(SendIndex), SendIndex, SendRow, rowContext(SendIndex));
}

void frmEdit::MoveRow(int SendIndex, int SendRow, int SendKind)
{
    // An open cell editor closes as the moved rows are shown again.
    if (isLoaded() && editor::isSheet(SendIndex))
        editor::MoveRow(m_pages->vsfEdit(SendIndex), SendRow, SendKind, rowContext(SendIndex));
}

// ---- copy, cut and paste ------------------------------------------------------------------

void frmEdit::RowCopy(int SendIndex)
{
    if (isLoaded() && isRowGrid(SendIndex))
        editor::RowCopy(m_pages->vsfEdit(SendIndex), SendIndex, slotRecord().WorkFolder);
}

void frmEdit::RowCut(int SendIndex)
{
    if (isLoaded() && isRowGrid(SendIndex))
        editor::RowCut(m_pages->vsfEdit(SendIndex), SendIndex, slotRecord().WorkFolder, rowContext(SendIndex));
}

void frmEdit::RowPaster(int SendIndex)
{
    if (!isLoaded() || !isRowGrid(SendIndex))
        return;
    grid::GridModel& grid = m_pages->vsfEdit(SendIndex);
    grid::GridWidget* view = gridView(SendIndex);
    // The grid takes no input while the rows go in; a refusal leaves it as it is.
    const editor::CopyList& list = editor::copyList();
    const bool goesIn = !list.isEmpty() && editor::pasteRefusal(list, SendIndex, grid.cols(), m_pages->isNormMode()).isEmpty();
    if (view && goesIn)
        view->setEnabled(false);
    const int pasted = editor::RowPaster(grid, SendIndex, slotRecord().WorkFolder, rowContext(SendIndex));
    if (view) {
        view->setEnabled(true);
        if (pasted > 0)
            view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    }
}

int frmEdit::GetMaxOrderNo()
{
    const int index = Tab() + 1;
    return isLoaded() && isRowGrid(index) ? static_cast<int>(editor::GetMaxOrderNo(m_pages->vsfEdit(index), index)) : 0;
}
