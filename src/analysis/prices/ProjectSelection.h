#pragma once
#include <QString>

#include <vector>

namespace grid {
class GridModel;
}

// The choice of a project's unit works for the price collection: one tree row per index row of
// the project, in index order, so that tree row k stands for the h_ProjectOrg row with ID k + 1
// of the collection database.
namespace analysis::prices {

struct SelectionRow {
    QString name;       // index column 0
    int indexRow = 0;   // the row in the project index
    int level = 0;      // index column 37: 1 project, 2 single works, 3 unit work
    int outline = 0;    // the outline level of the index row
    int parent = -1;    // the tree row of the parent; -1 for the project
    bool hasChildren = false;
    bool checked = true;
};

class ProjectSelection {
public:
    // LoadProjectTree: the rows of the project that starts at index row `first` (a project
    // node), to its last descendant; every row checked. Empty when `first` is no row of the index.
    void load(const grid::GridModel& index, int first);

    const std::vector<SelectionRow>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    int lastIndexRow() const { return m_rows.empty() ? -1 : m_rows.back().indexRow; }

    // A click on a row's box: checked becomes unchecked and the other way round, and the row's
    // descendants take the new state; its parents are never changed (SetChildCheck).
    void toggle(int row);
    void setChecked(int row, bool checked);

    // BuildIdFilter: "h_ProjectOrg.ID in(-2)" when no row is checked, else the shorter of the
    // checked and unchecked lists as the summary's preview writes it.
    QString BuildIdFilter() const;

private:
    std::vector<SelectionRow> m_rows;
};

}  // namespace analysis::prices
