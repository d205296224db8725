#pragma once
#include <vector>

namespace db {
class Connection;
}

namespace editor {

class EntryCore;

// A run of entries read under one read transaction: an importer that fills thousands of bill
// and norm rows in a row holds one of these around the run, so that the reference databases
// (the main database and the unit work's main norm system) are locked once for the whole run
// instead of once for every query. The transactions are deferred: nothing is locked before the
// first read, and a write made inside goes through as it would without the scope. The scope
// ends by committing, also when an exception leaves it, since every entry made in the run is
// kept in the sheet whatever happens to the ones after it. A connection that cannot be opened
// is left out; nothing here throws.
class BulkEntry {
public:
    explicit BulkEntry(EntryCore& core);
    ~BulkEntry();
    BulkEntry(const BulkEntry&) = delete;
    BulkEntry& operator=(const BulkEntry&) = delete;

private:
    void hold(db::Connection* connection);

    std::vector<db::Connection*> m_held;
};

}  // namespace editor
