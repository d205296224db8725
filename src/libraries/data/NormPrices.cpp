/*
 * Reads, writes, copies and deletes the price rows of norms per region, and converts base prices
 * to and from a binary price file. A region selects its price table by the DJCode suffix and its
 * rows in that table by CoreCode, so both are needed to reach a price. Export runs from
 * RegionDJPrices through WriteDJFile and FormatDJ; import runs from ReadDJFile and ParseDJ to
 * LoadDJPrices. In the file a price has no ID of its own: its position is the norm's ID.
 * DeleteNorm clears dependent rows in all price tables and closes gaps in conversion numbers
 * within one transaction.
 */
#include "libraries/data/NormPrices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modSQL.h"
#include "libraries/data/NormSystems.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace normlib {

namespace {

constexpr long kInvalidArgument = 5;
// Exclusive bound on the absolute value: 999999999 is accepted, 1000000000 is not.
constexpr double kListPriceLimit = 1e9;

QString normPriceTable(const RegionRecord& region)
{
    return modSQL::PriceTable(QStringLiteral("D_DMDJ"), region.djCode);
}

// A null ID reads as 0, which the code below treats as no norm: RegionDJPrices skips it and
// DeleteNorm does not renumber for it.
qint64 idOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? 0 : rs.integer(i);
}

}  // namespace

bool ListPricesEditable(int type)
{
    return type == 1 || type == 2 || type == 201 || type == 202;
}

// Empty text is a price of 0, while text that is no number gives nullopt, so a caller can tell a
// cleared cell from a typing error. For example, " -12.5 " gives -12.5, and "1.2.3" or a lone "-"
// gives nullopt.
std::optional<double> ListPriceOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Only digits, one point and a leading sign: "1e5", "0x10", "12元" and "inf" are no price.
    int points = 0, digits = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // QChar::isDigit also accepts digits of other scripts, such as full-width ones, so the
        // code is limited to ASCII as well.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= kListPriceLimit)
        return std::nullopt;
    return v;
}

// Tries the UPDATE first and inserts only when no row was changed, so a norm keeps one price row
// per region. Fields and values must have the same length and order. Table and field names go into
// the SQL text and must come from the program, not from input. It opens no transaction;
// SaveDMPrice wraps it in one.
void UpsertNormPriceRow(db::Connection& norm, const QString& table, const RegionRecord& region, qint64 id,
                        const QStringList& fields, const QVariantList& values)
{
    QStringList sets, marks;
    for (const QString& f : fields) {
        sets << f + QStringLiteral("=?");
        marks << QStringLiteral("?");
    }
    const long long changed =
        norm.execute(QStringLiteral("UPDATE %1 SET %2 WHERE DMID=? AND CoreCode=?").arg(table, sets.join(QStringLiteral(", "))),
                     values + QVariantList{id, region.coreCode});
    if (changed == 0)
        norm.execute(QStringLiteral("INSERT INTO %1 (DMID, CoreCode, %2) VALUES (?, ?, %3)")
                         .arg(table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     QVariantList{id, region.coreCode} + values);
}

void SaveDMPrice(db::Connection& norm, const RegionRecord& region, qint64 id, const NormPriceRow& p)
{
    const QString table = normPriceTable(region);
    db::Transaction t(norm);
    UpsertNormPriceRow(norm, table, region, id,
                       {QStringLiteral("CorePrice"), QStringLiteral("ManPrice"), QStringLiteral("MatePrice"),
                        QStringLiteral("MachPrice"), QStringLiteral("JFPrice")},
                       {p.corePrice, p.manPrice, p.matePrice, p.machPrice, p.jfPrice});
    t.commit();
}

// A missing row gives nullopt, while a row with null prices gives empty texts, so the two cases
// stay apart. The five texts follow the order of the SELECT.
std::optional<QStringList> StoredDMPrices(db::Connection& norm, const RegionRecord& region, qint64 id)
{
    db::Recordset rs = norm.query(QStringLiteral("SELECT CorePrice, ManPrice, MatePrice, MachPrice, JFPrice FROM %1 "
                                                 "WHERE DMID=? AND CoreCode=?")
                                      .arg(normPriceTable(region)),
                                  {id, region.coreCode});
    if (rs.eof())
        return std::nullopt;
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts << (rs.isNull(i) ? QString() : rs.text(i));
    return texts;
}

// Writes 8-byte little-endian doubles: record 0 is the number of prices, record 1 the marker, then
// the prices. Three prices take (3 + 2) * 8 = 40 bytes, and the price of norm ID 3 is record 4, at
// byte 32.
QByteArray FormatDJ(const QVector<double>& prices)
{
    QByteArray bytes;
    bytes.resize((prices.size() + 2) * 8);
    char* out = bytes.data();
    const auto put = [&](int record, double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // The bytes are ordered through an integer, so the file is the same on a big-endian
        // machine.
        qToLittleEndian<quint64>(bits, out + record * 8);
    };
    put(0, static_cast<double>(prices.size()));
    put(1, kDJMarker);
    for (int k = 0; k < prices.size(); ++k)
        put(k + 2, prices[k]);
    return bytes;
}

std::optional<QVector<double>> ParseDJ(const QByteArray& bytes)
{
    // The two head records must be present before get(0) and get(1) may read them.
    if (bytes.size() < 16 || bytes.size() % 8 != 0)
        return std::nullopt;
    const auto get = [&](qsizetype record) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + record * 8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // The marker's eight bytes exactly.
    if (get(1) != kDJMarker)
        return std::nullopt;
    const double count = get(0);
    // Checked while still a double, because converting a NaN or a value out of range to an integer
    // is undefined in C++. A count such as 2.5 is refused too.
    if (!std::isfinite(count) || count < 0 || count > kMaxDJPrices || std::floor(count) != count)
        return std::nullopt;
    const qsizetype n = static_cast<qsizetype>(count);
    // The length must fit the count exactly: a count of 3 needs 40 bytes, so both a cut-off file
    // and one with extra bytes are refused.
    if (bytes.size() != (n + 2) * 8)
        return std::nullopt;
    QVector<double> prices;
    prices.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        const double v = get(k + 2);
        if (!std::isfinite(v))
            return std::nullopt;
        prices.push_back(v);
    }
    return prices;
}

