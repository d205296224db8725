#pragma once
#include <QString>

#include "storage/InfoRows.h"

namespace grid {
class GridModel;
}

// The vocabulary of a unit work's pages: which grid is which, what each column of a sheet holds,
// the row kinds and marker values, the settings kept in the sheets' column data, and the rows of
// the information grid. The column numbers are part of the stored page format (every entry
// routine, the pricing engine, the fee step, the reports and the e-bid writers address the
// sheets by them), so they never move. Code anywhere else names a column by these constants,
// never by a bare number.

// ---- The editor's grids ------------------------------------------------------------------------

// Index of a grid in the editor's grid array; the tab that shows it is given beside it.
namespace EditorGrid {
inline constexpr int StructureList = 0;  // tab 0 "工程信息": project-structure list (no page)
inline constexpr int Info = 1;           // tab 0: information grid, page DWInfo and the information file
inline constexpr int SubItems = 2;       // tab 1 "分部分项" / "工程量输入": page FB
inline constexpr int Measures = 3;       // tab 2 "措施项目": page CS
inline constexpr int OtherItems = 4;     // tab 3 "其他项目": page QT
inline constexpr int Materials = 5;      // tab 4 "材机汇总": page CJ
inline constexpr int Fees = 6;           // tab 5 "费用汇总": page FY
inline constexpr int Count = 7;

// The TableHead key the grid takes its columns from.
QString tableHeadKey(int grid);
}  // namespace EditorGrid

// ---- Page files of a unit work (names inside the working folder) -------------------------------

namespace UnitWorkFiles {
inline const QString DWInfo = QStringLiteral("DWInfo");
inline const QString FB = QStringLiteral("FB");
inline const QString FB_1 = QStringLiteral("FB_1");  // the sub-item sheet in entry order
inline const QString FB_2 = QStringLiteral("FB_2");  // the sub-item sheet in sorted order
inline const QString CS = QStringLiteral("CS");
inline const QString QT = QStringLiteral("QT");
inline const QString CJ = QStringLiteral("CJ");
inline const QString FY = QStringLiteral("FY");
// Derived pages, each written by the code that owns it; named here so nothing else takes them.
inline const QString TotalFY = QStringLiteral("TotalFY");
inline const QString CSDE = QStringLiteral("CSDE");
inline const QString CS_HZ = QStringLiteral("CS_HZ");
inline const QString FY_HZ = QStringLiteral("FY_HZ");
inline const QString SC = QStringLiteral("SC");
inline const QString ZL = QStringLiteral("ZL");
inline const QString JXCLB = QStringLiteral("JXCLB");
inline const QString FB_FX = QStringLiteral("FB_FX");
inline const QString CS_FX = QStringLiteral("CS_FX");
inline const QString Tempcj = QStringLiteral("Tempcj");
inline const QString SB = QStringLiteral("SB");
inline const QString CJ_TZ = QStringLiteral("CJ_TZ");
inline const QString CJXXJ = QStringLiteral("CJXXJ");
inline const QString QFJ = QStringLiteral("QFJ");
inline const QString PrintData = QStringLiteral("PrintData");  // folder of report data
inline const QString GCCJ = QStringLiteral("GCCJ.mdb");        // resource database
inline const QString Undo = QStringLiteral("Undo");            // folder of undo snapshots
inline const QString ConversionSuffix = QStringLiteral(".hs");  // conversion files <n>.hs

// "FY<n>": the page of fee sheet n.
QString FYn(long feeSheet);
// "QT_<n>", n = 1..6: the other-item detail pages.
QString QTn(int detail);
}  // namespace UnitWorkFiles

// ---- Sheet columns (sub-item sheet FB and measure sheet CS) ------------------------------------

