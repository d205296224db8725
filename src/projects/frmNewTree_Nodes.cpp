// The project manager's node commands: adding, inserting, deleting, renaming, copying, pasting
// and dragging nodes of the tree, and the bill-code renumbering of a project.
#include "projects/frmNewTree.h"

#include "foundation/AppError.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"
#include "projects/ProjectTreeEditor.h"
#include "projects/frmOrderQDBH.h"
#include "storage/UnitWorkLabel.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QColor>
#include <QMetaObject>

#include <cstdlib>
#include <utility>

namespace {

const QString kPopupMenu = QStringLiteral("popRB");

// Twips a press must be left behind before the move is a drag.
constexpr int kDragDistance = 100;

}  // namespace

projects::ProjectTreeEditor frmNewTree::treeEditor()
{
    const qint32 mode = modeOfButtons();
    return projects::ProjectTreeEditor(m_tree, context().root(mode), containerExtension(mode));
}

void frmNewTree::showNodeRow(const projects::ShownRow& shown)
{
    if (shown.row <= 0)
        return;
    const int row = shown.row;
    const bool top = shown.asTopRow;
    // The view lays out the rows an expansion showed when the event loop runs next.
    QMetaObject::invokeMethod(this, [this, row, top] {
        const QModelIndex index = m_treeView->tableModel()->indexOf(row, 0);
        if (index.isValid())
            m_treeView->scrollTo(index, top ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
    }, Qt::QueuedConnection);
}

int frmNewTree::copiedRowNow() const
{
    if (m_copiedPath.isEmpty() || CopiedRow <= 0)
        return CopiedRow;
    if (PrjTree::RowPath(m_tree, CopiedRow) == m_copiedPath)
        return CopiedRow;
    for (int row = 1; row < m_tree.rows(); ++row)
        if (PrjTree::RowLevel(m_tree, row) == QLatin1String("3") && PrjTree::RowPath(m_tree, row) == m_copiedPath)
            return row;
    return 0;
}

void frmNewTree::afterNodeCommand()
{
    // The mark follows the copied unit work through the rows that other commands add, remove
    // and move; a unit work renamed, moved or deleted since is no longer marked.
    if (CopiedRow > 0 && !m_copiedPath.isEmpty()) {
        CopiedRow = copiedRowNow();
        if (CopiedRow == 0)
            m_copiedPath.clear();
        RefreshClingTool();
    }
    TotalXMHJ();
}

// ---- adding, inserting, deleting -----------------------------------------------------------

void frmNewTree::AddNode(int kind)
{
    const projects::ShownRow shown = treeEditor().AddNode(kind);
    afterNodeCommand();
    showNodeRow(shown);
}

void frmNewTree::Add(bool emptyTree)
{
    const projects::ShownRow shown = treeEditor().Add(emptyTree);
    afterNodeCommand();
    showNodeRow(shown);
}

void frmNewTree::Insert()
{
    const projects::ShownRow shown = treeEditor().Insert();
    afterNodeCommand();
    showNodeRow({shown.row, false});
}

void frmNewTree::Del()
{
    treeEditor().Del();
    afterNodeCommand();
}

// ---- renaming --------------------------------------------------------------------------------

void frmNewTree::RenameNode()
{
    const int row = m_tree.row();
    if (row <= 0 || row >= m_tree.rows())
        return;
    m_tree.setCurrentCell(row, PrjTreeColumns::Name);
    m_treeView->setFocus();
    m_treeView->editCell(row, PrjTreeColumns::Name);
}

void frmNewTree::ApplyRename(int row, int col)
{
    if (!treeEditor().ApplyRename(row, col))
        return;
    afterNodeCommand();
    try {
        SaveTree();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
    }
}

// ---- copying and pasting ---------------------------------------------------------------------

void frmNewTree::CopyNode()
{
    const int row = m_tree.row();
    if (row <= 0 || row >= m_tree.rows() || PrjTree::RowLevel(m_tree, row) != QLatin1String("3"))
        return;
    CopiedRow = row;
    m_copiedPath = PrjTree::RowPath(m_tree, row);
    RefreshClingTool();
}

void frmNewTree::PasteNode()
{
    // A copy is pasted once: the mark goes whatever the paste did, an error included.
    struct ClearMark {
        frmNewTree& w;
        ~ClearMark()
        {
            w.CopiedRow = 0;
            w.m_copiedPath.clear();
            w.RefreshClingTool();
        }
    } clear{*this};
    const projects::ShownRow shown = treeEditor().PasteNode(copiedRowNow());
    TotalXMHJ();
    showNodeRow(shown);
}

// ---- dragging --------------------------------------------------------------------------------

void frmNewTree::TreeMouseDown(int button, int shift, int x, int y, int rowUnderPointer)
{
    if (button == 1 && shift == 0 && !Dragging) {
        DragRow = rowUnderPointer;
        DragStartX = x;
        DragStartY = y;
        DragArmed = true;
    } else {
        DragArmed = false;
    }
}

void frmNewTree::TreeMouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    if (button == 0 || !DragArmed || std::abs(x - DragStartX) + std::abs(y - DragStartY) <= kDragDistance)
        return;
    if (DragRow <= 0 || DragRow >= m_tree.rows()) {
        DragArmed = false;
        return;
    }
    DragArmed = false;
    Dragging = true;
    m_treeView->viewport()->setCursor(Qt::DragMoveCursor);
    m_tree.setBackColor(grid::CellRange(DragRow, 0), QColor(255, 255, 0));
}

