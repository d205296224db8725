// The editor window's whole-sheet pricing: the recalculations of the sub-item and measure sheets,
// their marker rows, the installation rate items and the measure calculation table. The work is
// pricing::SheetRecalc's on the window's pages; the window picks the sheets, hands over its sheet
// context and decides what a failure shows.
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

void frmEdit::wirePricing()
{
    m_recalc = std::make_unique<pricing::SheetRecalc>(
        *m_pricing, [this](int gridIndex) -> grid::GridModel& { return m_pages->vsfEdit(gridIndex); },
        [this]() -> editor::SheetContext& { return sheetContext(); });
    // The sheet commands (subtotals, row commands, pasting) reprice through the window.
    m_sheetContext.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    m_entry->hooks.TotalXJ = [this](int gridIndex) { TotalXJ(gridIndex); };
    m_entry->hooks.TotalPrice = [this](int gridIndex) { TotalPrice(gridIndex); };
    m_normFeeHooks.TotalJSJ = [this](int kind) { TotalJSJ(kind); };
}

pricing::SheetRecalc& frmEdit::sheetRecalc()
{
    return *m_recalc;
}

void frmEdit::recalculateSheet(int sheetIndex)
{
    if (!isLoaded())
        return;
    m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalPrice(sheetIndex);
}

void frmEdit::TotalPrice(int SendIndex)
{
    try {
        recalculateSheet(SendIndex);
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
    }
}

void frmEdit::TotalXJ(int SendIndex)
{
    if (!isLoaded())
        return;
    m_pricing->setSettings(pricing::PricingSettings::current());
    try {
        m_recalc->TotalXJ(SendIndex);
    } catch (const std::exception&) {
        // The marker rows are rewritten at the next recalculation; the edit that asked stands.
    }
}

void frmEdit::forgetBillFeeTemplate(const QString& path)
{
    pricing().templates().forget(path);
}

void frmEdit::TotalJSJ(int SendKind)
{
    if (!isLoaded())
        return;
    m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalJSJ(SendKind);
}

void frmEdit::TotalRGZB(int SendKind)
{
    if (!isLoaded())
        return;
    m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->TotalRGZB(SendKind);
}

// The measure recalculation of the tab switch: the sub-item sheet, then the rate-based measure
// items from its totals, then the measure sheet by the row-level fee method.
void frmEdit::measureRecalculation()
{
    recalculateSheet(EditorGrid::SubItems);
    fillMissingMeasurePage();
    editor::RefreshJSCS(*this);
    recalculateSheet(EditorGrid::Measures);
}

// Entering the other items in bill mode: the same, the measure refresh only for an existing page.
void frmEdit::otherItemsRecalculation()
{
    if (m_pages->isNormMode())
        return;
    recalculateSheet(EditorGrid::SubItems);
    if (editor::hasMeasurePage(*this))
        editor::RefreshJSCS(*this);
    else
        fillMissingMeasurePage();
    recalculateSheet(EditorGrid::Measures);
}

void frmEdit::CreatCSDE()
{
    m_pricing->setSettings(pricing::PricingSettings::current());
    m_recalc->CreatCSDE(slotRecord().WorkFolder);
}

// The pricing step of the whole recalculation before the reports: in bill mode both sheets and
// the measure calculation table. Its failures end it without a message.
void frmEdit::TotalAllPricing()
{
    if (!isLoaded() || m_pages->isNormMode())
        return;  // norm mode: the norm-mode fee step comes with the norm-mode fee classes
    try {
        recalculateSheet(EditorGrid::SubItems);
        fillMissingMeasurePage();
        editor::RefreshJSCS(*this);
        recalculateSheet(EditorGrid::Measures);
        CreatCSDE();
    } catch (const std::exception&) {
    }
}
