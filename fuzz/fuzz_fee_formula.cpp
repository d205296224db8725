// Fee formulas as the fee grid holds them: renumbering the row references when a row is inserted
// or deleted, the check of a row-reference formula, whether a formula names a row, and a whole
// fee sheet evaluated. The input is lines "rate|text|formula"; the first line's first bytes also
// choose the row that is inserted or deleted.
#include "FuzzSupport.h"

#include "editor/fees/FeeRowRefs.h"
#include "editor/fees/FeeSheet.h"
#include "foundation/modFuction.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qint32 row = size > 0 ? static_cast<qint32>(data[0] % 64) : 1;
    std::vector<fees::FeeSheetRow> rows;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        QString formula = parts.value(2, line);
        try {
            QString add = formula, remove = formula, check = formula;
            modFuction::RenumberRowRefs(add, row, QStringLiteral("Add"));
            modFuction::RenumberRowRefs(remove, row, QStringLiteral("Del"));
            modFuction::CheckRowRefFormula(check, 60);
        } catch (const std::exception&) {
            // more than 20 operands: the caller's error
        }
        fees::FormulaRefersToRow(formula, row);
        fees::FeeSheetRow r;
        r.Rate = modFuction::LeadingNumber(parts.value(0));
        r.Text = parts.value(1);
        r.Formula = formula;
        rows.push_back(r);
        if (rows.size() >= 60)
            break;
    }
    fees::FeeBases bases;
    for (size_t i = 0; i < bases.Letter.size(); ++i)
        bases.Letter[i] = 100.0 * static_cast<double>(i + 1);
    const fees::PreparedFeeSheet sheet(rows, static_cast<int>(rows.size()));
    sheet.evaluate(bases);
    return 0;
}
