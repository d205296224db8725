#pragma once
// The rows a query answers, each as its fields' texts joined by "|": for comparing what a
// database holds with a list written in the test.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace testdata {

inline QStringList queryRows(db::Connection& conn, const QString& sql)
{
    QStringList out;
    db::Recordset rs = conn.query(sql);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.text(i);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testdata
