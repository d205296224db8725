#pragma once
#include <QString>

namespace grid {
class GridModel;
}
namespace office {
struct GridToExcelSettings;
struct XlsxResult;
}

// The main materials' brands and origins (主要材料信息维护) without the window: the table built
// from the materials page, the merge of a saved page, an origin file (.cdxx) or a workbook, and
// the file kinds the import takes.
namespace lookup {

// The table's columns (also the layout of the page CJCDXX and of .cdxx files).
namespace CJInfoColumns {
inline constexpr int Count = 8;
inline constexpr int CaptionRow = 1;
inline constexpr int FirstDataRow = 2;
inline constexpr int Number = 1;  // "序号"
inline constexpr int Code = 2;    // "编码"
inline constexpr int Name = 3;    // "材料名称及规格"
inline constexpr int Brand = 4;   // "品牌"
inline constexpr int Origin = 5;  // "产地"
inline constexpr int Unit = 6;    // "单位"
inline constexpr int Price = 7;   // "市场单价"
}  // namespace CJInfoColumns

inline const QString kBrandPageName = QStringLiteral("CJCDXX");
inline const QString kBrandExportTitle = QStringLiteral("主要材料价格表");

// Lays the table out: two header rows, captions in row 1, widths and alignments.
void InitCJGrid(grid::GridModel& table);
// Builds the table from the materials page: one row per material row marked as a main material
// (column 19 ticked), top to bottom, numbered from 1; brand and origin empty.
void FillMainCJ(grid::GridModel& table, const grid::GridModel& materials);

// Copies brand and origin from every row of `source` (from row `sourceFirstRow`) into the table
// rows with the same code as a number and exactly the same name; the last matching source row
// wins. One pass over each grid through an index, not one comparison per pair. Returns the count
// of table rows filled.
int MergeCDXX(grid::GridModel& table, const grid::GridModel& source, int sourceFirstRow = 1);

// How an imported file is read: as an origin file (.cdxx, any letter case), as an .xls workbook,
// or not at all.
enum class BrandFileKind { None, OriginFile, Workbook };
BrandFileKind brandFileKind(const QString& path);

// Whether closing saves the table to CJCDXX: a table with no data row leaves the page as it was.
bool shouldSaveBrandPage(const grid::GridModel& table);

// The file dialogs of the window: what they show and take.
inline const QString kBrandLoadCaption = QStringLiteral("导入...");
inline const QString kBrandLoadFilter = QStringLiteral("产地信息文件(*.cdxx)|*.cdxx|产地信息Excel文件(*.xls)|*.xls");
inline const QString kBrandSaveCaption = QStringLiteral("另存为...");
inline const QString kBrandSaveFilter = QStringLiteral("产地信息文件(*.cdxx)|*.cdxx");
inline const QString kBrandExportCaption = QStringLiteral("导出EXCEL");
inline const QString kBrandExportFilter = QStringLiteral("Excel工作簿(*.xlsx)|*.xlsx");

// What the user is told when a file cannot be read or written: the file named, then the reason.
QString brandFileUnreadable(const QString& path, const QString& reason);
QString brandFileUnwritable(const QString& path, const QString& reason);

// Merges brands and origins from a file into the table, read as the kind says: an origin file or
// the page CJCDXX as a grid file, a workbook through its first sheet; in both the rows from row 1
// on. Returns the message for the user when the file cannot be read (the table is then
// unchanged), else an empty text; `filled` gets the count of table rows filled. A file of any
// other kind does nothing.
QString mergeBrandFile(grid::GridModel& table, const QString& path, BrandFileKind kind, int* filled = nullptr);
// Saves the table whole as a grid file (through a temporary file); the message for the user when
// it fails, else an empty text.
QString saveBrandFile(const grid::GridModel& table, const QString& path);

// The export's settings: portrait, no page breaks, the workbook's own alignment, the title
// "主要材料价格表", "工程名称:" + the unit work's name on the left of the page header and the page
// count on its right.
office::GridToExcelSettings brandExportSettings(const QString& unitWorkName);
// The name the export proposes: "主要材料价格表.xlsx" in the program's Excel folder.
QString brandExportProposal(const QString& excelFolder);
// Writes the table as a workbook at path (through a temporary file; the old file stays on a failure).
office::XlsxResult exportBrandTable(const grid::GridModel& table, const QString& unitWorkName, const QString& path);

}  // namespace lookup
