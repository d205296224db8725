// Pasting copies of unit works and moving nodes by drag and drop.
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
#include <QFileInfo>

namespace projects {

using namespace PrjTree;
using namespace treeedit;
namespace Col = PrjTreeColumns;

namespace {

// Pastes copies of unit works and moves nodes by drag and drop. PasteNode derives the receiving
// folder from the target row, finds a free name, copies the file and builds the new row. For a
// drop, dropImpl first refuses open unit works and taken names, then moves the row in the grid;
// finishMove works out the path from the new position and lets the disk follow. Apart from
// reordering projects, changes run in a TreeChange that is committed last. DropNode shows errors
// itself, while PasteNode lets them through to its caller.
QString nameOf(const grid::GridModel& tree, int row) { return tree.text(row, Col::Name); }

}  // namespace

// ---- pasting ---------------------------------------------------------------------------------

ShownRow ProjectTreeEditor::PasteNode(int copiedRow)
{
    const int target = m_tree.row();
    if (!IsTreeRow(m_tree, copiedRow) || RowLevel(m_tree, copiedRow) != QLatin1String("3")
        || !IsTreeRow(m_tree, target)) {
        ui::MsgBox(kCopyFirst, ui::Buttons::Ok, ui::Icon::Information);
        return {};
    }
    // The texts are taken before the insertion, which can shift copiedRow down.
    QStringList values;
    for (int col = 0; col < m_tree.cols(); ++col)
        values << m_tree.text(copiedRow, col);
    // The start name is the one recorded in the unit work; it comes from the file, so it must
    // make a file name, else the copy takes the name of the file it is copied from.
    QString start = values.value(Col::UnitWorkName);
    if (start.isEmpty() || start.startsWith(QLatin1Char('.'))
        || !UnitWorkNames::CheckName(UnitWorkNames::kUnitWorkItem, start, m_ext).isEmpty())
        start = values.value(Col::Name);

    // Folder 0 with outline 0 means the top level. A collapsed project as target leaves both
    // untouched, so the copy lands there.
    int folder = 0;
    int outline = 0;
    const QString targetLevel = RowLevel(m_tree, target);
    if (targetLevel == QLatin1String("1")) {
        if (!m_tree.isCollapsed(target)) {
            folder = target;
            outline = 1;
        }
    } else if (targetLevel == QLatin1String("2")) {
        // An expanded single works at outline 1 takes the copy in at outline 2; a collapsed one
        // passes it to its project, where it gets outline 1.
        folder = m_tree.isCollapsed(target) ? m_tree.outlineParent(target) : target;
        outline = m_tree.outlineLevel(folder) + 1;
    } else if (targetLevel == QLatin1String("3")) {
        // A unit work as target gives the copy its own folder and depth, but the copy still goes
        // to the end of that folder, not beside the target.
        folder = folderOf(target);
        outline = m_tree.outlineLevel(target);
    } else {
        return {};
    }
    const int before = folder > 0 ? m_tree.groupEnd(folder) + 1 : TopLevelInsertionRow(m_tree);
    const QString folderPath = folder > 0 ? RowPath(m_tree, folder) : m_root;
    const QString name = FreeNodeName(m_tree, start, folder, kUnitWorkLevel, [&](const QString& candidate) {
        return !nameFreeOnDisk(folderPath, candidate, m_ext);
    });
    const QString newPath = folderPath + QLatin1Char('/') + name + m_ext;
    requireInsideRoot(newPath, m_root);

    TreeChange change(m_tree);
    const QString source = values.value(Col::Path);
    // A unit work that was never opened has no file; then only a row is pasted.
    if (QFileInfo(source).isFile()) {
        PrjTreeDisk::CopyFile(source, newPath);
        // Added only after the copy has succeeded, so undoing never removes a file that was
        // already at the new path.
        change.onUndo([newPath] { PrjTreeDisk::RemoveFile(newPath); });
    }
    m_tree.insertRows(before, 1);
    m_tree.setNode(before, true);
    m_tree.setOutlineLevel(before, outline);
    m_tree.setText(before, m_tree.cols() - 5, QStringLiteral("3"));
    m_tree.setText(before, Col::Name, name);
    if (folder > 0) {
        // The outline root can be read only now that the row is in place with its outline level
        // set.
        const int project = m_tree.outlineRoot(before);
        m_tree.setText(before, Col::ProjectName, nameOf(m_tree, project));
        // Directly inside a project the single works column stays empty.
        if (RowLevel(m_tree, folder) == QLatin1String("2"))
            m_tree.setText(before, Col::SingleWorksName, nameOf(m_tree, folder));
    }
    m_tree.setText(before, Col::UnitWorkName, name);
    // The remaining columns come from the source except the last, which holds the path. In a grid
    // of 12 columns, 6 to 10 are copied and 11 gets the new path.
    for (int col = 6; col < m_tree.cols() - 1; ++col)
        m_tree.setText(before, col, values.value(col));
    m_tree.setText(before, m_tree.cols() - 1, newPath);
    StyleUnitWorkRow(m_tree, before);
    if (folder > 0)
        change.saveNodeOrder(folder);
    change.commit();
    RevealNode(m_tree, before);
    return {before, folder == 0};
}

// ---- drag and drop ---------------------------------------------------------------------------

DropOutcome ProjectTreeEditor::DropNode(int dragRow, int target)
{
    // Without two node rows nothing is changed, so the caller is told not to save the tree.
    if (!IsTreeRow(m_tree, dragRow) || !IsTreeRow(m_tree, target))
        return {{}, false};
    try {
        return dropImpl(dragRow, target);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning);
        return {};
    }
}

