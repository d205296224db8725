/*
 * Turns the rows of a consumption grid into priced lines, rolls them up into regional totals, and
 * checks a price panel against those totals. GetDSArray does the selection, RollUpDSLines passes
 * its lines to TotalDEPrice, and CheckPricePanel rewrites and colours the panel cells that differ.
 */
#include "libraries/norm/DSLines.h"

#include <QColor>
#include <cmath>

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "libraries/data/NormConsumption.h"
#include "platform/grid/GridModel.h"

namespace modForDE {

namespace D = normlib::DSGridColumns;

std::vector<modManagerDE::DSLine> GetDSArray(const grid::GridModel& ds)
{
    std::vector<modManagerDE::DSLine> lines;
    for (int r = 1; r < ds.rows(); ++r) {
        if (ds.text(r, D::Code).startsWith(QLatin1Char('*')))
            continue;
        // Text that yields no usable number falls back to 0, and the row is then skipped like a
        // blank one.
        const qint32 mateId = checked::roundedIntegerOr<qint32>(checked::leadingNumberOf(ds.text(r, D::MateID)), 0);
        if (mateId == 0)
            continue;
        modManagerDE::DSLine line;
        line.MateID = mateId;
        line.BasePrice = checked::leadingNumberOf(ds.text(r, D::Price));
        line.RegionPrice = checked::leadingNumberOf(ds.text(r, D::CorePrice));
        line.Kind = ds.text(r, D::Kind);
        line.Number = checked::leadingNumberOf(ds.text(r, D::Number));
        line.Merged = 0;
        lines.push_back(line);
    }
    return lines;
}

modManagerDE::DEPriceTotals RollUpDSLines(const grid::GridModel& ds, int totalKind)
{
    const std::vector<modManagerDE::DSLine> lines = GetDSArray(ds);
    modManagerDE::DEPriceTotals totals;
    modManagerDE::TotalDEPrice(totals, lines, static_cast<qint16>(totalKind), static_cast<qint32>(lines.size()), 0, QString());
    return totals;
}

int CheckPricePanel(grid::GridModel& price, const modManagerDE::DEPriceTotals& totals)
{
    // In the order of the panel's rows: row r is checked against results[r].
    const double results[4] = {totals.RegionalTotal, totals.LabourRegional, totals.MaterialRegional, totals.MachineRegional};
    int changed = 0;
    for (int r = 0; r < 4 && r < price.rows(); ++r) {
        const double shown = checked::leadingNumberOf(price.text(r, 1));
        const double difference = std::fabs(results[r] - shown);
        // A difference of 0.004 rounds to 0.00 and keeps the base price, while 0.006 rounds to
        // 0.01 and replaces it. In rows 1 to 3 even 0.004 replaces the text.
        const bool differs = r == 0 ? modFuction::Round2(difference) > 0.005 : difference != 0.0;
        if (differs) {
            price.setText(r, 1, modFuction::FormatNumber(results[r], QStringLiteral("0.00")));
            ++changed;
        }
        // Set on both outcomes, so a cell that was marked as changed returns to the other colour
        // once it agrees.
        price.setForeColor(grid::CellRange(r, 1, r, 1), QColor::fromRgb(differs ? kPriceChangedRgb : kPriceKeptRgb));
    }
    return changed;
}

}  // namespace modForDE
