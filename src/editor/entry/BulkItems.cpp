#include "editor/entry/BulkItems.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/commands/MarkerRows.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace editor {
namespace {

namespace C = SheetColumns;

constexpr long kOverheightSystem = 3;  // the norm system the over-height items come from

enum class Item { Overheight, Explanation };

int level(const grid::GridModel& g, int row)
{
    return cells::whole<int>(g, row, C::Level);
}

int kind(const grid::GridModel& g, int row)
{
    return cells::whole<int>(g, row, C::RowKind);
}

bool isSubtotal(const grid::GridModel& g, int row)
{
    return cells::whole(g, row, C::RecordId) == static_cast<long>(RowMarker::Subtotal);
}

// A bill item of a bulk scope: a level-0 row with a code; explanation items take every level-0
// row of the sheet-wide scopes.
bool isTarget(const grid::GridModel& g, int row, Item item)
{
    if (level(g, row) != SheetLevel::Bill)
        return false;
    return item == Item::Explanation || !g.text(row, C::Code).isEmpty();
}

bool isBillItem(const grid::GridModel& g, int row)
{
    return level(g, row) == SheetLevel::Bill && !g.text(row, C::Code).isEmpty();
}

// Fills a row inserted at `at` (made current); the row goes again when the fill does not happen.
void insertAndFill(grid::GridModel& g, int at, const std::function<bool()>& fill)
{
    const int previous = g.row();
    g.insertRows(at);
    g.setCurrentCell(at, std::max(g.col(), 0));
    cells::InsertedRow inserted(g, at, previous);
    if (fill())
        inserted.keep();
}

// Under each target bill item, below its items: the empty rows are made in one pass and filled
// from the last up, since a fill may put rows beneath its own row but never above it. A row whose
// fill does not happen goes again.
void fillUnderBills(grid::GridModel& g, const std::vector<int>& targets, const std::function<bool()>& fill)
{
    std::vector<int> places;
    for (int target : targets) {
        const int at = cells::rowAfterBillItems(g, target);
        if (at >= 0)
            places.push_back(at);
    }
    if (places.empty())
        return;
    std::sort(places.begin(), places.end());
    std::vector<std::pair<int, int>> blocks;
    blocks.reserve(places.size());
    for (int at : places)
        blocks.emplace_back(at, 1);
    g.insertRowBlocks(std::move(blocks));
    for (int i = static_cast<int>(places.size()) - 1; i >= 0; --i) {
        // The row made at the i-th place (ascending) stands i rows further down.
        const int row = places[static_cast<size_t>(i)] + i;
        g.setCurrentCell(row, std::max(g.col(), 0));
        if (!fill())
            g.removeRows(row);
    }
}

void putInNormMode(grid::GridModel& g, long scope, const std::function<bool()>& fill)
{
    const int current = std::max(g.row(), static_cast<int>(C::FirstDataRow));
    switch (scope) {
    case 0:
        for (int r = current; r < g.rows(); ++r)
            if (isSubtotal(g, r)) {
                insertAndFill(g, r, fill);
                return;
            }
        return;
    case 1:
    case 2: {
        const int stop = scope == 1 ? C::FirstDataRow : current;
        for (int r = g.rows() - 1; r >= stop; --r)
            if (isSubtotal(g, r))
                insertAndFill(g, r, fill);
        return;
    }
    default: return;
    }
}

// The bill items of the title the current row lies under; false (with the message) when no title
// lies above it.
bool titleTargets(const grid::GridModel& g, std::vector<int>& targets)
{
    int title = -1;
    for (int r = std::min(g.row(), g.rows() - 1); r >= C::FirstDataRow; --r)
        if (kind(g, r) == static_cast<int>(SheetRowKind::Title)) {
            title = r;
            break;
        }
    if (title < 0) {
        ui::MsgBox(QStringLiteral("未找到标题行！"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return false;
    }
    for (int r = title + 1; r < g.rows(); ++r) {
        const int k = kind(g, r);
        if (isBillItem(g, r))
            targets.push_back(r);
        else if (k == static_cast<int>(SheetRowKind::Subtotal) || k == static_cast<int>(SheetRowKind::Title))
            break;
    }
    return true;
}

// Bill mode; false when the operation ends without a recalculation.
bool putInBillMode(grid::GridModel& g, long scope, Item item, const std::function<bool()>& fill)
{
    std::vector<int> targets;
    switch (scope) {
    case 0: {
        const int r = g.row();
        if (r < C::FirstDataRow || r >= g.rows())
            return true;
        if (isBillItem(g, r)) {
            fillUnderBills(g, {r}, fill);
        } else if (isBlankRow(g, r)) {
            fill();  // an empty row takes the item itself
        } else {
            // A row holding an item (or a title) is never overwritten: the item goes under the
            // row's bill item, when it has one.
            const int root = g.outlineRoot(r);
            if (root >= C::FirstDataRow && root != r && isBillItem(g, root))
                fillUnderBills(g, {root}, fill);
        }
        return true;
    }
    case 1:
        for (int r = C::FirstDataRow; r < g.rows(); ++r)
            if (isTarget(g, r, item))
                targets.push_back(r);
        break;
    case 2: {
        std::vector<int> selected = g.selectedRows();
        std::sort(selected.begin(), selected.end());
        for (int r : selected)
            if (r >= C::FirstDataRow && r < g.rows() && isTarget(g, r, item))
                targets.push_back(r);
        break;
    }
    case 3:
        if (item != Item::Overheight)
            return true;
        if (!titleTargets(g, targets))
            return false;
        break;
    default: return true;
    }
    fillUnderBills(g, targets, fill);
    return true;
}

void put(EntryCore& core, long scope, Item item, const std::function<bool()>& fill)
{
    try {
        grid::GridModel& g = core.currentGrid();
        if (core.pages().slot().PricingMode == kBillPricing) {
            if (putInBillMode(g, scope, item, fill))
                core.hooks.TotalPrice(core.gridIndex());
        } else {
            putInNormMode(g, scope, fill);
        }
    } catch (const std::exception&) {
        // Abandoned without a message: what was inserted stays, no recalculation.
    }
}

}  // namespace

void PutJXDE(EntryCore& core, long SendKind, const QString& SendCode)
{
    put(core, SendKind, Item::Overheight, [&core, SendCode] {
        double quantity = 1;
        return core.FillDeInfo(SendCode, kOverheightSystem, quantity);
    });
}

void PutSMXS(EntryCore& core, long SendKind, long SendCode)
{
    // Explanation items are those of the unit work's main norm system.
    core.code.mlCurSystemXH = core.mlMainSystemXH;
    core.code.mlCurSystemID = core.mlMainSystemID;
    put(core, SendKind, Item::Explanation, [&core, SendCode] {
        return core.FillOneZC(SendCode, core.currentGrid().row(), 1);
    });
}

void ClearJXDE(EntryCore& core, const QString& SendCode)
{
    try {
        grid::GridModel& g = core.currentGrid();
        std::vector<std::pair<int, int>> blocks;
        for (int r = C::FirstDataRow; r < g.rows(); ++r) {
            if (level(g, r) != SheetLevel::Norm || g.text(r, C::Code) != SendCode)
                continue;
            // The norm's main materials go with it.
            int end = r + 1;
            while (end < g.rows() && level(g, end) == SheetLevel::MainMaterial
                   && kind(g, end) == static_cast<int>(SheetRowKind::MainMaterial))
                ++end;
            blocks.emplace_back(r, end - r);
            r = end - 1;
        }
        if (blocks.empty())
            return;
        g.removeRowBlocks(std::move(blocks));
        core.hooks.TotalPrice(core.gridIndex());
    } catch (const std::exception&) {
        // Abandoned without a message.
    }
}

void ClearSMXS(EntryCore& core, const QString& SendCode)
{
    try {
        grid::GridModel& g = core.currentGrid();
        std::vector<std::pair<int, int>> blocks;
        // Every row, the sheet's last included.
        for (int r = C::FirstDataRow; r < g.rows(); ++r)
            if (kind(g, r) == static_cast<int>(SheetRowKind::Explanation) && g.text(r, C::Code) == SendCode)
                blocks.emplace_back(r, 1);
        if (blocks.empty())
            return;
        g.removeRowBlocks(std::move(blocks));
        core.hooks.TotalPrice(core.gridIndex());
    } catch (const std::exception&) {
        // Abandoned without a message.
    }
}

}  // namespace editor
