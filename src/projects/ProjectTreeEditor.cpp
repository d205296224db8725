// Adding, inserting and deleting nodes of the project tree.
#include "projects/ProjectTreeEditor.h"

#include "editor/measures/CostRollUp.h"

#include "foundation/AppError.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeDisk.h"
#include "projects/PrjTreeEdit.h"
#include "projects/PrjTreeGrid.h"
#include "projects/ProjectTreeEditorShared.h"
#include "projects/TreeChange.h"
#include "storage/UnitWorkNames.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QDir>

namespace projects {

using namespace PrjTree;
namespace Col = PrjTreeColumns;

// Runs the add, insert and delete commands on the tree grid and on the disk. The commands AddNode,
// Add, Insert and Del read the selected row, choose a case by its level and outline depth, and
// turn exceptions into a message box. Additions end in addFolder, addUnitWork or buildDefaultTree,
// which collect undo steps in a TreeChange and commit last. Deletions ask their questions first,
// then remove from the disk, then remove the row. The grid's current row is shared state: AddNode
// may move it before it calls Add, which reads it again.
const QString ProjectTreeEditor::kHasChildren =
    QStringLiteral("不能删除有子节点的节点！\r\n如想删除该节点，请先删除子节点！");
const QString ProjectTreeEditor::kOpenDeleteQuestion = QStringLiteral("该工程文件已经打开，是否继续进行删除操作！");
const QString ProjectTreeEditor::kDeleteQuestion = QStringLiteral("确实要删除该工程吗");
const QString ProjectTreeEditor::kUnlistedQuestion =
    QStringLiteral("文件夹“%1”中还有工程树中没有列出的文件或文件夹：\r\n%2\r\n删除该节点会把它们一起删除，确实要删除吗？");
const QString ProjectTreeEditor::kNameTaken = QStringLiteral("该名称节点已经存在，不能重复命名！");
const QString ProjectTreeEditor::kCopyFirst = QStringLiteral("请先复制工程文件节点，在执行粘贴操作！");
const QString ProjectTreeEditor::kSingleWorksOpen = QStringLiteral("单项工程中有已打开的单位工程，请将其关闭后重试");
const QString ProjectTreeEditor::kProjectOpen = QStringLiteral("工程项目中有已打开的单位工程，请将其关闭后重试");
const QString ProjectTreeEditor::kUnitWorkOpen = QStringLiteral("单位工程已打开，请将其关闭后重试");
const QString ProjectTreeEditor::kTargetTaken = QStringLiteral("操作失败！目标位置已经存在同名节点！");

namespace treeedit {

int selectedRow(const grid::GridModel& tree)
{
    const int row = tree.row();
    return IsTreeRow(tree, row) ? row : 0;
}

// A negative current column is raised to 0, so the row can be selected before any column is
// current.
void select(grid::GridModel& tree, int row) { tree.setCurrentCell(row, std::max(0, tree.col())); }

void showFailure(const std::exception& e, const QString& caption)
{
    ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, caption);
}

// Both paths are cleaned before they are compared, so "D:/P/" counts as the root "D:/P". Refusing
// the root itself matters most for deletion, where a row carrying that path would take the whole
// project folder with it.
void requireInsideRoot(const QString& path, const QString& root)
{
    const QString cleanRoot = QDir::cleanPath(root);
    if (path.isEmpty() || QDir::cleanPath(path) == cleanRoot || !UnitWorkNames::IsInsideRoot(path, cleanRoot))
        throw AppError(75, QStringLiteral("ProjectTreeEditor"),
                       kOutsideRoot.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(cleanRoot)));
}

}  // namespace treeedit

using namespace treeedit;

