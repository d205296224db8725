// The fee tab of the editor window: its tools, its fee-class list, its grid's menu and edits, and
// the fee steps of the tab switch. The work itself is fees::FeeTab's.
#include "editor/window/FeeTabPart.h"

#include "editor/window/AuxDialogsPart.h"
#include "editor/window/PricingPart.h"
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
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/OtherItemsPart.h"

namespace {

// Key of the drop-down list of fee classes. Each item carries its fee-class row as data, and that
// row, not the item's position, is what chooseFeeClass takes.
const QString kClassList = QStringLiteral("FYZY");
const QString kFeeMenu = QStringLiteral("popFY");
// Editing these columns of the fee grid runs the calculation again: rate, amount, formula.
bool recalculatesFees(int col)
{
    return col == fees::FeeGridColumns::Rate || col == fees::FeeGridColumns::Amount || col == fees::FeeGridColumns::Formula;
}

}  // namespace

FeeTabPart::FeeTabPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

void FeeTabPart::TotalPrice(int SendIndex)
{
    m_window.parts().pricingPart().TotalPrice(SendIndex);
}

void FeeTabPart::forgetBillFeeTemplate(const QString& path)
{
    m_window.parts().pricingPart().forgetBillFeeTemplate(path);
}

FeeTabPart::~FeeTabPart() = default;

void FeeTabPart::setupFeeTab()
{
    // Until the window is loaded no FeeTab is made and m_feeTab stays null, which the tool and
    // forwarding methods below test for before they do anything.
    if (!m_window.isLoaded())
        return;
    // FeeTab is given a function, not a copy of the data: each call gathers the unit work's
    // settings afresh, so an edited location or project class is seen the next time FeeTab asks.
    m_feeTab = std::make_unique<fees::FeeTab>(*m_window.m_pages, [this] {
        const PrjWindowInfo& slot = m_window.slotRecord();
        fees::FeeUnitWork w;
        w.pricingMode = slot.PricingMode;
        w.specialty = slot.DWKind();
        w.mainSystem = m_window.mlMainSystemID;
        w.worksKind = slot.InfoCode[InfoRows::WorkType];
        w.projectClass = slot.InfoCode[InfoRows::ProjectClass];
        w.enterpriseGrade = slot.InfoCode[InfoRows::EnterpriseGrade];
        w.location = slot.InfoCode[InfoRows::Location];
        w.regionCode = m_window.m_region.CoreCode;
        w.baseCode = m_window.m_region.BaseCode;
        w.workFolder = slot.WorkFolder;
        w.userFeeFolder = storage::AppPath() + QStringLiteral("/用户费用");
        return w;
    });
    m_feeTab->hooks.classListChanged = [this] { showFeeClassList(); };
    setUpFeeDialogs();
    // Like the settings above, the totals are fetched on demand. They are copied field by field,
    // so a new figure needed by the fee sheets has to be added here too.
    m_feeTab->hooks.sheetTotals = [this] {
        const pricing::SheetTotals& t = m_window.pricing().sheetTotals();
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
    m_feeTab->hooks.TotalDEFY = [this] {
        // The call gets a local copy, so nothing done to the argument can alter CombinedFee in the
        // slot record.
        qint16 combinedFee = m_window.slotRecord().CombinedFee;
        m_window.parts().pricingPart().TotalDEFY(combinedFee);
    };

    grid::GridWidget* view = m_window.m_views[EditorGrid::Fees];
    // Rows below 1 are left out, and so are edits in other columns, such as a changed name, which
    // do not set off a calculation.
    connect(view, &grid::GridWidget::afterEdit, this, [this](int row, int col) {
        if (row >= 1 && recalculatesFees(col))
            RefreshFY();
    });
    // The fee grid's menu: insert and delete a fee row at the row clicked.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        const QModelIndex cell = view->indexAt(pos);
        if (cell.isValid()) {
            // The view's index is turned into grid coordinates before use. A click on empty space
            // or on row 0 leaves the current cell where it was, yet the menu still opens, so its
            // commands then act on the earlier row.
            const int row = view->tableModel()->gridRow(cell);
            if (row >= 1)
                m_window.m_pages->vsfEdit(EditorGrid::Fees).setCurrentCell(row, view->tableModel()->gridCol(cell));
        }
        m_window.m_bars[frmEdit::FeeTab]->popupMenu(kFeeMenu, view->viewport()->mapToGlobal(pos));
    });
}

