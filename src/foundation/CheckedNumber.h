#pragma once
#include <QString>
#include <QStringView>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

// Whole numbers from the numbers and texts that files and databases hold. A double that is not
// finite or lies outside the integer type has no whole number of that type (a plain cast would
// be undefined behaviour); these helpers say so, and the caller treats the value as invalid or
// its file as damaged. A double is cut toward zero, as the casts these helpers replace did.
namespace checked {

// The whole number of T that the value gives cut toward zero, or nothing when the value is not
// finite or T cannot hold it.
template <std::integral T>
std::optional<T> toInteger(double value)
{
    const double whole = std::trunc(value);
    if (!std::isfinite(whole))
        return std::nullopt;
    // Both bounds are exact doubles: the lowest value is 0 or minus a power of two, and max + 1 is
    // a power of two (for 64 bits the double of max already is, and adding 1 keeps it).
    constexpr double low = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (whole < low || whole >= high)
        return std::nullopt;
    return static_cast<T>(whole);
}

// The whole number of T that the value gives cut toward zero, or `fallback` when there is none.
template <std::integral T>
T toIntegerOr(double value, T fallback)
{
    return toInteger<T>(value).value_or(fallback);
}

// The nearest whole number of T (halves to the even one, as a Long takes a Double), or nothing.
template <std::integral T>
std::optional<T> roundedInteger(double value)
{
    return toInteger<T>(std::nearbyint(value));
}
template <std::integral T>
T roundedIntegerOr(double value, T fallback)
{
    return roundedInteger<T>(value).value_or(fallback);
}

// Amounts, prices and quantities stay below 1e15 in size: the fee engine refuses larger bases,
// and the two-decimal text of a larger number no longer holds all its digits. Infinity and NaN
// are never an amount.
inline constexpr double kAmountLimit = 1e15;
inline bool isAmountInRange(double value)
{
    return std::isfinite(value) && std::fabs(value) < kAmountLimit;
}

// A number the user typed, read as the grid reads it (the leading number, as Val does), or nothing
// when it cannot be an amount: a text spelling infinity or NaN ("inf", "-Infinity", "nan"), a
// number beyond every double (1e999, a megabyte of digits) or one of kAmountLimit or more in size.
// A text that does not begin with a number gives 0, as Val does.
std::optional<double> typedNumber(const QString& text);
// Whether a text spells infinity or NaN, a sign allowed before it: never a number here.
bool spellsNonFinite(const QString& text);
// The same, and within [low, high] besides: each dialog gives its own bounds.
std::optional<double> typedNumberWithin(const QString& text, double low, double high);

// An integer of another type, when T holds it.
template <std::integral T, std::integral U>
std::optional<T> narrow(U value)
{
    if (!std::in_range<T>(value))
        return std::nullopt;
    return static_cast<T>(value);
}

// The leading number of a text, read as modFuction::LeadingNumber reads it (Val), as a whole
// number of T. A text that does not begin with a number gives 0, as Val does; a number outside
// T gives nothing.
double leadingNumberOf(const QString& text);
template <std::integral T>
std::optional<T> leadingInteger(const QString& text)
{
    return toInteger<T>(leadingNumberOf(text));
}

// The leading number of a text as a whole number of T, or `fallback` when it lies outside T.
template <std::integral T>
T leadingIntegerOr(const QString& text, T fallback)
{
    return toIntegerOr<T>(leadingNumberOf(text), fallback);
}

// A text that is a decimal whole number and nothing else (blanks around it allowed, an optional
// sign), when T holds it.
std::optional<long long> parseLongLong(QStringView text);
template <std::integral T>
std::optional<T> parseInteger(QStringView text)
{
    const std::optional<long long> value = parseLongLong(text);
    return value ? narrow<T>(*value) : std::nullopt;
}

// The error of a value out of range: AppError number 6, "溢出。" (the overflow error of the
// program's conversions), raised from `source`.
[[noreturn]] void raiseOverflow(const QString& source);

// The throwing forms, for procedures whose error handler shows the error and stops.
template <std::integral T>
T toIntegerOrRaise(double value, const QString& source)
{
    if (const std::optional<T> v = toInteger<T>(value))
        return *v;
    raiseOverflow(source);
}
template <std::integral T>
T leadingIntegerOrRaise(const QString& text, const QString& source)
{
    return toIntegerOrRaise<T>(leadingNumberOf(text), source);
}

}  // namespace checked