// Row 0 is the fixed header row (captions from TableHead); data rows start at 1.
namespace SheetColumns {
inline constexpr int HeaderRow = 0;
inline constexpr int FirstDataRow = 1;

inline constexpr int Sequence = 0;          // 1, 2, ... on priced top-level rows
inline constexpr int Check = 1;             // check box; on norm rows the ready-mix flag (ReadyMix)
inline constexpr int RowSystem = 2;         // norm system the row comes from
inline constexpr int Code = 3;              // norm / bill / "主材-" / "说明-" / "补-" code
inline constexpr int Name = 4;              // item name with its marks
inline constexpr int Unit = 5;
inline constexpr int AuxText = 6;           // unit again on supplementary rows; "元" on rate measures
inline constexpr int BaseQuantity = 7;      // quantity as typed in base units (unit display 1)
inline constexpr int Quantity = 8;          // quantity in norm units: the factor of every amount
inline constexpr int ContentRatio = 9;      // row quantity / quantity of the row it belongs to
inline constexpr int UnitPrice = 10;
inline constexpr int LabourPrice = 11;
inline constexpr int MaterialPrice = 12;
inline constexpr int MachinePrice = 13;
inline constexpr int Amount = 14;           // UnitPrice x Quantity
inline constexpr int FeeBase = 15;          // amount the fees are computed from
inline constexpr int CompositeLabour = 16;  // bill rows: labour per bill unit
inline constexpr int CompositeMaterial = 17;
inline constexpr int CompositeMachine = 18;
inline constexpr int ManagementFee = 19;
inline constexpr int Profit = 20;
inline constexpr int Unused21 = 21;
inline constexpr int Unused22 = 22;
inline constexpr int CompositePrice = 23;   // 16 + 17 + 18 + 19 + 20
inline constexpr int CompositeAmount = 24;  // CompositePrice x Quantity
inline constexpr int LabourAmount = 25;
inline constexpr int MaterialAmount = 26;
inline constexpr int MachineAmount = 27;
inline constexpr int MainMaterialAmount = 28;
inline constexpr int BaseUnitPrice = 29;     // base-price generation ("Z") prices
inline constexpr int BaseLabourPrice = 30;
inline constexpr int BaseMaterialPrice = 31;
inline constexpr int BaseMachinePrice = 32;
inline constexpr int BaseAmount = 33;
inline constexpr int BaseLabourAmount = 34;
inline constexpr int BaseMaterialAmount = 35;
inline constexpr int BaseMachineAmount = 36;
// The fee base of a norm row under building rules (fee type 1) and under decoration rules (2).
inline constexpr int BuildingFeeBase = BaseAmount;
inline constexpr int DecorationFeeBase = BaseLabourAmount;
inline constexpr int FeeType = 37;           // bill rows "AFY".."EFY"; norm rows "", "1", "2"
inline constexpr int RowKind = 38;           // SheetRowKind as text
inline constexpr int Volume = 39;            // norm volume; main-material rows D_ZC.CH
inline constexpr int Chapter = 40;
inline constexpr int Item = 41;
inline constexpr int Variant = 42;           // common-conversion variant ("0" none)
inline constexpr int Adjustment = 43;        // substituted mix ID, AdjustmentCode, "0" none
inline constexpr int Unused44 = 44;
inline constexpr int Unused45 = 45;
inline constexpr int MeasureFlag = 46;       // D_DM.JS; the measure mark (MeasureMark)
inline constexpr int RecordId = 47;          // source record ID, or the RowMarker
inline constexpr int Features = 48;          // bill features "name:desc$..."; material kind
inline constexpr int ConversionFile = 48;    // norm rows of kind 3: the number n of their conversion file <n>.hs
inline constexpr int Level = 49;             // outline level as text
inline constexpr int Mark = 50;              // check box: "-1" marked, "0" not
inline constexpr int MainMaterialPrice = 51; // explanation rows: the main material's Price
inline constexpr int ProvisionalPrice = 52;  // supplementary rows and bill items: "暂估价" amount
// Column 48 on an explanation row: the kind text of its item ("ZS..."), whose last character is
// the row's stacking digit.
inline constexpr int ExplanationKind = Features;
// Column 51 on an explanation row: its coefficient (the item's Price); -1 on a generated
// scaffolding row.
inline constexpr int ExplanationCoefficient = MainMaterialPrice;
inline constexpr int Count = 53;             // columns 0..52

// Cells of the header row that hold settings rather than captions.
inline constexpr int MarketDifferenceModeCol = MainMaterialPrice;  // (0, 51): "1" / "2"; "" or "0" undecided
inline constexpr int SortedViewCol = ProvisionalPrice;             // (0, 52): "1" = the sorted copy FB_2

// The bill-mode composite-price columns: width 0 in norm mode.
inline constexpr int FirstCompositeCol = CompositeLabour;
inline constexpr int LastCompositeCol = CompositeAmount;

// The cell that tells whether the measure sheet has an item: (1, Name).
inline constexpr int FirstItemRow = FirstDataRow;
}  // namespace SheetColumns

// Columns of a conversion file <n>.hs, and of Tempcj, the unit work's temporary materials and
// machines, which has the same columns. Row 0 is the header.
namespace ConversionColumns {
inline constexpr int Code = 2;     // resource code
inline constexpr int TempRow = 12;  // a temporary resource: the number of its row in Tempcj; else 0 or empty
}  // namespace ConversionColumns

