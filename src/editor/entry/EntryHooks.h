#pragma once
#include <functional>
#include <utility>

namespace grid {
class GridModel;
}

// The procedures outside bill and norm entry that the entry code calls: pricing, the grid's
// cell-edit handler and the sheet commands. Each is a member named for the procedure; the subsystem that builds the
// procedure sets it on the editor's entry core. While a member is unset, calling it does nothing.
namespace editor {

// One outside procedure: callable like a function, a no-op while nothing is set.
template <class Signature>
class EntryHook;

template <class... Args>
class EntryHook<void(Args...)> {
public:
    EntryHook() = default;
    template <class F>
    EntryHook& operator=(F&& procedure)
    {
        m_procedure = std::forward<F>(procedure);
        return *this;
    }
    void operator()(Args... args) const
    {
        if (m_procedure)
            m_procedure(std::forward<Args>(args)...);
    }
    bool isSet() const { return static_cast<bool>(m_procedure); }

private:
    std::function<void(Args...)> m_procedure;
};

struct EntryHooks {
    // Prices one row of an editor sheet (unit price and amounts) from its kind, prices, quantity
    // and conversions, explanation rows as coefficient items.
    EntryHook<void(grid::GridModel& grid, int row)> TotalCurrentPrice;
    // A norm row just filled with the library's prices, priced at the unit work's own prices
    // where they differ from the region's (the market prices the sheets are priced from).
    EntryHook<void(grid::GridModel& grid, int row)> PriceAtUnitWorkPrices;
    // Recomputes the bill-row sums, subtotals and totals of a sheet (grid index 2 or 3) without
    // repricing its rows.
    EntryHook<void(int gridIndex)> TotalXJ;
    // Recalculates a whole sheet (grid index 2 or 3): every row, the marker rows and the totals.
    EntryHook<void(int gridIndex)> TotalPrice;
    // The cell-edit handler of the editor's grids: on the quantity column of a norm row it
    // completes the quantities, prices the row and the sheet and makes the follow-up offers.
    EntryHook<void(int gridIndex, int row, int col)> vsfEdit_AfterEdit;

    // The sheet commands code entry uses on the sheet of the current tab.
    // A subtotal row (or a total below a subtotal) at the current row; SendIndex 0 names the
    // current tab's sheet.
    EntryHook<void(int SendIndex)> InputXJ;
    // A title row at the current row.
    EntryHook<void()> InputBT;
    // An empty row below the current row (kind 0), with an undo snapshot.
    EntryHook<void(grid::GridModel& grid, int gridIndex, int kind)> RowAdd;
    // Deletes the current row or block, with an undo snapshot.
    EntryHook<void(grid::GridModel& grid, int gridIndex)> RowDelete;
    // Renumbers the sequence column of the current tab's sheet.
    EntryHook<void()> RefreshXH;
    // "*" typed alone as a code: the editor's main-material lookup (ShowZCFind).
    EntryHook<void()> ShowZCFind;
};

}  // namespace editor
