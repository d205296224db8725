#pragma once
#include <QList>
#include <QString>

#include <array>
#include <functional>

// The rules of the price dialogs of the materials tab, without their windows: the ready-mix
// price list and its grade groups (市场价输入, 商砼价格维护), the market-price coefficients
// (市场价乘系数) and the main-material price list (统一修改主材价). The dialogs hold the
// controls and call these; tests call them directly.
//
// Numbers are read from cell and box texts as far as the text forms a number (anything else is
// 0); prices written are formatted "0.00" (halves away from zero).
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

namespace materials {

class MaterialsGrid;

// ---- ready-mix concrete prices (D_SHPrice of the reference database) ----------------------------

// The three prices of one kind of ready-mix concrete (1 non-pumped, 2 pumped), by grade group:
// [0] Code 1 (C15, C20), [1] Code 2 (C25), [2] Code 3 (every other grade). A group without a record
// is 0; a later record of a code replaces an earlier one.
using ReadyMixPrices = std::array<double, 3>;

// The group (1, 2 or 3) of a mix by the first three characters of its name, case-sensitive.
int readyMixGroup(const QString& mixName);

// The prices of a kind, from the records of region "Z3". Throws db::Error.
ReadyMixPrices LoadReadyMixPrices(db::Connection& conn, int kind);

// The list of one kind for the price-list dialog: ID, Code, Name, Unit, BasePrice, CorePrice and
// Kind as texts in columns 0 to 6 of one row per record, after the header row. Throws db::Error;
// the rows read before the error stay.
void LoadSHPrice(grid::GridModel& list, db::Connection& conn, int kind);

// Writes column 4 of every list row into BasePrice of the record whose ID is in column 0; rows
// whose record is gone are skipped. All rows or none: one transaction, rolled back on an error,
// which is thrown.
void SaveSHPrice(const grid::GridModel& list, db::Connection& conn);

// The mixes of the market-price entry grid (a copy of the materials grid, every row that is not a
// mix hidden): column 7 gets the group price of each listed mix. sendType != 0 overwrites every
// listed mix; sendType 0 only the mixes without a price, those whose tax-included and market
// prices are both 0 (a mix priced at a tax rate of 0 keeps its price). Prices are written as
// plain decimals (350, 351.5).
void PutSHPrice(grid::GridModel& entry, const ReadyMixPrices& prices, int sendType);

// Hides every data row of the entry grid whose kind code is not "BA".
void HideNonMixRows(grid::GridModel& entry);

// OK of the market-price entry: for every listed mix, the provisional mark when `provisional`;
// then, where the typed price formatted "0.00" differs from the materials grid's, that price into
// the materials grid, the market price derived from it at the row's tax rate and the row
// recomputed. Returns the rows changed.
QList<int> ApplyMixPrices(const grid::GridModel& entry, MaterialsGrid& materials, bool provisional);

// Whether the market prices are saved and the sheets repriced after the entry: always in bill
// mode; in norm mode only when the unit work's summary kind (cell (0, 51) of the sub-item sheet)
// is 1.
bool MarketPricesFollowEntry(int pricingMode, const QString& summaryKindText);

// ---- market prices times coefficients ----------------------------------------------------------

enum CoefficientLine {
    LabourLine = 0,     // 人工: kind AA
    MaterialLine,       // 材料: kinds BA, AB, AC
    MachineLine,        // 机械: kind AD
    AllLine,            // 全部人材机: every row with a code
    PrincipalLine,      // 主要材料(不含未计价材): column 19 ticked, not a main material
    SelectionLine,      // 选中行: the selected rows with a code
    CoefficientLines
};

struct CoefficientEntry {
    bool ticked = false;
    QString text;  // the box's text
};
using CoefficientEntries = std::array<CoefficientEntry, CoefficientLines>;

// A line is active when ticked and its number is greater than 0.
bool isActive(const CoefficientEntry& entry);
double coefficientOf(const CoefficientEntry& entry);

// The lines that run, by precedence: 全部人材机 alone, else 主要材料 alone, else 选中行 alone,
// else each active one of 人工, 材料, 机械 in that order.
QList<int> ChosenCoefficientLines(const CoefficientEntries& entries);

// The rows a line changes. The selection line takes the rows between the cursor row and the end
// of the selection, in whichever direction it was dragged, without empty codes and main
// materials.
QList<int> RowsOfCoefficientLine(const grid::GridModel& materials, int line);

// OK of the coefficient dialog: false (nothing done) with fewer than two rows in the materials
// grid; otherwise every chosen line multiplies the market prices of its rows (column 9 := k x
// column 9, "0.00"), derives the tax-included price and recomputes the row. An error restores the
// whole grid as it was before and is thrown.
bool ApplyCoefficients(MaterialsGrid& materials, const CoefficientEntries& entries);

// ---- main-material prices ----------------------------------------------------------------------

namespace ZCList {
inline constexpr int Sequence = 0;
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Price = 4;          // tax-excluded, editable
inline constexpr int OriginalPrice = 5;  // at load
inline constexpr int MaterialId = 6;
inline constexpr int MaterialsRow = 7;   // row in the materials grid
inline constexpr int OriginalName = 8;   // at load
inline constexpr int TaxIncluded = 9;    // editable
inline constexpr int TaxRate = 10;       // editable
inline constexpr int Count = 11;
}  // namespace ZCList

// The list's header and layout.
void InitZCGrid(grid::GridModel& list);
// One list row per main-material row (kind "ZC") of the materials grid, in grid order.
void FillZCGrid(grid::GridModel& list, const grid::GridModel& materials);
// The end of an edit in the list: the colour of a changed name or price, and the other price.
void AfterZCEdit(grid::GridModel& list, int row, int col);
// Every price times k ("0.00"), the tax-included price after it, the price cells red. Nothing for
// k 0 or 1; the caller asks first.
void MultiplyZCPrices(grid::GridModel& list, double k);
// Whether every price times k, and its tax-included price, stays an amount a cell holds.
bool ZCPricesInRange(const grid::GridModel& list, double k);
// The check of a text typed into the list's price, tax-included price or tax rate: the grid's
// message "数值超出范围，不能输入！" when it is no amount or would make the row's prices none (a tax
// rate of -1, which leaves no price before tax, included); empty when it is taken.
QString RefusedZCText(const grid::GridModel& list, int row, int col, const QString& text);
// A list row whose name or price (as a number) differs from its value at load.
bool isChangedZCRow(const grid::GridModel& list, int row);

// OK of the main-material list: the changed rows into the materials grid (name, prices, rate,
// amounts; the price difference and its amount brought to zero) and the sums, then the matching
// main-material rows of the sub-item sheet (same ID, the name and unit price at load) get the new
// name and price and are repriced through `repriceSheetRow`. Returns the number of changed rows.
int SaveZCPrice(const grid::GridModel& list, MaterialsGrid& materials, grid::GridModel& subItems,
                const std::function<void(int row)>& repriceSheetRow);

}  // namespace materials
