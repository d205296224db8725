#pragma once
#include <QString>
#include <optional>
#include <span>

// The regional unit price of a machine shift (or a mix) from its composition, as the material
// library's composition pane and the regional price generator both compute it.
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

}  // namespace normlib
