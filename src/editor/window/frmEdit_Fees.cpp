// The fee tab of the editor window: its tools, its fee-class list, its grid's menu and edits, and
// the fee steps of the tab switch. The work itself is fees::FeeTab's.
#include "editor/window/frmEdit.h"

#include <QFileInfo>
#include <QMenu>

#include "editor/fees/FeeTab.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetTotals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

namespace {

// Both names are keys on the fee tab's command bar: the first is the drop-down that
// showFeeClassList fills, the second the popup menu of the fee grid.
const QString kClassList = QStringLiteral("FYZY");
const QString kFeeMenu = QStringLiteral("popFY");
// Editing these columns of the fee grid runs the calculation again: rate, amount, formula.
bool recalculatesFees(int col)
{
    return col == fees::FeeGridColumns::Rate || col == fees::FeeGridColumns::Amount || col == fees::FeeGridColumns::Formula;
}

}  // namespace

void frmEdit::setupFeeTab()
{
    if (!isLoaded())
        return;
    // The callback reads the slot and region each time it runs, so a value changed after the setup
    // reaches the fee tab without building it again. It captures the window itself, so the fee tab
    // must not call it once the window is gone.
    m_feeTab = std::make_unique<fees::FeeTab>(*m_pages, [this] {
        const PrjWindowInfo& slot = slotRecord();
        fees::FeeUnitWork w;
        w.pricingMode = slot.PricingMode;
        w.specialty = slot.DWKind();
        w.mainSystem = mlMainSystemID;
        w.worksKind = slot.InfoCode[InfoRows::WorkType];
        w.projectClass = slot.InfoCode[InfoRows::ProjectClass];
        w.enterpriseGrade = slot.InfoCode[InfoRows::EnterpriseGrade];
        w.location = slot.InfoCode[InfoRows::Location];
        w.regionCode = m_region.CoreCode;
        w.baseCode = m_region.BaseCode;
        w.workFolder = slot.WorkFolder;
        w.userFeeFolder = storage::AppPath() + QStringLiteral("/用户费用");
        return w;
    });
    m_feeTab->hooks.classListChanged = [this] { showFeeClassList(); };
    setUpFeeDialogs();
    // The totals are copied field by field into the fee tab's own type; a total added to one
    // struct reaches the fee sheets only when it is copied here too.
    m_feeTab->hooks.sheetTotals = [this] {
        const pricing::SheetTotals& t = pricing().sheetTotals();
        fees::FeeSheetTotals f;
        f.FBBillAmount = t.FBBillAmount;
        f.CSBillAmount = t.CSBillAmount;
        f.FBLabourAmount = t.FBLabourAmount;
        f.CSLabourAmount = t.CSLabourAmount;
        f.FBBaseLabourAmount = t.FBBaseLabourAmount;
        f.CSBaseLabourAmount = t.CSBaseLabourAmount;
        f.FBAfterTaxAmount = t.FBAfterTaxAmount;
        return f;
    };
    // A local copy is passed, so the slot's CombinedFee cannot change through this argument.
    m_feeTab->hooks.TotalDEFY = [this] {
        qint16 combinedFee = slotRecord().CombinedFee;
        TotalDEFY(combinedFee);
    };

    grid::GridWidget* view = m_views[EditorGrid::Fees];
    connect(view, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        // Row 0 is left out, and so are columns that do not enter the calculation: an edit of the
        // rate in row 3 recalculates, an edit of a column outside the three does not.
        if (row >= 1 && recalculatesFees(col))
            RefreshFY();
    });
    // The fee grid's menu: insert and delete a fee row at the row clicked.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        const QModelIndex cell = view->indexAt(pos);
        // The current cell moves to the clicked row before the menu opens. A click on the empty
        // area or on a heading leaves the current cell where it was, and the menu still opens.
        if (cell.isValid()) {
            const int row = view->tableModel()->gridRow(cell);
            if (row >= 1)
                m_pages->vsfEdit(EditorGrid::Fees).setCurrentCell(row, view->tableModel()->gridCol(cell));
        }
        // The position is relative to the viewport, not to the whole widget, so it is mapped from
        // there; otherwise the menu would be shifted by the grid's frame.
        m_bars[FeeTab]->popupMenu(kFeeMenu, view->viewport()->mapToGlobal(pos));
    });
}

void frmEdit::onFeeToolClick(const QString& key)
{
    if (!m_feeTab)
        return;
    // The dialog tools get the key first. When one of them takes it, the chain below is skipped,
    // and the unit work counts as changed except after FYFind and FYFYK.
    if (runFeeDialogTool(key)) {
        if (key != QLatin1String("FYFind") && key != QLatin1String("FYFYK"))
            markChanged();
        return;
    }
    if (key == QLatin1String("FYMR")) {
        // The argument 0 is the one RefreshFeeSheets uses when no fee file is stored. The first
        // class is then chosen only from a list of two or more; a single entry is left as the fill
        // set it.
        m_feeTab->FillFYtoVsf(0);
        if (m_bars[FeeTab]->listCount(kClassList) > 1)
            selectFirstFeeClass();
    } else if (key == QLatin1String("FYAddRow")) {
        AddOneRowFY();
    } else if (key == QLatin1String("FYDelRow")) {
        DelOneRowFY();
    } else if (key == QLatin1String("FYSaveAs")) {
        SaveAsFYFile();
        return;
    } else if (key == QLatin1String("FYHelp")) {
        showFeeHelp();
        return;
    } else {
        // Returning here skips markChanged, so a key this tab does not know leaves the unit work's
        // changed state alone.
        return;  // FYCJRefresh and FYQFJ come with the materials and full-fee prices
    }
    markChanged();
}

