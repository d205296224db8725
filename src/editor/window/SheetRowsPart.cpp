// The editor window's undo history and row commands: adding, inserting, deleting, moving,
// copying, cutting and pasting rows. The work is done by editor/commands on the page grids; the
// window hands over the grid, the unit work's values and its undo hooks, keeps the view in step
// and sets the main window's undo tools.
#include "editor/commands/CellEdit.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/SheetRowsPart.h"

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

SheetRowsPart::SheetRowsPart(frmEdit& window) : m_window(window) {}

editor::UndoHistory& SheetRowsPart::undoHistory()
{
    return *m_window.m_undo;
}

editor::UndoPlace SheetRowsPart::placeOf(int gridIndex) const
{
    const grid::GridModel* grid = m_window.m_pages ? &m_window.m_pages->vsfEdit(gridIndex) : nullptr;
    const grid::GridWidget* view = m_window.gridView(gridIndex);
    editor::UndoPlace place;
    place.topRow = view ? view->topRow() : -1;
    place.row = grid ? grid->row() : -1;
    place.col = grid ? grid->col() : -1;
    return place;
}

void SheetRowsPart::showPlace(int gridIndex, const editor::UndoPlace& place)
{
    grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    if (grid::GridWidget* view = m_window.gridView(gridIndex))
        view->setTopRow(place.topRow);
    if (place.row >= 0 && place.row < grid.rows() && place.col >= 0 && place.col < grid.cols())
        grid.setCurrentCell(place.row, place.col);
}

// The main window's undo tools follow the lists after every step, so that they offer exactly the
// steps there are; only the active editor sets them.
void SheetRowsPart::showUndoStates()
{
    ui::CommandBars* bars = editor::mainBars();
    if (!bars)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window.parentWidget()))
        if (frame->mdiArea() && frame->mdiArea()->activeSubWindow() != frame)
            return;
    const auto& available = editor::environment().commandAvailable;
    const auto set = [&](const QString& key, bool on) { bars->setEnabled(key, on && (!available || available(key))); };
    set(QStringLiteral("miEUndo"), m_window.m_undo->canUndo());
    set(QStringLiteral("miERedo"), m_window.m_undo->canRedo());
}

void SheetRowsPart::dropLostUndo()
{
    if (m_window.m_undo && m_window.m_undo->DropLostEntries())
        showUndoStates();
}

// After a row command the next code is typed on the current cell of the sheets; the other items
// take the focus on their grid.
void SheetRowsPart::openCodeEditor(int gridIndex)
{
    if (editor::isSheet(gridIndex) && gridIndex == m_window.Tab() + 1)
        m_window.parts().codeEditor().editCodeWithFocus(gridIndex);
    else if (grid::GridWidget* view = m_window.gridView(gridIndex))
        view->setFocus();
}

editor::RowCommandContext SheetRowsPart::rowContext(int gridIndex)
{
    editor::RowCommandContext ctx;
    ctx.sheet = &m_window.sheetContext();
    ctx.SaveUndoInfo = [this, gridIndex] {
        m_window.m_undo->SaveUndoInfo(m_window.m_pages->vsfEdit(gridIndex), placeOf(gridIndex));
        showUndoStates();
    };
    ctx.RollBack = [this, gridIndex] {
        m_window.m_undo->RollBack(m_window.m_pages->vsfEdit(gridIndex));
        showUndoStates();
    };
    ctx.billLocked = checked::leadingIntegerOr<long>(
                         m_window.m_pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::BillLockCol).toString(), 0)
                     == FBSettings::Locked;
    if (gridIndex == EditorGrid::SubItems || gridIndex == EditorGrid::Measures)
        ctx.otherSheet = &m_window.m_pages->vsfEdit(gridIndex == EditorGrid::SubItems ? EditorGrid::Measures
                                                                                        : EditorGrid::SubItems);
    return ctx;
}

// ---- undo ---------------------------------------------------------------------------------------

void SheetRowsPart::SaveUndoInfo()
{
    const int index = m_window.Tab() + 1;
    if (!m_window.isLoaded() || !isRowGrid(index))
        return;
    m_window.m_undo->SaveUndoInfo(m_window.m_pages->vsfEdit(index), placeOf(index));
    showUndoStates();
}

