#include "storage/BackupStore.h"

#include "foundation/AppError.h"
#include "foundation/CGUnzipFiles.h"
#include "foundation/CGZipFiles.h"
#include "foundation/TemporaryFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MessageBox.h"
#include "storage/FileOperations.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr const char* kSource = "BackupStore";
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

int g_backupsKept = 5;

// The table as the shipped template has it, for a store made without the template.
const char* const kSchema =
    "CREATE TABLE BackData ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " BackTime TEXT COLLATE NOCASE NOT NULL,"
    " SourcePath TEXT COLLATE NOCASE NOT NULL,"
    " UnitName TEXT COLLATE NOCASE,"
    " ProjectName TEXT COLLATE NOCASE,"
    " SingleName TEXT COLLATE NOCASE,"
    " Pack BLOB NOT NULL);"
    "CREATE INDEX BackData_Source ON BackData (SourcePath, BackTime)";

[[noreturn]] void raise(long number, const QString& description)
{
    throw AppError(number, QString::fromLatin1(kSource), description);
}

// A scratch folder of the store's own, locked while it lives (see foundation/TemporaryFiles.h).
class Scratch : public tempfiles::ScratchFolder {
public:
    Scratch() : ScratchFolder(tempfiles::systemScratchPrefix(tempfiles::kBackupScratch)) {}
};

QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        raise(75, QStringLiteral("无法读取“%1”：%2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return f.readAll();
}

// The unit-work file zipped under its own name, as the bytes of the archive.
QByteArray zipped(const QString& file)
{
    Scratch tmp;
    if (!tmp.isValid())
        raise(75, QStringLiteral("无法建立临时文件夹。"));
    CGZipFiles zip;
    zip.setZipFileName(tmp.path() + QStringLiteral("/backup.zip"));
    zip.AddFile(file);
    if (const long rc = zip.MakeZipFile(); rc != 0)
        raise(rc, zip.GetLastMessage());
    return readWhole(zip.ZipFileName());
}

}  // namespace

namespace storage {

bool isDamagedDatabase(const db::Error& e)
{
    const int primary = e.code() & 0xff;
    return primary == db::code::Corrupt || primary == db::code::NotADatabase;
}

void setBackupsKept(int count)
{
    g_backupsKept = count;
}

int backupsKept()
{
    return g_backupsKept;
}

bool SaveBackData(const QString& packPath, const QString& sourcePath, const QString& unitName,
                  const QString& projectName, const QString& singleWorksName, int keep)
{
    long number = 0;
    QString description;
    try {
        BackupStore store;
        try {
            store.add(packPath, sourcePath, unitName, projectName, singleWorksName, keep);
        } catch (const db::Error& e) {
            // A store found damaged only now goes aside like one found damaged on opening.
            if (!isDamagedDatabase(e))
                throw;
            store.startAnew(BackDataTemplatePath(), QString());
            store.add(packPath, sourcePath, unitName, projectName, singleWorksName, keep);
        }
        return true;
    } catch (const AppError& e) {
        number = e.number();
        description = e.description();
    } catch (const db::Error& e) {
        number = e.code();
        description = e.message();
    } catch (const std::exception& e) {
        description = errorDescription(e);
    }
    ui::Warning(kBackupErrorText + QLatin1Char('\n') + description + QStringLiteral("\n(%1)").arg(number));
    return false;
}

}  // namespace storage

BackupStore::BackupStore() : m_path(storage::BackDataPath()), m_db(std::make_unique<db::Connection>())
{
    try {
        open(storage::BackDataTemplatePath(), QString());
    } catch (const db::Error& e) {
        if (!storage::isDamagedDatabase(e))
            throw;
        startAnew(storage::BackDataTemplatePath(), QString());
    }
}

BackupStore::BackupStore(const QString& path, const QString& templatePath, const QString& password)
    : m_path(path), m_db(std::make_unique<db::Connection>())
{
    open(templatePath, password);
}

