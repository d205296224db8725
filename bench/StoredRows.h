#pragma once
// Rows a program wrote into a SQLite database, read back through the sqlite3 C API as stored, and
// written again through the C API alone, batched as the program's batching writer (db::RowWriter)
// batches: the floor of a writer of many rows.
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchfloors {

// A stored value as the sqlite3 C API reads it: its type and its bytes.
struct StoredValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;  // a text's UTF-8, a blob's bytes
};

// The rows the collection wrote into one table (every field but its counter), and whether the
// program sends them in batches of many rows (db::RowWriter) or one statement a row.
struct StoredTable {
    std::string table;
    std::vector<std::string> fields;
    std::vector<std::vector<StoredValue>> rows;
    bool batched = false;
};

// The tables the collections fill through their batching writer; the others they fill a row a statement.
inline bool writtenInBatches(const std::string& table)
{
    for (const char* t : {"h_ProjectQD", "h_ProjectQDDE", "h_ProjectCSDE", "h_Project_CLB", "h_Project_CLBTZ", "h_Project_XXJ"})
        if (table == t)
            return true;
    return false;
}

inline std::vector<StoredTable> storedRows(const QString& path, std::initializer_list<const char*> tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        std::abort();
    std::vector<StoredTable> out;
    for (const char* table : tables) {
        StoredTable t;
        t.table = table;
        t.batched = writtenInBatches(t.table);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?) WHERE pk=0", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            t.fields.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        std::string select = "SELECT ";
        for (size_t k = 0; k < t.fields.size(); ++k)
            select += (k ? ",[" : "[") + t.fields[k] + "]";
        select += " FROM [" + t.table + "]";
        if (sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<StoredValue> row(t.fields.size());
            for (int k = 0; k < int(row.size()); ++k) {
                StoredValue& v = row[size_t(k)];
                v.type = sqlite3_column_type(st, k);
                if (v.type == SQLITE_INTEGER)
                    v.integer = sqlite3_column_int64(st, k);
                else if (v.type == SQLITE_FLOAT)
                    v.real = sqlite3_column_double(st, k);
                else if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
                    v.bytes.assign(static_cast<const char*>(sqlite3_column_blob(st, k)), size_t(sqlite3_column_bytes(st, k)));
            }
            t.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        out.push_back(std::move(t));
    }
    sqlite3_close(db);
    return out;
}

// An INSERT of `rows` rows of the table's fields.
inline sqlite3_stmt* insertStatement(sqlite3* db, const StoredTable& t, int rows)
{
    std::string sql = "INSERT INTO [" + t.table + "] (";
    for (size_t k = 0; k < t.fields.size(); ++k)
        sql += (k ? ",[" : "[") + t.fields[k] + "]";
    sql += ") VALUES ";
    std::string marks = "(";
    for (size_t k = 0; k < t.fields.size(); ++k)
        marks += k ? ",?" : "?";
    marks += ")";
    for (int r = 0; r < rows; ++r)
        sql += (r ? "," : "") + marks;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        std::abort();
    return st;
}

inline void bindRow(sqlite3_stmt* st, const std::vector<StoredValue>& row, int first)
{
    for (size_t k = 0; k < row.size(); ++k) {
        const StoredValue& v = row[k];
        const int at = first + int(k);
        switch (v.type) {
        case SQLITE_INTEGER: sqlite3_bind_int64(st, at, v.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(st, at, v.real); break;
        case SQLITE_TEXT: sqlite3_bind_text(st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
        case SQLITE_BLOB: sqlite3_bind_blob(st, at, v.bytes.data(), int(v.bytes.size()), SQLITE_STATIC); break;
        default: sqlite3_bind_null(st, at); break;
        }
    }
}

inline void step(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(st);
}

// The rows written into the database file at `path` through the sqlite3 C API alone, with the
// build's settings (no journal on the disk, no syncs, then one full sync at the end), in one
// transaction, batched as the program batches: the batching writer's tables in INSERTs of as many
// rows as fit 960 parameters (at most 64; the rest of a table one row a statement), the others
// one row a statement, each statement prepared once.
inline void insertStoredRows(const QString& path, const std::vector<StoredTable>& tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-32768; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const StoredTable& t : tables) {
        const int fields = int(t.fields.size());
        const int batch = t.batched ? std::clamp(960 / std::max(fields, 1), 1, 64) : 1;
        size_t r = 0;
        if (batch > 1 && t.rows.size() >= size_t(batch)) {
            sqlite3_stmt* many = insertStatement(db, t, batch);
            for (; r + size_t(batch) <= t.rows.size(); r += size_t(batch)) {
                for (int k = 0; k < batch; ++k)
                    bindRow(many, t.rows[r + size_t(k)], 1 + k * fields);
                step(many);
            }
            sqlite3_finalize(many);
        }
        if (r < t.rows.size()) {
            sqlite3_stmt* one = insertStatement(db, t, 1);
            for (; r < t.rows.size(); ++r) {
                bindRow(one, t.rows[r], 1);
                step(one);
            }
            sqlite3_finalize(one);
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace benchfloors
