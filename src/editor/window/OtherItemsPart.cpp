// The editor window's other-items sheet: its default list, items fetched from the user library,
// its totals and the total the fee tab reads; the sheet work itself is editor/measures.
#include "editor/window/OtherItemsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/fees/FeeTab.h"
#include "editor/measures/OtherItems.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridEvents.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "editor/window/FeeTabPart.h"

#include <QDir>
#include <QTimer>

namespace {

measures::OtherItemsList listOf(UnitWorkPages& pages)
{
    measures::OtherItemsList list;
    list.normMode = pages.isNormMode();
    list.billSpec = static_cast<int>(pages.billSpec());
    list.budgetKind = pages.mlYSKind;
    return list;
}

}  // namespace

OtherItemsPart::OtherItemsPart(frmEdit& window) : m_window(window) {}

void OtherItemsPart::LoadQTDefault()
{
    if (!m_window.isLoaded())
        return;
    measures::LoadQTDefault(m_window.m_pages->vsfEdit(EditorGrid::OtherItems), listOf(*m_window.m_pages));
}

// The default list in place of other items that hold amounts only when the user agrees; one
// question for every command that reloads the list. False when the sheet was kept.
bool OtherItemsPart::LoadQTDefaultAsked()
{
    if (!m_window.isLoaded())
        return false;
    if (measures::DefaultListDropsAmounts(m_window.m_pages->vsfEdit(EditorGrid::OtherItems), listOf(*m_window.m_pages))
        && !ui::AskYesNo(measures::kReplaceOtherItemsQuestion, ui::kProductTitle, true))
        return false;
    LoadQTDefault();
    m_window.markChanged();
    return true;
}

bool OtherItemsPart::FillUserQT(long number)
{
    if (!m_window.isLoaded())
        return false;
    return measures::FillUserQT(m_window.m_pages->vsfEdit(EditorGrid::OtherItems),
                                QDir(modStart::AppFolders.UserDataPath).filePath(measures::kUserQTFile), number);
}

void OtherItemsPart::TotalQTPrice()
{
    if (!m_window.isLoaded())
        return;
    const double total = measures::TotalQTPrice(m_window.m_pages->vsfEdit(EditorGrid::OtherItems), modFuction::AmountFormat);
    if (m_window.parts().feeTabPart().feeTab())
        m_window.parts().feeTabPart().feeTab()->kept.otherItems = total;
}

// The other-items total before the fee sheets are built. Norm mode totals its sheet too, so that
// its fee base is never left at the 0 of a freshly opened window.
void OtherItemsPart::totalOtherItems()
{
    // Under the 2008 and 2013 bill standards a bill-mode unit work totals its other items from
    // their detail lists, which put their totals into the sheet and total it.
    if (detailsFeedTheSheet())
        TotalQTMXPrice();
    else
        TotalQTPrice();
}

// Entering the other-items tab: a missing page, one with only its header row and one without any
// item (as a new unit work saves it) get the default list.
void OtherItemsPart::fillMissingOtherItems()
{
    if (measures::OtherItemsEmpty(m_window.m_pages->vsfEdit(EditorGrid::OtherItems)))
        LoadQTDefault();
}

void OtherItemsPart::setUpOtherItems()
{
    m_window.m_cellHooks->TotalQTPrice = [this] { TotalQTPrice(); };
    m_window.m_cellHooks->FillUserQT = [this](long number) { return FillUserQT(number); };
}

bool OtherItemsPart::detailsFeedTheSheet() const
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return false;
    const long spec = m_window.m_pages->billSpec();
    return spec == static_cast<long>(BillSpec::Spec2008) || spec == static_cast<long>(BillSpec::Spec2013);
}

// Starting to edit the unit offers the unit list, which also takes typed text. A cell whose figure
// is computed (the amount) or comes from the details takes no typing: the user is told where the
// figure comes from, once the key that started the edit has been dealt with.
void OtherItemsPart::onOtherItemsBeforeEdit(grid::EditEvent* event)
{
    grid::GridModel& sheet = m_window.m_pages->vsfEdit(EditorGrid::OtherItems);
    measures::OtherItemsFeeds feeds;
    feeds.details = detailsFeedTheSheet();
    feeds.serviceFee = !m_window.m_pages->isNormMode() && m_window.m_pages->billSpec() == static_cast<long>(BillSpec::Spec2003);
    const QString refused = measures::RefusedOtherItemsCellText(sheet, event->row, event->col, feeds);
    if (!refused.isEmpty()) {
        event->cancel = true;
        if (!m_refusalPending) {
            m_refusalPending = true;
            QTimer::singleShot(0, this, [this, refused] {
                m_refusalPending = false;
                ui::MsgBox(refused, ui::Buttons::Ok, ui::Icon::Information);
            });
        }
        return;
    }
    if (event->col != measures::OtherItemsColumns::Unit)
        return;
    try {
        if (sheet.row() != event->row || sheet.col() != event->col)
            sheet.setCurrentCell(event->row, event->col);
        modFuction::FillUnitComboList(sheet, editor::mainConnection());
    } catch (const std::exception&) {
        // Without the unit table the unit is typed.
    }
}
