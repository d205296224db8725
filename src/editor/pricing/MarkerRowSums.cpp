#include "editor/pricing/MarkerRowSums.h"

#include "editor/pricing/PricingCells.h"
#include "editor/sheets/SheetColumns.h"

#include <algorithm>
#include <cstring>

namespace pricing {

namespace C = SheetColumns;

namespace {

constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kMarker = static_cast<int>(SheetRowKind::Subtotal);
constexpr int kSubtotal = static_cast<int>(RowMarker::Subtotal);
constexpr int kTotal = static_cast<int>(RowMarker::Total);
// Beyond this many changed rows a whole reading costs no more than following them.
constexpr size_t kDirtyLimit = 4096;

}  // namespace

BillMarkerCache::~BillMarkerCache()
{
    if (m_sheet)
        m_sheet->removeObserver(this);
}

void BillMarkerCache::invalidate()
{
    m_whole = true;
    m_dirty.clear();
    m_billRunning.clear();
    m_itemRunning.clear();
}

void BillMarkerCache::watch(grid::GridModel* sheet)
{
    if (m_sheet == sheet)
        return;
    if (m_sheet)
        m_sheet->removeObserver(this);
    m_sheet = sheet;
    m_sheet->addObserver(this);
    invalidate();
}

void BillMarkerCache::cellsChanged(const grid::CellRange& range)
{
    if (m_whole)
        return;
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    if (r1 < 0 || size_t(r2 - r1) >= kDirtyLimit || m_dirty.size() >= kDirtyLimit) {
        invalidate();
        return;
    }
    for (int r = r1; r <= r2; ++r)
        m_dirty.push_back(r);
}

void BillMarkerCache::gridDestroyed()
{
    m_sheet = nullptr;
    invalidate();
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
            read.bill.amount = cellValue(sheet, r, C::Amount);
            read.bill.fee = quantity * cellValue(sheet, r, C::ManagementFee);
            read.bill.profit = quantity * cellValue(sheet, r, C::Profit);
            read.bill.provisional = cellValue(sheet, r, C::ProvisionalPrice);
        } else if (cellValue(sheet, r, C::Level) > 0) {
            read.rowClass = RowClass::Item;
            read.item.item = cellValue(sheet, r, C::Amount);
            read.item.labour = cellValue(sheet, r, C::LabourAmount);
            read.item.machine = cellValue(sheet, r, C::MachineAmount);
            read.item.mainMaterial = cellValue(sheet, r, C::MainMaterialAmount);
            read.item.base = cellValue(sheet, r, C::BaseAmount);
            read.item.baseLabour = cellValue(sheet, r, C::BaseLabourAmount);
            read.item.baseMachine = cellValue(sheet, r, C::BaseMachineAmount);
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
    m_billRunning.clear();
    m_itemRunning.clear();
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
}

BillMarkerSums BillMarkerCache::combined(const BillShare& bill, const ItemShare& item)
{
    BillMarkerSums s;
    s.amount = bill.amount;
    s.fee = bill.fee;
    s.profit = bill.profit;
    s.provisional = bill.provisional;
    s.item = item.item;
    s.labour = item.labour;
    s.machine = item.machine;
    s.mainMaterial = item.mainMaterial;
    s.base = item.base;
    s.baseLabour = item.baseLabour;
    s.baseMachine = item.baseMachine;
    return s;
}

namespace {

// The sum of shares[from, to) in order, from +0.
template <class Share>
Share sumOf(const std::vector<Share>& shares, size_t from, size_t to)
{
    Share sum{};
    const Share* p = shares.data();
    for (size_t i = from; i < to; ++i)
        sum.add(p[i]);
    return sum;
}

// Running sums of one kind of share: from the last checkpoint at or above the first changed
// share, on to the end of each total row's shares in turn, keeping a checkpoint every
// `every` shares on the way.
template <class Share>
class Running {
public:
    Running(const std::vector<Share>& shares, std::vector<Share>& checkpoints, size_t firstChanged, size_t every)
        : m_shares(shares), m_checkpoints(checkpoints), m_every(every)
    {
        const size_t kept = std::min(firstChanged / every, checkpoints.size());
        checkpoints.resize(kept);
        m_sum = kept > 0 ? checkpoints[kept - 1] : Share{};
        m_at = kept * every;
    }

    // The running sum of the shares before `end` (never before where it stands).
    const Share& to(size_t end)
    {
        const Share* p = m_shares.data();
        Share sum = m_sum;  // a local, so that it stays in registers
        size_t at = m_at;
        while (at < end) {
            const size_t stop = std::min(end, (at / m_every + 1) * m_every);
            for (; at < stop; ++at)
                sum.add(p[at]);
            if (at % m_every == 0 && at / m_every == m_checkpoints.size() + 1)
                m_checkpoints.push_back(sum);  // the sums before share `at`
        }
        m_sum = sum;
        m_at = at;
        return m_sum;
    }

private:
    const std::vector<Share>& m_shares;
    std::vector<Share>& m_checkpoints;
    size_t m_every;
    Share m_sum{};
    size_t m_at = 0;
};

}  // namespace

void BillMarkerCache::sumUp(grid::GridModel& sheet, std::vector<MarkerFigures>& markers, std::vector<int>& titles)
{
    watch(&sheet);
    const int n = std::max(sheet.rows(), 0);
    markers.clear();
    titles.clear();
    // The first row changed since the last use: the marker rows from there on are given. Of the
    // rows whose share changed, the first and the last: the sums above the first are those kept,
    // and so are the blocks below the last. (The marker rows this writes come back as changed
    // rows, their shares as they were.)
    int from = n, changedFrom = n, changedLast = -1;
    bool whole = m_whole || m_classes.size() != size_t(n);
    if (!whole) {
        std::sort(m_dirty.begin(), m_dirty.end());
        m_dirty.erase(std::unique(m_dirty.begin(), m_dirty.end()), m_dirty.end());
        for (int r : m_dirty) {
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
                changed = std::memcmp(&kept, &read.bill, sizeof kept) != 0;
                kept = read.bill;
            } else if (read.rowClass == RowClass::Item) {
                ItemShare& kept = m_items[m_at[size_t(r)]];
                changed = std::memcmp(&kept, &read.item, sizeof kept) != 0;
                kept = read.item;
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
    m_whole = false;
    m_dirty.clear();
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
        for (size_t e = firstChanged; e <= lastBlock; ++e) {
            Event& event = m_events[e];
            const size_t billStart = e > 0 ? m_events[e - 1].billEnd : 0;
            const size_t itemStart = e > 0 ? m_events[e - 1].itemEnd : 0;
            event.billBlock = sumOf(m_bills, billStart, event.billEnd);
            event.itemBlock = sumOf(m_items, itemStart, event.itemEnd);
        }

        // The running sums of the total rows from there on, each kind from its first changed share.
        const auto firstShareFrom = [&](RowClass kind, size_t count) {
            for (int r = changedFrom; r < n; ++r)
                if (m_classes[size_t(r)] == kind)
                    return size_t(m_at[size_t(r)]);
            return count;
        };
        Running<BillShare> bills(m_bills, m_billRunning, firstShareFrom(RowClass::Bill, m_bills.size()),
                                 kCheckpointEntries);
        Running<ItemShare> items(m_items, m_itemRunning, firstShareFrom(RowClass::Item, m_items.size()),
                                 kCheckpointEntries);
        for (size_t e = firstChanged; e < m_events.size(); ++e) {
            Event& event = m_events[e];
            if (event.type == RowType::Total) {
                event.billRunning = bills.to(event.billEnd);
                event.itemRunning = items.to(event.itemEnd);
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
