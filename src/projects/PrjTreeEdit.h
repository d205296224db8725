#pragma once
#include <QString>
#include <functional>

namespace grid {
class GridModel;
}

// The shape of the project tree grid as the node commands change it: sibling names, default
// names, the entries of a folder's ChildOrderRecord, moving a node with its subtree, and the
// paths that a node's place gives it. Nothing here touches the disk.
//
// Rows are those of the tree grid (PrjTreeGrid.h): row 0 the captions, every other row an
// outline node; the level column holds "1" project, "2" single works, "3" unit work. The outline
// level is 0 at the top level, 1 inside a project, 2 inside a single works.
namespace PrjTree {

// Default names of new nodes.
inline const QString kNewProject = QStringLiteral("新项目");
inline const QString kNewSingleWorks = QStringLiteral("新单项工程");
inline const QString kNewUnitWork = QStringLiteral("新单位工程");
// The default tree of an empty grid: a project holding a single works holding a unit work.
inline const QString kDefaultProject = QStringLiteral("工程项目");
inline const QString kDefaultSingleWorks = QStringLiteral("单项工程");
inline const QString kDefaultUnitWork = QStringLiteral("单位工程");

// The level column read as a number (0 for anything else).
int NodeLevel(const grid::GridModel& tree, int row);
// True for a row between 1 and the last row.
bool IsTreeRow(const grid::GridModel& tree, int row);

// Whether a sibling of that level already bears the name (case ignored). parentRow 0 or less:
// the top-level rows; otherwise the children of that node. skipRow is never counted.
bool NodeNameExists(const grid::GridModel& tree, const QString& name, int parentRow, int level, int skipRow);

// The default name itself when no sibling of the level bears it, else the name followed by 1,
// 2, 3 ... (no separator), the first that is free. takenElsewhere, when given, rules out a name
// too (a file or folder of that name already on disk, say).
QString FreeNodeName(const grid::GridModel& tree, const QString& name, int parentRow, int level,
                     const std::function<bool(const QString&)>& takenElsewhere = {});

// The entry of a node in its folder's record: "\" + the ancestors' names from the project down,
// each followed by "\", then the file name of a unit work's path (with its extension) or a
// folder's name. The climb stops at the first ancestor named like the top-level ancestor.
QString GetOrderEntry(const grid::GridModel& tree, bool isUnitWork, int node);
// The ChildOrderRecord text of a folder node: each child's entry followed by ",3;" (unit work)
// or ",2;" (single works), in tree order; children of other levels add nothing.
QString ChildOrderRecord(const grid::GridModel& tree, int folderNode);
// The record's bytes as the marker file holds them: code page 936, no byte-order mark, nothing
// after the last ";".
QByteArray ChildOrderBytes(const QString& record);

// The file name of a path (behind its last separator), and the path without it.
QString LastComponent(const QString& path);
QString ParentPath(const QString& path);

// After a folder row's path changed: the paths of the rows below it follow, and the project and
// single-works names (columns 3 and 4) of its unit works with them.
void RefreshSubtreePaths(grid::GridModel& tree, int row);

// The path that a node's place in the tree gives it: a single works under its project's folder,
// a unit work under the folders of its ancestors (the root at the top level); empty for a row
// outside the tree and for a project, which never moves on disk.
QString GetNodeTreePath(const grid::GridModel& tree, int row, const QString& root);

// Moves rows first..last (a node and its subtree) so that they stand in front of row `before`
// (rows() for the end), and returns the new row of `first`.
int MoveRowBlock(grid::GridModel& tree, int first, int last, int before);
// Moves a node with its subtree to stand in front of `before`, at the given outline level
// (its subtree keeps its depth below it). Returns the node's new row.
int MoveNodeTo(grid::GridModel& tree, int node, int before, int outlineLevel);
// Places the node immediately before the target among their siblings (the two share a parent).
// A node that is the target or already stands right before it stays. Returns the node's row.
int MoveNodeBefore(grid::GridModel& tree, int node, int target);

// The first row from the top whose level is not "3" (the place of a new top-level unit work),
// or rows() when every row is a unit work.
int TopLevelInsertionRow(const grid::GridModel& tree);

// Writes today's date into columns 7 and 8.
void StampNodeDates(grid::GridModel& tree, int row);
// A new folder row: name, level, dates, path, bold; an outline node at the given level.
void CompleteFolderRow(grid::GridModel& tree, int row, const QString& name, int level, const QString& path,
                       int outlineLevel);
// A new unit-work row: the name in columns 0, 2 and 5, the project and single-works names in 3
// and 4, dates, level "3", the path; red while no file lies at the path.
void CompleteUnitWorkRow(grid::GridModel& tree, int row, const QString& name, const QString& project,
                         const QString& singleWorks, const QString& path, int outlineLevel);
// A unit-work row red while no file lies at its path, in the normal colour otherwise.
void StyleUnitWorkRow(grid::GridModel& tree, int row);

// Expands the node's ancestors so that it shows, and makes it the current row (column 0).
void RevealNode(grid::GridModel& tree, int row);

}  // namespace PrjTree
