#pragma once
#include "editor/commands/ToolDispatch.h"

class frmEdit;

// The key tables of the editor's tab bars 0 to 4 (the fee tab's bar keeps its own handler). One
// row per key: exact keys compared letter case included, then the prefixes "Part" (part titles)
// and "AddDE" (borrowed norm systems). Each row names the editor procedures and the windows its
// command needs, so that a tool is enabled exactly when its command can run.
//
// A key of another part of the editor joins a table as one more row (ToolTable::add) with its
// command and what it needs.
namespace editor {

// The table of a bar of an editor window. With no window (nullptr) the rows still say what each
// command needs; their commands are then never run.
ToolTable BarToolTable(int bar, frmEdit* host);

// What the program provides: the editor window's public procedures (by name) and the windows
// registered in the environment.
ToolProvisions EditorProvisions();

// The windows of other subsystems the bars show, by class name.
namespace ToolWindows {
inline const QString NormFinder = QStringLiteral("frmEditYS_FindDE");
inline const QString Help = QStringLiteral("frmEdit_help");
inline const QString Region = QStringLiteral("frmEdit_DQ");
inline const QString BillFees = QStringLiteral("frmEdit_BillFY");
inline const QString Explanations = QStringLiteral("frmEdit_XS");
inline const QString Rebar = QStringLiteral("frmEdit_GJTZ");
inline const QString Supplementary = QStringLiteral("frmEdit_BC");
inline const QString Equipment = QStringLiteral("frmEdit_SB");
inline const QString ExcelImport = QStringLiteral("frmEdit_GetExcel");
inline const QString TakeoffImport = QStringLiteral("frmEdit_GetSwareGCL");
inline const QString RebarImport = QStringLiteral("frmInGJData");
inline const QString TenderImport = QStringLiteral("frmEdit_GetPB");
inline const QString RizhaoTenderImport = QStringLiteral("frmPBQD_ZRGetZB");
inline const QString KeyItems = QStringLiteral("frmFindSJ");
inline const QString PriceComparison = QStringLiteral("frmEdit_BDEXCEL");
inline const QString MeasureRates = QStringLiteral("frmEdit_modifyCs");
inline const QString OtherItemsLibrary = QStringLiteral("frmEdit_QT");
inline const QString OtherItemsExcel = QStringLiteral("frmEdit_GetQTExcel");
inline const QString InformationPrices = QStringLiteral("frmEdit_CJXXJ");
inline const QString SettlementAdjustment = QStringLiteral("frmEdit_CJJSTZ");
inline const QString MaterialFilter = QStringLiteral("frmEdit_SelectCJ");
inline const QString MaterialOrigins = QStringLiteral("frmEdit_CJInfo");
inline const QString MaterialIndex = QStringLiteral("frmEdit_CJZB");
inline const QString NormInformation = QStringLiteral("frmEdit_GZNR");
inline const QString MainMaterialFinder = QStringLiteral("frmEdit_ZCFind");
}  // namespace ToolWindows

// The help texts of the bars (frmEdit_help.GetHelpindex).
inline constexpr int kSubItemHelp = 3;
inline constexpr int kMeasureHelp = 4;
inline constexpr int kOtherItemsHelp = 5;
inline constexpr int kMaterialsHelp = 6;

// The tender imports (Qingdao .qdz and Rizhao) refuse a norm-mode unit work with this text.
inline const QString kTenderBillModeOnly = QStringLiteral("清单模式下才能导入招标文件！");

}  // namespace editor
