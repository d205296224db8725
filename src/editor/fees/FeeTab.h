#pragma once
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editor/fees/FeeSheet.h"
#include "editor/sheets/SheetColumns.h"

class UnitWorkPages;
namespace grid {
class GridModel;
}
namespace db {
class Connection;
}

// The fee tab of an editor window (费用汇总), without the window: the fee grid vsfEdit(6) holds
// the fee sheet shown, one row per fee; the calculation run turns the unit work's totals into the
// twenty base letters "A" to "T", evaluates the sheet and stores it as the page FY<n>; the loading
// fills the grid from the system fee tables and sets its rates; the row and file commands change
// the sheet's rows or replace it by a template or a user fee file.
//
// The current fee sheet is UnitWorkPages' mlDEValue (its norm system), mlQFCode (its fee class)
// and mlFYIndex (its TotalFY row, which names the page FY<n>); in bill mode all three stay 0.
//
// Messages go through ui::MsgBox; databases through editor::mainConnection and
// editor::openNormSystem.
namespace fees {

// Columns of the fee grid and of the fee pages FY and FY<n> (see FeeColumns).
namespace FeeGridColumns {
inline constexpr int Number = FeeColumns::Number;
inline constexpr int Name = FeeColumns::Name;
inline constexpr int Rate = FeeColumns::Rate;
inline constexpr int BaseText = FeeColumns::BaseText;
inline constexpr int Amount = FeeColumns::Amount;
inline constexpr int Formula = FeeColumns::Formula;
inline constexpr int Kind = FeeColumns::Kind;
inline constexpr int ColName = FeeColumns::ColName;
}  // namespace FeeGridColumns

// Columns of the fee-class totals page TotalFY (grid vsfTotal) that the fee tab reads and writes.
namespace TotalFYCols {
inline constexpr int System = 1;     // SystemCode of the class's norm system
inline constexpr int FeeClass = 2;   // class number within it
inline constexpr int ClassName = 3;  // caption of the class's sheet
inline constexpr int Amount = 4;     // direct cost of the class
inline constexpr int MeasureAmount = 11;
inline constexpr int AfterTax = 23;
inline constexpr int TotalCost = 27;  // the class's total cost, posted by the run
inline constexpr int RepairRemainder = 30;
inline constexpr int RepairMeasureRemainder = 31;
inline constexpr int MaxRows = 26;  // rows 0 to 25
}  // namespace TotalFYCols

// Fee rows of one sheet at most (the engine's limit).
inline constexpr int kMaxFeeSheetRows = kMaxFeeRows;

// One entry of QFTotals: the amounts of one TotalFY row, by column (only columns 4 to 20, 23, 30
// and 31 are kept; the others read 0).
struct QFTotalsEntry {
    std::array<double, 32> col{};
    double c(int column) const { return column >= 0 && column < int(col.size()) ? col[size_t(column)] : 0.0; }
};
using QFTotalsTable = std::array<QFTotalsEntry, TotalFYCols::MaxRows>;
// The columns of TotalFY that QFTotals keeps.
bool IsQFTotalsColumn(int column);

// The sheet totals of the sub-item and measure sheets that the bill-mode letters read, as the
// whole-sheet recalculation keeps them in the window.
struct FeeSheetTotals {
    double FBBillAmount = 0;
    double CSBillAmount = 0;
    double FBLabourAmount = 0;
    double CSLabourAmount = 0;
    double FBBaseLabourAmount = 0;
    double CSBaseLabourAmount = 0;
    double FBAfterTaxAmount = 0;
};

// The totals of later subsystems that the letters read, as the window keeps them (0 until their
// subsystems fill them).
struct FeeKeptTotals {
    double otherItems = 0;          // the other-items total: C in bill mode, Q on a norm-mode main sheet
    double flaggedMarket = 0;       // J: quantity x market price of the materials flagged in column 20
    double flaggedTaxIncluded = 0;  // T: quantity x tax-included price of the same materials
    double flaggedMarket29 = 0;     // I: quantity x market price of the materials flagged in column 29
    double equipment = 0;           // the equipment and after-tax items total, added to S
};

// What the fee tab reads of the open unit work.
struct FeeUnitWork {
    qint32 pricingMode = 2;  // 1 norm mode, 2 bill mode
    long specialty = 0;      // information row 26 (DWKind)
    long mainSystem = 0;     // information row 27: SystemCode of the main norm system
    long worksKind = 0;      // row 28
    long projectClass = 0;   // row 29
    long enterpriseGrade = 0;  // row 30
    long location = 0;       // row 31
    QString regionCode;      // row 32
    QString baseCode;        // the region's base-price generation
    QString workFolder;
    QString userFeeFolder;   // 用户费用 under the program folder
    bool isNormMode() const { return pricingMode == 1; }
};

// What the bill-mode and norm-mode letter rules read for one sheet.
struct LetterInputs {
    qint32 pricingMode = 2;
    long system = 0;      // SendDEValue
    long feeClass = 0;    // SendQFCode
    long mainSystem = 0;
    long worksKind = 0;
    bool priceDifferenceApart = false;  // cell (0, 51) of the sub-item sheet reads 1
    QFTotalsEntry totals;               // the QFTotals entry of the sheet's row (norm mode)
    FeeSheetTotals sheet;               // bill mode
    FeeKeptTotals kept;
};

// The twenty letters of one run. A letter the rules do not assign is 0.
std::array<double, kBaseLetters> FeeLetters(const LetterInputs& in);
// True for the norm-mode sheet that takes the whole unit work's amounts (other items, flagged
// materials, equipment).
bool IsMainFeeSheet(long system, long feeClass, long mainSystem, long worksKind);
// True for the norm systems whose letters follow the first mapping (1, 3, 5, 8, 9, 11, 13, 15).
bool IsFirstLetterGroup(long system);

// One row of the fee grid as the run hands it to the engine. withoutFormula tells a row whose
// column 6 is empty or begins with a blank: its rate is the plain number of column 3.
FeeSheetRow ReadFeeGridRow(const grid::GridModel& fees, int row, bool* withoutFormula = nullptr);

// The class number of a fee kind's flag text (FY_N.Kind) under the settings.
long FeeRateClass(const QString& kindFlags, long location, long grade, long projectClass, long worksValue);

// A number as the rate texts write it: plain decimal, no exponent, no trailing zeros ("3.7", "15").
QString PlainNumber(double value);

// True when the grid is a fee sheet: at least the columns up to the kind column, at most 60 fee
// rows, and a whole number as every row's number.
bool IsFeeGrid(const grid::GridModel& grid);

// The system fee table of a norm-mode fee class.
QString NormFeeTable(long system, long feeClass);

// What the window needs to show of the fee-class list FYZY.
struct FeeClassEntry {
    QString text;  // the class name followed by "费用"
    long row = 0;  // its TotalFY row
};

// Procedures of other parts of the editor that the fee tab calls; each is optional and does
// nothing while unset.
struct FeeTabHooks {
    // The sheet totals of the last whole-sheet recalculation (bill mode). Unset: zeros.
    std::function<FeeSheetTotals()> sheetTotals;
    // The norm-mode fee calculation that writes the page TotalFY (TotalDEFY). Unset: nothing.
    std::function<void()> TotalDEFY;
    // The fee-class list changed (entries, visibility).
    std::function<void()> classListChanged;
};

class FeeTab {
public:
    FeeTab(UnitWorkPages& pages, std::function<FeeUnitWork()> unitWork);
    ~FeeTab();
    FeeTab(const FeeTab&) = delete;
    FeeTab& operator=(const FeeTab&) = delete;

