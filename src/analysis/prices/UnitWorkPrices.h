#pragma once
#include <QString>

#include <vector>

namespace grid {
class GridModel;
}
namespace analysis {
class AnalysisEditor;
}

// The information prices of one open unit work (信息价设置 on its materials tab): the grid listed
// from the editor's materials grid, the unit work's page CJXXJ restored into it, the combined
// coefficient, and the market prices set from it as one plan over the materials grid and the
// sub-item sheet's main-material rows, applied whole or not at all. The grid's layout, the price
// rules and the price files are those of InfoPriceGrid.h and InfoPriceFiles.h, shared with the
// project-wide price collection.
namespace analysis::prices {

// FillCJtoVsf: the grid set up and filled from the editor's materials grid, in its order, with
// the rows of kind "ZC", "BA", "AB" and "AC" (labour, machine shifts, composites and any other
// kind are not listed): number, code ("主材-" before a main material's), name, unit, quantity,
// the main material's market price, norm price, ID, norm system, conversion code and the row of
// the materials grid.
void FillCJtoVsf(grid::GridModel& grid, const grid::GridModel& materials);

// The page CJXXJ of the unit work (a grid file in its working folder) merged into the grid just
// listed: a row takes the stored information and inquiry prices of the page's first row with the
// same code value and exactly the same name, coefficient "0", market price the information price,
// else the inquiry price; the page's source text is kept when it holds more than two characters.
// True with nothing done when the page is not there. False with the reason, naming the page, when
// it cannot be read; the grid is then as listed.
bool restoreInfoPricePage(grid::GridModel& grid, const QString& pagePath, QString* sourceText, QString* error);

// A change of the combined coefficient (a fraction): every row carrying an information or
// inquiry price gets its coefficient amount (the price x k) and its market price (the price + the
// amount, as written) again. The rows recomputed.
int applyCoefficient(grid::GridModel& grid, double coefficient);

// 设置为市场价 worked out before anything of the unit work changes.
struct MarketPricePlan {
    struct MaterialPrice {
        int row = 0;    // the row of the materials grid
        QString price;  // "0.00": the tax-included price when taxIncluded, else the market price
    };
    struct SheetPrice {
        int row = 0;    // a main-material row of the sub-item sheet
        QString price;  // its unit price and material part, "0.00"
    };
    bool taxIncluded = false;
    std::vector<MaterialPrice> materials;
    std::vector<SheetPrice> sheetRows;
    QString error;  // empty when every row worked out
    bool ok() const { return error.isEmpty(); }
};

// The plan of 设置为市场价 (with taxIncluded: 信息价为含税价):
// - every row whose market price is not 0 and whose row number names a row of the materials grid
//   gives that row its price; a main material left at the market price it was listed with, and
//   without an information or inquiry price, is left alone (with 含税 ticked it would otherwise
//   lose its tax at every press);
// - when the grid ends with main materials, those whose market price is above 0 and differs from
//   their norm price go into every main-material row of the sub-item sheet with the same code
//   value (after "主材-") and exactly the same name: the tax-excluded price the materials grid gets.
// A material whose tax rate is -1 cannot take a tax-included price: the plan names it and holds
// nothing.
MarketPricePlan planMarketPrices(const grid::GridModel& prices, const grid::GridModel& materials,
                                 const grid::GridModel& subItems, bool taxIncluded);

// The plan applied through the editor: each material row written and repriced (ChangeCJPrice and
// TotalCurrentCJPrice), then each main-material row of the sub-item sheet given its price and
// repriced (TotalCurrentPrice); the unit work is marked changed. All or nothing: when a step
// fails, both grids are put back as they were and the reason is given.
bool applyMarketPricePlan(const MarketPricePlan& plan, AnalysisEditor& editor, QString* error);

}  // namespace analysis::prices