// Values of the Check column on norm rows.
namespace ReadyMix {
inline const QString None = QStringLiteral("0");
inline const QString Concrete = QStringLiteral("1");  // commercial concrete
inline const QString Mortar = QStringLiteral("2");    // commercial mortar
}  // namespace ReadyMix

// Values of the Adjustment column besides a substituted mix's ID.
namespace AdjustmentCode {
inline const QString None = QStringLiteral("0");
inline const QString DeductPlywood = QStringLiteral("-1");  // "[扣胶合板]"
inline const QString Class34Materials = QStringLiteral("-2");  // "[3-4类材]"
}  // namespace AdjustmentCode

// Values of the Mark column (and of every check-box column).
namespace CheckValue {
inline const QString Checked = QStringLiteral("-1");
inline const QString Unchecked = QStringLiteral("0");
}  // namespace CheckValue

// The kind of a sheet row, kept as the text of the number in SheetColumns::RowKind.
enum class SheetRowKind : int {
    BillItem = 0,
    Norm = 1,                    // its D_DM.HSCode empty or below 1
    ConversionVariant = 2,       // HSCode >= 1
    OwnConversions = 3,          // a norm with its own conversion file (.hs)
    Material = 4,                // "材机-" code
    MainMaterial = 5,            // "主材-" code
    Explanation = 6,             // "说明-" code
    Title = 7,
    Subtotal = 8,                // subtotal or total
    SupplementaryBeforeTax = 9,  // "补-" code
    SupplementaryAfterTax = 10,  // "税后"
};
QString rowKindText(SheetRowKind kind);
// The kind of a cell text; false when the text is not one of the kinds.
bool parseRowKind(const QString& text, SheetRowKind* kind);
// The code of a supplementary item before tax begins so ("补-1", "补-2", ...).
inline const QString kSupplementaryCodePrefix = QStringLiteral("补-");

// RowData and SheetColumns::RecordId of marker rows; priced rows hold their record ID (> 0).
enum class RowMarker : int {
    Title = -1,
    Subtotal = -2,         // name "  小    计"
    Total = -5,            // name "  合    计"
    OtherItemsTotal = -10, // total row of the other-items grid
    FeeSummary = -10,      // the fee summary rows at the end of a norm-mode sub-item sheet
    BorrowedIncrease = -11,  // "借用安装定额人机费增10%" rows of a repair unit work
};
inline const QString BorrowedIncreaseName = QStringLiteral("借用安装定额人机费增10%");
inline const QString SubtotalName = QStringLiteral("  小    计");
inline const QString TotalName = QStringLiteral("  合    计");
// The other-items grid spells its markers with ideographic spaces (U+3000).
inline const QString OtherItemsSubtotalName = QStringLiteral("\u3000\u3000小\u3000计");
inline const QString OtherItemsTotalName = QStringLiteral("\u3000\u3000合\u3000计");
// The chapter subtotals that the bill sort inserts: two ASCII spaces, 小, two U+3000, 计. Not the
// same text as SubtotalName.
inline const QString ChapterSubtotalName = QStringLiteral("  小\u3000\u3000计");

// Values of SheetColumns::MeasureFlag.
namespace MeasureMark {
inline constexpr int None = 0;
inline constexpr int TechnicalMeasure = 1;  // "[措]": gathered into the technical-measure fee bases
inline constexpr int ProvisionalSum = 10;   // a bill item priced as a specialty-work provisional sum
}  // namespace MeasureMark

// Norm-row values of SheetColumns::FeeType set by hand ("" or "0": the default of the volume).
namespace NormFeeType {
inline const QString Building = QStringLiteral("1");
inline const QString Decoration = QStringLiteral("2");
}  // namespace NormFeeType

// Marks put in front of a row's name.
namespace NameMark {
inline const QString TechnicalMeasure = QStringLiteral("[措]");
inline const QString Building = QStringLiteral("<建筑>");    // fee type set to building works
inline const QString Decoration = QStringLiteral("<装饰>");  // fee type set to decoration works
}  // namespace NameMark

// Outline levels of sheet rows (also written as text into SheetColumns::Level).
namespace SheetLevel {
inline constexpr int Bill = 0;
inline constexpr int Norm = 1;  // norm, material and explanation rows
inline constexpr int MainMaterial = 2;
// Title, subtotal and total rows, and the rows of an empty sheet: the window's base level.
inline constexpr int BaseNormMode = 1;
inline constexpr int BaseBillMode = 0;
}  // namespace SheetLevel

