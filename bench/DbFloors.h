#pragma once
// The database floors of the benchmarks: a query's rows read, every field as text, and dropped;
// the rows a writer wrote, captured and inserted again.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

#include <sqlite3.h>

#include <cstdlib>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace benchfloors {

// Reads every row of a query and drops it; the characters read, so that nothing is optimised away.
inline long long readAll(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    long long n = 0;
    for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i)
            n += rs.text(i).size();
    return n;
}

// The rows of one table without their ids, and the statement that inserts them.
struct TableRows {
    QString insert;
    std::vector<QVariantList> rows;
};

// The rows of every table whose name begins with `prefix`, as they were inserted.
inline std::vector<TableRows> captureRows(db::Connection& c, const QString& prefix)
{
    std::vector<TableRows> out;
    for (const QString& table : c.tableNames()) {
        if (!table.startsWith(prefix))
            continue;
        QStringList fields, marks;
        for (const db::FieldInfo& f : c.fields(table))
            if (!f.primaryKey) {
                fields << f.name;
                marks << QStringLiteral("?");
            }
        TableRows t{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(u','), marks.join(u',')), {}};
        for (db::Recordset rs = c.query(QStringLiteral("SELECT %1 FROM %2").arg(fields.join(u','), table)); !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int k = 0; k < rs.fieldCount(); ++k)
                row << rs.value(k);
            t.rows.push_back(row);
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Inserts the captured rows again, in one transaction; the rows inserted.
inline qint64 insertRows(db::Connection& c, const std::vector<TableRows>& tables)
{
    qint64 n = 0;
    db::Transaction t(c);
    for (const TableRows& table : tables)
        for (const QVariantList& row : table.rows) {
            c.execute(table.insert, row);
            ++n;
        }
    t.commit();
    return n;
}

// The same rows inserted through the sqlite3 C API alone, into the database file at `path`, in
// one transaction, each table's statement prepared once: the floor beside the program's own
// connection, so that a slow connection cannot hide in it.
inline qint64 insertRowsSqlite(const QString& path, const std::vector<TableRows>& tables)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    // The settings the program's connection opens with.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; PRAGMA cache_size=-16384",
                 nullptr, nullptr, nullptr);
    qint64 n = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const TableRows& table : tables) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, table.insert.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            std::abort();
        for (const QVariantList& row : table.rows) {
            for (int i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                switch (v.isNull() ? QMetaType::UnknownType : QMetaType::Type(v.typeId())) {
                case QMetaType::UnknownType:
                    sqlite3_bind_null(st, i + 1);
                    break;
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Bool:
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                    break;
                default: {
                    const QString text = v.toString();
                    sqlite3_bind_text16(st, i + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(st);
            ++n;
        }
        sqlite3_finalize(st);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    return n;
}

}  // namespace benchfloors
