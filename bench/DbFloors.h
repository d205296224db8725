#pragma once
// The database floors of the benchmarks: a query's rows read, every field as text, and dropped;
// the rows a writer wrote, captured and inserted again.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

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

}  // namespace benchfloors
