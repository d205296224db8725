/*
 * Lets a test write a fee sheet as a short list of formulas and calculate it in one call. run
 * turns the list into FeeSheetRow records through makeRows and passes them to CalcFeeSheet with
 * bases that letters can supply. The failure names make a failed comparison readable in the test
 * output.
 */
#pragma once
#include <QString>
#include <initializer_list>
#include <vector>

#include "editor/fees/FeeSheet.h"

namespace feetest {

// One row of a test sheet: its formula, rate and base description.
struct Row {
    // Just the formula has to be given: {"A"} is a row with rate 1 and an empty description.
    const char* formula;
    double rate = 1;
    const char* text = "";
};

// Seq counts from 1, so the row at index 0 is number 1, the number formulas refer to.
inline std::vector<fees::FeeSheetRow> makeRows(const std::vector<Row>& rows)
{
    std::vector<fees::FeeSheetRow> out;
    qint16 seq = 0;
    for (const Row& r : rows) {
        fees::FeeSheetRow row;
        row.Seq = ++seq;
        row.Rate = r.rate;
        row.Text = QString::fromUtf8(r.text);
        row.Formula = QString::fromUtf8(r.formula);
        out.push_back(row);
    }
    return out;
}

// Bases "A", "B", ... in order.
inline fees::FeeBases letters(std::initializer_list<double> values)
{
    // Filled by position: {100, 50} puts 100 in Letter[0] for A and 50 in Letter[1] for B. The
    // list must not be longer than Letter.
    fees::FeeBases b;
    size_t i = 0;
    for (double v : values)
        b.Letter[i++] = v;
    return b;
}

inline fees::FeeSheetRun run(const std::vector<Row>& rows, const fees::FeeBases& bases = {})
{
    std::vector<fees::FeeSheetRow> r = makeRows(rows);
    return fees::CalcFeeSheet(bases, r, int(r.size()));
}

inline const char* failureName(fees::FeeFailure f)
{
    using F = fees::FeeFailure;
    // Without a default label, compilers that check enum switches can point out a new enumerator
    // that has no name here. The "?" below answers values outside the enum.
    switch (f) {
    case F::None: return "None";
    case F::ZFormula: return "ZFormula";
    case F::RowCount: return "RowCount";
    case F::RowOutOfRange: return "RowOutOfRange";
    case F::TypedAmounts: return "TypedAmounts";
    case F::TokenTooLong: return "TokenTooLong";
    case F::TooManyBrackets: return "TooManyBrackets";
    case F::RangeWithoutStart: return "RangeWithoutStart";
    case F::RangeOverflow: return "RangeOverflow";
    case F::StackFull: return "StackFull";
    case F::UncomparableToken: return "UncomparableToken";
    case F::MissingOperand: return "MissingOperand";
    case F::Overflow: return "Overflow";
    case F::BadCharacters: return "BadCharacters";
    case F::UnbalancedBrackets: return "UnbalancedBrackets";
    case F::BadSyntax: return "BadSyntax";
    case F::DivisionByZero: return "DivisionByZero";
    case F::PrecedenceError: return "PrecedenceError";
    }
    return "?";
}

}  // namespace feetest

namespace fees {
// Has to stand in the enum's own namespace: GoogleTest finds PrintTo by argument-dependent lookup.
inline void PrintTo(FeeFailure f, std::ostream* os) { *os << feetest::failureName(f); }
}  // namespace fees
