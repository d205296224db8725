#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/pricing/modManagerDE.h"
#include "libraries/data/NormSystems.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// What both norm wizards read when they open and write when they finish: the base-price
// generations of the region table, the unit names, the wizard's region, the norm lists, and a
// norm's price rows, lines and generation rows; and the banner's help texts. Values go in as
// parameters; price tables are named through the region's checked suffix. The writes run inside
// the caller's transaction.
namespace normwiz {

// A heading of a wizard's list: its caption centred in row 0, its width (twips; 0 hidden) and
// the alignment of its cells.
void SetListHeader(grid::GridModel& g, int col, const char* caption, int width, grid::Alignment align);

// A banner's help text: two lines, the first indented; one when the second is empty.
QString BannerText(const char* first, const char* second);

// The norm lists of the wizards: the rows of `sql`, whose columns are the first `cols` of
// DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, ID, Type, JF, HSCode, JS, GLDMID, read once
// into every list given under a heading row; the code, name and unit shown (定额号, 定 额 名 称, 单位),
// the others hidden. Throws db::Error.
void FillNormLists(db::Connection& norm, const QString& sql, int cols, const std::vector<grid::GridModel*>& lists);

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