// ---- Sheet settings kept in the column data of the sheets (saved with the page) ----------------

namespace FBSettings {
// Column data indexes of the sub-item sheet (FB).
inline constexpr int BillSpecCol = 2;              // BillSpec
inline constexpr int BillLockCol = 3;              // 1 locked
inline constexpr int CalculationTypeCol = 9;       // 1 正算, else 反算
inline constexpr int ReadyMixSecondAnalysisCol = 47;  // option "商砼商浆二次分析"
inline constexpr int BudgetKindCol = 48;           // BudgetKind
inline constexpr int InstallationRateSwitchCol = 49;  // read by the installation rate items; 1: no automatic scaffolding items
inline constexpr int AnalyseMarkedOnlyCol = 50;    // option "仅分析标记项": 1 on, 0 off
inline constexpr int MachineSecondAnalysisCol = 51;  // option "机械台班二次分析": 1 on, 0 off
inline constexpr int BorrowedInstallationSwitchCol = 52;  // 1: fees combined across norm systems into one fee class
// The same slots as the resource analysis names its options.
inline constexpr int NoAutoScaffoldingCol = InstallationRateSwitchCol;  // "不自动计取安装脚手架"
inline constexpr int CompositeFeeCol = BorrowedInstallationSwitchCol;   // "不同定额综合取费"
// Column data indexes of the measure sheet (CS).
inline constexpr int MeasureListVariantCol = 2;    // 1 second variant, else first
// 1: the sheet holds the library's fill as it was made without the user on the measures tab
// (a save, the fee tab); the next save makes it again. Entering the measures tab clears it.
inline constexpr int UnseenLibraryFillCol = 3;

inline constexpr long Locked = 1;
inline constexpr long ForwardCalculation = 1;  // 正算; anything else 反算
inline constexpr long SecondMeasureVariant = 1;
}  // namespace FBSettings

// The bill-standard edition (FB column data 2).
enum class BillSpec : int {
    Spec2003 = 0,  // "03规范", tool 03QD
    Spec2008 = 1,  // "山东08规范", tool 08QD
    Spec2013 = 2,  // "国标13规范", tool 13QD; reads the bill tables with suffix "_2"
};

// The document stage (FB column data 48).
namespace BudgetKind {
// Norm mode.
inline constexpr long Budget = 1;        // "预算"
inline constexpr long NormSettlement = 2;  // "结算"
inline constexpr long FinalAccount = 3;  // "决算"
// Bill mode.
inline constexpr long TenderBill = 1;    // "招标清单"
inline constexpr long ControlPrice = 2;  // "控制价"
inline constexpr long Bid = 3;           // "投标"
inline constexpr long Settlement = 4;    // "结算": the summary, tab-switch and other-items code test for it
}  // namespace BudgetKind

// ---- The information grid: its rows and columns are in storage/InfoRows.h ----------------------

namespace UnitDisplay {
inline constexpr int BaseUnits = 1;  // "基本单位": quantities typed in SheetColumns::BaseQuantity
inline constexpr int NormUnits = 2;  // "定额单位": quantities typed in SheetColumns::Quantity
}  // namespace UnitDisplay

// ---- The project-structure list (vsfEdit(0)) ---------------------------------------------------

namespace StructureColumns {
inline constexpr int NodeId = 0;
inline constexpr int Name = 4;
}  // namespace StructureColumns

namespace StructureLevel {
inline constexpr int Root = 0;
inline constexpr int SingleWorks = 1;
inline constexpr int UnitWork = 2;
}  // namespace StructureLevel

// ---- The fee grid (vsfEdit(6), pages FY and FY<n>) and the fee-base page TotalFY -------------

namespace FeeColumns {
inline constexpr int Number = 1;  // the fee's number, 1 to n
inline constexpr int Name = 2;    // fee name: a fee sheet without it in row 1 is not saved
inline constexpr int Rate = 3;      // "3.7%", a plain number, or empty
inline constexpr int BaseText = 4;  // description of the base; on a row without formula its quantity
inline constexpr int Amount = 5;    // written by the calculation; on a row without formula the typed amount
inline constexpr int Formula = 6;   // fee formula; empty or beginning with a blank: none
inline constexpr int Kind = 7;      // the rate code (FL code) by which the rate tables set the row
inline constexpr int ColName = 8;   // the column name carried from the system fee table
}  // namespace FeeColumns

