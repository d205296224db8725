#include "editor/dialogs/QuantityCoefficient.h"

#include "editor/commands/CellEdit.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"

#include <cmath>

namespace editor {

namespace {

// The chosen option, its box's number within the bound (nothing when out of range); -1 for none.
int chosenScope(const std::array<bool, kCoefficientScopes>& chosen)
{
    for (int i = 0; i < kCoefficientScopes; ++i)
        if (chosen[static_cast<size_t>(i)])
            return i;
    return -1;
}

std::optional<double> boxNumber(const QString& box)
{
    return checked::typedNumberWithin(modFuction::DigitsOnly(box), 0, kMaxQuantityCoefficient);
}

}  // namespace

std::optional<CoefficientChoice> ChosenCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                                                   const std::array<QString, kCoefficientScopes>& boxes)
{
    const int i = chosenScope(chosen);
    if (i < 0)
        return std::nullopt;
    const std::optional<double> coefficient = boxNumber(boxes[static_cast<size_t>(i)]);
    if (!coefficient || !(*coefficient > 0))
        return std::nullopt;
    return CoefficientChoice{i, *coefficient};
}

QString RefusedCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                           const std::array<QString, kCoefficientScopes>& boxes)
{
    const int i = chosenScope(chosen);
    if (i < 0 || boxNumber(boxes[static_cast<size_t>(i)]))
        return QString();
    return kValueOutOfRangeText;
}

}  // namespace editor
