// The editor window's part of working in the grids: the start of an edit (which cells may be
// edited, with which in-cell list), the keys Enter, Down and the keypad's plus and minus, the
// characters rewritten as they are typed, the current row in the status bar, the item pane and
// the guides following the row, and the scroll tip. The rules are editor/commands/SheetKeys';
// the window carries their answers out on its widgets.
#include "editor/window/SheetEventsPart.h"

#include "editor/window/SheetRowsPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/RowCommands.h"
#include "editor/commands/SheetKeys.h"
#include "editor/iteminfo/BillRowTarget.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"

#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

namespace {

const char* const kFollowedRow = "followedRow";  // the row the item pane and the guides show

// A public procedure of a window of another part, called by name when the window has it.
template <class... Args>
void callWindow(QWidget* window, const char* name, Args... args)
{
    if (window)
        QMetaObject::invokeMethod(window, name, Qt::DirectConnection, args...);
}

bool isSheetGrid(int index)
{
    return index == EditorGrid::SubItems || index == EditorGrid::Measures;
}

}  // namespace

SheetEventsPart::SheetEventsPart(frmEdit& window) : m_window(window) {}

void SheetEventsPart::connectSheetEvents()
{
    for (int index : {EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems}) {
        grid::GridWidget* view = m_window.m_views[static_cast<size_t>(index)];
        // After the window's own start-edit handling (the code editor, the bill lock).
        connect(view, &grid::GridWidget::beforeEdit, this,
                [this, index](grid::EditEvent* event) { onSheetBeforeEdit(index, event); });
        connect(view, &grid::GridWidget::keyDown, this,
                [this, index](grid::KeyDownEvent* event) { onSheetGridKey(index, event); });
        connect(view, &grid::GridWidget::keyDownEdit, this,
                [this, index](grid::KeyDownEvent* event) { onSheetEditKey(index, event); });
        connect(view, &grid::GridWidget::keyPressEdit, this,
                [this, index](grid::KeyPressEvent* event) { onSheetEditChar(index, event); });
        if (!isSheetGrid(index))
            continue;
        connect(view, &grid::GridWidget::cellButtonClick, this,
                [this, index](int row, int col) { onSheetCellButton(index, row, col); });
        connect(view, &grid::GridWidget::rowColChange, this,
                [this, index](int row, int col) { onSheetRowEntered(index, row, col); });
    }
    // The tip of the row at the top while the scroll bar is dragged, on every grid.
    for (int index = EditorGrid::Info; index < EditorGrid::Count; ++index) {
        grid::GridWidget* view = m_window.m_views[static_cast<size_t>(index)];
        QScrollBar* bar = view->verticalScrollBar();
        connect(bar, &QScrollBar::sliderMoved, this, [this, index, view, bar](int) {
            const int row = view->topRow();
            if (!m_window.isLoaded() || row < 0)
                return;
            m_window.parts().codeEditor().HideColForEdit();
            const QString tip = editor::ScrollTipText(m_window.m_pages->vsfEdit(index), row);
            QToolTip::showText(bar->mapToGlobal(QPoint(0, bar->height() / 2)), tip, bar);
        });
    }
}

void SheetEventsPart::onSheetBeforeEdit(int gridIndex, grid::EditEvent* event)
{
    if (!m_window.isLoaded() || event->cancel)
        return;
    grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    // Any failure leaves the edit allowed.
    try {
        editor::EditState state;
        state.pricingMode = m_window.slotRecord().PricingMode;
        state.unitDisplay = m_window.slotRecord().UnitDisplay();
        state.billLocked = checked::leadingIntegerOr<long>(
                               m_window.m_pages->vsfEdit(EditorGrid::SubItems).colData(FBSettings::BillLockCol).toString(), 0)
                           == FBSettings::Locked;
        const editor::StartEdit rule = editor::StartEditRule(grid, gridIndex, event->row, event->col, state);
        if (rule.codeEditor)
            return;
        if (rule.hideFloating)
            m_window.parts().codeEditor().HideColForEdit();
        switch (rule.list) {
        case editor::EditList::Keep: break;
        case editor::EditList::None: grid.setColComboList(event->col, QString()); break;
        case editor::EditList::TextButton: grid.setColComboList(event->col, QStringLiteral("|...")); break;
        case editor::EditList::Units:
            if (grid.col() != event->col || grid.row() != event->row)
                grid.setCurrentCell(event->row, event->col);
            modFuction::FillUnitComboList(grid, editor::mainConnection());
            break;
        }
        if (!rule.allowed)
            event->cancel = true;
    } catch (const std::exception&) {
    }
}

