#pragma once
#include <QList>
#include <QString>
#include <functional>

class MDIfrmMain;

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
    // What it does; key is the tool key clicked (the recent-file tools share one entry).
    std::function<void(MDIfrmMain& main, const QString& key)> action;
};

// The table, in menu order. The recent-file tools miFMru1, miFMru2 … share the entry "miFMru".
const QList<MainCommand>& MainCommandTable();

// The entry of a key (a recent-file key gives the "miFMru" entry); nullptr for a key the table
// does not know.
const MainCommand* FindMainCommand(const QString& key);

// True when the command's target is there to be reached.
bool IsCommandLive(const MainCommand& command);

// The number n of a recent-file key "miFMru<n>"; 0 for any other key.
int RecentFileNumber(const QString& key);

}  // namespace app
