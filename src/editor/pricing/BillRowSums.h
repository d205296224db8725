#pragma once
#include "editor/pricing/SheetPricing.h"
#include "platform/grid/GridModel.h"

// The sums of the rows of the bill item whose composite price was built last, kept for the next
// build of the same bill item: a norm entered under a bill item then adds its own row to the sums
// instead of every row of the bill item being read and written again.
//
// A build reads each row beneath the bill item and writes its composite cells from the row's own
// cells, the bill item's quantity and its fee basis; building again over rows that did not change
// since writes what they hold already and adds the same figures in the same order. So the sums
// of the rows built last hold, and those rows are left alone, while the sheet's notifications
// tell of no change in the bill item's rows (texts, outline, rows inserted or removed among them,
// a reset) and the quantity and the fee basis are the same. Rows inserted or removed above the
// bill item move what is kept with them; rows after the last one kept are new rows, built as
// usual. Inside a batch update of the sheet nothing is told: nothing is kept or taken.
namespace pricing {

class BillRowSums : private grid::GridObserver {
public:
    // The seven sums of a build: labour, material, machine, base price, base labour, base machine
    // and fee base, each the sum of what the rows' cells read.
    struct Sums {
        double labour = 0, material = 0, machine = 0, base = 0, baseLabour = 0, baseMachine = 0, feeBase = 0;
    };

    BillRowSums() = default;
    ~BillRowSums();
    BillRowSums(const BillRowSums&) = delete;
    BillRowSums& operator=(const BillRowSums&) = delete;

    // The first row a build of the bill item (its rows firstChild..end) is to read, with the sums
    // of the rows before it: firstChild and zero sums when nothing of it is kept.
    int resume(const grid::GridModel& sheet, int bill, int firstChild, int end, double quantity, FeeBasis basis,
               Sums& sums) const;
    // What a build has summed: the rows firstChild..end of the bill item.
    void keep(grid::GridModel& sheet, int bill, int firstChild, int end, double quantity, FeeBasis basis, const Sums& sums);
    void forget() { m_kept = false; }

    // While one lives, what the build writes into the sheet is not a change of the rows.
    class OwnWrites {
    public:
        explicit OwnWrites(BillRowSums& sums) : m_sums(sums), m_was(sums.m_writing) { m_sums.m_writing = true; }
        ~OwnWrites() { m_sums.m_writing = m_was; }
        OwnWrites(const OwnWrites&) = delete;
        OwnWrites& operator=(const OwnWrites&) = delete;

    private:
        BillRowSums& m_sums;
        bool m_was;
    };

private:
    // Whether rows row1..row2 touch the bill item's rows kept.
    bool touches(int row1, int row2) const;

    // GridObserver
    void cellsChanged(const grid::CellRange& range) override;
    void rowsInserted(int row, int count) override;
    void rowsRemoved(int row, int count) override;
    void rowPropertiesChanged(int row1, int row2) override;
    void gridReset() override { m_kept = false; }
    void gridDestroyed() override;

    grid::GridModel* m_sheet = nullptr;  // observed
    bool m_kept = false;
    bool m_writing = false;
    int m_bill = -1, m_firstChild = -1, m_end = -1;
    double m_quantity = 0;
    FeeBasis m_basis = FeeBasis::BaseLabour;
    Sums m_sums;
};

}  // namespace pricing