void BackupStore::open(const QString& templatePath, const QString& password)
{
    if (m_path.isEmpty())
        raise(75, QStringLiteral("没有设置程序文件夹。"));
    if (!QFileInfo::exists(m_path)) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QString error;
        if (QFileInfo(templatePath).isFile() && !storage::copyFile(templatePath, m_path, true, &error))
            raise(75, error);
    }
    m_db->open(m_path, password, db::Connection::OpenMode::CreateIfMissing);
    if (!m_db->tableExists(QStringLiteral("BackData"))) {
        m_db->executeScript(QString::fromLatin1(kSchema));
        return;
    }
    // A table without the columns the store writes is no store of ours: as damaged as a bad page.
    const QStringList fields = m_db->fieldNames(QStringLiteral("BackData"));
    for (const char* column : {"ID", "BackTime", "SourcePath", "UnitName", "ProjectName", "SingleName", "Pack"})
        if (!fields.contains(QLatin1String(column), Qt::CaseInsensitive))
            throw db::Error(db::code::Corrupt, QStringLiteral("备份库“%1”已损坏：没有%2列。")
                                                   .arg(QDir::toNativeSeparators(m_path), QLatin1String(column)));
}

void BackupStore::startAnew(const QString& templatePath, const QString& password)
{
    m_db->close();
    const QFileInfo info(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 1; aside.isEmpty() || QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-损坏-") + stamp
                + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QLatin1Char('.') + info.suffix();
    QString error;
    if (!storage::moveFileOrFolder(m_path, aside, &error))
        raise(75, error);
    // SQLite's journal belongs to the file it was written for: left beside the new store, it would
    // be played back into it.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const QString from = m_path + QLatin1String(side);
        if (QFileInfo::exists(from))
            storage::moveFileOrFolder(from, aside + QLatin1String(side), &error);
    }
    ui::MsgBox(QStringLiteral("备份库“%1”已损坏，已改名为“%2”保留，并新建了备份库。")
                   .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(aside)),
               ui::Buttons::Ok, ui::Icon::Information);
    open(templatePath, password);
}

BackupStore::~BackupStore() = default;

void BackupStore::add(const QString& packPath, const QString& sourcePath, const QString& unitName,
                      const QString& projectName, const QString& singleWorksName, int keep)
{
    if (!QFileInfo(packPath).isFile())
        raise(53, QStringLiteral("找不到文件“%1”。").arg(QDir::toNativeSeparators(packPath)));
    const QByteArray data = zipped(packPath);

    db::Transaction transaction(*m_db);
    // The newest keep-1 rows of the source stay; the new row makes them keep.
    QList<qint64> old;
    db::Recordset rs = m_db->query(
        QStringLiteral("SELECT ID FROM BackData WHERE SourcePath = ? ORDER BY BackTime DESC, ID DESC"), {sourcePath});
    for (int n = 0; !rs.eof(); rs.moveNext(), ++n)
        if (n >= std::max(keep, 1) - 1)
            old.append(rs.integer(0));
    rs.close();
    for (qint64 id : old)
        m_db->execute(QStringLiteral("DELETE FROM BackData WHERE ID = ?"), {id});
    m_db->execute(QStringLiteral("INSERT INTO BackData (BackTime, SourcePath, UnitName, ProjectName, SingleName, Pack) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {QDateTime::currentDateTime().toString(kTimeFormat), sourcePath, unitName, projectName,
                   singleWorksName, data});
    transaction.commit();
}

QList<BackupStore::Row> BackupStore::list(const QString& sourcePath) const
{
    QString sql = QStringLiteral("SELECT ID, BackTime, SourcePath, UnitName, ProjectName, SingleName FROM BackData");
    QVariantList params;
    if (!sourcePath.isEmpty()) {
        sql += QStringLiteral(" WHERE SourcePath = ?");
        params << sourcePath;
    }
    sql += QStringLiteral(" ORDER BY BackTime DESC, ID DESC");
    QList<Row> rows;
    for (db::Recordset rs = m_db->query(sql, params); !rs.eof(); rs.moveNext()) {
        Row r;
        r.id = rs.integer(0);
        r.time = QDateTime::fromString(rs.text(1), kTimeFormat);
        r.sourcePath = rs.text(2);
        r.unitName = rs.text(3);
        r.projectName = rs.text(4);
        r.singleWorksName = rs.text(5);
        rows.append(r);
    }
    return rows;
}

