/*
 * Turns a copy of the sub-item sheet into the bill total-price table, then sums it. Rows of a
 * level above 0 are removed first, so that their amounts cannot enter the sums. Each remaining row
 * with a code gets six amounts from its quantity and unit prices, and TotalHJXJ then reads those
 * written texts back to fill the marker rows. The amounts must therefore be in place before the
 * summing runs.
 */
#include "analysis/tables/BillTotalTable.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <array>
#include <vector>

namespace analysis::tables {

namespace C = SheetColumns;
namespace N = numbers;

namespace {

constexpr int kFirstAmount = C::CompositeAmount;  // 24: 合价, then 25..29 the parts
// Values of the RecordId column that mark a row as a subtotal or a total.
constexpr int kSubtotal = -2;
constexpr int kTotal = -5;
// The unit-price column each amount multiplies.
constexpr int kPriceOf[6] = {C::UnitPrice, C::CompositeLabour, C::CompositeMaterial, C::CompositeMachine,
                             C::ManagementFee, C::Profit};

}  // namespace

void CreatQDHJB(const grid::GridModel& sheet, grid::GridModel& t)
{
    t = sheet;
    grid::GridModel::BatchUpdate batch(t);
    if (t.cols() <= kFirstAmount + 5)
        t.setCols(kFirstAmount + 6);
    for (int r = 0; r < t.rows(); ++r)
        if (t.rowHeight(r) < 300)
            t.setRowHeight(r, 300);
    // Everything from column 14 on is collapsed first; the price and amount columns get their
    // widths back afterwards, so this order matters.
    for (int c = 14; c < t.cols(); ++c)
        t.setColWidth(c, 0);
    for (int c : {C::UnitPrice, C::CompositeLabour, C::CompositeMaterial, C::CompositeMachine, C::ManagementFee, C::Profit})
        t.setColWidth(c, 900);
    static const char16_t* const heads[6] = {u"合价", u"人工费", u"材料费", u"机械费", u"管理费", u"利润"};
    for (int k = 0; k < 6; ++k) {
        t.setColWidth(kFirstAmount + k, 1000);
        if (t.rows() > 0)
            t.setText(0, kFirstAmount + k, QString::fromUtf16(heads[k]));
    }
    if (t.rows() > 0)
        t.setText(0, C::UnitPrice, QStringLiteral("综合单价"));
    // The rows under the bill items go, in one pass.
    std::vector<std::pair<int, int>> gone;
    // Adjacent rows are joined into blocks of start and length: rows 2, 3 and 5 give {2, 2} and
    // {5, 1}. The row numbers stay valid because nothing is removed until the scan is over.
    for (int r = 1; r < t.rows(); ++r) {
        if (N::value(t, r, C::Level) <= 0)
            continue;
        if (!gone.empty() && gone.back().first + gone.back().second == r)
            ++gone.back().second;
        else
            gone.push_back({r, 1});
    }
    if (!gone.empty())
        t.removeRowBlocks(gone);
    for (int r = 1; r < t.rows(); ++r) {
        if (t.text(r, C::Code).isEmpty())
            continue;
        const double q = N::value(t, r, C::Quantity);
        for (int k = 0; k < 6; ++k)
            t.setText(r, kFirstAmount + k, N::money(q * N::value(t, r, kPriceOf[k])));
    }
    TotalHJXJ(t);
}

// Sums the rounded texts in the cells, not exact products, so the results agree with the amounts
// shown. With items 10 and 20, a subtotal, an item 5 and a total, the subtotal shows 30 and the
// total 35.
void TotalHJXJ(grid::GridModel& t)
{
    std::array<double, 6> block{}, table{};
    for (int r = 1; r < t.rows(); ++r) {
        const long marker = N::whole(N::value(t, r, C::RecordId));
        if (marker == kSubtotal || marker == kTotal) {
            for (int c : {C::UnitPrice, C::CompositeLabour, C::CompositeMaterial, C::CompositeMachine, C::ManagementFee, C::Profit})
                t.setText(r, c, QString());
            const std::array<double, 6>& sums = marker == kSubtotal ? block : table;
            for (int k = 0; k < 6; ++k)
                t.setText(r, kFirstAmount + k, N::money(sums[static_cast<size_t>(k)]));
            // Either kind of marker row starts a new block, while the table sums run on.
            block.fill(0);
            continue;
        }
        for (int k = 0; k < 6; ++k) {
            const double v = N::value(t, r, kFirstAmount + k);
            block[static_cast<size_t>(k)] += v;
            table[static_cast<size_t>(k)] += v;
        }
    }
}

}  // namespace analysis::tables
