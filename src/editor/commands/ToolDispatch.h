#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The tool dispatcher of the editor's tab bars: one table per bar, each row a key and the
// command it runs. A row names what its command needs (the editor's public procedures, the
// windows of other subsystems, and any further rule), so the same table says both what a click
// does and whether the tool can be clicked at all.
namespace editor {

// One click on a tool of a tab bar.
struct ToolClick {
    int bar = -1;
    QString key;      // the tool's name
    QString caption;  // the tool's caption (the part-title tools carry the part's name in it)
    QString text;     // the tool's text (the borrowed-norm tools carry the SystemCode in it)
};

// How a row's key is compared with the clicked tool's name: whole and exact in letter case, or
// as the name's beginning ("Part", "AddDE").
enum class KeyMatch { Exact, Prefix };

struct ToolCommand {
    QString key;
    KeyMatch match = KeyMatch::Exact;
    // The editor window's public procedures the command calls, by name.
    QStringList procedures;
    // The windows of other subsystems the command shows, by class name.
    QStringList windows;
    // A further rule (unset: none); a command may run only while it holds.
    std::function<bool()> canRun;
    // The command. Unset: the key is known and does nothing (a tool that only opens its
    // drop-down menu, or a tool without a command on this bar).
    std::function<void(const ToolClick&)> run;
};

// What the program has: the editor's procedures and the windows registered.
struct ToolProvisions {
    std::function<bool(const QString& procedure)> hasProcedure;  // unset: none
    std::function<bool(const QString& window)> hasWindow;        // unset: none
};

class ToolTable {
public:
    ToolTable() = default;
    explicit ToolTable(QList<ToolCommand> rows);

    // Adds the row of a key; a row of the same key and match is replaced.
    void add(ToolCommand row);
    // The row of a tool's name: the exact keys first, then the prefixes in the table's order;
    // nullptr when none matches.
    const ToolCommand* find(const QString& toolName) const;
    // Whether a row's command can run now: it has one, and what it needs is there.
    static bool isLive(const ToolCommand& row, const ToolProvisions& have);
    // The exact keys whose commands can run now (the tools to enable).
    QStringList liveKeys(const ToolProvisions& have) const;
    const QList<ToolCommand>& rows() const { return m_rows; }

private:
    QList<ToolCommand> m_rows;
};

enum class DispatchResult {
    Ran,        // the command ran to its end
    NoCommand,  // no row, or a row without a command
    NotLive,    // the command cannot run now (something it needs is missing)
    Failed,     // the command failed; the warning was shown
};

// The text of the dispatcher's warning.
inline const QString kInvalidToolText = QStringLiteral("按钮无效！");

// Runs the command of a click. An error the command does not handle itself ends the click with
// one warning: "按钮无效！" and, below it, what failed. What the command changed before the error
// stays.
DispatchResult Dispatch(const ToolTable& table, const ToolClick& click, const ToolProvisions& have);

// The warning's text for an error.
QString InvalidToolMessage(const QString& whatFailed);

}  // namespace editor
