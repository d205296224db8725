#pragma once
#include <functional>
#include <vector>

#include "platform/grid/GridModel.h"

// One change of the project tree and of the disk that stands or falls as a whole. It keeps a
// copy of the tree as it was and an undo step for every disk step done. When it ends without
// commit() (an exception went through, say), the disk steps are undone last first and the tree
// is put back. Undo steps that fail are passed over: there is nothing better left to do.
namespace projects {

class TreeChange {
public:
    explicit TreeChange(grid::GridModel& tree);
    ~TreeChange();
    TreeChange(const TreeChange&) = delete;
    TreeChange& operator=(const TreeChange&) = delete;

    // Records how to undo a disk step that has been done.
    void onUndo(std::function<void()> undo);

    // Rewrites the child-order record of the folder node and of every folder above it, from the
    // project down, as the tree now stands. A folder that is not on disk, has no marker or has no
    // child keeps its record. Throws AppError when a marker cannot be written.
    void saveNodeOrder(int folderNode);
    // The same for the node alone.
    void saveOwnOrder(int folderNode);
    // The records of the single works in the node's subtree (the node itself included), whose
    // entries name the folders above them.
    void saveSubtreeOrders(int node);

    void commit() { m_done = true; }

private:
    grid::GridModel& m_tree;
    grid::GridModel m_before;
    std::vector<std::function<void()>> m_undo;
    bool m_done = false;
};

}  // namespace projects
