/*
 * Searches, folds and reads the project tree grid, telling projects, single works and unit works
 * apart by the level text that RowLevel gives ("1", "2", "3"). ExpandNodes and CollapseNodes look
 * at the first row of one level to decide, then hand a set of levels to setLevelsExpanded, so
 * repeated calls open or close the tree in two stages. No state is kept here: the search position
 * belongs to the caller and the folding to the grid.
 */
#include "projects/PrjTreeNodes.h"

#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"

namespace PrjTree {
namespace {

void setLevelsExpanded(grid::GridModel& tree, bool projects, bool singleWorks, bool expanded)
{
    grid::GridModel::BatchUpdate batch(tree);
    for (int row = 1; row < tree.rows(); ++row) {
        const QString level = RowLevel(tree, row);
        if ((projects && level == QLatin1String("1")) || (singleWorks && level == QLatin1String("2")))
            tree.setCollapsed(row, !expanded);
    }
}

int firstRowOfLevel(const grid::GridModel& tree, const QString& level)
{
    for (int row = 1; row < tree.rows(); ++row)
        if (RowLevel(tree, row) == level)
            return row;
    return -1;
}

bool nameMatches(const grid::GridModel& tree, int row, const QString& text)
{
    return tree.text(row, PrjTreeColumns::Name).contains(text, Qt::CaseInsensitive);
}

}  // namespace

FindOutcome FindNextRow(const grid::GridModel& tree, const QString& text, int& lastFindRow)
{
    const QString wanted = text.trimmed();
    // With lastFindRow 4 in a tree of 8 rows this loop tries rows 5 to 7 and the next one rows 1
    // to 4; with 0 this loop alone covers the tree. Blank text is contained in any name, so such a
    // call just steps to the next row.
    for (int row = std::max(1, lastFindRow + 1); row < tree.rows(); ++row) {
        if (nameMatches(tree, row, wanted)) {
            lastFindRow = row;
            return {row, {}};
        }
    }
    for (int row = 1; row <= lastFindRow && row < tree.rows(); ++row) {
        if (nameMatches(tree, row, wanted)) {
            // The previous hit is the last row tried, so arriving at it again proves that no other
            // row matches. The comparison has to come before lastFindRow is overwritten.
            FindOutcome found{row, row == lastFindRow ? kOnlyOneMatch : QString()};
            lastFindRow = row;
            return found;
        }
    }
    return {0, kNoMatch};
}

void ShowTreeRow(grid::GridModel& tree, int row)
{
    if (row < 1 || row >= tree.rows())
        return;
    const int parent = tree.outlineParent(row);
    if (parent >= 1)
        tree.setCollapsed(parent, false);
    tree.setCurrentCell(row, std::max(0, tree.col()));
}

void ExpandNodes(grid::GridModel& tree)
{
    const int first = firstRowOfLevel(tree, QStringLiteral("1"));
    if (first < 0)
        return;
    if (tree.isCollapsed(first))
        setLevelsExpanded(tree, true, false, true);
    else
        setLevelsExpanded(tree, true, true, true);
}

void CollapseNodes(grid::GridModel& tree)
{
    const int first = firstRowOfLevel(tree, QStringLiteral("2"));
    if (first < 0)
        return;
    if (!tree.isCollapsed(first))
        setLevelsExpanded(tree, false, true, false);
    else
        setLevelsExpanded(tree, true, true, false);
}

void ToggleNodeExpand(grid::GridModel& tree, int row)
{
    const int last = tree.lastChild(row);
    if (last <= 0)
        return;
    grid::GridModel::BatchUpdate batch(tree);
    // A collapsed node further down the range is opened even when the node itself is being closed,
    // so its children are already unfolded the next time the node is expanded.
    for (int r = row; r <= last; ++r) {
        if (!tree.isNode(r))
            continue;
        if (tree.isCollapsed(r))
            tree.setCollapsed(r, false);
        else if (r == row)
            tree.setCollapsed(r, true);
    }
}

std::optional<NodeToolStates> NodeToolsFor(const grid::GridModel& tree, int oldRow, int newRow)
{
    if (newRow <= 0 || newRow >= tree.rows() || newRow == oldRow)
        return std::nullopt;
    const QString level = RowLevel(tree, newRow);
    if (level == QLatin1String("1"))
        return NodeToolStates{true, true, true};
    if (level == QLatin1String("2"))
        return NodeToolStates{false, true, true};
    if (level == QLatin1String("3"))
        return NodeToolStates{false, false, true};
    return std::nullopt;
}

QStringList TreeNames(const grid::GridModel& tree, int level, bool distinct)
{
    QStringList names;
    const QString wanted = QString::number(level);
    for (int row = 1; row < tree.rows(); ++row) {
        if (RowLevel(tree, row) != wanted)
            continue;
        const QString name = tree.text(row, PrjTreeColumns::Name);
        if (!distinct || !names.contains(name))
            names.append(name);
    }
    return names;
}

}  // namespace PrjTree
