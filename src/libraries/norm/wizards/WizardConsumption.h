#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "editor/pricing/modManagerDE.h"

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}
namespace normlib {
struct RegionRecord;
}

// The consumption grid of the norm wizards without a window: what one unit of a norm item
// consumes (labour, materials, machine shifts, mixes and main materials, each with its quantity),
// typed by code and quantity, read back as the lines of the price roll-up, copied onto the
// summary page and rolled up in every base-price generation. The grid has the columns of the norm
// library's consumption grid (normlib::DSGridColumns); column 11 holds a filled row's resource ID.
namespace normwiz {

// The rows the grid offers before a norm's lines are loaded into it (49 empty lines).
inline constexpr int kWizardDSRows = 50;

// Whose grid it is: the supplementary-norm wizard's ("用量" shown, the base quantity hidden) or the
// conversion wizard's ("换算量" beside the shown "定额量", narrower columns).
enum class DSGridKind { Supplementary, Conversion };

// The grid and its read-only summary copy laid out: 14 columns with the captions and widths of the
// wizard's kind; the grid with kWizardDSRows rows, the copy with its header only.
void SetDSGridHead(grid::GridModel& ds, grid::GridModel& summary, DSGridKind kind = DSGridKind::Supplementary);

// Where the cursor goes after an Enter in the grid.
enum class DSMove {
    Stay,          // the cell stays current
    ToQuantity,    // column 4 of the row
    ToNextRow,     // column 1 of the next row
    ToNextButton,  // the list is finished: the Next button
};

// What typing a code needs: the norm system's database, the wizard's region and whether the
// system has main materials (System.ZC not 0).
struct DSContext {
    db::Connection* conn = nullptr;
    const normlib::RegionRecord* region = nullptr;
    bool mainMaterials = false;
};

// Enter in the code cell of a row; `typed` is what the cell editor holds, `stored` the cell's
// text before the edit. Unchanged: to the Next button on an empty row, else to the quantity.
// "*" and a number: that main material (refused with "本系统内不含主材！" in a system without
// them), the cursor staying. Otherwise the resource of the typed number (its leading number
// rounded, halves to the even one) with the row's quantity kept, then to the quantity. A code
// that names nothing gets the lookup's warning; the row keeps what it held, its code included.
DSMove EnterDSCode(const DSContext& context, grid::GridModel& ds, int row, const QString& typed, const QString& stored);

// Enter in the quantity cell: a changed text is evaluated (the evaluator's message and 0 when it
// is no expression), rounded to 4 decimals and priced; then to the next row's code, or staying on
// the last row.
DSMove EnterDSQuantity(grid::GridModel& ds, int row, const QString& typed, const QString& stored);

// "+" in the code column (or 插入): a copy of the current filled row below it. "-" (or 删除): the
// current filled row removed when another data row remains. False when nothing changed.
bool InsertDSLine(grid::GridModel& ds);
bool DeleteDSLine(grid::GridModel& ds);

// The current-row mark in column 0 of the row and of no other.
void MarkDSRow(grid::GridModel& ds, int row);

// The lines a roll-up counts: every row whose code does not begin with "*" and whose column 11
// holds a number other than 0, in grid order; both prices the regional price of column 7.
std::vector<modManagerDE::DSLine> GetDSArray(const grid::GridModel& ds);

// The D_DS.MateType of a grid row: 3 a mix ("BA"), 4 a main material ("ZC", or a code beginning
// with "*"), 1 any other line.
int DSMateType(const grid::GridModel& ds, int row);

// The summary copy: as many rows as the grid, the texts of its rows 1 on.
void CopyDSToSummary(const grid::GridModel& ds, grid::GridModel& summary);

// The stored consumption of norm `dmId` loaded into the grid in the table's order, with the
// region's prices: kWizardDSRows rows, or one empty row after the last line when there are more.
// A line whose resource no longer exists reads "无此项材机" with an empty ID, so it is neither
// totalled nor saved. Throws db::Error.
void FillDSToGrid(grid::GridModel& ds, db::Connection& conn, long long dmId, const normlib::RegionRecord& region);

// The conversion wizard's lines of a conversion item: the base norm's lines (`itemId` 0), or a
// stored conversion merged with them: a coefficient conversion's own lines beside the base norm's
// quantities, any other the base norm's lines with the conversion's quantities where it repeats
// them, then the lines only it has. Laid out as the conversion grid (`summary` false) or its
// summary copy, one empty row always after the lines (50 rows at the least). Throws db::Error.
void FillHSDSToGrid(grid::GridModel& ds, db::Connection& conn, long long baseId, long long itemId,
                    const normlib::RegionRecord& region, bool summary = false);

// The prices of resources in every base-price generation (D_CJDJZ), read at once:
// (MateID, generation code in upper case) -> CorePrice, the first row of each pair; none: no entry.
std::map<std::pair<long long, QString>, double> ReadGenerationPrices(db::Connection& conn, std::vector<long long> ids);

// The roll-up of the lines once for each base-price generation, in order: each line's regional
// price is the generation's CorePrice in D_CJDJZ (0 without one). Throws db::Error and, for more
// percentage lines than the roll-up takes, AppError.
std::vector<modManagerDE::DEPriceTotals> BaseRegionTotals(db::Connection& conn, std::vector<modManagerDE::DSLine> lines,
                                                          const QStringList& regions, qint16 totalKind, double coe,
                                                          const QString& priceDep);

}  // namespace normwiz
