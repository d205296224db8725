#include "editor/entry/BulkEntry.h"

#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <QVarLengthArray>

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

template <class T>
void appendBytes(QVarLengthArray<char, 256>& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

void appendText(QVarLengthArray<char, 256>& key, const QString& text)
{
    appendBytes(key, text.size());
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
}

// The query's number and the values that vary from reading to reading as one key; each value
// with its type, so that 1 and "1" differ, and a text with its length, so that no two lists of
// values make one key. The query's long text and its fixed values are compared once per reading,
// not hashed into every key.
using Key = QVarLengthArray<char, 256>;

void keyOf(qsizetype query, const QVariantList& values, Key& key)
{
    appendBytes(key, query);
    for (const QVariant& v : values) {
        appendBytes(key, v.typeId());
        // Whole numbers and texts, what entries ask by, without a conversion of the variant.
        switch (v.typeId()) {
        case QMetaType::LongLong: appendBytes(key, *static_cast<const qlonglong*>(v.constData())); break;
        case QMetaType::Int: appendBytes(key, *static_cast<const int*>(v.constData())); break;
        case QMetaType::QString: appendText(key, *static_cast<const QString*>(v.constData())); break;
        default: appendText(key, v.toString()); break;
        }
    }
}

// The same text or list of values; the very same object, as a caller that keeps its query passes
// it, needs no comparison.
template <class T>
bool same(const T& a, const T& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

}  // namespace

BulkEntry::Kept* BulkEntry::keptFor(db::Connection& connection)
{
    // Only under the run's own read transaction does a second reading give what the first gave.
    const bool held = std::find(m_held.begin(), m_held.end(), &connection) != m_held.end();
    if (!held || !connection.isOpen() || connection.transactionLevel() == 0)
        return nullptr;
    auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return k.first == &connection; });
    if (it == m_kept.end()) {
        m_kept.emplace_back(&connection, Kept{});
        it = m_kept.end() - 1;
    }
    Kept& kept = it->second;
    const long long changes = connection.totalChanges();
    if (kept.changes != changes) {
        // Written since (or nothing read yet): read anew.
        kept.norms.clear();
        kept.bills.clear();
        kept.queries.clear();
        kept.changes = changes;
    }
    return &kept;
}

template <class Record>
std::optional<Record> BulkEntry::keptOrRead(db::Connection& connection,
                                            QHash<QByteArray, std::optional<Record>> Kept::*records, const QString& sql,
                                            const QVariantList& params, const QVariantList& more,
                                            const std::function<std::optional<Record>()>& read)
{
    Kept* kept = keptFor(connection);
    if (!kept)
        return read();
    auto query = std::find_if(kept->queries.begin(), kept->queries.end(),
                              [&](const Kept::Query& q) { return same(q.sql, sql) && same(q.params, params); });
    if (query == kept->queries.end())
        query = kept->queries.insert(kept->queries.end(), {sql, params});
    Key bytes;
    keyOf(query - kept->queries.begin(), more, bytes);
    const QHash<QByteArray, std::optional<Record>>& found = kept->*records;
    // Looked up over the key's own bytes; a copy is made only for a record kept.
    const auto it = found.constFind(QByteArray::fromRawData(bytes.constData(), bytes.size()));
    if (it != found.cend())
        return *it;
    const QByteArray key(bytes.constData(), bytes.size());
    const long long changes = kept->changes;
    std::optional<Record> record = read();
    // The reading itself may have written nothing; if it did, keep nothing of it.
    if (connection.totalChanges() == changes)
        if (Kept* still = keptFor(connection))
            (still->*records).insert(key, record);
    return record;
}

std::optional<NormRecord> BulkEntry::norm(db::Connection& connection, const QString& sql, const QVariantList& params,
                                          const QVariantList& more,
                                          const std::function<std::optional<NormRecord>()>& read)
{
    return keptOrRead(connection, &Kept::norms, sql, params, more, read);
}

std::optional<LibraryBill> BulkEntry::bill(db::Connection& connection, const QString& sql, const QVariantList& params,
                                           const std::function<std::optional<LibraryBill>()>& read)
{
    return keptOrRead(connection, &Kept::bills, sql, {}, params, read);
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
