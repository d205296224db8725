/*
 * Pins the steps that turn a fee base into a number: splitting it into tokens, writing out row
 * ranges, putting row amounts in place of row numbers, checking the text and evaluating it. For
 * example 1+...+3 expands to 1+2+3, each number is then replaced by that row's amount, and the
 * evaluator works out the sum. Most cases sit in tables run by one loop, which prints the formula
 * when a check fails. Problems come back as a FeeFailure in the result, so the tests compare
 * values and expect no exceptions.
 */
#include <gtest/gtest.h>

#include "FeeTestSupport.h"
#include "editor/fees/FeeFormula.h"

using namespace fees::formula;
using fees::FeeFailure;

TEST(NextFormulaToken, Kinds)
{
    // A point followed by another point ends the token with kind Dot, so 1..5 splits into "1." and
    // ".5", while 1.2.3 stays one Number. The result is false for a character the tokenizer does
    // not know, but true with an empty token at the end of the text.
    const struct {
        const char* text;
        qsizetype start;
        const char* token;
        TokenKind kind;
        qsizetype next;
        bool result;
    } cases[] = {
        {"12.5+1", 0, "12.5", TokenKind::Number, 4, true},
        {"1.2.3", 0, "1.2.3", TokenKind::Number, 5, true},
        {".5*2", 0, ".5", TokenKind::Number, 2, true},
        {"5.", 0, "5.", TokenKind::Number, 2, true},
        {"...", 0, ".", TokenKind::Dot, 1, true},
        {"...", 2, ".", TokenKind::Dot, 3, true},
        {"1..5", 0, "1.", TokenKind::Dot, 2, true},
        {"1..5", 2, ".5", TokenKind::Number, 4, true},
        {"+1", 0, "+", TokenKind::Operator, 1, true},
        {"--", 0, "-", TokenKind::Operator, 1, true},
        {"*/", 1, "/", TokenKind::Operator, 2, true},
        {"abcX2", 0, "abcX", TokenKind::Letters, 4, true},
        {"X2", 0, "X", TokenKind::Letters, 1, true},
        {"A1", 0, "A", TokenKind::Letters, 1, true},
        {"((", 0, "(", TokenKind::OpenBracket, 1, true},
        {"(1", 0, "(", TokenKind::OpenBracket, 1, true},
        {"(A", 0, "(", TokenKind::OpenBracket, 1, true},
        {")+", 0, ")", TokenKind::CloseBracket, 1, true},
        {"(.5", 0, "(", TokenKind::Dot, 1, true},  // cut short by a point
        {"A.5", 0, "A", TokenKind::Dot, 1, true},
        {"#1", 0, "#", TokenKind::Other, 1, false},
        {" 1", 0, " ", TokenKind::Other, 1, false},
        {"1+…", 2, "…", TokenKind::Other, 3, false},
        {"1+", 2, "", TokenKind::Other, 2, true},
        {"", 0, "", TokenKind::Other, 0, true},
    };
    for (const auto& c : cases) {
        // Start and next count QString characters, not UTF-8 bytes: the … at position 2 ends at 3
        // although it takes three bytes in the source text.
        const QString text = QString::fromUtf8(c.text);
        const FormulaToken t = NextFormulaToken(text, c.start);
        EXPECT_EQ(t.text.toString(), QString::fromUtf8(c.token)) << c.text << " @" << c.start;
        EXPECT_EQ(int(t.kind), int(c.kind)) << c.text << " @" << c.start;
        EXPECT_EQ(t.next, c.next) << c.text << " @" << c.start;
        EXPECT_EQ(t.result, c.result) << c.text << " @" << c.start;
        EXPECT_EQ(t.failure, FeeFailure::None) << c.text;
    }
}

TEST(NextFormulaToken, FiftyCharactersAtMost)
{
    // Fifty characters pass and the fifty-first fails, for digits and letters alike.
    EXPECT_EQ(NextFormulaToken(QString(50, u'7'), 0).failure, FeeFailure::None);
    EXPECT_EQ(NextFormulaToken(QString(51, u'7'), 0).failure, FeeFailure::TokenTooLong);
    EXPECT_EQ(NextFormulaToken(QString(51, u'a'), 0).failure, FeeFailure::TokenTooLong);
    EXPECT_EQ(NextFormulaToken(QString(51, u'a'), 0, 0).text.size(), 51);  // no limit
}