// TotalFY: one row per fee class of a norm-mode unit work (row 0: the single class of combined
// fees), the sums of the sub-item sheet's rows of that class. Amounts are texts of full-precision
// sums.
namespace TotalFYColumns {
inline constexpr int System = 1;    // the fee sheet's norm system (mlDEValue)
inline constexpr int FeeClass = 2;  // its fee class (mlQFCode)
inline constexpr int ClassName = 3; // caption of the class's fee sheet, prefix of its summary rows
// Non-measure rows: sums of the sheet's columns 14, 25, 27, 28, 33, 34, 36.
inline constexpr int DirectCost = 4;
inline constexpr int DirectLabour = 5;
inline constexpr int DirectMachine = 6;
inline constexpr int DirectMainMaterial = 7;
inline constexpr int DirectBase = 8;
inline constexpr int DirectBaseLabour = 9;
inline constexpr int DirectBaseMachine = 10;
// Measure rows ("[措]"): sums of the sheet's columns 14, 25, 27, 33, 34, 36.
inline constexpr int MeasureCost = 11;
inline constexpr int MeasureLabour = 12;
inline constexpr int MeasureMachine = 13;
inline constexpr int MeasureBase = 14;
inline constexpr int MeasureBaseLabour = 15;
inline constexpr int MeasureBaseMachine = 16;
// Market-price differences of the class (written by the materials summary).
inline constexpr int MarketDifference = 17;
inline constexpr int MarketDifferenceLabour = 18;
inline constexpr int MarketDifferenceMaterial = 19;
inline constexpr int MarketDifferenceMachine = 20;
// The same four columns under the names the materials tab writes them by.
inline constexpr int PriceDifference = MarketDifference;
inline constexpr int LabourDifference = MarketDifferenceLabour;
inline constexpr int MaterialDifference = MarketDifferenceMaterial;
inline constexpr int MachineDifference = MarketDifferenceMachine;
inline constexpr int AfterTax = 23;         // rows of kind 10
inline constexpr int TotalCost = 27;        // the final amount of the class's fee sheet
inline constexpr int DirectFeeBase = 28;    // column 15 of the non-measure rows
inline constexpr int MeasureFeeBase = 29;   // column 15 of the measure rows
// Combined fees of a repair unit work: amount less labour and machine of the rows of other
// norm systems, non-measure and measure.
inline constexpr int BorrowedDirect = 30;
inline constexpr int BorrowedMeasure = 31;
inline constexpr int Count = 32;
inline constexpr int MaxRows = 26;          // rows 0 to 25, the entries of QFTotals
// The page's column data of TotalCost: the combined-fee setting of the last fee calculation.
inline constexpr int CombinedFeeColData = TotalCost;
}  // namespace TotalFYColumns

// ---- The materials grid (vsfEdit(5), page CJ) --------------------------------------------------

