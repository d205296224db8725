#pragma once
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

#include "editor/fees/FeeSheet.h"

// The working parts of the fee-sheet engine: the formula tokenizer, range expansion, row
// substitution, the three checks and the evaluator. They belong to the engine (FeeSheet.h) and to
// the row-reference helpers; other code calls CalcFeeSheet. Positions are 0-based.
namespace fees::formula {

inline constexpr int kMaxTokenLength = 50;
inline constexpr int kMaxOpenBrackets = 50;
inline constexpr int kMaxStackEntries = 100;
// The characters an expression may hold once its rows are substituted (compared ignoring case).
inline const QString kExpressionCharacters = QStringLiteral("0123456789+-*/().…");

// Token kinds; the codes are those the formula tools have always used.
enum class TokenKind : int {
    Other = 0,          // any other single character; also the empty token at the end
    Number = 1,         // digits and points: "12", "12.5", ".5", "1.2.3"
    Operator = 5,       // "+", "-", "*", "/"
    Letters = 10,       // a run of ASCII letters
    Dot = 15,           // a point that follows no digit, or a token cut short by such a point
    OpenBracket = 20,   // "("
    CloseBracket = 25,  // ")"
};

struct FormulaToken {
    QStringView text;
    TokenKind kind = TokenKind::Other;
    qsizetype next = 0;   // where the following token begins
    bool result = true;   // false only for a one-character token of kind Other
    FeeFailure failure = FeeFailure::None;  // TokenTooLong when a 51st character would be read
};

// The token that begins at start. At the end of the text: an empty token of kind Other with
// result true. maxLength 0 reads tokens of any length.
FormulaToken NextFormulaToken(QStringView text, qsizetype start, int maxLength = kMaxTokenLength);

// The value of a number token: its digits up to a second point ("1.2.3" is 1.2).
double TokenValue(QStringView numberText);

struct TextResult {
    QString text;
    FeeFailure failure = FeeFailure::None;
};

// Every range written out: "3+...+6" gives "3+4+5+6", "1-...-3" gives "1+2+3", "5+...+3" gives "5".
TextResult ExpandRowRanges(QStringView formula);

// Every row number replaced by the amount of that row (amounts[n]) rounded to cents, in plain
// decimal with up to 15 significant digits. A number after ".", "X" or "*" is a literal.
TextResult SubstituteRowValues(QStringView formula, const FeeAmounts& amounts);

// The text of an amount as substitution writes it ("1234.5", "-12", "0"); from 10^15 on it has
// an exponent ("1e+15"), which no expression may hold.
QString AmountText(double roundedAmount);

// True when every character occurs, ignoring case, among allowed; true for an empty formula.
bool CheckFormulaChars(QStringView formula, QStringView allowed);

struct CheckResult {
    bool ok = false;
    FeeFailure failure = FeeFailure::None;  // a reported failure met on the way
};

// Brackets close in order and none stays open; a 51st open bracket is TooManyBrackets.
CheckResult CheckParentheses(QStringView formula);
// The order of numbers, operators and brackets (blanks removed first; a "#" is refused).
CheckResult CheckFormulaSyntax(QStringView formula);

struct EvalResult {
    double value = 0;
    bool ok = true;
    FeeFailure failure = FeeFailure::None;
};
// The value of a checked expression; on failure value 0 and ok false.
EvalResult EvalFeeFormula(QStringView formula);

// The relation of the operator on top of the evaluator's stack to the incoming one.
enum class Precedence : qint16 { Push = -5, Match = 0, Reduce = 5, Error = -10 };
// top and incoming are among "#()*/+-"; any other character gives Error.
Precedence CompareOperators(QChar top, QChar incoming);

// ---- Token lists, shared by the text forms above and the prepared sheet ----

// A token as the checks and the evaluator see it.
struct Token {
    TokenKind kind = TokenKind::Other;
    char16_t ch = 0;    // the character of a one-character token, else 0
    double value = 0;   // the value of a number
};

// The tokens of a text, without the empty end token; failure TokenTooLong when one is too long.
FeeFailure Tokenize(QStringView text, std::vector<Token>& out);
// The syntax check over tokens (no blanks among them, no "#").
bool CheckSyntaxTokens(std::span<const Token> tokens);
// The evaluator over tokens that end with the closing "#" (a token of kind Other, ch '#').
EvalResult EvalTokens(std::span<const Token> tokens);

}  // namespace fees::formula
