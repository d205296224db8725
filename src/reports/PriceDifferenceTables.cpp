// The price-difference tables: B129 lists the rows with a provisional price (column 22 not zero),
// B130 the other rows with a price difference (column 14 not zero, column 22 zero); both number
// the rows they list and close with the sum of column 12 over them.
#include "reports/FillPrintData.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "foundation/modFuction.h"

namespace reports {

namespace {

constexpr int kSummedCol = 12, kDifferenceCol = 14, kProvisionalCol = 22;
constexpr int kLabelCol = 2, kTotalCol = 8;

// The cell's value as a number: an empty or non-numeric cell is 0.
double numericValue(const SheetCopy& copy, int r, int col)
{
    bool ok = false;
    const double value = copy.pageText(r, col).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

void priceDifferenceBody(SheetCopy& copy, const QString& code, bool provisional)
{
    requireColumn(copy, code, kTotalCol);
    double total = 0;
    for (int r = copy.firstPageRow(); r < copy.pageRows(); ++r) {
        const bool hasProvisional = numericValue(copy, r, kProvisionalCol) != 0;
        const bool listed = provisional ? hasProvisional : !hasProvisional && numericValue(copy, r, kDifferenceCol) != 0;
        if (!listed)
            continue;
        copy.takeRow();
        total += numericValue(copy, r, kSummedCol);
        copy.put(0, plainNumber(copy.taken()));
        copy.copyColumns(r);
    }
    copy.takeRow();
    copy.put(kLabelCol, QStringLiteral("  合    计"));
    copy.put(kTotalCol, modFuction::FormatNumber(total, copy.inputs().amountFormat));
}

}  // namespace

void registerPriceDifferenceTables(ReportDispatch& dispatch)
{
    dispatch.setBody(QStringLiteral("B129"),
                     [](SheetCopy& copy) { priceDifferenceBody(copy, QStringLiteral("B129"), true); });
    dispatch.setBody(QStringLiteral("B130"),
                     [](SheetCopy& copy) { priceDifferenceBody(copy, QStringLiteral("B130"), false); });
}

}  // namespace reports
