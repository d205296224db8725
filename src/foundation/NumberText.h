#pragma once
#include <QString>

namespace modFuction {

// A number as plain text: up to 15 significant digits, no trailing zeros (2, 0.5, -2, 12.5). A
// value that is not finite has no text: no cell shows "inf" or "nan" (the places where such a
// value can arise refuse it with a message before it gets here).
QString PlainNumber(double value);

}  // namespace modFuction
