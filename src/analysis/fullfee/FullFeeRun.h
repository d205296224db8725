#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "editor/fees/FeeSheet.h"
#include "platform/grid/GridModel.h"

// The full-fee unit prices of a unit work: every bill item (bill mode) or every norm row (norm
// mode) priced through the unit work's own fee sheets with bases taken from that row, so that the
// sheet's last row gives the price of one unit with measure fees, fees and tax on it. The runs are
// headless: they take copies of the editor's live grids, the fee-class pages, the measure rates and
// the templates' rates, and give the table; they read no window, file or global and write nothing.
namespace analysis::fullfee {

// Columns of the full-fee table (the sub-item sheet's layout, its page QFJ and the .ZHQD/.ZHDE
// files) that the runs write beside the sheet's own.
namespace FullFeeColumns {
inline constexpr int MeasureFee = 19;     // "措施费": measure fees per unit spread onto a sub-item bill
inline constexpr int MgmtProfit = 20;     // "管理费利润"
inline constexpr int Regulatory = 21;     // the fee sheet's 规费 row per unit
inline constexpr int Vat = 22;            // the fee sheet's 增值税 row per unit
inline constexpr int FullPrice = 23;      // "全费单价": the fee sheet's last row
inline constexpr int FullAmount = 24;     // "合价"
inline constexpr int SpecialtyWork = 39;  // "专业工程": the amount of a specialty-work bill
inline constexpr int SpecialtyMark = 46;  // 10 a specialty-work bill, -1 the bill that sums them
inline constexpr int MeasureType = 51;    // on measure bills the csf Type of their item
}  // namespace FullFeeColumns

// The run's options (the dialog's check boxes).
struct FullFeeOptions {
    bool combinedMeasures = false;  // 综合计取措施
    bool showDetail = false;        // 显示全费明细
    bool hideZero = false;          // 金额为0时不显示
    bool showNorms = false;         // 显示定额
};

// The codes of the unit work's information rows the runs read.
struct UnitWorkCodes {
    long specialty = 0;     // row 26: 1 建筑 2 装饰 3 安装 4 市政 5 园林
    long mainSystem = 0;    // row 27, column 6
    long subKind = 0;       // row 28: the municipal sub-kind
    long projectClass = 0;  // row 29
    long feeFile = 0;       // row 31
};

// ---- fee sheets --------------------------------------------------------------------------------

// A fee sheet read into the engine's rows (LoadFYinfo), with the positions (from 1, 0 none) of its
// regulatory-fee row (name with "规费") and of its VAT row (name with "增值税", not "规费"), the
// later of several.
struct FeeSheetRows {
    std::vector<fees::FeeSheetRow> rows;
    int regulatoryRow = 0;
    int vatRow = 0;
    // The rows (from 1, 0 none) whose column code (column 8) marks the fee parts the main window's
    // table shows, in this order: B (measures), A, C, E, F; the later of several. A code beginning
    // "A" is the A row, else "B", else "C"; only "E" itself is the E row; else one beginning "F".
    std::array<int, 5> partRows{};
    int count() const { return int(rows.size()); }
};
// The fee grid's rows 1 to the last; false with the reason, naming the sheet, for more than 60
// fee rows.
bool LoadFYinfo(const grid::GridModel& sheet, const QString& sheetName, FeeSheetRows& out, QString* error);

// A page of the working folder and its name.
struct FeePage {
    QString name;
    grid::GridModel grid;
};
// The class sheet slot a page name gives: "FY" followed by digits only (FY3 gives 3); 0 for any
// other name (FY, FY_HZ, FYx).
int classSheetSlot(const QString& pageName);
inline constexpr int kMaxClassSheets = 25;
// The fee-class sheets FY1 to FY25 (LoadDEFYinfo): slot n the rows of page FY<n> when it holds two
// fee rows or more. Pages are taken in name order; a page beyond FY25 is skipped and named in
// `skipped` while the others are read; a sheet of more than 60 rows is named there too, its slot
// left empty.
struct ClassSheets {
    std::array<FeeSheetRows, kMaxClassSheets + 1> slot;  // slot[0] unused
    QStringList skipped;
};
ClassSheets LoadDEFYinfo(const std::vector<FeePage>& pages);

// ---- measure rates and template rates -----------------------------------------------------------

// A rate-based measure item of table csf as the bill run reads it: its rate, labour and machine
// shares as fractions.
struct MeasureRate {
    QString base;  // FYBase
    double rate = 0, labour = 0, machine = 0;
};
inline constexpr int kMaxMeasureItems = 12;
struct RateTables {
    // measure[s][1..count[s]]: the items of specialty s (1 to 5) in the order the table holds them.
    std::array<std::array<MeasureRate, kMaxMeasureItems + 1>, 7> measure{};
    std::array<int, 7> count{};
    std::array<double, 7> management{};  // per specialty, fractions
    std::array<double, 7> profit{};
};

// One record of csf (type 100 or 200 and above) with the fields the run reads; a field the table
// lacks is not listed in `fields`.
struct CsfRecord {
    long system = 0;
    long id = 0;
    QString base;
    std::vector<std::pair<QString, QString>> fields;  // name (upper case) and text; empty text: 0
};
// The rate field the unit work reads: "SZFL<sub-kind>" for a municipal one, else "FL<class>".
QString measureRateField(const UnitWorkCodes& codes);
// LoadCSFL: the items of each specialty 1 to 5, in the records' order. The fixed rates of item 84
// replace the field for a municipal unit work whose fee file is 2 or 3 and whose sub-kind is 1 to
// 8. Empty rate, RGFL and JXFL count as 0. False with the reason, naming the field, when a record
// lacks the rate field, or naming the specialty when it has more than 12 items.
bool LoadCSFL(const std::vector<CsfRecord>& records, const UnitWorkCodes& codes, RateTables& tables, QString* error);

// LoadQFRate: the management-fee and profit rates of each specialty 1 to 5 from its template
// (templates[s], empty when the unit work has none: rates 0): the last row of kind 1 and of kind 2,
// column 3 read as a number, "…%" the number / 100.
void LoadQFRate(const std::array<grid::GridModel, 6>& templates, RateTables& tables);

// ---- the runs ------------------------------------------------------------------------------------

struct RunResult {
    grid::GridModel table;
    int subItemEndRow = 0;  // SubItemEndRow (bill mode)
    bool ok = false;
    QString error;           // why the run stopped; empty when it ran through
    QStringList notes;       // told but not stopping (a class sheet skipped)
};

// Where the earlier full-fee window (生成全费价模式 of older editions, kept for its .ZHDJ tables)
// builds its bill table apart from the live run, one rule a row. The live run takes kLiveBillRules.
struct BillRules {
    // The measure sections get their titles "措施项目（建筑）"/"措施项目（装饰）" (at CS1.1, CS2.1)
    // and a subtotal above the decoration title.
    bool measureTitles = false;
    // The other items: 暂列金额, 专业工程暂估价 (marked -1 in column 46), 计日工 and 总承包服务费
    // from QT rows 1, 4, 5, 6, instead of the live four (rows 1 to 4, 特殊项目费用).
    bool earlierOtherItems = false;
    // Every priced row goes to the fee sheet with its own unit price as A (the editor showed the
    // sub-item tab) or B, R its composite labour; no measure rates, management fee or profit.
    bool unitPriceBases = false;
    // A specialty-work bill (column 46 = 10) raises its unit price before it is priced: code "01…"
    // P + 0.038 F, others P + 0.285 F + 0.0015 S (F column 15, S columns 16 to 18).
    bool specialtyUplift = false;
    // The amounts of measure rows of type 100 or more are spread over the sub-item bills of their
    // class (the code's third and fourth characters), in proportion to the bills' amounts.
    bool classSpread = false;
    // Only the bills (outline level 0) stay when norms are not shown; norm rows are left as the
    // sheet has them otherwise (the live run clears their fee columns).
    bool keepNormRowCells = false;
    // The trailing rows of quantity 1 lose unit, quantity and price whatever their unit (the live
    // run: only 项 and 元).
    bool lumpSumAnyUnit = false;
    // 金额为0时不显示 also removes the table's rows of amount 0 at the end (live only; the earlier
    // window's box hides zero other items alone).
    bool hideZeroRows = true;
};
inline constexpr BillRules kLiveBillRules{};
inline constexpr BillRules kEarlierBillRules{true, true, true, true, true, true, true, false};

// The run by bill item (CreatQFJByQD) over copies of the live sub-item, measure, other-items
// (nullptr: none) and fee grids. A sub-item bill's rate-based measure fees are charged on its
// norm rows' bases per unit as the measure sheet charges them (item base R the base labour, RJ
// with the base machines, Z the base total); its management fee and profit are its own, as its
// composite price has them, plus those on the labour part of those measure fees (and on their
// machine part in municipal works): the bases the shipped fee templates and rates mean, so that
// the table splits the fee sheet's total.
struct BillRunInput {
    const grid::GridModel* subItems = nullptr;
    const grid::GridModel* measures = nullptr;
    const grid::GridModel* otherItems = nullptr;
    const grid::GridModel* fees = nullptr;
    RateTables rates;
    UnitWorkCodes codes;
    long billSpec = 0;  // QDType
    FullFeeOptions options;
    QString amountFormat = QStringLiteral("0.00");
    BillRules rules = kLiveBillRules;
    bool subItemTab = true;  // the editor showed the sub-item tab when the run began (unitPriceBases)
};
RunResult CreatQFJByQD(const BillRunInput& input);

// The run by norm (CreatQFJByDE) over a copy of the live sub-item sheet, the fee-class page
// TotalFY and the class sheets.
struct NormRunInput {
    const grid::GridModel* subItems = nullptr;
    const grid::GridModel* totalFY = nullptr;  // nullptr: the unit work has none
    const ClassSheets* sheets = nullptr;
    UnitWorkCodes codes;
    QString amountFormat = QStringLiteral("0.00");
    // The main window's table (style one of 全费价模式) instead of the dialog's: bases from the
    // rows' amounts, the fee parts of the rows coded B, A, C, E, F per unit in columns 18 to 22, the
    // window's totals; with baseUnits the rows shown in base units (100m2 → m2).
    bool windowTable = false;
    bool baseUnits = false;
    // The earlier window's table: bases from the rows' amounts (kAmountBases), 合价 the sheet's last
    // row rounded "0.00" first, then 全费单价 = 合价 ÷ quantity "0.00", then 合价 = quantity × 全费单价.
    bool amountFirst = false;
};
// The two refusals, each stopping the run before anything is done.
inline const QString kMarketModeRefusal = QStringLiteral("请进市场价差选择汇总方式并按市场价汇总!");
inline const QString kNoFeeFile = QStringLiteral("缺少费用文件!");
// True when the sheet's market-difference mode (cell (0, 51)) lets a full-fee run go on: "1".
bool marketModeReady(const grid::GridModel& subItems);
RunResult CreatQFJByDE(const NormRunInput& input);

// The fee class of a norm row: its row in TotalFY (from 1), 0 none.
int GetQFRow(const grid::GridModel& totalFY, long system, long volume, long chapter, long item, long mark,
             long feeType);
// The columns the base letters of a norm row are read from: its unit prices (the dialog) or its
// amounts (the main window's table, which also takes C from the main-material amount for the
// systems outside the first group).
struct BaseColumns {
    int u, uR, uJ, z, zR, zJ;
    int otherC;  // C for a system outside the first group; -1: u
};
inline constexpr BaseColumns kUnitPriceBases{10, 11, 13, 29, 30, 32, -1};
inline constexpr BaseColumns kAmountBases{14, 25, 27, 33, 34, 36, 28};
// The fee bases of row r of the table; every letter starts from 0.
fees::FeeBases SetDEBase(const grid::GridModel& table, long system, long classCode, int row, long mark,
                         const BaseColumns& columns = kUnitPriceBases);
// Numbering, subtotals and the total row of the norm-mode table: the dialog's (renumbered, 合价
// summed) or the main window's (not renumbered; 合价, 合计, 人工, 材料, 机械 and 基价 amounts summed).
enum class TotalsStyle { Dialog, Window };
void TotalQFJ(grid::GridModel& table, const QString& amountFormat, TotalsStyle style = TotalsStyle::Dialog);

// The widths of the part columns under 显示全费明细 (ShowQFMX), for a table of more than 14 columns.
void ShowQFMX(grid::GridModel& table, bool shown);

}  // namespace analysis::fullfee