DropOutcome ProjectTreeEditor::dropImpl(int dragRow, int target)
{
    const QString dragLevel = RowLevel(m_tree, dragRow);
    const QString targetLevel = RowLevel(m_tree, target);
    const QString name = nameOf(m_tree, dragRow);
    const auto refuse = [](const QString& text) {
        ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information);
    };

    if (dragLevel == QLatin1String("1")) {
        // Projects change their order in the tree only; nothing moves on disk.
        if (targetLevel != QLatin1String("1") || target == dragRow)
            return {};
        // The move shifts rows, so the returned index is used from here on, not dragRow.
        const int moved = MoveNodeBefore(m_tree, dragRow, target);
        select(m_tree, moved);
        return {};
    }

    if (dragLevel == QLatin1String("2")) {
        // Open files are looked for in two ways: by the folder on disk, then by the path of each
        // unit work row below the node, which need not lie in that folder.
        bool open = HasOpenUnitWorkInside(RowPath(m_tree, dragRow));
        for (int r = dragRow + 1; !open && r <= m_tree.groupEnd(dragRow); ++r)
            open = RowLevel(m_tree, r) == QLatin1String("3") && modMDI::IsPrjOpen(RowPath(m_tree, r), false);
        if (open) {
            refuse(kSingleWorksOpen);
            return {{}, false};
        }
        const bool ontoProject = targetLevel == QLatin1String("1");
        if (ontoProject) {
            if (NodeNameExists(m_tree, name, target, kSingleWorksLevel, 0)) {
                refuse(kTargetTaken);
                return {};
            }
        } else if (targetLevel == QLatin1String("2")) {
            const int targetProject = m_tree.outlineParent(target);
            // Inside one project the check is skipped: the dragged node itself holds the name
            // there, and only the order changes.
            if (targetProject != m_tree.outlineParent(dragRow)
                && NodeNameExists(m_tree, name, targetProject, kSingleWorksLevel, 0)) {
                refuse(kTargetTaken);
                return {};
            }
        } else {
            return {};
        }
        TreeChange change(m_tree);
        // Onto a project the node becomes its last child, one outline level deeper than the
        // project; onto another single works it goes in front of it.
        const int moved = ontoProject
            ? MoveNodeTo(m_tree, dragRow, m_tree.groupEnd(target) + 1, m_tree.outlineLevel(target) + 1)
            : MoveNodeBefore(m_tree, dragRow, target);
        return finishMove(change, moved);
    }

    if (dragLevel != QLatin1String("3"))
        return {};
    if (modMDI::IsPrjOpen(RowPath(m_tree, dragRow), false)) {
        refuse(kUnitWorkOpen);
        return {{}, false};
    }
    const bool ontoFolder = targetLevel == QLatin1String("1") || targetLevel == QLatin1String("2");
    if (ontoFolder) {
        if (NodeNameExists(m_tree, name, target, kUnitWorkLevel, 0)) {
            refuse(kTargetTaken);
            return {};
        }
    } else if (targetLevel == QLatin1String("3")) {
        const int receiving = folderOf(target);
        const int from = folderOf(dragRow);
        // The name taken in the receiving place: only a new order inside one folder is left.
        if (NodeNameExists(m_tree, name, receiving, kUnitWorkLevel, 0) && !(receiving > 0 && from == receiving)) {
            // The message appears only when both places are folders. If either is the top level,
            // the drop ends silently.
            if (receiving > 0 && from > 0)
                refuse(kTargetTaken);
            return {};
        }
    } else {
        return {};
    }
    TreeChange change(m_tree);
    int moved = 0;
    if (ontoFolder) {
        // Expanded first, so that the moved row is not hidden inside a collapsed folder.
        m_tree.setCollapsed(target, false);
        moved = MoveNodeTo(m_tree, dragRow, m_tree.groupEnd(target) + 1, m_tree.outlineLevel(target) + 1);
    } else {
        moved = MoveNodeBefore(m_tree, dragRow, target);
    }
    return finishMove(change, moved);
}

