#pragma once
#include <QString>
#include <functional>

namespace grid {
class GridModel;
}

// The fees of a norm-mode unit work: every counted row of the sub-item sheet is summed into the
// row of its fee class (a norm system and a class number) of the page TotalFY, the sums are copied
// into QFTotals for the fee tab, and fee summary rows are written at the end of the sheet. Also the
// borrowed-installation increase rows of a repair unit work and the discarding of the fee pages.
//
// Headless: the procedures work on the grids they are given; messages go through ui::MsgBox.
namespace pricing {

struct QFTotals;

// What the norm-mode fee step reads of the unit work.
struct NormFeeFacts {
    qint32 pricingMode = 1;  // 1 norm mode
    long mainSystem = 0;     // SystemCode of the main norm system
    long worksKind = 0;      // code of information row 28 (工程名称); 2 decoration works
    QString workFolder;      // the pages of the open unit work
    QString templatePath;    // the shipped template of TotalFY (UserData/qf)
    QString amountFormat = QStringLiteral("0.00");
};

// Procedures of the whole-sheet recalculation that the fee step calls; an unset one does nothing.
struct NormFeeHooks {
    std::function<void(int gridIndex)> TotalXJ;   // subtotal, total and title rows of a sheet
    std::function<void(int kind)> TotalJSJ;       // the installation rate items (kind 1: norm mode)
    std::function<void(grid::GridModel& sheet, int row)> TotalCurrentPrice;  // prices one row
};

// The grids the fee step works on.
struct NormFeeGrids {
    grid::GridModel& sheet;    // the sub-item sheet (vsfEdit(2), page FB)
    grid::GridModel& total;    // vsfTotal (page TotalFY)
    grid::GridModel& feeGrid;  // the fee grid (vsfEdit(6), page FY)
};

// The fee class of a norm row: the norm system it is looked up under and its class number.
struct FeeClass {
    long system = 0;
    long number = 0;
};
FeeClass feeClassOf(long system, long volume, long chapter, long item, long measure, long feeType);

// The row of total (rows 1 onwards; column 1 system, column 2 class) that holds the fee class of a
// row; 0 when none does. An empty grid (cell (1, 1) reads 0) is first loaded from the template
// when the file exists.
long GetQFRow(grid::GridModel& total, const QString& templatePath, long system, long volume, long chapter, long item,
              long measure, long feeType);

// Rewrites the borrowed-installation increase rows of a repair unit work: the old ones (marker
// -11) go; with the combined-fee setting on, one row of 10% of the labour and machine amounts of
// the rows of norm system 5 goes above every explanation or subtotal row that closes a group of
// them. Explanation rows after an inserted row are priced again with priceRow. Any failure ends
// it silently.
void TotalJYAZ(grid::GridModel& sheet, const std::function<void(grid::GridModel&, int)>& priceRow);

// Rewrites the fee summary rows (marker -10) after the last named row of the sheet, from total.
void InputQFXJ(grid::GridModel& sheet, const grid::GridModel& total, const QString& amountFormat);

// The norm-mode fee calculation. Returns false when it stopped early (missing template: "文件缺失!";
// a template of more than 26 rows: a message, nothing written). combinedFee receives the sheet's
// combined-fee setting (1 or 0) once the template is read. A page that cannot be written throws
// AppError.
bool TotalDEFY(const NormFeeGrids& grids, const NormFeeFacts& facts, const NormFeeHooks& hooks, QFTotals& qfTotals,
               qint16& combinedFee);

// Discards the fee pages of the unit work (FY and every FY<n>, n 0 to 25) and empties the fee grid
// to its header row; in norm mode also resets the market-difference answer (sheet cell (0, 51)) to
// "0". Errors end it silently.
void KillFY(grid::GridModel& sheet, grid::GridModel& feeGrid, qint32 pricingMode, const QString& workFolder);

// Removes every row whose column 47 reads the marker, bottom up, each run of rows at once.
void removeMarkerRows(grid::GridModel& sheet, int marker);

// The texts of the messages.
inline const QString kTemplateMissingText = QStringLiteral("文件缺失!");
inline const QString kTooManyClassesText = QStringLiteral("费用汇总模板的取费类别超过26行，费用未能汇总!");

}  // namespace pricing
