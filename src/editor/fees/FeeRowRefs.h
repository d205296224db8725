#pragma once
#include <QString>
#include <QStringList>

// Keeping the row numbers of fee formulas sound while a fee sheet is edited.
namespace modFuction {

// After a fee row is inserted ("Add") or deleted (any other mode) at row, shifts the row numbers of
// the formula: every number that the fee engine reads as a row number and that is at least row
// gains 1 ("Add") or loses 1; a reference to the deleted row itself thus names the row above it.
// Literal factors (after "*" or "X") and everything else stay as written: "3*2" with row 2 and
// "Add" gives "4*2", "(1+2)" with row 1 gives "(2+3)", "1+...+5" with row 3 gives "1+...+6".
// The caller's formula is trimmed of trailing blanks and NUL characters in place. A formula of
// more than 20 operands (parts between "+", "-" and "*") throws AppError 9.
QString RenumberRowRefs(QString& formula, qint32 row, const QString& mode);

// True when the formula is row numbers joined by "+" and "-", with the range mark "..." as an
// operand, every number written plainly (no sign, leading zero, blank or point) and below limit;
// from the first "X" on nothing is examined ("1+2X1.05"). An empty formula or operand is invalid.
// The caller's formula is trimmed in place. More than 20 operands throw AppError 9.
bool CheckRowRefFormula(QString& formula, qint16 limit);

}  // namespace modFuction

namespace fees {

// Whether a fee formula, read as the fee engine reads it, takes the amount of the row: a base
// letter, "%" or a blank alone take none; ranges count every row they span.
bool FormulaRefersToRow(const QString& formula, int row);

// The warning shown after row `row` was deleted while the rows numbered `referrers` (numbers
// after the deletion) took its amount.
QString DeletedRowReferredText(int row, const QStringList& referrers);

}  // namespace fees