// Compares the file of each editor window in use with the path, ignoring case. A path equal to the
// argument counts too, so it works for a unit work file as well as for a folder.
bool HasOpenUnitWorkInside(const QString& folder)
{
    // An empty path would give the prefix "/", which matches absolute paths that have nothing to
    // do with the node.
    if (folder.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(folder);
    // The closing separator keeps neighbours apart: "D:/P/A/" does not match a file in "D:/P/AB".
    const QString prefix = clean + QLatin1Char('/');
    for (int slot = 1; slot <= PrjWindows.count(); ++slot) {
        const PrjWindowInfo& record = PrjWindows[slot];
        if (!record.inUse())
            continue;
        const QString file = record.FilePath();
        if (file.compare(clean, Qt::CaseInsensitive) == 0 || file.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// What addUnitWork needs to know about the new row. The defaults describe a unit work at the top
// level with empty name columns; `before` has no usable default, since row 0 is the heading, so
// each caller sets it.
struct ProjectTreeEditor::NewUnitWork {
    int parentRow = 0;   // the folder that holds it, 0 at the top level
    int before = 0;      // the row it is put in front of
    int outlineLevel = 0;
    QString project;     // columns 3 and 4
    QString singleWorks;
    bool saveOrder = false;  // rewrite the parent's record
    bool asTopRow = false;
};

// The tree is held by reference and must outlive the editor. The root is cleaned once here because
// the commands build paths by appending "/" and a name to it.
ProjectTreeEditor::ProjectTreeEditor(grid::GridModel& tree, QString root, QString ext)
    : m_tree(tree), m_root(QDir::cleanPath(root)), m_ext(std::move(ext))
{
}

// The result 0 doubles as "top level": callers then use m_root as the folder and have no parent
// record to write.
int ProjectTreeEditor::folderOf(int row) const
{
    if (m_tree.outlineLevel(row) <= 0)
        return 0;
    const int parent = m_tree.outlineParent(row);
    return IsTreeRow(m_tree, parent) ? parent : 0;
}

// The suffix is empty for folders and m_ext for unit works, so a folder "A" does not block a unit
// work "A". Case is ignored: "abc" is taken when "ABC" exists.
bool ProjectTreeEditor::nameFreeOnDisk(const QString& folder, const QString& name, const QString& suffix) const
{
    return !UnitWorkNames::ExistsIgnoringCase(folder + QLatin1Char('/') + name + suffix);
}

// ---- adding ----------------------------------------------------------------------------------

ShownRow ProjectTreeEditor::addFolder(int level, int parentRow, int before, int outlineLevel, const QString& baseName,
                                      bool saveParentOrder, bool testName)
{
    const QString parentFolder = parentRow > 0 ? RowPath(m_tree, parentRow) : m_root;
    // The callback answers true for a name taken on disk, so an entry that the tree does not list
    // also rules out a candidate.
    const QString name = !testName ? baseName
                                   : FreeNodeName(m_tree, baseName, parentRow, level, [&](const QString& candidate) {
                                         return !nameFreeOnDisk(parentFolder, candidate, QString());
                                     });
    const QString path = parentFolder + QLatin1Char('/') + name;
    // Checked before the first disk step, so a refused path leaves nothing to undo.
    requireInsideRoot(path, m_root);

    TreeChange change(m_tree);
    // The undo step is added only when the call reports that it made the folder; otherwise a
    // failure later on would remove a folder this command did not create.
    if (PrjTreeDisk::MakeNodeFolder(m_root, path))
        change.onUndo([path] { PrjTreeDisk::RemoveFolder(path); });
    // The new row takes the index `before` and pushes the later rows down. The parent lies above
    // it, so parentRow still names the same row when its order is saved below.
    m_tree.insertRows(before, 1);
    CompleteFolderRow(m_tree, before, name, level, path, outlineLevel);
    if (saveParentOrder && parentRow > 0)
        change.saveNodeOrder(parentRow);
    change.commit();
    RevealNode(m_tree, before);
    return {before, false};
}

ShownRow ProjectTreeEditor::addUnitWork(const NewUnitWork& spec)
{
    const QString folder = spec.parentRow > 0 ? RowPath(m_tree, spec.parentRow) : m_root;
    // The name is tested together with the extension, among the siblings in the tree and among the
    // files of the folder.
    const QString name = FreeNodeName(m_tree, kNewUnitWork, spec.parentRow, kUnitWorkLevel,
                                      [&](const QString& candidate) { return !nameFreeOnDisk(folder, candidate, m_ext); });
    const QString path = folder + QLatin1Char('/') + name + m_ext;
    requireInsideRoot(path, m_root);

    // The row only: the file is made when the row is first opened.
    TreeChange change(m_tree);
    m_tree.insertRows(spec.before, 1);
    CompleteUnitWorkRow(m_tree, spec.before, name, spec.project, spec.singleWorks, path, spec.outlineLevel);
    // Saved after the row is in place, because the record is written from the order of the rows.
    if (spec.saveOrder && spec.parentRow > 0)
        change.saveNodeOrder(spec.parentRow);
    change.commit();
    RevealNode(m_tree, spec.before);
    return {spec.before, spec.asTopRow};
}

// Appends a project, a single works and a unit work as one group. Unlike addFolder it looks for no
// free names: the three default names are used as they are.
ShownRow ProjectTreeEditor::buildDefaultTree()
{
    const QString project = m_root + QLatin1Char('/') + kDefaultProject;
    const QString singleWorks = project + QLatin1Char('/') + kDefaultSingleWorks;
    TreeChange change(m_tree);
    // The project comes first in the list because the single works folder lies inside it.
    for (const QString& folder : {project, singleWorks})
        if (PrjTreeDisk::MakeNodeFolder(m_root, folder))
            change.onUndo([folder] { PrjTreeDisk::RemoveFolder(folder); });
    // With only the heading, rows() is 1: the project goes to row 1, the single works to row 2 and
    // the unit work to row 3, at outline levels 0, 1 and 2. In a filled grid the group goes behind
    // the last row.
    const int row = m_tree.rows();
    m_tree.insertRows(row, 3);
    CompleteFolderRow(m_tree, row, kDefaultProject, kProjectLevel, project, 0);
    CompleteFolderRow(m_tree, row + 1, kDefaultSingleWorks, kSingleWorksLevel, singleWorks, 1);
    CompleteUnitWorkRow(m_tree, row + 2, kDefaultUnitWork, kDefaultProject, kDefaultSingleWorks,
                        singleWorks + QLatin1Char('/') + kDefaultUnitWork + m_ext, 2);
    change.commit();
    RevealNode(m_tree, row + 2);
    return {row + 2, false};
}

// The parent stays 0, so the unit work gets a path directly below the root and no order is saved.
ShownRow ProjectTreeEditor::addTopLevelUnitWork(bool asTopRow)
{
    NewUnitWork spec;
    spec.before = TopLevelInsertionRow(m_tree);
    spec.asTopRow = asTopRow;
    return addUnitWork(spec);
}

// groupEnd is the last row below the project: for a project in row 1 whose group ends in row 4,
// the new row is 5, one outline level deeper than the project.
ShownRow ProjectTreeEditor::addSingleWorksToProject(int project)
{
    // The project's record is left as it is: the new single works is its last child, where the
    // tree walk puts a child that the record does not name.
    return addFolder(kSingleWorksLevel, project, m_tree.groupEnd(project) + 1, m_tree.outlineLevel(project) + 1,
                     kNewSingleWorks, false);
}

ShownRow ProjectTreeEditor::addUnitWorkToFolder(int folder, int before, bool saveOrder, bool singleWorksColumnFromParent,
                                                bool asTopRow)
{
    NewUnitWork spec;
    spec.parentRow = folder;
    spec.before = before;
    spec.outlineLevel = m_tree.outlineLevel(folder) + 1;
    // The project name comes from the outermost row above the folder. For a folder that is itself
    // a project that is its own row.
    const int project = m_tree.outlineRoot(folder);
    spec.project = m_tree.text(IsTreeRow(m_tree, project) ? project : folder, Col::Name);
    if (singleWorksColumnFromParent)
        spec.singleWorks = m_tree.text(folder, Col::Name);
    spec.saveOrder = saveOrder;
    spec.asTopRow = asTopRow;
    return addUnitWork(spec);
}

// Translates the wanted kind into a call that fits the selected row. Where Add already makes that
// kind, the selection is first moved to a row of the kind, since Add works from the current row.
// An empty ShownRow means that nothing was added.
ShownRow ProjectTreeEditor::AddNode(int kind)
{
    try {
        if (m_tree.rows() <= 1)
            return Add(true);
        int row = selectedRow(m_tree);
        // With nothing selected the first node stands in, and it really becomes the current row so
        // that a following Add finds it.
        if (row == 0) {
            select(m_tree, 1);
            row = 1;
        }
        const int level = NodeLevel(m_tree, row);
        const int outline = m_tree.outlineLevel(row);
        switch (kind) {
        case 1:
            if (level == kProjectLevel)
                return Add(false);
            // Anything below a project moves the selection up to that project, so Add appends a
            // new project at the end of the grid.
            if ((level == kSingleWorksLevel || level == kUnitWorkLevel) && outline > 0) {
                select(m_tree, m_tree.outlineRoot(row));
                return Add(false);
            }
            if (level == kUnitWorkLevel) {
                // A unit work at the top level has no project above it, so the first project row
                // in the grid serves as the pattern. If there is none, the default tree is
                // appended.
                for (int r = 1; r < m_tree.rows(); ++r) {
                    if (NodeLevel(m_tree, r) == kProjectLevel) {
                        select(m_tree, r);
                        return Add(false);
                    }
                }
                return Add(true);
            }
            return {};
        case 2:
            if (level == kProjectLevel)
                return addSingleWorksToProject(row);
            if (level == kSingleWorksLevel)
                return Add(false);
            if (level == kUnitWorkLevel && outline == 1)
                return addSingleWorksToProject(m_tree.outlineParent(row));
            // At depth 2 the parent is a single works; selecting it makes Add create a sibling of
            // that parent.
            if (level == kUnitWorkLevel && outline >= 2) {
                select(m_tree, m_tree.outlineParent(row));
                return Add(false);
            }
            // Reached for a unit work at the top level: it has no project that could hold a single
            // works.
            return {};
        case 3:
            if (level == kProjectLevel) {
                // The collapsed state decides the place: a collapsed project is passed over and
                // the unit work goes to the top level, an expanded one takes it in as its last
                // child.
                if (m_tree.isCollapsed(row))
                    return addTopLevelUnitWork(true);
                return addUnitWorkToFolder(row, m_tree.groupEnd(row) + 1, true, false, false);
            }
            if (level == kSingleWorksLevel) {
                if (!m_tree.isCollapsed(row))
                    return addUnitWorkToFolder(row, m_tree.groupEnd(row) + 1, true, true, false);
                // A collapsed single works is passed over as well, and its project receives the
                // unit work as last child. The record stays as it is, as in
                // addSingleWorksToProject.
                const int project = m_tree.outlineParent(row);
                return addUnitWorkToFolder(project, m_tree.groupEnd(project) + 1, false, false, false);
            }
            if (level == kUnitWorkLevel)
                return Add(false);
            return {};
        default:
            return {};
        }
    } catch (const std::exception& e) {
        // Add shows its own errors, so only those of the helpers called directly arrive here and
        // each failure gives one box.
        showFailure(e, QStringLiteral("AddNode"));
        return {};
    }
}

ShownRow ProjectTreeEditor::Add(bool emptyTree)
{
    try {
        return addImpl(emptyTree);
    } catch (const std::exception& e) {
        showFailure(e, QStringLiteral("Add"));
        return {};
    }
}

ShownRow ProjectTreeEditor::addImpl(bool emptyTree)
{
    const int row = selectedRow(m_tree);
    if (emptyTree || (row == 0 && m_tree.rows() <= 1))
        return buildDefaultTree();
    // The grid has nodes but none is selected, so there is no kind to copy.
    if (row == 0)
        return {};
    switch (NodeLevel(m_tree, row)) {
    case kProjectLevel:
        // A project goes behind the last row of the grid. The top level has no parent row, hence
        // no order to save.
        return addFolder(kProjectLevel, 0, m_tree.rows(), 0, kNewProject, false);
    case kSingleWorksLevel: {
        const int project = m_tree.outlineParent(row);
        return addFolder(kSingleWorksLevel, project, m_tree.groupEnd(project) + 1, m_tree.outlineLevel(row),
                         kNewSingleWorks, true);
    }
    case kUnitWorkLevel: {
        const int parent = folderOf(row);
        if (parent == 0)
            return addTopLevelUnitWork(true);
        // A unit work lying directly in a project gets the project's name as its single works too.
        NewUnitWork spec;
        spec.parentRow = parent;
        spec.before = m_tree.groupEnd(parent) + 1;
        spec.outlineLevel = m_tree.outlineLevel(row);
        spec.project = m_tree.text(m_tree.outlineRoot(row), Col::Name);
        spec.singleWorks = m_tree.text(parent, Col::Name);
        spec.saveOrder = true;
        return addUnitWork(spec);
    }
    default:
        return {};
    }
}

ShownRow ProjectTreeEditor::Insert()
{
    try {
        return insertImpl();
    } catch (const std::exception& e) {
        showFailure(e, QStringLiteral("Insert"));
        return {};
    }
}

ShownRow ProjectTreeEditor::insertImpl()
{
    const int row = selectedRow(m_tree);
    // Add with no selection and only the heading row builds the default tree.
    if (row == 0)
        return m_tree.rows() <= 1 ? Add(false) : ShownRow{};
    switch (NodeLevel(m_tree, row)) {
    case kProjectLevel:
        return addFolder(kProjectLevel, 0, row, 0, kNewProject, false);
    case kSingleWorksLevel: {
        const int project = m_tree.outlineParent(row);
        // The new row takes the selected row's index and the selected one moves to row + 1. As the
        // new child is not the last one, its place must be written to the project's record.
        return addFolder(kSingleWorksLevel, project, row, m_tree.outlineLevel(row), kNewSingleWorks, true);
    }
    case kUnitWorkLevel: {
        const int parent = folderOf(row);
        // At the top level the new unit work does not go in front of the selected one; Add picks
        // the place.
        if (parent == 0)
            return Add(false);
        NewUnitWork spec;
        spec.parentRow = parent;
        spec.before = row;
        spec.outlineLevel = m_tree.outlineLevel(row);
        // Both names are copied from the selected sibling's own columns, not read from the rows
        // above it.
        spec.project = m_tree.text(row, Col::ProjectName);
        spec.singleWorks = m_tree.text(row, Col::SingleWorksName);
        spec.saveOrder = true;
        return addUnitWork(spec);
    }
    default:
        return {};
    }
}

// ---- deleting --------------------------------------------------------------------------------

void ProjectTreeEditor::Del()
{
    try {
        delImpl();
    } catch (const std::exception& e) {
        showFailure(e, QStringLiteral("Del"));
    }
}

// Level and outline depth must agree before the disk is touched. A combination that fits no
// branch, such as a unit work at depth 3, is left alone.
void ProjectTreeEditor::delImpl()
{
    const int row = selectedRow(m_tree);
    if (row == 0)
        return;
    const int level = NodeLevel(m_tree, row);
    const int outline = m_tree.outlineLevel(row);
    if (outline == 0 && level == kProjectLevel)
        deleteFolderNode(row, false);
    else if (outline == 1 && level == kSingleWorksLevel)
        deleteFolderNode(row, true);
    else if (level == kUnitWorkLevel && outline <= 1)
        deleteUnitWorkNode(row, false);
    else if (level == kUnitWorkLevel && outline == 2)
        deleteUnitWorkNode(row, true);
    else if (outline == 0)
        m_tree.removeRows(row, m_tree.groupEnd(row) - row + 1);  // not a node of the disk
}

void ProjectTreeEditor::deleteFolderNode(int row, bool saveProjectOrder)
{
    // firstChild gives a negative number for a childless row.
    if (m_tree.firstChild(row) >= 0) {
        ui::MsgBox(kHasChildren, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const QString folder = RowPath(m_tree, row);
    requireInsideRoot(folder, m_root);
    // Tested even though the tree shows no children, because an open file may lie in the folder
    // without being listed.
    if (HasOpenUnitWorkInside(folder)) {
        ui::MsgBox(saveProjectOrder ? kSingleWorksOpen : kProjectOpen, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // The tree shows the folder empty; whatever else lies in it goes only when the user says so.
    const QStringList unlisted = PrjTreeDisk::ContentBesidesMarker(folder);
    if (!unlisted.isEmpty()) {
        // At most ten names are shown: for 12 entries, the first ten and the dots.
        const QStringList shown = unlisted.mid(0, 10) + (unlisted.size() > 10 ? QStringList{QStringLiteral("……")} : QStringList());
        // Both texts go into one arg call, so a "%2" inside a folder name is not taken for a
        // placeholder.
        if (ui::MsgBox(kUnlistedQuestion.arg(QDir::toNativeSeparators(folder), shown.join(QStringLiteral("\r\n"))),
                       ui::Buttons::YesNo, ui::Icon::Question, ui::kProductTitle, 1)
            != ui::Answer::Yes)
            return;
    }
    // The disk goes first: if this throws, the row is still in the tree.
    PrjTreeDisk::RemoveFolder(folder);
    removeRowAndSaveOrder(row, saveProjectOrder ? m_tree.outlineParent(row) : 0);
}

// Returns whether the deletion may go on. Not open gives true with *closed false; closed here
// gives true with *closed true; a refused question or a window that stayed open gives false.
bool ProjectTreeEditor::closeOpenUnitWork(const QString& path, bool ask, bool* closed)
{
    *closed = false;
    // With false the call only asks; with true, as further down, it also closes the window.
    if (!modMDI::IsPrjOpen(path, false))
        return true;
    if (ask && ui::MsgBox(kOpenDeleteQuestion, ui::Buttons::YesNo, ui::Icon::Question, ui::kProductTitle, 0)
                   != ui::Answer::Yes)
        return false;
    modMDI::IsPrjOpen(path, true);
    // Closing runs the editor's own steps, where the user may still keep the window open.
    if (modMDI::IsPrjOpen(path, false))
        return false;
    *closed = true;
    return true;
}

void ProjectTreeEditor::deleteUnitWorkNode(int row, bool alwaysAskDelete)
{
    // Read before anything is closed, since the path is the only key that survives a refill of the
    // tree.
    const QString path = RowPath(m_tree, row);
    bool closed = false;
    if (!closeOpenUnitWork(path, true, &closed))
        return;
    // The closing editor may have had the tree refilled: the row is found again by its path.
    if (closed)
        row = measures::findUnitWorkRow(m_tree, path);
    // A unit work that was not open gets this question. One just closed was already asked about,
    // so it is asked again only when alwaysAskDelete is set, as delImpl does at depth 2.
    if ((!closed || alwaysAskDelete)
        && ui::MsgBox(kDeleteQuestion, ui::Buttons::YesNo, ui::Icon::Question, ui::kProductTitle, 1) != ui::Answer::Yes)
        return;
    // A unit work that was never opened has no file yet; then only its row goes, without the root
    // check.
    if (PrjTreeDisk::EntryExists(path)) {
        requireInsideRoot(path, m_root);
        PrjTreeDisk::RemoveFile(path);
    }
    // After a refill the row may no longer be found; the file is gone then and no row is left to
    // remove.
    if (row > 0)
        removeRowAndSaveOrder(row, folderOf(row));
}

void ProjectTreeEditor::removeRowAndSaveOrder(int row, int folderToSave)
{
    // Removes the node with everything below it: row 5 with a group end of 7 gives 3 rows. The
    // folder to save lies above, so its index stays valid.
    m_tree.removeRows(row, m_tree.groupEnd(row) - row + 1);
    if (folderToSave <= 0)
        return;
    // What was deleted stays deleted; a record that cannot follow is told by the caller.
    TreeChange change(m_tree);
    change.saveNodeOrder(folderToSave);
    change.commit();
}

}  // namespace projects
