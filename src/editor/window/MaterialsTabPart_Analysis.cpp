// The editor window's resource analysis and the price dialogs of the materials tab: the run with
// the window's own re-total, tab switch and fill; its entries from the tab change; the tools that
// open the market-price entry, the coefficients and the main-material prices. The run is
// materials::RunAnalysis; the dialogs live in editor/materials.
#include "editor/window/MaterialsTabPart.h"

#include "editor/window/MeasureSteps.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/materials/AnalysisRun.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/materials/frmEditYS_Analyz.h"
#include "editor/materials/frmEdit_ModifyZC.h"
#include "editor/materials/frmEdit_SJCoe.h"
#include "editor/materials/frmEdit_SetSJ.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QTabBar>

namespace {

namespace G = CJGridColumns;

const QString kSetReadyMix = QStringLiteral("FBSetSJ");
const QString kCoefficients = QStringLiteral("CJCoe");
const QString kMainMaterials = QStringLiteral("CJModifyZC");

}  // namespace

bool MaterialsTabPart::RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                                  const std::function<void(int, int, int)>& progress)
{
    if (!m_window.isLoaded() || m_analysisRunning)
        return false;
    // While the meter runs the user starts neither a second run nor a tab switch; the run's own
    // switch to the materials tab does not start one either.
    m_analysisRunning = true;
    m_window.m_tabs->setEnabled(false);
    struct Done {
        MaterialsTabPart* part;
        ~Done()
        {
            part->m_analysisRunning = false;
            part->m_window.m_tabs->setEnabled(true);
            // The run's switch to the materials tab set that bar's tools while it ran.
            part->m_window.refreshToolStates(part->m_window.Tab());
        }
    } done{this};

    // The measure sheet a bill unit work gets from the library comes before the walk: filled
    // after it, the sheet's rows would no longer be those the analysis numbered.
    // A library that cannot be read leaves it to the tab that shows the sheet to tell.
    if (!m_window.m_pages->isNormMode() && !editor::hasMeasurePage(m_window)) {
        try {
            m_window.parts().pricingPart().sumSheet(EditorGrid::SubItems);
            m_window.parts().measuresPart().fillMissingMeasurePage();
        } catch (const std::exception&) {
        }
    }

    materials::AnalysisRunSteps steps;
    steps.TotalQTPrice = [this] { m_window.m_cellHooks->TotalQTPrice(); };
    steps.TotalSBPrice = [this] { TotalSBPrice(); };
    steps.TotalPrice = [this](int grid) { m_window.parts().pricingPart().recalculateSheet(grid); };
    steps.TotalDEFY = [this](qint16 compositeFee) { m_window.parts().pricingPart().TotalDEFY(compositeFee); };
    steps.progress = progress;
    steps.sheetsPriced = m_sheetsPriced;
    steps.setTab = [this](int tab) { m_window.setTab(tab); };
    steps.FillCJHZ = [this] {
        hideCJUseList();
        m_materials->FillCJHZ();
    };
    const materials::AnalysisRunOutcome outcome = materials::RunAnalysis(*m_window.m_pages, options, showKind, steps);
    if (!outcome.report.isEmpty())
        ui::Warning(outcome.report.text());
    return outcome.ok;
}

bool MaterialsTabPart::startAnalysis(int showKind)
{
    if (!m_window.isLoaded() || m_analysisRunning)
        return false;
    // Started by the program (a tab that reads the analysis, a save, the reports), the run
    // derives its pages from the sheets: no change of the user's to keep or drop on closing.
    PrjWindowInfo& slot = m_window.slotRecord();
    const auto changed = slot.NeedSave;
    frmEditYS_Analyz dialog(this, &m_window);
    dialog.setGetShowKind(showKind);
    dialog.show();
    modFuction::SetFormTopmost(&dialog);
    const bool done = dialog.cmdSure_Click();
    slot.NeedSave = changed;
    return done;
}

bool MaterialsTabPart::startAnalysisOfPricedSheets()
{
    const bool before = m_sheetsPriced;
    m_sheetsPriced = true;
    const bool done = startAnalysis(materials::StayOnTab);
    m_sheetsPriced = before;
    return done;
}

bool MaterialsTabPart::analysisNeeded()
{
    return m_window.isLoaded()
           && (m_window.m_pages->vsfEdit(EditorGrid::Materials).rows() < 2 || m_window.slotRecord().NeedAnalyse == -1);
}

bool MaterialsTabPart::analysisToolReady(int tab, const QString& key)
{
    if (!m_window.isLoaded() || m_analysisRunning)
        return false;
    if (key == kSetReadyMix)
        return tab == frmEdit::SubItemTab;
    if (key == kCoefficients || key == kMainMaterials)
        return tab == frmEdit::MaterialsTab;
    return false;
}

bool MaterialsTabPart::onAnalysisTool(int tab, const QString& key)
{
    if (key != kSetReadyMix && key != kCoefficients && key != kMainMaterials)
        return false;
    if (!analysisToolReady(tab, key))
        return true;
    if (key == kSetReadyMix) {
        frmEdit_SetSJ dialog(this, &m_window);
        dialog.exec();
    } else if (key == kCoefficients) {
        frmEdit_SJCoe dialog(this, &m_window);
        if (dialog.exec() == QDialog::Accepted)
            m_window.markChanged();
    } else {
        frmEdit_ModifyZC dialog(this, &m_window);
        if (dialog.exec() == QDialog::Accepted)
            m_window.markChanged();
    }
    return true;
}

// A double click on the market price of a main-material line opens the main-material prices.
void MaterialsTabPart::connectMarketPriceEvents()
{
    grid::GridWidget* view = m_window.m_views[EditorGrid::Materials];
    connect(view, &QAbstractItemView::doubleClicked, this, [this, view](const QModelIndex& index) {
        const int row = view->tableModel()->gridRow(index);
        const int col = view->tableModel()->gridCol(index);
        const grid::GridModel& g = m_window.m_pages->vsfEdit(EditorGrid::Materials);
        if (col != G::MarketPrice || row < G::FirstDataRow || row >= g.rows()
            || g.text(row, G::KindCode) != CJKind::MainMaterial)
            return;
        onAnalysisTool(frmEdit::MaterialsTab, kMainMaterials);
    });
}
