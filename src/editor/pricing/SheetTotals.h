#pragma once
#include <array>

// The totals a whole-sheet recalculation leaves in the editor window for the fee tab, the
// rate-based measure items and the cost summary. They live as long as the window, start at 0 and
// are not saved: the next recalculation after loading rebuilds them.
namespace pricing {

// The sums of the sub-item sheet (FB...) and of the measure sheet (CS...). A recalculation of one
// sheet overwrites only that sheet's fields.
struct SheetTotals {
    double FBBillAmount = 0;         // column 24 of the bill items not set apart (mark 10)
    double CSBillAmount = 0;         // the same on the measure sheet
    double FBLabourAmount = 0;       // column 25 of the priced rows
    double FBAmount = 0;             // column 14 of the priced rows
    double CSLabourAmount = 0;       // column 25 of the measure sheet's priced rows
    double CSBaseLabourAmount = 0;   // column 34 of the measure sheet's priced rows
    double FBBaseLabourAmount = 0;   // column 34 of the priced rows
    double FBBaseMachineAmount = 0;  // column 36 of the priced rows
    double FBBaseAmount = 0;         // column 33 of the priced rows
    double FBProvisionalAmount = 0;  // column 52 of the bill items not set apart
    double CSProvisionalAmount = 0;  // the same on the measure sheet
    double FBAfterTaxAmount = 0;     // column 14 of the after-tax rows (kind 10)
};

// The sums of the sub-item sheet's priced rows per bill class of the bill item they belong to,
// leaving out rows set apart (mark 10).
struct SpecialtyTotal {
    double LabourAmount = 0;       // column 25
    double Amount = 0;             // column 14
    double MachineAmount = 0;      // column 27
    double BaseLabourAmount = 0;   // column 34
    double BaseMachineAmount = 0;  // column 36
    double BaseAmount = 0;         // column 33
};

// One entry for each bill class 1 建筑工程, 2 装饰工程, 3 安装工程, 4 市政工程, 5 园林工程.
struct SpecialtyTotals {
    static constexpr int kFirstClass = 1;
    static constexpr int kLastClass = 5;

    // The entry of a class 1 to 5.
    SpecialtyTotal& operator[](int billClass) { return entries[static_cast<size_t>(billClass - kFirstClass)]; }
    const SpecialtyTotal& operator[](int billClass) const
    {
        return entries[static_cast<size_t>(billClass - kFirstClass)];
    }
    static bool hasClass(long billClass) { return billClass >= kFirstClass && billClass <= kLastClass; }

    std::array<SpecialtyTotal, kLastClass - kFirstClass + 1> entries{};
};

}  // namespace pricing