QStringList BackupStore::sources() const
{
    QStringList out;
    for (db::Recordset rs = m_db->query(QStringLiteral("SELECT DISTINCT SourcePath FROM BackData ORDER BY SourcePath"));
         !rs.eof(); rs.moveNext())
        out << rs.text(0);
    return out;
}

int BackupStore::count(const QString& sourcePath) const
{
    db::Recordset rs = m_db->query(QStringLiteral("SELECT COUNT(*) FROM BackData WHERE SourcePath = ?"), {sourcePath});
    return static_cast<int>(rs.integer(0));
}

BackupStore::Row BackupStore::rowOf(qint64 id) const
{
    for (const Row& r : list())
        if (r.id == id)
            return r;
    raise(3021, QStringLiteral("找不到该备份。"));
}

void BackupStore::extract(qint64 id, const QString& targetPath) const
{
    db::Recordset rs = m_db->query(QStringLiteral("SELECT Pack FROM BackData WHERE ID = ?"), {id});
    if (rs.eof())
        raise(3021, QStringLiteral("找不到该备份。"));
    const QByteArray data = rs.value(0).toByteArray();
    rs.close();

    Scratch tmp;
    if (!tmp.isValid())
        raise(75, QStringLiteral("无法建立临时文件夹。"));
    const QString archive = tmp.path() + QStringLiteral("/backup.zip");
    QFile f(archive);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.flush())
        raise(75, QStringLiteral("无法写入临时文件：%1").arg(f.errorString()));
    f.close();
    CGUnzipFiles unzip;
    const QString out = tmp.path() + QStringLiteral("/out");
    if (const long rc = unzip.Unzip(archive, out); rc != 0)
        raise(rc, unzip.GetLastMessage());
    const QFileInfoList files = QDir(out).entryInfoList(QDir::Files | QDir::Hidden);
    if (files.size() != 1)
        raise(3021, QStringLiteral("该备份已损坏。"));
    UnitWorkFile::Contents contents;
    const UnitWorkFile::Result check = UnitWorkFile::read(files.first().absoluteFilePath(), &contents, true);
    if (!check.ok())
        raise(3021, QStringLiteral("该备份已损坏：%1").arg(check.message));
    QString error;
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath())
        || !storage::copyFile(files.first().absoluteFilePath(), targetPath, true, &error))
        raise(75, error.isEmpty() ? QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(targetPath)) : error);
}

void BackupStore::restore(qint64 id, const QString& targetPath, int keep)
{
    const Row row = rowOf(id);
    Scratch tmp;
    if (!tmp.isValid())
        raise(75, QStringLiteral("无法建立临时文件夹。"));
    // The backup comes out (and is checked) first, so that keeping the replaced file, which
    // may push the oldest backups out, cannot lose it.
    const QString restored = tmp.path() + QLatin1Char('/') + QFileInfo(targetPath).fileName();
    extract(id, restored);
    if (QFileInfo(targetPath).isFile()) {
        const bool sameSource = targetPath.compare(row.sourcePath, Qt::CaseInsensitive) == 0;
        add(targetPath, targetPath, sameSource ? row.unitName : QFileInfo(targetPath).completeBaseName(),
            sameSource ? row.projectName : QString(), sameSource ? row.singleWorksName : QString(), keep);
    }
    QString error;
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()) || !storage::copyFile(restored, targetPath, true, &error))
        raise(75, error.isEmpty() ? QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(targetPath)) : error);
}

void BackupStore::remove(const QList<qint64>& ids)
{
    db::Transaction transaction(*m_db);
    for (qint64 id : ids)
        m_db->execute(QStringLiteral("DELETE FROM BackData WHERE ID = ?"), {id});
    transaction.commit();
}

void BackupStore::compact()
{
    m_db->compact();
}