// Builds a list in which index ID - 1 holds the base price and gaps are 0. Rows for IDs 2 and 5
// give five entries, with 0 at the places of IDs 1, 3 and 4. A region without rows gives an empty
// list.
QVector<double> RegionDJPrices(db::Connection& norm, const RegionRecord& region)
{
    // Read in table order and put at their IDs: the file's order is the IDs'.
    QVector<double> prices;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT DMID, CorePrice FROM %1 WHERE CoreCode=?").arg(normPriceTable(region)),
                                       {region.coreCode});
         !rs.eof(); rs.moveNext()) {
        const qint64 id = idOf(rs, 0);
        if (id < 1)
            continue;  // a row of no norm cannot have a place in the file
        // Checked before the resize, so a stray large ID raises an error instead of asking for a
        // huge list.
        if (id > kMaxDJPrices)
            throw AppError(kInvalidArgument, QStringLiteral("frmManagerDE"),
                           QStringLiteral("定额（ID %1）超出价目表文件所能容纳的%2条价格，无法保存。").arg(id).arg(kMaxDJPrices));
        if (id > prices.size())
            prices.resize(static_cast<int>(id), 0.0);
        const double price = rs.isNull(1) ? 0.0 : rs.number(1);
        // ParseDJ refuses a file with a single non-finite price, so such a value is stored as 0 to
        // keep the file readable.
        prices[static_cast<int>(id - 1)] = std::isfinite(price) ? price : 0.0;
    }
    return prices;
}

bool WriteDJFile(const QString& path, const QVector<double>& prices, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an existing
    // price file survives a failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = FormatDJ(prices);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Names the reason for a failure in its result and changes the caller's list only on Ok. The
// pointer may be null when just the check is wanted.
DJRead ReadDJFile(const QString& path, QVector<double>* prices)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DJRead::Missing;
    if (!info.isFile())
        return DJRead::NotAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DJRead::Unreadable;
    // The largest sound file is (32,765 + 2) records; anything longer is no price table.
    const qint64 limit = static_cast<qint64>(kMaxDJPrices + 2) * 8;
    if (file.size() > limit)
        return DJRead::NotPriceTable;
    // Asks for one byte more than allowed, in case the file grew after the size test. A full read
    // of limit + 1 bytes is no multiple of 8, so ParseDJ refuses it.
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return DJRead::Unreadable;
    std::optional<QVector<double>> parsed = ParseDJ(bytes);
    if (!parsed)
        return DJRead::NotPriceTable;
    if (prices)
        *prices = std::move(*parsed);
    return DJRead::Ok;
}

