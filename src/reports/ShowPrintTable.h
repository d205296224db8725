#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// A report table as the reports page shows it: its headings in a title grid (the metadata rows
// carried along hidden under them, shifted up by one, which is what saving a width change turns
// back into print data) and its body in a body grid with the same column widths.
namespace reports {

inline constexpr int kTitleRowHeight = 350;  // twips

// Fills the title and body grids from print data that is already loaded.
void ShowPrintTable(const grid::GridModel& printData, grid::GridModel& title, grid::GridModel& body);

// The same after reading PrintData/P_<n> of the working folder into `printData`. Without the file
// nothing changes and the answer is false. Throws an AppError when the file cannot be read.
bool ShowPrintTable(const QString& workFolder, const QString& reportNumber, grid::GridModel& printData,
                    grid::GridModel& title, grid::GridModel& body);

// The heading levels of print data: 1 or 2.
int headingLevels(const grid::GridModel& printData);

}  // namespace reports