void SheetEventsPart::onSheetGridKey(int gridIndex, grid::KeyDownEvent* event)
{
    if (!m_window.isLoaded() || event->shift != 0)
        return;
    grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    // Enter on a quantity not in edit (one the code box filled in and priced) accepts it as it
    // stands and goes on as Enter after a typed one.
    if (event->keyCode == 13 && isSheetGrid(gridIndex) && editor::IsQuantityEntryColumn(event->col)) {
        onSheetEditKey(gridIndex, event);
        event->keyCode = 0;
        return;
    }
    const editor::KeyOutcome out = editor::GridKeyDown(grid, gridIndex, event->row, event->keyCode);
    editor::AppendKeyRows(grid, gridIndex, out);
    if (out.command == editor::KeyRowCommand::AddNodeRow)
        m_window.parts().sheetRows().AddGridRow(gridIndex, out.commandRow, editor::kAddNodeRow);
    else if (out.command == editor::KeyRowCommand::DeleteRow)
        m_window.parts().sheetRows().DelGridRow(gridIndex, out.commandRow);
    if (out.consumed)
        event->keyCode = 0;
}

void SheetEventsPart::onSheetEditKey(int gridIndex, grid::KeyDownEvent* event)
{
    if (!m_window.isLoaded() || !isSheetGrid(gridIndex))
        return;
    grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    const editor::KeyOutcome out
        = editor::EditKeyDown(grid, gridIndex, event->row, event->col, event->keyCode, m_window.slotRecord().PricingMode);
    if (out.consumed)
        event->keyCode = 0;
    if (out.command == editor::KeyRowCommand::None && out.targetRow < 0 && out.rowsAdded == 0)
        return;
    // The edit ends first (its value is taken and priced); then the rows and the cursor follow.
    const int editedRow = event->row;
    const int rowsBefore = grid.rows();
    QPointer<grid::GridWidget> view = m_window.gridView(gridIndex);
    // A refused value (a malformed quantity) keeps the cell in edit: the cursor stays.
    const auto move = [this, gridIndex, out, editedRow, rowsBefore, view] {
        if (!m_window.isLoaded())
            return;
        grid::GridModel& g = m_window.m_pages->vsfEdit(gridIndex);
        if (out.command == editor::KeyRowCommand::AddNodeRow) {
            m_window.parts().sheetRows().AddGridRow(gridIndex, out.commandRow, editor::kAddNodeRow);
            if (out.targetCol >= 0 && g.row() >= g.fixedRows()) {
                g.setCurrentCell(g.row(), out.targetCol);
                if (view)
                    view->setFocus();
            }
            return;
        }
        int target = out.targetRow;
        // Rows the edit put beneath its row (a norm's main materials) are passed over.
        const int inserted = g.rows() - rowsBefore;
        if (inserted > 0 && out.rowsAdded == 0 && target > editedRow && !out.startEdit)
            target += inserted;
        editor::AppendKeyRows(g, gridIndex, out);
        if (target < g.fixedRows() || target >= g.rows())
            return;
        g.setCurrentCell(target, out.targetCol);
        if (view) {
            view->setFocus();
            if (out.startEdit)
                view->editCell(target, out.targetCol);
        }
    };
    if (view)
        view->afterEditTaken(move);
    else
        QTimer::singleShot(0, this, move);
}

void SheetEventsPart::onSheetEditChar(int gridIndex, grid::KeyPressEvent* event)
{
    if (!m_window.isLoaded())
        return;
    grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    const editor::CharOutcome out = editor::EditKeyPress(grid, gridIndex, event->row, event->col, event->ch);
    event->ch = out.ch;
    if (!out.insertRowBelow && !out.removeOrEmptyRow)
        return;
    const int row = event->row;
    QTimer::singleShot(0, this, [this, gridIndex, row, out] {
        if (!m_window.isLoaded())
            return;
        grid::GridModel& g = m_window.m_pages->vsfEdit(gridIndex);
        if (row < g.fixedRows() || row >= g.rows())
            return;
        editor::ApplyOtherItemsChar(g, row, out);
        // Moving into the new row ends the edit of the row typed in, whose after-edit may take
        // the cursor back; the cursor belongs in the new row.
        if (out.insertRowBelow && (g.row() != row + 1 || g.col() != out.targetCol) && row + 1 < g.rows())
            g.setCurrentCell(row + 1, out.targetCol);
        m_window.markChanged();
    });
}

void SheetEventsPart::onSheetCellButton(int gridIndex, int row, int col)
{
    if (!m_window.isLoaded() || col != SheetColumns::Name)
        return;
    const grid::GridModel& grid = m_window.m_pages->vsfEdit(gridIndex);
    if (!iteminfo::IsBillSheetRow(grid, grid.row()))
        return;
    (void)row;
    // The characteristics dialog of the bill item, made for this opening and gone when closed.
    editor::showWindow(QStringLiteral("frmEdit_TZ"), true, &m_window, {{QStringLiteral("GetBillRow"), grid.row()}});
}

