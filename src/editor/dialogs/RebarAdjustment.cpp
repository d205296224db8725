#include "editor/dialogs/RebarAdjustment.h"

#include "editor/commands/CellEdit.h"
#include "foundation/CheckedNumber.h"

#include <optional>

namespace editor {

namespace {

std::optional<double> tonnageOf(const RebarLine& line)
{
    return checked::typedNumberWithin(line.tonnage.trimmed(), -kMaxRebarTonnage, kMaxRebarTonnage);
}

}  // namespace

std::vector<NormRowInsertion> PlanRebarRows(const std::vector<RebarLine>& lines, int currentRow)
{
    std::vector<NormRowInsertion> rows;
    if (!RefusedRebarLines(lines).isEmpty())
        return rows;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const double tonnage = tonnageOf(*line).value_or(0);
        if (tonnage != 0)
            rows.push_back({currentRow, line->code, kRebarSystemCode, tonnage});
    }
    return rows;
}

QString RefusedRebarLines(const std::vector<RebarLine>& lines)
{
    for (const RebarLine& line : lines)
        if (!tonnageOf(line))
            return kValueOutOfRangeText + QLatin1Char(' ') + line.code;
    return QString();
}

}  // namespace editor
