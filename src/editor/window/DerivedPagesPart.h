#pragma once
#include <QObject>
#include <memory>

class frmEdit;
namespace grid {
class GridChangeWatch;
}
namespace materials {
class SheetLayoutKeys;
}

// What the editor window derives from its sheets and keeps beside them in the working folder:
// the fee sheets (bill FY and FY_HZ, norm FY<n> and TotalFY), the cost summaries (CS_HZ, the
// measure calculation table, the other items' totals), the unit work's total in its information
// and tag, the measure sheet and other items a unit work gets from the library, and the resource
// analysis (GCCJ.mdb, the materials page) with its pages FB_FX and CS_FX. Every save brings them
// up to date first, from the sheets as they are priced (rows are priced as they are edited), the
// analysis too (made when the unit work has none and its sheets hold rows it counts); the
// reports, and whatever else reads the analysis pages, refresh it as well.
class DerivedPagesPart : public QObject {
    Q_OBJECT

public:
    explicit DerivedPagesPart(frmEdit& window);
    ~DerivedPagesPart() override;

    // Starts watching the loaded pages: a save after no change of them brings nothing up to date.
    void watchPages();

    // Before a save writes the pages (every save road: BakPro, closing, save-as). On the
    // materials tab first the prices typed there, as leaving the tab applies them. Bill mode: the
    // sub-item sheet's totals over its priced rows (a whole recalculation for the installation
    // norm system, whose labour-share items follow the sums, and for a sheet priced under other
    // settings than those now in force: another bill standard, specialty or fee templates), the measure sheet from
    // the library when the unit work has work and no measure sheet the user has seen, its rate
    // items and its recalculation, the measure calculation table; norm mode: the fee classes.
    // Then both: the default other items when there are none, the resource analysis run (with its
    // progress) when it is missing or no longer fits the sheets and they hold rows it counts, the fee
    // sheets, the fee pages, the cost summaries and the total; the analysis pages rebuilt when the
    // analysis ran or the sheets changed since them, or removed, and the materials page marked out
    // of date, when the analysis could not be brought up to date (it failed, or the save came from
    // the materials tab). What this changes is none of the user's: the changed flag stays as it
    // was. A step that fails is told and ends the refresh; the save goes on, the work itself is
    // never lost to it.
    void bringUpToDate();

public slots:
    // The resource analysis run (with its progress) when the unit work has none or it no longer
    // fits the sheets, and in bill mode the analysis pages FB_FX and CS_FX rebuilt when they are
    // missing or older than the sheets. Entering the reports tab runs it; so may any output that
    // reads those pages of an open editor. False when the analysis could not run (told already).
    bool RefreshAnalysisPages();

private:
    bool analysisFitsSheets();
    bool hasAnalysis();
    bool sheetsHaveResources();
    bool analyseForSave();
    void rebuildAnalysisPages();
    void analysisPagesForSave(bool analysed);

    frmEdit& m_window;
    // The sheets, other items, materials, fees and information since the derived pages were last
    // brought up to date.
    std::unique_ptr<grid::GridChangeWatch> m_figures;
    // The two sheets since the analysis pages were last written (or loaded).
    std::unique_ptr<grid::GridChangeWatch> m_analysedSheets;
    // The sheets' layout, read again only when it may have changed.
    std::unique_ptr<materials::SheetLayoutKeys> m_layoutKeys;
};
