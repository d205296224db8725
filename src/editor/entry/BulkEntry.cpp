#include "editor/entry/BulkEntry.h"

#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"

#include <algorithm>

namespace editor {

BulkEntry::BulkEntry(EntryCore& core)
{
    try {
        hold(&mainConnection());
    } catch (...) {
        // No main database: its reads go on one by one.
    }
    try {
        if (core.mlMainSystemXH > 0)
            hold(openNormSystem(static_cast<int>(core.mlMainSystemXH)));
    } catch (...) {
        // The norm system cannot be opened: the entries report that themselves.
    }
}

BulkEntry::~BulkEntry()
{
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        db::Connection& connection = **it;
        try {
            if (connection.isOpen() && connection.transactionLevel() > 0)
                connection.commit();
        } catch (...) {
            // A commit that fails leaves the rows entered in the sheet; the database keeps
            // what SQLite kept.
            try {
                connection.rollback();
            } catch (...) {
            }
        }
    }
}

void BulkEntry::hold(db::Connection* connection)
{
    if (!connection || !connection->isOpen())
        return;
    if (std::find(m_held.begin(), m_held.end(), connection) != m_held.end())
        return;
    connection->beginTransaction();
    m_held.push_back(connection);
}

}  // namespace editor
