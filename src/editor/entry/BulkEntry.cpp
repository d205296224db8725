#include "editor/entry/BulkEntry.h"

#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"

#include <algorithm>

namespace editor {

BulkEntry::BulkEntry(EntryCore& core) : m_core(core)
{
    if (!core.bulk) {
        core.bulk = this;
        m_outer = true;
    }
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
    if (m_outer)
        m_core.bulk = nullptr;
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

namespace {

// The query's number and its values as one key; each value with its type, so that 1 and "1"
// differ. The query's long text is compared once per reading, not hashed into every key.
QString keyOf(qsizetype query, const QVariantList& params)
{
    QString key = QString::number(query);
    for (const QVariant& v : params) {
        key += QChar(0x1f);
        key += QString::number(v.typeId());
        key += QChar(0x1e);
        key += v.toString();
    }
    return key;
}

}  // namespace

std::optional<NormRecord> BulkEntry::norm(db::Connection& connection, const QString& sql, const QVariantList& params,
                                          const std::function<std::optional<NormRecord>()>& read)
{
    // Only under the run's own read transaction does a second reading give what the first gave.
    const bool held = std::find(m_held.begin(), m_held.end(), &connection) != m_held.end();
    if (!held || !connection.isOpen() || connection.transactionLevel() == 0)
        return read();
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return k.first == &connection; });
    if (it == m_kept.end()) {
        m_kept.emplace_back(&connection, Kept{});
        it = m_kept.end() - 1;
    }
    Kept& kept = it->second;
    const long long changes = connection.totalChanges();
    if (kept.changes != changes) {
        kept.norms.clear();  // written since (or nothing read yet): read anew
        kept.queries.clear();
        kept.changes = changes;
    }
    auto query = std::find(kept.queries.begin(), kept.queries.end(), sql);
    if (query == kept.queries.end())
        query = kept.queries.insert(kept.queries.end(), sql);
    const QString key = keyOf(query - kept.queries.begin(), params);
    const auto found = kept.norms.constFind(key);
    if (found != kept.norms.cend())
        return *found;
    std::optional<NormRecord> norm = read();
    // The reading itself may have written nothing; if it did, keep nothing of it.
    if (connection.totalChanges() == changes)
        kept.norms.insert(key, norm);
    return norm;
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
