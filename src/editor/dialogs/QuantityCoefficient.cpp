#include "editor/dialogs/QuantityCoefficient.h"

#include "foundation/modFuction.h"

#include <cmath>

namespace editor {

std::optional<CoefficientChoice> ChosenCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                                                   const std::array<QString, kCoefficientScopes>& boxes)
{
    for (int i = 0; i < kCoefficientScopes; ++i) {
        if (!chosen[static_cast<size_t>(i)])
            continue;
        const double coefficient = modFuction::LeadingNumber(modFuction::DigitsOnly(boxes[static_cast<size_t>(i)]));
        if (!(coefficient > 0) || !std::isfinite(coefficient))
            return std::nullopt;
        return CoefficientChoice{i, coefficient};
    }
    return std::nullopt;
}

}  // namespace editor