    FeeTabHooks hooks;
    // The window's kept totals of the other items, flagged materials and equipment, written by
    // their own procedures; 0 until those exist.
    FeeKeptTotals kept;

    // ---- the calculation run ----
    // Evaluates the sheet in the fee grid for the fee class (SendDEValue, SendQFCode, SendRow),
    // writes the amounts into column 5, saves the grid as the page FY<SendRow> and, in norm mode,
    // posts the last amount as the class's total cost into TotalFY. A failure shows
    // "费用生成有误！"; a sheet the engine rejects is reported with its row and its total is
    // not posted.
    void RefreshFY(long SendDEValue, long SendQFCode, long SendRow);
    // The run on the current fee sheet.
    void RefreshFY();
    // Refreshes QFTotals from vsfTotal and the letters for the class. Throws AppError.
    void TotalFYHZ(long SendDEValue, long SendQFCode, long SendRow);

    // ---- loading and rates ----
    // 0 loads the system fee sheets, 1 recalculates the stored ones, any other value only
    // refreshes the list.
    void FillFYtoVsf(int SendKind);
    // Sets the rates of a norm-mode sheet from FY_N and FY_FL of its norm system (a SystemCode)
    // and recalculates. A failure shows "费用刷新时遇到错误！".
    void ChangFYHZFL(grid::GridModel& SendVsf, long SendSystemXH, long SendZYKind, long SendDWkind,
                     long SendGCkind, long SendQYKind, long SendGCWZ);
    // Creates the five unit-price fee templates (.qf) the work folder lacks. Throws on a database
    // or file error.
    void CopyFYFile();
    // Puts the rates of table fl into a template grid. Throws on a database error.
    void ChangeFL(grid::GridModel& SendVsf, long SendDWkind, long SendZYKind, long SendGCkind);
    // The choice of an FYZY entry (its TotalFY row).
    void ChooseFeeClass(long row);

