#pragma once
#include <QString>

#include "editor/sheets/UnitWorkEditor.h"

namespace editor {

// What the editor's small dialogs (region, measure rates, quantity coefficient, batch norm
// deletion) ask of the editor window they work on. The window implements it; the dialogs find it
// through the slot of the window that was active when they loaded.
class AuxDialogsEditor : public virtual UnitWorkEditor {
public:
    // The tab shown (1 sub-items, 2 measures, ...).
    virtual int shownTab() const = 0;
    // The region with that code becomes the unit work's (its base prices, price tables, name).
    virtual void setUnitWorkRegion(const QString& regionCode) = 0;
    // The norm rows of sheet 2 or 3 read their prices again for the unit work's region.
    virtual void rereadRegionPrices(int gridIndex) = 0;
    // Sheet 2 or 3 recalculated whole with its totals.
    virtual void repriceSheet(int gridIndex) = 0;
    // The subtotals of sheet 2 or 3 rewritten.
    virtual void retotalSheet(int gridIndex) = 0;
    // Every page of the unit work saved into its working folder.
    virtual void saveUnitWorkPages() = 0;
    // The region shown on the sub-item bar's tool and in the main window's status band.
    virtual void showRegionCaptions() = 0;
    // The unit work changed since its last save (closing asks).
    virtual void markUnitWorkChanged() = 0;
    // The rate-based items of the measure sheet computed again from their rates.
    virtual void refreshRateItems() = 0;
    // The quantities of a scope of rows on the sheet shown times a coefficient (0 current row,
    // 1 marked rows, 2 all rows, 3 selected rows), the sheet repriced.
    virtual void scaleQuantities(int scope, double coefficient) = 0;
    // Every norm row of that code on the sheet shown removed with its main materials; the sheet
    // repriced when any went.
    virtual void deleteNormsByCode(const QString& code) = 0;

protected:
    ~AuxDialogsEditor() = default;
};

// The editor of the window active now (nullptr when none is active or loaded).
AuxDialogsEditor* ActiveAuxDialogsEditor();

}  // namespace editor