// Row 0 is the fixed header row (captions from TableHead "CJ"); data rows start at 1 and are
// followed by summary rows, which are told by a negative CJRowMarker in MaterialId. Prices are
// tax-excluded unless said otherwise.
namespace CJGridColumns {
inline constexpr int HeaderRow = 0;
inline constexpr int FirstDataRow = 1;

inline constexpr int Sequence = 0;          // the row's own index
inline constexpr int Tick = 1;              // check box, "1" on every filled row
inline constexpr int Code = 2;              // D_CJ.SysCode; main material: ZCB.Code
inline constexpr int Name = 3;
inline constexpr int Blank = 4;             // free text, empty after a fill
inline constexpr int Unit = 5;
inline constexpr int Quantity = 6;          // QuantityFormat
inline constexpr int TaxIncludedPrice = 7;  // "0.00"
inline constexpr int TaxRate = 8;           // a fraction: 0.17 is 17 %
inline constexpr int MarketPrice = 9;       // "0.00"; red when it differs from RegionPrice
inline constexpr int MarketAmount = 10;     // Quantity x MarketPrice, AmountFormat
inline constexpr int RegionPrice = 11;
inline constexpr int RegionAmount = 12;
inline constexpr int PriceDifference = 13;  // MarketPrice - RegionPrice; empty when 0 after a fill
inline constexpr int DifferenceAmount = 14;
inline constexpr int BasePrice = 15;        // price of a base-price generation (省价)
inline constexpr int BaseAmount = 16;
inline constexpr int Unused17 = 17;
inline constexpr int Unused18 = 18;
inline constexpr int MainMaterialList = 19;  // check box: listed among the main materials (主要材料)
inline constexpr int OwnerSupplied = 20;     // check box: 甲供
inline constexpr int MaterialId = 21;        // D_CJ.ID / ZCB.ZCID; the CJRowMarker on summary rows
inline constexpr int Provisional = 22;       // check box: priced provisionally (暂估)
inline constexpr int KindCode = 23;          // CJKindCode: "AA", "AD", "JJ", "ZC", "BA", ...
inline constexpr int NormBase = 24;          // position of the norm system (QFLX); main materials 50 and up
inline constexpr int TempLink = 25;          // row of Tempcj (HSCode), 0 none
inline constexpr int GroupKey = 26;          // Bak1: fee class in norm mode, norm-system position in bill mode
inline constexpr int AreaIndex = 27;         // Quantity per square metre of building area, "0.000"
inline constexpr int SupplyKind = 28;        // "甲供", "甲指乙供" or "乙购"
inline constexpr int SeparateBaseFlag = 29;  // check box: its market amount is a fee base of its own
inline constexpr int MinColsForAreaIndex = AreaIndex + 1;

// Column data of Sequence, saved with the page: the layout key of the sheets whose rows the last
// analysis numbered (materials::sheetLayoutKey), so that the where-used list can tell when the
// row numbers of GCCJ.mdb no longer name the same rows.
inline constexpr int AnalysedLayoutCol = Sequence;
// The layout key of a materials page saved while its analysis no longer fitted the sheets (they
// changed after it): it fits no layout, so every reader of the analysis takes it as out of date,
// and loading the page asks for a new analysis.
inline const QString kOutOfDateLayoutKey = QStringLiteral("0:out-of-date");
// Whether a materials page carries that key: its quantities, and GCCJ.mdb beside it, no longer
// count the sheets. What reads them from a saved unit work tells so instead of stating them.
bool isOutOfDate(const grid::GridModel& materialsPage);
inline const QString kOutOfDateText = QStringLiteral("工料分析已过期（分析后工程又有修改），请在该工程中重新进行工料分析");

inline constexpr int ProvisionalWidth = 500;  // twips of Provisional after a fill
inline constexpr int BasePriceWidth = 900;   // twips of BasePrice and BaseAmount once a generation is shown
inline constexpr int BaseAmountWidth = 1000;
}  // namespace CJGridColumns

// The marker in CJGridColumns::MaterialId of a summary row of the materials grid.
enum class CJRowMarker : int {
    Subtotal = -2,          // a group's subtotal
    LabourTotal = -5,
    MaterialTotal = -6,
    MachineTotal = -7,
    ProvisionalTotal = -8,  // bill mode: market amount of the lines priced provisionally
    GrandTotal = -10,
};

// The labels of the summary rows (CJGridColumns::Name), spelt with their blanks.
namespace CJRowLabel {
inline const QString Subtotal = QStringLiteral("小      计");
inline const QString NormLabourTotal = QStringLiteral("人工费合计");
inline const QString NormMaterialTotal = QStringLiteral("材料费合计");
inline const QString NormMachineTotal = QStringLiteral("机械费合计");
inline const QString NormGrandTotal = QStringLiteral("合      计");
inline const QString BillGrandTotal = QStringLiteral("合计");
inline const QString BillLabourTotal = QStringLiteral("其中：人工费合计");
inline const QString BillMaterialTotal = QStringLiteral("      材料费合计");
inline const QString BillProvisionalTotal = QStringLiteral("      其中：暂估材料费");
inline const QString BillMachineTotal = QStringLiteral("      机械费合计");
}  // namespace CJRowLabel

// The resource kinds (CJKindCode) the materials grid tells apart.
namespace CJKind {
inline const QString Labour = QStringLiteral("AA");
inline const QString MaterialAB = QStringLiteral("AB");
inline const QString MaterialAC = QStringLiteral("AC");
inline const QString Mix = QStringLiteral("BA");           // named with "[商品]" after it
inline const QString Composite = QStringLiteral("CA");
inline const QString Machine = QStringLiteral("AD");
inline const QString WithMachines = QStringLiteral("JJ");  // counted with the machine shifts
inline const QString MainMaterial = QStringLiteral("ZC");
}  // namespace CJKind

namespace MaterialColumns {
inline constexpr int CheckBoxes[] = {CJGridColumns::Tick, CJGridColumns::MainMaterialList,
                                     CJGridColumns::OwnerSupplied, CJGridColumns::Provisional,
                                     CJGridColumns::SeparateBaseFlag};
}  // namespace MaterialColumns
