#pragma once
#include <QString>
#include <optional>
#include <span>

// The unit price of a resource made of others, from its composition: a machine shift, a mix and a
// composite material, each by one rule that the material library's composition pane, the
// regional price generator, the editor's repricing from a unit work's prices and its item pane
// all use, so that a mix or a composite has one price wherever it is shown or rolled up.
namespace normlib {

// One component line of a composition: its kind code ("AA" labour, "TB" the machine's annual
// working shifts, any other an ordinary component), its regional price (0 where the region has
// none) and its quantity per unit.
struct CompositionLine {
    QString kind;
    double price = 0;
    double number = 0;
};

inline constexpr double kWorkingShiftsOfAYear = 250.0;

// The machine-shift price rule: T is the quantity of the first "TB" line (the annual working
// shifts), 0 without one; every labour line adds Round2(((250 - T) / T + 1) x price x quantity),
// every "TB" line nothing, every other line Round2(price x quantity); the price is Round2 of the
// sum. Nothing when a labour line meets T = 0: the price cannot be made, and the caller keeps
// the price it had.
std::optional<double> MachineShiftPrice(std::span<const CompositionLine> lines);

// One line of a mix's proportions or of a composite's norm: its quantity and the price it is
// priced at (the region's, or a unit work's market price).
struct PricedLine {
    double number = 0;
    double price = 0;
};

// The amounts of the lines summed as the norm system rolls its prices up: each number x price
// rounded to cents first when its TotalKind is 1, else added as it is. Not rounded.
double LinesAmount(std::span<const PricedLine> lines, int totalKind);

// The price of a mix from its proportions: the lines' amount rounded to cents. A mix without
// proportions prices at 0. The library's generated price of a mix is this price at the region's
// prices, so a mix whose components keep their region prices keeps its stored price.
double MixPrice(std::span<const PricedLine> lines, int totalKind);

// The price of one unit of a composite material from the lines of the norm that makes it: the
// lines' amount rounded to cents, then divided by the composite's unit base and rounded again;
// with a unit base of 0 the norm's rounded amount itself.
double CompositePrice(std::span<const PricedLine> lines, int totalKind, double unitBase);

}  // namespace normlib
