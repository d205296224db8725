// The editor window's part of typing into its grids: the grids' edit events go to the headless
// cell-edit handler (editor::vsfEdit_AfterEdit) and the information grid's editing
// (editor/commands/InfoGridEdits); the window hands over its grids, record and hooks, and keeps
// its caption, the main window's button and marks in step.
#include "editor/window/CellEditPart.h"

#include "editor/window/SheetRowsPart.h"
#include "editor/window/frmEdit.h"
#include "editor/entry/CodeEntry.h"

#include "editor/commands/CellEdit.h"
#include "editor/commands/UndoHistory.h"
#include "editor/commands/CellEditHooks.h"
#include "editor/commands/InfoGridEdits.h"
#include "editor/commands/QuantityUnits.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"
#include "editor/window/UnitWorkInfoPart.h"

#include <QDir>

namespace {

constexpr int kChildFormKeyBase = 20000;  // the main window's button of an editor: this plus its slot
constexpr int kBaseQuantityWidth = 1000;  // twips of column 7 under base units

}  // namespace

CellEditPart::CellEditPart(frmEdit& window) : m_window(window) {}

// Must run before the first edit or price command: the signal handlers and several procedures
// dereference these hooks without a test. The structures are created first because the follow-ups
// and other items are set up after them.
void CellEditPart::setUpCellEdits()
{
    m_window.m_cellHooks = std::make_unique<editor::CellEditHooks>();
    m_window.m_infoHooks = std::make_unique<editor::InfoEditHooks>();
    // The callbacks look up their part, view or code entry when called, not now, so they can be
    // set before the views exist. A missing view or code entry makes the callback do nothing.
    editor::CellEditHooks& h = *m_window.m_cellHooks;
    h.TotalCurrentPrice = [this](grid::GridModel& grid, int row) { m_window.parts().pricingPart().TotalCurrentPrice(grid, row); };
    h.TotalXJ = [this](int index) { m_window.m_entry->hooks.TotalXJ(index); };
    // The hook named TotalPrice runs recalculateSheet, not the pricing part's own TotalPrice,
    // which BorrowedNormsPart calls directly. The two are not interchangeable.
    h.TotalPrice = [this](int index) { m_window.parts().pricingPart().recalculateSheet(index); };
    h.EditCode = [this](int index) { m_window.parts().sheetRows().openCodeEditor(index); };
    h.CopyNameFromRow = [this](const QString& name, int index) {
        if (m_window.parts().codeEditor().codeEntry())
            m_window.parts().codeEditor().codeEntry()->CopyNameFromRow(name, index);
    };
    h.StartCellEdit = [this](int index, int row, int col) {
        if (grid::GridWidget* view = m_window.gridView(index))
            view->editCell(row, col);
    };
    h.FitColumnWidth = [this](int index, int col, int extra) {
        if (grid::GridWidget* view = m_window.gridView(index))
            view->fitColumnWidth(col, extra);
    };
    m_window.parts().followUps().setUpNormFollowUps();
    m_window.parts().otherItems().setUpOtherItems();

    editor::InfoEditHooks& i = *m_window.m_infoHooks;
    i.ChangeUnitDisplay = [this](int kind) { ChangeUnitDisplay(kind); };
    i.SaveDWFile = [this] { m_window.m_pages->SaveDWFile(m_window.slotRecord().WorkFolder); };
    i.OpenBZSMDoc = [this] { m_window.parts().unitWorkInfo().OpenBZSMDoc(); };
}

