/*
 * Turns price lists into the bytes of a price file and back, and reads, stores and copies a
 * region's prices with SQL. PriceColumnOf picks the table and field that RegionPrices and
 * StorePrices work on, while CopyPrices takes a source and a target of its own. Table and field
 * names go into the SQL text, fields only through checkedField, and values are bound. StorePrices
 * and CopyPrices commit as their last step, so a failed statement leaves the tables as they were.
 */
#include "libraries/materials/PriceFiles.h"

#include <QtEndian>
#include <cstring>

#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace matlib {

namespace {

constexpr int kRecord = 8;

void putDouble(char* at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

double getDouble(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A field name of ours ("CorePrice", "RialtoPrice1" ... "RialtoPrice12"), never one from outside.
QString checkedField(const QString& field)
{
    if (field == QLatin1String("CorePrice"))
        return field;
    for (int i = 1; i <= kMarketColumns; ++i)
        if (field == QStringLiteral("RialtoPrice%1").arg(i))
            return field;
    // Any other name becomes CorePrice, so only thirteen fixed names can reach the SQL text.
    return QStringLiteral("CorePrice");
}

}  // namespace

QByteArray EncodePriceFile(const PriceList& prices)
{
    long long last = 0;
    for (const auto& [id, price] : prices)
        if (id > last)
            last = id;
    // The size follows the highest ID, not the number of prices: IDs 1 and 3 give four records, 32
    // bytes, with ID 2 left as zero bytes, which read as 0.0.
    QByteArray bytes(qsizetype(kRecord) * qsizetype(last + 1), '\0');
    putDouble(bytes.data(), kPriceFileMarker);
    // ID 0 would overwrite the marker, and a negative ID would write before the buffer.
    for (const auto& [id, price] : prices)
        if (id >= 1)
            putDouble(bytes.data() + qsizetype(kRecord) * qsizetype(id), price);
    return bytes;
}

std::optional<PriceList> DecodePriceFile(const QByteArray& bytes)
{
    if (bytes.size() < kRecord)
        return std::nullopt;
    const double marker = getDouble(bytes.constData());
    if (!sameBits(marker, kPriceFileMarker) && !sameBits(marker, kOlderPriceFileMarker))
        return std::nullopt;
    PriceList prices;
    const qsizetype records = bytes.size() / kRecord;  // a partial last record is no record
    // Record n holds the price of MateID n; 20 bytes make two whole records, so only ID 1 is read.
    for (qsizetype n = 1; n < records; ++n) {
        const double v = getDouble(bytes.constData() + n * kRecord);
        if (v != 0)
            prices.emplace_back(static_cast<long long>(n), v);
    }
    return prices;
}

std::optional<PriceColumn> PriceColumnOf(View view, int currentCol, const QString& djCode)
{
    switch (view) {
    case View::CL:
        return PriceColumn{modSQL::PriceTable(QStringLiteral("D_CJDJ"), djCode), QStringLiteral("CorePrice"), true};
    case View::ZC:
        return PriceColumn{modSQL::PriceTable(QStringLiteral("D_ZCDJ"), djCode), QStringLiteral("CorePrice"), true};
    case View::SJ: {
        // Column 5 gives market price 1 and column 16 gives 12; outside them the region's
        // CorePrice is taken.
        const int n = currentCol - 4;
        if (n >= 1 && n <= kMarketColumns)
            return PriceColumn{modSQL::PriceTable(QStringLiteral("D_CJSJ"), djCode), QStringLiteral("RialtoPrice%1").arg(n), false};
        return PriceColumn{modSQL::PriceTable(QStringLiteral("D_CJDJ"), djCode), QStringLiteral("CorePrice"), false};
    }
    default:
        return std::nullopt;
    }
}

PriceList RegionPrices(db::Connection& conn, const PriceColumn& column, const QString& coreCode)
{
    PriceList prices;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT MateID, %1 FROM %2 WHERE CoreCode=? ORDER BY MateID")
                                           .arg(checkedField(column.field), column.table),
                                       {coreCode});
         !rs.eof(); rs.moveNext()) {
        const long long id = rs.integer(0);
        if (id >= 1)
            prices.emplace_back(id, rs.isNull(1) ? 0.0 : rs.number(1));
    }
    return prices;
}

StoredPrices StorePrices(db::Connection& conn, const PriceColumn& column, const QString& coreCode, const PriceList& prices,
                         long long lastId)
{
    const QString field = checkedField(column.field);
    StoredPrices out;
    db::Transaction t(conn);
    if (column.replacesList)
        conn.execute(QStringLiteral("DELETE FROM %1 WHERE CoreCode=?").arg(column.table), {coreCode});
    const QString update = QStringLiteral("UPDATE %1 SET %2=? WHERE MateID=? AND CoreCode=?").arg(column.table, field);
    const QString insert = QStringLiteral("INSERT INTO %1 (MateID, CoreCode, %2) VALUES (?,?,?)").arg(column.table, field);
    for (const auto& [id, price] : prices) {
        if (id > lastId) {
            ++out.ignored;
            continue;
        }
        // A replacing column has just lost its rows, so it only inserts. Otherwise the update runs
        // first, and a row is inserted when the update hit none. The two statements bind their
        // values in different orders.
        if (column.replacesList || conn.execute(update, {price, id, coreCode}) == 0)
            conn.execute(insert, {id, coreCode, price});
        ++out.stored;
    }
    t.commit();
    return out;
}

int CopyPrices(db::Connection& conn, const RegionColumn& source, const RegionColumn& target)
{
    const QString from = checkedField(source.field), to = checkedField(target.field);
    db::Transaction t(conn);
    // The update runs before the insert: rows added first would match it too and be counted twice.
    // The alias S keeps source and target apart when both are the same table.
    const long long updated = conn.execute(
        QStringLiteral("UPDATE %1 SET %2=(SELECT S.%3 FROM %4 AS S WHERE S.CoreCode=? AND S.MateID=%1.MateID LIMIT 1)"
                       " WHERE CoreCode=? AND MateID IN (SELECT MateID FROM %4 WHERE CoreCode=?)")
            .arg(target.table, to, from, source.table),
        {source.coreCode, target.coreCode, source.coreCode});
    // MAX with GROUP BY adds one row per MateID even if the source has several. Null IDs are kept
    // out of the inner list because NOT IN against a list with a null matches nothing.
    const long long added = conn.execute(
        QStringLiteral("INSERT INTO %1 (MateID, CoreCode, %2) SELECT S.MateID, ?, MAX(S.%3) FROM %4 AS S"
                       " WHERE S.CoreCode=? AND S.MateID IS NOT NULL AND S.MateID NOT IN"
                       " (SELECT MateID FROM %1 WHERE CoreCode=? AND MateID IS NOT NULL) GROUP BY S.MateID")
            .arg(target.table, to, from, source.table),
        {target.coreCode, source.coreCode, target.coreCode});
    t.commit();
    return int(updated + added);
}

}  // namespace matlib
