#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The other-items sheet (page QT): its default list by pricing mode, bill standard and budget kind,
// items fetched from the user's other-items library by their number, and its amounts, subtotals
// and total.
namespace measures {

// Columns of the other-items sheet.
namespace OtherItemsColumns {
inline constexpr int Sequence = 0;  // row number (the 2003 list writes it)
inline constexpr int Number = 1;    // item number ("1", "1.1", ...)
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int Quantity = 4;
inline constexpr int UnitPrice = 5;
inline constexpr int Amount = 6;    // always computed by TotalQTPrice
inline constexpr int Note = 7;
}  // namespace OtherItemsColumns

// The general-contracting service fee's row of the bill-mode lists: its item number and its bare
// name (the rate refresh may add the fee's base and rate after the name).
inline const QString kServiceFeeNumber = QStringLiteral("2.1");
inline const QString kServiceFeeName = QStringLiteral("(4)总承包服务费");

// Columns of the user's other-items library (UserQT) that an item is fetched from.
namespace UserQTColumns {
inline constexpr int Number = 1;  // 代号
inline constexpr int Name = 2;
inline constexpr int Unit = 3;
inline constexpr int UnitPrice = 5;
}  // namespace UserQTColumns

// What picks the default list.
struct OtherItemsList {
    bool normMode = false;
    int billSpec = 0;      // 0: the 2003 list; 1 and 2: the later list
    long budgetKind = 0;   // 4 (settlement) adds the claims and price-adjustment rows
};

// The user library's file name in the user-data folder.
inline const QString kUserQTFile = QStringLiteral("UserQT");

// The one question asked before a default list replaces other items that hold amounts.
inline const QString kReplaceOtherItemsQuestion =
    QStringLiteral("其他项目中已有金额，替换为默认项目后将丢失。是否继续？");

// LoadQTDefault: norm mode keeps the texts of rows 1 to 20 and gives the sheet 21 rows on level 0;
// bill mode replaces the sheet by the list of its bill standard and budget kind.
void LoadQTDefault(grid::GridModel& sheet, const OtherItemsList& list);

// Whether the sheet holds no item: no text in columns 1 to 7 of any row below the header. Such a
// sheet takes the default list without loss.
bool OtherItemsEmpty(const grid::GridModel& sheet);

// Whether LoadQTDefault would drop an amount: in bill mode any item row with an amount (or a
// quantity and price that make one), in norm mode such a row below row 20.
bool DefaultListDropsAmounts(const grid::GridModel& sheet, const OtherItemsList& list);

// FillUserQT: the first library row numbered `number` fills the name, unit and price of the
// sheet's current row, which keeps the library row as its row data; the cursor goes to the
// quantity. False, with row and cursor as they were, when no library row has that number (a row
// without a number is no item and never matches) or when there is no current item row.
bool FillUserQT(grid::GridModel& sheet, const grid::GridModel& library, long number);
// The same with the library read afresh from its file; a missing or unreadable file is false.
bool FillUserQT(grid::GridModel& sheet, const QString& libraryPath, long number);

// The rows of the 2008 and 2013 lists whose amounts are the totals of the other-items details: the
// item of the list that a detail page feeds (暂列金额 page 1, 特殊项目费用 page 3, 计日工 page 4,
// 总承包服务费 page 5, 索赔及现场签证 page 6; empty for page 2 and any other number).
QString DetailPageItem(int page);
// The sheet's row fed by a detail page: the first item row (not a subtotal or total) named as the
// list names the page's item; -1 when the sheet has none (a row the user added, renamed or
// removed is fed by nothing and keeps what is typed into it).
int DetailFedRow(const grid::GridModel& sheet, int page);
// The detail page that feeds a row of the sheet; 0 when none.
int DetailPageOfRow(const grid::GridModel& sheet, int row);

// A line carried into detail page 1 (暂列金额明细表) or 3 (特殊项目暂估价) from outside, such as the
// owner's provisional sums of a tender: its name, the second text (page 1 the unit, page 3 the
// content of the work), its amount and remark.
struct CarriedDetailLine {
    QString name;
    QString second;
    double amount = 0;
    QString remark;
};

// What a cell of the sheet takes: the amount is always quantity x price; where the details feed
// the sheet (bill mode under the 2008 and 2013 standards) the quantity and price of a row fed by a
// detail page come from its total; where the measure rates price the general-contracting service
// fee (bill mode under the 2003 standard) its row's price comes from them (its quantity, 1 or 0,
// says whether it is charged). Nothing is typed into such a cell, so that nothing typed is dropped
// by the next total.
enum class OtherItemsCell { Typed, Computed, FromDetails, FromRates };
struct OtherItemsFeeds {
    bool details = false;     // the details feed their items
    bool serviceFee = false;  // the measure rates price the service-fee row ("2.1")
};
OtherItemsCell OtherItemsCellKind(const grid::GridModel& sheet, int row, int col, OtherItemsFeeds feeds);
// The word shown when typing into such a cell is refused: where its figure comes from.
QString RefusedOtherItemsCellText(const grid::GridModel& sheet, int row, int col, OtherItemsFeeds feeds);

// TotalQTPrice: each item row's amount (quantity x price, empty when 0), the subtotal rows (row
// data -2) the sum since the previous subtotal, the total row (row data -10) the sum of the item
// rows above it, all in the amount format. Returns the sum of every item row's amount as written.
double TotalQTPrice(grid::GridModel& sheet, const QString& amountFormat);

}  // namespace measures