// One edit passes through two signals. validateEdit, while the cell still holds its old text,
// notes that text in m_typedEdit and may refuse the input; afterEdit then takes the note and
// passes it on with the change.
void CellEditPart::connectCellEdits(int gridIndex, grid::GridWidget* view)
{
    // A number out of range is refused as it is typed: the cell keeps its old value.
    connect(view, &grid::GridWidget::validateEdit, this, [this, gridIndex](grid::EditEvent* event) {
        if (!m_window.isLoaded())
            return;
        // The cell's text before the typed one goes in, for the handler.
        if (const grid::GridModel* g = m_window.vsfEdit(gridIndex); g && event->row >= 0 && event->row < g->rows()
                                                                     && event->col >= 0 && event->col < g->cols())
            m_typedEdit = {gridIndex, event->row, event->col, g->text(event->row, event->col)};
        // An edit that another handler has already cancelled is not validated again and stays
        // cancelled.
        if (!event->cancel && editor::vsfEdit_ValidateEdit(gridIndex, event->row, event->col, event->text, cellEditContext()))
            event->cancel = true;
    });
    connect(view, &grid::GridWidget::afterEdit, this, [this, gridIndex](int row, int col) {
        if (!m_window.isLoaded())
            return;
        TypedEdit typed;
        // The swap empties m_typedEdit, so a note serves one edit only. A later afterEdit with no
        // validation of its own then finds grid -1 and cannot pick up stale text.
        std::swap(typed, m_typedEdit);
        // The information grid's record is updated first, so the general handler called below
        // already works with the new values.
        if (gridIndex == EditorGrid::Info)
            afterInfoEdit(row, col);
        editor::CellEditContext ctx = cellEditContext();
        // The old text counts only for the very cell it was noted for. A note for row 5 followed
        // by an edit in row 6 leaves textBefore unset.
        if (typed.grid == gridIndex && typed.row == row && typed.col == col)
            ctx.textBefore = typed.before;
        editor::vsfEdit_AfterEdit(gridIndex, row, col, ctx, *m_window.m_cellHooks);
    });
    if (gridIndex != EditorGrid::Info)
        return;
    connect(view, &grid::GridWidget::keyPressEdit, this, [](grid::KeyPressEvent* event) {
        if (!editor::InfoKeyAllowed(event->row, event->ch))
            event->ch = QChar();
    });
    // The button gives grid coordinates directly, while the double click below gives a model
    // index, which the table model has to translate into a grid row and column first.
    connect(view, &grid::GridWidget::cellButtonClick, this, [this](int row, int col) {
        editor::InfoButtonClicked(m_window.m_pages->vsfEdit(EditorGrid::Info), row, col, *m_window.m_infoHooks);
    });
    // The notes cell also opens its document on a double click, as it did before it had a button.
    connect(view, &QAbstractItemView::doubleClicked, this, [this, view](const QModelIndex& cell) {
        const int row = view->tableModel()->gridRow(cell);
        if (row == InfoRows::CompilationNotes)
            editor::InfoButtonClicked(m_window.m_pages->vsfEdit(EditorGrid::Info), row, view->tableModel()->gridCol(cell), *m_window.m_infoHooks);
    });
}

// Built afresh for each edit, so a pricing mode or unit display changed since the last one is
// seen. The record goes in as a pointer to the slot's own, so what the handler writes there stays.
editor::CellEditContext CellEditPart::cellEditContext()
{
    editor::CellEditContext ctx;
    PrjWindowInfo& record = m_window.slotRecord();
    ctx.grid = [this](int index) { return m_window.vsfEdit(index); };
    ctx.record = &record;
    ctx.pricingMode = record.PricingMode;
    ctx.unitDisplay = record.UnitDisplay();
    ctx.mainSystemCode = m_window.mlMainSystemID;
    ctx.mainSystemIndex = m_window.mlMainSystemXH;
    // Code and position are set together so that they always name the same system.
    ctx.setCurrentSystem = [this](long code, int index) {
        m_window.m_entry->code.mlCurSystemID = code;
        m_window.m_entry->code.mlCurSystemXH = index;
    };
    return ctx;
}

// The handler for a row written by another routine (entry, an import, the item pane): the row
// is new, whatever its cells held.
void CellEditPart::vsfEdit_AfterEdit(int Index, int Row, int Col)
{
    if (!m_window.isLoaded())
        return;
    if (Index == EditorGrid::Info)
        afterInfoEdit(Row, Col);
    editor::vsfEdit_AfterEdit(Index, Row, Col, cellEditContext(), *m_window.m_cellHooks);
}

// A changed value goes into the record first; then the name rows may move the unit work on disk,
// and the list rows run the action of the chosen entry. Columns other than the value column are
// ignored.
void CellEditPart::afterInfoEdit(int row, int col)
{
    grid::GridModel& info = m_window.m_pages->vsfEdit(EditorGrid::Info);
    if (row < 0 || row >= info.rows() || col != InfoColumns::Value)
        return;
    PrjWindowInfo& record = m_window.slotRecord();
    editor::InfoCellChanged(row, col, record);
    if (row >= InfoRows::ProjectName && row <= InfoRows::UnitWorkTitle) {
        QString oldPath, newPath;
        // Any outcome but Moved leaves the paths as they were, so the title, the button and the
        // listeners must not hear of a new one.
        if (editor::RenameFromInfoRow(info, row, record, editor::projectRoots(), &oldPath, &newPath)
            != editor::RenameOutcome::Moved)
            return;
        m_window.setWindowTitle(QDir::toNativeSeparators(newPath));
        // The button is found by number: the editor in slot 3 has the key "20003". With no main
        // bars this is skipped and the move is still reported below.
        if (ui::CommandBars* bars = editor::mainBars())
            bars->setCaption(QString::number(kChildFormKeyBase + m_window.m_slot), record.BandCaption());
        if (const auto& moved = editor::environment().unitWorkMoved)
            moved(oldPath, newPath);
        return;
    }
    if (row >= InfoRows::UnitDisplay && row <= InfoRows::Location) {
        // The cell holds the entry's text, while the action needs its place in the list, so the
        // text is looked up in the column's combo list. For the unit display row the hooks can
        // lead from here to ChangeUnitDisplay.
        const int position = editor::InfoListPosition(info.colComboList(InfoColumns::Value), info.text(row, col));
        editor::InfoListClosed(info, row, position, record, *m_window.m_infoHooks);
    }
}

