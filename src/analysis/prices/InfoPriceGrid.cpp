/*
 * Lays out the information-price grid, fills it from the price collection's material list and
 * keeps the figures of a row in step when a price is typed or moved. Figures live in the cells as
 * text: cellValue reads them for reckoning, priceValue reads them for checking, and priceText or
 * WrittenPrice writes them with two decimals. Sums are taken from the written texts, so a market
 * price agrees with the figures in its row. Mortar rows can be switched to tonnes, and a mark in
 * the row data lets their market price be turned back to the list's unit.
 */
#include "analysis/prices/InfoPriceGrid.h"

#include "analysis/AnalysisNumbers.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridCells.h"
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
// Tonnes in one list unit of mortar: quantities are multiplied by it and prices per unit divided
// by it.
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

// Starts the grid anew: setting the rows to 0 first drops the former contents. Captions and widths
// are both indexed by column number and must follow the order of CJXXJGridColumns. Columns of
// width 0, such as the coefficient and the market price, take no room on screen but are still read
// and written.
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

namespace {

// Codes and prices are plain decimals nearly always: read on the quick road, to the same value.
std::optional<double> quickValue(QStringView text)
{
    // Empty texts and texts with a space at either end are left to the slower readers, which
    // decide what they mean.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return numbers::plainDecimal(text.constData(), text.constData() + text.size());
}

double cellValueOf(const QString& text)
{
    const double value = modFuction::LeadingNumber(text);
    return checked::isAmountInRange(value) ? value : 0.0;
}

}  // namespace

// Reads a cell for reckoning and always yields a number: a value outside the amount range counts
// as 0, so callers can add and multiply without a check of their own.
double cellValue(const QString& text)
{
    if (const std::optional<double> quick = quickValue(text))
        return checked::isAmountInRange(*quick) ? *quick : 0.0;
    return cellValueOf(text);
}

double cellValue(QStringView text)
{
    if (const std::optional<double> quick = quickValue(text))
        return checked::isAmountInRange(*quick) ? *quick : 0.0;
    return cellValueOf(text.toString());
}

double cellValue(const grid::GridModel& g, int row, int col)
{
    // The buffer has to outlive the view that textView returns, so it is declared here and not
    // inside the call.
    grid::TextBuffer buffer;
    return cellValue(grid::textView(g, row, col, buffer));
}

// Unlike cellValue, this keeps "no number" apart from 0, which lets the file checks refuse a bad
// price instead of reading it as nothing.
std::optional<double> priceValue(const QString& text)
{
    if (const std::optional<double> quick = quickValue(text))
        return quick;
    return checked::typedNumber(text);
}

std::optional<double> priceValue(QStringView text)
{
    if (const std::optional<double> quick = quickValue(text))
        return quick;
    return checked::typedNumber(text.toString());
}

QString priceText(double value)
{
    return modFuction::FormatNumber(value, QStringLiteral("0.00"));
}

WrittenPrice::WrittenPrice(double value)
{
    static const QString kPattern = QStringLiteral("0.00");
    // A non-finite value has no text, as FormatNumber gives it.
    char text[modFuction::kShortNumberRoom];
    const int n = std::isfinite(value) ? modFuction::FormatNumberShort(value, kPattern, text) : 0;
    // A count below 0 or beyond the room in m_units sends the value to priceText and the long
    // string instead.
    if (n >= 0 && n <= int(std::size(m_units))) {
        for (int i = 0; i < n; ++i)
            m_units[i] = char16_t(static_cast<unsigned char>(text[i]));
        m_length = n;
    } else {
        m_long = priceText(value);
    }
    // The value is read back from the text, so later sums use what is written: 12.3456 becomes
    // "12.35" and counts as 12.35.
    m_value = cellValue(this->text());
}

double coefficientOf(const QString& percentText)
{
    return cellValue(percentText) / 100.0;
}

// List row 0 is the heading, and rows of kind 10 or 30 are left out. With four materials, one of
// them of kind 10, the grid is first given 2 + 4 = 6 rows, three are filled from row 2 on, and the
// last setRows cuts it to 5.
void fillFromCollectionList(grid::GridModel& g, const grid::GridModel& list)
{
    setupInfoPriceGrid(g);
    grid::GridModel::BatchUpdate batch(g);
    // Room for every list row at once; the rows left over go at the end.
    int row = g.rows();
    g.setRows(row + std::max(0, list.rows() - 1));
    // The list's texts go over as they are, cell for cell.
    static constexpr std::pair<int, int> kCopied[] = {
        {List::Code, C::Code}, {List::Name, C::Name}, {List::Unit, C::Unit}, {List::Quantity, C::Quantity},
        {List::NormPrice, C::NormPrice}, {List::MarketPrice, C::MarketPrice}};
    // The order of kCopied matters: the market price stands last so that this count drops it, and
    // the code stands first so that the main-material branch can skip it with kCopied + 1.
    constexpr size_t kAllButMarket = std::size(kCopied) - 1;
    grid::TextBuffer buffer;
    for (int r = 1; r < list.rows(); ++r) {
        const QStringView kind = grid::textView(list, r, List::Kind, buffer).trimmed();
        if (kind == u"10" || kind == u"30")
            continue;
        const bool main = kind == u"40";
        if (main) {
            // A main material's code gets its prefix, and it keeps its market price.
            grid::copyRowCells(g, row, list, r, kCopied + 1, std::size(kCopied) - 1);
            g.setText(row, C::Code, kMainMaterialPrefix + list.text(r, List::Code));
        } else {
            grid::copyRowCells(g, row, list, r, kCopied, kAllButMarket);
        }
        // Materials begin at grid row 2, so row - 1 numbers them from 1 without gaps even where
        // list rows were skipped. ListRow keeps the way back to the list's own row.
        g.setText(row, C::Number, QString::number(row - 1));
        g.setText(row, C::ListRow, QString::number(r));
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

// Overwrites the information price wherever the inquiry price is above 0. The coefficient amount
// and the market price are not reckoned again.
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

// Both ranges include their ends, and the codes between them, 81012 to 81074, do not count. The
// caller passes a whole number, so 81011.5 is tested as 81011.
bool isReadyMixMortar(double code)
{
    return (code >= 81001 && code <= 81011) || (code >= 81075 && code <= 81092);
}

// Quantity and norm price change in opposite directions, so the amount stays the same but for
// rounding: 10 units at 350.00 become 17.500 t at 200.00, both 3500. Rows already in "t" are
// passed over, so a second call does not convert them again. The result lists the grid rows
// changed by this call.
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
        // The mark tells these rows from those that came in tonnes, whose prices need no turning
        // back.
        g.setRowData(r, kSwitchedToTonnes);
        switched.push_back(r);
    }
    return switched;
}

// Both signs are needed: the unit alone also fits rows that came in tonnes, and the mark alone
// would still count after the unit was changed back.
bool isSwitchedToTonnes(const grid::GridModel& g, int row)
{
    return g.rowData(row).toString() == kSwitchedToTonnes && g.text(row, C::Unit) == QStringLiteral("t");
}

// A price per tonne times 1.75 is the price per list unit, so 200.00 gives "350.00". Other rows
// hand over their text unchanged.
QString marketPriceInListUnit(const grid::GridModel& g, int row)
{
    if (!isSwitchedToTonnes(g, row))
        return g.text(row, C::MarketPrice);
    return priceText(cellValue(g.text(row, C::MarketPrice)) * kMortarTonnes);
}

}  // namespace analysis::prices
