#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "libraries/data/NormSystems.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// What both norm wizards read when they open and write when they finish: the base-price
// generations of the region table, the unit names, the wizard's region, and a norm's price rows,
// lines and generation rows. Values go in as parameters; price tables are named through the
// region's checked suffix. The writes run inside the caller's transaction.
namespace normwiz {

// Every base-price generation of the system's region table (codes beginning with "Z"), in the
// table's order, however many there are. Throws db::Error (AppError for a bad table name).
QStringList ReadBaseRegions(db::Connection& billMain, const QString& dqTabe);

// The unit names of BillMain's table Unit, in its order.
QStringList ReadUnits(db::Connection& billMain);

// The wizard's region: the code given with its name from the region table; an empty suffix is
// taken from the table.
normlib::RegionRecord WizardRegion(db::Connection& billMain, const QString& dqTabe, const QString& coreCode,
                                   const QString& djCode);

// The five prices of norm `dmId` in the price table's row of `coreCode`, changed or added.
struct NormPrices {
    double man = 0, mate = 0, mach = 0, core = 0, jf = 0;
};
void StoreNormPrices(db::Connection& conn, const QString& table, long long dmId, const QString& coreCode,
                     const NormPrices& prices);

// The region's row of D_DMDJ<suffix>.
void StoreRegionPrices(db::Connection& conn, const normlib::RegionRecord& region, long long dmId, const NormPrices& prices);

// The D_DMDJZ rows of every generation but `skip` (the wizard's region, whose row holds the
// boxes' prices), from its roll-up (the regional values), slot by slot.
void StoreGenerationPrices(db::Connection& conn, long long dmId, const QStringList& regions,
                           const std::vector<modManagerDE::DEPriceTotals>& totals, const QString& skip);

// The grid's lines appended to D_DS under `dmId`, in grid order: every row whose column 11 holds
// a resource ID (above 0), and with `coefficients` also the coefficient rows (-1, -2, -3);
// MateType by DSMateType. Returns the lines written.
int StoreDSLines(db::Connection& conn, long long dmId, const grid::GridModel& lines, bool coefficients);

}  // namespace normwiz
