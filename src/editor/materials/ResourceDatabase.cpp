#include "editor/materials/ResourceDatabase.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "storage/AtomicFileWriter.h"
#include "storage/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace materials {

namespace {

const QString kSource = QStringLiteral("ResourceAnalysis");

// The DMCJ records, in the order the walk finds them.
const QString kDMCJFields = QStringLiteral("CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH");

const QString kInsertCJHZ = QStringLiteral(
    "INSERT INTO CJHZ (CJID, SysCode, TotalNumber, HSCode, Kind, QFLX, Bak1) VALUES (?,?,?,?,NULL,?,?)");
const QString kInsertZCB = QStringLiteral(
    "INSERT INTO ZCB (ZCCode, Code, ZCID, Name, DW, DJ, DEDJ, ZCNum, QFLX, Kind, RowXH) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
// The summary statement, on no rows: it makes the table CJHZ with its fields and types (and
// fails, as it must, when the template already holds a CJHZ).
const QString kMakeCJHZ = QStringLiteral(
    "SELECT CJID, SysCode,Sum(Number) AS TotalNumber,HSCode, Kind, QFLX, Bak1 INTO CJHZ From DMCJ WHERE 0=1 "
    "GROUP BY DMCJ.CJID,dmcj.syscode, DMCJ.Kind,DMCJ.HSCode,DMCJ.QFLX,DMCJ.Bak1");

}  // namespace

size_t qHash(const ResourceDatabase::ZCBKey& key, size_t seed) noexcept
{
    // Equal prices hash alike: -0 and 0 compare equal.
    const double price = key.price == 0 ? 0.0 : key.price;
    return qHashMulti(seed, key.zcId, key.name, price);
}

size_t ResourceDatabase::GroupHash::operator()(const GroupKey& k) const noexcept
{
    return qHashMulti(0, k.cjid, k.sysCode, k.hsCode, k.qflx, k.bak1);
}

long mainMaterialNumber(const QString& zcCode)
{
    const int dash = zcCode.indexOf(QLatin1Char('-'));
    if (dash < 1)
        return 0;
    const double n = modFuction::LeadingNumber(zcCode.mid(dash + 1));
    return checked::roundedIntegerOr<long>(n, 0);  // a Long takes the nearest whole number
}

ResourceDatabase::ResourceDatabase(QString target, QString templatePath, QString password)
    : m_target(std::move(target)), m_template(std::move(templatePath)), m_password(std::move(password))
{
    const QFileInfo info(m_target);
    m_buildPath = info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".new"));
}

ResourceDatabase::~ResourceDatabase()
{
    abandon();
}

void ResourceDatabase::begin()
{
    abandon();
    QFile::remove(m_buildPath);  // left by a run that was killed
    if (!QFileInfo(m_template).isFile())
        throw AppError(53, kSource, QStringLiteral("文件未找到：%1").arg(QDir::toNativeSeparators(m_template)));
    QString error;
    if (!storage::copyFile(m_template, m_buildPath, false, &error))
        throw AppError(75, kSource, error);
    m_conn = std::make_unique<db::Connection>();
    m_conn->open(m_buildPath, m_password);
    // The database lies in the working folder, a scratch copy of the unit work that reaches the
    // disk in the unit-work file it is packed into; a build cut short is never renamed into place.
    // So the build waits for no disk: no journal on it, no syncs.
    m_conn->execute(QStringLiteral("PRAGMA synchronous=OFF"));
    m_conn->execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    m_transaction = std::make_unique<db::Transaction>(*m_conn);
    // The records written are handed over to the next reading of the database (see finish), when
    // they are all it holds.
    m_handOver = m_conn->query(QStringLiteral("SELECT count(*) FROM DMCJ")).integer(0) == 0;
    // Sent in batches of many rows, each value bound as it is: an analysis writes a record for
    // every resource of every row.
    m_records = std::make_unique<db::RowWriter>(*m_conn, QStringLiteral("DMCJ"), kDMCJFields);
}

void ResourceDatabase::addDMCJ(long cjid, long sysCode, double number, long qflx, long dmxh, long hsCode, long bak1,
                               int tabXH)
{
    m_records->add({qint64(cjid), qint64(sysCode), number, qint64(qflx), qint64(dmxh), qint64(hsCode), QString::number(bak1),
                    tabXH});
    if (m_handOver)
        m_written.push_back({tabXH, dmxh, cjid, sysCode, qflx, hsCode, bak1, number});
    m_totals[cjid] += number;
    m_groups[GroupKey{cjid, sysCode, hsCode, qflx, bak1}] += number;
}

void ResourceDatabase::flushRecords()
{
    if (m_records)
        m_records->flush();
}

