#include "editor/fees/FeeFormula.h"

#include <array>
#include <charconv>
#include <cmath>

#include "foundation/modFuction.h"

namespace fees::formula {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }

// The row numbers of a range are 16-bit numbers in the stored sheets' own tools; a bound beyond
// that range was always refused.
constexpr double kMaxRangeBound = 32767;
constexpr double kMinRangeBound = -32768;

// A range is written out no further than the first row number no sheet has: substitution refuses
// that term, so the rest could never be read.
constexpr long kLastRangeTerm = kMaxFeeRows + 1;

Token tokenOf(const FormulaToken& t)
{
    Token out;
    out.kind = t.kind;
    if (t.text.size() == 1)
        out.ch = t.text.at(0).unicode();
    if (t.kind == TokenKind::Number)
        out.value = TokenValue(t.text);
    return out;
}

bool isMinus(const Token& t) { return t.kind == TokenKind::Operator && t.ch == u'-'; }

// "+", "-", "*", "/" or "(": the tokens before which a minus sign marks the next number.
bool takesSign(const Token& t)
{
    return t.ch == u'+' || t.ch == u'-' || t.ch == u'*' || t.ch == u'/' || t.ch == u'(';
}

int operatorIndex(QChar c)
{
    switch (c.unicode()) {
    case u'#': return 0;
    case u'(': return 1;
    case u')': return 2;
    case u'*': return 3;
    case u'/': return 4;
    case u'+': return 5;
    case u'-': return 6;
    default: return -1;
    }
}

}  // namespace

FormulaToken NextFormulaToken(QStringView text, qsizetype start, int maxLength)
{
    FormulaToken t;
    const qsizetype n = text.size();
    if (start < 0)
        start = 0;
    if (start >= n) {
        t.next = start;
        return t;
    }
    const QChar c = text.at(start);
    qsizetype i = start + 1;
    if (isDigit(c)) {
        t.kind = TokenKind::Number;
    } else if (isOperator(c)) {
        t.text = text.mid(start, 1);
        t.kind = TokenKind::Operator;
        t.next = i;
        return t;
    } else if (c == u'.') {
        t.kind = TokenKind::Dot;
    } else if (isLetter(c)) {
        t.kind = TokenKind::Letters;
    } else if (c == u'(') {
        t.kind = TokenKind::OpenBracket;
    } else if (c == u')') {
        t.kind = TokenKind::CloseBracket;
    } else {
        t.text = text.mid(start, 1);
        t.kind = TokenKind::Other;
        t.next = i;
        t.result = false;
        return t;
    }
    while (i < n) {
        const QChar last = text.at(i - 1);
        const QChar d = text.at(i);
        bool append = false;
        if (isDigit(d)) {
            if (isDigit(last) || last == u'.') {
                append = true;
                t.kind = TokenKind::Number;
            }
        } else if (d == u'.') {
            if (isDigit(last)) {
                append = true;
                t.kind = TokenKind::Number;
            } else {
                t.kind = TokenKind::Dot;  // cut short by a point
            }
        } else if (isLetter(d)) {
            append = isLetter(last);
        }
        if (!append)
            break;
        if (maxLength > 0 && i - start + 1 > maxLength) {
            t.text = text.mid(start, i - start);
            t.next = i;
            t.failure = FeeFailure::TokenTooLong;
            return t;
        }
        ++i;
    }
    t.text = text.mid(start, i - start);
    t.next = i;
    return t;
}

double TokenValue(QStringView s)
{
    // The digits, one point and the digits after it.
    qsizetype end = 0;
    const qsizetype n = s.size();
    while (end < n && isDigit(s.at(end)))
        ++end;
    if (end < n && s.at(end) == u'.') {
        ++end;
        while (end < n && isDigit(s.at(end)))
            ++end;
    }
    std::array<char, 72> buffer{};
    if (end == 0 || end >= qsizetype(buffer.size()) - 1)
        return end == 0 ? 0.0 : s.left(end).toString().toDouble();
    qsizetype k = 0;
    if (s.at(0) == u'.')
        buffer[k++] = '0';
    for (qsizetype i = 0; i < end; ++i)
        buffer[k++] = char(s.at(i).unicode());
    double value = 0;
    std::from_chars(buffer.data(), buffer.data() + k, value);
    return value;
}

QString AmountText(double roundedAmount) { return QString::number(roundedAmount, 'g', 15); }

