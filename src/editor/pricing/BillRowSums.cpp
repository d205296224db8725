/*
 * Remembers the sums of one bill item's rows, so that a later build adds only rows appended
 * beneath them. keep stores the sums with the facts they rest on and observes the sheet; its
 * change notices then drop the record or shift its row numbers. resume hands the sums out only
 * while those facts still match.
 */
#include "editor/pricing/BillRowSums.h"

#include <algorithm>
#include <cstring>

namespace pricing {

BillRowSums::~BillRowSums()
{
    if (m_sheet)
        m_sheet->removeObserver(this);
}

int BillRowSums::resume(const grid::GridModel& sheet, int bill, int firstChild, int end, double quantity,
                        FeeBasis basis, Sums& sums) const
{
    sums = Sums();
    // The same quantity to the bit: the ratios of the rows kept were taken with it.
    if (!m_kept || &sheet != m_sheet || sheet.inBatchUpdate() || bill != m_bill || firstChild != m_firstChild
        || std::memcmp(&quantity, &m_quantity, sizeof quantity) != 0 || basis != m_basis || m_end > end)
        return firstChild;
    sums = m_sums;
    // Rows 5 to 9 kept and a group now ending at 11: the caller goes on at row 10.
    return m_end + 1;
}

void BillRowSums::keep(grid::GridModel& sheet, int bill, int firstChild, int end, double quantity, FeeBasis basis,
                       const Sums& sums)
{
    m_kept = false;
    if (sheet.inBatchUpdate())
        return;  // what changes now is told only at the batch's end
    if (&sheet != m_sheet) {
        if (m_sheet)
            m_sheet->removeObserver(this);
        m_sheet = &sheet;
        sheet.addObserver(this);
    }
    m_kept = true;
    m_bill = bill;
    m_firstChild = firstChild;
    m_end = end;
    m_quantity = quantity;
    m_basis = basis;
    m_sums = sums;
}

bool BillRowSums::touches(int row1, int row2) const
{
    const int r1 = std::min(row1, row2), r2 = std::max(row1, row2);
    return r1 <= m_end && r2 >= m_bill;
}

void BillRowSums::cellsChanged(const grid::CellRange& range)
{
    // A negative row names no definite place, so it counts as touching the kept rows.
    if (m_kept && !m_writing && (range.row1 < 0 || range.row2 < 0 || touches(range.row1, range.row2)))
        m_kept = false;
}

void BillRowSums::rowsInserted(int row, int count)
{
    if (!m_kept || row > m_end)
        return;  // below the rows kept: a new row of the bill item, or of another
    if (row <= m_bill) {
        m_bill += count;
        m_firstChild += count;
        m_end += count;
        return;
    }
    m_kept = false;
}

void BillRowSums::rowsRemoved(int row, int count)
{
    if (!m_kept || row > m_end)
        return;
    // With the bill item at 8, removing rows 5 and 6 moves it to 6 (5 + 2 <= 8); removing 7 and 8
    // takes the bill item itself and drops the record.
    if (row + count <= m_bill) {
        m_bill -= count;
        m_firstChild -= count;
        m_end -= count;
        return;
    }
    m_kept = false;
}

void BillRowSums::rowPropertiesChanged(int row1, int row2)
{
    if (m_kept && !m_writing && (row1 < 0 || row2 < 0 || touches(row1, row2)))
        m_kept = false;
}

void BillRowSums::gridDestroyed()
{
    m_sheet = nullptr;
    m_kept = false;
}

}  // namespace pricing
