#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

#include "editor/commands/SheetSort.h"

namespace grid {
class GridModel;
}

// The sort tools of the sub-item sheet's bar: FBPX1 "简单排序", FBPX2 "分章排序(带章标题)" and FBPX3
// "分部排序(带分部标题)" sort the sheet by kind 1, 2 or 3 and keep the unsorted sheet as FB_1 in the
// working folder, so the unit work then has its sorted view (cell (0, 52) "1") and its original.
namespace editor {

inline const QString kSortInSortedViewText = QStringLiteral("请到原文件执行排序!");
inline const QString kPartSortBuildingOnlyText = QStringLiteral("本排序只针对建筑消耗量定额!");
inline const QString kMergeQuestionText = QStringLiteral("相同定额是否进行合并？");
inline const QString kMergeQuestionCaption = QStringLiteral("排序");

// The sort kind of a tool key (1 to 3), 0 for any other key (FBPX only opens its menu).
int SortKindOfTool(const QString& key);

struct SortCommandContext {
    qint32 pricingMode = 2;    // 1 norm mode, 2 bill mode
    int mainSystemPosition = 0;  // the main norm system's position in the norm-system table
    QString workFolder;
    SortSources sources;
    // Called once the refusals and the question are past, before the work starts (the busy
    // pointer). Unset: nothing.
    std::function<void()> startWork;
};

enum class SortOutcome {
    Refused,    // a refusal was shown; nothing changed
    Cancelled,  // the merge question was cancelled; nothing changed
    Failed,     // the sort or the copy FB_1 failed and was reported; nothing changed
    Sorted,     // the sheet shows its sorted view (its rows unchanged when there was nothing to sort)
};

// True when the sheet shows the sorted view: cell (0, 52) holds the number 1.
bool IsSortedView(const grid::GridModel& sheet);

// Runs a sort tool on the sheet. The refusals: in the sorted view "请到原文件执行排序!"; in norm
// mode kind 3 on another norm system than the first "本排序只针对建筑消耗量定额!". Norm mode kinds
// 1 and 2 ask "相同定额是否进行合并？" (Cancel stops). The sorted sheet is built aside; then the
// sheet as it stood, marked sorted, is saved as FB_1, and only when both succeeded the sheet is
// replaced and marked "1" in cell (0, 52). A failure shows its description and changes nothing.
// The caller reprices the sheet, sets the main window's marks and clears the undo history.
SortOutcome RunSortTool(grid::GridModel& sheet, int kind, const SortCommandContext& ctx);

}  // namespace editor
