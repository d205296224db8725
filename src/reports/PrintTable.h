#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// A print data file PrintData/P_<n>: one report table as a grid of 20 fixed metadata rows (title,
// header-level count and scope in row 0; header lines in rows 1 and 2; caption, alignment, shown
// flag, carried value, level, list row, merge and blank-zero flags per column in rows 3 to 12),
// then the body rows. Row data 100 marks a stressed line, 200 a full-width line.
namespace reports {

struct ReportInputs;
struct PageSettings;

namespace PrintRow {
inline constexpr int Title = 0;  // (0,0) title, (0,1) header levels, (0,2) scope
inline constexpr int Header1 = 1;
inline constexpr int Header2 = 2;
inline constexpr int Caption = 3;
inline constexpr int Alignment = 5;
inline constexpr int Shown = 6;
inline constexpr int Carried = 7;
inline constexpr int Level = 8;
inline constexpr int ListRow = 10;
inline constexpr int Merge = 11;
inline constexpr int BlankZero = 12;
inline constexpr int Metadata = 20;  // the fixed rows; the body begins here
}  // namespace PrintRow

inline constexpr int kStressedRow = 100;
inline constexpr int kFullWidthRow = 200;
inline constexpr double kTwipsPerMm = 56.7;

// The title as a norm-mode unit work of budget kind 2 (结算) or 3 (决算) prints it: every "预"
// becomes "结" or "决". Bill mode and other kinds keep the title.
QString budgetKindTitle(const QString& title, const ReportInputs& inputs);

// Empties the print-data grid and lays out one table from `count` column-definition rows of the
// list from `firstDefinition` on: metadata rows, widths (mm × 56.7, hidden 0), column data (the
// page column). A first row outside the list, or a count past its end, is refused with an
// AppError naming the report (definitionRowsOf). `title` gets the budget-kind replacement. A caption beginning with "D" gets the
// region name in place of the "D", written back into `list` (the build's own copy of the report
// list, never the loaded one) so later tables of the same build see it replaced.
void CreatTableCols(grid::GridModel& printData, grid::GridModel& list, QString& title, int firstDefinition,
                    int count, int headerLevels, const QString& scope, const ReportInputs& inputs);

// Rescales the column widths to the printable width of the page, keeping their proportions where
// every column still holds its widest figure (fitColumnWidths, with the figures' widths
// estimated in the body font). Widths that add up to 0 fail with an AppError and are kept.
void FitColsToPage(grid::GridModel& printData, const PageSettings& page);

// Writes a table shown as a header grid (its rows 0 to 18 are the metadata rows 1 to 19) and a
// body grid back to the print data file `path`: the body's widths, texts and row data under the
// header grid's rows, the title (with the budget-kind replacement), the header grid's fixed-row
// count as the header-level count and the scope the file held before. Throws an AppError when
// the file cannot be written.
void SavePrintTable(const grid::GridModel& header, const grid::GridModel& body, const QString& path,
                    const QString& title, const ReportInputs& inputs);

}  // namespace reports
