// The measure calculation table (page CSDE): the rows beneath the measure items with the build-up
// of their unit prices, for the reports.
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

namespace pricing {

namespace C = SheetColumns;

void SheetRecalc::BuildMeasureTable(grid::GridModel& t, const QString& amountFormat)
{
    // Only the title rows and the rows beneath the measure items stay.
    const auto drop = [&](int r) {
        return cellValue(t, r, C::Level) != 1 && cellValue(t, r, C::RowKind) != static_cast<int>(SheetRowKind::Title);
    };
    int r = t.rows() - 1;
    while (r >= C::FirstDataRow) {
        if (!drop(r)) {
            --r;
            continue;
        }
        int top = r;
        while (top - 1 >= C::FirstDataRow && drop(top - 1))
            --top;
        t.removeRows(top, r - top + 1);
        r = top - 1;
    }

    for (int row = C::FirstDataRow; row < t.rows(); ++row) {
        if (t.text(row, C::Code).isEmpty())
            continue;
        const double q = cellValue(t, row, C::Quantity);
        const double labour = cellValue(t, row, C::LabourPrice);
        const double material = cellValue(t, row, C::MaterialPrice);
        const double machine = cellValue(t, row, C::MachinePrice);
        // A row of quantity 0 has no share per unit to show: its fee base, fee and profit show 0,
        // its unit price the parts alone, its amount 0.
        double feeBase = 0, fee = 0, profit = 0;
        if (q != 0) {
            feeBase = formatted(cellValue(t, row, C::FeeBase) / q, kTwoDecimals);
            fee = formatted(cellValue(t, row, C::ManagementFee) / q, kTwoDecimals);
            profit = formatted(cellValue(t, row, C::Profit) / q, kTwoDecimals);
        }
        const double price = labour + material + machine + fee + profit;
        t.setText(row, C::CompositeLabour, plainNumber(labour));
        t.setText(row, C::CompositeMaterial, plainNumber(material));
        t.setText(row, C::CompositeMachine, plainNumber(machine));
        t.setText(row, C::FeeBase, plainNumber(feeBase));
        t.setText(row, C::ManagementFee, plainNumber(fee));
        t.setText(row, C::Profit, plainNumber(profit));
        t.setText(row, C::CompositePrice, plainNumber(price));
        t.setText(row, C::CompositeAmount, modFuction::FormatNumber(q * price, amountFormat));
    }
}

bool SheetRecalc::CreatCSDE(const QString& workFolder)
{
    try {
        grid::GridModel table = m_sheet(kMeasureSheet);
        BuildMeasureTable(table, m_pricing.settings().amountFormat);
        // Written to a temporary file and renamed: a failed save keeps the page as it was. The
        // same table again is not rewritten.
        const grid::FileResult saved =
            grid::GridFile::saveIfChanged(table, QDir(workFolder).filePath(UnitWorkFiles::CSDE), grid::FileSync::Scratch);
        if (!saved)
            throw AppError(75, QStringLiteral("CreatCSDE"), saved.error);
        return true;
    } catch (const std::exception& e) {
        ui::Warning(errorDescription(e) + kMeasureTableFaultTag);
        return false;
    }
}

}  // namespace pricing
