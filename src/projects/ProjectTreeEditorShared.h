#pragma once
#include <QString>
#include <exception>

namespace grid {
class GridModel;
}

// Helpers shared by the node commands of ProjectTreeEditor.
namespace projects::treeedit {

// A path of the tree that lies outside the project root (an index written under another data
// folder, say) is never changed. %1 the path, %2 the root.
inline const QString kOutsideRoot = QStringLiteral("“%1”不在工程文件夹“%2”之内，不能对它进行操作！");

// The current row when it is a node row of the tree, else 0.
int selectedRow(const grid::GridModel& tree);
// Makes the row the current one, in the current column.
void select(grid::GridModel& tree, int row);
// The error's description in a box with the critical icon, captioned after the operation.
void showFailure(const std::exception& e, const QString& caption);
// Throws AppError (kOutsideRoot) unless the path lies inside the root (the root itself is not).
void requireInsideRoot(const QString& path, const QString& root);

}  // namespace projects::treeedit
