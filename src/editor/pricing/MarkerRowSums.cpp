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
    m_checkpoints.clear();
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

namespace {

// Adds every figure of a row's share; the compiler keeps the sums in registers and adds them
// side by side, each sum still in sheet order.
void addShare(BillMarkerSums& a, const BillMarkerSums& v)
{
    a.amount += v.amount;
    a.item += v.item;
    a.labour += v.labour;
    a.machine += v.machine;
    a.mainMaterial += v.mainMaterial;
    a.base += v.base;
    a.baseLabour += v.baseLabour;
    a.baseMachine += v.baseMachine;
    a.fee += v.fee;
    a.profit += v.profit;
    a.provisional += v.provisional;
}

}  // namespace

// A row's share, read as the marker step reads it.
void BillMarkerCache::readRow(const grid::GridModel& sheet, int r)
{
    Share s;
    const double kind = cellValue(sheet, r, C::RowKind);
    if (cellValue(sheet, r, C::MeasureFlag) != MeasureMark::ProvisionalSum) {
        if (kind == 0) {
            const double quantity = cellValue(sheet, r, C::Quantity);
            s.amount = cellValue(sheet, r, C::Amount);
            s.fee = quantity * cellValue(sheet, r, C::ManagementFee);
            s.profit = quantity * cellValue(sheet, r, C::Profit);
            s.provisional = cellValue(sheet, r, C::ProvisionalPrice);
        } else if (cellValue(sheet, r, C::Level) > 0) {
            s.item = cellValue(sheet, r, C::Amount);
            s.labour = cellValue(sheet, r, C::LabourAmount);
            s.machine = cellValue(sheet, r, C::MachineAmount);
            s.mainMaterial = cellValue(sheet, r, C::MainMaterialAmount);
            s.base = cellValue(sheet, r, C::BaseAmount);
            s.baseLabour = cellValue(sheet, r, C::BaseLabourAmount);
            s.baseMachine = cellValue(sheet, r, C::BaseMachineAmount);
        }
    }
    RowType type = RowType::Plain;
    if (kind == kTitle) {
        type = RowType::Title;
    } else if (kind == kMarker) {
        const double marker = cellValue(sheet, r, C::RecordId);
        type = marker == kSubtotal ? RowType::Subtotal : marker == kTotal ? RowType::Total : RowType::OtherMarker;
    }
    m_shares[size_t(r)] = s;
    m_types[size_t(r)] = type;
}

void BillMarkerCache::sumUp(grid::GridModel& sheet, std::vector<MarkerFigures>& markers, std::vector<int>& titles)
{
    watch(&sheet);
    const int n = std::max(sheet.rows(), 0);
    markers.clear();
    titles.clear();
    // The first row whose share changed: the sums above it are those kept.
    int from = n;
    if (m_whole || m_shares.size() != size_t(n)) {
        m_shares.assign(size_t(n), Share{});
        m_types.assign(size_t(n), RowType::Plain);
        m_checkpoints.clear();
        for (int r = C::FirstDataRow; r < n; ++r) {
            readRow(sheet, r);
            if (m_types[size_t(r)] == RowType::Title)
                titles.push_back(r);
        }
        from = C::FirstDataRow;
    } else {
        std::sort(m_dirty.begin(), m_dirty.end());
        m_dirty.erase(std::unique(m_dirty.begin(), m_dirty.end()), m_dirty.end());
        for (int r : m_dirty) {
            if (r < C::FirstDataRow || r >= n)
                continue;
            readRow(sheet, r);
            from = std::min(from, r);
            if (m_types[size_t(r)] == RowType::Title)
                titles.push_back(r);
        }
    }
    m_whole = false;
    m_dirty.clear();
    if (from >= n)
        return;  // nothing changed: every marker row shows its figures already

    // Added in sheet order from the last checkpoint above the first changed row, each figure as the
    // row-by-row reading adds it; the marker rows from there on get their figures.
    const size_t checkpoint = std::min(size_t(from - C::FirstDataRow) / kCheckpointRows, m_checkpoints.size());
    const Sums kept = checkpoint > 0 ? m_checkpoints[checkpoint - 1] : Sums{};
    m_checkpoints.resize(checkpoint);
    // Local sums, so that they stay in registers while the rows are added.
    BillMarkerSums block = kept.block;
    BillMarkerSums running = kept.running;
    const Share* shares = m_shares.data();
    const RowType* types = m_types.data();
    const int start = C::FirstDataRow + int(checkpoint * kCheckpointRows);
    for (int segment = start; segment < n; segment += int(kCheckpointRows)) {
        if (segment > start)
            m_checkpoints.push_back({block, running});  // the sums before this segment's first row
        const int end = std::min(n, segment + int(kCheckpointRows));
        for (int r = segment; r < end; ++r) {
            addShare(block, shares[r]);
            addShare(running, shares[r]);
            const RowType type = types[r];
            if (type == RowType::Plain)
                continue;
            if (type == RowType::Subtotal)
                markers.push_back({r, type, block});
            else if (type == RowType::Total)
                markers.push_back({r, type, running});
            block = BillMarkerSums{};
        }
    }
}

}  // namespace pricing