    // ---- rows and files ----
    void AddOneRowFY();
    void DelOneRowFY();
    void OpenFYFile();
    void RefreshUserfy(const QString& SendStr);
    void SaveAsFYFile();

    // ---- state ----
    const FeeBases& bases() const { return m_bases; }
    const FeeAmounts& amounts() const { return m_amounts; }
    const QFTotalsTable& qfTotals() const { return m_qfTotals; }
    QFTotalsTable& qfTotals() { return m_qfTotals; }
    const QList<FeeClassEntry>& classList() const { return m_classes; }
    bool classListVisible() const { return m_classListVisible; }
    // The scratch grid vsfTemp (templates and user fee files are read into it).
    grid::GridModel& vsfTemp();

private:
    // FY_N and FY_FL of one norm system, read once per load.
    struct RateTables {
        std::map<long, QString> kinds;                      // FY_N: Code -> Kind
        std::map<std::pair<long, long>, double> rates;      // FY_FL: (Code, Class) -> Rate
    };
    grid::GridModel& feeGrid();
    grid::GridModel& totalGrid();
    FeeUnitWork unitWork() const;
    void runSheet(long system, long feeClass, long row);
    bool loadBillSheet(const FeeUnitWork& work);
    enum class ClassLoad { Loaded, NoSheet };
    ClassLoad loadNormClass(const FeeUnitWork& work, long row);
    void finishList();
    const RateTables& rateTables(long systemCode, db::Connection& conn);
    bool replaceSheetCells(const QString& path);

    UnitWorkPages& m_pages;
    std::function<FeeUnitWork()> m_unitWork;
    FeeBases m_bases;
    FeeAmounts m_amounts;
    QFTotalsTable m_qfTotals{};
    QList<FeeClassEntry> m_classes;
    bool m_classListVisible = false;
    std::map<long, RateTables> m_rateTables;
    std::unique_ptr<grid::GridModel> m_temp;
};

// The message texts of the fee tab.
inline const QString kFeeRunFailedText = QStringLiteral("费用生成有误！");
inline const QString kFeeRateFailedText = QStringLiteral("费用刷新时遇到错误！");
inline const QString kFeeFileFaultText = QStringLiteral("费用文件有误！");
inline const QString kReplaceFeeFileText = QStringLiteral("确认要替换当前费用文件吗？");
inline const QString kNoRowSelectedText = QStringLiteral("没有选中项！");
inline const QString kNoRowToDeleteText = QStringLiteral("没有删除项！");
inline const QString kDeleteFeeRowText = QStringLiteral("  确信要从费用中删除本项吗 ?  ");

}  // namespace fees
