#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "editor/entry/NormRecord.h"

namespace db {
class Connection;
}

namespace editor {

class EntryCore;

// A bill library's item as a bill row takes it: its record and the texts of its features.
struct LibraryBill {
    qint64 id = 0;
    QString code, name, unit;
    QString featureText;  // "name:$" per feature, "$" alone for a feature the library does not hold
};

// A run of entries read under one read transaction: an importer that fills thousands of bill
// and norm rows in a row holds one of these around the run, so that the reference databases
// (the main database and the unit work's main norm system) are locked once for the whole run
// instead of once for every query. The transactions are deferred: nothing is locked before the
// first read, and a write made inside goes through as it would without the scope. The scope
// ends by committing, also when an exception leaves it, since every entry made in the run is
// kept in the sheet whatever happens to the ones after it. A connection that cannot be opened
// is left out; nothing here throws.
//
// An import enters the same few hundred norms thousands of times: the scope keeps each norm read
// by its query and values, and hands it out again while the read transaction on its database
// lasts and nothing has been written through that connection since it was read, so that what it
// hands out is what the query would read. A scope inside another leaves the run to the outer one.
class BulkEntry {
public:
    explicit BulkEntry(EntryCore& core);
    ~BulkEntry();
    BulkEntry(const BulkEntry&) = delete;
    BulkEntry& operator=(const BulkEntry&) = delete;

    // The norm the query reads on the connection with its values `params` followed by `more`,
    // from what the run read before where it can, else by `read`.
    std::optional<NormRecord> norm(db::Connection& connection, const QString& sql, const QVariantList& params,
                                   const QVariantList& more, const std::function<std::optional<NormRecord>()>& read);

    // The same for a bill library's item.
    std::optional<LibraryBill> bill(db::Connection& connection, const QString& sql, const QVariantList& params,
                                    const std::function<std::optional<LibraryBill>()>& read);

private:
    void hold(db::Connection* connection);
    struct Kept;
    // What the run read on the connection, while it may still be handed out; nullptr when the
    // connection is not read under the run's transaction.
    Kept* keptFor(db::Connection& connection);
    template <class Record>
    std::optional<Record> keptOrRead(db::Connection& connection, QHash<QByteArray, std::optional<Record>> Kept::*records,
                                     const QString& sql, const QVariantList& params, const QVariantList& more,
                                     const std::function<std::optional<Record>()>& read);

    struct Kept {
        long long changes = -1;  // the connection's total changes when the norms were read
        // The queries read by (their texts and fixed values), numbered by place.
        struct Query {
            QString sql;
            QVariantList params;
        };
        std::vector<Query> queries;
        // By the query's number and its other values.
        QHash<QByteArray, std::optional<NormRecord>> norms;
        QHash<QByteArray, std::optional<LibraryBill>> bills;
    };

    EntryCore& m_core;
    bool m_outer = false;  // this scope runs the entries' run
    std::vector<db::Connection*> m_held;
    std::vector<std::pair<db::Connection*, Kept>> m_kept;
};

}  // namespace editor
