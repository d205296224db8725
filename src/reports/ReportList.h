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

}  // namespace reports
