/*
 * Prices composed resources by summing price times quantity over their lines. Machine shifts scale
 * labour by the annual shifts, while mixes and composites share LinesAmount and differ in what
 * follows the sum.
 */
#include "libraries/data/CompositionPrice.h"

#include "foundation/modFuction.h"

namespace normlib {

std::optional<double> MachineShiftPrice(std::span<const CompositionLine> lines)
{
    double shifts = 0;
    // A separate pass finds the shifts first, since the "TB" line may come after the labour lines
    // it scales.
    for (const CompositionLine& l : lines)
        if (l.kind == QLatin1String("TB")) {
            shifts = l.number;
            break;
        }
    double sum = 0;
    for (const CompositionLine& l : lines) {
        if (l.kind == QLatin1String("TB"))
            continue;
        const double amount = l.price * l.number;
        if (l.kind == QLatin1String("AA")) {
            // Tested inside the labour branch, so a composition without labour is priced even with
            // no shifts.
            if (shifts == 0)
                return std::nullopt;
            // The factor is 250 / T, computed in this form so that every tool gives the same cents.
            sum += modFuction::Round2(((kWorkingShiftsOfAYear - shifts) / shifts + 1) * amount);
        } else {
            sum += modFuction::Round2(amount);
        }
    }
    return modFuction::Round2(sum);
}

double LinesAmount(std::span<const PricedLine> lines, int totalKind)
{
    double sum = 0;
    for (const PricedLine& l : lines) {
        const double amount = l.number * l.price;
        // Two amounts of 0.334 give 0.66 when rounded singly, but 0.668 otherwise.
        sum += totalKind == 1 ? modFuction::Round2(amount) : amount;
    }
    return sum;
}

double MixPrice(std::span<const PricedLine> lines, int totalKind)
{
    return modFuction::Round2(LinesAmount(lines, totalKind));
}

double CompositePrice(std::span<const PricedLine> lines, int totalKind, double unitBase)
{
    const double amount = modFuction::Round2(LinesAmount(lines, totalKind));
    // With a base of 10, 123.456 becomes 123.46, then 12.35.
    return unitBase != 0 ? modFuction::Round2(amount / unitBase) : amount;
}

}  // namespace normlib