void SheetEventsPart::onSheetRowEntered(int gridIndex, int row, int col)
{
    if (!m_window.isLoaded() || row < 0)
        return;
    m_window.showCurrentRowInStatus();
    grid::GridWidget* view = m_window.gridView(gridIndex);
    // A quantity cell is typed into as soon as the cursor enters it (by the user: the grid has the
    // keyboard).
    if (editor::IsQuantityEntryColumn(col) && view && view->hasFocus() && row >= SheetColumns::FirstDataRow) {
        QPointer<grid::GridWidget> guard = view;
        QTimer::singleShot(0, this, [this, gridIndex, row, col, guard] {
            if (!guard || !m_window.isLoaded() || guard->isEditing() || !guard->hasFocus())
                return;
            const grid::GridModel& g = m_window.m_pages->vsfEdit(gridIndex);
            if (g.row() == row && g.col() == col)
                guard->editCell(row, col);
        });
    }
    if (view && view->property(kFollowedRow).toInt() == row && view->property(kFollowedRow).isValid())
        return;
    if (view)
        view->setProperty(kFollowedRow, row);
    try {
        followRow(gridIndex, row);
    } catch (const std::exception&) {
        // The pane and the guides keep what they showed.
    }
}

// The item pane and the guides follow the row, through the windows of their parts where those
// are loaded.
void SheetEventsPart::followRow(int gridIndex, int row)
{
    const grid::GridModel& sheet = m_window.m_pages->vsfEdit(gridIndex);
    const qint32 mode = m_window.slotRecord().PricingMode;
    const editor::PaneContent pane = editor::RowPane(sheet, row, mode);
    QWidget* info = m_window.boundItemPane();
    if (info) {
        callWindow(info, pane.layout == editor::PaneLayout::Bill ? "MovePic1" : "MovePic2");
        info->setProperty("GetBaseCoreCode", m_window.m_region.BaseCode);
        info->setProperty("GetCoreCode", m_window.m_region.CoreCode);
        info->setProperty("GetDJCode", m_window.m_region.DJCode);
        switch (pane.fill) {
        case editor::PaneFill::NormResources:
            info->setProperty("GetShowKind", 1);
            callWindow(info, "FillCJtoVsf", Q_ARG(int, 0));
            break;
        case editor::PaneFill::OwnConversions:
            info->setProperty("GetShowKind", 1);
            callWindow(info, "FillCJtoVsf", Q_ARG(int, 1));
            break;
        case editor::PaneFill::MainMaterial:
            info->setProperty("GetShowKind", 3);
            callWindow(info, "LoadZCInfo");
            break;
        case editor::PaneFill::Characteristics:
            info->setProperty("QDType", m_window.Get_mlQDType());
            callWindow(info, "LoadTZ");
            callWindow(info, "FillRule");
            break;
        case editor::PaneFill::Empty:
            if (auto* resources = info->findChild<grid::GridWidget*>(QStringLiteral("vsfCJ")))
                if (grid::GridModel* model = resources->grid())
                    model->setRows(std::min(model->rows(), std::max(1, model->fixedRows())));
            break;
        }
        if (pane.fees)
            callWindow(info, "FillFYInfo", Q_ARG(QString, QString()));
    }
    if (!pane.moveGuides || (m_window.Tab() != frmEdit::SubItemTab && m_window.Tab() != frmEdit::MeasureTab))
        return;
    bool mainMaterialGuide = false;
    if (m_window.mlMainSystemXH > 0) {
        try {
            mainMaterialGuide = editor::normSystem(m_window.mlMainSystemXH).ZC == 1;
        } catch (const std::exception&) {
        }
    }
    const editor::GuideTarget guide = editor::RowGuide(sheet, row, mainMaterialGuide);
    ui::CommandBars* bars = editor::mainBars();
    const auto showBand = [bars](const QString& child) {
        if (bars)
            bars->setCurrentChildBand(QStringLiteral("barLeft"), child);
    };
    switch (guide.kind) {
    case editor::GuideKind::Bill:
        callWindow(editor::loadedWindow(QStringLiteral("frmBillGuide")), "FindRowBill", Q_ARG(int, 1), Q_ARG(QString, guide.code));
        showBand(QStringLiteral("barBill"));
        break;
    case editor::GuideKind::Norm:
        callWindow(editor::loadedWindow(QStringLiteral("frmDeGuide")), "SetposDE", Q_ARG(QString, guide.code));
        showBand(QStringLiteral("barDE"));
        break;
    case editor::GuideKind::MainMaterial:
        callWindow(editor::loadedWindow(QStringLiteral("frmZCGuide")), "ShowFindCJ", Q_ARG(int, 1), Q_ARG(QString, guide.code));
        showBand(QStringLiteral("barZC"));
        break;
    case editor::GuideKind::None: break;
    }
}
