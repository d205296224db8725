#pragma once
#include <QString>

class QWidget;

namespace grid {
class GridModel;
}

// The node commands of the project tree: adding, inserting, deleting, renaming, pasting and
// moving nodes, in the tree grid and on disk together. The window (frmNewTree) calls them on its
// tree grid; tests call them directly.
//
// Every command does its disk step first and changes the tree only when the step worked; the
// folders' child-order records follow the tree. When a step fails (a folder that cannot be made,
// a file that cannot be renamed, a marker that cannot be written) the tree and the disk go back
// to where they were, as far as the disk allows, and the user is told why. Deleting cannot be
// undone: a record that cannot be rewritten after a deletion is only reported.
//
// Nothing is written over a file or folder that is already on disk, names from outside go
// through the program's name checks, and nothing is made outside the project root. Unit works
// open in an editor are closed first (renaming, deleting) or make the command refuse (moving,
// renaming a folder that holds one).
namespace projects {

class TreeChange;

// The row a command made or moved, for the window to scroll to; 0 when there is none.
struct ShownRow {
    int row = 0;
    bool asTopRow = false;  // shown as the first visible row rather than just brought into view
};

// What the drop of a dragged node did.
struct DropOutcome {
    ShownRow shown;          // the moved node, when one moved
    bool saveTree = true;    // false only for the refusals of open unit works
};

class ProjectTreeEditor {
public:
    // root: the project root of the mode shown (no trailing separator); ext: its unit-work
    // extension with the point (".ZQWJ", ".ZDWJ").
    ProjectTreeEditor(grid::GridModel& tree, QString root, QString ext);

    // The add tools: 1 new project, 2 new single works, 3 new unit work, by the selected row.
    ShownRow AddNode(int kind);
    // A node of the selected row's kind behind its siblings; the default tree when emptyTree
    // (or when the grid is empty and nothing is selected).
    ShownRow Add(bool emptyTree);
    // A new node of the selected row's kind in front of it.
    ShownRow Insert();
    // Deletes the selected node: a childless folder with its folder, a unit work with its file,
    // after the questions the node asks for.
    void Del();

    // The end of an edit of a name cell: the new name is checked, the folder or file takes it
    // and the rows below follow. True when the tree is to be saved as the project index.
    bool ApplyRename(int row, int col);

    // Pastes a copy of the unit work in copiedRow at the current row. The caller clears its mark
    // afterwards whatever happened; a mark that is no longer a unit-work row is refused with
    // kCopyFirst. Errors other than the refusals are thrown (AppError) for the toolbar to show.
    ShownRow PasteNode(int copiedRow);

    // The release of a dragged node over the target row (0 or less: no row under the pointer).
    DropOutcome DropNode(int dragRow, int target);

    // The messages of the commands.
    static const QString kHasChildren;       // deleting a folder that holds nodes
    static const QString kOpenDeleteQuestion;
    static const QString kDeleteQuestion;
    static const QString kUnlistedQuestion;  // %1 the folder, %2 what it holds
    static const QString kNameTaken;         // renaming to a sibling's name
    static const QString kCopyFirst;         // pasting without a copied unit work
    static const QString kSingleWorksOpen;   // a unit work inside a single works is open
    static const QString kProjectOpen;       // a unit work inside a project is open
    static const QString kUnitWorkOpen;      // the dragged unit work is open
    static const QString kTargetTaken;       // the drop's receiving place holds the name

private:
    struct NewUnitWork;
    ShownRow addFolder(int level, int parentRow, int before, int outlineLevel, const QString& baseName,
                       bool saveParentOrder, bool testName = true);
    ShownRow addUnitWork(const NewUnitWork& spec);
    ShownRow buildDefaultTree();
    ShownRow addTopLevelUnitWork(bool asTopRow);
    ShownRow addSingleWorksToProject(int project);
    ShownRow addUnitWorkToFolder(int folder, int before, bool saveOrder, bool singleWorksColumnFromParent,
                                 bool asTopRow);
    ShownRow addImpl(bool emptyTree);
    ShownRow insertImpl();
    void delImpl();
    void deleteFolderNode(int row, bool saveProjectOrder);
    void deleteUnitWorkNode(int row, bool alwaysAskDelete);
    void removeRowAndSaveOrder(int row, int folderToSave);
    bool closeOpenUnitWork(const QString& path, bool ask, bool* closed);
    bool renameUnitWork(int row, const QString& oldName, const QString& newName);
    bool renameFolder(int row, const QString& newName);
    void putBack(int row, int col, const QString& oldName);
    DropOutcome dropImpl(int dragRow, int target);
    DropOutcome finishMove(TreeChange& change, int moved);
    int folderOf(int row) const;  // the node's parent row, 0 at the top level
    bool nameFreeOnDisk(const QString& folder, const QString& name, const QString& suffix) const;

    grid::GridModel& m_tree;
    QString m_root;
    QString m_ext;
};

// True when a unit work open in an editor lies at the path or inside the folder at the path.
bool HasOpenUnitWorkInside(const QString& folder);

}  // namespace projects
