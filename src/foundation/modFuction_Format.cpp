#include "foundation/modFuction.h"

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
    return db::jetFormatNumber(value, format);
}

}  // namespace modFuction
