/*
 * Locates, checks, builds and addresses the SQLite file of one project that the report tables
 * query. CheckSummaryDb decides whether a build is due; a DatabaseBuild then takes a connection
 * through start, the caller's inserts and finish, and the previous file stays in place until the
 * rename in finish. insertOrgRow and writeVersionMark write through the open connection, while
 * findProjectRange picks the index rows that belong to a project. RelativeKey and pathOfKey
 * convert between a full path and the key that names a row.
 */
#include "summary/data/SummaryDatabase.h"

#include "foundation/CheckedNumber.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "startup/AppFolders.h"
#include "storage/ProjectSummaryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>

#include <filesystem>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace summary {

double cellNumber(const QString& text)
{
    const double value = modFuction::LeadingNumber(text);
    // Infinity or NaN would spread through every later sum, so either becomes 0.
    return std::isfinite(value) ? value : 0.0;
}

qint32 rowId(long long id)
{
    const std::optional<qint32> value = checked::narrow<qint32>(id);
    if (!value)
        throw std::range_error("row number out of range");
    return *value;
}

QString RelativeKey(const QString& path, const QString& root)
{
    if (QDir::cleanPath(path).compare(QDir::cleanPath(root), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\\\");
    return storage::ProjectSummaryKey(path, root);
}

// Leading backslashes are stripped however many there are: the key \\A\B under folder P gives
// P/A/B, and a key of backslashes alone gives P itself.
QString pathOfKey(const QString& key, const QString& projectFolder)
{
    QString below = key;
    while (below.startsWith(QLatin1Char('\\')))
        below.remove(0, 1);
    if (below.isEmpty())
        return projectFolder;
    below.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return projectFolder + QLatin1Char('/') + below;
}

QString summaryDbPath(const QString& projectFolder)
{
    return projectFolder + QLatin1Char('/') + kSummaryFileName;
}

QString summaryTemplatePath()
{
    return modStart::AppFolders.SysDataPath + QLatin1Char('/') + kTemplateFileName;
}

bool CheckSummaryDb(const QString& projectFolder, bool* exists)
{
    const QString path = summaryDbPath(projectFolder);
    const bool there = QFileInfo(path).isFile();
    if (exists)
        *exists = there;
    if (!there)
        return true;
    // Any std::exception raised while opening or reading, for instance over a missing Version
    // table, is answered as a rebuild and not passed on.
    try {
        db::Connection conn;
        conn.open(path);
        db::Recordset rs = conn.query(QStringLiteral("select * from Version"));
        if (rs.eof())
            return true;
        return rs.value(QStringLiteral("Ver")).toString() != kSummaryVersion;
    } catch (const std::exception&) {
        return true;
    }
}

// XMHZ.hz.new beside XMHZ.hz (storage::kSummaryBuildName, which the start-up sweep knows).
DatabaseBuild::DatabaseBuild(QString target)
    : m_target(std::move(target)), m_building(m_target + QStringLiteral(".new")), m_lock(std::make_unique<tempfiles::OwnerLock>())
{
}

DatabaseBuild::~DatabaseBuild()
{
    // m_done is set only after the rename has succeeded, so a build that failed or was abandoned
    // by an exception loses its file here.
    if (!m_done)
        QFile::remove(m_building);
}

bool DatabaseBuild::start(db::Connection& conn, QString* error)
{
    QDir().mkpath(QFileInfo(m_target).absolutePath());
    // QFile::copy refuses an existing destination, so a file left by an earlier build has to go
    // first.
    QFile::remove(m_building);
    if (!QFile::copy(summaryTemplatePath(), m_building)) {
        if (error)
            *error = QDir::toNativeSeparators(m_building);
        return false;
    }
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // database that cannot be filled.
    QFile(m_building).setPermissions(QFile(m_building).permissions() | QFileDevice::WriteOwner);
    // Locked before the database opens it: the lock's descriptor is closed only after the
    // database's (closing another descriptor of a file drops the database's own locks on it).
    m_lock->lock(m_building);
    conn.open(m_building);
    // A file under construction needs no journal on the disk and no syncing of every unit work:
    // it is thrown away when the build fails. The journal stays in memory so that a failing page
    // is still undone; the end is written with a full sync, which puts the whole file on the disk
    // before it is renamed into place.
    conn.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    conn.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    // A negative cache size is counted in KiB, so this allows 32 MiB of pages.
    conn.execute(QStringLiteral("PRAGMA cache_size=-32768"));
    return true;
}

bool DatabaseBuild::finish(db::Connection& conn, QString* error)
{
    conn.execute(QStringLiteral("PRAGMA synchronous=FULL"));
    // An empty transaction makes SQLite write and sync the file under the full setting.
    conn.execute(QStringLiteral("BEGIN IMMEDIATE"));
    conn.execute(QStringLiteral("COMMIT"));
    // The connection closes before the lock's descriptor does, and both let go before the file is
    // renamed. The rename replaces an existing target; when it fails, m_done stays false and the
    // destructor removes the built file.
    conn.close();
    m_lock->release();
    std::error_code failed;
    std::filesystem::rename(m_building.toStdU16String(), m_target.toStdU16String(), failed);
    if (failed) {
        if (error)
            *error = QString::fromLocal8Bit(failed.message().c_str());
        return false;
    }
    m_done = true;
    return true;
}

void writeVersionMark(db::Connection& conn, const QString& version)
{
    db::Recordset rs = conn.query(QStringLiteral("select * from Version"));
    // The answer is kept and the recordset closed first, so no read is open on Version while it is
    // written.
    const bool hasRow = !rs.eof();
    rs.close();
    if (hasRow)
        conn.execute(QStringLiteral("UPDATE Version SET Ver=?"), {version});
    else
        conn.execute(QStringLiteral("INSERT INTO Version (Ver) VALUES (?)"), {version});
}

qint32 insertOrgRow(db::Connection& conn, const grid::GridModel& index, int row, int status, qint32 treeId,
                    const QString& key, bool withKind)
{
    const double area = status == 1 ? 0.0 : cellNumber(index.text(row, IndexCol::Area));
    // The values are bound by position, so each conditional append here needs its twin in the
    // column list below. A unit work with Kind binds 22 values, a project row without it 20.
    QVariantList values{-1, 0, treeId, -1, 0, status, index.text(row, IndexCol::Name), key};
    if (withKind)
        values << 2;
    values << area << QStringLiteral(" ") << QStringLiteral(" ") << cellNumber(index.text(row, IndexCol::Cost));
    // Sum_qdxm belongs to the unit-work rows only.
    if (status == 2)
        values << 0;
    values << 0 << 0 << 0 << 0 << 0 << QStringLiteral("0") << QStringLiteral(" ") << 0;
    QString sql = QStringLiteral("INSERT INTO h_ProjectOrg (pbID, Code, TreeID, CorpCode, qdKind, bStatus, Title, OppPath");
    if (withKind)
        sql += QStringLiteral(", Kind");
    sql += QStringLiteral(", dAreas, BZSM_zb, BZSM_tb, Sum_ZJ");
    if (status == 2)
        sql += QStringLiteral(", Sum_qdxm");
    sql += QStringLiteral(", Sum_csxm, Sum_qtxm, Sum_GF, Sum_SJ, ScoreSum, ChargeFileName, Remark, kzCost) VALUES (");
    sql += QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    conn.execute(sql, values);
    return rowId(conn.lastInsertId());
}

// Collects the 1-based numbers of both groups and compares the two lists by their length as text.
// With rows 1 and 3 of three checked, in is "1,3," and out is "2,", so the result is
// "h_ProjectOrg.ID not in (2)". A tie also takes the "not in" form, and chopped(1) drops the
// trailing comma.
QString previewFilter(const std::vector<bool>& checked)
{
    QString in;
    QString out;
    for (size_t i = 0; i < checked.size(); ++i)
        (checked[i] ? in : out) += QString::number(i + 1) + QLatin1Char(',');
    if (in.isEmpty())
        return QString();
    if (out.isEmpty())
        return QStringLiteral("h_ProjectOrg.ID not in(-2)");
    if (in.size() < out.size())
        return QStringLiteral("h_ProjectOrg.ID in (") + in.chopped(1) + QLatin1Char(')');
    return QStringLiteral("h_ProjectOrg.ID not in (") + out.chopped(1) + QLatin1Char(')');
}

ProjectRange findProjectRange(const grid::GridModel& index, const QString& unitWorkFile)
{
    ProjectRange range;
    const QString wanted = QDir::cleanPath(unitWorkFile);
    int calling = -1;
    for (int row = 0; row < index.rows() && calling < 0; ++row)
        if (index.cols() > IndexCol::Path
            && QDir::cleanPath(index.text(row, IndexCol::Path)).compare(wanted, Qt::CaseInsensitive) == 0)
            calling = row;
    if (calling < 0)
        return range;
    // Climbs until a row has no parent; the comparison with top ends the loop for a row reported
    // as its own parent.
    int top = calling;
    for (int parent = index.outlineParent(top); parent >= 0 && parent != top; parent = index.outlineParent(top))
        top = parent;
    // With the project in row 0, single works in 1 and 4 and unit works in 2, 3 and 5, last goes
    // 0, 4, 5. Only a child further down continues the descent, so the loop cannot circle.
    int last = top;
    for (int child = index.lastChild(last); child > last; child = index.lastChild(last))
        last = child;
    range.first = top;
    range.last = std::max(last, calling);
    range.calling = calling;
    range.projectFolder = QDir::cleanPath(index.text(top, IndexCol::Path));
    range.projectName = index.text(top, IndexCol::Name);
    return range;
}

}  // namespace summary
