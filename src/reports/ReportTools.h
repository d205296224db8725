#pragma once
#include <QString>

#include <optional>

namespace grid {
class GridModel;
}

// The small rules of the reports page that need no window: the page kind handed to the layout
// engine, which tables may be summed up project-wide, the width of the cover grid, column drags
// on the shown table, the split of a person's entry and which cover edits reach the unit work's
// information values.
namespace reports {

// The page kind of a report: page subtotals on print column 7 (3) or 8 (17), or none (0). Bill
// mode only: report 17 under bill edition 2008 or 2013, report 3 under 2003. Every preview and
// print takes the kind of its report from here, multi-table ones included, one report at a time.
int PrintPageKind(int pricingMode, int billSpec, int reportNumber);
// The same with the report number as the index holds it; a number that is not whole gives 0.
int PrintPageKind(int pricingMode, int billSpec, const QString& reportNumber);

// Whether the project-wide summary output is withheld for the table code.
bool isExcelHZExcluded(int pricingMode, int billSpec, const QString& tableCode);

// The cover grid's width in twips: the printable paper width plus the scroll bar and the fixed
// column.
double coverGridWidth(int paperWidth, int marginLeft, int marginRight);

// Column-drag modes: "A" lets a drag change the table's width; "C" (and empty) keeps it.
inline bool keepsTotalWidth(const QString& dragMode) { return dragMode != QStringLiteral("A"); }

// After column `col` of `widths` went from `before` to its width now: with the total width kept,
// the right neighbour takes up the difference (100 twips when it would vanish). The last column,
// a column whose right neighbour is hidden (`neighbourShown` false) and mode "A" change nothing
// else. Returns the neighbour's new width when it changed.
std::optional<int> neighbourWidthAfterDrag(const grid::GridModel& grid, int col, int before, bool keepTotal,
                                           bool neighbourShown);

// A person's entry split into its Chinese part (part 1) and the rest (any other part). A
// character counts as Chinese when code page 936 would write it in two bytes, and so does any
// character outside that code page.
QString SplitFMText(const QString& text, int part);

// Where an edit in column 2 of a cover row goes.
struct CoverEditTarget {
    int infoRow = 0;       // the information row that takes the text (or its Chinese part)
    int secondRow = 0;     // above 0: the entry is split, its rest goes here
    bool capitals = false; // cell (5, 2) takes the capitals of cell (4, 2)
};
std::optional<CoverEditTarget> coverEditTarget(int reportNumber, int coverRow);

}  // namespace reports
