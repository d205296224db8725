#pragma once
// The database floors of the benchmarks: a query's rows read, every field as text, and dropped.
#include <QString>
#include <QVariantList>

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

}  // namespace benchfloors
