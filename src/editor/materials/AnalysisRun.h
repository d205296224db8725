#pragma once
#include <QString>

#include <functional>

#include "editor/materials/ResourceAnalysis.h"

// One run of the resource analysis for an open unit work, as the analysis dialog starts it, without
// its window: the options into the sub-item sheet's column data and the composite-fee flag, the
// re-total of the pricing mode, the engine, the window record's flags, the switch to the
// materials tab and the fill of the materials grid.
class UnitWorkPages;

namespace materials {

// GetShowKind: where the editor stands when the run ends.
enum ShowKind : int {
    ShowMaterials = 0,  // switch the editor to the materials tab
    StayOnTab = 1,      // leave the editor on its tab (the run entered from the fee tab)
};

// What the run calls on the editor. Unset members do nothing. The re-total members throw on a
// failure, which ends the run.
struct AnalysisRunSteps {
    // The bill-mode re-total before the walk, in this order.
    std::function<void()> TotalQTPrice;  // the other items' grid
    std::function<void()> TotalSBPrice;  // the equipment and after-tax items
    std::function<void(int grid)> TotalPrice;  // 2 the sub-item sheet, 3 the measures
    // The norm-mode re-total: the fee calculation with the composite-fee flag.
    std::function<void(qint16 compositeFee)> TotalDEFY;
    // The sheets are priced and totalled as they stand (a save has just done it): no re-total
    // before the walk. The re-total after a rebar adjustment, which changes quantities, still runs.
    bool sheetsPriced = false;
    // The meter: the sheet, the row just done and the sheet's last row.
    std::function<void(int sheet, int row, int lastRow)> progress;
    // After a completed run: the editor to its materials tab (ShowMaterials only), then the
    // materials grid filled from the new database.
    std::function<void(int tab)> setTab;
    std::function<void()> FillCJHZ;
};

// The options the analysis dialog shows for a unit work, as its load sets its boxes.
struct AnalysisDialogState {
    AnalysisOptions options;
    bool showCompositeFee = false;  // chkSeprate: norm mode only
    bool showNoScaffolding = false; // chkJSJ: main norm system 5 (bill mode: only when already on)
};
AnalysisDialogState AnalysisDialogStateFor(UnitWorkPages& pages);

// The options a run stores, from the boxes as they stand: a box that is not shown stores 0.
AnalysisOptions OptionsToStore(const AnalysisOptions& boxes, const AnalysisDialogState& shown);

struct AnalysisRunOutcome {
    bool ok = false;      // the database was rebuilt, the flags cleared and the grid filled
    QString error;        // what failed (already shown)
    AnalysisReport report;  // the rows that could not be analysed in full (not yet shown)
};

// The run. A failure (re-total, database, engine) has been shown and leaves the previous GCCJ.mdb,
// the materials grid and the window's analysis and price-entry flags as they were. The tab
// control's index of the materials tab is 4.
AnalysisRunOutcome RunAnalysis(UnitWorkPages& pages, const AnalysisOptions& options, int showKind,
                               const AnalysisRunSteps& steps);

}  // namespace materials