// After an undo or redo step: the grid shows the restored place and the unit work is changed.
void SheetRowsPart::afterUndoStep(int index, const std::optional<editor::UndoPlace>& place)
{
    if (place) {
        m_window.makeGridsEditable();
        showPlace(index, *place);
        m_window.markChanged();
        m_window.slotRecord().NeedAnalyse = -1;
        // The code editor reopens over a code cell only: laid over a quantity it would take the
        // number typed there for a code.
        if (index != EditorGrid::OtherItems && m_window.m_pages->vsfEdit(index).col() == SheetColumns::Code) {
            openCodeEditor(index);
        } else if (index != EditorGrid::OtherItems) {
            m_window.parts().codeEditor().HideColForEdit();
            if (grid::GridWidget* view = m_window.gridView(index))
                view->setFocus();
        }
    }
    showUndoStates();
}

void SheetRowsPart::Undo(int)
{
    const int index = m_window.Tab() + 1;
    if (!m_window.isLoaded() || !isRowGrid(index))
        return;
    afterUndoStep(index, m_window.m_undo->Undo(m_window.m_pages->vsfEdit(index), placeOf(index)));
}

void SheetRowsPart::Redo(int)
{
    const int index = m_window.Tab() + 1;
    if (!m_window.isLoaded() || !isRowGrid(index))
        return;
    afterUndoStep(index, m_window.m_undo->Redo(m_window.m_pages->vsfEdit(index), placeOf(index)));
}

void SheetRowsPart::ClearUndoinfo()
{
    if (!m_window.m_undo)
        return;
    m_window.m_undo->ClearUndoinfo();
    showUndoStates();
}

void SheetRowsPart::parkUndo(int tab)
{
    tabUndo(tab, [this](int index) { m_window.m_undo->park(index, m_window.m_pages->vsfEdit(index)); });
}

void SheetRowsPart::resumeUndo(int tab)
{
    tabUndo(tab, [this](int index) { m_window.m_undo->resume(index, m_window.m_pages->vsfEdit(index)); });
}

void SheetRowsPart::forgetChangedUndo()
{
    if (m_window.m_undo && m_window.isLoaded())
        m_window.m_undo->forgetChangedParked(parkedSheets());
}

void SheetRowsPart::acceptRecomputedUndo()
{
    if (m_window.m_undo && m_window.isLoaded())
        m_window.m_undo->acceptParkedAsTheyStand(parkedSheets());
}

std::function<const grid::GridModel*(int key)> SheetRowsPart::parkedSheets() const
{
    return [this](int index) -> const grid::GridModel* {
        return isRowGrid(index) ? &m_window.m_pages->vsfEdit(index) : nullptr;
    };
}

// The history of a row tab's sheet is put aside or taken up; any other tab has none.
void SheetRowsPart::tabUndo(int tab, const std::function<void(int gridIndex)>& step)
{
    if (!m_window.m_undo)
        return;
    const int index = tab + 1;
    if (m_window.isLoaded() && isRowGrid(index))
        step(index);
    else
        m_window.m_undo->ClearUndoinfo();
    showUndoStates();
}

// A typed quantity of the sheets: the snapshot of the sheet before the new text goes in.
void SheetRowsPart::onQuantityEdit(int gridIndex, grid::EditEvent* event)
{
    if (!m_window.isLoaded() || event->cancel)
        return;
    if (!editor::AcceptTypedQuantity(event->col, event->text)) {
        event->cancel = true;
        return;
    }
    if (SuspendUndo || !isQuantityColumn(event->col) || gridIndex != m_window.Tab() + 1)
        return;
    const grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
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
        m_window.m_undo->SaveUndoInfo(grid, placeOf(gridIndex));
        showUndoStates();
    } catch (const std::exception& e) {
        // The edit goes on without its snapshot.
        modFuction::ShowErrorBox(e);
    }
}

// ---- adding, inserting, deleting, moving ------------------------------------------------------