void ResourceDatabase::writeSummary()
{
    m_conn->execute(kMakeCJHZ);
    // The order of the statement's GROUP BY: resource, system code, (Kind), temporary-material
    // number, norm system, then the fee class as the text it is stored as.
    struct Group {
        const GroupKey* key;
        QString bak1;
        double total;
    };
    std::vector<Group> groups;
    groups.reserve(m_groups.size());
    for (const auto& [key, total] : m_groups)
        groups.push_back({&key, QString::number(key.bak1), total});
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.key->cjid != b.key->cjid)
            return a.key->cjid < b.key->cjid;
        if (a.key->sysCode != b.key->sysCode)
            return a.key->sysCode < b.key->sysCode;
        if (a.key->hsCode != b.key->hsCode)
            return a.key->hsCode < b.key->hsCode;
        if (a.key->qflx != b.key->qflx)
            return a.key->qflx < b.key->qflx;
        return a.bak1.compare(b.bak1, Qt::CaseInsensitive) < 0;
    });
    for (const Group& g : groups)
        m_conn->execute(kInsertCJHZ, {qlonglong(g.key->cjid), qlonglong(g.key->sysCode), g.total,
                                      qlonglong(g.key->hsCode), qlonglong(g.key->qflx), g.bak1});
}

std::optional<double> ResourceDatabase::analysedTotal(long cjid) const
{
    const auto it = m_totals.find(cjid);
    if (it == m_totals.end())
        return std::nullopt;
    return it->second;
}

void ResourceDatabase::addZCB(const MainMaterialRow& row)
{
    const ZCBKey key{row.zcId, row.name, row.price};
    const auto it = m_mainMaterialIndex.constFind(key);
    if (it != m_mainMaterialIndex.constEnd()) {
        m_mainMaterials[it.value()].quantity += row.quantity;
        return;
    }
    m_mainMaterialIndex.insert(key, m_mainMaterials.size());
    m_mainMaterials.push_back(row);
}

void ResourceDatabase::addSupplementary(const SupplementaryPart& part)
{
    m_supplementary.push_back(part);
}

void ResourceDatabase::finish()
{
    // The table is the program's own beside the template's: made in every new database, so that
    // one without it is one analysed before supplementary items were listed.
    m_conn->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kSupplementaryTable
                    + QStringLiteral(" (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, Name TEXT, DW TEXT, Kind TEXT,"
                                     " DJ REAL DEFAULT 0, DEDJ REAL DEFAULT 0, Number REAL DEFAULT 0, Bak1 TEXT,"
                                     " QFLX INTEGER, DMXH INTEGER, TabXH INTEGER)"));
    for (const SupplementaryPart& b : m_supplementary)
        m_conn->execute(QStringLiteral("INSERT INTO ") + kSupplementaryTable
                            + QStringLiteral(" (Code, Name, DW, Kind, DJ, DEDJ, Number, Bak1, QFLX, DMXH, TabXH)"
                                             " VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                        {b.code, b.name, b.unit, b.kind, b.price, b.basePrice, b.quantity, QString::number(b.bak1),
                         qlonglong(b.qflx), qlonglong(b.row), b.tabXH});
    for (const MainMaterialRow& z : m_mainMaterials)
        m_conn->execute(kInsertZCB, {z.zcCode, qlonglong(mainMaterialNumber(z.zcCode)), qlonglong(z.zcId), z.name,
                                     z.unit, z.price, z.basePrice, z.quantity, qlonglong(z.qflx + 50),
                                     QStringLiteral("ZC"), qlonglong(z.row)});
    flushRecords();
    m_records.reset();
    writeSummary();
    m_transaction->commit();
    m_transaction.reset();
    m_conn->close();
    m_conn.reset();
    // rename() replaces the old database in one step: a reader sees the old file or the new one.
    if (std::rename(QFile::encodeName(m_buildPath).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int err = errno;
        QFile::remove(m_buildPath);
        throw AppError(75, kSource, storage::systemErrorText(err));
    }
    // What reads the analysis next (the provisional amounts, the analysis pages) takes the
    // records from here rather than reading them back.
    if (m_handOver)
        handOverAnalysedRecords(m_target, m_written);
    m_written.clear();
    m_written.shrink_to_fit();
}

void ResourceDatabase::abandon()
{
    m_records.reset();
    m_transaction.reset();  // rolls back
    if (m_conn) {
        m_conn->close();
        m_conn.reset();
        QFile::remove(m_buildPath);
    }
    m_totals.clear();
    m_written.clear();
    m_groups.clear();
    m_mainMaterials.clear();
    m_mainMaterialIndex.clear();
    m_supplementary.clear();
}

}  // namespace materials
