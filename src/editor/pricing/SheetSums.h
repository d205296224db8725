#pragma once
#include <cstdint>
#include <vector>

#include "editor/pricing/ChangedRows.h"
#include "editor/pricing/RunningSums.h"
#include "editor/pricing/SheetTotals.h"
#include "platform/grid/GridModel.h"

// The sums a sheet's totals are taken from (the bill items' amounts, the priced rows' amounts,
// the after-tax rows and, on the sub-item sheet, the priced rows per bill class), kept between two
// takings: each row's share, read from its cells, and the rows changed since. A save after a typed
// quantity then reads the rows the edit changed, not every cell of the sheet.
//
// Every sum is the one adding each row's figure in sheet order from +0 gives, to the last bit: the
// shares of each sum lie in sheet order in a dense array of their own (a sum skips only rows that
// add +0 to it, which leaves it as it is), and the sums are brought up to date below a change by
// RunningSums, which moves them where that gives the same bits and adds again where not.
//
// It learns of changes as an observer of the sheet. Whatever it cannot follow row by row (rows
// inserted, removed or moved, a reset, a batch of changes, a row that changes what it adds to,
// a bill item whose class changes, other rules, another sheet) makes it read the whole sheet again.
namespace pricing {

// Norm, conversion variant, own conversions, material, main material, explanation and
// supplementary-before-tax rows (kinds 1 to 6 and 9) carry amounts of their own.
bool isPricedKind(double kind);

// The sums of one sheet, as the totals take them.
struct SheetSums {
    double billAmount = 0;   // column 24 of the bill items not set apart
    double provisional = 0;  // column 52 of the same
    double amount = 0;       // column 14 of the priced rows (sub-item sheet)
    double labour = 0;       // 25
    double base = 0;         // 33 (sub-item sheet)
    double baseLabour = 0;   // 34
    double baseMachine = 0;  // 36 (sub-item sheet)
    double afterTax = 0;     // column 14 of the after-tax rows (sub-item sheet)
    SpecialtyTotals specialty;  // sub-item sheet
};

// What decides a row's share: which sheet, and how a bill code gives its class.
struct SheetSumsRules {
    bool subItems = true;
    long billSpec = 0;
    qint32 dwKind = 0;
    bool operator==(const SheetSumsRules&) const = default;
};

class SheetSumsCache {
public:
    SheetSumsCache() = default;
    SheetSumsCache(const SheetSumsCache&) = delete;
    SheetSumsCache& operator=(const SheetSumsCache&) = delete;

    // The sums over the sheet as it stands. Inside a batch update of the sheet (whose changes are
    // heard only as a reset at its end) every row is read. A failure reading a cell reaches the
    // caller, and the next call reads every row.
    SheetSums sumUp(grid::GridModel& sheet, const SheetSumsRules& rules);

    // Forgets everything: the next sumUp reads the whole sheet.
    void invalidate();

private:
    enum Role : std::uint8_t { kSetsClass = 1, kBill = 2, kPriced = 4, kAfterTax = 8 };
    using BillShare = Shares<2>;     // amount, provisional
    using PricedShare = Shares<5>;   // amount, labour, base, base labour, base machine
    using AfterTaxShare = Shares<1>;
    using ClassShare = Shares<6>;    // labour, amount, machine, base labour, base machine, base
    static constexpr int kClasses = SpecialtyTotals::kLastClass - SpecialtyTotals::kFirstClass + 1;

    // A row: what it adds to, the bill class in force after it, the class it adds to (0: none),
    // and where its shares stand among those of their kind.
    struct Entry {
        std::uint8_t role = 0;
        std::int32_t billClass = 0;
        std::int32_t addsToClass = 0;
        std::uint32_t bill = 0, priced = 0, afterTax = 0, ofClass = 0;
    };
    struct RowRead {
        Entry entry;
        BillShare bill;
        PricedShare priced;
        AfterTaxShare afterTax;
        ClassShare ofClass;
    };
    static RowRead readRow(const grid::GridModel& sheet, int row, const SheetSumsRules& rules, long classBefore);
    void readWhole(const grid::GridModel& sheet);
    bool followChanges(const grid::GridModel& sheet);
    SheetSums sums() const;

    SheetSumsRules m_rules;
    ChangedRows m_changes;  // since the last use
    std::vector<Entry> m_entries;  // per row
    std::vector<BillShare> m_bills;
    std::vector<PricedShare> m_priced;
    std::vector<AfterTaxShare> m_afterTax;
    std::vector<ClassShare> m_ofClass[kClasses];
    RunningSums<2> m_billSums;
    RunningSums<5> m_pricedSums;
    RunningSums<1> m_afterTaxSums;
    RunningSums<6> m_classSums[kClasses];
};

}  // namespace pricing
