/*
 * Runs whole fee sheets through fees::CalcFeeSheet and PreparedFeeSheet and checks the amounts, or
 * the failure with its row and pass. Rows are evaluated top to bottom in six passes, and a row
 * reads the amounts as they stand, so a reference to a later row sees the previous pass. A run
 * that stops partway keeps the amounts it has so far. CalcFeeSheet also rewrites the formulas in
 * the caller's rows, whereas a prepared sheet works on what it read at construction. The last test
 * compares sheet results with the text steps of fees::formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FeeTestSupport.h"
#include "editor/fees/FeeFormula.h"
#include "foundation/modFuction.h"

using namespace feetest;
using fees::FeeFailure;

namespace {

struct AmountCase {
    const char* name;
    std::vector<Row> rows;
    fees::FeeBases bases;
    std::vector<std::pair<int, double>> expect;  // row, amount
};

// Amounts are compared within a few units in the last place, since expected values such as 100 *
// 1.00004 are themselves computed. Rows not listed in expect go unchecked.
void checkAmounts(const std::vector<AmountCase>& cases)
{
    for (const AmountCase& c : cases) {
        const fees::FeeSheetRun r = run(c.rows, c.bases);
        EXPECT_TRUE(r.ok) << c.name << ": " << failureName(r.failure) << " at row " << r.row;
        for (const auto& [row, amount] : c.expect)
            EXPECT_DOUBLE_EQ(r.amounts[row], amount) << c.name << ", row " << row;
    }
}

// Typed amounts are numbered from 1, so slot 0 keeps its default, unlike Letter, where "A" is slot
// 0.
fees::FeeBases typed(std::initializer_list<double> values)
{
    fees::FeeBases b;
    size_t i = 1;
    for (double v : values)
        b.Typed[i++] = v;
    return b;
}

}  // namespace

TEST(CalcFeeSheet, NoRowsGiveSixtyZeros)
{
    std::vector<fees::FeeSheetRow> none;
    const fees::FeeSheetRun r = fees::CalcFeeSheet(letters({5, 6}), none, 0);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.failure, FeeFailure::None);
    for (int i = 0; i <= fees::kMaxFeeRows; ++i)
        EXPECT_EQ(r.amounts[i], 0.0) << i;
}

TEST(CalcFeeSheet, CodeFormulas)
{
    fees::FeeBases b = letters({123.456, 2});
    b.Letter[19] = 7.004;  // "T"
    // Blank rows draw these in order: the first blank takes 12.345, the second 40. A blank with a
    // description of its own still uses up a turn, so the blank after it gets 40, but a "%" row
    // does not, and the blank after that gets 12.35.
    fees::FeeBases withTyped = typed({12.345, 40, 50});
    withTyped.Letter[0] = 9;
    // A letter or typed amount is rounded to two decimals and ignores the rate: "A" with rate 5
    // gives 123.46, and a blank with rate 2 gives 12.35. A description supplies a base from its
    // leading number, and there the rate does apply: 333 * 0.035 = 11.655, rounded to 11.66. A
    // description that reads as 0 counts as having none.
    checkAmounts({
        {"a base letter is rounded, the rate is not applied", {{"A", 5}}, b, {{1, 123.46}}},
        {"lower case", {{"a", 5}}, b, {{1, 123.46}}},
        {"a run of code letters takes its first", {{"AB"}, {"abc"}, {"BC"}}, b, {{1, 123.46}, {2, 123.46}, {3, 2}}},
        {"the last letter", {{"t"}}, b, {{1, 7}}},
        {"percent sign", {{"%", 3}}, b, {{1, 0}}},
        {"blank with a base description", {{" ", 0.03, "1000"}}, b, {{1, 30}}},
        {"empty formula reads as blank", {{"", 0.03, "1000"}}, b, {{1, 30}}},
        {"blank description takes the typed amount, rounded", {{" ", 2, ""}}, withTyped, {{1, 12.35}}},
        {"a row with a description still counts a typed amount",
         {{" ", 0.03, "1000"}, {" ", 1, ""}},
         withTyped,
         {{1, 30}, {2, 40}}},
        {"percent uses no typed amount", {{"%"}, {" "}}, withTyped, {{1, 0}, {2, 12.35}}},
        {"a description of 0 takes the typed amount", {{" ", 1, "0.00元"}}, withTyped, {{1, 12.35}}},
        {"leading blanks of the description", {{" ", 0.1, "  250元"}}, withTyped, {{1, 25}}},
        {"a negative description", {{" ", 1, "-100"}}, withTyped, {{1, -100}}},
        {"blank rate result rounded", {{" ", 0.035, "333"}}, withTyped, {{1, 11.66}}},
    });
}

TEST(CalcFeeSheet, Expressions)
{
    // Rows "A" to "D" give 10, 20, 30 and 40. A number after "*" or "X" is a literal, but one
    // after "/" or inside a bracket is a row: 1+2*3-2/1 is 10 + 20 * 3 - 20 / 10 = 68, while 1*(2)
    // with row 2 at -5 is 100 * -5 = -500.
    const fees::FeeBases b = letters({10, 20, 30, 40});
    // A referenced amount is rounded when it is used, but the stored one is not: 100 at rate
    // 1.00004 stays 100.004, yet 2+1 reads 100.00 + 100 = 200. In the last case row 2 is 10 minus
    // its own previous amount, so the six passes give 10, 0, 10, 0, 10, 0. The formula 4X0.5 in
    // row 4 likewise starts from 0 and stays there.
    checkAmounts({
        {"referenced amounts are rounded first, the result is not",
         {{"A"}, {"B"}, {"1+2", 0.5}},
         letters({100.004, 200}),
         {{1, 100}, {3, 150}}},
        {"an expression's amount keeps its decimals",
         {{"A"}, {"1", 1.00004}, {"2+1"}},
         letters({100}),
         {{2, 100 * 1.00004}, {3, 200}}},
        {"row times literal", {{"A"}, {"B"}, {"C"}, {"3*2"}}, b, {{4, 60}}},
        {"capital X multiplies", {{"A"}, {"B"}, {"C"}, {"3X2"}}, b, {{4, 60}}},
        {"a literal after X keeps its decimals", {{"A"}, {"B"}, {"C"}, {"4X0.5"}}, b, {{4, 0}}},
        {"row divided by row", {{"A"}, {"B"}, {"C"}, {"2/3"}}, b, {{4, 20.0 / 30.0}}},
        {"literal with a leading point", {{"A"}, {"B"}, {"2*.5"}}, b, {{3, 10}}},
        {"precedence; a number after \"*\" is a literal", {{"A"}, {"B"}, {"C"}, {"1+2*3-2/1"}}, b, {{4, 10 + 20 * 3 - 20 / 10}}},
        {"brackets", {{"A"}, {"B"}, {"C"}, {"(1+2)*(3-1)/2"}}, b, {{4, 30 * 20 / 20.0}}},
        {"range", {{"A"}, {"B"}, {"C"}, {"D"}, {"1+...+4"}}, b, {{5, 100}}},
        {"operators around a range's dots are dropped", {{"A"}, {"B"}, {"C"}, {"1-...-3"}}, b, {{4, 60}}},
        {"range in brackets", {{"A"}, {"B"}, {"C"}, {"(1+...+3)*2"}}, b, {{4, 120}}},
        {"two ranges", {{"A"}, {"B"}, {"C"}, {"D"}, {"1+...+2+...+4"}}, b, {{5, 100}}},
        {"a row beyond the count reads 0", {{"A"}, {"1+59"}}, b, {{2, 10}}},
        {"a negative referenced amount after an operator", {{"A"}, {"B"}, {"1-2"}}, letters({100, -5}), {{3, 105}}},
        {"a negative amount at the start", {{"B"}, {"A"}, {"1*2"}}, letters({100, -5}), {{3, -10}}},
        {"a negative amount in brackets", {{"A"}, {"B"}, {"1*(2)"}}, letters({100, -5}), {{3, -500}}},
        {"minus before a bracket negates the bracket", {{"A"}, {"B"}, {"-(1+2)"}}, letters({10, 3}), {{3, -13}}},
        {"minus after an operator before a bracket", {{"A"}, {"B"}, {"1*-(1+2)"}}, letters({10, 3}), {{3, -130}}},
        {"negated bracket then more", {{"A"}, {"B"}, {"-(1-2)*2"}}, letters({10, 3}), {{3, -14}}},
        {"nested negated brackets", {{"A"}, {"B"}, {"-(-(1+2))"}}, letters({10, 3}), {{3, 13}}},
        {"a binary minus before a bracket", {{"A"}, {"B"}, {"1-(1+2)"}}, letters({10, 3}), {{3, -3}}},
        {"minus before a number", {{"A"}, {"B"}, {"-1+2"}}, letters({10, 3}), {{3, -7}}},
        {"a forward reference sees the previous pass", {{"2", 0.5}, {"A"}}, b, {{1, 5}, {2, 10}}},
        {"a row refers to itself: the previous pass, six times", {{"A"}, {"1-2"}}, b, {{2, 0}}},
    });
}

TEST(CalcFeeSheet, SixPassesCarryAChainOfSixForwardReferences)
{
    // Row k refers to row k+1; the seventh is the base. Each pass carries the value one row up.
    const fees::FeeSheetRun r =
        run({{"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"A"}}, letters({10}));
    EXPECT_TRUE(r.ok);
    // Row 7 has its amount in pass 1, row 6 in pass 2 and row 2 in pass 6; row 1 would need a
    // seventh pass.
    EXPECT_EQ(r.amounts[1], 0.0);
    for (int row = 2; row <= 7; ++row)
        EXPECT_EQ(r.amounts[row], 10.0) << row;
}

TEST(CalcFeeSheet, Failures)
{
    // An amount of 10^15 is written with an exponent, whose letter is no allowed character. The
    // character "…" passes that check and fails on syntax instead. 1--2 with row 2 at -5 becomes
    // 10---5 and lacks operands. The row limit is 60 and not the number of rows: 61 fails, while
    // 1+59 in a two-row sheet reads 0 for row 59. A range bound of 40000 fails as an overflow, not
    // as a row out of range.
    const struct {
        const char* name;
        std::vector<Row> rows;
        fees::FeeBases bases;
        FeeFailure failure;
        int row;
        int pass;
    } cases[] = {
        {"Z", {{"A"}, {"Z"}}, {}, FeeFailure::ZFormula, 2, 1},
        {"Z%", {{"Z%"}}, {}, FeeFailure::ZFormula, 1, 1},
        {"z", {{"z"}}, {}, FeeFailure::ZFormula, 1, 1},
        {"row 0", {{"A"}, {"0"}}, {}, FeeFailure::RowOutOfRange, 2, 1},
        {"row 61", {{"61"}}, {}, FeeFailure::RowOutOfRange, 1, 1},
        {"a range past 60", {{"1+...+70"}}, {}, FeeFailure::RowOutOfRange, 1, 1},
        {"a range bound past 16 bits", {{"1+...+40000"}}, {}, FeeFailure::RangeOverflow, 1, 1},
        {"a range without start", {{"...+5"}}, {}, FeeFailure::RangeWithoutStart, 1, 1},
        {"X before a point ends a range", {{"A"}, {"1X.5"}}, {}, FeeFailure::RangeWithoutStart, 2, 1},
        {"a token of 51 characters",
         {{"A"}, {"1*111111111111111111111111111111111111111111111111111"}},
         {},
         FeeFailure::TokenTooLong,
         2,
         1},
        {"two operands left out", {{"A"}, {"B"}, {"1--2"}}, letters({10, -5}), FeeFailure::MissingOperand, 3, 1},
        {"an overflowing rate", {{"A"}, {"1", 1e300}}, letters({1e12}), FeeFailure::Overflow, 2, 1},
        {"a letter not allowed", {{"1+A"}}, {}, FeeFailure::BadCharacters, 1, 1},
        {"lower-case x", {{"A"}, {"1x2"}}, {}, FeeFailure::BadCharacters, 2, 1},
        {"blanks inside", {{"A"}, {"1 + 1"}}, {}, FeeFailure::BadCharacters, 2, 1},
        {"an amount from 10^15 on", {{"A"}, {"1+1"}}, letters({1e15}), FeeFailure::BadCharacters, 2, 1},
        {"unclosed bracket", {{"A"}, {"(1+1"}}, {}, FeeFailure::UnbalancedBrackets, 2, 1},
        {"unopened bracket", {{"A"}, {"1+1)"}}, {}, FeeFailure::UnbalancedBrackets, 2, 1},
        {"trailing operator", {{"A"}, {"1+"}}, {}, FeeFailure::BadSyntax, 2, 1},
        {"leading plus", {{"A"}, {"+1"}}, {}, FeeFailure::BadSyntax, 2, 1},
        {"the ellipsis character", {{"A"}, {"B"}, {"C"}, {"1+…+3"}}, {}, FeeFailure::BadSyntax, 4, 1},
        {"a row after a bracket", {{"A"}, {"(1)1"}}, {}, FeeFailure::BadSyntax, 2, 1},
        {"double X", {{"A"}, {"1XX2"}}, {}, FeeFailure::BadSyntax, 2, 1},
        {"division by zero", {{"A"}, {"B"}, {"1/2"}}, letters({10, 0}), FeeFailure::DivisionByZero, 3, 1},
    };
    for (const auto& c : cases) {
        const fees::FeeSheetRun r = run(c.rows, c.bases);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failure, c.failure) << c.name;
        EXPECT_EQ(r.row, c.row) << c.name;
        EXPECT_EQ(r.pass, c.pass) << c.name;
    }
}

TEST(CalcFeeSheet, WhichFailuresAreReported)
{
    using F = FeeFailure;
    // These failures show a message box; those in the second list stay silent, among them formulas
    // that are merely incomplete. Both lists are written by hand, so a new failure value is
    // untested until it is added to one.
    for (F f : {F::ZFormula, F::RowCount, F::RowOutOfRange, F::TypedAmounts, F::TokenTooLong, F::TooManyBrackets,
                F::RangeWithoutStart, F::RangeOverflow, F::StackFull, F::UncomparableToken, F::MissingOperand,
                F::Overflow})
        EXPECT_TRUE(fees::IsReportedFailure(f)) << failureName(f);
    for (F f : {F::None, F::BadCharacters, F::UnbalancedBrackets, F::BadSyntax, F::DivisionByZero, F::PrecedenceError})
        EXPECT_FALSE(fees::IsReportedFailure(f)) << failureName(f);
}

TEST(CalcFeeSheet, LimitsEndInAReportedFailure)
{
    // Sixteen blank rows that need typed amounts: the sixteenth fails.
    std::vector<Row> blanks(16, Row{" "});
    // Fifteen blank rows can take a typed amount; the slots not given here keep their default. The
    // run stops at row 16, and the amounts before it stay, such as 2 in row 2.
    fees::FeeSheetRun r = run(blanks, typed({1, 2, 3}));
    EXPECT_EQ(r.failure, FeeFailure::TypedAmounts);
    EXPECT_EQ(r.row, 16);
    EXPECT_TRUE(r.reported());
    EXPECT_EQ(r.amounts[2], 2.0);

    // With a base of its own the sixteenth needs none.
    blanks[15] = Row{" ", 1, "7"};
    r = run(blanks);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amounts[16], 7.0);

    // Fifty brackets open at once pass, the fifty-first fails.
    const QString fifty = QString(50, u'(') + u'1' + QString(50, u')');
    const QString fiftyOne = QString(51, u'(') + u'1' + QString(51, u')');
    std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {""}});
    rows[1].Formula = fifty;
    r = fees::CalcFeeSheet(letters({4}), rows, 2);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amounts[2], 4.0);
    rows[1].Formula = fiftyOne;
    r = fees::CalcFeeSheet(letters({4}), rows, 2);
    EXPECT_EQ(r.failure, FeeFailure::TooManyBrackets);

    // The evaluator's stack: "1+(" forty-nine times fits, fifty times is one entry too many.
    auto nested = [](int depth) {
        QString f;
        for (int i = 0; i < depth; ++i)
            f += QStringLiteral("1+(");
        return f + u'1' + QString(depth, u')');
    };
    rows[1].Formula = nested(49);
    r = fees::CalcFeeSheet(letters({4}), rows, 2);
    EXPECT_TRUE(r.ok);
    // Fifty references to row 1, at 4 each, add up to 200.
    EXPECT_EQ(r.amounts[2], 200.0);
    rows[1].Formula = nested(50);
    r = fees::CalcFeeSheet(letters({4}), rows, 2);
    EXPECT_EQ(r.failure, FeeFailure::StackFull);
    EXPECT_EQ(r.amounts[2], 0.0);

    // Tokens of 50 characters pass.
    rows[1].Formula = QStringLiteral("1*") + QString(50, u'1');
    r = fees::CalcFeeSheet(letters({1}), rows, 2);
    EXPECT_TRUE(r.ok);

    // Literal factors that overflow.
    rows[1].Formula = QStringLiteral("1");
    for (int i = 0; i < 7; ++i)
        rows[1].Formula += u'*' + QString(49, u'9');
    // Seven factors near 10^49 times 10^12 come to about 10^355, beyond the range of a double.
    // Each factor has 49 digits, so the token limit of 50 characters does not trigger first, and
    // 10^12 is still written without an exponent.
    r = fees::CalcFeeSheet(letters({1e12}), rows, 2);
    EXPECT_EQ(r.failure, FeeFailure::Overflow);
    EXPECT_TRUE(r.reported());
}

TEST(CalcFeeSheet, RowCountsBeyondTheSheetAreRefused)
{
    std::vector<fees::FeeSheetRow> rows = makeRows(std::vector<Row>(61, Row{"A  "}));
    // A bad count is refused before any row is touched: no row is named, no amount is computed and
    // the trailing blanks stay in the formulas.
    for (int count : {61, -1}) {
        const fees::FeeSheetRun r = fees::CalcFeeSheet(letters({1}), rows, count);
        EXPECT_FALSE(r.ok) << count;
        EXPECT_EQ(r.failure, FeeFailure::RowCount) << count;
        EXPECT_TRUE(r.reported());
        EXPECT_EQ(r.row, 0);
        EXPECT_EQ(r.amounts[1], 0.0);
    }
    // More rows counted than handed.
    std::vector<fees::FeeSheetRow> two = makeRows({{"A"}, {"A"}});
    EXPECT_EQ(fees::CalcFeeSheet(letters({1}), two, 3).failure, FeeFailure::RowCount);
    EXPECT_EQ(rows[0].Formula, QStringLiteral("A  "));  // nothing trimmed
    // Sixty rows are a sheet.
    const fees::FeeSheetRun r = fees::CalcFeeSheet(letters({1}), rows, 60);
    // The vector still holds 61 rows; a count below its size is allowed.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amounts[60], 1.0);
}

TEST(CalcFeeSheet, AStoppedRunKeepsThePassAmounts)
{
    // Pass 1: row 2 = 10/(10-0) = 1, row 3 = 10. Pass 2: row 2 divides by 10-10.
    fees::FeeSheetRun r = run({{"A"}, {"1/(1-3)"}, {"1"}}, letters({10}));
    EXPECT_EQ(r.failure, FeeFailure::DivisionByZero);
    EXPECT_FALSE(r.reported());
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.pass, 2);
    EXPECT_EQ(r.amounts[1], 10.0);  // this pass
    EXPECT_EQ(r.amounts[2], 0.0);   // its evaluation failed
    EXPECT_EQ(r.amounts[3], 10.0);  // the previous pass

    // A row that fails a check before its evaluation keeps its previous amount: in pass 2 row 3
    // holds 10^15, which substitution writes with an exponent.
    r = run({{"A"}, {"3+1"}, {"1+1"}}, letters({5e14}));
    EXPECT_EQ(r.failure, FeeFailure::BadCharacters);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.pass, 2);
    // Pass 1 gave row 2 the amount 0 + 5e14, because row 3 was still 0, and then row 3 the amount
    // 5e14 + 5e14. Unlike the division above, the failure in pass 2 does not reset row 2.
    EXPECT_EQ(r.amounts[2], 5e14);
    EXPECT_EQ(r.amounts[3], 1e15);
}

TEST(CalcFeeSheet, FormulasAreTrimmedInTheCallersRows)
{
    std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {"1*2   "}, {""}, {"   "}});
    rows[1].Formula += QChar(0);
    const fees::FeeSheetRun r = fees::CalcFeeSheet(letters({3}), rows, 4);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(rows[0].Formula, QStringLiteral("A"));
    EXPECT_EQ(rows[1].Formula, QStringLiteral("1*2"));
    // An empty formula and one of blanks both end as a single blank, the code for a row based on
    // its description or on a typed amount.
    EXPECT_EQ(rows[2].Formula, QStringLiteral(" "));
    EXPECT_EQ(rows[3].Formula, QStringLiteral(" "));
    EXPECT_EQ(r.amounts[2], 6.0);

    // The rewritten formulas stay rewritten after a failure.
    rows = makeRows({{"Z "}, {"A  "}});
    // The formulas are trimmed before the first row is evaluated, so row 2 is rewritten although
    // row 1 stops the run.
    EXPECT_EQ(fees::CalcFeeSheet({}, rows, 2).failure, FeeFailure::ZFormula);
    EXPECT_EQ(rows[1].Formula, QStringLiteral("A"));
}

TEST(PreparedFeeSheet, EvaluatesOneSheetWithManyBases)
{
    // A unit-price template: management fee on labour, profit on labour, their sum.
    std::vector<fees::FeeSheetRow> rows = makeRows({{"R"}, {"1", 0.35}, {"1", 0.2}, {"2+3"}, {" ", 1, ""}});
    const fees::PreparedFeeSheet sheet(rows, int(rows.size()));
    EXPECT_EQ(sheet.count(), 5);
    for (double labour : {0.0, 100.0, 33.333, -12.5, 1e9}) {
        fees::FeeBases b;
        b.Letter[17] = labour;  // "R"
        b.Typed[1] = labour / 3;
        const fees::FeeSheetRun prepared = sheet.evaluate(b);
        // CalcFeeSheet trims the formulas it is given, so it gets a copy.
        std::vector<fees::FeeSheetRow> copy = rows;
        const fees::FeeSheetRun once = fees::CalcFeeSheet(b, copy, int(copy.size()));
        EXPECT_TRUE(prepared.ok);
        // The comparison is exact: both ways must arrive at the same doubles, not just come close.
        EXPECT_EQ(prepared.amounts.Amount, once.amounts.Amount) << labour;
        if (labour == 100.0) {
            EXPECT_DOUBLE_EQ(prepared.amounts[2], 35);
            EXPECT_DOUBLE_EQ(prepared.amounts[3], 20);
            EXPECT_DOUBLE_EQ(prepared.amounts[4], 55);
            EXPECT_DOUBLE_EQ(prepared.amounts[5], 33.33);
        }
    }
}

TEST(PreparedFeeSheet, KeepsWhatItRead)
{
    std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {"1", 0.5}});
    const fees::PreparedFeeSheet sheet(rows, 2);
    // The sheet was built from "1" at rate 0.5, so these changes have no effect on it: 10 * 0.5 =
    // 5.
    rows[1].Formula = QStringLiteral("Z");
    rows[1].Rate = 2;
    const fees::FeeSheetRun r = sheet.evaluate(letters({10}));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.amounts[2], 5.0);
    EXPECT_EQ(rows[1].Formula, QStringLiteral("Z"));

    // Three rows are counted but two handed over. The constructor accepts this and evaluate
    // reports it, ahead of the Z now in row 2.
    const fees::PreparedFeeSheet refused(rows, 3);
    EXPECT_EQ(refused.evaluate({}).failure, FeeFailure::RowCount);
    EXPECT_TRUE(fees::PreparedFeeSheet().evaluate({}).ok);
}

// The prepared sheet reads most expressions as tokens once; every expression must come out as
// the engine's text steps compute it: range expansion, substitution, "X" to "*", the three checks
// and the evaluator.
TEST(PreparedFeeSheet, TokensAgreeWithTheTextSteps)
{
    using namespace fees::formula;
    // The values cover negative, zero and fractional operands. 1e14 stays below 10^15, so
    // substitution writes it without an exponent.
    const fees::FeeBases bases = letters({100, -5, 0, 2.5, 1e14});
    fees::FeeAmounts amounts;
    // These must equal what rows 1 to 5 compute from "A" to "E": the letter rounded to two
    // decimals, moved from slot i to row i + 1.
    for (int i = 0; i < 5; ++i)
        amounts[i + 1] = modFuction::Round2(bases.Letter[size_t(i)]);

    const char* formulas[] = {
        "1+2", "1-2", "1--2", "1---2", "2-1", "2*3", "2*-3", "-2*4", "-(1+2)", "-(2)", "(2)", "(1)2", "(2)1",
        "1(2)", "2X4", "2XX4", "2X.5", "2*.5", "1/3", "1/(3)", "4/2", "1+...+5", "5+...+1", "1-...-4*2",
        "(1+...+3)*2", "1+2*4-5/1", "((1+2)*(4-2))/4", "1.9+2.1", "7+1", "1+A", "1+", "+1", "(1+2", "1+2)", "()",
        "1..2", "..1", "1+...+3+...+5", "-1", "--1", "-(-(1-2))", "2*-(4+1)", "5+5", "5*5",
        "5+5+5+5+5+5+5+5+5+5+5", "1*99999999999999999", "1+…+3", "1 + 2", "1+2#", "(.5+1)", "1*(.5)",
        "2*(4)-(-1)", "(((2)))*-1", "2/-4", "-2/-(4)", "1*2X3*4", "4X2X1",
    };
    for (const char* f : formulas) {
        const QString formula = QString::fromUtf8(f);
        // The formula under test goes into row 6 with rate 1.5. None of the formulas refers to row
        // 6, so each pass gives it the same result, and one run of the text steps is enough to
        // compare.
        std::vector<fees::FeeSheetRow> rows = makeRows({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"", 1.5}});
        rows[5].Formula = formula;
        const fees::FeeSheetRun r = fees::CalcFeeSheet(bases, rows, 6);

        // The text steps on the same amounts.
        FeeFailure failure = FeeFailure::None;
        double value = 0;
        const TextResult expanded = ExpandRowRanges(formula);
        TextResult substituted;
        if (expanded.failure != FeeFailure::None) {
            failure = expanded.failure;
        } else if (substituted = SubstituteRowValues(expanded.text, amounts); substituted.failure != FeeFailure::None) {
            failure = substituted.failure;
        } else {
            QString text = substituted.text;
            text.replace(u'X', u'*');
            const CheckResult brackets = CheckParentheses(text);
            const CheckResult syntax = CheckFormulaSyntax(text);
            // The order of these tests fixes which failure wins when several apply: characters,
            // then brackets, then syntax. A check that fails without naming a failure of its own
            // stands for the general one, such as UnbalancedBrackets.
            if (!CheckFormulaChars(text, kExpressionCharacters))
                failure = FeeFailure::BadCharacters;
            else if (!brackets.ok)
                failure = brackets.failure != FeeFailure::None ? brackets.failure : FeeFailure::UnbalancedBrackets;
            else if (!syntax.ok)
                failure = syntax.failure != FeeFailure::None ? syntax.failure : FeeFailure::BadSyntax;
            else {
                const EvalResult e = EvalFeeFormula(text);
                failure = e.failure;
                value = e.value * 1.5;
            }
        }
        EXPECT_EQ(r.failure, failure) << f;
        if (failure == FeeFailure::None)
            EXPECT_EQ(r.amounts[6], value) << f;
        else
            EXPECT_EQ(r.row, 6) << f;
    }
}
