#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "editor/materials/MaterialsEditor.h"
#include "editor/window/PartUnitWork.h"

class frmEdit;

namespace grid {
class GridWidget;
struct EditEvent;
struct KeyDownEvent;
}  // namespace grid
namespace materials {
class MaterialsGrid;
class MarketPriceFiles;
struct AnalysisOptions;
struct RepricingInputs;
}  // namespace materials

// The editor window's materials tab: its grid and where-used list, the market prices (the pages
// SC and ZL and the .sj files, the repricing of the sheets from the grid, the provisional
// materials, the machine-shift prices), and the resource analysis with the price dialogs of the
// tab. The work is done in editor/materials; its public slots are procedures the tab tools and
// other windows call by name. It serves the materials dialogs' interface (materials::MaterialsEditor)
// in the window's place.
class MaterialsTabPart : public QObject, public PartUnitWork, public materials::MaterialsEditor {
    Q_OBJECT

public:
    explicit MaterialsTabPart(frmEdit& window);
    ~MaterialsTabPart() override;

    // The materials tab of the unit work (nullptr before the window loaded).
    materials::MaterialsGrid* materialsGrid() const override { return m_materials.get(); }
    // Commercial concrete and mortar (CodeEditorPart's) and a row's pricing (PricingPart's).
    void Makeconcret(int SendSetupKind, int SendType) override;
    void MakeSPSJ(int SendSetupKind, int SendType) override;
    void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow) override;
    // The where-used list laid over the window (nullptr until first shown).
    grid::GridWidget* cjUseList() const { return vsfCJtemp; }

public slots:
    // ---- the materials grid (MaterialsTabPart.cpp; see materials::MaterialsGrid) ----
    // Fills the materials grid from the last resource analysis; the analysis shows what it throws.
    void FillCJHZ();
    void TotalCJXJ();
    // The price differences per fee class into TotalFY; throws to the caller.
    void TotalCJPrice();
    void TotalJBPrice();
    void TotalSBPrice();
    // On the current row of the materials grid; false when the tax rate refused the conversion.
    bool ChangeCJPrice(qint16 SendKind);
    void TotalCurrentCJPrice();
    void SelectCJasZL(qint16 SendKind, double SendValue, qint16 SendStart, qint16 sendEnd);
    // ---- market prices (MaterialsTabPart_MarketPrices.cpp) ----
    // SendKind 1: the pages SC and ZL of the unit work; any other kind: the .sj file named. The
    // save throws AppError naming a page it cannot write; the load tells what it cannot read.
    void SaveSJFile(qint16 SendKind, const QString& SendFileName) override;
    void LoadSJFile(qint16 SendKind, const QString& SendFileName);
    void SaveAsSJ();
    void OpenSJ();
    // The norm rows repriced from the materials grid and re-totalled; rows it could not price
    // are told once at the end.
    void RefreshCJ() override;
    void TotalDMCJ();
    void CreatQDFXB();
    // Machine-shift market prices from the component prices of JXCLB, and back to region prices.
    void CreatJXDJ2();
    void RestoreJXPrice();
    // ---- the resource analysis and the price dialogs of the tab
    // (MaterialsTabPart_Analysis.cpp; see materials::RunAnalysis and editor/materials/frm*) ----
    // A run for this unit work with these options; showKind 0 ends on the materials tab, 1 where
    // the editor stands. False when it failed (shown) or a run is already on its way.
    bool RunResourceAnalysis(const materials::AnalysisOptions& options, int showKind,
                             const std::function<void(int sheet, int row, int lastRow)>& progress = {}) override;
    // The analysis dialog shown modeless on top and its run started at once: a run the program
    // starts, which leaves the changed flag as it was.
    bool startAnalysis(int showKind) override;
    // The same run for a save, over sheets the save has just priced and totalled: no re-total
    // before the walk (it would rewrite the sheets the user saw); the editor stays on its tab.
    bool startAnalysisOfPricedSheets();
    bool analysisRunning() const override { return m_analysisRunning; }
    // The materials grid is empty or the sheets changed since the last run.
    bool analysisNeeded();
    // The tools FBSetSJ, CJCoe and CJModifyZC: true when the key was one of them.
    bool onAnalysisTool(int tab, const QString& key);
    // Whether a tool of these can run now.
    bool analysisToolReady(int tab, const QString& key);

public:
    // The window's steps: the grid made when the window loads, the tab's tools and grid events,
    // leaving the tab.
    void makeMaterialsGrid();
    void connectMaterialsView();
    // the market-price tools: true when the key was one of them
    void setUpMarketPrices();
    bool onMarketPricesTool(int tab, const QString& key);
    bool marketPricesToolCanRun(const QString& key);
    void leaveMaterialsTab();
    // What leaving the tab does with its prices and flags: kept with the unit work (its .sj
    // page), and the sheets repriced from them where the unit work is priced so. A save made on
    // the tab does it first, so that what it writes is what the prices typed give.
    void applyMaterialPrices();
    // A norm row just entered into a sheet from the library, at the unit work's own prices: where
    // the sheets are priced from the materials grid (bill pricing, or norm pricing with the
    // market differences in the direct cost) and a price the row reads there differs from the
    // region's, the row is priced from the grid as the repricing of the sheets prices it.
    void priceEnteredNorm(grid::GridModel& sheet, int row);
    void connectMarketPriceEvents();
    void onMaterialsBeforeEdit(grid::EditEvent* event);
    void onMaterialsAfterEdit(int row, int col);
    void onMaterialsKeyDownEdit(grid::KeyDownEvent* event);
    void ShowCJSelectXJ();

private:
    // The sheets repriced from the materials grid (RefreshCJ without marking the unit work
    // changed), its failures told once.
    void repriceFromMaterials();
    // What a repricing from the materials grid reads of this unit work.
    materials::RepricingInputs repricingInputs();
    void onMaterialsCellButton(int row, int col);
    bool ShowCJUseDE();
    void hideCJUseList();
    void jumpToCJUse(int listRow);

    frmEdit& m_window;
    std::unique_ptr<materials::MaterialsGrid> m_materials;
    std::unique_ptr<materials::MarketPriceFiles> m_sjFiles;
    grid::GridWidget* vsfCJtemp = nullptr;  // the where-used list of the materials grid
    bool m_analysisRunning = false;         // a resource analysis is on its way
    bool m_sheetsPriced = false;            // the run's sheets need no re-total (a save's run)
};
