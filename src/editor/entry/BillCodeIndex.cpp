/*
 * Answers which order number is the highest under a code prefix from counts kept in memory. The
 * first query rebuilds the counts from the grid, and the observer callbacks then adjust them
 * change by change. m_codes holds the code last counted for each row, so a changed or removed row
 * can be taken out of m_orders again. A callback that cannot adjust the counts clears m_valid, and
 * the next query rebuilds.
 */
#include "editor/entry/BillCodeIndex.h"

#include "editor/entry/TypedCode.h"
#include "foundation/CheckedNumber.h"

#include <algorithm>

namespace editor {
namespace {

constexpr int kPrefixLength = 9;
constexpr int kFirstRow = 1;  // row 0 is the header

// Reads the three characters after the prefix: "010101001002" gives "002", so 2.
long orderOf(const QString& code)
{
    return checked::toIntegerOr<long>(codeValue(code.mid(kPrefixLength, 3)), 0);
}

}  // namespace

BillCodeIndex::BillCodeIndex(grid::GridModel& grid, int codeColumn) : m_grid(&grid), m_col(codeColumn)
{
    m_grid->addObserver(this);
}

BillCodeIndex::~BillCodeIndex()
{
    // gridDestroyed clears m_grid, so a grid that went first is not called here.
    if (m_grid)
        m_grid->removeObserver(this);
}

long BillCodeIndex::highest(const QString& prefix)
{
    if (!m_grid)
        return 0;
    if (m_resetting) {
        // The grid changes without telling: read it.
        long result = 0;
        for (int r = kFirstRow; r < m_grid->rows(); ++r) {
            const QString code = m_grid->text(r, m_col);
            if (QStringView(code).left(kPrefixLength) == prefix)
                result = std::max(result, orderOf(code));
        }
        return result;
    }
    if (!m_valid)
        rebuild();
    const auto it = m_orders.constFind(prefix);
    // add can leave a prefix with an empty map, on which rbegin must not be dereferenced.
    if (it == m_orders.cend() || it->empty())
        return 0;
    return std::max(0L, it->rbegin()->first);
}

void BillCodeIndex::add(const QString& code, int delta)
{
    // An order of 0 or below never raises the highest (which is 0 at least): such codes, every
    // norm's and every code of nine characters or fewer among them, are not counted.
    if (code.size() <= kPrefixLength)
        return;
    const long order = orderOf(code);
    if (order <= 0)
        return;
    std::map<long, int>& orders = m_orders[code.left(kPrefixLength)];
    // Rows sharing a code are counted: with two rows at order 2, removing one leaves a count of 1
    // and 2 stays in use; removing the other erases it.
    const int count = (orders[order] += delta);
    if (count <= 0)
        orders.erase(order);
}

void BillCodeIndex::rebuild()
{
    m_orders.clear();
    // One slot per grid row, the header's staying empty, so that a row number indexes m_codes
    // directly.
    m_codes.assign(std::vector<QString>(static_cast<size_t>(m_grid->rows())));
    for (int r = kFirstRow; r < m_grid->rows(); ++r) {
        m_codes[size_t(r)] = m_grid->text(r, m_col);
        add(m_codes[size_t(r)], 1);
    }
    m_valid = true;
}

void BillCodeIndex::cellsChanged(const grid::CellRange& range)
{
    if (!m_valid)
        return;
    const int c1 = std::min(range.col1, range.col2), c2 = std::max(range.col1, range.col2);
    if (m_col < c1 || m_col > c2)
        return;
    const int r1 = std::max(std::min(range.row1, range.row2), kFirstRow);
    const int r2 = std::min(std::max(range.row1, range.row2), m_grid->rows() - 1);
    for (int r = r1; r <= r2; ++r) {
        QString& known = m_codes[size_t(r)];
        const QString now = m_grid->text(r, m_col);
        if (now == known)
            continue;
        // The old code must be uncounted before known is overwritten, as the grid already holds
        // the new text.
        add(known, -1);
        add(now, 1);
        known = now;
    }
}

void BillCodeIndex::rowsInserted(int row, int count)
{
    if (!m_valid || row < kFirstRow) {
        m_valid = false;
        return;
    }
    // New rows are empty.
    m_codes.insertDefault(size_t(row), size_t(count));
}

void BillCodeIndex::rowsRemoved(int row, int count)
{
    if (!m_valid || row < kFirstRow) {
        m_valid = false;
        return;
    }
    // The codes come from m_codes and are uncounted before the erase shifts the later rows into
    // their slots.
    for (int r = row; r < row + count; ++r)
        add(m_codes[size_t(r)], -1);
    m_codes.erase(size_t(row), size_t(count));
}

void BillCodeIndex::gridAboutToBeReset()
{
    m_resetting = true;
    m_valid = false;
}

void BillCodeIndex::gridReset()
{
    m_resetting = false;
    m_valid = false;
}

void BillCodeIndex::gridDestroyed()
{
    m_grid = nullptr;
    m_valid = false;
}

}  // namespace editor
