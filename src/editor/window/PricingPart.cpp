// The editor window's whole-sheet pricing: the recalculations of the sub-item and measure sheets,
// their marker rows, the installation rate items and the measure calculation table. The work is
// pricing::SheetRecalc's on the window's pages; the window picks the sheets, hands over its sheet
// context and decides what a failure shows.
#include "editor/window/PricingPart.h"

#include "editor/window/MeasuresPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/SheetContext.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/entry/EntryCore.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/window/MeasureSteps.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "storage/PrjWindowInfo.h"

PricingPart::PricingPart(frmEdit& window) : m_window(window) {}

PricingPart::~PricingPart() = default;

void PricingPart::TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_window.m_pricing->TotalCurrentPrice(SendVsf, SendRow);
}

void PricingPart::TotalCurrentPrice2(grid::GridModel& SendVsf, int SendRow)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_window.m_pricing->TotalCurrentPrice2(SendVsf, SendRow);
}

void PricingPart::wirePricing()
{
    m_recalc = std::make_unique<pricing::SheetRecalc>(
        *m_window.m_pricing, [this](int gridIndex) -> grid::GridModel& { return m_window.m_pages->vsfEdit(gridIndex); },
        [this]() -> editor::SheetContext& { return m_window.sheetContext(); });
    // The sheet commands (subtotals, row commands, pasting) reprice through the window.
    m_window.m_sheetContext.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    m_window.m_entry->hooks.TotalXJ = [this](int gridIndex) { TotalXJ(gridIndex); };
    m_window.m_entry->hooks.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    m_normFeeHooks.TotalJSJ = [this](int kind) { TotalJSJ(kind); };
    // Whatever changed a sheet, its closing rows follow once the work under way is done.
    m_recalc->setClosingRowsChanged([this] {
        if (m_settlePosted || m_inFeeStep)
            return;
        m_settlePosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_settlePosted = false;
                settleClosingRows();
                refreshFeeSummaryRows();
            },
            Qt::QueuedConnection);
    });
}

void PricingPart::settleClosingRows()
{
    if (!m_window.isLoaded() || !m_recalc)
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    try {
        m_recalc->SettleClosingRows();
    } catch (const std::exception&) {
        // The closing rows are read whole at the next update; the change that asked stands.
    }
}

pricing::SheetRecalc& PricingPart::sheetRecalc()
{
    return *m_recalc;
}

void PricingPart::recalculateSheet(int sheetIndex)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    const PricedUnder settings = currentSettings();
    m_recalc->TotalPrice(sheetIndex);
    if (sheetIndex == EditorGrid::SubItems || sheetIndex == EditorGrid::Measures)
        m_pricedUnder[sheetIndex - EditorGrid::SubItems] = settings;
}

PricingPart::PricedUnder PricingPart::currentSettings() const
{
    const pricing::UnitWorkFacts facts = m_window.m_pricing->facts();
    const pricing::PricingSettings settings = pricing::PricingSettings::current();
    return {facts.pricingMode, facts.dwKind, facts.mainSystem, facts.billSpec, settings.rowLevelFees,
            settings.percentFromAmounts, settings.amountFormat, m_templateGeneration};
}

void PricingPart::takeSheetsAsPriced()
{
    if (!m_window.isLoaded())
        return;
    const PricedUnder settings = currentSettings();
    for (PricedUnder& sheet : m_pricedUnder)
        sheet = settings;
}

bool PricingPart::pricedUnderCurrentSettings(int sheetIndex) const
{
    if (!m_window.isLoaded() || (sheetIndex != EditorGrid::SubItems && sheetIndex != EditorGrid::Measures))
        return true;
    return m_pricedUnder[sheetIndex - EditorGrid::SubItems] == currentSettings();
}

void PricingPart::sumSheet(int sheetIndex)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalSums(sheetIndex);
}

void PricingPart::TotalPrice(int SendIndex)
{
    try {
        recalculateSheet(SendIndex);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void PricingPart::TotalXJ(int SendIndex)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    try {
        m_recalc->TotalXJ(SendIndex);
    } catch (const std::exception&) {
        // The marker rows are rewritten at the next recalculation; the edit that asked stands.
    }
}

void PricingPart::forgetBillFeeTemplate(const QString& path)
{
    m_window.pricing().forgetTemplate(path);
    ++m_templateGeneration;
}

void PricingPart::TotalJSJ(int SendKind)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalJSJ(SendKind);
}

void PricingPart::TotalRGZB(int SendKind)
{
    if (!m_window.isLoaded())
        return;
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalRGZB(SendKind);
}

// The measure recalculation of the tab switch: the sub-item sheet, then the rate-based measure
// items from its totals, then the measure sheet by the row-level fee method.
void PricingPart::measureRecalculation()
{
    recalculateSheet(EditorGrid::SubItems);
    m_window.parts().measuresPart().fillMissingMeasurePage();
    editor::RefreshJSCS(m_window);
    recalculateSheet(EditorGrid::Measures);
}

// Entering the other items in bill mode: the same, the measure refresh only for an existing page.
void PricingPart::otherItemsRecalculation()
{
    if (m_window.m_pages->isNormMode())
        return;
    recalculateSheet(EditorGrid::SubItems);
    if (editor::hasMeasurePage(m_window))
        editor::RefreshJSCS(m_window);
    else
        m_window.parts().measuresPart().fillMissingMeasurePage();
    recalculateSheet(EditorGrid::Measures);
}

void PricingPart::CreatCSDE()
{
    m_window.m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->CreatCSDE(m_window.slotRecord().WorkFolder);
}

// The pricing step of the whole recalculation before the reports: in bill mode both sheets and
// the measure calculation table. Its failures end it without a message.
void PricingPart::TotalAllPricing()
{
    if (!m_window.isLoaded() || m_window.m_pages->isNormMode())
        return;  // norm mode: the norm-mode fee step comes with the norm-mode fee classes
    try {
        recalculateSheet(EditorGrid::SubItems);
        m_window.parts().measuresPart().fillMissingMeasurePage();
        editor::RefreshJSCS(m_window);
        recalculateSheet(EditorGrid::Measures);
        CreatCSDE();
    } catch (const std::exception&) {
    }
}
