#pragma once
#include <QString>
#include <QStringList>
#include <exception>

class QLineEdit;
class QWidget;

// The program's shared helpers: rounding of amounts and quantities, amounts in Chinese capitals,
// the arithmetic evaluator for typed quantities, units and code classes, text and file helpers,
// display formats, the standard error box and a few window helpers.
namespace grid {
class GridModel;
}
namespace db {
class Connection;
}

namespace modFuction {

// ---- Rounding (halves away from zero) -------------------------------------------------------

// Money to two decimals: 0.005001 is added away from zero, the value is scaled by 100, cut
// toward zero and scaled back. The extra millionth is deliberate: a value a millionth below a
// half already rounds up, which keeps decimal halves such as 2.345 (stored as 2.34499...) right.
double Round2(double x);
// The same with 0.000501 and 1000.
double Round3(double x);
// Quantities to four decimals: 0.00005 added away from zero, then cut to four decimals.
double Round4(double x);

// The amount written the way Chinese financial documents write it ("壹仟零壹元整", "伍角整",
// "壹元零伍分", "负壹元整", "零元整"). The amount is first rounded to cents as the display format
// "##0.00" rounds it. Never fails.
QString MoneyToChinese(double amount);

// ---- Display formats ------------------------------------------------------------------------

// The display format of quantities written into a sheet; "0.00#" until SetNumberFormat runs.
extern QString QuantityFormat;
// The display format of amounts written into a sheet: "0.00" or "0" (see SetAmountFormat).
extern QString AmountFormat;

// QuantityFormat from the quantity-decimals setting: 0 "#", 1 "0.0", 2 "0.00", 4 "0.00##",
// 5 "0.00###", any other value "0.00#".
void SetNumberFormat(int decimals);
// AmountFormat from the amount setting: "0.00" when it is not 0, else "0".
void SetAmountFormat(int amountSetting);

// A number written with a display format of the kind the program's formats use: "0" and "#"
// digit places ("0" always shown, "#" only when needed), one ".", "," for thousands groups in the
// integer part, "%" (value times 100), literal text (quoted, or escaped with "\"), and up to three
// sections "positive;negative;zero". Rounding is half away from zero on the value's 15-digit
// decimal form, so 2.675 with "0.00" gives "2.68". A value that rounds to zero shows no minus
// sign. "#" alone shows nothing for a value that rounds to 0; a format with a "." always shows
// the point. An empty format writes the value in general form.
QString FormatNumber(double value, const QString& format);
// Money as every list and grid shows it: a price or an amount with its two decimals (186.20, never
// 186.2), rounded as FormatNumber rounds. What is shown only: a stored value keeps its own digits.
QString MoneyText(double value);
// FormatNumber's text without a QString, for writers of many numbers: written as Latin-1
// characters into `text` (room for kShortNumberRoom) for the plain formats the program uses
// ("0.00", "0.00#", "#" ...: digit places and one ".") and for the general form (an empty format)
// of whole numbers and whole cents, its length returned; -1 for a format or a value only
// FormatNumber writes (the caller asks it then). A value that is not finite has no text.
inline constexpr int kShortNumberRoom = 160;
int FormatNumberShort(double value, const QString& format, char* text);

// ---- Expressions ----------------------------------------------------------------------------

enum class ExpressionError { None, DivisionByZero, Illegal };

struct ExpressionResult {
    double value = 0.0;  // 0 whenever error is not None
    ExpressionError error = ExpressionError::None;
    bool ok() const { return error == ExpressionError::None; }
};

// Evaluates an arithmetic expression without showing anything.
// Grammar: decimal numbers ("12", "1.5", ".5", "3."), the operators + - * / with the usual
// precedence, and the brackets (), [] and {} (each closed by its own kind; any nesting order).
// Blanks anywhere are ignored. A text that begins with "-" is read as 0 minus the rest; a minus
// sign anywhere else must stand between two operands. Any other text, an unclosed bracket, a
// non-finite result or brackets nested deeper than 200 is Illegal. Division by a value of 0 is
// DivisionByZero, unless the text is also Illegal somewhere, which wins. A text that is empty or
// only blanks gives 0 without error.
ExpressionResult TryEvalExpression(const QString& text);

// The evaluator behind the quantity and coefficient cells: the value of the expression, or 0
// after a warning box captioned "墨凡套价": "除数为0!" for a division by zero, "表达式非法!" for
// any other fault. The caller's text is not changed.
double EvalExpression(const QString& text);
// The second evaluator: the same grammar, messages and result as EvalExpression.
double EvalExpression2(const QString& text);

// ---- Units and codes ------------------------------------------------------------------------

// The number at the start of a text, read the way the reference data's unit and code texts are
// read: leading blanks, an optional sign, digits with at most one point, an optional exponent
// ("e" or "E" followed by digits). 0 when the text does not begin with a number. When consumed is
// given it receives the number of characters read (0 when there is no number).
double LeadingNumber(const QString& text, int* consumed = nullptr);

// The unit text that the last GetUnitFactor call left without its multiple (as StripUnitFactor).
extern QString UnitWithoutFactor;

// The multiple written into a unit: empty 1; "d…" 10; "h…" 100; "kg…" 1; any other "k…" 1000;
// "千…" 1000; "百…" 100; "十…" 10; otherwise a leading number above 0, rounded to a whole number
// with halves to even (10m3 gives 10; a number that rounds to 0 gives 1); anything else 1.
// Also sets UnitWithoutFactor.
int GetUnitFactor(const QString& unit);

// The unit without its multiple: empty stays empty; "d…" from its third character ("dam" gives
// "m"); a unit beginning "kg" unchanged; "k…", "h…", "千…", "百…", "十…" from the second
// character; a unit beginning with a number above 0 the text after that number (100m2 gives
// "m2"); anything else unchanged.
QString StripUnitFactor(const QString& unit);

// The class of a bill, measure or norm code: 1 building, 2 decoration, 3 installation,
// 4 municipal, 5 landscaping, 10 a code of no specialty; 0 or a number read from the code can
// also result. edition is the bill-standard edition (2 = the 2013 standard), specialty the unit work's
// specialty code. Reads its arguments only; never fails.
long GetCodeClass(const QString& code, long edition, long specialty);
// The class a bill or measure item is priced under when its fees are taken row by row: a code
// containing "0117" (the measures of the 2013 list) from a measure library of a specialty (a row
// system above 0) takes that specialty, decoration (2) when the system reads 2 and building (1)
// otherwise, since the measure list holds those items once per specialty under one code; any
// other code is classed by GetCodeClass.
long ItemFeeClass(const QString& code, double rowSystem, long edition, long specialty);
// The specialty (1 建筑工程 … 5 园林工程) whose bill fee template prices the items of a class:
// 2 to 5 their own, 10 the unit work's specialty (0 when that lies outside 1 to 5), any other
// class building (1).
long FeeTemplateSpecialty(long itemClass, long specialty);

// ---- Text and file helpers ------------------------------------------------------------------

// The text cut after its last character that is neither a blank nor a NUL. Leading blanks stay.
QString TrimTrailing(const QString& text);

// Replaces every occurrence of oldText in text by newText, stores the result back into text and
// returns it. When text or oldText is empty it returns an empty text and leaves text unchanged.
QString ReplaceBytes(QString& text, const QString& oldText, const QString& newText);

// 0 for a character that names may not hold (" $ % & ' * . / : ; < = > ? @ [ \ ] ` | ~),
// otherwise the code unchanged.
int FilterNameKey(int keyCode);

// The names, without folder, of the files that match a folder followed by a wildcard pattern
// ("<folder>/*.xls"; "\" is also taken as the separator). Element 0 is empty and the names
// follow from element 1, sorted by name without regard to case; matching ignores case and
// "*.*" matches every file. When nothing matches (or the folder cannot be read), the list holds
// element 0 alone, with the text "Wrong". Never fails.
QStringList ListFiles(const QString& pattern);

// ---- Error box and window helpers -----------------------------------------------------------

// Where ShowErrorBox puts a procedure name in brackets.
enum class ProcedureName { Before, After };

// The standard error box: the failure's description (an AppError's own description) in a warning
// box captioned "墨凡套价营改增版".
void ShowErrorBox(const std::exception& e);
// The same with the procedure's name in brackets before or after the description
// ("[RefreshVsgData]" + description, or description + "[TotalQTMXPrice]").
void ShowErrorBox(const std::exception& e, const QString& procedure, ProcedureName where);

// Keeps the window above all windows that are not topmost, without moving or resizing it.
void SetFormTopmost(QWidget* window);
// Selects the whole text of the box.
void SelectAllText(QLineEdit* box);
// The text without every character that is not a digit 0 to 9 or a point (several points stay).
QString DigitsOnly(const QString& text);
// The box's text filtered as above; the callers put it back into the box.
QString DigitsOnly(QLineEdit* box);

// The drop-down list of the grid's current column becomes the unit names of table `unit` of the
// main database ("select * from unit order by code"), written "|a|b|": a unit not in the list can
// still be typed. No rows give the column no list. A failing read reaches the caller.
void FillUnitComboList(grid::GridModel& grid, db::Connection& mainConnection);

}  // namespace modFuction