TEST(TokenValue, DigitsUpToASecondPoint)
{
    EXPECT_EQ(TokenValue(u"12.5"), 12.5);
    // The tokenizer lets 1.2.3 through as one number, so the value has to be settled here: reading
    // stops at the second point and gives 1.2.
    EXPECT_EQ(TokenValue(u"1.2.3"), 1.2);
    EXPECT_EQ(TokenValue(u".5"), 0.5);
    EXPECT_EQ(TokenValue(u"5."), 5.0);
    EXPECT_EQ(TokenValue(u"007"), 7.0);
    EXPECT_EQ(TokenValue(u""), 0.0);
}

TEST(ExpandRowRanges, Ranges)
{
    // A range runs from the number before the dots to the number after them, and its end can start
    // the next one: 1+...+3+...+5 gives 1 to 3, then 4 and 5. The operators round the dots become
    // plus signs, so 1-...-3 is 1+2+3. An end below the start leaves just the start, as in
    // 5+...+3.
    const struct {
        const char* formula;
        const char* expanded;
    } cases[] = {
        {"3+...+6", "3+4+5+6"},
        {"1+...+3+...+5", "1+2+3+4+5"},
        {"(1+...+3)*2", "(1+2+3)*2"},
        {"5+...+3", "5"},
        {"1-...-3", "1+2+3"},
        {"1*...+3", "1+2+3"},
        {"1+..+2.5", "1+2"},  // a range end rounds halves to even
        {"1+...+3.5", "1+2+3+4"},
        {"2*3+...+5", "2*3+4+5"},  // a literal still starts the range
        {"1+2", "1+2"},
        {"A+B", "A+B"},
        {"1+...", "1+"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const TextResult r = ExpandRowRanges(QString::fromUtf8(c.formula));
        EXPECT_EQ(r.failure, FeeFailure::None) << c.formula;
        EXPECT_EQ(r.text, QString::fromUtf8(c.expanded)) << c.formula;
    }
    // A long range stops at 61, which no sheet has.
    const TextResult r = ExpandRowRanges(u"59+...+100");
    EXPECT_EQ(r.text, QStringLiteral("59+60+61"));

    // A range needs a number and then an operator before the dots, so 1...5 has no start. Row
    // numbers stop at 32767, the top of a signed 16-bit integer, and 40000 is refused as a start
    // even though the end is only 3.
    const struct {
        const char* formula;
        FeeFailure failure;
    } failures[] = {
        {"...+5", FeeFailure::RangeWithoutStart},
        {"1...5", FeeFailure::RangeWithoutStart},
        {"1+...+32768", FeeFailure::RangeOverflow},
        {"40000+...+3", FeeFailure::RangeOverflow},
        {"1+...+32767", FeeFailure::None},
    };
    for (const auto& c : failures)
        EXPECT_EQ(ExpandRowRanges(QString::fromUtf8(c.formula)).failure, c.failure) << c.formula;
}

TEST(SubstituteRowValues, RowsAndLiterals)
{
    fees::FeeAmounts a;
    // The third decimal is dropped on the way into the text, so row 1 appears as 100.
    a[1] = 100.004;
    // A negative amount goes in without brackets, so 1+2 becomes 100+-5, and the syntax check and
    // evaluator must accept a minus after another operator.
    a[2] = -5;
    a[3] = 0.5;
    a[4] = 1234.5;
    a[60] = 7;
    // A number after *, or after a capital X, is a factor and stays as typed: 3*2 takes row 3 but
    // keeps the 2. Row 59 is never set here and reads as 0.
    const struct {
        const char* formula;
        const char* text;
    } cases[] = {
        {"1+2", "100+-5"},
        {"3*2", "0.5*2"},
        {"3X2", "0.5X2"},
        {"4x2", "1234.5x-5"},  // only a capital X makes a literal
        {"2*.5", "-5*.5"},
        {"(1)", "(100)"},
        {"1.9", "100"},  // the integer part names the row
        {"59+60", "0+7"},
        {"4-(2)", "1234.5-(-5)"},
    };
    for (const auto& c : cases) {
        const TextResult r = SubstituteRowValues(QString::fromUtf8(c.formula), a);
        EXPECT_EQ(r.failure, FeeFailure::None) << c.formula;
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.formula;
    }
    // Rows run from 1 to 60. In 1+0.5 the integer part is 0, which is no row, so a decimal cannot
    // be added as a literal.
    for (const char* f : {"0", "61", "1+0.5", "1+999999"})
        EXPECT_EQ(SubstituteRowValues(QString::fromUtf8(f), a).failure, FeeFailure::RowOutOfRange) << f;
}

TEST(AmountText, PlainDecimalUpToFifteenDigits)
{
    EXPECT_EQ(AmountText(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(AmountText(-12), QStringLiteral("-12"));
    EXPECT_EQ(AmountText(0), QStringLiteral("0"));
    EXPECT_EQ(AmountText(0.01), QStringLiteral("0.01"));
    EXPECT_EQ(AmountText(999999999999.99), QStringLiteral("999999999999.99"));
    // From here on the text has an exponent, whose letter e the character check refuses, as it
    // does for 1e+15.
    EXPECT_TRUE(AmountText(1e15).contains(u'e'));
}

TEST(FormulaChecks, Characters)
{
    EXPECT_TRUE(CheckFormulaChars(u"", kExpressionCharacters));
    EXPECT_TRUE(CheckFormulaChars(u"(1+2.5)*3/4-5", kExpressionCharacters));
    EXPECT_TRUE(CheckFormulaChars(u"1+…+3", kExpressionCharacters));
    // Blanks are refused here although CheckFormulaSyntax accepts 1 + 2, and … is allowed here
    // although the syntax check rejects 1+…+3. Neither check replaces the other.
    EXPECT_FALSE(CheckFormulaChars(u"1 + 2", kExpressionCharacters));
    EXPECT_FALSE(CheckFormulaChars(u"1X2", kExpressionCharacters));
    EXPECT_FALSE(CheckFormulaChars(u"1e+15", kExpressionCharacters));
    EXPECT_TRUE(CheckFormulaChars(u"aB", u"AbC"));  // ignoring case
}

TEST(FormulaChecks, Brackets)
{
    const struct {
        const char* formula;
        bool ok;
    } cases[] = {
        {"", true}, {"(1)", true}, {"((1)+(2))", true}, {"(1+2", false}, {"1+2)", false}, {")(", false}, {"(()", false},
    };
    for (const auto& c : cases) {
        // Plain imbalance gives ok false with no failure code. Order counts as well as number, so
        // )( is refused although it has one of each.
        const CheckResult r = CheckParentheses(QString::fromUtf8(c.formula));
        EXPECT_EQ(r.ok, c.ok) << c.formula;
        EXPECT_EQ(r.failure, FeeFailure::None) << c.formula;
    }
    EXPECT_TRUE(CheckParentheses(QString(50, u'(') + QString(50, u')')).ok);
    // Nesting past 50 is the one case here that also sets a failure code, even though the brackets
    // balance.
    const CheckResult deep = CheckParentheses(QString(51, u'(') + QString(51, u')'));
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.failure, FeeFailure::TooManyBrackets);
    // Fifty-one brackets in turn are never more than one open at once.
    QString inTurn;
    for (int i = 0; i < 51; ++i)
        inTurn += QStringLiteral("(1)+");
    EXPECT_EQ(CheckParentheses(inTurn).failure, FeeFailure::None);
}

TEST(FormulaChecks, Syntax)
{
    // A minus may lead a formula or a bracket, a plus may not: -1 and (-1) pass, +1 and (+1) fail.
    // A number and a bracket need an operator between them, so (1)2 and 1(2) fail.
    const struct {
        const char* formula;
        bool ok;
    } cases[] = {
        {"1", true},        {"1+2", true},    {"-1", true},       {"1--2", true},      {"(1)", true},
        {"-(1)", true},     {"(-1)", true},   {"((1))*2", true},  {"1 + 2", true},     {".5", true},
        {"1+", false},      {"+1", false},    {"", false},        {"()", false},       {"1(", false},
        {"(1)2", false},    {"1(2)", false},  {")1", false},      {"1+…+3", false},    {"1#", false},
        {"*1", false},      {"1*/2", false},  {"(", false},       {"(+1)", false},     {"1-", false},
        {"(1)-2", true},    {"…", false},     {"..", true},        // a dot allows anything after it
    };
    for (const auto& c : cases) {
        const CheckResult r = CheckFormulaSyntax(QString::fromUtf8(c.formula));
        EXPECT_EQ(r.ok, c.ok) << c.formula;
    }
}

TEST(EvalFeeFormula, Values)
{
    // Equal operators work from the left, so 8-3-2 is 3 and 8/2/2 is 2. A minus before a bracket
    // negates the whole group: 2*-(1+2) is 2 times -3, or -6.
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"1+2*3", 7},       {"(1+2)*3", 9},     {"8-3-2", 3},      {"8/2/2", 2},         {"2+3*4-6/2", 11},
        {"-2*3", -6},       {"2*-3", -6},       {"1--2", 3},       {"-2+5", 3},          {"(-2)*3", -6},
        {"-(1+2)", -3},     {"-(1-2)*3", 3},    {"2*-(1+2)", -6},  {"(-(2))", -2},       {"-(-(1+2))", 3},
        {"2-(3-4)", 3},     {"10/4", 2.5},      {".5*4", 2},       {"1.2.3+1", 2.2},     {"((((5))))", 5},
        {"2*3--5", 11},     {"2*3---5", 11},    {"1-(-2)", 3},     {"6/-(1+2)", -2},     {"-(2)*-(3)", 6},
    };
    for (const auto& c : cases) {
        const EvalResult r = EvalFeeFormula(QString::fromUtf8(c.formula));
        EXPECT_TRUE(r.ok) << c.formula;
        // Sums such as 1.2+1 are not exact in binary, so values are compared within a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.formula;
    }
}

