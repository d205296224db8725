#pragma once
#include <cstdint>
#include <vector>

#include "editor/pricing/ChangedRows.h"
#include "editor/pricing/RunningSums.h"
#include "platform/grid/GridModel.h"

// What the subtotal and total rows of a bill-mode sheet add up, kept between two rewrites of those
// rows: each row's share of the sums, read from its cells, and the rows changed since. A typed
// quantity then costs the rows it changed and the adding up of the kept shares, not a reading of
// every cell of the sheet; and the total rows' running sums are moved rather than added again
// below the change where that gives the same bits (RunningSums), so that an edit's cost does not
// grow with the rows below it.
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

class BillMarkerCache {
public:
    BillMarkerCache() = default;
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
    // A row adds either the four figures of a bill item or the seven of a level row, or nothing.
    // The shares of each kind are kept apart, in sheet order, in a dense array of their own: a
    // figure's sum skips only rows that add +0 to it, and adding +0 leaves a sum as it is to the
    // bit (a sum that starts at +0 never becomes -0), so every sum is the one a reading of every
    // row adds up. Adding the shares of one kind runs without a branch over the few figures that
    // kind has.
    enum class RowClass : std::uint8_t { None, Bill, Item };
    // The figures of a bill item's share and of a level row's, by index.
    enum BillFigure { BillAmount, BillFee, BillProfit, BillProvisional, kBillFigures };
    enum ItemFigure {
        ItemAmount,
        ItemLabour,
        ItemMachine,
        ItemMainMaterial,
        ItemBase,
        ItemBaseLabour,
        ItemBaseMachine,
        kItemFigures
    };
    using BillShare = Shares<kBillFigures>;
    using ItemShare = Shares<kItemFigures>;
    // A row that ends a block (title or marker): the shares of each kind up to and with it, and
    // the block's and (for a total row) the running sums as last added up.
    struct Event {
        int row;
        RowType type;
        std::uint32_t billEnd, itemEnd;
        BillShare billBlock;
        ItemShare itemBlock;
        BillShare billRunning;
        ItemShare itemRunning;
    };
    // A row as read: what it is and what it adds.
    struct RowRead {
        RowClass rowClass = RowClass::None;
        RowType type = RowType::Plain;
        BillShare bill;
        ItemShare item;
    };
    static RowRead readRow(const grid::GridModel& sheet, int row);
    void readWhole(const grid::GridModel& sheet, std::vector<int>& titles);
    // Share `at` of the kind has new figures: the running sums and its block's follow.
    void shareChanged(RowClass kind, std::uint32_t at);
    static BillMarkerSums combined(const BillShare& bill, const ItemShare& item);

    ChangedRows m_changes;  // since the last use
    std::vector<RowClass> m_classes;   // per row
    std::vector<RowType> m_types;      // per row
    std::vector<std::uint32_t> m_at;   // per row: where its share stands among those of its kind
    std::vector<BillShare> m_bills;    // the bill items' shares, in sheet order
    std::vector<ItemShare> m_items;    // the level rows' shares, in sheet order
    std::vector<Event> m_events;       // the titles and marker rows, in sheet order
    // The running sums of each kind, for the total rows: brought up to date after a change
    // without adding every share below it again.
    RunningSums<kBillFigures> m_billRunning;
    RunningSums<kItemFigures> m_itemRunning;
    // The same for the block of every subtotal row, by event (empty for the other events).
    std::vector<RunningSums<kBillFigures>> m_billBlocks;
    std::vector<RunningSums<kItemFigures>> m_itemBlocks;
};

}  // namespace pricing
