/*
 * Ties tree edits to their disk steps: each step is followed by its inverse in m_undo, and the
 * destructor runs these unless commit() came first.
 */
#include "projects/TreeChange.h"

#include "projects/PrjTreeDisk.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"

#include <QFileInfo>

namespace projects {

TreeChange::TreeChange(grid::GridModel& tree) : m_tree(tree), m_before(tree) {}

TreeChange::~TreeChange()
{
    if (m_done)
        return;
    // Reverse order matters: after a folder rename the markers were written under the new path, so
    // they are restored there before the folder moves back.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
    m_tree = m_before;
}

void TreeChange::onUndo(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

void TreeChange::saveNodeOrder(int folderNode)
{
    // Nodes are collected from the folder upwards, then saved in reverse, so the topmost comes
    // first.
    std::vector<int> chain;
    for (int node = folderNode; PrjTree::IsTreeRow(m_tree, node); node = m_tree.outlineParent(node))
        chain.push_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        saveOwnOrder(*it);
}

void TreeChange::saveOwnOrder(int folderNode)
{
    const QString folder = PrjTree::RowPath(m_tree, folderNode);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    bool hasMarker = false;
    // The old bytes are read before the write, since the undo step needs them.
    const QByteArray old = PrjTreeDisk::ReadMarker(folder, &hasMarker);
    if (!hasMarker || m_tree.firstChild(folderNode) < 0)
        return;
    PrjTreeDisk::WriteMarker(folder, PrjTree::ChildOrderBytes(PrjTree::ChildOrderRecord(m_tree, folderNode)));
    onUndo([folder, old] { PrjTreeDisk::WriteMarker(folder, old); });
}

void TreeChange::saveSubtreeOrders(int node)
{
    const int last = m_tree.groupEnd(node);
    for (int row = node; row <= last; ++row)
        if (PrjTree::RowLevel(m_tree, row) == QLatin1String("2"))
            saveOwnOrder(row);
}

}  // namespace projects