void SheetRowsPart::RowAdd(int SendTabindex, int)
{
    if (!m_window.isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowAdd(m_window.m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void SheetRowsPart::RowInsert(int SendTabindex, int)
{
    if (!m_window.isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowInsert(m_window.m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void SheetRowsPart::RowDelete(int SendTabindex)
{
    if (!m_window.isLoaded() || !isRowGrid(SendTabindex))
        return;
    // The sheet keeps the keyboard with no editor open: the next key is the user's next command
    // on the rows (Ctrl+Z taking the deletion back among them), not text typed over the row that
    // moved up into the deleted row's place.
    editor::RowDelete(m_window.m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex));
    m_window.parts().codeEditor().HideColForEdit();
    if (grid::GridWidget* view = m_window.gridView(SendTabindex))
        view->setFocus();
}

void SheetRowsPart::RowDeleteWhileEnteringCodes(int SendTabindex)
{
    if (!m_window.isLoaded() || !isRowGrid(SendTabindex))
        return;
    if (editor::RowDelete(m_window.m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex)))
        openCodeEditor(SendTabindex);
}

void SheetRowsPart::RowDeleteNull(int SendTabindex)
{
    if (m_window.isLoaded() && isRowGrid(SendTabindex))
        editor::RowDeleteNull(m_window.m_pages->vsfEdit(SendTabindex), SendTabindex, rowContext(SendTabindex));
}

void SheetRowsPart::AddGridRow(int SendIndex, int SendRow, int SendKind)
{
    if (m_window.isLoaded() && editor::isSheet(SendIndex))
        editor::AddGridRow(m_window.m_pages->vsfEdit(SendIndex), SendRow, SendKind, rowContext(SendIndex));
}

void SheetRowsPart::DelGridRow(int SendIndex, int SendRow)
{
    if (m_window.isLoaded() && editor::isSheet(SendIndex))
        editor::DelGridRow(m_window.m_pages->vsfEdit(SendIndex), SendIndex, SendRow, rowContext(SendIndex));
}

void SheetRowsPart::MoveRow(int SendIndex, int SendRow, int SendKind)
{
    // An open cell editor closes as the moved rows are shown again.
    if (m_window.isLoaded() && editor::isSheet(SendIndex))
        editor::MoveRow(m_window.m_pages->vsfEdit(SendIndex), SendRow, SendKind, rowContext(SendIndex));
}

// ---- copy, cut and paste ------------------------------------------------------------------

void SheetRowsPart::RowCopy(int SendIndex)
{
    if (m_window.isLoaded() && isRowGrid(SendIndex))
        editor::RowCopy(m_window.m_pages->vsfEdit(SendIndex), SendIndex, m_window.slotRecord().WorkFolder);
}

void SheetRowsPart::RowCut(int SendIndex)
{
    if (m_window.isLoaded() && isRowGrid(SendIndex))
        editor::RowCut(m_window.m_pages->vsfEdit(SendIndex), SendIndex, m_window.slotRecord().WorkFolder, rowContext(SendIndex));
}

void SheetRowsPart::RowPaster(int SendIndex)
{
    if (!m_window.isLoaded() || !isRowGrid(SendIndex))
        return;
    grid::GridModel& grid = m_window.m_pages->vsfEdit(SendIndex);
    grid::GridWidget* view = m_window.gridView(SendIndex);
    // The grid takes no input while the rows go in; a refusal leaves it as it is.
    const editor::CopyList& list = editor::copyList();
    const bool goesIn = !list.isEmpty() && editor::pasteRefusal(list, SendIndex, grid.cols(), m_window.m_pages->isNormMode()).isEmpty();
    if (view && goesIn)
        view->setEnabled(false);
    const int pasted = editor::RowPaster(grid, SendIndex, m_window.slotRecord().WorkFolder, rowContext(SendIndex));
    if (view) {
        view->setEnabled(true);
        if (pasted > 0)
            view->fitColumnWidth(SheetColumns::Name, kFittedNameExtra);
    }
}

int SheetRowsPart::GetMaxOrderNo()
{
    const int index = m_window.Tab() + 1;
    return m_window.isLoaded() && isRowGrid(index) ? static_cast<int>(editor::GetMaxOrderNo(m_window.m_pages->vsfEdit(index), index)) : 0;
}
