/*
 * Computes a fee sheet's amounts in two stages: each row's formula is classified and, where
 * possible, read into tokens once, then the rows are evaluated in order, pass after pass, against
 * a given set of bases. A failure that does not depend on amounts is kept in its row and raised
 * only when a run reaches that row. Expressions take one of two routes, a token list filled with
 * the current amounts or the expanded text substituted afresh, and both apply their checks in the
 * same order. The amounts array carries results from one pass to the next.
 */
#include "editor/fees/FeeSheet.h"

#include <algorithm>
#include <cmath>

#include "editor/fees/FeeFormula.h"
#include "foundation/modFuction.h"

namespace fees {

using namespace formula;

namespace {

// The texts that are code formulas: any part of this, ignoring case.
const QString kCodeFormulas = QStringLiteral("ABCDEFGHIJKLMNOPQRSTZ% ");

// A substituted amount from this magnitude on is written back through its text, which keeps
// 15 significant digits; below it the text reads back as the same number.
constexpr double kExactAmountText = 1e13;

// A token of an expression read once: the tokens of the expanded formula, with the row numbers
// left as references to fill at each pass.
struct PreparedToken {
    // RowRef uses row, Literal uses value, and the operator and bracket types use ch.
    enum class Type : quint8 { Literal, RowRef, Operator, Open, Close };
    Type type = Type::Literal;
    char16_t ch = 0;
    int row = 0;
    double value = 0;
};

}  // namespace

// None falls to the default together with the silent failures, so a run that succeeded also counts
// as not reported. A new enumerator stays silent unless it is listed here.
bool IsReportedFailure(FeeFailure failure)
{
    switch (failure) {
    case FeeFailure::ZFormula:
    case FeeFailure::RowCount:
    case FeeFailure::RowOutOfRange:
    case FeeFailure::TypedAmounts:
    case FeeFailure::TokenTooLong:
    case FeeFailure::TooManyBrackets:
    case FeeFailure::RangeWithoutStart:
    case FeeFailure::RangeOverflow:
    case FeeFailure::StackFull:
    case FeeFailure::UncomparableToken:
    case FeeFailure::MissingOperand:
    case FeeFailure::Overflow:
        return true;
    default:
        return false;
    }
}

// Never returns an empty string, so the preparation can read the first character without a length
// test.
QString TrimFeeFormula(const QString& formula)
{
    const QString trimmed = modFuction::TrimTrailing(formula);
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

struct PreparedFeeSheet::Row {
    enum class Form : quint8 { Letter, Zero, Blank, ZFormula, Expression };
    Form form = Form::Zero;
    int letter = 0;
    double rate = 0;
    double textValue = 0;
    // An expression: a failure met before any amount is read, the tokens when every token is one
    // the checks and the evaluator take as they stand, else the expanded text, read at each pass.
    FeeFailure staticFailure = FeeFailure::None;
    bool tokenized = false;
    std::vector<PreparedToken> tokens;
    // Filling in amounts adds no bracket, so this verdict holds for every pass and is taken once.
    CheckResult brackets;
    QString expanded;
};

namespace {

// Reads an expression as range expansion and row substitution would read it, without amounts:
// the failures they meet do not depend on them.
template <typename RowT>
void prepareExpression(RowT& row, const QString& formula)
{
    TextResult expanded = ExpandRowRanges(formula);
    if (expanded.failure != FeeFailure::None) {
        row.staticFailure = expanded.failure;
        return;
    }
    row.expanded = std::move(expanded.text);
    bool simple = true;
    // A number names a row unless a multiplication sign or a dot stands before it: in "2*3+4", 2
    // and 4 are rows and 3 is a literal factor.
    bool rowNumber = true;
    qsizetype pos = 0;
    const QStringView text(row.expanded);
    for (;;) {
        const FormulaToken t = NextFormulaToken(text, pos);
        if (t.failure != FeeFailure::None) {
            row.staticFailure = t.failure;
            return;
        }
        if (t.text.isEmpty())
            break;
        pos = t.next;
        PreparedToken p;
        switch (t.kind) {
        case TokenKind::Number: {
            const double value = TokenValue(t.text);
            if (rowNumber) {
                // The fraction is dropped before the range test: a value of 60.5 gives row 60,
                // while 0.5 gives 0 and is refused.
                const double n = std::trunc(value);
                if (n < 1 || n > kMaxFeeRows) {
                    row.staticFailure = FeeFailure::RowOutOfRange;
                    return;
                }
                p.type = PreparedToken::Type::RowRef;
                p.row = int(n);
            } else {
                p.type = PreparedToken::Type::Literal;
                p.value = value;
            }
            break;
        }
        case TokenKind::Operator:
            p.type = PreparedToken::Type::Operator;
            p.ch = t.text.at(0).unicode();
            break;
        case TokenKind::OpenBracket: p.type = PreparedToken::Type::Open; p.ch = u'('; break;
        case TokenKind::CloseBracket: p.type = PreparedToken::Type::Close; p.ch = u')'; break;
        case TokenKind::Letters:
            if (t.text == u"X") {  // the second multiplication sign
                p.type = PreparedToken::Type::Operator;
                p.ch = u'*';
                break;
            }
            // Reading goes on although the tokens are no longer kept, because a later one may
            // still hold a failure, such as row number 61.
            simple = false;
            break;
        default:
            simple = false;
            break;
        }
        if (t.kind != TokenKind::Number)
            rowNumber = !(t.text == u"." || t.text == u"X" || t.text == u"*");
        if (simple)
            row.tokens.push_back(p);
    }
    // A row keeps one of two forms: the token list with its bracket verdict, or the expanded text
    // for evaluateText.
    if (simple) {
        row.tokenized = true;
        row.brackets = CheckParentheses(row.expanded);
        row.expanded.clear();
    } else {
        row.tokens.clear();
    }
}

struct Outcome {
    double value = 0;
    FeeFailure failure = FeeFailure::None;
    bool evaluated = false;  // the failure came from the evaluator: the row then holds 0
};

// Stops at the first check that fails, preferring the check's own failure to the general one. Only
// a result of EvalFeeFormula is marked evaluated; a failed check before it leaves the row's
// earlier amount standing.
Outcome evaluateText(const QString& expanded, const FeeAmounts& amounts)
{
    TextResult s = SubstituteRowValues(expanded, amounts);
    if (s.failure != FeeFailure::None)
        return {0, s.failure, false};
    // Done before the checks, so that they and the evaluator meet a single multiplication sign.
    s.text.replace(u'X', u'*');
    if (!CheckFormulaChars(s.text, kExpressionCharacters))
        return {0, FeeFailure::BadCharacters, false};
    if (const CheckResult c = CheckParentheses(s.text); !c.ok)
        return {0, c.failure != FeeFailure::None ? c.failure : FeeFailure::UnbalancedBrackets, false};
    if (const CheckResult c = CheckFormulaSyntax(s.text); !c.ok)
        return {0, c.failure != FeeFailure::None ? c.failure : FeeFailure::BadSyntax, false};
    const EvalResult e = EvalFeeFormula(s.text);
    return {e.value, e.failure, true};
}

template <typename RowT>
Outcome evaluateTokens(const RowT& row, const FeeAmounts& amounts, std::vector<Token>& scratch)
{
    // Clearing keeps the reserved capacity, so one buffer serves all rows and passes.
    scratch.clear();
    for (const PreparedToken& p : row.tokens) {
        Token t;
        switch (p.type) {
        case PreparedToken::Type::Literal:
            t.kind = TokenKind::Number;
            t.value = p.value;
            break;
        case PreparedToken::Type::RowRef: {
            const double a = modFuction::Round2(amounts[p.row]);
            double magnitude = std::fabs(a);
            // The comparison is negated so that NaN, which compares false with everything, also
            // goes through the text and its character check.
            if (!(magnitude < kExactAmountText)) {
                const QString text = AmountText(magnitude);
                if (!CheckFormulaChars(text, kExpressionCharacters))  // an exponent, or not a number
                    return {0, FeeFailure::BadCharacters, false};
                magnitude = TokenValue(text);
            }
            // A negative amount becomes two tokens, as its text would: -12.5 is pushed as "-" and
            // then 12.5.
            if (a < 0) {
                Token minus;
                minus.kind = TokenKind::Operator;
                minus.ch = u'-';
                scratch.push_back(minus);
            }
            t.kind = TokenKind::Number;
            t.value = magnitude;
            break;
        }
        case PreparedToken::Type::Operator: t.kind = TokenKind::Operator; t.ch = p.ch; break;
        case PreparedToken::Type::Open: t.kind = TokenKind::OpenBracket; t.ch = p.ch; break;
        case PreparedToken::Type::Close: t.kind = TokenKind::CloseBracket; t.ch = p.ch; break;
        }
        scratch.push_back(t);
    }
    // Tested after the amounts are filled in, so that BadCharacters comes before a bracket fault,
    // as in evaluateText.
    if (!row.brackets.ok)
        return {0, row.brackets.failure != FeeFailure::None ? row.brackets.failure : FeeFailure::UnbalancedBrackets,
                false};
    if (!CheckSyntaxTokens(scratch))
        return {0, FeeFailure::BadSyntax, false};
    // The syntax check reads the list without the closing sign; the evaluator gets it with the
    // sign at the end.
    Token closing;
    closing.ch = u'#';
    scratch.push_back(closing);
    const EvalResult e = EvalTokens(scratch);
    return {e.value, e.failure, true};
}

}  // namespace

// Defaulted here and not in the header because the vector needs the complete Row, which is defined
// above.
PreparedFeeSheet::PreparedFeeSheet() = default;
PreparedFeeSheet::~PreparedFeeSheet() = default;
PreparedFeeSheet::PreparedFeeSheet(PreparedFeeSheet&&) noexcept = default;
PreparedFeeSheet& PreparedFeeSheet::operator=(PreparedFeeSheet&&) noexcept = default;

PreparedFeeSheet::PreparedFeeSheet(std::span<const FeeSheetRow> rows, int count)
{
    // The negative test must come first, since a negative count cast to size_t would become a huge
    // number.
    if (count < 0 || count > kMaxFeeRows || size_t(count) > rows.size()) {
        m_countRefused = true;
        return;
    }
    m_rows.resize(size_t(count));
    for (int j = 0; j < count; ++j) {
        const FeeSheetRow& source = rows[size_t(j)];
        Row& row = m_rows[size_t(j)];
        row.rate = source.Rate;
        const QString f = TrimFeeFormula(source.Formula);
        // The whole formula must occur in the list as one piece: "AB" is a code formula and acts
        // as "A", while "BA" does not occur there and is read as an expression.
        if (QStringView(kCodeFormulas).contains(f, Qt::CaseInsensitive)) {
            const char16_t first = f.at(0).toUpper().unicode();
            // The letter becomes an index into FeeBases::Letter: "C" gives 2.
            if (first >= u'A' && first <= u'T') {
                row.form = Row::Form::Letter;
                row.letter = first - u'A';
            } else if (first == u'%') {
                row.form = Row::Form::Zero;
            } else if (first == u' ') {
                row.form = Row::Form::Blank;
                row.textValue = modFuction::LeadingNumber(source.Text);
            } else {
                // Only marked here; the fault is raised during a run, after the rows before it
                // have been computed.
                row.form = Row::Form::ZFormula;
            }
            continue;
        }
        row.form = Row::Form::Expression;
        prepareExpression(row, f);
        // Each row number may bring a minus sign; the closing "#" follows.
        m_mostTokens = std::max(m_mostTokens, 2 * row.tokens.size() + 1);
    }
}

int PreparedFeeSheet::count() const { return int(m_rows.size()); }

// All working state is local, so runs on one prepared sheet do not affect each other. Example: row
// 1 is "2" and row 2 is "A", both at rate 1, with base A 100. Pass 1 gives 0 and 100, pass 2 gives
// 100 and 100, and pass 3 repeats that and ends the loop.
FeeSheetRun PreparedFeeSheet::evaluate(const FeeBases& bases) const
{
    FeeSheetRun run;
    if (m_countRefused) {
        run.ok = false;
        run.failure = FeeFailure::RowCount;
        return run;
    }
    FeeAmounts& amounts = run.amounts;
    std::vector<Token> scratch;
    scratch.reserve(m_mostTokens);
    for (int pass = 1; pass <= kFeePasses; ++pass) {
        // A pass that ends where the previous one ended is followed by the same pass again:
        // every row reads the same amounts and bases. The remaining passes change nothing.
        const FeeAmounts before = amounts;
        // Restarts in each pass, so that a blank row meets the same typed amount every time.
        int typed = 0;
        for (int j = 1; j <= count(); ++j) {
            const Row& row = m_rows[size_t(j - 1)];
            // Only records where and why the run stopped; each use must be followed by a return.
            auto stop = [&](FeeFailure failure) {
                run.ok = false;
                run.failure = failure;
                run.row = j;
                run.pass = pass;
            };
            double amount = 0;
            switch (row.form) {
            case Row::Form::Letter:
                amount = modFuction::Round2(bases.Letter[size_t(row.letter)]);
                break;
            case Row::Form::Zero:
                amount = 0;
                break;
            case Row::Form::Blank:
                // Counted before the Text is looked at, so a row with its own base uses up a
                // position too: if the first blank row has one, the second reads Typed[2].
                ++typed;
                if (row.textValue != 0) {
                    amount = modFuction::Round2(row.textValue * row.rate);
                } else {
                    // The limit matters only where a typed amount is read; a 16th blank row with
                    // its own base passes.
                    if (typed > kMaxTypedAmounts) {
                        stop(FeeFailure::TypedAmounts);
                        return run;
                    }
                    amount = modFuction::Round2(bases.Typed[size_t(typed)]);
                }
                break;
            case Row::Form::ZFormula:
                stop(FeeFailure::ZFormula);
                return run;
            case Row::Form::Expression: {
                if (row.staticFailure != FeeFailure::None) {
                    stop(row.staticFailure);
                    return run;
                }
                const Outcome o = row.tokenized ? evaluateTokens(row, amounts, scratch)
                                                : evaluateText(row.expanded, amounts);
                // After a failed check the row still holds the previous pass's amount, or 0 in the
                // first pass; after a failed evaluation it is set to 0.
                if (o.failure != FeeFailure::None) {
                    if (o.evaluated)
                        amounts[j] = 0;
                    stop(o.failure);
                    return run;
                }
                // Left unrounded; rounding to cents happens when another row reads this amount.
                amount = o.value * row.rate;
                break;
            }
            }
            // Covers every form of row, so infinity or NaN from a base or a rate never stays in
            // the amounts.
            if (!std::isfinite(amount)) {
                amounts[j] = 0;
                stop(FeeFailure::Overflow);
                return run;
            }
            amounts[j] = amount;
        }
        if (amounts.Amount == before.Amount)
            break;
    }
    return run;
}

FeeSheetRun CalcFeeSheet(const FeeBases& bases, std::span<FeeSheetRow> rows, int count)
{
    // The same limits as in the constructor guard the writes to the caller's rows. A refused count
    // skips the loop, and the constructor then turns it into RowCount.
    if (count >= 0 && count <= kMaxFeeRows && size_t(count) <= rows.size())
        for (int j = 0; j < count; ++j)
            rows[size_t(j)].Formula = TrimFeeFormula(rows[size_t(j)].Formula);
    return PreparedFeeSheet(rows, count).evaluate(bases);
}

}  // namespace fees
