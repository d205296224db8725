#include "foundation/modFuction.h"
#include "foundation/NumberText.h"

#include <cmath>

#include "platform/db/JetFunctions.h"

namespace modFuction {

QString QuantityFormat = QStringLiteral("0.00#");
QString AmountFormat = QStringLiteral("0.00");

void SetNumberFormat(int decimals)
{
    switch (decimals) {
    case 0: QuantityFormat = QStringLiteral("#"); break;
    case 1: QuantityFormat = QStringLiteral("0.0"); break;
    case 2: QuantityFormat = QStringLiteral("0.00"); break;
    case 4: QuantityFormat = QStringLiteral("0.00##"); break;
    case 5: QuantityFormat = QStringLiteral("0.00###"); break;
    default: QuantityFormat = QStringLiteral("0.00#"); break;
    }
}

void SetAmountFormat(int amountSetting)
{
    AmountFormat = amountSetting != 0 ? QStringLiteral("0.00") : QStringLiteral("0");
}

// Quantities, amounts and SQL's Format() all write numbers the same way, so one formatter
// serves them.
QString FormatNumber(double value, const QString& format)
{
    // No cell shows "inf" or "nan": a value without a number has no text. The places where such
    // values can arise refuse them with a message before they get here.
    if (!std::isfinite(value))
        return QString();
    return db::jetFormatNumber(value, format);
}

QString PlainNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    return QString::number(value, 'g', 15);
}

}  // namespace modFuction
