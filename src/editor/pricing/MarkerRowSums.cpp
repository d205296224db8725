#include "editor/pricing/MarkerRowSums.h"

#include "editor/pricing/PricingCells.h"
#include "editor/sheets/SheetColumns.h"

#include <algorithm>

namespace pricing {

namespace C = SheetColumns;

namespace {

constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kMarker = static_cast<int>(SheetRowKind::Subtotal);
constexpr int kSubtotal = static_cast<int>(RowMarker::Subtotal);
constexpr int kTotal = static_cast<int>(RowMarker::Total);

}  // namespace

void BillMarkerCache::invalidate()
{
    m_changes.invalidate();
}

// A row's share, read as the marker step reads it.
BillMarkerCache::RowRead BillMarkerCache::readRow(const grid::GridModel& sheet, int r)
{
    RowRead read;
    const double kind = cellValue(sheet, r, C::RowKind);
    if (cellValue(sheet, r, C::MeasureFlag) != MeasureMark::ProvisionalSum) {
        if (kind == 0) {
            const double quantity = cellValue(sheet, r, C::Quantity);
            read.rowClass = RowClass::Bill;
            read.bill.v[BillAmount] = cellValue(sheet, r, C::Amount);
            read.bill.v[BillFee] = quantity * cellValue(sheet, r, C::ManagementFee);
            read.bill.v[BillProfit] = quantity * cellValue(sheet, r, C::Profit);
            read.bill.v[BillProvisional] = cellValue(sheet, r, C::ProvisionalPrice);
        } else if (cellValue(sheet, r, C::Level) > 0) {
            read.rowClass = RowClass::Item;
            read.item.v[ItemAmount] = cellValue(sheet, r, C::Amount);
            read.item.v[ItemLabour] = cellValue(sheet, r, C::LabourAmount);
            read.item.v[ItemMachine] = cellValue(sheet, r, C::MachineAmount);
            read.item.v[ItemMainMaterial] = cellValue(sheet, r, C::MainMaterialAmount);
            read.item.v[ItemBase] = cellValue(sheet, r, C::BaseAmount);
            read.item.v[ItemBaseLabour] = cellValue(sheet, r, C::BaseLabourAmount);
            read.item.v[ItemBaseMachine] = cellValue(sheet, r, C::BaseMachineAmount);
        }
    }
    if (kind == kTitle) {
        read.type = RowType::Title;
    } else if (kind == kMarker) {
        const double marker = cellValue(sheet, r, C::RecordId);
        read.type = marker == kSubtotal ? RowType::Subtotal : marker == kTotal ? RowType::Total : RowType::OtherMarker;
    }
    return read;
}

void BillMarkerCache::readWhole(const grid::GridModel& sheet, std::vector<int>& titles)
{
    const int n = std::max(sheet.rows(), 0);
    titles.clear();
    m_classes.assign(size_t(n), RowClass::None);
    m_types.assign(size_t(n), RowType::Plain);
    m_at.assign(size_t(n), 0);
    m_bills.clear();
    m_items.clear();
    m_events.clear();
    for (int r = C::FirstDataRow; r < n; ++r) {
        const RowRead read = readRow(sheet, r);
        m_classes[size_t(r)] = read.rowClass;
        m_types[size_t(r)] = read.type;
        if (read.rowClass == RowClass::Bill) {
            m_at[size_t(r)] = std::uint32_t(m_bills.size());
            m_bills.push_back(read.bill);
        } else if (read.rowClass == RowClass::Item) {
            m_at[size_t(r)] = std::uint32_t(m_items.size());
            m_items.push_back(read.item);
        }
        if (read.type != RowType::Plain)
            m_events.push_back(
                {r, read.type, std::uint32_t(m_bills.size()), std::uint32_t(m_items.size()), {}, {}, {}, {}});
        if (read.type == RowType::Title)
            titles.push_back(r);
    }
    m_billRunning.rebuild(m_bills);
    m_itemRunning.rebuild(m_items);
    m_billBlocks.assign(m_events.size(), {});
    m_itemBlocks.assign(m_events.size(), {});
    for (size_t e = 0; e < m_events.size(); ++e) {
        if (m_events[e].type != RowType::Subtotal)
            continue;
        m_billBlocks[e].rebuild(m_bills, e > 0 ? m_events[e - 1].billEnd : 0, m_events[e].billEnd);
        m_itemBlocks[e].rebuild(m_items, e > 0 ? m_events[e - 1].itemEnd : 0, m_events[e].itemEnd);
    }
}

BillMarkerSums BillMarkerCache::combined(const BillShare& bill, const ItemShare& item)
{
    BillMarkerSums s;
    s.amount = bill.v[BillAmount];
    s.fee = bill.v[BillFee];
    s.profit = bill.v[BillProfit];
    s.provisional = bill.v[BillProvisional];
    s.item = item.v[ItemAmount];
    s.labour = item.v[ItemLabour];
    s.machine = item.v[ItemMachine];
    s.mainMaterial = item.v[ItemMainMaterial];
    s.base = item.v[ItemBase];
    s.baseLabour = item.v[ItemBaseLabour];
    s.baseMachine = item.v[ItemBaseMachine];
    return s;
}

void BillMarkerCache::shareChanged(RowClass kind, std::uint32_t at)
{
    // The block that holds the share ends at the first event whose shares of the kind end after it.
    const bool bill = kind == RowClass::Bill;
    const auto it = std::upper_bound(m_events.begin(), m_events.end(), at, [&](std::uint32_t share, const Event& e) {
        return share < (bill ? e.billEnd : e.itemEnd);
    });
    const size_t block = size_t(it - m_events.begin());
    if (bill) {
        m_billRunning.changed(at);
        if (block < m_billBlocks.size())
            m_billBlocks[block].changed(at);
    } else {
        m_itemRunning.changed(at);
        if (block < m_itemBlocks.size())
            m_itemBlocks[block].changed(at);
    }
}

void BillMarkerCache::sumUp(grid::GridModel& sheet, std::vector<MarkerFigures>& markers, std::vector<int>& titles)
{
    m_changes.watch(sheet);
    const int n = std::max(sheet.rows(), 0);
    markers.clear();
    titles.clear();
    // The first row changed since the last use: the marker rows from there on are given. Of the
    // rows whose share changed, the first and the last: the sums above the first are those kept,
    // and so are the blocks below the last. (The marker rows this writes come back as changed
    // rows, their shares as they were.)
    int from = n, changedFrom = n, changedLast = -1;
    bool whole = m_changes.whole() || m_classes.size() != size_t(n);
    if (!whole) {
        for (int r : m_changes.rows()) {
            if (r < C::FirstDataRow || r >= n)
                continue;
            const RowRead read = readRow(sheet, r);
            if (read.rowClass != m_classes[size_t(r)] || read.type != m_types[size_t(r)]) {
                whole = true;  // the shares of a kind or the blocks change places: read them all
                break;
            }
            bool changed = false;
            if (read.rowClass == RowClass::Bill) {
                BillShare& kept = m_bills[m_at[size_t(r)]];
                changed = !kept.sameBits(read.bill);
                kept = read.bill;
                if (changed)
                    shareChanged(RowClass::Bill, m_at[size_t(r)]);
            } else if (read.rowClass == RowClass::Item) {
                ItemShare& kept = m_items[m_at[size_t(r)]];
                changed = !kept.sameBits(read.item);
                kept = read.item;
                if (changed)
                    shareChanged(RowClass::Item, m_at[size_t(r)]);
            }
            from = std::min(from, r);
            if (changed) {
                changedFrom = std::min(changedFrom, r);
                changedLast = std::max(changedLast, r);
            }
            if (read.type == RowType::Title)
                titles.push_back(r);
        }
    }
    if (whole) {
        readWhole(sheet, titles);
        from = changedFrom = C::FirstDataRow;
        changedLast = n - 1;
    }
    m_changes.clear();
    if (from >= n || m_events.empty())
        return;  // nothing changed, or no marker row: every marker row shows its figures already

    const auto byRow = [](const Event& e, int row) { return e.row < row; };
    const auto firstEventFrom = [&](int row) {
        return size_t(std::lower_bound(m_events.begin(), m_events.end(), row, byRow) - m_events.begin());
    };
    const size_t first = firstEventFrom(from);
    if (first == m_events.size())
        return;  // the changed rows lie below the last marker row: no figure shows them

    const size_t firstChanged = changedFrom < n ? firstEventFrom(changedFrom) : m_events.size();
    if (firstChanged < m_events.size()) {
        // The blocks that hold a changed share are added up again: from the first one ending at
        // or below the first changed row to the one ending at or below the last.
        const size_t lastBlock = std::min(firstEventFrom(changedLast), m_events.size() - 1);
        // (Only a subtotal row shows its block's sums.)
        for (size_t e = firstChanged; e <= lastBlock; ++e) {
            Event& event = m_events[e];
            if (event.type != RowType::Subtotal)
                continue;
            m_billBlocks[e].update(m_bills);
            m_itemBlocks[e].update(m_items);
            event.billBlock = m_billBlocks[e].before(m_bills, event.billEnd);
            event.itemBlock = m_itemBlocks[e].before(m_items, event.itemEnd);
        }

        // The running sums of the total rows from there on.
        m_billRunning.update(m_bills);
        m_itemRunning.update(m_items);
        for (size_t e = firstChanged; e < m_events.size(); ++e) {
            Event& event = m_events[e];
            if (event.type == RowType::Total) {
                event.billRunning = m_billRunning.before(m_bills, event.billEnd);
                event.itemRunning = m_itemRunning.before(m_items, event.itemEnd);
            }
        }
    }

    for (size_t e = first; e < m_events.size(); ++e) {
        const Event& event = m_events[e];
        if (event.type == RowType::Subtotal)
            markers.push_back({event.row, event.type, combined(event.billBlock, event.itemBlock)});
        else if (event.type == RowType::Total)
            markers.push_back({event.row, event.type, combined(event.billRunning, event.itemRunning)});
    }
}

}  // namespace pricing
