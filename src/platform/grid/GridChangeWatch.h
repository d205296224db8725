#pragma once
#include "platform/grid/GridModel.h"

#include <utility>
#include <vector>

namespace grid {

// Tells whether any of the grids it watches changed (texts, formats, rows, row or column
// properties, a reset) since it was last cleared. Moving the current cell is no change. It starts
// changed: nothing is known of what was done before it watched. A watched grid that is destroyed
// is forgotten. Watching costs one flag per notification.
class GridChangeWatch : private GridObserver {
public:
    GridChangeWatch() = default;
    ~GridChangeWatch()
    {
        for (GridModel* g : m_grids)
            g->removeObserver(this);
    }
    GridChangeWatch(const GridChangeWatch&) = delete;
    GridChangeWatch& operator=(const GridChangeWatch&) = delete;

    void watch(GridModel& grid)
    {
        grid.addObserver(this);
        m_grids.push_back(&grid);
    }
    // From now on only texts written into these columns, rows inserted or removed and resets
    // count as changes: formats and row or column properties do not.
    void onlyColumns(std::vector<int> columns) { m_columns = std::move(columns); }
    bool changed() const { return m_changed; }
    void clear() { m_changed = false; }
    void setChanged() { m_changed = true; }

private:
    void cellsChanged(const CellRange& range) override
    {
        if (m_columns.empty()) {
            m_changed = true;
            return;
        }
        for (int col : m_columns)
            if (col >= range.col1 && col <= range.col2)
                m_changed = true;
    }
    void rowsInserted(int, int) override { m_changed = true; }
    void rowsRemoved(int, int) override { m_changed = true; }
    void rowPropertiesChanged(int, int) override { m_changed = m_changed || m_columns.empty(); }
    void columnPropertiesChanged(int) override { m_changed = m_changed || m_columns.empty(); }
    void gridReset() override { m_changed = true; }
    void gridDestroyed() override
    {
        // Which of them goes is not told: the watch lets go of them all (the grids still live,
        // the dying one too, until its destructor is done).
        for (GridModel* g : m_grids)
            g->removeObserver(this);
        m_grids.clear();
        m_changed = true;
    }

    std::vector<GridModel*> m_grids;
    std::vector<int> m_columns;  // empty: every change counts
    bool m_changed = true;
};

}  // namespace grid
