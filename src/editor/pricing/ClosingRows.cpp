/*
 * Turns change notifications into small corrections of per-block sums and writes those sums into
 * the subtotal and total rows. Between updates the observer methods mark rows, shift row numbers
 * or subtract the figures of removed rows. Then update reads the marked rows through absorb, or
 * everything through readWhole, lets the dependent rows price again, and ends with write. While
 * m_whole is set, the kept rows, blocks and events may be stale and must not be used until
 * readWhole has rebuilt them.
 */
#include "editor/pricing/ClosingRows.h"

#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetSums.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"

#include <algorithm>
#include <cmath>

namespace pricing {

namespace C = SheetColumns;

namespace {

// Cells are read as doubles, so the enumerators are kept as integers that compare with them
// directly.
constexpr int kTitle = static_cast<int>(SheetRowKind::Title);
constexpr int kMarker = static_cast<int>(SheetRowKind::Subtotal);
constexpr int kExplanation = static_cast<int>(SheetRowKind::Explanation);
constexpr int kAfterTax = static_cast<int>(SheetRowKind::SupplementaryAfterTax);
constexpr int kSubtotal = static_cast<int>(RowMarker::Subtotal);
constexpr int kTotal = static_cast<int>(RowMarker::Total);

// Beyond this many rows changed at once a whole reading costs no more than following them.
constexpr size_t kDirtyLimit = 4096;
// Larger than any block index: std::min with a real block yields that block, and with no block
// moved the loop over totals in write does not start.
constexpr size_t kNone = size_t(-1);

// The cells a title row shows empty.
constexpr int kBillTitleCells[] = {C::Amount,           C::CompositeAmount,  C::LabourAmount,    C::BaseAmount,
                                   C::BaseLabourAmount, C::BaseMachineAmount, C::FeeBase,         C::CompositeLabour,
                                   C::CompositeMachine, C::CompositeMaterial, C::ManagementFee,   C::Profit,
                                   C::ProvisionalPrice};
constexpr int kNormTitleCells[] = {C::Amount,           C::CompositeAmount,   C::LabourAmount, C::BaseAmount,
                                   C::BaseLabourAmount, C::BaseMachineAmount, C::FeeBase};

}  // namespace

ClosingRows::~ClosingRows()
{
    if (m_sheet)
        m_sheet->removeObserver(this);
}

ClosingRows::Exact ClosingRows::exact(double value)
{
    // Beyond any amount a sheet can hold (and not a number): nothing.
    if (!(std::fabs(value) < 1e24))
        return 0;
    // A figure of 12.34 becomes 12340000. Values under 1e24 stay under 1e30 here, which leaves the
    // 128-bit integer (about 1.7e38) room to add more than a hundred million of them.
    return Exact(std::nearbyint(value * kUnitsPerOne));
}

double ClosingRows::value(Exact exact)
{
    return double(exact) / kUnitsPerOne;
}

ClosingRows::Sums ClosingRows::exactOf(const Row& row)
{
    Sums s;
    for (int i = 0; i < kFigures; ++i)
        s.v[i] = exact(row.v[i]);
    return s;
}

void ClosingRows::follow(grid::GridModel& sheet)
{
    if (m_sheet == &sheet)
        return;
    if (m_sheet)
        m_sheet->removeObserver(this);
    m_sheet = &sheet;
    m_sheet->addObserver(this);
    invalidate();
}

// The dirty flags inside m_rows may stay set, because readWhole replaces those rows altogether.
void ClosingRows::invalidate()
{
    m_whole = true;
    m_dirty.clear();
    m_blocksTouched.clear();
}

// Clearing m_pending also lets the next change call m_changeHeard again.
void ClosingRows::takenCareOf()
{
    invalidate();
    m_pending = false;
}

// ---- hearing the sheet ----------------------------------------------------------------------

void ClosingRows::heard()
{
    if (m_pending)
        return;
    // Set before the call: a callback that updates at once leaves the flag cleared, and a change
    // made inside the callback does not call it a second time.
    m_pending = true;
    if (m_changeHeard)
        m_changeHeard();
}

void ClosingRows::heardWhole()
{
    invalidate();
    heard();
}

void ClosingRows::markDirty(int row)
{
    // A row beyond what is kept is passed over here; update compares the row counts and reads the
    // whole sheet if they differ.
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    Row& kept = m_rows[size_t(row)];
    // The flag keeps a row from being listed twice, so repeated writes to one row do not use up
    // the limit.
    if (kept.dirty)
        return;
    if (m_dirty.size() >= kDirtyLimit) {
        invalidate();
        return;
    }
    kept.dirty = true;
    m_dirty.push_back(row);
}

void ClosingRows::cellsChanged(const grid::CellRange& range)
{
    // Without this, the figures written into the closing rows would mark those rows as changed and
    // ask for another update each time.
    if (m_writing)
        return;
    heard();
    if (m_whole)
        return;
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    if (r1 < 0 || size_t(r2 - r1) >= kDirtyLimit) {
        invalidate();
        return;
    }
    // The loop also ends when markDirty reaches its limit and gives up on single rows.
    for (int r = r1; r <= r2 && !m_whole; ++r)
        markDirty(r);
}

void ClosingRows::rowsInserted(int row, int count)
{
    heard();
    if (m_whole)
        return;
    // A row equal to the size is an append and can be followed.
    if (row < 0 || size_t(row) > m_rows.size()) {
        invalidate();
        return;
    }
    // Empty rows: they add nothing until they are written, which is heard.
    m_rows.insertDefault(size_t(row), size_t(count));
    // Marked rows keep pointing at the same content: with 2 rows inserted at row 10, a marked row
    // 10 becomes 12 and a marked row 9 stays.
    for (int& r : m_dirty)
        if (r >= row)
            r += count;
    // An event standing at the insertion row moves down too, so the new rows join the block it
    // ends. The number and order of blocks do not change.
    const auto first = std::lower_bound(m_eventRows.begin(), m_eventRows.end(), row);
    for (auto it = first; it != m_eventRows.end(); ++it)
        *it += count;
}

// This runs while m_rows and m_eventRows still use the old row numbers, so blockOf finds the right
// block; rowsRemoved shifts them afterwards.
void ClosingRows::rowsAboutToBeRemoved(int row, int count)
{
    heard();
    if (m_whole)
        return;
    if (row < 0 || size_t(row) + size_t(count) > m_rows.size()) {
        invalidate();
        return;
    }
    // The rows' figures, as kept, leave their blocks; a title or marker row going changes the blocks.
    for (int r = row; r < row + count; ++r) {
        const Row& kept = m_rows[size_t(r)];
        // Giving up halfway is harmless to the sums, since m_whole makes rowsRemoved return at
        // once and the blocks are rebuilt from nothing.
        if (kept.type != RowType::Plain) {
            invalidate();
            return;
        }
        // The kept figures are taken, not the cells: a row changed since the last update has only
        // its old figures in the sums.
        const Sums gone = exactOf(kept);
        const size_t block = blockOf(r);
        if (m_rules.normMode)
            m_blocksTouched.push_back(block);
        Sums& sums = m_blocks[block];
        bool moved = false;
        for (int i = 0; i < kFigures; ++i) {
            // A row without figures leaves its block unmoved, so removing it causes no closing row
            // to be written on that account.
            if (gone.v[i] != 0) {
                sums.v[i] -= gone.v[i];
                moved = true;
            }
        }
        if (moved)
            blockChanged(block);
    }
}

void ClosingRows::rowsRemoved(int row, int count)
{
    if (m_whole)
        return;
    m_rows.erase(size_t(row), size_t(count));
    std::vector<int> dirty;
    dirty.reserve(m_dirty.size());
    for (int r : m_dirty) {
        // With rows 5 and 6 removed, a marked row 7 becomes 5, a marked row 5 is dropped and a
        // marked row 4 stays.
        if (r >= row + count)
            dirty.push_back(r - count);
        else if (r < row)
            dirty.push_back(r);
    }
    m_dirty.swap(dirty);
    // No event lies inside the removed range, because rowsAboutToBeRemoved would have invalidated;
    // the first one found is below the range.
    const auto first = std::lower_bound(m_eventRows.begin(), m_eventRows.end(), row);
    for (auto it = first; it != m_eventRows.end(); ++it)
        *it -= count;
}

void ClosingRows::gridDestroyed()
{
    m_sheet = nullptr;
    invalidate();
}

// ---- the blocks ------------------------------------------------------------------------------

size_t ClosingRows::blockOf(int row) const
{
    // With events at rows 10 and 20, rows up to 10 give block 0, rows 11 to 20 block 1 and later
    // rows block 2. An event row thus gives its own index, which write relies on.
    return size_t(std::lower_bound(m_eventRows.begin(), m_eventRows.end(), row) - m_eventRows.begin());
}

void ClosingRows::blockChanged(size_t block)
{
    if (block < m_blockMoved.size())
        m_blockMoved[block] = 1;
    m_firstMoved = std::min(m_firstMoved, block);
    // m_prefixKnown counts the valid entries of m_before. Entry k adds the blocks before k, so a
    // change in block 2 leaves entries 0 to 2 valid and the count drops to 3 at most.
    m_prefixKnown = std::min(m_prefixKnown, block + 1);
}

// The amounts a priced row adds to its block: its amount and its parts, at market and base prices.
void ClosingRows::readAmounts(const grid::GridModel& sheet, int r, Row& row)
{
    row.v[Amount] = cellValue(sheet, r, C::Amount);
    row.v[Labour] = cellValue(sheet, r, C::LabourAmount);
    row.v[Machine] = cellValue(sheet, r, C::MachineAmount);
    row.v[MainMaterial] = cellValue(sheet, r, C::MainMaterialAmount);
    row.v[Base] = cellValue(sheet, r, C::BaseAmount);
    row.v[BaseLabour] = cellValue(sheet, r, C::BaseLabourAmount);
    row.v[BaseMachine] = cellValue(sheet, r, C::BaseMachineAmount);
}

ClosingRows::Row ClosingRows::readRow(const grid::GridModel& sheet, int r) const
{
    Row row{};
    const double kind = cellValue(sheet, r, C::RowKind);
    if (kind == kTitle) {
        row.type = RowType::Title;
    } else if (kind == kMarker) {
        const double marker = cellValue(sheet, r, C::RecordId);
        // A marker with another id still ends its block, though write puts no figures into it.
        row.type = marker == kSubtotal ? RowType::Subtotal : marker == kTotal ? RowType::Total : RowType::OtherMarker;
    }
    if (row.type != RowType::Plain)
        return row;  // what the closing rows write there is not added again
    if (m_rules.normMode) {
        if (isPricedKind(kind) || kind == kAfterTax) {
            readAmounts(sheet, r, row);
            row.v[FeeBase] = cellValue(sheet, r, C::FeeBase);
            row.refreshed = kind == kExplanation || sheet.text(r, C::Unit).startsWith(QLatin1Char('%'));
        }
        return row;
    }
    // In bill mode such a row adds nothing at all, its provisional price included.
    if (cellValue(sheet, r, C::MeasureFlag) == MeasureMark::ProvisionalSum)
        return row;
    // Kind 0 rows feed BillAmount, Fee, Profit and Provisional, rows with a level feed Amount and
    // its parts. The two amounts are kept apart so that neither is added onto the other.
    if (kind == 0) {
        const double quantity = cellValue(sheet, r, C::Quantity);
        row.v[BillAmount] = cellValue(sheet, r, C::Amount);
        // The fee and profit cells hold figures per unit: a quantity of 10 with a fee of 1.5 adds
        // 15.
        row.v[Fee] = quantity * cellValue(sheet, r, C::ManagementFee);
        row.v[Profit] = quantity * cellValue(sheet, r, C::Profit);
        row.v[Provisional] = cellValue(sheet, r, C::ProvisionalPrice);
    } else if (cellValue(sheet, r, C::Level) > 0) {
        readAmounts(sheet, r, row);
    }
    return row;
}

// ---- the update ------------------------------------------------------------------------------

void ClosingRows::readWhole(grid::GridModel& sheet, const Refresh& refresh)
{
    const int n = std::max(sheet.rows(), 0);
    // Rows above the first data row keep zero figures, so that an index into m_rows is the sheet's
    // own row number.
    std::vector<Row> rows(size_t(n), Row{});
    // Added rather than assigned, so rows that absorb read before giving up are counted too.
    m_rowsRead += size_t(std::max(n - int(C::FirstDataRow), 0));
    m_eventRows.clear();
    m_eventTypes.clear();
    // One block is open from the start and each event opens another, so there is always one block
    // more than events.
    m_blocks.assign(1, Sums{});
    for (int r = C::FirstDataRow; r < n; ++r) {
        const Row read = readRow(sheet, r);
        rows[size_t(r)] = read;
        if (read.type != RowType::Plain) {
            m_eventRows.push_back(r);
            m_eventTypes.push_back(read.type);
            m_blocks.emplace_back();
        } else {
            m_blocks.back().add(exactOf(read));
        }
    }
    m_rows.assign(std::move(rows));
    m_dirty.clear();
    // Rows that price from other rows take their unit prices again (their amounts, which is what
    // they add, stay as they are).
    if (m_rules.normMode && refresh) {
        const OwnWrites own(*this);
        for (int r = C::FirstDataRow; r < n; ++r)
            if (m_rows[size_t(r)].refreshed)
                refresh(sheet, r, cellValue(sheet, r, C::RowKind) == kExplanation);
    }
    m_before.assign(m_eventRows.size() + 1, Sums{});
    // Only the zero entry before the first event is known; write fills in the others as totals
    // need them.
    m_prefixKnown = 1;
    m_blockMoved.assign(m_blocks.size(), 1);
    m_firstMoved = 0;
    // Titles are emptied only through this list, so every event goes into it; the moved flags
    // alone would reach just the subtotals and totals.
    m_eventsTouched = m_eventRows;
    m_whole = false;
}

bool ClosingRows::absorb(grid::GridModel& sheet)
{
    std::vector<int> rows;
    rows.swap(m_dirty);
    std::sort(rows.begin(), rows.end());
    const int n = int(m_rows.size());
    for (int r : rows) {
        if (r < 0 || r >= n)
            continue;
        Row& kept = m_rows[size_t(r)];
        // Cleared so that a later change to this row is listed again.
        kept.dirty = false;
        if (r < C::FirstDataRow)
            continue;
        const Row read = readRow(sheet, r);
        ++m_rowsRead;
        if (read.type != kept.type)
            return false;  // a title or marker row made or unmade: the blocks change
        const size_t block = blockOf(r);
        // Noted before the figures are compared: the block's dependent rows price again even if
        // this row's own figures come out the same.
        if (m_rules.normMode)
            m_blocksTouched.push_back(block);
        if (kept.type != RowType::Plain) {
            // Someone wrote into a title or marker row: it shows its figures again.
            m_eventsTouched.push_back(r);
            continue;
        }
        const Sums before = exactOf(kept), after = exactOf(read);
        Sums& sums = m_blocks[block];
        bool moved = false;
        for (int i = 0; i < kFigures; ++i) {
            // Compared after rounding to millionths, and only the difference is added: an amount
            // going from 100 to 120 adds 20000000 units.
            if (before.v[i] != after.v[i]) {
                sums.v[i] += after.v[i] - before.v[i];
                moved = true;
            }
        }
        // Must follow the subtraction of the old figures. From here on these are the figures a
        // removal or the next change takes out.
        kept = read;
        if (moved)
            blockChanged(block);
    }
    return true;
}

void ClosingRows::refreshBlocks(grid::GridModel& sheet, const Refresh& refresh)
{
    // The explanation and percentage rows of each block with a change price from its rows again;
    // their amounts, which is what they add, stay as they are.
    std::vector<size_t> blocks;
    // Emptied even when nothing is refreshed below, so old block indexes do not reach a later
    // update.
    blocks.swap(m_blocksTouched);
    if (!m_rules.normMode || !refresh)
        return;
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    const OwnWrites own(*this);
    const int n = int(m_rows.size());
    for (size_t block : blocks) {
        if (block > m_eventRows.size())
            continue;
        // Block k runs from the row after event k - 1 to event k: with events at rows 10 and 20,
        // block 1 covers rows 11 to 20.
        const int first = block == 0 ? int(C::FirstDataRow) : m_eventRows[block - 1] + 1;
        const int last = block < m_eventRows.size() ? m_eventRows[block] : n - 1;
        for (int r = std::max(first, int(C::FirstDataRow)); r <= last && r < n; ++r) {
            const Row& kept = m_rows[size_t(r)];
            if (kept.refreshed)
                refresh(sheet, r, cellValue(sheet, r, C::RowKind) == kExplanation);
        }
    }
}

void ClosingRows::emptyTitle(grid::GridModel& sheet, int row)
{
    if (m_rules.normMode) {
        for (int col : kNormTitleCells)
            emptyCell(sheet, row, col);
    } else {
        for (int col : kBillTitleCells)
            emptyCell(sheet, row, col);
    }
}

void ClosingRows::writeMarker(grid::GridModel& sheet, int row, bool subtotal, const Sums& S)
{
    const auto put = [&](int col, Exact figure) {
        const QString text = modFuction::FormatNumber(value(figure), m_rules.amountFormat);
        if (sheet.text(row, col) != text)
            sheet.setText(row, col, text);
    };
    const auto amounts = [&](Exact amount) {
        put(C::Amount, amount);
        put(C::LabourAmount, S.v[Labour]);
        put(C::MachineAmount, S.v[Machine]);
        // Material is what labour and machine leave of the amount: 100 less 30 and 20 shows 50.
        // The subtraction is done on integers, so no rounding creeps in before formatting.
        put(C::MaterialAmount, amount - S.v[Labour] - S.v[Machine]);
        put(C::MainMaterialAmount, S.v[MainMaterial]);
        put(C::BaseAmount, S.v[Base]);
        put(C::BaseLabourAmount, S.v[BaseLabour]);
        put(C::BaseMachineAmount, S.v[BaseMachine]);
        put(C::BaseMaterialAmount, S.v[Base] - S.v[BaseLabour] - S.v[BaseMachine]);
    };
    if (m_rules.normMode) {
        // In norm mode a total row keeps whatever its quantity cell holds; in bill mode both kinds
        // of row have it emptied.
        if (subtotal)
            emptyCell(sheet, row, C::Quantity);
        amounts(S.v[Amount]);
        put(C::FeeBase, S.v[FeeBase]);
        return;
    }
    const Exact billAmount = S.v[BillAmount];
    emptyCell(sheet, row, C::Quantity);
    amounts(billAmount);
    put(C::CompositeAmount, billAmount);
    if (m_rules.measureSheet)
        put(C::CompositePrice, billAmount);
    emptyCell(sheet, row, C::FeeBase);
    put(C::CompositeLabour, S.v[Labour]);
    put(C::CompositeMachine, S.v[Machine]);
    // This remainder starts from the level rows' amount, while the material amount above starts
    // from the bill items' amount, so the two can differ.
    put(C::CompositeMaterial, S.v[Amount] - S.v[Labour] - S.v[Machine]);
    put(C::ManagementFee, S.v[Fee]);
    put(C::Profit, S.v[Profit]);
    put(C::ProvisionalPrice, S.v[Provisional]);
}

void ClosingRows::write(grid::GridModel& sheet)
{
    const OwnWrites own(*this);
    const size_t events = m_eventRows.size();
    std::vector<char> write(events, 0);
    // A subtotal shows its own block alone, so movement in other blocks does not concern it.
    for (size_t e = 0; e < events; ++e)
        if (m_blockMoved[e] && m_eventTypes[e] == RowType::Subtotal)
            write[e] = 1;
    // Every total at or below the first block that moved shows it.
    for (size_t e = m_firstMoved; e < events; ++e)
        if (m_eventTypes[e] == RowType::Total)
            write[e] = 1;
    std::vector<int> titles;
    for (int r : m_eventsTouched) {
        const size_t e = blockOf(r);
        // Accepts a row only if it is an event row itself, since blockOf also answers for the
        // plain rows above an event.
        if (e >= events || m_eventRows[e] != r)
            continue;
        if (m_eventTypes[e] == RowType::Title)
            titles.push_back(r);
        else
            write[e] = 1;
    }
    for (int r : titles)
        emptyTitle(sheet, r);
    for (size_t e = 0; e < events; ++e) {
        if (!write[e])
            continue;
        if (m_eventTypes[e] == RowType::Subtotal) {
            writeMarker(sheet, m_eventRows[e], true, m_blocks[e]);
        } else if (m_eventTypes[e] == RowType::Total) {
            // The sums of every block up to and with this one.
            for (; m_prefixKnown <= e; ++m_prefixKnown) {
                // For a total at event 2 with one entry known, entry 1 becomes block 0 and entry 2
                // becomes blocks 0 and 1. Later totals go on from there instead of adding from the
                // top.
                m_before[m_prefixKnown] = m_before[m_prefixKnown - 1];
                m_before[m_prefixKnown].add(m_blocks[m_prefixKnown - 1]);
            }
            Sums running = m_before[e];
            running.add(m_blocks[e]);
            writeMarker(sheet, m_eventRows[e], false, running);
        }
    }
    // Reset only after every row is written; if a write throws, update invalidates and all rows
    // are written next time.
    std::fill(m_blockMoved.begin(), m_blockMoved.end(), 0);
    m_firstMoved = kNone;
    m_eventsTouched.clear();
}

void ClosingRows::update(grid::GridModel& sheet, const ClosingRules& rules, const Refresh& refresh)
{
    follow(sheet);
    m_rowsRead = 0;
    // The rules decide which figures a row adds, so figures kept under other rules cannot be
    // reused.
    if (!(rules == m_rules)) {
        m_rules = rules;
        invalidate();
    }
    try {
        if (!m_whole && m_rows.size() != size_t(std::max(sheet.rows(), 0)))
            invalidate();
        // Inside a batch the changes still to come are heard only as the reset at its end.
        if (sheet.inBatchUpdate())
            invalidate();
        // When absorb gives up it may have corrected some blocks already; invalidating sends this
        // same update on to readWhole.
        if (!m_whole && !absorb(sheet))
            invalidate();
        if (m_whole)
            readWhole(sheet, refresh);
        else
            refreshBlocks(sheet, refresh);
        write(sheet);
    } catch (...) {
        // absorb has emptied the list of marked rows by then, so what is left could not be
        // resumed.
        invalidate();
        throw;
    }
    // Changes later in the batch will not be told row by row, so what was just read cannot serve
    // the next update.
    if (sheet.inBatchUpdate())
        invalidate();
    m_pending = false;
}

}  // namespace pricing
