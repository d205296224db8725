#pragma once
#include <cstdint>
#include <vector>

#include "platform/grid/GridModel.h"

// What the subtotal and total rows of a bill-mode sheet add up, kept between two rewrites of those
// rows: each row's share of the sums, read from its cells, and the rows changed since. A typed
// quantity then costs the rows it changed and the adding up of the kept shares, not a reading of
// every cell of the sheet.
//
// The sums are added row by row in sheet order from the first data row, exactly as a reading of
// every row would add them, so every figure written is the same to the last bit.
//
// It learns of changes as an observer of the sheet. Whatever it cannot follow row by row (rows
// inserted, removed or moved, a reset, a batch of changes, another sheet) makes it read the
// whole sheet again at the next use.
namespace pricing {

// The sums of a block of rows (since the last title or marker row) or of the sheet so far.
struct BillMarkerSums {
    double amount = 0;        // column 14 of the bill items
    double item = 0;          // column 14 of the level rows
    double labour = 0;        // 25
    double machine = 0;       // 27
    double mainMaterial = 0;  // 28
    double base = 0;          // 33
    double baseLabour = 0;    // 34
    double baseMachine = 0;   // 36
    double fee = 0;           // quantity x column 19
    double profit = 0;        // quantity x column 20
    double provisional = 0;   // column 52
};

class BillMarkerCache : private grid::GridObserver {
public:
    BillMarkerCache() = default;
    ~BillMarkerCache();
    BillMarkerCache(const BillMarkerCache&) = delete;
    BillMarkerCache& operator=(const BillMarkerCache&) = delete;

    // What a row is for the marker step.
    enum class RowType : std::uint8_t { Plain, Title, Subtotal, Total, OtherMarker };

    // One marker row's figures: the sums it shows.
    struct MarkerFigures {
        int row;
        RowType type;
        BillMarkerSums sums;
    };

    // Brings the shares up to date with the sheet and adds them up: the figures of the subtotal and
    // total rows at or below the first changed row, top to bottom (the rows above show theirs
    // already), and the title rows whose cells may need emptying (all of them after a whole
    // reading, else those changed since the last call). The sheet must not be inside a batch
    // update (the changes of a batch are heard only as a reset at its end).
    void sumUp(grid::GridModel& sheet, std::vector<MarkerFigures>& markers, std::vector<int>& titles);

    // Forgets everything: the next sumUp reads the whole sheet.
    void invalidate();

private:
    // A row's share is kept as a full set of sums, the figures it does not add being +0: adding
    // +0 leaves every sum as it is to the bit (a sum that starts at +0 never becomes -0), so the
    // adding up runs the same for every row, without a branch, over one dense array.
    using Share = BillMarkerSums;

    // The running and block sums before a row, kept every kCheckpointRows rows, so that adding up
    // starts at the last of them above the first changed row.
    struct Sums {
        BillMarkerSums block, running;
    };
    static constexpr size_t kCheckpointRows = 128;

    void watch(grid::GridModel* sheet);
    void readRow(const grid::GridModel& sheet, int row);

    // GridObserver
    void cellsChanged(const grid::CellRange& range) override;
    void rowsInserted(int, int) override { m_whole = true; }
    void rowsRemoved(int, int) override { m_whole = true; }
    // Outline, row data and hiding are not read: their changes need nothing.
    void gridReset() override { m_whole = true; }
    void gridDestroyed() override;

    grid::GridModel* m_sheet = nullptr;
    bool m_whole = true;       // read every row at the next use
    std::vector<int> m_dirty;  // rows changed since the last use (while not m_whole)
    std::vector<Share> m_shares;
    std::vector<RowType> m_types;  // what each row is, beside its share
    std::vector<Sums> m_checkpoints;  // [i]: the sums before row FirstDataRow + (i + 1) * kCheckpointRows
};

}  // namespace pricing