TEST(EvalFeeFormula, Failures)
{
    const struct {
        const char* formula;
        FeeFailure failure;
    } cases[] = {
        {"1/0", FeeFailure::DivisionByZero},
        {"1/(2-2)", FeeFailure::DivisionByZero},
        {")1", FeeFailure::PrecedenceError},
        {"(1", FeeFailure::PrecedenceError},
        {"1A", FeeFailure::UncomparableToken},
        {"1---2", FeeFailure::MissingOperand},
        {"+1", FeeFailure::MissingOperand},
    };
    for (const auto& c : cases) {
        const EvalResult r = EvalFeeFormula(QString::fromUtf8(c.formula));
        EXPECT_FALSE(r.ok) << c.formula;
        // A failed evaluation gives 0, which is also a proper result, so callers must look at ok
        // before using the value.
        EXPECT_EQ(r.value, 0.0) << c.formula;
        EXPECT_EQ(r.failure, c.failure) << c.formula;
    }
    // A hundred operands waiting is the most the stack holds.
    QString deep;
    // Each "1+(" leaves its 1 waiting, since the bracket holds back the addition. After a hundred
    // of them the innermost 1 is operand 101 and does not fit.
    for (int i = 0; i < 100; ++i)
        deep += QStringLiteral("1+(");
    EXPECT_EQ(EvalFeeFormula(deep + u'1' + QString(100, u')')).failure, FeeFailure::StackFull);
}

