/*
 * Ranks the sheet's items by a chosen column and fills a result grid of the same row count. One
 * pass collects the qualifying rows with their sort keys and adds up their amounts; after sorting,
 * the rows are copied out with their shares of that total. The cut to a count comes last, so
 * shares and the returned total still refer to all the items taken.
 */
#include "analysis/tables/KeyItems.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <vector>

namespace analysis::tables {

namespace C = SheetColumns;
namespace N = numbers;

namespace {
constexpr int kCols = 16;
constexpr int kShare = 15;
}  // namespace

int keyItemsCount(const QString& typed)
{
    // "20.4" gives 20, and "abc" gives 0. The upper bound also keeps the cast to int in range.
    const long n = N::whole(N::leading(typed));
    return n > 0 && n < 100000000 ? static_cast<int>(n) : 0;
}

double buildKeyItems(const grid::GridModel& s, const KeyItemsRequest& request, grid::GridModel& t)
{
    t.clear();
    t.setCols(kCols);
    t.setRows(std::max(s.rows(), 1));
    t.setFixedRows(1);
    grid::GridModel::BatchUpdate batch(t);
    for (int c = 0; c < kCols && c < s.cols(); ++c) {
        if (s.rows() > 0)
            t.setText(0, c, s.text(0, c));
        t.setColAlignment(c, s.colAlignment(c));
        t.setColWidth(c, s.colWidth(c));
    }
    t.setText(0, 1, QStringLiteral("序号"));
    t.setText(0, kShare, QStringLiteral("比例"));
    t.setColWidth(kShare, 800);
    for (int r = 0; r < t.rows(); ++r)
        t.setRowHeight(r, 300);

    struct Item {
        double key;
        int row;  // the sheet row; -1 an empty row
    };
    std::vector<Item> items;
    double total = 0;
    const int column = request.column;
    for (int r = 1; r < s.rows(); ++r) {
        // A row without a code is neither ranked nor added to the total.
        if (s.text(r, C::Code).isEmpty())
            continue;
        if (request.pricingMode != 1 && N::leading(s.text(r, C::Level)) != 0)
            continue;
        total += N::leading(s.text(r, C::Amount));
        items.push_back({N::leading(s.text(r, column)), r});
    }
    // The empty rows below the taken ones count as 0.
    const int empty = std::max(t.rows() - 1 - static_cast<int>(items.size()), 0);
    // These fillers sort as 0, so an item with a negative key lands below them: keys 5 and -3 with
    // one filler come out as 5, blank, -3.
    for (int i = 0; i < empty; ++i)
        items.push_back({0, -1});
    if (items.size() > 1)
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key > b.key; });
    for (size_t i = 0; i < items.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        if (items[i].row < 0)
            continue;
        for (int c = 0; c < kCols; ++c)
            t.setText(r, c, c < s.cols() ? s.text(items[i].row, c) : QString());
        if (items.size() > 1) {
            t.setText(r, kShare, QString());
            const double amount = N::leading(s.text(items[i].row, C::Amount));
            // An amount of 50 in a total of 200 gives 25 percent. A zero total would divide by
            // zero, so the share stays blank then, as it does for a zero amount.
            if (total != 0 && amount != 0)
                t.setText(r, kShare, N::money(amount * 100 / total) + QStringLiteral("%"));
        }
    }
    // The header row comes on top of the count, so 20 items need 21 rows. A count of 0 cuts
    // nothing.
    if (!request.showAll && request.count > 0 && request.count < t.rows() - 1)
        t.setRows(request.count + 1);
    return total;
}

}  // namespace analysis::tables
