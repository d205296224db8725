// Renaming nodes of the project tree.
#include "editor/measures/CostRollUp.h"
#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeDisk.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"
#include "projects/ProjectTreeEditor.h"
#include "projects/ProjectTreeEditorShared.h"
#include "projects/TreeChange.h"
#include "storage/UnitWorkNames.h"
#include "storage/modMDI.h"

#include <QDir>

namespace projects {

using namespace PrjTree;
using namespace treeedit;
namespace Col = PrjTreeColumns;

void ProjectTreeEditor::putBack(int row, int col, const QString& oldName)
{
    if (IsTreeRow(m_tree, row))
        m_tree.setText(row, col, oldName);
}

bool ProjectTreeEditor::ApplyRename(int row, int col)
{
    if (col != Col::Name || !IsTreeRow(m_tree, row))
        return false;
    const QString path = RowPath(m_tree, row);
    if (path.isEmpty())
        return false;
    const bool unitWork = NodeLevel(m_tree, row) == kUnitWorkLevel;
    const QString last = LastComponent(path);
    // The kind comes from the level: a folder made outside the program may have a point in its
    // name, and a unit work's name may hold one before its extension.
    const qsizetype dot = unitWork ? last.lastIndexOf(QLatin1Char('.')) : -1;
    const QString ext = dot >= 0 ? last.mid(dot) : QString();
    const QString oldName = dot >= 0 ? last.left(dot) : last;
    const QString newName = m_tree.text(row, col).trimmed();

    // Names differing in case are different files here: only the very same name is no change.
    if (newName == oldName)
        return false;
    if (newName.startsWith(QLatin1Char('.'))) {
        putBack(row, col, oldName);
        return false;
    }
    const int level = NodeLevel(m_tree, row);
    if (NodeNameExists(m_tree, newName, folderOf(row), level, row)) {
        ui::MsgBox(kNameTaken, ui::Buttons::Ok, ui::Icon::Information);
        putBack(row, col, oldName);
        return false;
    }
    if (newName.isEmpty()) {
        putBack(row, col, oldName);
        return true;
    }
    // A pasted name is not filtered as typed ones are: it must still make a file name.
    const QString item = level == kProjectLevel  ? UnitWorkNames::kProjectItem
        : level == kSingleWorksLevel             ? UnitWorkNames::kSingleWorksItem
                                                 : UnitWorkNames::kUnitWorkItem;
    const QString refusal = UnitWorkNames::CheckName(item, newName, ext);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Information);
        putBack(row, col, oldName);
        return false;
    }
    try {
        const bool renamed = unitWork ? renameUnitWork(row, oldName, newName) : renameFolder(row, newName);
        if (!renamed)
            putBack(row, col, oldName);
        return renamed;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        putBack(row, col, oldName);
        return false;
    }
}

bool ProjectTreeEditor::renameUnitWork(int row, const QString& oldName, const QString& newName)
{
    const QString path = RowPath(m_tree, row);
    const QString ext = LastComponent(path).mid(oldName.size());
    const QString newPath = ParentPath(path) + QLatin1Char('/') + newName + ext;
    requireInsideRoot(newPath, m_root);
    // The editor stores its last changes into the file as it closes, before the file moves.
    bool closed = false;
    if (!closeOpenUnitWork(path, false, &closed))
        return false;
    // The closing editor may have had the tree refilled: the row is found again by its path.
    if (closed) {
        row = measures::findUnitWorkRow(m_tree, path);
        if (row <= 0)
            return false;
    }

    TreeChange change(m_tree);
    if (PrjTreeDisk::EntryExists(path)) {
        requireInsideRoot(path, m_root);
        PrjTreeDisk::MoveEntry(path, newPath);
        change.onUndo([path, newPath] { PrjTreeDisk::MoveEntry(newPath, path); });
    } else if (PrjTreeDisk::EntryExists(newPath)) {
        // A row without a file must not come to name a file it never had.
        throw AppError(75, QStringLiteral("ApplyRename"),
                       PrjTreeDisk::kTargetExists.arg(QDir::toNativeSeparators(newPath)));
    }
    m_tree.setText(row, Col::Name, newName);
    m_tree.setText(row, Col::UnitWorkName, newName);
    m_tree.setText(row, 2, newName);
    m_tree.setText(row, m_tree.cols() - 1, newPath);
    const int parent = folderOf(row);
    if (parent > 0)
        change.saveNodeOrder(parent);
    change.commit();
    return true;
}

bool ProjectTreeEditor::renameFolder(int row, const QString& newName)
{
    const QString path = RowPath(m_tree, row);
    const QString newPath = ParentPath(path) + QLatin1Char('/') + newName;
    requireInsideRoot(path, m_root);
    requireInsideRoot(newPath, m_root);
    // Editors keep the folder of their file: they would write back to the old name.
    if (HasOpenUnitWorkInside(path)) {
        ui::MsgBox(NodeLevel(m_tree, row) == kProjectLevel ? kProjectOpen : kSingleWorksOpen, ui::Buttons::Ok,
                   ui::Icon::Information);
        return false;
    }

    TreeChange change(m_tree);
    if (PrjTreeDisk::EntryExists(path)) {
        PrjTreeDisk::MoveEntry(path, newPath);
        change.onUndo([path, newPath] { PrjTreeDisk::MoveEntry(newPath, path); });
    } else if (PrjTreeDisk::EntryExists(newPath)) {
        throw AppError(75, QStringLiteral("ApplyRename"),
                       PrjTreeDisk::kTargetExists.arg(QDir::toNativeSeparators(newPath)));
    }
    m_tree.setText(row, Col::Name, newName);
    m_tree.setText(row, m_tree.cols() - 1, newPath);
    RefreshSubtreePaths(m_tree, row);
    const int parent = folderOf(row);
    change.saveNodeOrder(parent > 0 ? parent : row);
    // The records below name the folders above them: they follow the new name.
    change.saveSubtreeOrders(row);
    change.commit();
    return true;
}

}  // namespace projects
