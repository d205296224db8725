#pragma once
#include <QString>
#include <array>
#include <span>
#include <vector>

// The fee-sheet engine: the amounts of one fee sheet from its fee bases and its rows.
//
// Contract. The engine is a pure calculation: it is handed the bases and the rows and returns
// the amounts, an ok flag and, when it stops early, why and where. It shows nothing and touches
// no grid, file, database or global; two runs with the same input give the same result.
// modFuction::CalcFeeSheet (FeeSheetMessage.h) is the form that shows the sheet's fault box.
//
// The formula of a row is one of:
// - a code formula: a text found, ignoring case, inside "ABCDEFGHIJKLMNOPQRSTZ% " ("A", "t",
//   "AB", "%", " "). Its first character decides: "A" to "T" the rounded base letter (the rate
//   is not applied), "%" zero, a blank the row's own base (the number its Text begins with, times
//   the rate, rounded; when that is 0, the next typed amount, rounded), "Z" a fault of the sheet.
// - an expression of row numbers, literal numbers, + - * /, brackets, "X" (a second
//   multiplication sign, capital only) and ranges "a+...+b" (rows a to b; the operators around
//   the dots are dropped, so "1-...-3" is 1+2+3). A number right after "*", "X" or "." is a
//   literal factor; every other number names the amount of that row, rounded to cents; a row
//   beyond the sheet's count reads 0. A minus sign before a bracket negates the whole bracket.
//   The value times the row's rate, not rounded, is the row's amount.
//
// A run makes six passes over the rows in order: a row that refers to an earlier row sees that
// row's amount of the current pass, one that refers to itself or a later row sees the previous
// pass (0 in the first).
namespace fees {

inline constexpr int kMaxFeeRows = 60;       // rows of one sheet, and the highest row number
inline constexpr int kBaseLetters = 20;      // "A" to "T"
inline constexpr int kMaxTypedAmounts = 15;  // typed amounts of the blank-formula rows
inline constexpr int kFeePasses = 6;

// One fee row as handed to the engine.
struct FeeSheetRow {
    qint16 Seq = 0;  // the number shown in the fee grid; not read by the engine
    QString Name;    // not read by the engine
    double Rate = 0; // multiplies a blank row's own base and an expression's value
    QString Text;    // the base description; a blank row whose Text begins with a number other than 0 takes it as its base
    QString Formula; // see above
    qint16 Kind = 0; // the fee kind; not read by the engine, read by the callers after the run
};

// The base values of one run.
struct FeeBases {
    std::array<double, kBaseLetters> Letter{};         // Letter[0] is base "A", ..., Letter[19] base "T"
    std::array<double, kMaxTypedAmounts + 1> Typed{};  // Typed[1] to Typed[15]; Typed[0] is not used
};

// The amounts of rows 1 to 60 at indexes 1 to 60 (index 0 is not used); rows beyond the sheet's
// count hold 0.
struct FeeAmounts {
    std::array<double, kMaxFeeRows + 1> Amount{};
    double operator[](int row) const { return Amount[row]; }
    double& operator[](int row) { return Amount[row]; }
};

// Why a run stopped. The first group is a fault of the sheet that the user is told about
// ("费用文件有误！"); the second stops the run silently.
enum class FeeFailure : quint8 {
    None,
    // reported
    ZFormula,           // a code formula beginning "Z"
    RowCount,           // a count above 60 or below 0, or more rows counted than handed
    RowOutOfRange,      // a row number outside 1 to 60
    TypedAmounts,       // a 16th blank row that needs a typed amount
    TokenTooLong,       // a token of more than 50 characters
    TooManyBrackets,    // more than 50 brackets open at once
    RangeWithoutStart,  // a range end with fewer than two characters before it ("...+5")
    RangeOverflow,      // a range bound beyond the 16-bit range of row numbers
    StackFull,          // more than 100 entries on a stack of the evaluator
    UncomparableToken,  // a token the evaluator cannot compare
    MissingOperand,     // an operation without its two operands
    Overflow,           // a value beyond the range of numbers
    // silent
    BadCharacters,       // a character that no expression may hold
    UnbalancedBrackets,  // ")" without "(", or "(" left open
    BadSyntax,           // an operator or number where none may stand
    DivisionByZero,
    PrecedenceError,     // an operator order the evaluator refuses
};

// True for the failures of the first group.
bool IsReportedFailure(FeeFailure failure);

// The result of a run.
struct FeeSheetRun {
    FeeAmounts amounts;
    bool ok = true;
    FeeFailure failure = FeeFailure::None;
    int row = 0;   // the row the run stopped at (1-based); 0 when ok or when the count was refused
    int pass = 0;  // the pass it stopped in (1 to 6); 0 when ok or when the count was refused
    bool reported() const { return IsReportedFailure(failure); }
};
// When a run stops, the rows already computed in that pass keep their new amounts and the others
// those of the previous pass; a row whose evaluation failed holds 0.

// A fee sheet read once and evaluated many times with other bases (a template priced for every
// bill item of a sheet). It copies what it needs of the rows; later changes to them are not seen.
class PreparedFeeSheet {
public:
    PreparedFeeSheet();
    // rows[0] is row 1; count rows are read. Formulas are read trimmed of trailing blanks and NUL
    // characters, an empty formula as " ". A count above 60, below 0 or beyond rows.size() makes
    // every evaluation fail with RowCount.
    PreparedFeeSheet(std::span<const FeeSheetRow> rows, int count);
    ~PreparedFeeSheet();
    PreparedFeeSheet(PreparedFeeSheet&&) noexcept;
    PreparedFeeSheet& operator=(PreparedFeeSheet&&) noexcept;

    int count() const;
    // The run with these bases.
    FeeSheetRun evaluate(const FeeBases& bases) const;

private:
    struct Row;
    std::vector<Row> m_rows;
    size_t m_mostTokens = 0;  // of one row once its amounts are filled in
    bool m_countRefused = false;
};

// One run: trims each counted row's Formula in the caller's record (trailing blanks and NUL
// characters; an empty one becomes " "), then evaluates as PreparedFeeSheet does. A refused
// count changes no row.
FeeSheetRun CalcFeeSheet(const FeeBases& bases, std::span<FeeSheetRow> rows, int count);

// The formula as the engine reads it: trailing blanks and NUL characters removed, " " when
// nothing remains.
QString TrimFeeFormula(const QString& formula);

}  // namespace fees
