#pragma once
#include <QString>

// Helpers of the start-up module that other layers use before the start-up itself exists.
namespace modStart {

// The text up to, not including, its first NUL character; the whole text when it holds none.
QString TrimAtNul(const QString& text);

}  // namespace modStart