void frmNewTree::endDrag()
{
    if (DragRow > 0 && DragRow < m_tree.rows())
        m_tree.setBackColor(grid::CellRange(DragRow, 0), QColor());
    Dragging = false;
    m_treeView->viewport()->unsetCursor();
}

void frmNewTree::DropNode(int button, int targetRow, const QPoint& globalPos)
{
    if (button == 2) {
        m_bars->popupMenu(kPopupMenu, globalPos);
        return;
    }
    if (button != 1)
        return;
    const bool onRow = targetRow > 0 && targetRow < m_tree.rows();
    if (!Dragging) {
        if (!onRow)
            return;
        try {
            SaveTree();  // a plain click
        } catch (const std::exception& e) {
            ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        }
        return;
    }
    endDrag();
    if (!onRow)
        return;
    const projects::DropOutcome outcome = treeEditor().DropNode(DragRow, targetRow);
    afterNodeCommand();
    if (outcome.saveTree) {
        try {
            SaveTree();
        } catch (const std::exception& e) {
            ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        }
    }
    showNodeRow(outcome.shown);
}

// ---- bill-code renumbering -------------------------------------------------------------------

bool frmNewTree::isProjectNode(int row) const
{
    // A node of the top level that holds at least one single works or unit work: an empty
    // project, a single works and a unit work are none.
    return row > 0 && row < m_tree.rows() && m_tree.outlineParent(row) <= 0 && m_tree.lastChild(row) > row;
}

void frmNewTree::ShowOrderQDBH()
{
    const int row = m_tree.row();
    if (!isProjectNode(row))
        return;
    m_renumberProject = m_tree.text(row, PrjTreeColumns::Name);
    hide();
    // Shown modally from here, the renumbering would run inside this window's own modal loop,
    // which then could not show the window again; it opens once that loop has ended.
    if (!m_inModalLoop)
        runPendingRenumbering();
}

void frmNewTree::OpenPriceCollection()
{
    const int row = m_tree.row();
    // Nothing selected: nothing to say.
    if (row <= 0 || row >= m_tree.rows())
        return;
    if (!isProjectNode(row)) {
        ui::MsgBox(QStringLiteral("请选择项目节点后重试！"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    int last = row;
    for (int child = m_tree.lastChild(last); child > last; child = m_tree.lastChild(last))
        last = child;
    for (int r = row; r <= last; ++r) {
        if (PrjTree::RowLevel(m_tree, r) == QLatin1String("3") && modMDI::IsPrjOpen(PrjTree::RowPath(m_tree, r), false)) {
            ui::MsgBox(QStringLiteral("检测到单位工程'") + storage::UnitWorkLabelOfTreeRow(m_tree, r)
                           + QStringLiteral("'已打开，\n")
                           + QStringLiteral("请将项目工程内的所有单位工程关闭后重试"),
                       ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
    }
    tellScope(QStringLiteral("统一修改材料价格"));
    m_priceCollectionRow = row;
    m_priceCollectionMode = pricingMode() == kBillPricing ? kBillPricing : kNormPricing;
    hide();
    if (!m_inModalLoop)
        runPendingPriceCollection();
}

void frmNewTree::runPendingPriceCollection()
{
    const int row = std::exchange(m_priceCollectionRow, -1);
    if (row < 0 || !context().showModal)
        return;
    context().showModal(QStringLiteral("frmCjCollectProjectSelect"),
                        {{QStringLiteral("PrjType"), m_priceCollectionMode}, {QStringLiteral("PrjStartRow"), row}});
}

void frmNewTree::runPendingRenumbering()
{
    const QString project = std::exchange(m_renumberProject, QString());
    if (project.isEmpty())
        return;
    bool completed = false;
    {
        frmOrderQDBH window(context().sysDataPath + QStringLiteral("/QDBH.mdb"), parentWidget());
        window.InitForm(m_tree, project);
        completed = window.exec() == QDialog::Accepted;
    }
    if (!completed)
        return;
    RefreshAll();
    ShowModal(-1);
}
