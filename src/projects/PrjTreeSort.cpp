/*
 * Sorts the tree by one column while keeping each subtree together. SortByHeader turns a caption
 * click into a sort kind and a direction, and SortTopNodes reads the top-level nodes into a list
 * of row ranges, sorts that list by key and only then moves grid rows to match. The direction
 * lives in the column data as 0 or 1, whereas SortTopNodes expects kFlagTrue (-1) or kFlagFalse
 * (0), so the stored value must be translated before it is passed on.
 */
#include "projects/PrjTreeSort.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "storage/ProjectDates.h"

#include <limits>
#include <vector>

namespace PrjTree {
namespace {

struct TopNode {
    int first;  // the node's row
    int last;   // the last row of its subtree
    QString key;
};

// <0, 0, >0 as a's key compares with b's.
int compareKeys(const QString& a, const QString& b, SortKind kind)
{
    switch (kind) {
    case SortKind::Date: {
        const QDate da = projects::ParseDate(a), dateB = projects::ParseDate(b);
        // A text that is no date takes the smallest possible day number, so it sorts before real
        // dates and two such texts compare as equal.
        const qint64 ja = da.isValid() ? da.toJulianDay() : std::numeric_limits<qint64>::min();
        const qint64 jb = dateB.isValid() ? dateB.toJulianDay() : std::numeric_limits<qint64>::min();
        return ja < jb ? -1 : ja > jb ? 1 : 0;
    }
    case SortKind::Number: {
        const double na = modFuction::LeadingNumber(a), nb = modFuction::LeadingNumber(b);
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    case SortKind::Text:
        return QString::compare(a, b, Qt::CaseSensitive);
    case SortKind::None:
        break;
    }
    return 0;
}

// The exchange rule between the neighbours at j (a) and j + 1 (b).
bool exchange(const QString& a, const QString& b, SortKind kind, int flag)
{
    const int c = compareKeys(a, b, kind);
    // Text runs against the other kinds. Under kFlagTrue "A", "B" is exchanged to "B", "A" and the
    // later reversal shows "A" first, while the numbers 5, 3 become 3, 5 and show 5 first. Equal
    // texts are exchanged under kFlagFalse.
    if (kind == SortKind::Text)
        return flag == kFlagTrue ? c < 0 : c >= 0;
    return flag == kFlagTrue ? c > 0 : c < 0;
}

}  // namespace

SortKind SortKindOfColumn(int col)
{
    switch (col) {
    case PrjTreeColumns::Name:
    case PrjTreeColumns::Preparer:
    case PrjTreeColumns::Client:
    case PrjTreeColumns::NormSystem:
        return SortKind::Text;
    case PrjTreeColumns::Created:
    case PrjTreeColumns::Modified:
        return SortKind::Date;
    case PrjTreeColumns::BuildingArea:
    case PrjTreeColumns::Cost:
        return SortKind::Number;
    default:
        return SortKind::None;
    }
}

int SortFlag(const grid::GridModel& tree, int col)
{
    const QVariant data = tree.colData(col);
    return data.isValid() ? data.toInt() : 0;
}

void SortTopNodes(grid::GridModel& tree, int col, int flag, SortKind kind)
{
    // The toggle comes before the check for an empty list, so the direction changes even when
    // there is nothing to move.
    tree.setColData(col, SortFlag(tree, col) == 0 ? 1 : 0);

    std::vector<TopNode> nodes;
    for (int row = tree.fixedRows(); row < tree.rows(); ++row) {
        if (!tree.isNode(row) || tree.outlineLevel(row) != 0)
            continue;
        if (!nodes.empty())
            nodes.back().last = row - 1;
        // The last row of the tree is a provisional end; the next top-level node found cuts it
        // back to the row above itself.
        nodes.push_back({row, tree.rows() - 1, tree.text(row, col)});
    }
    if (nodes.empty())
        return;

    // The number of passes is fixed by n and not by whether anything was exchanged, since equal
    // texts may go on changing places.
    const size_t n = nodes.size();
    for (size_t p = 0; p < n; ++p)
        for (size_t j = 0; j + 1 + p < n; ++j)
            if (exchange(nodes[j].key, nodes[j + 1].key, kind, flag))
                std::swap(nodes[j], nodes[j + 1]);

    // Each node in list order goes to the top of the top-level nodes, so the list ends reversed.
    std::vector<int> order;  // the rows in their new order, from the first node's place down
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (int row = it->first; row <= it->last; ++row)
            order.push_back(row);
    const int top = std::min_element(nodes.begin(), nodes.end(),
                                     [](const TopNode& a, const TopNode& b) { return a.first < b.first; })->first;
    grid::GridModel::BatchUpdate batch(tree);
    std::vector<int> at(static_cast<size_t>(tree.rows()));  // where each original row now stands
    std::vector<int> rowAt(static_cast<size_t>(tree.rows()));  // which original row stands here
    for (int r = 0; r < tree.rows(); ++r)
        at[size_t(r)] = rowAt[size_t(r)] = r;
    // Nodes at rows 1-3 and 4-5 that swap give the order 4, 5, 1, 2, 3. Row 4 moves to 1, row 5 to
    // 2, and the rest already stand right. Places above target are filled, so from is never
    // smaller than target. The two arrays stay inverse to each other, because order holds row
    // numbers from before the first move.
    for (size_t i = 0; i < order.size(); ++i) {
        const int target = top + static_cast<int>(i);
        const int from = at[size_t(order[i])];
        if (from == target)
            continue;
        tree.moveRow(from, target);
        // Rows target..from-1 moved one down.
        for (int r = from; r > target; --r) {
            rowAt[size_t(r)] = rowAt[size_t(r - 1)];
            at[size_t(rowAt[size_t(r)])] = r;
        }
        rowAt[size_t(target)] = order[i];
        at[size_t(order[i])] = target;
    }
}

bool SortByHeader(grid::GridModel& tree, int col, int mouseRow)
{
    if (mouseRow != 0)
        return false;
    const SortKind kind = SortKindOfColumn(col);
    if (kind != SortKind::None) {
        const int flag = SortFlag(tree, col);
        if (flag == 0)
            SortTopNodes(tree, col, kFlagFalse, kind);
        else if (flag == 1)
            SortTopNodes(tree, col, kFlagTrue, kind);
    }
    return true;
}

}  // namespace PrjTree
