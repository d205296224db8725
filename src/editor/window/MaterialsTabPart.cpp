// The editor window's materials tab: its public procedures, its tools, the edit rules of its
// grid and the where-used list laid over it. The work is done by materials::MaterialsGrid on the
// page grids; the window hands over the current cell, asks the questions and shows the lists.
#include "editor/window/MaterialsTabPart.h"

#include "editor/materials/MarketPriceFiles.h"
#include "editor/window/frmEdit.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/PricingPart.h"

#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/frmEdit_SCXJ.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QHeaderView>
#include <QTabBar>
#include <QScrollBar>

#include <cmath>

namespace {

namespace G = CJGridColumns;

const QString kCannotShow = QStringLiteral("无法正常显示");
const QString kMainMaterialPrefix = QStringLiteral("主材-");
const QString kCellButton = QStringLiteral("|...");  // a typed text with the ellipsis button

constexpr int kUseListWidth = 6200;   // twips
constexpr int kUseListHeight = 2500;

long wholeValue(const QString& text)
{
    return checked::roundedIntegerOr<long>(materials::cellValue(text), 0);
}

bool isPriceColumn(int col)
{
    return col == G::TaxIncludedPrice || col == G::TaxRate || col == G::MarketPrice || col == G::BasePrice;
}

bool isFlagColumn(int col)
{
    return col == G::MainMaterialList || col == G::OwnerSupplied || col == G::Provisional;
}

}  // namespace

MaterialsTabPart::MaterialsTabPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

MaterialsTabPart::~MaterialsTabPart() = default;

void MaterialsTabPart::Makeconcret(int SendSetupKind, int SendType)
{
    m_window.parts().codeEditor().Makeconcret(SendSetupKind, SendType);
}

void MaterialsTabPart::MakeSPSJ(int SendSetupKind, int SendType)
{
    m_window.parts().codeEditor().MakeSPSJ(SendSetupKind, SendType);
}

void MaterialsTabPart::TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow)
{
    m_window.parts().pricingPart().TotalCurrentPrice(SendVsf, SendRow);
}

void MaterialsTabPart::makeMaterialsGrid()
{
    m_materials = std::make_unique<materials::MaterialsGrid>(*m_window.m_pages, m_window.m_region);
}

// ---- public procedures ----------------------------------------------------------------------

void MaterialsTabPart::FillCJHZ()
{
    if (!m_window.isLoaded())
        return;
    hideCJUseList();  // the fill reads Tempcj into the list's grid
    m_materials->FillCJHZ();
}

void MaterialsTabPart::TotalCJXJ()
{
    if (m_window.isLoaded())
        m_materials->TotalCJXJ();
}

void MaterialsTabPart::TotalCJPrice()
{
    if (m_window.isLoaded())
        m_materials->TotalCJPrice();
}

void MaterialsTabPart::TotalJBPrice()
{
    if (m_window.isLoaded())
        m_materials->TotalJBPrice();
}

void MaterialsTabPart::TotalSBPrice()
{
    if (m_window.isLoaded())
        m_materials->TotalSBPrice();
}

bool MaterialsTabPart::ChangeCJPrice(qint16 SendKind)
{
    return m_window.isLoaded() && m_materials->ChangeCJPrice(SendKind);
}

void MaterialsTabPart::TotalCurrentCJPrice()
{
    if (m_window.isLoaded())
        m_materials->TotalCurrentCJPrice();
}

void MaterialsTabPart::SelectCJasZL(qint16 SendKind, double SendValue, qint16 SendStart, qint16 sendEnd)
{
    if (!m_window.isLoaded())
        return;
    m_materials->SelectCJasZL(SendKind, SendValue, SendStart, sendEnd);
    m_window.markChanged();
}

// ---- tools ------------------------------------------------------------------------------------

void MaterialsTabPart::ShowCJSelectXJ()
{
    frmEdit_SCXJ dialog(m_materials->ShowCJSelectXJ(), &m_window);
    dialog.exec();
}

// ---- the grid's events ----------------------------------------------------------------------

void MaterialsTabPart::connectMaterialsView()
{
    grid::GridWidget* view = m_window.m_views[EditorGrid::Materials];
    connect(view, &grid::GridWidget::cellButtonClick, this,
            [this](int row, int col) { onMaterialsCellButton(row, col); });
    // Leaving the current cell closes the list of the cell, and so does leaving the tab: the
    // list lies over the window, not inside the grid.
    connect(view, &grid::GridWidget::leaveCell, this, [this](int, int) { hideCJUseList(); });
    connect(m_window.m_tabs, &QTabBar::currentChanged, this, [this](int) { hideCJUseList(); });
}

void MaterialsTabPart::onMaterialsBeforeEdit(grid::EditEvent* event)
{
    grid::GridModel& g = m_window.m_pages->vsfEdit(EditorGrid::Materials);
    if (event->col == G::Code || event->col == G::Name) {
        g.setColComboList(event->col, kCellButton);
        return;
    }
    hideCJUseList();
    // The amounts and differences follow from the prices; they are not typed.
    if (event->col >= G::MarketAmount && event->col <= G::BaseAmount)
        event->cancel = true;
}