// Takes the place in the list as the norm's ID and writes CorePrice alone; the other prices of an
// existing row stay. Places without a norm in D_DM are skipped. With {12.5, 0, 0} for three norms
// of which only the second has a row, norm 1 is inserted, norm 2 set to 0, norm 3 skipped, and the
// result is 2.
int LoadDJPrices(db::Connection& norm, const RegionRecord& region, const QVector<double>& prices)
{
    const QString table = normPriceTable(region);
    QSet<qint64> norms;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT ID FROM D_DM WHERE ID>=1 AND ID<=?"), {prices.size()});
         !rs.eof(); rs.moveNext())
        norms.insert(idOf(rs, 0));
    // Reading the existing keys once up front saves a lookup per price and decides between UPDATE
    // and INSERT in the loop.
    QSet<qint64> priced;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT DMID FROM %1 WHERE CoreCode=? AND DMID>=1 AND DMID<=?").arg(table),
                                       {region.coreCode, prices.size()});
         !rs.eof(); rs.moveNext())
        priced.insert(idOf(rs, 0));

    int count = 0;
    db::Transaction t(norm);
    for (int k = 1; k <= prices.size(); ++k) {
        if (!norms.contains(k))
            continue;
        const double price = prices[k - 1];
        if (priced.contains(k)) {
            norm.execute(QStringLiteral("UPDATE %1 SET CorePrice=? WHERE DMID=? AND CoreCode=?").arg(table),
                         {price, k, region.coreCode});
        } else if (price != 0.0) {
            norm.execute(QStringLiteral("INSERT INTO %1 (DMID, CoreCode, CorePrice) VALUES (?, ?, ?)").arg(table),
                         {k, region.coreCode, price});
        } else {
            continue;
        }
        ++count;
    }
    t.commit();
    return count;
}

bool RegionHasPrices(db::Connection& conn, const QString& priceStem, const RegionRecord& region)
{
    const QString table = modSQL::PriceTable(priceStem, region.djCode);
    // Tested first because a query on a table that does not exist would fail, whereas here it
    // simply means no prices.
    if (!conn.tableExists(table))
        return false;
    return !conn.query(QStringLiteral("SELECT 1 FROM %1 WHERE CoreCode=? LIMIT 1").arg(table), {region.coreCode}).eof();
}

bool RegionHasNormPrices(db::Connection& norm, const RegionRecord& region)
{
    return RegionHasPrices(norm, QStringLiteral("D_DMDJ"), region);
}

// Replaces the target region's prices: its old rows are deleted first, so a source without rows
// leaves the target with none and returns 0. The two regions may share a table, as CoreCode
// separates them.
int CopyRegionPrices(db::Connection& norm, const RegionRecord& source, const RegionRecord& target)
{
    const QString from = normPriceTable(source);
    const QString to = normPriceTable(target);
    // Copying a region onto itself must stop here, since the DELETE below would remove the very
    // rows to be copied.
    if (from == to && source.coreCode == target.coreCode)
        return 0;
    db::Transaction t(norm);
    norm.execute(QStringLiteral("DELETE FROM %1 WHERE CoreCode=?").arg(to), {target.coreCode});
    const long long copied =
        norm.execute(QStringLiteral("INSERT INTO %1 (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice, JFPrice) "
                                    "SELECT DMID, ?, CorePrice, ManPrice, MatePrice, MachPrice, JFPrice FROM %2 "
                                    "WHERE CoreCode=?")
                         .arg(to, from),
                     {target.coreCode, source.coreCode});
    t.commit();
    return static_cast<int>(copied);
}

// Chooses the course DeleteNorm takes. Types not named here fall to Plain, which removes the norm
// with its dependent rows and leaves other norms alone.
NormDeletion DeletionOfType(int type)
{
    switch (type) {
    case 1:
    case 201:
    case 401: return NormDeletion::Refused;
    case 2: return NormDeletion::WithConversions;
    case 202: return NormDeletion::Renumbering;
    default: return NormDeletion::Plain;
    }
}

QList<qint64> ConversionsOf(db::Connection& norm, qint64 id)
{
    QList<qint64> ids;
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT ID FROM D_DM WHERE GLDMID=? ORDER BY ID"), {id}); !rs.eof();
         rs.moveNext())
        ids << idOf(rs, 0);
    return ids;
}

