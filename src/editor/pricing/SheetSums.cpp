/*
 * Keeps running sums over a pricing sheet and answers each sumUp call with the amounts a
 * recalculation needs. readRow turns one row into a role, a bill class and the figures it adds.
 * readWhole packs those figures into dense arrays, while followChanges replaces single figures in
 * place and gives up when a row's role or class moved. Both work from m_rules and the per-row
 * entries, whose stored positions link a row to its figures. sumUp chooses between the two, brings
 * the running sums up to date and only then lets sums read them.
 */
#include "editor/pricing/SheetSums.h"

#include "editor/pricing/PricingCells.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"

#include <algorithm>

namespace pricing {

namespace C = SheetColumns;

namespace {

constexpr int kAfterTaxKind = static_cast<int>(SheetRowKind::SupplementaryAfterTax);

}  // namespace

// The cell value is a double, so a fraction such as 2.5 is refused by comparing it with its
// truncated value 2. The range test stands first and keeps the cast within what an int can hold.
bool isPricedKind(double kind)
{
    return (kind >= 1 && kind <= 6 && kind == static_cast<int>(kind)) || kind == 9;
}

// The arrays stay as they are; the next sumUp finds the changes marked as whole and has readWhole
// replace them.
void SheetSumsCache::invalidate()
{
    m_changes.invalidate();
}

// A row's shares, read as the totals read it, under the bill class in force above it.
SheetSumsCache::RowRead SheetSumsCache::readRow(const grid::GridModel& sheet, int r, const SheetSumsRules& rules,
                                                long classBefore)
{
    RowRead read;
    Entry& e = read.entry;
    long billClass = classBefore;
    const double kind = cellValue(sheet, r, C::RowKind);
    const bool setApart = cellValue(sheet, r, C::MeasureFlag) == MeasureMark::ProvisionalSum;
    // A row of kind 0 without a code is no bill item: it falls through, gets no role and passes
    // the class above it on.
    if (kind == 0 && !sheet.text(r, C::Code).isEmpty()) {
        e.role = kSetsClass;
        billClass = modFuction::GetCodeClass(sheet.text(r, C::Code), rules.billSpec, rules.dwKind);
        // A code that gives no class from 1 to 5 takes dwKind instead. That value is not checked
        // here, so hasClass tests the class again before it is used as an index.
        if (billClass <= 0 || billClass > 5)
            billClass = rules.dwKind;
        // A bill item set apart still sets the class for the rows below it but adds nothing
        // itself.
        if (!setApart) {
            e.role |= kBill;
            read.bill.v[0] = cellValue(sheet, r, C::CompositeAmount);
            read.bill.v[1] = cellValue(sheet, r, C::ProvisionalPrice);
        }
    } else if (rules.subItems) {
        if (kind == kAfterTaxKind) {
            e.role = kAfterTax;
            read.afterTax.v[0] = cellValue(sheet, r, C::Amount);
        } else if (isPricedKind(kind)) {
            e.role = kPriced;
            const double rowAmount = cellValue(sheet, r, C::Amount);
            const double rowLabour = cellValue(sheet, r, C::LabourAmount);
            const double rowBase = cellValue(sheet, r, C::BaseAmount);
            const double rowBaseLabour = cellValue(sheet, r, C::BaseLabourAmount);
            const double rowBaseMachine = cellValue(sheet, r, C::BaseMachineAmount);
            // The order of the five figures is the one sums() unpacks; change both together.
            read.priced = PricedShare{{rowAmount, rowLabour, rowBase, rowBaseLabour, rowBaseMachine}};
            if (SpecialtyTotals::hasClass(billClass) && !setApart) {
                e.addsToClass = std::int32_t(billClass);
                // These six figures stand in another order than those of PricedShare: labour comes
                // before amount, and base comes last.
                read.ofClass = ClassShare{{rowLabour, rowAmount, cellValue(sheet, r, C::MachineAmount), rowBaseLabour,
                                           rowBaseMachine, rowBase}};
            }
        }
    } else if (isPricedKind(kind)) {
        // The measure sheet needs only labour and base labour, put in the same slots 1 and 3 as on
        // the sub-item sheet.
        e.role = kPriced;
        read.priced.v[1] = cellValue(sheet, r, C::LabourAmount);
        read.priced.v[3] = cellValue(sheet, r, C::BaseLabourAmount);
    }
    e.billClass = std::int32_t(billClass);
    return read;
}

void SheetSumsCache::readWhole(const grid::GridModel& sheet)
{
    const int n = std::max(sheet.rows(), 0);
    // Entries are indexed by sheet row, so the rows above the first data row keep empty entries.
    m_entries.assign(size_t(n), Entry{});
    m_bills.clear();
    m_priced.clear();
    m_afterTax.clear();
    for (auto& shares : m_ofClass)
        shares.clear();
    // Priced rows above the first bill item stand under class 0 and so add to no class.
    long billClass = 0;
    for (int r = C::FirstDataRow; r < n; ++r) {
        RowRead read = readRow(sheet, r, m_rules, billClass);
        Entry& e = read.entry;
        billClass = e.billClass;
        if (e.role & kBill) {
            // The position is taken before the push, so it is the index the share is about to get.
            // With a bill item followed by two priced rows, the bill gets 0 and the priced rows
            // get 0 and 1 in their own array.
            e.bill = std::uint32_t(m_bills.size());
            m_bills.push_back(read.bill);
        }
        if (e.role & kPriced) {
            e.priced = std::uint32_t(m_priced.size());
            m_priced.push_back(read.priced);
        }
        if (e.role & kAfterTax) {
            e.afterTax = std::uint32_t(m_afterTax.size());
            m_afterTax.push_back(read.afterTax);
        }
        if (e.addsToClass > 0) {
            auto& shares = m_ofClass[e.addsToClass - SpecialtyTotals::kFirstClass];
            e.ofClass = std::uint32_t(shares.size());
            shares.push_back(read.ofClass);
        }
        m_entries[size_t(r)] = e;
    }
    m_billSums.rebuild(m_bills);
    m_pricedSums.rebuild(m_priced);
    m_afterTaxSums.rebuild(m_afterTax);
    for (int c = 0; c < kClasses; ++c)
        m_classSums[c].rebuild(m_ofClass[c]);
}

// Reads the rows changed since the last use into the kept shares. False when a row changed what
// it adds to or the class it sets: the whole sheet is to be read.
bool SheetSumsCache::followChanges(const grid::GridModel& sheet)
{
    const int n = int(m_entries.size());
    // A share that reads the same as before leaves its running sum untouched; otherwise the sum is
    // told the position from which it is out of date.
    const auto keep = [](auto& shares, auto& sums, std::uint32_t at, const auto& read) {
        if (!shares[at].sameBits(read)) {
            shares[at] = read;
            sums.changed(at);
        }
    };
    for (int r : m_changes.rows()) {
        if (r < C::FirstDataRow || r >= n)
            continue;
        // The entry above can be relied on because a changed class ends this method at once, so
        // stored classes stay valid for all rows below.
        const long classBefore = r > C::FirstDataRow ? m_entries[size_t(r - 1)].billClass : 0;
        const RowRead read = readRow(sheet, r, m_rules, classBefore);
        const Entry& e = m_entries[size_t(r)];
        // A new role or class would shift positions in the dense arrays or alter the rows below.
        // Shares already replaced by then do no harm, as readWhole builds everything anew.
        if (read.entry.role != e.role || read.entry.billClass != e.billClass
            || read.entry.addsToClass != e.addsToClass)
            return false;
        if (e.role & kBill)
            keep(m_bills, m_billSums, e.bill, read.bill);
        if (e.role & kPriced)
            keep(m_priced, m_pricedSums, e.priced, read.priced);
        if (e.role & kAfterTax)
            keep(m_afterTax, m_afterTaxSums, e.afterTax, read.afterTax);
        if (e.addsToClass > 0) {
            const int c = e.addsToClass - SpecialtyTotals::kFirstClass;
            keep(m_ofClass[c], m_classSums[c], e.ofClass, read.ofClass);
        }
    }
    return true;
}

SheetSums SheetSumsCache::sumUp(grid::GridModel& sheet, const SheetSumsRules& rules)
{
    m_changes.watch(sheet);
    const bool inBatch = sheet.inBatchUpdate();
    try {
        // The size test also catches a row count that no longer fits the kept entries, which
        // followChanges relies on for its indexes.
        bool whole = m_changes.whole() || inBatch || !(rules == m_rules)
                     || m_entries.size() != size_t(std::max(sheet.rows(), 0));
        // Must precede both readers, since they take the rules from m_rules.
        m_rules = rules;
        if (!whole)
            whole = !followChanges(sheet);
        if (whole)
            readWhole(sheet);
    } catch (...) {
        // A failure may leave the arrays half rewritten, so they must not serve the next call.
        invalidate();
        throw;
    }
    // Inside a batch the changes still to come are not heard until its end.
    m_changes.clear(inBatch);
    // sums() is const and reads the running sums as they stand, so they have to be updated first.
    m_billSums.update(m_bills);
    m_pricedSums.update(m_priced);
    m_afterTaxSums.update(m_afterTax);
    for (int c = 0; c < kClasses; ++c)
        m_classSums[c].update(m_ofClass[c]);
    return sums();
}

SheetSums SheetSumsCache::sums() const
{
    SheetSums s;
    const BillShare bill = m_billSums.before(m_bills, m_bills.size());
    s.billAmount = bill.v[0];
    s.provisional = bill.v[1];
    const PricedShare priced = m_pricedSums.before(m_priced, m_priced.size());
    s.amount = priced.v[0];
    s.labour = priced.v[1];
    s.base = priced.v[2];
    s.baseLabour = priced.v[3];
    s.baseMachine = priced.v[4];
    s.afterTax = m_afterTaxSums.before(m_afterTax, m_afterTax.size()).v[0];
    for (int c = 0; c < kClasses; ++c) {
        const ClassShare o = m_classSums[c].before(m_ofClass[c], m_ofClass[c].size());
        // The array counts from 0 but the totals are indexed by class number, so c = 0 fills class
        // 1.
        SpecialtyTotal& t = s.specialty[c + SpecialtyTotals::kFirstClass];
        t.LabourAmount = o.v[0];
        t.Amount = o.v[1];
        t.MachineAmount = o.v[2];
        t.BaseLabourAmount = o.v[3];
        t.BaseMachineAmount = o.v[4];
        t.BaseAmount = o.v[5];
    }
    return s;
}

}  // namespace pricing
