#pragma once
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"

#include <QColor>
#include <QString>

// How the item pane's files read and write its grid's cells: the number formats of its amounts,
// prices and quantities, the colours of a changed or an unchanged price, and reading a cell as a
// number or as a record's whole-number id.
namespace iteminfo::panecells {

inline const QColor kRed(255, 0, 0);
inline const QColor kBlack(0, 0, 0);
inline const QString kAmount = QStringLiteral("0.00");
inline const QString kDbPrice = QStringLiteral("0.00#");
inline const QString kDbQuantity = QStringLiteral("0.00##");
inline const QString kOne = QStringLiteral("1.00");
// The start of a coefficient line's mark in a conversion's name.
inline const QString kMarkStart = QStringLiteral("<系数");

inline double numberOf(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// A cell's number as a whole number, cut toward zero; 0 for a text that is not one or lies
// outside a long (a damaged cell never names a record).
inline long wholeOf(const QString& text)
{
    return checked::leadingIntegerOr<long>(text, 0);
}

}  // namespace iteminfo::panecells