// Matches the stem without regard to case, then rebuilds each name through modSQL::PriceTable,
// whose exception drops names with an unsuitable suffix. The results are therefore fit to be put
// into SQL text, as DeleteNorm does.
QStringList NormPriceTables(db::Connection& norm)
{
    QStringList tables;
    const QString stem = QStringLiteral("D_DMDJ");
    for (const QString& name : norm.tableNames()) {
        if (!name.startsWith(stem, Qt::CaseInsensitive))
            continue;
        // Only names a price table can carry; anything else is no price table of the system.
        try {
            tables << modSQL::PriceTable(stem, name.mid(stem.size()));
        } catch (const AppError&) {
        }
    }
    tables.sort();
    return tables;
}

// Replaces what follows the last dash: "5-10-3" with number 2 becomes "5-10-2". A code without a
// dash is returned unchanged.
QString RenumberedDECode(const QString& deCode, int hsCode)
{
    const int dash = deCode.lastIndexOf(QLatin1Char('-'));
    if (dash < 0)
        return deCode;
    return deCode.left(dash + 1) + QString::number(hsCode);
}

// Returns the deleted IDs and the conversions that got a new number. A refused type returns an
// empty result before anything is written, so an empty ID list tells the caller that nothing was
// deleted.
DeletedNorms DeleteNorm(db::Connection& norm, qint64 id, int type)
{
    DeletedNorms result;
    const NormDeletion rule = DeletionOfType(type);
    if (rule == NormDeletion::Refused)
        return result;
    const QStringList priceTables = NormPriceTables(norm);
    db::Transaction t(norm);
    QList<qint64> ids;
    if (rule == NormDeletion::WithConversions)
        ids = ConversionsOf(norm, id);
    ids << id;
    // A norm may have rows in the price tables of several regions, so its ID is cleared from each
    // of them, not just from the region on display.
    for (const qint64 each : ids) {
        norm.execute(QStringLiteral("DELETE FROM D_DS WHERE DMID=?"), {each});
        for (const QString& table : priceTables)
            norm.execute(QStringLiteral("DELETE FROM %1 WHERE DMID=?").arg(table), {each});
    }
    if (rule == NormDeletion::WithConversions)
        norm.execute(QStringLiteral("DELETE FROM D_DM WHERE GLDMID=?"), {id});
    qint64 base = 0;
    int deletedHs = 0;
    if (rule == NormDeletion::Renumbering) {
        // The base norm and the conversion number are read now, because the next DELETE removes
        // the row that holds them.
        db::Recordset rs = norm.query(QStringLiteral("SELECT GLDMID, HSCode FROM D_DM WHERE ID=?"), {id});
        if (!rs.eof()) {
            base = idOf(rs, 0);
            deletedHs = checked::leadingIntegerOr<int>(rs.isNull(1) ? QString() : rs.text(1), 0);
        }
    }
    norm.execute(QStringLiteral("DELETE FROM D_DM WHERE ID=?"), {id});
    if (rule == NormDeletion::Renumbering && base != 0) {
        // Holds the old number and code of a following conversion, so reading is finished before
        // the first UPDATE changes the rows the query selects by.
        struct Later {
            qint64 id;
            int hs;
            QString code;
        };
        QList<Later> later;
        for (db::Recordset rs = norm.query(QStringLiteral("SELECT ID, HSCode, DECode FROM D_DM WHERE GLDMID=? AND HSCode>? "
                                                          "ORDER BY HSCode"),
                                           {base, deletedHs});
             !rs.eof(); rs.moveNext())
            later.push_back({idOf(rs, 0), checked::leadingIntegerOr<int>(rs.text(1), 0), rs.isNull(2) ? QString() : rs.text(2)});
        // Moves the following conversions down by one to close the gap. After deleting number 2 of
        // 1 to 4, number 3 becomes 2 and 4 becomes 3, and their codes change with them. Rising
        // order means each number was already freed by the step before.
        for (const Later& l : later) {
            DeletedNorms::Renumbered r{l.id, l.hs - 1, RenumberedDECode(l.code, l.hs - 1)};
            norm.execute(QStringLiteral("UPDATE D_DM SET HSCode=?, DECode=? WHERE ID=?"), {r.hsCode, r.deCode, r.id});
            result.renumbered << r;
        }
    }
    t.commit();
    // Filled in only after the commit, so the IDs reported are those of a completed deletion.
    result.ids = ids;
    return result;
}

// Only the existence of a D_DS row with MateType 3 matters, so the query stops at the first one.
bool HasMixMaterial(db::Connection& norm, qint64 id)
{
    return !norm.query(QStringLiteral("SELECT 1 FROM D_DS WHERE DMID=? AND MateType=3 LIMIT 1"), {id}).eof();
}

}  // namespace normlib