TEST(CompareOperators, Table)
{
    // The same order serves rows and columns, so a change here means changing the table too. With
    // + on top an incoming * is pushed, which is why 1+2*3 gives 7; an incoming - makes the +
    // reduce first.
    const QString ops = QStringLiteral("#()*/+-");
    // Rows: the operator on top; columns: the incoming one. < push, = match, > reduce, e error.
    const char* table[] = {
        "=<e<<<<",  // #
        "e<=<<<<",  // (
        ">e>>>>>",  // )
        "><>>>>>",  // *
        "><>>>>>",  // /
        "><><<>>",  // +
        "><><<>>",  // -
    };
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            Precedence expected = Precedence::Error;
            switch (table[r][c]) {
            case '<': expected = Precedence::Push; break;
            case '=': expected = Precedence::Match; break;
            case '>': expected = Precedence::Reduce; break;
            default: break;
            }
            EXPECT_EQ(CompareOperators(ops.at(r), ops.at(c)), expected) << r << "," << c;
        }
    }
    // The numbers behind the enum are pinned as well: -5 pushes, 0 matches, 5 reduces, and a
    // character that is no operator gives -10.
    EXPECT_EQ(int(CompareOperators(u'+', u'A')), -10);
    EXPECT_EQ(int(CompareOperators(u'*', u'+')), 5);
    EXPECT_EQ(int(CompareOperators(u'+', u'*')), -5);
    EXPECT_EQ(int(CompareOperators(u'(', u')')), 0);
}
