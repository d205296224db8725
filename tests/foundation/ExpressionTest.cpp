/*
 * Checks the arithmetic evaluator at two levels: the Try form, which returns a value with an error
 * kind, and the two forms that report an error in a message box and give 0. The cases fix the
 * accepted grammar, the split between illegal text and division by zero, and the limits on nesting
 * and size. The message boxes are caught by a recording responder, so their text, caption and icon
 * can be compared.
 */
#include <gtest/gtest.h>

#include "foundation/modFuction.h"
#include "platform/ui/RecordingResponder.h"

using namespace modFuction;

TEST(TryEvalExpression, Values)
{
    // Operators of equal rank work from left to right: 8-3-2 is 5-2 = 3 and 8/2/2 is 4/2 = 2. A
    // leading minus acts on the first term only, so -2+3 is 1. An empty or blank text is a valid
    // 0, not an error.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"[(1+2)*3-1]/4", 2},
        {"{[(1+2)*3]+1}*2", 20},
        {"{[(1.5+0.5)*(3-1)]/[2*(1+1)]}", 1},
        {"([1+2])*{2}", 6},  // any nesting order is read
        {"10/4", 2.5},
        {"2*3/4", 1.5},
        {"8-3-2", 3},
        {"8/2/2", 2},
        {"2+3*4-6/2", 11},
        {" 1 +\t2 ", 3},
        {"1 2", 12},  // blanks are ignored everywhere
        {"1.5*2", 3},
        {".5+.5", 1},
        {"3.+1", 4},
        {"007", 7},
        {"-2*3", -6},  // 0-2*3
        {"-2+3", 1},
        {"-(2+3)", -5},
        {"-{1+[2*(3-1)]}", -5},
        {"((((1))))", 1},
        {"0", 0},
        {"", 0},
        {"   ", 0},
    };
    for (const auto& c : cases) {
        const ExpressionResult r = TryEvalExpression(QString::fromUtf8(c.text));
        EXPECT_TRUE(r.ok()) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

TEST(TryEvalExpression, IllegalTexts)
{
    // A minus sign is accepted only at the very start, so "(-2)" and "2*-3" fail, and a bracket
    // next to a number does not imply multiplication. "1/0+" and "1/0)" must report the bad
    // syntax, not the division by zero they also contain.
    const char* texts[] = {
        "2*-3", "(-2)", "1+", "+1", "1++2", "2(3)", "(1+2)3", "(1+2", "1+2)", "(1+2]", "[1+2)",
        "{1+2]", "()", "[]", "1..2", "1.2.3", ".", "3m", "abc", "1e3", "１+2", "1,5", "2^3", "--2",
        "*2", "2/", "1/0+", "1/0)", "1÷2", "（1+2）",
    };
    for (const char* t : texts) {
        const ExpressionResult r = TryEvalExpression(QString::fromUtf8(t));
        EXPECT_EQ(r.error, ExpressionError::Illegal) << t;
        EXPECT_EQ(r.value, 0.0) << t;
    }
}

TEST(TryEvalExpression, DivisionByZero)
{
    // The divisor may be zero only after evaluation, as in 1/(2-2), and the error must also
    // surface from inside nested brackets.
    for (const char* t : {"1/0", "1/(2-2)", "0/0", "5/[0*3]", "1/0.0", "3+{4/(1-1)}*2", "-1/0"}) {
        const ExpressionResult r = TryEvalExpression(QString::fromUtf8(t));
        EXPECT_EQ(r.error, ExpressionError::DivisionByZero) << t;
        EXPECT_EQ(r.value, 0.0) << t;
    }
}

TEST(TryEvalExpression, DeepNestingIsRefusedNotACrash)
{
    const int ok = 150;
    EXPECT_TRUE(TryEvalExpression(QString(ok, u'(') + u'1' + QString(ok, u')')).ok());
    // A parser that recursed for each bracket without a limit would exhaust the stack at this
    // depth.
    const int deep = 100000;
    EXPECT_EQ(TryEvalExpression(QString(deep, u'(') + u'1' + QString(deep, u')')).error, ExpressionError::Illegal);
}

TEST(TryEvalExpression, OverflowIsIllegal)
{
    EXPECT_EQ(TryEvalExpression(QString(400, u'9')).error, ExpressionError::Illegal);
    // Each factor, about 1e200, fits a double, but the product, about 1e400, exceeds the maximum
    // of about 1.8e308. Results therefore need the check as well as single numbers.
    EXPECT_EQ(TryEvalExpression(QString(200, u'9') + u'*' + QString(200, u'9')).error, ExpressionError::Illegal);
}

TEST(EvalExpression, ShowsTheMessagesAndGivesZero)
{
    // Both functions must behave alike. The responder is created anew in each pass, so the box
    // counts start from zero.
    for (auto eval : {&EvalExpression, &EvalExpression2}) {
        ui::RecordingResponder boxes;
        EXPECT_DOUBLE_EQ(eval(QStringLiteral("{[(1+2)*3]+1}*2")), 20.0);
        EXPECT_TRUE(boxes.requests().isEmpty());

        EXPECT_EQ(eval(QStringLiteral("1/(2-2)")), 0.0);
        // This check is fatal because at(0) on an empty list would be out of range.
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests().at(0).text, QStringLiteral("除数为0!"));
        EXPECT_EQ(boxes.requests().at(0).caption, QStringLiteral("墨凡套价"));
        EXPECT_EQ(boxes.requests().at(0).icon, ui::Icon::Warning);

        EXPECT_EQ(eval(QStringLiteral("3m")), 0.0);
        ASSERT_EQ(boxes.requests().size(), 2);
        EXPECT_EQ(boxes.requests().at(1).text, QStringLiteral("表达式非法!"));
        EXPECT_EQ(boxes.requests().at(1).caption, QStringLiteral("墨凡套价"));
        EXPECT_EQ(boxes.requests().at(1).icon, ui::Icon::Warning);

        EXPECT_EQ(eval(QString()), 0.0);
        // The count stays at 2: an empty text gives 0 without a message.
        EXPECT_EQ(boxes.requests().size(), 2);
    }
}
