#include "platform/db/jet/AccessRead.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cmath>

#include "platform/db/Connection.h"
#include "platform/db/jet/JetReader.h"

namespace db {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// A Jet day count as the working copy keeps dates: "yyyy-MM-dd HH:mm:ss"; NULL outside the days
// Access can hold (the years 100 to 9999), as a damaged value would be.
QVariant dateText(double v)
{
    if (!std::isfinite(v) || v < -657434.0 || v >= 2958466.0)
        return QVariant();
    const double whole = std::trunc(v);
    // checked: a fraction of a day in seconds, 0 to 86400
    const long long seconds = std::llround(std::fabs(v - whole) * 86400.0);
    const QDateTime t(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0).addSecs(int(std::min(seconds, 86399LL))));
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

void readAccessInto(const QString& accessPath, const QString& workingPath, const std::function<void(qint64, qint64)>& progress)
{
    jet::Reader reader(accessPath, [&progress](qint64 done, qint64 total) {
        if (progress)
            progress(done, 2 * total);
    });
    const qint64 rows = reader.rowTotal();
    Connection c;
    c.open(workingPath, QString(), Connection::OpenMode::CreateIfMissing);
    // A working copy that goes with its folder: no journal on disk, no waits for the disk.
    c.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    c.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    Transaction tx(c);
    qint64 copied = 0;
    for (const jet::FileTable& t : reader.tables()) {
        QStringList fields, marks;
        for (const jet::FileColumn& fc : t.columns) {
            jet::Column col{fc.name, fc.type, fc.type == jet::Type::Text ? fc.length / 2 : fc.length, fc.autoNumber, QString()};
            fields << quoted(fc.name) + QLatin1Char(' ') + jet::declaredTypeFor(col)
                          + (fc.type == jet::Type::Text || fc.type == jet::Type::Memo ? QStringLiteral(" COLLATE NOCASE") : QString());
            marks << QStringLiteral("?");
        }
        c.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), fields.join(QStringLiteral(", "))));
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(t.name), marks.join(QLatin1Char(',')));
        reader.forEachRow(t.name, [&](const std::vector<QVariant>& values) {
            QVariantList params;
            for (size_t k = 0; k < values.size(); ++k) {
                const QVariant& v = values[k];
                if (!v.isNull() && t.columns[k].type == jet::Type::DateTime)
                    params << dateText(v.toDouble());
                else
                    params << v;
            }
            c.execute(insert, params);
            if (progress && ++copied % 1024 == 0)
                progress(rows + copied, 2 * rows);
        });
    }
    tx.commit();
    c.close();
    if (progress)
        progress(2 * rows, 2 * rows);
}

}  // namespace db
