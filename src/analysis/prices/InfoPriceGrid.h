#pragma once
#include <QString>

#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// The information-price grid: the materials of a unit work (its page CJXXJ) or of a project's
// price collection, priced with information prices (工程造价信息价) or market inquiry prices
// (市场询价), raised by a combined coefficient into the market prices that are handed on. Also the
// layout of the project information files (.gxxj), which are this grid saved whole.
namespace analysis::prices {

namespace CJXXJGridColumns {
inline constexpr int FixedRow = 0;     // empty but for the source text in SourceText
inline constexpr int CaptionRow = 1;   // "序号", "编码", ... as an ordinary row
inline constexpr int FirstDataRow = 2;
inline constexpr int Number = 1;       // 序号: 1, 2, ...
inline constexpr int Code = 2;         // 编码; a main material's is "主材-" and its code
inline constexpr int Name = 3;         // 材料名称及规格
inline constexpr int Unit = 4;
inline constexpr int Quantity = 5;
inline constexpr int InfoPrice = 6;    // 工程造价信息价
inline constexpr int InquiryPrice = 7; // 市场询价
inline constexpr int Coefficient = 8;  // 综合系数: the price in use x the coefficient
inline constexpr int MarketPrice = 9;  // 市场价格: the price in use + the coefficient amount
inline constexpr int NormPrice = 10;   // 定额价
inline constexpr int MaterialId = 11;  // ID
inline constexpr int Specialty = 12;   // ZY
inline constexpr int HSCode = 13;
inline constexpr int ListRow = 14;     // row: the material's row in the list it came from
inline constexpr int Count = 15;
inline constexpr int SourceText = Coefficient;  // cell (0, 8): where the prices were imported from
}  // namespace CJXXJGridColumns

// The prefix of a main material's code.
inline const QString kMainMaterialPrefix = QStringLiteral("主材-");

// The grid's two heading rows, 15 columns, the captions, widths and alignments; no materials.
void setupInfoPriceGrid(grid::GridModel& grid);

// The number of a cell as the grid reads it: the leading number of its text, 0 when it has none
// (or when it is too large to be a price).
double cellValue(const QString& text);
double cellValue(QStringView text);
// The same of the cell (row, col) of a grid, read without a string of its own.
double cellValue(const grid::GridModel& grid, int row, int col);
// The number of a price cell as the grid reads it, or nothing when it cannot be an amount (a text
// spelling infinity, a number beyond 1e15): checked::typedNumber, plain decimals read quickly.
std::optional<double> priceValue(const QString& text);
std::optional<double> priceValue(QStringView text);
// A value as the grid writes prices ("0.00").
QString priceText(double value);
// A price as the grid writes it and the number the grid reads from that text (cellValue of
// priceText), without a string of its own.
class WrittenPrice {
public:
    explicit WrittenPrice(double value);
    QStringView text() const { return m_long.isNull() ? QStringView(m_units, m_length) : QStringView(m_long); }
    double value() const { return m_value; }

private:
    char16_t m_units[32];
    qsizetype m_length = 0;
    QString m_long;  // a text longer than the units hold
    double m_value = 0;
};

// The combined coefficient of the text typed as a percentage: its leading number / 100.
double coefficientOf(const QString& percentText);

// InitCJDataVsf: the grid set up and filled from the rows of the price collection's material list
// (its columns: 3 code, 4 name, 5 unit, 6 quantity, 7 market price, 11 norm price, 13 kind "10" ..
// "50"), labour (10) and machines (30) left out; a main material (40) gets "主材-" before its code
// and its market price. Columns 6 to 8 stay empty; column 14 names the list row.
void fillFromCollectionList(grid::GridModel& grid, const grid::GridModel& list);

// A price typed into column 6 or 7 of `row`: when its value is not 0 it is written as "0.00",
// the other price column emptied, column 8 set to it x k and column 9 to the sum of the two as
// written. False, and nothing else changed, for 0 or another column.
bool enterPrice(grid::GridModel& grid, int row, int col, double coefficient);

// 询价->信息价: every row with a positive inquiry price takes it as its information price and the
// inquiry price is emptied; columns 8 and 9 stay. The number of rows moved.
int moveInquiryToInfo(grid::GridModel& grid);

// Ready-mix mortar codes 81001-81011 and 81075-81092.
bool isReadyMixMortar(double code);
// 预拌砂浆以t计算: every mortar row not yet in "t" goes to t (quantity x 1.75 as "0.000", norm
// price / 1.75 as "0.00", unit and quantity red) and is marked as switched. The rows switched.
std::vector<int> ChangeUnitToT(grid::GridModel& grid);
// Whether the switch above turned the row to tonnes (a mortar the unit works count in t is not).
bool isSwitchedToTonnes(const grid::GridModel& grid, int row);
// The market price of a row in the unit of the list it came from: column 9, or column 9 x 1.75
// as "0.00" for a row switched to tonnes.
QString marketPriceInListUnit(const grid::GridModel& grid, int row);

}  // namespace analysis::prices
