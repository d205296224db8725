/*
 * Carries out one resource analysis for an open unit work and works out which options its dialog
 * offers. The stored options are read from the sub-item sheet, limited to what the pricing mode
 * and main norm system allow, and limited again before they are stored. RunAnalysis sets the
 * window record, passes the engine a re-total callback for its stages, and fills the materials
 * grid only after the engine has succeeded.
 */
#include "editor/materials/AnalysisRun.h"

#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "storage/PrjWindowInfo.h"

namespace materials {

namespace {

constexpr long kInstallationSystem = 5;  // the main norm system with the scaffolding option
constexpr int kMaterialsTab = 4;

void billRetotal(const AnalysisRunSteps& s)
{
    if (s.TotalQTPrice)
        s.TotalQTPrice();
    if (s.TotalSBPrice)
        s.TotalSBPrice();
    if (s.TotalPrice) {
        s.TotalPrice(EditorGrid::SubItems);
        s.TotalPrice(EditorGrid::Measures);
    }
}

}  // namespace

AnalysisDialogState AnalysisDialogStateFor(UnitWorkPages& pages)
{
    AnalysisDialogState state;
    const AnalysisOptions stored = AnalysisOptions::fromSheet(pages.vsfEdit(EditorGrid::SubItems));
    const bool normMode = pages.slot().PricingMode == 1;
    state.showCompositeFee = normMode;
    // A composite fee stored in the sheet counts only in norm mode; in bill mode the box starts
    // cleared, whatever the sheet holds.
    state.options.compositeFee = normMode && stored.compositeFee;
    state.options.markedOnly = stored.markedOnly;
    state.options.machineSecondAnalysis = stored.machineSecondAnalysis;
    state.options.readyMixSecondAnalysis = stored.readyMixSecondAnalysis;
    if (pages.slot().MainSystem() == kInstallationSystem) {
        state.showNoScaffolding = normMode || stored.noAutoScaffolding;
        state.options.noAutoScaffolding = stored.noAutoScaffolding;
    }
    return state;
}

AnalysisOptions OptionsToStore(const AnalysisOptions& boxes, const AnalysisDialogState& shown)
{
    AnalysisOptions o = boxes;
    // A tick counts only while its box is shown, so a value left in a hidden box cannot reach the
    // stored options.
    o.noAutoScaffolding = shown.showNoScaffolding && boxes.noAutoScaffolding;
    o.compositeFee = shown.showCompositeFee && boxes.compositeFee;
    return o;
}

AnalysisRunOutcome RunAnalysis(UnitWorkPages& pages, const AnalysisOptions& options, int showKind,
                               const AnalysisRunSteps& steps)
{
    AnalysisRunOutcome outcome;
    PrjWindowInfo& slot = pages.slot();
    // Both fields are set before the engine starts, so they stay set when the run fails. The
    // re-total below reads CombinedFee back from the record.
    slot.NeedSave = -1;
    slot.CombinedFee = options.compositeFee ? 1 : 0;
    const bool normMode = slot.PricingMode == 1;

    AnalysisInputs in = analysisInputsFor(pages);
    in.options = options;
    in.progress = steps.progress;
    in.retotal = [&](RetotalStage stage) {
        // Only the re-total before the walk can be skipped; the later one must still run because
        // quantities have changed by then.
        if (stage == RetotalStage::BeforeWalk && steps.sheetsPriced)
            return;
        if (!normMode) {
            billRetotal(steps);
            return;
        }
        // In norm mode the sub-item sheet is totalled again before the fee calculation, and only
        // after a rebar adjustment.
        if (stage == RetotalStage::AfterRebarAdjustment && steps.TotalPrice)
            steps.TotalPrice(EditorGrid::SubItems);
        if (steps.TotalDEFY)
            steps.TotalDEFY(slot.CombinedFee);
    };
    const AnalysisResult result = RunResourceAnalysis(in);
    outcome.report = result.report;
    if (!result.ok) {
        outcome.error = result.error;
        return outcome;
    }
    // Cleared once the database is rebuilt and before the grid is filled, so a failed fill does
    // not ask for another analysis.
    slot.NeedAnalyseSJ = 0;
    slot.NeedAnalyse = 0;
    try {
        if (showKind == ShowMaterials && steps.setTab)
            steps.setTab(kMaterialsTab);
        if (steps.FillCJHZ)
            steps.FillCJHZ();
    } catch (const std::exception& e) {
        // The database is new; the grid could not follow. The next entry of the tab fills it.
        outcome.error = errorDescription(e);
        modFuction::ShowErrorBox(e);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace materials
