#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The report list of a bill edition (SysFile/PrintSet/QDBFn, QDBFn1, QDBFn2): two report blocks, the
// bill-mode block's range text in cell (0, 0) and the norm-mode block's in cell (800, 0), and the
// column-definition rows the reports point at. Shared by every unit work of its bill edition.
namespace reports {

// Columns of a report row in the report index (the list's column is one more).
namespace IndexCol {
inline constexpr int Number = 0;        // report number n: PrintData/P_<n>
inline constexpr int TableCode = 1;     // chooses the body filler
inline constexpr int Name = 2;          // shown in the index tree
// On a report row that the page offers nowhere: the table code of the offered report whose
// 汇总输出 builds this row's table, with this row's code, name and columns, in place of its own.
inline constexpr int SummaryOf = 3;
inline constexpr int DataKind = 4;      // the page or filler; "FM" a cover; empty a group row
inline constexpr int Level = 5;         // outline level: 0 group row
inline constexpr int Scope = 6;         // "XM", "DX" or "DW"
inline constexpr int Title = 8;         // "S…" a placeholder for the specialty
inline constexpr int FirstDefinition = 10;
inline constexpr int DefinitionCount = 11;
inline constexpr int HeaderLevels = 12;
inline constexpr int OfferedNormOr2003 = 13;  // norm mode, bill edition 2003, tender bills
inline constexpr int OfferedControl = 14;     // bill edition 2008/2013, 控制价
inline constexpr int OfferedBid = 15;         // 投标
inline constexpr int OfferedSettlement = 16;  // 结算
}  // namespace IndexCol

// Columns of a column-definition row of the list.
namespace DefinitionCol {
inline constexpr int Caption = 3;    // "D…" a placeholder for the region name
inline constexpr int Width = 4;      // mm
inline constexpr int Alignment = 5;  // 1 left, 4 centre, 7 right
inline constexpr int Shown = 6;      // 1 shown, 0 hidden
inline constexpr int Carried = 7;    // carried into row 7 of the print data
inline constexpr int Level = 8;      // 0 plain, 1 group caption, 2 group member
inline constexpr int Source = 9;     // the page column behind the report column
inline constexpr int Merge = 11;
inline constexpr int BlankZero = 12;
}  // namespace DefinitionCol

inline constexpr int kBillBlockRow = 0;
inline constexpr int kNormBlockRow = 800;

// SysFile/PrintSet/QDBFn for bill edition 0, QDBFn2 for 2, QDBFn1 for any other value.
QString reportListPath(const QString& programFolder, int billSpec);

// A block's range "r1,c1,r2,c2,": a number counts only when a comma follows it; a missing bound
// reads 0.
struct BlockRange {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    bool operator==(const BlockRange&) const = default;
};
BlockRange parseRangeText(const QString& text);

// Loads a report list with one fixed row. Throws an AppError naming the file when it cannot be
// loaded.
void loadReportList(const QString& path, grid::GridModel& list);

// Saves a report list whole, under a temporary name renamed over the old file, so that the file
// is either the old list or the new one. Throws an AppError naming the file when it cannot be
// written.
void saveReportList(const QString& path, const grid::GridModel& list);

// ---- The column designer (表结构设计) ----

// One column definition of a report as the designer shows it.
struct ColumnDesignRow {
    int listRow = 0;        // the definition's row of the list
    QString caption;        // list column 3
    QString width;          // list column 4, the text as stored (as typed once edited)
    QString alignment;      // "居左", "居中" or "居右"
    QString shown;          // "是" or "否"
    int outlineLevel = 0;   // 1 for a column under a group heading (heading level 2), else 0
    QString storedShown;    // the list's shown value when loaded
};

struct ColumnDesign {
    int reportRow = -1;  // the report's row of the list
    QString title;       // list column 9
    QList<ColumnDesignRow> rows;
};

// How many column definitions a report reads from the list: `count` from row `first` (a count of
// 0 or less reads none). A report that asks for definitions from a row that is not one of the
// list's own (row 0 is the list's header), or for more than the list holds from there, is
// refused: an AppError names the report and the rows. `source` names the caller in the error.
int definitionRowsOf(const grid::GridModel& list, int first, int count, const QString& title, const QString& source);

// The report at a list row as the designer shows it: the title, then one row per column
// definition from the first column row (list column 11), as many as the column count (list column
// 12); a count that is 0 or not a number gives no rows; a first column row of 0 gives no rows, one
// outside the list or a count past its end is refused (definitionRowsOf). A report row
// outside the list gives an empty design.
ColumnDesign LoadBSet(const grid::GridModel& list, int reportRow);

// The designer's rows written back into the list: the title into list column 9 of the report
// row; per row the caption as typed, the width as the leading number of its text written as a
// plain decimal number (0 when it does not begin with one), the alignment code (4 "居中", 7
// "居右", 1 anything else) and the shown value: the stored value when the word is still the one
// it showed, else 1 for "是" and 0 for anything else.
void SaveBSet(grid::GridModel& list, const ColumnDesign& design);

// The words of the designer and the values they stand for.
QString alignmentWord(const QString& stored);  // "居中" for 4, "居右" for 7, "居左" otherwise
QString alignmentCode(const QString& word);
QString nextAlignmentWord(const QString& word);  // 居左 -> 居中 -> 居右 -> 居左; any other -> 居右
QString shownWord(const QString& stored);        // "是" for any value that reads non-zero
QString toggledShownWord(const QString& word);   // "是" -> "否"; anything else -> "是"
QString storedWidth(const QString& typed);       // "12.5mm" -> "12.5"; "abc" -> "0"

// The preview's "保存列宽": for every column of the print data whose width is not 0, the width in
// millimetres (twips / 56.7, rounded to two decimals) as a plain decimal number into list column
// 4 of the list row that print-data row 10 names. Hidden columns keep their stored width; a
// column naming no row of the list (below 1 or past the end) is left alone.
void writeBackColumnWidths(grid::GridModel& list, const grid::GridModel& printData);

}  // namespace reports