void FeeTabPart::onFeeToolClick(const QString& key)
{
    if (!m_feeTab)
        return;
    // The dialog tools get the key first; the chain below sees only what they did not take. The
    // ones taken mark the unit work as changed, except FYFind and FYFYK.
    if (runFeeDialogTool(key)) {
        if (key != QLatin1String("FYFind") && key != QLatin1String("FYFYK"))
            m_window.markChanged();
        return;
    }
    if (key == QLatin1String("FYMR")) {
        // Loads with 0, the same argument RefreshFeeSheets uses when there is no stored sheet. The
        // first class is then selected only if the list has at least two entries.
        m_feeTab->FillFYtoVsf(0);
        if (m_window.m_bars[frmEdit::FeeTab]->listCount(kClassList) > 1)
            selectFirstFeeClass();
    } else if (key == QLatin1String("FYAddRow")) {
        AddOneRowFY();
    } else if (key == QLatin1String("FYDelRow")) {
        DelOneRowFY();
    } else if (key == QLatin1String("FYSaveAs")) {
        // Saving a copy and showing help return early, so neither reaches markChanged() at the
        // end.
        SaveAsFYFile();
        return;
    } else if (key == QLatin1String("FYHelp")) {
        m_window.parts().auxDialogs().showFeeHelp();
        return;
    } else {
        return;  // FYCJRefresh and FYQFJ come with the materials and full-fee prices
    }
    m_window.markChanged();
}

void FeeTabPart::chooseFeeClass(long row)
{
    if (!m_feeTab)
        return;
    try {
        // Reached from clicks and list changes, where an exception must not pass through Qt's
        // event handling, so it is shown in a message box and ends here. Callers are not told that
        // the choice failed.
        m_feeTab->ChooseFeeClass(row);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void FeeTabPart::selectFirstFeeClass()
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::FeeTab];
    if (bar->listCount(kClassList) < 1)
        return;
    // The position in the list and the class are two different numbers: position 0 may carry row
    // 7, and then 7 is chosen.
    bar->setListIndex(kClassList, 0);
    chooseFeeClass(bar->listItemData(kClassList, 0).toLongLong());
}

// Finds the list entry whose data equals `row`, marks it and chooses that class. If no entry
// carries the row, neither the list nor the sheet changes.
void FeeTabPart::showFeeClass(long row)
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::FeeTab];
    for (int i = 0; i < bar->listCount(kClassList); ++i) {
        if (bar->listItemData(kClassList, i).toLongLong() != row)
            continue;
        {
            // Keeps the bar from announcing the new index, so the class is chosen once, by the
            // call after this block. The block ends first, so signals are back on while that call
            // runs.
            const QSignalBlocker quiet(bar);
            bar->setListIndex(kClassList, i);
        }
        chooseFeeClass(row);
        return;
    }
}

void FeeTabPart::showFeeClassList()
{
    ui::CommandBars* bar = m_window.m_bars[frmEdit::FeeTab];
    bar->clearList(kClassList);
    // Stays -1 when no entry matches the page's mlFYIndex; the refilled list is then given no
    // selection. The match is made on the row, so the selection survives entries being added or
    // moved.
    int current = -1;
    const QList<fees::FeeClassEntry>& entries = m_feeTab->classList();
    for (int i = 0; i < entries.size(); ++i) {
        bar->addListItem(kClassList, entries[i].text, QVariant::fromValue<qlonglong>(entries[i].row));
        if (entries[i].row == m_window.m_pages->mlFYIndex)
            current = i;
    }
    if (current >= 0)
        bar->setListIndex(kClassList, current);
    bar->setVisible(kClassList, m_feeTab->classListVisible());
}

