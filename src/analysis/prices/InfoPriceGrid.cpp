#include "analysis/prices/InfoPriceGrid.h"

#include "analysis/AnalysisNumbers.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace analysis::prices {

namespace C = CJXXJGridColumns;

namespace {

// The mark of a row that the mortar switch turned to tonnes (its row data).
const QString kSwitchedToTonnes = QStringLiteral("t");
constexpr double kMortarTonnes = 1.75;

// Columns of the price collection's material list.
namespace List {
inline constexpr int Code = 3;
inline constexpr int Name = 4;
inline constexpr int Unit = 5;
inline constexpr int Quantity = 6;
inline constexpr int MarketPrice = 7;
inline constexpr int NormPrice = 11;
inline constexpr int Kind = 13;
}  // namespace List

}  // namespace

void setupInfoPriceGrid(grid::GridModel& g)
{
    static const char16_t* const captions[C::Count] = {u"",       u"序号",     u"编码",     u"材料名称及规格", u"单位",
                                                       u"数量",   u"工程造价信息价", u"市场询价", u"综合系数",   u"市场价格",
                                                       u"定额价", u"ID",       u"ZY",       u"HSCode",         u"row"};
    static const int widths[C::Count] = {300, 800, 1000, 3600, 700, 900, 900, 900, 0, 0, 900, 0, 0, 0, 0};
    grid::GridModel::BatchUpdate batch(g);
    g.setRows(0);
    g.setCols(C::Count);
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int c = 0; c < C::Count; ++c) {
        g.setText(C::CaptionRow, c, QString::fromUtf16(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setColAlignment(c, c == C::Name ? grid::Alignment::LeftCenter : grid::Alignment::CenterCenter);
    }
}

double cellValue(const QString& text)
{
    // Codes and prices are plain decimals nearly always: read on the quick road, to the same value.
    if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace())
        if (const std::optional<double> quick = numbers::plainDecimal(text.constData(), text.constData() + text.size()))
            return checked::isAmountInRange(*quick) ? *quick : 0.0;
    const double value = modFuction::LeadingNumber(text);
    return checked::isAmountInRange(value) ? value : 0.0;
}

std::optional<double> priceValue(const QString& text)
{
    if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace())
        if (const std::optional<double> quick = numbers::plainDecimal(text.constData(), text.constData() + text.size()))
            return quick;
    return checked::typedNumber(text);
}

QString priceText(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

double coefficientOf(const QString& percentText)
{
    return cellValue(percentText) / 100.0;
}

void fillFromCollectionList(grid::GridModel& g, const grid::GridModel& list)
{
    setupInfoPriceGrid(g);
    grid::GridModel::BatchUpdate batch(g);
    // Room for every list row at once; the rows left over go at the end.
    int row = g.rows();
    g.setRows(row + std::max(0, list.rows() - 1));
    for (int r = 1; r < list.rows(); ++r) {
        const QString kind = list.text(r, List::Kind).trimmed();
        if (kind == QStringLiteral("10") || kind == QStringLiteral("30"))
            continue;
        const bool main = kind == QStringLiteral("40");
        const QString code = list.text(r, List::Code);
        const std::pair<int, QString> cells[] = {
            {C::Number, QString::number(row - 1)},
            {C::Code, main ? kMainMaterialPrefix + code : code},
            {C::Name, list.text(r, List::Name)},
            {C::Unit, list.text(r, List::Unit)},
            {C::Quantity, list.text(r, List::Quantity)},
            {C::MarketPrice, main ? list.text(r, List::MarketPrice) : QString()},
            {C::NormPrice, list.text(r, List::NormPrice)},
            {C::ListRow, QString::number(r)},
        };
        g.setRowTexts(row, cells, std::size(cells));
        ++row;
    }
    g.setRows(row);
}

bool enterPrice(grid::GridModel& g, int row, int col, double coefficient)
{
    if ((col != C::InfoPrice && col != C::InquiryPrice) || row < C::FirstDataRow || row >= g.rows())
        return false;
    const double value = cellValue(g.text(row, col));
    if (value == 0)
        return false;
    g.setText(row, col, priceText(value));
    g.setText(row, col == C::InfoPrice ? C::InquiryPrice : C::InfoPrice, QString());
    g.setText(row, C::Coefficient, priceText(value * coefficient));
    // The market price is the sum of the two figures as they now stand.
    g.setText(row, C::MarketPrice, priceText(cellValue(g.text(row, col)) + cellValue(g.text(row, C::Coefficient))));
    return true;
}

int moveInquiryToInfo(grid::GridModel& g)
{
    int moved = 0;
    for (int r = C::CaptionRow; r < g.rows(); ++r) {
        if (cellValue(g.text(r, C::InquiryPrice)) > 0) {
            g.setText(r, C::InfoPrice, g.text(r, C::InquiryPrice));
            g.setText(r, C::InquiryPrice, QString());
            ++moved;
        }
    }
    return moved;
}

bool isReadyMixMortar(double code)
{
    return (code >= 81001 && code <= 81011) || (code >= 81075 && code <= 81092);
}

std::vector<int> ChangeUnitToT(grid::GridModel& g)
{
    std::vector<int> switched;
    for (int r = C::CaptionRow; r < g.rows(); ++r) {
        // The code as a whole number: a "主材-" code reads as 0.
        const double code = std::floor(cellValue(g.text(r, C::Code)));
        if (!isReadyMixMortar(code) || g.text(r, C::Unit) == QStringLiteral("t"))
            continue;
        g.setText(r, C::Unit, QStringLiteral("t"));
        g.setText(r, C::Quantity, modFuction::FormatNumber(cellValue(g.text(r, C::Quantity)) * kMortarTonnes, QStringLiteral("0.000")));
        g.setText(r, C::NormPrice, priceText(cellValue(g.text(r, C::NormPrice)) / kMortarTonnes));
        g.setForeColor(grid::CellRange(r, C::Unit, r, C::Quantity), QColor(255, 0, 0));
        g.setRowData(r, kSwitchedToTonnes);
        switched.push_back(r);
    }
    return switched;
}

bool isSwitchedToTonnes(const grid::GridModel& g, int row)
{
    return g.rowData(row).toString() == kSwitchedToTonnes && g.text(row, C::Unit) == QStringLiteral("t");
}

QString marketPriceInListUnit(const grid::GridModel& g, int row)
{
    if (!isSwitchedToTonnes(g, row))
        return g.text(row, C::MarketPrice);
    return priceText(cellValue(g.text(row, C::MarketPrice)) * kMortarTonnes);
}

}  // namespace analysis::prices
