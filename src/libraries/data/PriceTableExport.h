#pragma once
#include <QString>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// A region's whole price table of a norm system written to one file (.JMB): the information
// panel's values, the region's records, and the region's norm, material and main-material
// prices, laid out in a grid of cell texts and saved with the grid's own file format.
namespace normlib {

struct RegionRecord;
struct SystemRecord;

// The panel's values, rows 1 to 7 of its grid.
struct JMBInfo {
    QString kind;       // 类型: the system's name and "价目表"
    QString coreCode;   // 地区代号
    QString coreName;   // 地区名称 (may be edited)
    QString date;       // 发布日期
    QString publisher;  // 发布人 (required)
    QString folder;     // 存盘路径, ending with the separator
    QString remark;     // 说明
};

namespace JMBLayout {
inline constexpr int Rows = 2000;       // the table's rows at the start of every export
inline constexpr int Cols = 20;
inline constexpr int Growth = 50;       // rows added whenever the next row reaches the last but one
inline constexpr int FirstPriceRow = 11;
inline constexpr int NormCol = 1;       // DMID, CorePrice, ManPrice, MatePrice, MachPrice in 1 to 5
inline constexpr int MaterialCol = 10;  // MateID, CorePrice in 10 and 11
inline constexpr int MainMaterialCol = 15;  // MateID, CorePrice in 15 and 16 (systems with ZC 1)
}  // namespace JMBLayout

// The panel (9 rows by 2 columns, one fixed row and column): the captions, the values, bold
// captions, dark blue values, word wrap and the free merging that shows the two remark rows as one.
void FillJMBPanel(grid::GridModel& panel, const JMBInfo& info);
// The values of rows 1 to 7 as the panel holds them.
JMBInfo JMBPanelValues(const grid::GridModel& panel);
// After an edit of the remark row that left it empty, both remark rows hold one blank again.
void RestoreJMBRemark(grid::GridModel& panel);
// The rows of the panel the user types into: 地区名称, 发布人 and 说明.
bool JMBRowEditable(int row);

// The price table: row 1 the panel's values, row 2 the system's code and the region's base code,
// price-table suffix, base suffix, tree code, base name and kind; from row 11 the region's norm
// prices, its material prices ("0" for a price that is null) and, for a system whose ZC is 1, its
// main-material prices, each list from row 11 in the order the database gives them. A null norm or
// main-material price is an empty text. Growing as the layout says; never trimmed. Throws
// (AppError or a database error) when a price table is missing or cannot be read; the table is
// then incomplete.
void BuildJMBTable(grid::GridModel& table, db::Connection& norm, const SystemRecord& system, const RegionRecord& region,
                   const JMBInfo& info);

// The file's path: the folder as it stands (it ends with the separator), the system's name, "-",
// the window's region name and "价目表.JMB"; a character that cannot stand in a file name becomes
// "_", so the name never names another folder.
QString JMBFilePath(const QString& folder, const QString& systemName, const QString& coreName);

// Saves the table's cell texts under a temporary name renamed into place; false, with the reason,
// when the file cannot be written (an existing file stays as it was).
bool WriteJMBFile(const grid::GridModel& table, const QString& path, QString* error);

}  // namespace normlib
