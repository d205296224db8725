#include "analysis/prices/ProjectSelection.h"

#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "summary/data/SummaryDatabase.h"

namespace analysis::prices {

void ProjectSelection::load(const grid::GridModel& index, int first)
{
    m_rows.clear();
    if (first < 0 || first >= index.rows())
        return;
    int last = first;
    for (int child = index.lastChild(last); child > last; child = index.lastChild(last))
        last = child;
    m_rows.reserve(size_t(last - first + 1));
    for (int e = first; e <= last; ++e) {
        SelectionRow row;
        row.name = index.text(e, summary::IndexCol::Name);
        row.indexRow = e;
        row.level = checked::toIntegerOr<int>(summary::cellNumber(index.text(e, summary::IndexCol::Level)), 0);
        row.outline = index.outlineLevel(e);
        row.hasChildren = index.lastChild(e) > e;
        for (int p = int(m_rows.size()) - 1; p >= 0; --p)
            if (m_rows[size_t(p)].outline < row.outline) {
                row.parent = p;
                break;
            }
        m_rows.push_back(row);
    }
}

void ProjectSelection::setChecked(int row, bool checked)
{
    if (row < 0 || row >= count())
        return;
    m_rows[size_t(row)].checked = checked;
    // The descendants follow the outline: every later row until one at the row's level or above.
    const int outline = m_rows[size_t(row)].outline;
    for (int r = row + 1; r < count() && m_rows[size_t(r)].outline > outline; ++r)
        m_rows[size_t(r)].checked = checked;
}

void ProjectSelection::toggle(int row)
{
    if (row >= 0 && row < count())
        setChecked(row, !m_rows[size_t(row)].checked);
}

QString ProjectSelection::BuildIdFilter() const
{
    std::vector<bool> checked;
    checked.reserve(m_rows.size());
    for (const SelectionRow& r : m_rows)
        checked.push_back(r.checked);
    const QString filter = summary::previewFilter(checked);
    return filter.isEmpty() ? QStringLiteral("h_ProjectOrg.ID in(-2)") : filter;
}

}  // namespace analysis::prices
