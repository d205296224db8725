#pragma once
#include <QString>

namespace grid {
class GridModel;
}
namespace ui {
class CommandBars;
}

// The two copies of a unit work's sub-item sheet that the File menu switches between: the
// original (FB_1) and the sorted one (FB_2), both grid files in the working folder. Cell (0, 52)
// of the sheet tells which one is shown ("0" original, "1" sorted); the tools miFFile and
// miFFileOrder1 carry the check mark, the status pane miStatusClass the text.
namespace app {

inline const QString kOriginalStatus = QStringLiteral("状态: 1.原文件");
inline const QString kSortedStatus = QStringLiteral("状态: 2.排序文件");
inline const QString kNotSortedText = QStringLiteral("还未进行排序!");

// miFFile: nothing when the sheet is the original (cell (0, 52) not 1). Otherwise saves the sheet
// as FB_2 and, when FB_1 exists, loads it, marks the original as shown and returns true.
// miFFileOrder1: nothing when the sheet is the sorted copy. Otherwise saves the sheet as FB_1 and,
// when FB_2 exists, loads it and marks the sorted copy as shown (true); else warns "还未进行排序!".
// A page that cannot be written or read throws AppError; a page that cannot be read leaves the
// sheet as it was.
bool ShowOriginalSheet(grid::GridModel& sheet, const QString& workFolder, ui::CommandBars& bars);
bool ShowSortedSheet(grid::GridModel& sheet, const QString& workFolder, ui::CommandBars& bars);

}  // namespace app
