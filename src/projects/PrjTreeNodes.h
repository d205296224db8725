#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace grid {
class GridModel;
}

// Walking and folding the project tree grid: find by text, expand and collapse level by level,
// toggling one node, the add-tool states that follow the current row, and the names the New
// tab offers.
namespace PrjTree {

inline const QString kOnlyOneMatch = QStringLiteral("当前只有这一个工程符合查找条件。");
inline const QString kNoMatch = QStringLiteral("没有找到您需要的工程。");

struct FindOutcome {
    int row = 0;      // the row to show; 0 when nothing matched
    QString message;  // an information box to show after the row, or empty
};
// The next row after lastFindRow whose name (column 0) contains the trimmed text, ignoring
// case, searching again from the top when none follows. lastFindRow becomes the row found and
// keeps its value when nothing matched.
FindOutcome FindNextRow(const grid::GridModel& tree, const QString& text, int& lastFindRow);

// Expands the row's parent node (not the grandparent) and makes the row the current one.
void ShowTreeRow(grid::GridModel& tree, int row);

// Expand: the first project decides. Collapsed: every project expands; expanded: every
// project and single works expands.
void ExpandNodes(grid::GridModel& tree);
// Collapse: the first single works decides. Expanded: every single works collapses; collapsed:
// every project and single works collapses. Nothing without a single works.
void CollapseNodes(grid::GridModel& tree);
// Double-click or OK on a folder row: rows from the node to its last direct child, a collapsed
// node expanded, the node itself collapsed when it was expanded. Nothing without a child.
void ToggleNodeExpand(grid::GridModel& tree, int row);

struct NodeToolStates {
    bool xmNode;  // add a project
    bool dxNode;  // add a single works
    bool dwNode;  // add a unit work
};
// The add tools for a new current row; nullopt when they stay as they are (the row is not a
// node row, the row did not change, or its level is not 1, 2 or 3).
std::optional<NodeToolStates> NodeToolsFor(const grid::GridModel& tree, int oldRow, int newRow);

// The names (column 0) of the tree's rows of a level, top down. Rows 4 and 5 of the New tab
// list each name once; row 3 lists every project.
QStringList TreeNames(const grid::GridModel& tree, int level, bool distinct);

}  // namespace PrjTree
