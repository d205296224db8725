#pragma once
#include <QString>
#include <functional>

#include "editor/sheets/UnitWorkEditor.h"

namespace grid {
class GridModel;
}

namespace materials {

class MaterialsGrid;
struct AnalysisOptions;

// What the materials dialogs (analysis, market prices, coefficients, main materials, commercial
// concrete) ask of the editor window of their unit work beyond its pages. The window implements it.
class MaterialsEditor : public virtual editor::UnitWorkEditor {
public:
    // The materials tab of the unit work (nullptr before the window loaded).
    virtual MaterialsGrid* materialsGrid() const = 0;
    // The resource analysis: whether one is on its way, a run with the given options, and the
    // analysis dialog shown with its run started at once.
    virtual bool analysisRunning() const = 0;
    virtual bool RunResourceAnalysis(const AnalysisOptions& options, int showKind,
                                     const std::function<void(int sheet, int row, int lastRow)>& progress = {}) = 0;
    virtual bool startAnalysis(int showKind) = 0;
    // Saves the market prices: SendKind 1 to the pages of the unit work, else to the .sj file named.
    virtual void SaveSJFile(qint16 SendKind, const QString& SendFileName) = 0;
    // The norm rows repriced from the materials grid and re-totalled.
    virtual void RefreshCJ() = 0;
    // Commercial concrete and mortar on the sheet of the tab shown.
    virtual void Makeconcret(int SendSetupKind, int SendType) = 0;
    virtual void MakeSPSJ(int SendSetupKind, int SendType) = 0;
    // Prices a row of the sub-item or measure sheet and the composite price of its bill item.
    virtual void TotalCurrentPrice(grid::GridModel& SendVsf, int SendRow) = 0;

protected:
    ~MaterialsEditor() = default;
};

}  // namespace materials
