/*
 * Carries out an import's requests on the editor window, mostly by passing each call to the window
 * or the part of it that does the work. The object's own state is what beginRun creates and endRun
 * releases: helpers held for the length of a run of writes. TargetRun pairs the two calls.
 */
#include "imports/core/ImportTarget.h"

#include "editor/entry/BulkEntry.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/RowEntryPart.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

namespace imports {

qint32 EditorImportTarget::pricingMode() const
{
    return m_window.slotRecord().PricingMode;
}

long EditorImportTarget::mainSystem() const
{
    return m_window.slotRecord().MainSystem();
}

long EditorImportTarget::specialty() const
{
    return m_window.slotRecord().DWKind();
}

int EditorImportTarget::currentTab() const
{
    return m_window.Tab();
}

void EditorImportTarget::setTab(int tab)
{
    // A tab already shown is left alone, so the window is not made to switch to it again.
    if (m_window.Tab() != tab)
        m_window.setTab(tab);
}

grid::GridModel& EditorImportTarget::sheet(int gridIndex)
{
    return *m_window.vsfEdit(gridIndex);
}

void EditorImportTarget::fillOneBill(const QString& code)
{
    m_window.parts().rowEntry().FillOneBill(code);
}

void EditorImportTarget::fillDeInfo(const QString& code, qint32 systemCode, double quantity)
{
    m_window.parts().rowEntry().FillDeInfo(code, systemCode, quantity);
}

void EditorImportTarget::fillOneZC(qint32 id, int row, double quantity)
{
    m_window.parts().rowEntry().FillOneZC(id, row, quantity);
}

void EditorImportTarget::afterEdit(int gridIndex, int row, int col)
{
    m_window.parts().cellEdits().vsfEdit_AfterEdit(gridIndex, row, col);
}

void EditorImportTarget::renumber()
{
    m_window.RefreshXH();
}

void EditorImportTarget::fitNameColumn(int gridIndex)
{
    // A sheet without a view has nothing to widen and is passed over.
    if (grid::GridWidget* view = m_window.gridView(gridIndex))
        view->fitColumnWidth(4, 100);
}

void EditorImportTarget::markChanged()
{
    // Bound as a reference, so the flags are set in the window's own record and not in a copy.
    PrjWindowInfo& slot = m_window.slotRecord();
    slot.NeedSave = -1;
    slot.NeedCollect = -1;
}

void EditorImportTarget::showBaseUnits()
{
    // The mode is set even when there are no command bars; the two menu marks are changed as a
    // pair so that only one is ticked.
    modStart::UnitDisplayMode = UnitDisplay::BaseUnits;
    if (ui::CommandBars* bars = editor::mainBars()) {
        bars->setChecked(QStringLiteral("miEDeunit"), false);
        bars->setChecked(QStringLiteral("miEBaseunit"), true);
        bars->setCaption(QStringLiteral("miStatusUnit"), QStringLiteral("基本单位"));
    }
}

void EditorImportTarget::totalPrice(int gridIndex)
{
    m_window.parts().pricingPart().TotalPrice(gridIndex);
}

void EditorImportTarget::fillCStovsf(int sendLY)
{
    m_window.parts().measuresPart().FillCStovsf(sendLY);
}

void EditorImportTarget::loadJSCS()
{
    m_window.parts().measuresPart().LoadJSCS();
}

bool EditorImportTarget::hasNormSystem(long systemCode) const
{
    // The main system is accepted without a lookup; for others a position of 0 or less counts as
    // absent.
    return systemCode == mainSystem() || editor::normSystemPosition(systemCode) > 0;
}

void EditorImportTarget::showProgress(qint32 lMin, qint32 lMax)
{
    if (const auto& show = editor::environment().showProgress)
        show(lMin, lMax);
}

void EditorImportTarget::addProgress()
{
    if (const auto& add = editor::environment().addProgress)
        add();
}

void EditorImportTarget::hideProgress()
{
    if (const auto& hide = editor::environment().hideProgress)
        hide();
}

EditorImportTarget::EditorImportTarget(frmEdit& window) : m_window(window) {}

// Defined here because the header only declares BulkEntry and HeldFeeTemplates, and unique_ptr
// needs the complete types to delete them.
EditorImportTarget::~EditorImportTarget() = default;

// One read transaction over the reference databases for the whole run, as bulk entry holds it,
// and the fee templates looked up once for the run instead of once for every row it prices.
void EditorImportTarget::beginRun()
{
    // Without an entry object the run goes on with the fee templates alone.
    if (m_window.entry())
        m_bulk = std::make_unique<editor::BulkEntry>(*m_window.entry());
    m_templates = std::make_unique<pricing::HeldFeeTemplates>(m_window.pricing());
}

void EditorImportTarget::endRun()
{
    // Released in the reverse order of beginRun; resetting an empty pointer does nothing, so a run
    // without bulk entry ends the same way.
    m_templates.reset();
    m_bulk.reset();
}

}  // namespace imports
