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

// The largest coefficient taken: the quantities it scales stay amounts a cell holds.
inline constexpr double kMaxQuantityCoefficient = 1e6;

// The first chosen option, in index order, with the number its box holds; nothing when no option
// is chosen or its box holds no number above 0 (empty, 0, a lone point) or one above the bound.
std::optional<CoefficientChoice> ChosenCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                                                   const std::array<QString, kCoefficientScopes>& boxes);
// The grid's message "数值超出范围，不能输入！" when the chosen box holds a number above the bound;
// empty otherwise.
QString RefusedCoefficient(const std::array<bool, kCoefficientScopes>& chosen,
                           const std::array<QString, kCoefficientScopes>& boxes);

}  // namespace editor