void MaterialsTabPart::onMaterialsAfterEdit(int row, int col)
{
    // Errors inside the handler end it quietly, as the grid control's handler did.
    try {
        grid::GridModel& g = m_window.m_pages->vsfEdit(EditorGrid::Materials);
        materials::MaterialsGrid& m = *m_materials;
        if (g.row() != row)
            g.setCurrentCell(row, col);
        if (col == G::TaxIncludedPrice || col == G::TaxRate) {
            if (!m.ChangeCJPrice(0))
                return;
        } else if (col == G::MarketPrice) {
            m.ChangeCJPrice(2);
        }
        if (isPriceColumn(col))
            m.TotalCurrentCJPrice();
        if (isFlagColumn(col)) {
            const bool ticked = materials::isTicked(g.text(row, col));
            g.setBackColor(grid::CellRange(row, G::Tick, row, g.cols() - 1),
                           ticked ? materials::MaterialsGrid::kMarkedColour : QColor(Qt::white));
            if (col == G::Provisional && !m_window.m_pages->isNormMode())
                m.TotalCJXJ();
        }
    } catch (const std::exception&) {
    }
}

void MaterialsTabPart::onMaterialsKeyDownEdit(grid::KeyDownEvent* event)
{
    if (event->keyCode != 13 || (event->col != G::MarketPrice && event->col != G::TaxIncludedPrice))
        return;
    // The row is recomputed once the typed price is in the cell: rewriting the cell while its
    // editor is open would put the old price back into the editor, and Enter would commit that.
    const int row = event->row;
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            if (!m_window.isLoaded() || m_window.m_pages->vsfEdit(EditorGrid::Materials).row() != row)
                return;  // the edit moved on; its own handler recomputed the row
            try {
                m_materials->TotalCurrentCJPrice();
            } catch (const std::exception&) {
            }
        },
        Qt::QueuedConnection);
}

void MaterialsTabPart::onMaterialsCellButton(int row, int /*col*/)
{
    grid::GridModel& g = m_window.m_pages->vsfEdit(EditorGrid::Materials);
    if (row < G::FirstDataRow || row >= g.rows())
        return;
    if (!ShowCJUseDE())
        return;
    bool shown;
    if (g.text(row, G::KindCode) != CJKind::MainMaterial) {
        shown = m_materials->LoadCJUseDE(wholeValue(g.text(row, G::MaterialId)), g.text(row, G::GroupKey),
                                         wholeValue(g.text(row, G::TempLink)));
    } else {
        m_materials->AddCJUseRow(kMainMaterialPrefix + g.text(row, G::Code), g.text(row, G::Name),
                                 materials::cellValue(g.text(row, G::MarketPrice)));
        shown = true;
    }
    if (shown) {
        vsfCJtemp->show();
        vsfCJtemp->raise();
    }
}

// Empties the list and lays it beside the current cell of the materials grid: below the cell,
// or above it when the grid has too little room below.
bool MaterialsTabPart::ShowCJUseDE()
{
    try {
        m_materials->ShowCJUseDE();
        grid::GridWidget* view = m_window.m_views[EditorGrid::Materials];
        if (!vsfCJtemp) {
            vsfCJtemp = new grid::GridWidget(&m_materials->vsfCJtemp(), &m_window);
            vsfCJtemp->setObjectName(QStringLiteral("vsfCJtemp"));
            vsfCJtemp->setEditTriggers(QAbstractItemView::NoEditTriggers);
            vsfCJtemp->verticalHeader()->hide();
            vsfCJtemp->hide();
            connect(vsfCJtemp, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
                jumpToCJUse(vsfCJtemp->tableModel()->gridRow(index));
            });
        }
        vsfCJtemp->hide();
        const grid::GridModel& g = m_window.m_pages->vsfEdit(EditorGrid::Materials);
        const QModelIndex cell = view->tableModel()->indexOf(g.row(), std::max(g.col(), G::Code));
        QRect rect = view->visualRect(cell);
        if (!rect.isValid())
            rect = QRect(0, 0, 0, view->verticalHeader()->defaultSectionSize());
        const int width = view->columnTwipsToPixels(kUseListWidth);
        const int height = view->columnTwipsToPixels(kUseListHeight);
        const QPoint topLeft = view->viewport()->mapTo(&m_window, rect.topLeft());
        const int roomBelow = view->viewport()->height() - rect.bottom();
        const int top = roomBelow <= height ? topLeft.y() - height : topLeft.y() + rect.height();
        const int left = std::min(topLeft.x() + rect.width() / 2, std::max(0, m_window.width() - width));
        vsfCJtemp->setGeometry(left, std::max(0, top), width, height);
        return true;
    } catch (const std::exception&) {
        ui::Warning(kCannotShow);
        return false;
    }
}

void MaterialsTabPart::hideCJUseList()
{
    if (vsfCJtemp && vsfCJtemp->isVisible())
        vsfCJtemp->hide();
}

void MaterialsTabPart::jumpToCJUse(int listRow)
{
    try {
        const materials::UseTarget target = m_materials->useTarget(listRow);
        if (!target.valid())
            return;
        m_window.setTab(target.sheet == EditorGrid::Measures ? frmEdit::MeasureTab : frmEdit::SubItemTab);
        if (target.row < 1)
            return;
        grid::GridModel& sheet = m_window.m_pages->vsfEdit(target.sheet);
        sheet.setCurrentCell(target.row, std::max(sheet.col(), SheetColumns::Code));
        grid::GridWidget* view = m_window.m_views[static_cast<size_t>(target.sheet)];
        view->scrollTo(view->tableModel()->indexOf(target.row, std::max(sheet.col(), SheetColumns::Code)),
                       QAbstractItemView::PositionAtTop);
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e));
    }
}
