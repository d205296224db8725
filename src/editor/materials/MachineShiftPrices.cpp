/*
 * Prices the machine rows of the materials grid from their components and can set them back to the
 * regional price. The component prices come from the JXCLB list in the work folder and the
 * component quantities from the norm system's data; machineShiftPrice joins them into one price
 * per shift. Each new price is written as the market price and its row is made current before the
 * grid totals it. Rows that could not be handled are collected in the outcome, whose text() words
 * them for the user.
 */
#include "editor/materials/MachineShiftPrices.h"

#include "editor/materials/MaterialLineKey.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace materials {

namespace G = CJGridColumns;
namespace X = JXCLBColumns;

namespace {

constexpr double kWorkingDays = 250;
const QString kLabour = QStringLiteral("AA");
const QString kShifts = QStringLiteral("TB");

// Two decimals as text; CreatJXDJ2 also compares prices in this form, so differences that rounding
// removes do not count.
QString money(double x)
{
    return modFuction::FormatNumber(x, QStringLiteral("0.00"));
}

QString lineName(const grid::GridModel& g, int r)
{
    return g.text(r, G::Code) + QLatin1Char(' ') + g.text(r, G::Name);
}

MachinePriceDialog& dialogSlot()
{
    // A local static is built on first use, so the setter and getter share one dialog whatever the
    // order in which other static objects are initialised.
    static MachinePriceDialog dialog;
    return dialog;
}

}  // namespace

void setMachinePriceDialog(MachinePriceDialog dialog)
{
    dialogSlot() = std::move(dialog);
}

const MachinePriceDialog& machinePriceDialog()
{
    return dialogSlot();
}

// The bracket comes to 250 divided by the shifts per year, which spreads a full year's labour over
// the shifts worked. With consumables of 100, a labour price of 50, a labour number of 2 and 200
// shifts, the factor is 1.25, labour is 125 and the result 225. No shifts means no labour share
// and avoids a division by zero.
double machineShiftPrice(double consumables, double labourPrice, double labourNumber, double shiftsPerYear)
{
    if (shiftsPerYear == 0)
        return consumables;
    const double labour =
        modFuction::Round2(((kWorkingDays - shiftsPerYear) / shiftsPerYear + 1) * labourPrice * labourNumber);
    return modFuction::Round2(consumables + labour);
}

QString MachinePriceOutcome::text() const
{
    // Each group appears only when it has lines, with a blank line between the two; both empty
    // gives an empty text. The failed flag adds no words here.
    QStringList parts;
    if (!withoutShifts.isEmpty())
        parts << QStringLiteral("以下机械台班的组成中没有年工作台班(TB)，无法计入人工费，台班单价未改变：\n") +
                     withoutShifts.join(QLatin1Char('\n'));
    if (!unrestored.isEmpty())
        parts << QStringLiteral("以下机械台班未能恢复为地区价：\n") + unrestored.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}

MachinePriceOutcome CreatJXDJ2(MaterialsGrid& materials, const QString& workFolder, const NormSystemAccess& systems)
{
    MachinePriceOutcome out;
    const QString path = QDir(workFolder).filePath(UnitWorkFiles::JXCLB);
    // Without a list there is nothing to price: the outcome comes back empty and is not marked as
    // failed.
    if (!QFileInfo(path).isFile())
        return out;
    grid::GridModel& g = materials.grid();
    try {
        grid::GridModel list;
        const grid::FileResult loaded = grid::GridFile::load(path, list);
        if (!loaded)
            throw AppError(75, QStringLiteral("CreatJXDJ2"), loaded.error);
        // The first JXCLB row of each component in each norm base.
        QHash<QPair<long, long>, int> prices;
        for (int r = 1; r < list.rows(); ++r) {
            // The norm base is part of the key because the same material ID can stand for
            // different materials in different bases.
            const QPair<long, long> key(roundedWhole(cellValue(list, r, X::NormBase)),
                                        roundedWhole(cellValue(list, r, X::MaterialId)));
            if (!prices.contains(key))
                prices.insert(key, r);
        }
        NormSystemSet set(systems);
        for (int r = G::FirstDataRow; r < g.rows(); ++r) {
            if (g.text(r, G::KindCode) != CJKind::Machine)
                continue;
            const long id = roundedWhole(cellValue(g, r, G::MaterialId));
            const int base = checked::toIntegerOr<int>(roundedWhole(cellValue(g, r, G::NormBase)), 0);
            QString error;
            NormSystemData* data = set.data(base, &error);
            // The exception ends the whole loop and sets failed; rows priced before this one keep
            // their new price.
            if (!data)
                throw AppError(0, QStringLiteral("CreatJXDJ2"), error);
            const std::vector<Component>& components = data->machineComponents(id);
            if (components.empty())
                continue;
            double consumables = 0, p = 0, n = 0, T = 0;
            for (const Component& c : components) {
                // List rows start at 1, so 0 means the component has no price in this base. It is
                // then left out of the sum.
                const int row = prices.value(qMakePair(static_cast<long>(base), c.mateId), 0);
                if (!row)
                    continue;
                const QString kind = list.text(row, X::Kind);
                const double price = cellValue(list, row, X::Price);
                // Labour and shifts are kept apart because they enter the formula as factors. For
                // shifts only the number counts and not the price; all other components add
                // quantity times price.
                if (kind == kLabour) {
                    p = price;
                    n = c.number;
                } else if (kind == kShifts) {
                    T = c.number;
                } else {
                    consumables += c.number * price;
                }
            }
            // Labour without a number of shifts cannot be spread, so the row is listed for the
            // user and keeps its price. A machine without labour passes with T at 0 and costs its
            // consumables alone.
            if (T == 0 && p * n != 0) {
                // Its labour would be left out of the price.
                out.withoutShifts << lineName(g, r);
                continue;
            }
            const double S = machineShiftPrice(consumables, p, n, T);
            // A result of 0 is written only when the regional price also reads 0.00, so a machine
            // whose components have no prices does not lose its market price.
            if (S > 0 || money(S) == money(cellValue(g, r, G::RegionPrice))) {
                g.setText(r, G::MarketPrice, money(S));
                // The cell is selected before the call so that the row just written is the current
                // one when the total is made.
                g.setCurrentCell(r, G::MarketPrice);
                materials.TotalCurrentCJPrice();
            }
        }
    } catch (const std::exception&) {
        out.failed = true;
    }
    return out;
}

MachinePriceOutcome RestoreJXPrice(MaterialsGrid& materials)
{
    MachinePriceOutcome out;
    grid::GridModel& g = materials.grid();
    for (int r = G::FirstDataRow; r < g.rows(); ++r) {
        // Rows whose two prices already agree are skipped, which saves totalling them again.
        if (g.text(r, G::KindCode) != CJKind::Machine ||
            cellValue(g, r, G::MarketPrice) == cellValue(g, r, G::RegionPrice))
            continue;
        // The try covers a single row, so one failure is listed and the remaining machines are
        // still restored.
        try {
            g.setText(r, G::MarketPrice, g.text(r, G::RegionPrice));
            g.setCurrentCell(r, G::MarketPrice);
            materials.TotalCurrentCJPrice();
        } catch (const std::exception&) {
            out.unrestored << lineName(g, r);
        }
    }
    return out;
}

}  // namespace materials