TextResult ExpandRowRanges(QStringView formula)
{
    TextResult r;
    r.text.reserve(formula.size() + 16);
    double start = 0;
    bool pending = false;
    qsizetype pos = 0;
    for (;;) {
        const FormulaToken t = NextFormulaToken(formula, pos);
        if (t.failure != FeeFailure::None) {
            r.failure = t.failure;
            return r;
        }
        if (t.text.isEmpty())
            break;
        pos = t.next;
        if (t.kind == TokenKind::Dot) {
            pending = true;
            continue;
        }
        if (t.kind != TokenKind::Number) {
            r.text += t.text;
            continue;
        }
        const double bound = std::nearbyint(TokenValue(t.text));  // halves to even
        if (!pending) {
            start = bound;
            r.text += t.text;
            continue;
        }
        if (bound > kMaxRangeBound || start > kMaxRangeBound || start < kMinRangeBound) {
            r.failure = FeeFailure::RangeOverflow;
            return r;
        }
        if (r.text.size() < 2) {
            r.failure = FeeFailure::RangeWithoutStart;
            return r;
        }
        r.text.chop(2);  // the operators written around the dots
        const long end = long(bound);
        for (long i = long(start) + 1; i <= end && i <= kLastRangeTerm; ++i) {
            r.text += u'+';
            r.text += QString::number(i);
        }
        pending = false;
        start = bound;
    }
    return r;
}

TextResult SubstituteRowValues(QStringView formula, const FeeAmounts& amounts)
{
    TextResult r;
    r.text.reserve(formula.size() * 2);
    bool rowNumber = true;
    qsizetype pos = 0;
    for (;;) {
        const FormulaToken t = NextFormulaToken(formula, pos);
        if (t.failure != FeeFailure::None) {
            r.failure = t.failure;
            return r;
        }
        if (t.text.isEmpty())
            break;
        pos = t.next;
        if (t.kind != TokenKind::Number) {
            r.text += t.text;
            rowNumber = !(t.text == u"." || t.text == u"X" || t.text == u"*");
            continue;
        }
        if (!rowNumber) {
            r.text += t.text;
            continue;
        }
        const double n = std::trunc(TokenValue(t.text));
        if (n < 1 || n > kMaxFeeRows) {
            r.failure = FeeFailure::RowOutOfRange;
            return r;
        }
        r.text += AmountText(modFuction::Round2(amounts[int(n)]));
    }
    return r;
}

bool CheckFormulaChars(QStringView formula, QStringView allowed)
{
    for (QChar c : formula)
        if (!allowed.contains(c, Qt::CaseInsensitive))
            return false;
    return true;
}

CheckResult CheckParentheses(QStringView formula)
{
    int open = 0;
    for (QChar c : formula) {
        if (c == u'(') {
            if (++open > kMaxOpenBrackets)
                return {false, FeeFailure::TooManyBrackets};
        } else if (c == u')') {
            if (open == 0)
                return {false, FeeFailure::None};
            --open;
        }
    }
    return {open == 0, FeeFailure::None};
}

FeeFailure Tokenize(QStringView text, std::vector<Token>& out)
{
    qsizetype pos = 0;
    for (;;) {
        const FormulaToken t = NextFormulaToken(text, pos);
        if (t.failure != FeeFailure::None)
            return t.failure;
        if (t.text.isEmpty())
            return FeeFailure::None;
        out.push_back(tokenOf(t));
        pos = t.next;
    }
}

bool CheckSyntaxTokens(std::span<const Token> tokens)
{
    // What the previous token allows next.
    enum class Before { Start, Value, Operand, Anything };
    // Start: after the leading "#"; Value: after a number or ")"; Operand: after an operator or "(".
    Before before = Before::Start;
    for (const Token& t : tokens) {
        bool allowed = true;
        switch (before) {
        case Before::Start:
            allowed = isMinus(t) || t.kind == TokenKind::Number || t.kind == TokenKind::Dot ||
                      t.kind == TokenKind::OpenBracket;
            break;
        case Before::Value:
            allowed = t.kind == TokenKind::Operator || t.kind == TokenKind::CloseBracket;
            break;
        case Before::Operand:
            allowed = isMinus(t) || t.kind == TokenKind::Number || t.kind == TokenKind::OpenBracket;
            break;
        case Before::Anything:
            break;
        }
        if (!allowed)
            return false;
        switch (t.kind) {
        case TokenKind::Number:
        case TokenKind::CloseBracket: before = Before::Value; break;
        case TokenKind::Operator:
        case TokenKind::OpenBracket: before = Before::Operand; break;
        default: before = Before::Anything; break;
        }
    }
    return before == Before::Value || before == Before::Anything;
}

CheckResult CheckFormulaSyntax(QStringView formula)
{
    QString text = formula.toString();
    text.remove(u' ');
    if (text.contains(u'#'))
        return {false, FeeFailure::None};
    std::vector<Token> tokens;
    if (const FeeFailure f = Tokenize(text, tokens); f != FeeFailure::None)
        return {false, f};
    return {CheckSyntaxTokens(tokens), FeeFailure::None};
}

