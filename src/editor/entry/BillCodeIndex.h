#pragma once
#include <QHash>
#include <QString>
#include <map>
#include <vector>

#include "platform/grid/GapArray.h"
#include "platform/grid/GridModel.h"

namespace editor {

// The order suffixes in use in one sheet, per nine-character code: what GetBillOrder reads. It
// follows every change of the sheet's code column as the grid reports it, so that entering a bill
// costs no scan of the sheet; while the grid changes without reporting (a batch) and after a
// reset, it is read from the sheet again.
class BillCodeIndex : public grid::GridObserver {
public:
    BillCodeIndex(grid::GridModel& grid, int codeColumn);
    ~BillCodeIndex();
    BillCodeIndex(const BillCodeIndex&) = delete;
    BillCodeIndex& operator=(const BillCodeIndex&) = delete;

    // The highest order number among rows 1 to last whose code's first nine characters (the whole
    // code when shorter) are `prefix`; 0 when none.
    long highest(const QString& prefix);

private:
    void cellsChanged(const grid::CellRange& range) override;
    void rowsInserted(int row, int count) override;
    void rowsRemoved(int row, int count) override;
    void gridAboutToBeReset() override;
    void gridReset() override;
    void gridDestroyed() override;

    void add(const QString& code, int delta);
    void rebuild();

    grid::GridModel* m_grid;
    int m_col;
    bool m_valid = false;     // m_codes and m_orders follow the grid
    bool m_resetting = false; // between a reset's start and end the grid reports nothing
    // The code column, row by row; rows come and go where entry inserts them, in moves of the
    // rows between two such places.
    grid::memory::GapArray<QString> m_codes;
    QHash<QString, std::map<long, int>> m_orders;     // prefix -> order number -> rows
};

}  // namespace editor
