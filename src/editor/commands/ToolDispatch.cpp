/*
 * Finds the row for a clicked tool, tests whether its command can run, runs it, and turns an
 * exception that escapes it into a warning box. The list of tools to enable and the click share
 * the isLive test. Dispatch applies it again at the click, because what a command needs may have
 * gone since the list was made.
 */
#include "editor/commands/ToolDispatch.h"

#include "foundation/AppError.h"
#include "platform/ui/MessageBox.h"

namespace editor {

ToolTable::ToolTable(QList<ToolCommand> rows)
{
    for (ToolCommand& row : rows)
        add(std::move(row));
}

void ToolTable::add(ToolCommand row)
{
    // Replacing in place keeps the row's position, which decides between prefixes that both fit.
    for (ToolCommand& existing : m_rows)
        if (existing.key == row.key && existing.match == row.match) {
            existing = std::move(row);
            return;
        }
    m_rows << std::move(row);
}

const ToolCommand* ToolTable::find(const QString& toolName) const
{
    for (const ToolCommand& row : m_rows)
        if (row.match == KeyMatch::Exact && row.key == toolName)
            return &row;
    // The first fitting prefix wins, not the longest: with "Add" listed before "AddDE", the name
    // "AddDE1" gets "Add". An empty prefix would fit every name, so it is skipped.
    for (const ToolCommand& row : m_rows)
        if (row.match == KeyMatch::Prefix && !row.key.isEmpty() && toolName.startsWith(row.key, Qt::CaseSensitive))
            return &row;
    return nullptr;
}

bool ToolTable::isLive(const ToolCommand& row, const ToolProvisions& have)
{
    if (!row.run)
        return false;
    for (const QString& procedure : row.procedures)
        if (!have.hasProcedure || !have.hasProcedure(procedure))
            return false;
    for (const QString& window : row.windows)
        if (!have.hasWindow || !have.hasWindow(window))
            return false;
    return !row.canRun || row.canRun();
}

QStringList ToolTable::liveKeys(const ToolProvisions& have) const
{
    QStringList keys;
    for (const ToolCommand& row : m_rows)
        if (row.match == KeyMatch::Exact && isLive(row, have))
            keys << row.key;
    return keys;
}

QString InvalidToolMessage(const QString& whatFailed)
{
    const QString detail = whatFailed.trimmed();
    return detail.isEmpty() ? kInvalidToolText : kInvalidToolText + QLatin1Char('\n') + detail;
}

DispatchResult Dispatch(const ToolTable& table, const ToolClick& click, const ToolProvisions& have)
{
    const ToolCommand* row = table.find(click.key);
    // Tested before isLive, which is also false for a row without a command and would turn this
    // into NotLive.
    if (!row || !row->run)
        return DispatchResult::NoCommand;
    if (!ToolTable::isLive(*row, have))
        return DispatchResult::NotLive;
    try {
        row->run(click);
        return DispatchResult::Ran;
    } catch (const std::exception& e) {
        ui::MsgBox(InvalidToolMessage(errorDescription(e)), ui::Buttons::Ok, ui::Icon::Warning);
    } catch (...) {
        ui::MsgBox(kInvalidToolText, ui::Buttons::Ok, ui::Icon::Warning);
    }
    return DispatchResult::Failed;
}

}  // namespace editor
