#pragma once
#include <vector>

#include "platform/grid/GridModel.h"

// The rows of one sheet changed since a cache of what its rows add up last read them, heard as an
// observer of the sheet. Whatever cannot be followed row by row (rows inserted or removed, a
// reset, which is how a batch of changes ends, a block of many rows, another sheet) asks for a
// reading of the whole sheet.
namespace pricing {

class ChangedRows : private grid::GridObserver {
public:
    ChangedRows() = default;
    ~ChangedRows();
    ChangedRows(const ChangedRows&) = delete;
    ChangedRows& operator=(const ChangedRows&) = delete;

    // Follows this sheet; a sheet other than the one followed so far is to be read whole.
    void watch(grid::GridModel& sheet);
    // The whole sheet is to be read.
    void invalidate();
    bool whole() const { return m_whole; }
    // The rows changed (while not whole), in order, each once.
    const std::vector<int>& rows();
    // All heard so far is read; `whole`: the next reading is to be whole still.
    void clear(bool whole = false);

private:
    // GridObserver
    void cellsChanged(const grid::CellRange& range) override;
    void rowsInserted(int, int) override { invalidate(); }
    void rowsRemoved(int, int) override { invalidate(); }
    // Outline, row data and hiding are not read by the caches: their changes need nothing.
    void gridReset() override { invalidate(); }
    void gridDestroyed() override;

    grid::GridModel* m_sheet = nullptr;
    bool m_whole = true;
    std::vector<int> m_dirty;
};

}  // namespace pricing
