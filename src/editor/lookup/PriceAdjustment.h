#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The provisional-price and cost adjustment tables (材料暂估价/工料机费用调整表) without the
// window: the table built from the materials page, the two kinds, the differences beyond the
// risk range, the saved page CJ_TZ brought back, and the sum written into the other items.
namespace lookup {

// The page CJ_TZ keeps the materials page's columns as they are and adds the remarks after
// them. Every reader of CJ_TZ (the material summary, bid packages, e-bid exports) takes its
// columns from here.
namespace CJTZColumns {
inline constexpr int HeaderRow = 0;
inline constexpr int FirstDataRow = 1;
inline constexpr int Number = 0;            // running number of the kind shown last
inline constexpr int Code = 2;              // compared as a number
inline constexpr int Name = 3;              // compared exactly
inline constexpr int Unit = 5;
inline constexpr int Quantity = 6;
inline constexpr int BasePrice = 7;         // provisional or base price
inline constexpr int FinalPrice = 9;        // confirmed or construction-period price
inline constexpr int UnitDifference = 11;   // "0.00" text or empty
inline constexpr int AmountDifference = 12; // amount format or empty
inline constexpr int MaterialId = 21;       // negative on the materials page's summary rows
inline constexpr int Provisional = 22;      // ticked: the row belongs to the provisional kind
inline constexpr int RemarksWidth = 1200;
// The remarks column ("备注"): the one after the materials page's columns.
int remarks(const grid::GridModel& table);
}  // namespace CJTZColumns

inline const QString kAdjustmentPageName = QStringLiteral("CJ_TZ");
inline const QString kPriceAdjustmentItem = QStringLiteral("价格调整费用");
inline const QString kNoPriceAdjustmentItem =
    QStringLiteral("其他项目中没有\"价格调整费用\"一项，调整合计未写入其他项目。");

enum class AdjustKind { Provisional = 1, Others = 2 };

// The bounds of the risk range box, a percentage: 0 to 100.
inline constexpr double kMaxRiskPercent = 100;

// The risk range d from the box's text: its leading number / 100; a text that is not a number
// counts 0, one outside the bounds (see RefusedRiskRange) too.
double RiskRange(const QString& boxText);
// The grid's message "数值超出范围，不能输入！" for a risk range box outside 0 to 100 (infinity and
// NaN included); empty when it is taken.
QString RefusedRiskRange(const QString& boxText);
// The same message for a final price typed into `row` that is no amount, or whose amount or
// difference, or the sum of the differences with it, a cell cannot hold; empty when it is taken.
QString RefusedFinalPrice(const grid::GridModel& table, int row, const QString& typed, double riskRange);

// The unit difference of a final price p against the base price b: the whole change for a
// provisional row; beyond the range b(1 ± d) for the others (0 inside it). Two decimals.
double adjustmentDifference(AdjustKind kind, double p, double b, double d);

// Builds the table from the materials page: every material row (summary rows, with a negative
// material ID, left out), column 9 = column 7, differences empty, the remarks column appended.
// An empty page gives the header row alone.
void buildAdjustmentTable(grid::GridModel& table, const grid::GridModel& materialsPage);

// Brings back the saved page: each saved row with a unit difference or a provisional mark
// restores the first table row with the same code (as a number) and name; rows without a match
// are dropped. One index over the table, not one search per saved row.
void RestoreCJTZ(grid::GridModel& table, const grid::GridModel& saved);

// Shows one kind: the captions of columns 7, 9, 11 and 12, the kind's rows shown and numbered.
void ShowTZKind(grid::GridModel& table, AdjustKind kind);

// After the final price of `row` was typed: the price rewritten to two decimals, the unit and
// amount differences and the colours, by the row's own kind.
void editFinalPrice(grid::GridModel& table, int row, const QString& typed, double riskRange);

// The sum of column 12 over all data rows, of both kinds.
double adjustmentSum(const grid::GridModel& table);

// The other-items row named "价格调整费用" (-1 when the list has none).
int priceAdjustmentRow(const grid::GridModel& otherItems);
// Writes quantity 1 and the sum as price and amount into that row; false when there is none or
// the sum is no amount a cell holds (nothing changes).
bool PutTZToQT(grid::GridModel& otherItems, double sum);

}  // namespace lookup