// Expects the row already in its new place while its last column still holds the old path. The
// difference between the two tells whether the disk has to change.
DropOutcome ProjectTreeEditor::finishMove(TreeChange& change, int moved)
{
    const QString oldPath = RowPath(m_tree, moved);
    const QString newPath = GetNodeTreePath(m_tree, moved, m_root);
    // A new order inside one folder leaves the path equal and skips the disk step. A unit work U
    // dragged from R/P1/S onto project P2 changes from R/P1/S/U to R/P2/U, plus the extension.
    if (!newPath.isEmpty() && newPath != oldPath) {
        requireInsideRoot(newPath, m_root);
        // Three cases: the old entry exists and is moved; only the new path is occupied, and the
        // row must not take over that entry; neither exists, as for a unit work never opened, and
        // only the row's path changes.
        if (PrjTreeDisk::EntryExists(oldPath)) {
            requireInsideRoot(oldPath, m_root);
            PrjTreeDisk::MoveEntry(oldPath, newPath);
            change.onUndo([oldPath, newPath] { PrjTreeDisk::MoveEntry(newPath, oldPath); });
        } else if (PrjTreeDisk::EntryExists(newPath)) {
            throw AppError(75, QStringLiteral("DropNode"),
                           PrjTreeDisk::kTargetExists.arg(QDir::toNativeSeparators(newPath)));
        }
        m_tree.setText(moved, m_tree.cols() - 1, newPath);
        // Moving a folder carries its files along, so the rows below need their paths rewritten to
        // match.
        RefreshSubtreePaths(m_tree, moved);
    }
    const int receiving = folderOf(moved);
    if (receiving > 0)
        change.saveNodeOrder(receiving);
    // A moved single works has children of its own, so the orders below it are saved as well as
    // that of its new project.
    if (RowLevel(m_tree, moved) == QLatin1String("2"))
        change.saveSubtreeOrders(moved);
    change.commit();
    m_tree.setCurrentCell(moved, 0);
    return {{moved, false}, true};
}

}  // namespace projects
