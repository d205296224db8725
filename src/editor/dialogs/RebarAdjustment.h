#pragma once
#include <QString>
#include <vector>

#include "editor/dialogs/BulkItemsEditor.h"

// 钢筋调整: nine fixed rebar and iron-part adjustment norms of the norm system coded 2, one row
// inserted for each actual tonnage typed, above the sub-item sheet's current row.
namespace editor {

inline constexpr long kRebarSystemCode = 2;

struct RebarNorm {
    const char* code;
    const char* name;
};
inline constexpr RebarNorm kRebarNorms[] = {
    {"1-81-1", "灌注砼桩钢筋调整"},  {"2-120-1", "砌体钢筋加固"},       {"3-156-1", "Ⅰ级钢筋调整"},
    {"3-186-1", "Ⅱ级钢筋调整"},      {"3-187-1", "铁件调整"},           {"3-157-1", "预应力钢筋调整"},
    {"3-158-1", "预应力冷拔低碳钢丝调整"}, {"3-159-1", "冷拔钢丝调整"}, {"3-160-1", "预应力钢筋束调整"},
};

struct RebarLine {
    QString code;
    QString tonnage;  // as typed
};

// The bound of a tonnage typed, either sign: a million tonnes is beyond any one unit work.
inline constexpr double kMaxRebarTonnage = 1e6;

// The rows to insert at `currentRow`: the lines with a tonnage other than 0 taken from the last
// up, each at the same row, so they stand above the current row in the dialog's order. Text that
// is not a number counts as 0; a negative tonnage goes in as typed.
std::vector<NormRowInsertion> PlanRebarRows(const std::vector<RebarLine>& lines, int currentRow);
// The message that refuses the lines (the grid's "数值超出范围，不能输入！" and the line's code)
// when a tonnage spells infinity or NaN or lies beyond the bound; empty when all may go in.
QString RefusedRebarLines(const std::vector<RebarLine>& lines);

}  // namespace editor
