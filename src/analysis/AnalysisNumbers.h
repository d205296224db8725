#pragma once
#include <QString>

#include <optional>

namespace grid {
class GridModel;
}

// The readings of text as a number that the analysis tables use, and the ways they write numbers.
// A figure that is not finite or lies beyond the amounts a unit work holds (1e15) counts as not a
// number in every reading.
namespace analysis::numbers {

// The value of a cell: the whole text (blanks around it allowed) as a number, else 0.
double value(const QString& text);
double value(const grid::GridModel& g, int row, int col);
// The leading number of a text: its leading sign, digits and decimal point after any blanks;
// 0 when it starts with none.
double leading(const QString& text);
double leading(QStringView text);
// A plain decimal text (blanks around it, a sign, at most fifteen digits, one point) read without
// the general converter, to the same value; nothing for anything else (exponents, more digits,
// other characters), which the caller leaves to the general reading.
std::optional<double> plainDecimal(const QChar* begin, const QChar* end);
// The strict number of a text: nothing for a text that is not a number, an empty one too.
std::optional<double> strict(const QString& text);
// The whole number nearest to a value (halves to even); 0 when it does not fit.
long whole(double x);
// A figure read from a database: itself when it is a number the tables can use, else 0.
double figure(double x);

// The plain text of a number: general form, up to 15 significant digits, no trailing zeros.
QString plain(double x);
// A number in one of the tables' patterns ("0.00", "0.00###", "0.000##"), halves away from zero.
QString format(double x, const QString& pattern);
inline QString money(double x) { return format(x, QStringLiteral("0.00")); }

}  // namespace analysis::numbers
