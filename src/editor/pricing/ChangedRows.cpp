/*
 * Collects the numbers of the rows whose cells changed, and falls back to a single whole-sheet
 * flag when they cannot be listed. A reader calls watch first, then asks whole, takes rows if it
 * is false, and calls clear once it has read.
 */
#include "editor/pricing/ChangedRows.h"

#include <algorithm>
#include <cstddef>

namespace pricing {

namespace {

// Beyond this many changed rows a whole reading costs no more than following them.
constexpr size_t kDirtyLimit = 4096;

}  // namespace

ChangedRows::~ChangedRows()
{
    if (m_sheet)
        m_sheet->removeObserver(this);
}

void ChangedRows::watch(grid::GridModel& sheet)
{
    if (m_sheet == &sheet)
        return;
    if (m_sheet)
        m_sheet->removeObserver(this);
    m_sheet = &sheet;
    m_sheet->addObserver(this);
    invalidate();
}

void ChangedRows::invalidate()
{
    m_whole = true;
    m_dirty.clear();
}

const std::vector<int>& ChangedRows::rows()
{
    std::sort(m_dirty.begin(), m_dirty.end());
    m_dirty.erase(std::unique(m_dirty.begin(), m_dirty.end()), m_dirty.end());
    return m_dirty;
}

void ChangedRows::clear(bool whole)
{
    m_whole = whole;
    m_dirty.clear();
}

void ChangedRows::cellsChanged(const grid::CellRange& range)
{
    if (m_whole)
        return;
    const int r1 = std::min(range.row1, range.row2), r2 = std::max(range.row1, range.row2);
    // Duplicates stay in the list until rows() sorts it, so one row written again and again also
    // counts towards the limit.
    if (r1 < 0 || size_t(r2 - r1) >= kDirtyLimit || m_dirty.size() >= kDirtyLimit) {
        invalidate();
        return;
    }
    for (int r = r1; r <= r2; ++r)
        m_dirty.push_back(r);
}

void ChangedRows::gridDestroyed()
{
    m_sheet = nullptr;
    invalidate();
}

}  // namespace pricing
