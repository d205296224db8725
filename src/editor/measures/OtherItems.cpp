// The other-items sheet: default lists, items from the user library, totals.
#include "editor/measures/OtherItems.h"

#include "editor/measures/QTDetails.h"
#include "editor/pricing/PricingCells.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>
#include <array>

namespace measures {

namespace Q = OtherItemsColumns;
using pricing::cellValue;

namespace {

constexpr int kNormModeRows = 21;      // header and 20 item rows
constexpr int kLaterListRows = 20;     // header and 19 item rows
constexpr int kMarkerSubtotal = static_cast<int>(RowMarker::Subtotal);
constexpr int kMarkerTotal = static_cast<int>(RowMarker::OtherItemsTotal);

// The items of the later list that the detail pages feed.
constexpr const char16_t* kProvisionalSumItem = u"暂列金额";
constexpr const char16_t* kSpecialItemsItem = u"特殊项目费用";
constexpr const char16_t* kDayWorkItem = u"计日工";
constexpr const char16_t* kServiceFeeItem = u"总承包服务费";
constexpr const char16_t* kClaimsItem = u"索赔及现场签证";

const QString kItem = QStringLiteral("项");
const QString kYuan = QStringLiteral("元");

// Row data that was never set, or that does not convert to a number, counts as 0. Totals are
// recognised by this number and not by the text in the name column, so renaming a total row does
// not turn it into an item.
int markerOf(const grid::GridModel& g, int row)
{
    const QVariant data = g.rowData(row);
    return data.isValid() ? data.toInt() : 0;
}

bool isMarker(const grid::GridModel& g, int row)
{
    const int marker = markerOf(g, row);
    return marker == kMarkerSubtotal || marker == kMarkerTotal;
}

// Sets the row count and outline but clears no text. Items in rows 1 to 20 therefore survive, and
// rows from 21 on are cut off, which is where DefaultListDropsAmounts starts to look.
void normModeList(grid::GridModel& g)
{
    g.setOutlineCol(Q::Number);
    g.setRows(kNormModeRows);
    for (int row = 1; row < g.rows(); ++row) {
        g.setNode(row, true);
        g.setOutlineLevel(row, 0);
    }
}

// The list of the 2008 and 2013 standards: four items, six in settlement, then the total.
void laterList(grid::GridModel& g, long budgetKind)
{
    struct Item {
        const char16_t* number;
        const char16_t* name;
        bool unit;
        const char16_t* note;
    };
    static constexpr std::array<Item, 6> kItems{{
        {u"1", kProvisionalSumItem, true, u"明细详见表-15"},
        {u"2", kSpecialItemsItem, true, u"明细详见表-16"},
        {u"3", kDayWorkItem, false, u"明细详见表-17"},
        {u"4", kServiceFeeItem, false, u"明细详见表-18"},
        {u"5", kClaimsItem, false, u"明细详见表-19"},
        {u"6", u"价格调整费用", false, u"明细详见表-09、表-10"},
    }};
    // Settlement uses all six entries and puts the total on row 7; other budget kinds stop after
    // four and have it on row 5. The rows after the total stay blank.
    const int items = budgetKind == BudgetKind::Settlement ? 6 : 4;
    // Shrinking to the header first drops the old rows, so the ones added next start blank.
    // Setting the final count directly would leave old text in rows that stay.
    g.setRows(1);
    g.setRows(kLaterListRows);
    for (int i = 0; i < items; ++i) {
        const int row = i + 1;
        const Item& item = kItems[static_cast<size_t>(i)];
        g.setText(row, Q::Number, QString::fromUtf16(item.number));
        g.setText(row, Q::Name, QString::fromUtf16(item.name));
        if (item.unit)
            g.setText(row, Q::Unit, kItem);
        g.setText(row, Q::Note, QString::fromUtf16(item.note));
    }
    const int total = items + 1;
    // Two ASCII blanks, 合, four blanks, 计, as the sheets' own total rows read.
    g.setText(total, Q::Name, TotalName);
    // TotalQTPrice writes the sum to the row with this marker. Without it the row would be treated
    // as an item with no quantity and have its amount emptied.
    g.setRowData(total, kMarkerTotal);
}

// The 2003 list: the tenderer's and the bidder's parts, with the general-contractor service fee
// on row 6 ("2.1"), which the measure rates price.
void list2003(grid::GridModel& g)
{
    struct Item {
        int level;
        const char16_t* number;
        const char16_t* name;
        const char16_t* unit;
    };
    static constexpr std::array<Item, 10> kItems{{
        {0, u"1", u"(一)招标人部分", u""},
        {1, u"1.1", u"(1)预留金", u"元"},
        {1, u"1.2", u"(2)材料购置费", u"元"},
        {1, u"1.3", u"(3)其他", u""},
        {0, u"2", u"(二)投标人部分", u""},
        {1, u"2.1", u"(4)总承包服务费", u"元"},
        {1, u"2.2", u"(5)零星工作项目费", u"元"},
        {2, u"", u"", u""},
        {2, u"", u"", u""},
        {1, u"2.3", u"(6)其他", u"元"},
    }};
    // The sixth entry of kItems, since row 0 is the header and entry i lands on row i + 1. Adding
    // or moving an entry before it means changing this number as well.
    constexpr int kServiceFeeRow = 6;
    g.setOutlineCol(Q::Number);
    g.setRows(1);
    for (size_t i = 0; i < kItems.size(); ++i) {
        // Taken before the sheet grows, so it is the index of the row about to be added: 1 for the
        // first entry, right below the header.
        const int row = g.rows();
        g.setRows(row + 1);
        const Item& item = kItems[i];
        g.setNode(row, true);
        g.setOutlineLevel(row, item.level);
        g.setText(row, Q::Sequence, QString::number(row));
        g.setText(row, Q::Number, QString::fromUtf16(item.number));
        g.setText(row, Q::Name, QString::fromUtf16(item.name));
        g.setText(row, Q::Unit, QString::fromUtf16(item.unit));
    }
    // refreshServiceFee takes a quantity of 0 as fee off, so this 1 has the fee charged from the
    // start.
    g.setText(kServiceFeeRow, Q::Quantity, QStringLiteral("1"));
}

// The product is tested beside the Amount cell because quantity and price may have been entered
// since the last TotalQTPrice. Marker rows do not count, as their amounts are worked out from the
// others.
bool holdsAmount(const grid::GridModel& g, int row)
{
    if (isMarker(g, row))
        return false;
    return cellValue(g, row, Q::Amount) != 0
           || cellValue(g, row, Q::Quantity) * cellValue(g, row, Q::UnitPrice) != 0;
}

}  // namespace

void LoadQTDefault(grid::GridModel& sheet, const OtherItemsList& list)
{
    // The guard lives until the function returns, so whichever list is built is built inside one
    // batch. Norm mode is tested first and wins over the bill standard.
    grid::GridModel::BatchUpdate batch(sheet);
    if (list.normMode)
        normModeList(sheet);
    else if (list.billSpec == static_cast<int>(BillSpec::Spec2003))
        list2003(sheet);
    else
        laterList(sheet, list.budgetKind);
}

// A cell with just a blank in it counts as filled, since the text is not trimmed. normModeList
// writes no text, so a fresh norm-mode list still counts as empty.
bool OtherItemsEmpty(const grid::GridModel& sheet)
{
    for (int row = 1; row < sheet.rows(); ++row)
        for (int col = Q::Number; col <= Q::Note && col < sheet.cols(); ++col)
            if (!sheet.text(row, col).isEmpty())
                return false;
    return true;
}

// Has to be asked before LoadQTDefault, which removes the rows in question. In norm mode the first
// 20 item rows are kept, so amounts there do not count; the bill lists replace everything below
// the header.
bool DefaultListDropsAmounts(const grid::GridModel& sheet, const OtherItemsList& list)
{
    const int first = list.normMode ? kNormModeRows : 1;
    for (int row = first; row < sheet.rows(); ++row)
        if (holdsAmount(sheet, row))
            return true;
    return false;
}

bool FillUserQT(grid::GridModel& sheet, const grid::GridModel& library, long number)
{
    // The target is the sheet's current row, which must be an item row. With the cursor on the
    // header nothing is changed and the result is false.
    const int row = sheet.row();
    if (row < 1 || row >= sheet.rows())
        return false;
    for (int item = 1; item < library.rows(); ++item) {
        const QString code = library.text(item, UserQTColumns::Number);
        // A blank code is passed over whatever number is asked for. The first library row with the
        // number wins, so a later duplicate is not reached.
        if (code.trimmed().isEmpty() || modFuction::LeadingNumber(code) != static_cast<double>(number))
            continue;
        sheet.setText(row, Q::Name, library.text(item, UserQTColumns::Name));
        sheet.setText(row, Q::Unit, library.text(item, UserQTColumns::Unit));
        sheet.setText(row, Q::UnitPrice, library.text(item, UserQTColumns::UnitPrice));
        sheet.setRowData(row, item);
        // Quantity is the value the library does not supply, so the cursor goes there. The Amount
        // cell is not touched here; TotalQTPrice fills it once there is a quantity.
        sheet.setCurrentCell(row, Q::Quantity);
        return true;
    }
    return false;
}

bool FillUserQT(grid::GridModel& sheet, const QString& libraryPath, long number)
{
    // A missing file, an unreadable one, an unknown number and a cursor outside the items all give
    // false, so the caller cannot tell them apart.
    if (!QFileInfo(libraryPath).isFile())
        return false;
    grid::GridModel library;
    if (!grid::GridFile::load(libraryPath, library))
        return false;
    return FillUserQT(sheet, library, number);
}

// Page 2 and unknown pages feed no item and give an empty text, which DetailFedRow turns into -1.
// The names are the constants laterList writes, so both sides stay equal when one is reworded.
QString DetailPageItem(int page)
{
    switch (page) {
    case 1: return QString::fromUtf16(kProvisionalSumItem);
    case 3: return QString::fromUtf16(kSpecialItemsItem);
    case 4: return QString::fromUtf16(kDayWorkItem);
    case 5: return QString::fromUtf16(kServiceFeeItem);
    case 6: return QString::fromUtf16(kClaimsItem);
    default: return QString();
    }
}

int DetailFedRow(const grid::GridModel& sheet, int page)
{
    const QString item = DetailPageItem(page);
    if (item.isEmpty() || sheet.cols() <= Q::Name)
        return -1;
    // The whole trimmed name must match. The 2003 list's "(4)总承包服务费" therefore is not fed by page
    // 5, while the later list's "总承包服务费" is. Of two rows with the same name the upper one is fed.
    for (int row = 1; row < sheet.rows(); ++row)
        if (!isMarker(sheet, row) && sheet.text(row, Q::Name).trimmed() == item)
            return row;
    return -1;
}

int DetailPageOfRow(const grid::GridModel& sheet, int row)
{
    if (row < 1 || row >= sheet.rows())
        return 0;
    // Asks for the fed row of each page in turn and compares, so a second row with an item's name
    // gives 0 and stays open for typing.
    for (int page = 1; page <= kDetailPages; ++page)
        if (DetailFedRow(sheet, page) == row)
            return page;
    return 0;
}

// The order of the tests sets the priority: Amount is computed whatever the feeds say, and details
// come before the service fee. In the "2.1" row the rates claim the unit price alone, so the
// quantity can still be typed there to switch the fee on or off.
OtherItemsCell OtherItemsCellKind(const grid::GridModel& sheet, int row, int col, OtherItemsFeeds feeds)
{
    if (row < 1 || row >= sheet.rows())
        return OtherItemsCell::Typed;
    if (col == Q::Amount)
        return OtherItemsCell::Computed;
    if (feeds.details && (col == Q::Quantity || col == Q::UnitPrice) && DetailPageOfRow(sheet, row) != 0)
        return OtherItemsCell::FromDetails;
    if (feeds.serviceFee && col == Q::UnitPrice && sheet.text(row, Q::Number) == kServiceFeeNumber)
        return OtherItemsCell::FromRates;
    return OtherItemsCell::Typed;
}

QString RefusedOtherItemsCellText(const grid::GridModel& sheet, int row, int col, OtherItemsFeeds feeds)
{
    switch (OtherItemsCellKind(sheet, row, col, feeds)) {
    case OtherItemsCell::Typed: return QString();
    case OtherItemsCell::Computed: return QStringLiteral("金额由数量×单价算出，请输入数量和单价。");
    case OtherItemsCell::FromRates:
        return QStringLiteral("“总承包服务费”的单价按措施费率计算，不能在这里输入；数量填1计取，填0不计取。");
    case OtherItemsCell::FromDetails: break;
    }
    // Reached for FromDetails alone, a kind given when this same lookup is not 0, so the page is
    // valid here and its item name is not empty.
    const int page = DetailPageOfRow(sheet, row);
    return QStringLiteral("“%1”的金额是其他项目明细表“%2”的合计，不能在这里输入。\n请点“其他项目明细表”，在“%2”中填写。")
        .arg(DetailPageItem(page), detailTabCaption(page));
}

// One pass from top to bottom, so a marker row covers the rows above it. Items of 100 and 50, a
// subtotal, an item of 30, a subtotal and a total give 150, 30 and 180, as a subtotal row restarts
// the subtotal but not the total.
double TotalQTPrice(grid::GridModel& sheet, const QString& amountFormat)
{
    grid::GridModel& g = sheet;
    double subtotal = 0;
    double total = 0;
    for (int row = 1; row < g.rows(); ++row) {
        const int marker = markerOf(g, row);
        if (marker == kMarkerSubtotal || marker == kMarkerTotal) {
            pricing::emptyCell(g, row, Q::Quantity);
            pricing::emptyCell(g, row, Q::UnitPrice);
            pricing::writeFormatted(g, row, Q::Amount, marker == kMarkerSubtotal ? subtotal : total, amountFormat);
            if (marker == kMarkerSubtotal)
                subtotal = 0;
            continue;
        }
        const double amount = cellValue(g, row, Q::UnitPrice) * cellValue(g, row, Q::Quantity);
        // An amount without both quantity and unit price does not survive this: the cell is
        // emptied and adds nothing to the sums.
        if (amount == 0) {
            pricing::emptyCell(g, row, Q::Amount);
            continue;
        }
        // The sums use the value handed back by the write, not the raw product. If three amounts
        // of 0.333 come back as 0.33 the total is 0.99, which agrees with the column as shown.
        const double written = pricing::writeFormatted(g, row, Q::Amount, amount, amountFormat);
        subtotal += written;
        total += written;
    }
    // Returned even if the sheet has no total row to show it.
    return total;
}

}  // namespace measures
