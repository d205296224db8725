#pragma once
#include <QList>
#include <QByteArray>
#include <QString>
#include <functional>

class MDIfrmMain;
struct QMetaObject;

// The main window's command dispatcher table: every command key of the menus, tool bars and
// popups maps to its action here, and the table says which keys are live.
namespace app {

enum class CommandTarget {
    MainWindow,      // the main window's own action: always live
    NoAction,        // the dispatcher returns without any action: always live
    ProjectManager,  // reaches the project manager: live once it is filled in (ProjectManagerSeam.h)
    Editor,          // calls into the active editor window by name: live once "frmEdit" is registered
    Window,          // shows a window of another subsystem: live once that window is registered
    Unassigned,      // a tool for which no action is stated: never live
};

struct MainCommand {
    QString key;
    CommandTarget target = CommandTarget::Unassigned;
    // The window the command reaches (its class name), which decides whether it is live:
    // "frmNewTree" for the project manager, "frmEdit" for editor calls.
    QString window;
    // For an editor command, the editor procedure it calls: the command is live only when the
    // editor window class has it (setEditorClass).
    QByteArray procedure;
    // A window of another subsystem the command opens through the editor (its class name): the
    // command is live only while that window is registered too.
    QString needsWindow;
    // What it does; key is the tool key clicked (the recent-file tools share one entry).
    std::function<void(MDIfrmMain& main, const QString& key)> action;
    // A window command that works for the active editor window (and does nothing without one).
    bool needsEditor = false;
};

// The table, in menu order. The recent-file tools miFMru1, miFMru2 … share the entry "miFMru".
const QList<MainCommand>& MainCommandTable();

// The entry of a key (a recent-file key gives the "miFMru" entry); nullptr for a key the table
// does not know.
const MainCommand* FindMainCommand(const QString& key);

// True when the command's target is there to be reached.
bool IsCommandLive(const MainCommand& command);
// True when the key's command is live; false for a key the table does not know.
bool IsCommandLive(const QString& key);

// The class of the editor windows and the classes of the parts it hands its procedures on to
// (see CallByName). Once it is set, an editor command is live only when the class or one of the
// parts' classes has the procedure the command calls; until then, when a window "frmEdit" is
// registered.
void setEditorClass(const QMetaObject* editorClass, QList<const QMetaObject*> partClasses = {});

// The number n of a recent-file key "miFMru<n>"; 0 for any other key.
int RecentFileNumber(const QString& key);

}  // namespace app
