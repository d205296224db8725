#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QMenu;
class QToolBar;
class QWidget;
namespace editor {
class UserItemsEditor;
}

// The command bars of the user-library dialogs: tools named by key with their captions, each
// click handed to the dialog's tool handler with its key.
namespace dialogs {

using ToolList = std::initializer_list<std::pair<const char*, const char*>>;

QToolBar* makeToolBar(QWidget* parent, const QString& name, ToolList tools, const std::function<void(const QString&)>& run);
// A context menu of the same tools, shown over `area` on the right mouse button.
QMenu* makePopup(QWidget* area, ToolList tools, const std::function<void(const QString&)>& run);

// The folder of the user's libraries: the one given, else the program's UserData folder.
QString userDataFolder(const QString& given);

// The editor a user-library dialog serves: the one given, else the active editor window's (none
// when no editor window is active).
editor::UserItemsEditor* userItemsEditorOrActive(editor::UserItemsEditor* given);

// Runs a tool command; a failure is told as a warning with its description (caption
// "墨凡套价营改增版") and ends the command.
void runTold(const std::function<void()>& command);

}  // namespace dialogs

namespace grid {
class GridModel;
class GridWidget;
}

namespace dialogs {

// The unit column's drop-down list when editing starts there: the unit names of the main
// database, typed text still taken. Without the unit table the unit is typed.
void fillUnitList(grid::GridModel& grid, int row, int col);

// Enter in a cell editor of the view, a list editor's included: `move` runs once the typed text
// is in the cell, with the cell that was edited, once per Enter.
void watchEnter(grid::GridWidget* view, std::function<void(int row, int col)> move);

inline constexpr int kEnterKey = 13;

}  // namespace dialogs
