#pragma once
#include <QString>
#include <array>
#include <optional>

// The quantity-coefficient dialog without its window: which scope and coefficient a confirmation
// hands to the editor.
namespace editor {

// The scopes in the order of their options: 0 本行, 1 标记行, 2 所有行, 3 选中行.
inline constexpr int kCoefficientScopes = 4;

struct CoefficientChoice {
    int scope = 0;
    double coefficient = 1;
};

// The first chosen option, in index order, with the number its box holds; nothing when no option
// is chosen or its box holds no number above 0 (empty, 0, a lone point).
std::optional<CoefficientChoice> ChosenCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                                                   const std::array<QString, kCoefficientScopes>& boxes);

}  // namespace editor