// The totals the fee sheets are computed from: the norm-mode fee-class totals, or the sheets
// recalculated in bill mode.
void FeeTabPart::refreshFeeTotals()
{
    // Only one of the two ways runs: norm mode ends here and does not touch the sheets'
    // recalculation.
    if (m_window.m_pages->isNormMode()) {
        if (m_feeTab->hooks.TotalDEFY)
            m_feeTab->hooks.TotalDEFY();
        return;
    }
    // Bill mode: the sheets with the measure list filled and its rates refreshed in between.
    m_window.parts().pricingPart().measureRecalculation();
}

void FeeTabPart::refreshKeptFeeTotals()
{
    // Without a fee tab or a materials grid the kept figures stay as they were; they are not set
    // to zero.
    if (!m_feeTab || !m_window.parts().materialsTab().materialsGrid())
        return;
    const materials::OwnerSuppliedSums& owner = m_window.parts().materialsTab().materialsGrid()->ownerSupplied();
    m_feeTab->kept.flaggedMarket = owner.market;
    m_feeTab->kept.flaggedTaxIncluded = owner.taxIncluded;
    m_feeTab->kept.flaggedMarket29 = owner.separateBase;
    m_feeTab->kept.equipment = m_window.parts().materialsTab().materialsGrid()->equipmentTotal();
}

void FeeTabPart::RefreshFeeSheets()
{
    if (!m_feeTab)
        return;
    // A bill sheet in the grid is the one to recalculate, also before its page is first written:
    // loading the system sheet over it would drop what was changed on it.
    const bool stored = QFileInfo(m_window.slotRecord().WorkFolder + QLatin1Char('/') + UnitWorkFiles::FY).isFile()
                        || (!m_window.m_pages->isNormMode() && m_window.m_pages->hasFeeSheet());
    // 1 keeps the sheet there is, 0 loads the system sheet. With no fee file on disk, bill mode
    // with a sheet in the grid gives 1, and norm mode gives 0 whatever the grid holds.
    m_feeTab->FillFYtoVsf(stored ? 1 : 0);
}

void FeeTabPart::refreshFeeSheetsFromTotals()
{
    // The totals come first and the fee sheets last, because the sheets are calculated from them.
    // refreshKeptFeeTotals stands between the two, as it copies the materials grid's sums into the
    // fee tab; moved up, it could hand over figures from before the recalculation.
    m_window.parts().materialsTab().TotalJBPrice();
    m_window.parts().materialsTab().TotalCJPrice();
    m_window.parts().otherItems().totalOtherItems();
    m_window.parts().materialsTab().TotalSBPrice();
    refreshKeptFeeTotals();
    RefreshFeeSheets();
}

// This and the methods below pass the call on to FeeTab and do nothing before setupFeeTab has made
// one. They do not mark the unit work as changed; for the tools, onFeeToolClick does that.
void FeeTabPart::RefreshFY()
{
    if (m_feeTab)
        m_feeTab->RefreshFY();
}

void FeeTabPart::FillFYtoVsf(int SendKind)
{
    if (m_feeTab)
        m_feeTab->FillFYtoVsf(SendKind);
}

void FeeTabPart::CopyFYFile()
{
    if (m_feeTab)
        m_feeTab->CopyFYFile();
}

void FeeTabPart::AddOneRowFY()
{
    if (m_feeTab)
        m_feeTab->AddOneRowFY();
}

void FeeTabPart::DelOneRowFY()
{
    if (m_feeTab)
        m_feeTab->DelOneRowFY();
}

void FeeTabPart::OpenFYFile()
{
    if (m_feeTab)
        m_feeTab->OpenFYFile();
}

void FeeTabPart::RefreshUserfy(const QString& SendStr)
{
    if (m_feeTab)
        m_feeTab->RefreshUserfy(SendStr);
}

void FeeTabPart::SaveAsFYFile()
{
    if (m_feeTab)
        m_feeTab->SaveAsFYFile();
}
