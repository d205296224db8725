#include "editor/dialogs/RebarAdjustment.h"

#include "foundation/modFuction.h"

namespace editor {

std::vector<NormRowInsertion> PlanRebarRows(const std::vector<RebarLine>& lines, int currentRow)
{
    std::vector<NormRowInsertion> rows;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const double tonnage = modFuction::LeadingNumber(line->tonnage.trimmed());
        if (tonnage != 0)
            rows.push_back({currentRow, line->code, kRebarSystemCode, tonnage});
    }
    return rows;
}

}  // namespace editor
