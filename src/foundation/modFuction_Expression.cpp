/*
 * Evaluates arithmetic text (decimal numbers, + - * / and three bracket shapes) to a double. The
 * text is cut into tokens, then a recursive descent parser computes the value as it reads,
 * building no tree. The parser's methods share one position and two fault flags, which are judged
 * only after the whole text has been tried. TryEvalExpression hands faults back in its result,
 * while the other two public functions show a message box and return 0.
 */
#include "foundation/modFuction.h"

#include <cmath>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace modFuction {
namespace {

// Bracket nesting limit. An open bracket costs three nested calls (expression, term, factor), so a
// long run of "(" would otherwise exhaust the stack. The 201st nested bracket makes the text
// illegal.
constexpr int kMaxDepth = 200;

struct Token {
    enum Kind { Number, Operator, Open, Close } kind;
    QChar symbol;       // operator or bracket
    double value = 0;   // number
};

QChar closerOf(QChar open)
{
    return open == u'(' ? u')' : open == u'[' ? u']' : u'}';
}

// Splits the text into tokens. Blanks are dropped first, so "1 2" reads as 12. False for any
// character outside the grammar or a malformed number.
bool tokenize(const QString& input, std::vector<Token>& tokens)
{
    QString text;
    text.reserve(input.size());
    for (const QChar c : input) {
        if (!c.isSpace())
            text += c;
    }
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            int j = i;
            int points = 0, digits = 0;
            for (; j < n; ++j) {
                const QChar d = text.at(j);
                if (d == u'.')
                    ++points;
                else if (d >= u'0' && d <= u'9')
                    ++digits;
                else
                    break;
            }
            // "5." and ".5" pass; "." and "1.2.3" do not. Exponents are not read: in "1e3" the
            // number ends at "e", which the next pass refuses.
            if (points > 1 || digits == 0)
                return false;
            tokens.push_back({Token::Number, QChar(), text.mid(i, j - i).toDouble()});
            i = j;
        } else if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
            tokens.push_back({Token::Operator, c});
            ++i;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            tokens.push_back({Token::Open, c});
            ++i;
        } else if (c == u')' || c == u']' || c == u'}') {
            tokens.push_back({Token::Close, c});
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Recursive descent over the tokens. A division by zero is noted and evaluation goes on, so
// that a fault later in the text is still found: illegal text wins over division by zero.
class Parser {
public:
    // Holds a reference, so the token vector must outlive the parser and stay unchanged while it
    // runs.
    explicit Parser(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    ExpressionResult run()
    {
        double value = expression(0);
        // Tokens left over mean the grammar stopped early, as at the second bracket of "(1))" or
        // the "(" of "2(3)". A result that overflowed to infinity is refused here too.
        if (m_illegal || m_pos != m_tokens.size() || !std::isfinite(value))
            return {0.0, ExpressionError::Illegal};
        if (m_divisionByZero)
            return {0.0, ExpressionError::DivisionByZero};
        // Turns a negative zero, as from 0*(0-1), into plain 0.
        return {value == 0 ? 0.0 : value, ExpressionError::None};
    }

private:
    const Token* peek() const { return m_pos < m_tokens.size() ? &m_tokens[m_pos] : nullptr; }

    bool peekOperator(QChar a, QChar b) const
    {
        const Token* t = peek();
        return t && t->kind == Token::Operator && (t->symbol == a || t->symbol == b);
    }

    // Works left to right: 8-3-2 is (8-3)-2 = 3. The depth counts brackets only, so it passes down
    // unchanged.
    double expression(int depth)
    {
        double value = term(depth);
        while (!m_illegal && peekOperator(u'+', u'-')) {
            const QChar op = m_tokens[m_pos++].symbol;
            const double rhs = term(depth);
            value = op == u'+' ? value + rhs : value - rhs;
        }
        return value;
    }

    double term(int depth)
    {
        double value = factor(depth);
        while (!m_illegal && peekOperator(u'*', u'/')) {
            const QChar op = m_tokens[m_pos++].symbol;
            const double rhs = factor(depth);
            if (op == u'*') {
                value *= rhs;
            } else if (rhs == 0) {
                m_divisionByZero = true;
                value = 0;
            } else {
                value /= rhs;
            }
        }
        return value;
    }

    // Takes no sign, so "2*-3" and "(-3)" are illegal; only a minus at the very start of the text
    // is provided for.
    double factor(int depth)
    {
        const Token* t = peek();
        if (!t)
            return fail();
        if (t->kind == Token::Number) {
            ++m_pos;
            return t->value;
        }
        if (t->kind != Token::Open || depth >= kMaxDepth)
            return fail();
        const QChar closer = closerOf(t->symbol);
        ++m_pos;
        const double value = expression(depth + 1);
        const Token* c = peek();
        // The closer must match its opener in shape: "(1]" is illegal.
        if (m_illegal || !c || c->kind != Token::Close || c->symbol != closer)
            return fail();
        ++m_pos;
        return value;
    }

    double fail()
    {
        // The flag is never cleared. It stops the loops above, and the 0 returned is never
        // reported as a value.
        m_illegal = true;
        return 0;
    }

    const std::vector<Token>& m_tokens;
    size_t m_pos = 0;
    bool m_illegal = false;
    bool m_divisionByZero = false;
};

double evalWithMessages(const QString& text)
{
    const ExpressionResult r = TryEvalExpression(text);
    switch (r.error) {
    case ExpressionError::None: return r.value;
    case ExpressionError::DivisionByZero:
        ui::MsgBox(QStringLiteral("除数为0!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        break;
    case ExpressionError::Illegal:
        ui::MsgBox(QStringLiteral("表达式非法!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        break;
    }
    // A caller cannot tell this 0 from a true result of 0; TryEvalExpression keeps them apart.
    return 0.0;
}

}  // namespace

ExpressionResult TryEvalExpression(const QString& text)
{
    std::vector<Token> tokens;
    if (!tokenize(text, tokens))
        return {0.0, ExpressionError::Illegal};
    // Empty or blank text is no error, though the parser would call it illegal.
    if (tokens.empty())
        return {};
    // A leading minus is read as "0-": the rest keeps its own precedence (-2*3 is 0-2*3).
    if (tokens.front().kind == Token::Operator && tokens.front().symbol == u'-')
        tokens.insert(tokens.begin(), Token{Token::Number, QChar(), 0.0});
    return Parser(tokens).run();
}

double EvalExpression(const QString& text) { return evalWithMessages(text); }

double EvalExpression2(const QString& text) { return evalWithMessages(text); }

}  // namespace modFuction
