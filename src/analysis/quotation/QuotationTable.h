#pragma once
#include <QString>

#include <vector>

namespace grid {
class GridModel;
}

// The special quotation (特殊报价表): the sub-item sheet with the owner-supplied materials (甲方供材,
// ticked on the materials page) taken out of the bid prices. Every norm lists the owner-supplied
// materials it consumes (the first in its own row, each further one on a row inserted below it),
// every main-material row that is itself owner-supplied repeats it, and the cost of those
// materials per unit of the bill item, rounded to the cent, comes off the norm's material part
// and off the bill item's unit price, composite unit price and material part. The table has the
// sheet's 53 columns and 15 more; it is shown in three views. Headless: the window keeps the
// table of its own unit work and shows the views.
namespace analysis {
class AnalysisSource;
}

namespace analysis::quotation {

namespace QuotationColumns {
inline constexpr int RowNumber = 52;   // the row's number in the sheet, as text (row 0 keeps the sheet's flag)
inline constexpr int LabourAmount = 53;  // 53..57: quantity x the parts 16..20
inline constexpr int MaterialAmount = 54;
inline constexpr int MachineAmount = 55;
inline constexpr int ManagementAmount = 56;
inline constexpr int ProfitAmount = 57;
inline constexpr int SupplyCode = 58;    // 材机编号
inline constexpr int SupplyName = 59;    // 甲方供材名称
inline constexpr int SupplyUnit = 60;
inline constexpr int SupplyQuantity = 61;
inline constexpr int SupplyPrice = 62;
inline constexpr int SupplyAmount = 63;
inline constexpr int Inserted = 67;      // "1" on the rows the build inserted
inline constexpr int Count = 68;
}  // namespace QuotationColumns

// The three views of the table, by their tab.
enum class View {
    Quotation1 = 1,  // 综合单价报价表1: every row with the owner-supplied materials
    Quotation2 = 2,  // 综合单价报价表2: the parts' amounts, without the inserted rows
    BillPrices = 3,  // 清单计价表: the bill items, titles, subtotals and totals
};
QString viewCaption(View view);

// An owner-supplied material of the materials page.
struct OwnerMaterial {
    QString code, name, unit, price, kind;
    long codeNumber = 0, qflx = 0, hscode = 0;  // the code, norm base and link as whole numbers
    double priceValue = 0;
};
// The rows of the materials grid whose 甲供 box is ticked, in page order.
std::vector<OwnerMaterial> ownerSupplied(const grid::GridModel& materials);

// The table of the analysed sub-item sheet into `table`; false (table untouched) when no material
// of the source's materials grid is owner-supplied.
bool CreatBJBData(const AnalysisSource& source, grid::GridModel& table);

// A view of a table: its rows at least 300 twips high, every column hidden but the view's, the
// view's rows removed and its figures computed.
void ShowBJBTab(const grid::GridModel& table, View view, grid::GridModel& shown);

// The message when nothing on the materials page is owner-supplied.
QString noOwnerSuppliedText();

}  // namespace analysis::quotation
