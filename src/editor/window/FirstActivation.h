#pragma once
#include <QString>
#include <functional>

namespace grid {
class GridModel;
}

// The first activation of a unit work made from a takeoff program's quantity file: the project
// manager hands the new editor window "n#path" (msInProInfo); the first time the information tab
// is left the quantities are imported into the sub-item sheet (and, for n = 1, into the
// measures), the subtotals added, and the market prices asked for when ready-mix concrete came
// in. The editor window supplies the steps; the import, the measure list and the market-price
// dialog belong to other windows and are reached only through the steps below.
namespace editor {

struct SheetContext;

struct FirstActivationSteps {
    std::function<int()> currentTab;
    // Sets the tab shown (the tab switch runs; with msInProInfo still set it only saves).
    std::function<void(int tab)> setTab;
    // The sheet uses the 2013 bill standard, shown as LoadJJKind shows it.
    std::function<void()> use2013Standard;
    // The quantity import (frmGetQDGcl): the file's rows into the sheet of the tab shown. Unset:
    // there is no import yet. False: it failed (it reported why).
    std::function<bool(const QString& path)> importQuantities;
    std::function<void(int gridIndex)> InputAllXJ;
    std::function<void(bool shown)> showCover;
    // FillCStovsf(0): the measure list.
    std::function<void(int kind)> FillCStovsf;
    // The import entered ready-mix concrete (its flag is -1).
    std::function<bool()> readyMixEntered;
    // The market-price dialog frmEdit_SetSJ, modal.
    std::function<void()> showMarketPrices;
    // Says that the unit work's quantities were not imported.
    std::function<void(const QString& text)> tell;
    long mainSystemCode = 0;  // information row 27's code
};

inline const QString kQuantitiesNotImported =
    QStringLiteral("工程量计算文件的导入尚未提供，本单位工程的工程量未导入。\n文件：%1");

// frmEdit.LoadInProInfo. Runs at most once per window (onceOnly); msInProInfo is empty when it
// returns, also when a step fails (the failure goes on to the caller).
void LoadInProInfo(QString& msInProInfo, bool& onceOnly, const FirstActivationSteps& steps);

// frmEdit.InputAllXJ on a sheet: a closing subtotal below the last named row and one above every
// title from the bottom up (a title in row 1 gets none), inserted without repricing; then the
// sheet is repriced once (ctx.TotalPrice). ctx.batchXJ is set meanwhile and cleared however it
// ends. Nothing when no row has a name.
void InputAllXJ(grid::GridModel& sheet, int gridIndex, SheetContext& ctx);

}  // namespace editor