Precedence CompareOperators(QChar top, QChar incoming)
{
    using P = Precedence;
    constexpr P L = P::Push, E = P::Match, G = P::Reduce, X = P::Error;
    static constexpr P table[7][7] = {
        //        #  (  )  *  /  +  -
        /* # */ {E, L, X, L, L, L, L},
        /* ( */ {X, L, E, L, L, L, L},
        /* ) */ {G, X, G, G, G, G, G},
        /* * */ {G, L, G, G, G, G, G},
        /* / */ {G, L, G, G, G, G, G},
        /* + */ {G, L, G, L, L, G, G},
        /* - */ {G, L, G, L, L, G, G},
    };
    const int row = operatorIndex(top), col = operatorIndex(incoming);
    if (row < 0 || col < 0)
        return P::Error;
    return table[row][col];
}

EvalResult EvalTokens(std::span<const Token> tokens)
{
    EvalResult r;
    auto fail = [&r](FeeFailure f) {
        r.value = 0;
        r.ok = false;
        r.failure = f;
        return r;
    };
    // Written before they are read: no need to clear them on every evaluation.
    std::array<char16_t, kMaxStackEntries> ops;
    std::array<bool, kMaxStackEntries> negatedBracket;
    std::array<double, kMaxStackEntries> values;
    int opCount = 0, valueCount = 0;
    ops[opCount++] = u'#';

    const Token end;  // what lies beyond the last token: nothing that can be compared
    auto at = [&](size_t k) -> const Token& { return k < tokens.size() ? tokens[k] : end; };

    size_t i = 0;
    bool negate = false;
    if (!tokens.empty() && isMinus(tokens[0])) {
        negate = true;
        i = 1;
    }
    size_t next = i + 1;  // the token after the current one, past a minus sign taken as a mark
    for (;;) {
        const Token& cur = at(i);
        if (cur.kind == TokenKind::Number) {
            if (valueCount == kMaxStackEntries)
                return fail(FeeFailure::StackFull);
            values[valueCount++] = negate ? -cur.value : cur.value;
            negate = false;
            i = next;
            next = i + 1;
            continue;
        }
        // A minus sign before a bracket negates the bracket as a whole, once it is closed.
        const bool negateBracket = negate && cur.ch == u'(';
        if (negateBracket)
            negate = false;
        for (;;) {
            if (isMinus(at(next)) && takesSign(cur)) {
                ++next;
                negate = true;
            }
            if (operatorIndex(QChar(cur.ch)) < 0 || cur.ch == 0)
                return fail(FeeFailure::UncomparableToken);
            const Precedence p = CompareOperators(QChar(ops[opCount - 1]), QChar(cur.ch));
            if (p == Precedence::Push) {
                if (opCount == kMaxStackEntries)
                    return fail(FeeFailure::StackFull);
                negatedBracket[opCount] = negateBracket;
                ops[opCount++] = cur.ch;
                break;
            }
            if (p == Precedence::Match) {
                --opCount;
                if (opCount == 0) {
                    if (valueCount == 0)
                        return fail(FeeFailure::MissingOperand);
                    r.value = values[valueCount - 1];
                    return r;
                }
                if (negatedBracket[opCount]) {
                    if (valueCount == 0)
                        return fail(FeeFailure::MissingOperand);
                    values[valueCount - 1] = -values[valueCount - 1];
                }
                break;
            }
            if (p == Precedence::Error)
                return fail(FeeFailure::PrecedenceError);
            // Reduce.
            const char16_t op = ops[--opCount];
            if (valueCount < 2)
                return fail(FeeFailure::MissingOperand);
            const double b = values[--valueCount];
            const double a = values[--valueCount];
            double v = 0;
            switch (op) {
            case u'+': v = a + b; break;
            case u'-': v = a - b; break;
            case u'*': v = a * b; break;
            case u'/':
                if (b == 0)
                    return fail(FeeFailure::DivisionByZero);
                v = a / b;
                break;
            default: return fail(FeeFailure::UncomparableToken);
            }
            if (!std::isfinite(v))
                return fail(FeeFailure::Overflow);
            values[valueCount++] = v;
        }
        i = next;
        next = i + 1;
    }
}

EvalResult EvalFeeFormula(QStringView formula)
{
    std::vector<Token> tokens;
    tokens.reserve(formula.size() + 1);
    if (const FeeFailure f = Tokenize(formula, tokens); f != FeeFailure::None)
        return {0, false, f};
    Token closing;
    closing.ch = u'#';
    tokens.push_back(closing);
    return EvalTokens(tokens);
}

}  // namespace fees::formula