void frmEdit::chooseFeeClass(long row)
{
    // A failure ends in an error box and is not passed on, so callers such as selectFirstFeeClass
    // cannot tell it from success.
    if (!m_feeTab)
        return;
    try {
        m_feeTab->ChooseFeeClass(row);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void frmEdit::selectFirstFeeClass()
{
    ui::CommandBars* bar = m_bars[FeeTab];
    if (bar->listCount(kClassList) < 1)
        return;
    bar->setListIndex(kClassList, 0);
    // The item data holds the class's row, stored by showFeeClassList, and this is what
    // chooseFeeClass expects. The list position is another number: position 0 may carry row 4.
    chooseFeeClass(bar->listItemData(kClassList, 0).toLongLong());
}

void frmEdit::showFeeClassList()
{
    // Needs m_feeTab to exist, which holds when the tab calls it through its classListChanged
    // hook.
    ui::CommandBars* bar = m_bars[FeeTab];
    bar->clearList(kClassList);
    int current = -1;
    const QList<fees::FeeClassEntry>& entries = m_feeTab->classList();
    for (int i = 0; i < entries.size(); ++i) {
        bar->addListItem(kClassList, entries[i].text, QVariant::fromValue<qlonglong>(entries[i].row));
        // The selection is found by row, not by position: with entries at rows 2, 5 and 9 and
        // mlFYIndex at 5, position 1 is selected. When no entry matches, current stays -1 and no
        // position is set.
        if (entries[i].row == m_pages->mlFYIndex)
            current = i;
    }
    if (current >= 0)
        bar->setListIndex(kClassList, current);
    bar->setVisible(kClassList, m_feeTab->classListVisible());
}

// The totals the fee sheets are computed from: the norm-mode fee-class totals, or the sheets
// recalculated in bill mode.
void frmEdit::refreshFeeTotals()
{
    // Norm mode goes through the hook from setupFeeTab, so the fee tab must exist by then.
    if (m_pages->isNormMode()) {
        if (m_feeTab->hooks.TotalDEFY)
            m_feeTab->hooks.TotalDEFY();
        return;
    }
    // Bill mode: the sheets with the measure list filled and its rates refreshed in between.
    measureRecalculation();
}

void frmEdit::refreshKeptFeeTotals()
{
    // Without the fee tab or the materials part the kept sums stay as they were. The fee refresh
    // tool calls this ahead of RefreshFeeSheets.
    if (!m_feeTab || !m_materials)
        return;
    const materials::OwnerSuppliedSums& owner = m_materials->ownerSupplied();
    m_feeTab->kept.flaggedMarket = owner.market;
    m_feeTab->kept.flaggedTaxIncluded = owner.taxIncluded;
    m_feeTab->kept.flaggedMarket29 = owner.separateBase;
    m_feeTab->kept.equipment = m_materials->equipmentTotal();
}

void frmEdit::RefreshFeeSheets()
{
    if (!m_feeTab)
        return;
    // The test reads the disk at each call, so a fee file written since the last refresh is
    // noticed. A folder of that name does not count as a stored file.
    const bool stored = QFileInfo(slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::FY).isFile();
    m_feeTab->FillFYtoVsf(stored ? 1 : 0);
}

// This and the forwarding methods below do nothing until setupFeeTab has built the fee tab.
void frmEdit::RefreshFY()
{
    if (m_feeTab)
        m_feeTab->RefreshFY();
}

void frmEdit::FillFYtoVsf(int SendKind)
{
    if (m_feeTab)
        m_feeTab->FillFYtoVsf(SendKind);
}

void frmEdit::CopyFYFile()
{
    if (m_feeTab)
        m_feeTab->CopyFYFile();
}

// Neither this nor DelOneRowFY marks the unit work as changed; onFeeToolClick does so after the
// call, and another caller has to do it itself.
void frmEdit::AddOneRowFY()
{
    if (m_feeTab)
        m_feeTab->AddOneRowFY();
}

void frmEdit::DelOneRowFY()
{
    if (m_feeTab)
        m_feeTab->DelOneRowFY();
}

void frmEdit::OpenFYFile()
{
    if (m_feeTab)
        m_feeTab->OpenFYFile();
}

void frmEdit::RefreshUserfy(const QString& SendStr)
{
    if (m_feeTab)
        m_feeTab->RefreshUserfy(SendStr);
}

void frmEdit::SaveAsFYFile()
{
    if (m_feeTab)
        m_feeTab->SaveAsFYFile();
}