void CellEditPart::ChangeUnit(int SendIndex, int SendKind)
{
    if (!m_window.isLoaded() || (SendIndex != EditorGrid::SubItems && SendIndex != EditorGrid::Measures))
        return;
    // The record supplies the display being left and SendKind the one wanted, so the record must
    // still hold the old display when this is called.
    editor::ChangeUnit(m_window.m_pages->vsfEdit(SendIndex), SendKind, m_window.slotRecord().UnitDisplay());
}

void CellEditPart::ChangeUnitDisplay(int SendKind)
{
    if (!m_window.isLoaded())
        return;
    PrjWindowInfo& record = m_window.slotRecord();
    const bool base = SendKind == UnitDisplay::BaseUnits;
    // The sheets are converted before the record is changed further down. Recording the new
    // display first would make ChangeUnit see the same display on both sides.
    ChangeUnit(EditorGrid::SubItems, SendKind);
    m_window.m_cellHooks->TotalPrice(EditorGrid::SubItems);
    // Only bill mode has its measures converted and repriced here; in norm mode the sub-item sheet
    // is the only one touched.
    if (!m_window.m_pages->isNormMode()) {
        ChangeUnit(EditorGrid::Measures, SendKind);
        m_window.m_cellHooks->TotalPrice(EditorGrid::Measures);
    }
    const QString text = base ? QStringLiteral("基本单位") : QStringLiteral("定额单位");
    // The kind is normalised: whatever is not base units is recorded as norm units, so the record
    // never holds an unknown kind.
    const int code = base ? UnitDisplay::BaseUnits : UnitDisplay::NormUnits;
    record.InfoCode[InfoRows::UnitDisplay] = code;
    record.InfoText[InfoRows::UnitDisplay] = text;
    grid::GridModel& info = m_window.m_pages->vsfEdit(EditorGrid::Info);
    // The grid may not have been filled this far yet; the record above already has the value in
    // that case.
    if (info.rows() > InfoRows::UnitDisplay && info.cols() > InfoColumns::Code) {
        info.setText(InfoRows::UnitDisplay, InfoColumns::Value, text);
        info.setText(InfoRows::UnitDisplay, InfoColumns::Code, QString::number(code));
    }
    // Width 0 hides the column: the base quantity is shown only under base units.
    m_window.m_pages->vsfEdit(EditorGrid::SubItems).setColWidth(SheetColumns::BaseQuantity, base ? kBaseQuantityWidth : 0);
    if (ui::CommandBars* bars = editor::mainBars()) {
        bars->setChecked(QStringLiteral("miEBaseunit"), base);
        bars->setChecked(QStringLiteral("miEDeunit"), !base);
        bars->setCaption(QStringLiteral("miStatusUnit"), text);
    }
    m_window.markChanged();
}

// SendIndex chooses the rows here, not the sheet as it does in ChangeUnit; the sheet follows from
// the tab shown.
void CellEditPart::MakeGclCoe(int SendIndex, double SendCoe)
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    const int index = tab + 1;
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(index);
    // The command is one step to undo: the sheet as it was before it.
    const grid::GridModel before = sheet;
    // The place is taken along with the copy, before the change, so that undoing returns to where
    // the user was when giving the command.
    const editor::UndoPlace place = m_window.parts().sheetRows().placeOf(index);
    editor::CoefficientBills bills;
    bills.billMode = !m_window.m_pages->isNormMode();
    // The calculation type is kept in the sub-item sheet's column data and is read from there even
    // when the measures are being multiplied. Text without a leading integer counts as 0.
    bills.forward = checked::leadingIntegerOr<long>(
                        m_window.m_pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::CalculationTypeCol).toString(), 0)
                    == FBSettings::ForwardCalculation;
    editor::MakeGclCoe(sheet, SendIndex, SendCoe, m_window.slotRecord().UnitDisplay(), &m_window.slotRecord(), bills);
    m_window.m_cellHooks->TotalPrice(index);
    // The comparison comes after repricing, so the saved step covers both the quantities and the
    // totals. A command that altered nothing, such as a coefficient of 1 on settled prices, adds
    // no empty step to the history.
    if (SuspendUndo || sheet == before)
        return;
    try {
        m_window.m_undo->SaveUndoInfo(before, place);
        m_window.parts().sheetRows().showUndoStates();
    } catch (const std::exception& e) {
        // The change stands without its step to undo.
        modFuction::ShowErrorBox(e);
    }
}
