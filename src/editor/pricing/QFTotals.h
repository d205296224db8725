#pragma once
#include <array>

// The editor window's copy of the fee-class sums of a norm-mode unit work: entry i is row i of the
// page TotalFY. The fee tab takes a fee sheet's bases from the entry of its class.
namespace pricing {

struct QFTotalsEntry {
    std::array<double, 17> columns4to20{};  // TotalFY columns 4 to 20
    double column30 = 0;
    double column31 = 0;
    double column23 = 0;

    // The field of a TotalFY column (4 to 20, 23, 30, 31); nullptr for any other column.
    double* field(int column);
    const double* field(int column) const { return const_cast<QFTotalsEntry*>(this)->field(column); }
};

struct QFTotals {
    static constexpr int kEntries = 26;
    std::array<QFTotalsEntry, kEntries> entries{};
};

inline double* QFTotalsEntry::field(int column)
{
    if (column >= 4 && column <= 20)
        return &columns4to20[static_cast<size_t>(column - 4)];
    switch (column) {
    case 23: return &column23;
    case 30: return &column30;
    case 31: return &column31;
    default: return nullptr;
    }
}

}  // namespace pricing
