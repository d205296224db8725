/*
 * Stores zipped copies of unit-work files as rows of a SQLite database and brings them back out.
 * SaveBackData serves the editor's save: it opens the store, adds one backup and turns a failure
 * into a warning box and false, while the BackupStore methods throw to their caller. add, remove
 * and compact each hold the lock file for their own write; the reading methods do not take it. The
 * default constructor and SaveBackData answer a damaged file with startAnew, which reopens the
 * same connection on a fresh store.
 */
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

#include "storage/AtomicFileWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char* kSource = "BackupStore";
constexpr int kBackupLevel = 1;
constexpr int kWriterWaitMs = 30000;
// Fixed width with the largest unit first, so sorting BackTime as text sorts by time. add writes
// with it and list parses with it, so both depend on the same format.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

int g_backupsKept = 5;
constexpr int kDiskFull = 13;  // SQLITE_FULL: the file system (or the file's limit) has no room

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

// The unit-work file zipped under its own name, as the bytes of the archive. Made in memory, at
// the fastest level: a save after an edit stores one, and at the library's own level the
// largest unit works took seconds to compress for a quarter fewer bytes.
QByteArray zipped(const QString& file)
{
    CGZipFiles zip;
    zip.setCompressionLevel(kBackupLevel);
    zip.AddFile(file);
    QByteArray data;
    if (const long rc = zip.MakeZipBytes(&data); rc != 0)
        raise(rc, zip.GetLastMessage());
    return data;
}

// The store is written by one program at a time: the lock file beside it is held for the whole
// of a write, waited for a while when another holds it.
class WriterLock {
public:
    // The lock is the flock on the open file, not the file's existence: the file stays behind, and
    // the kernel drops the lock if the program dies. Each WriterLock opens the file anew, so a
    // second one in the same process also waits; a method holding one must not call another that
    // takes one.
    explicit WriterLock(const QString& storePath)
    {
        const QString path = storePath + QStringLiteral(".lock");
        // O_NOFOLLOW fails on a symbolic link at this name instead of opening its target.
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, and the lock
        // with it.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd < 0)
            raise(75, QStringLiteral("无法打开备份库的锁文件“%1”：%2").arg(QDir::toNativeSeparators(path), storage::systemErrorText(errno)));
        QElapsedTimer clock;
        clock.start();
        // LOCK_NB returns at once when the lock is taken, so the wait is a poll every 20 ms that
        // can give up after 30 seconds.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // Saved first because close may change errno. The descriptor is closed by hand
                // here and on the timeout, as the destructor does not run when the constructor
                // throws.
                const int err = errno;
                ::close(m_fd);
                raise(75, QStringLiteral("无法锁定备份库“%1”：%2").arg(QDir::toNativeSeparators(storePath), storage::systemErrorText(err)));
            }
            if (clock.hasExpired(kWriterWaitMs)) {
                ::close(m_fd);
                raise(75, QStringLiteral("备份库“%1”正由另一个程序写入，等待 %2 秒后仍未完成。")
                              .arg(QDir::toNativeSeparators(storePath))
                              .arg(kWriterWaitMs / 1000));
            }
            ::usleep(20 * 1000);
        }
    }
    ~WriterLock() { ::close(m_fd); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    int m_fd = -1;
};

// Free bytes for this user on the file system of the path; -1 when unknown.
qint64 freeBytes(const QString& path)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

QString sizeText(qint64 bytes)
{
    // From 1 MB up one decimal is shown: 1572864 bytes give "1.5 MB". Below that the size is
    // rounded up to whole KB, so 1500 bytes give "2 KB".
    if (bytes >= (qint64(1) << 20))
        return QStringLiteral("%1 MB").arg(double(bytes) / double(1 << 20), 0, 'f', 1);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

}  // namespace

namespace storage {

bool isDamagedDatabase(const db::Error& e)
{
    // SQLite's extended codes carry the primary code in the low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT. Without the mask the detailed forms of the same damage would not match.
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

QString backupFailureText(const QString& storePath, qint64 needed, long number, const QString& description,
                          bool diskFull)
{
    // Measured at the folder, which can exist when the store does not. One MB is wanted beyond the
    // backup: with 5 MB needed, 5.5 MB left counts as full and 7 MB does not. When the room is
    // unknown (-1) or needed is 0, diskFull alone decides, and -1 is shown as 0 KB.
    const qint64 left = freeBytes(QFileInfo(storePath).absolutePath());
    // A store that could not grow by the backup's size is full, whatever words the system chose.
    if (diskFull || (left >= 0 && needed > 0 && left < needed + (qint64(1) << 20)))
        return QStringLiteral("工程已保存，但本次保存没有留下备份：备份库“%1”所在的磁盘已满（只剩 %2）。\n"
                              "请清理该磁盘，或在“工程备份”中删除不再需要的备份并压缩备份库。")
            .arg(QDir::toNativeSeparators(storePath), sizeText(std::max<qint64>(left, 0)));
    return kBackupErrorText + QLatin1Char('\n') + description + QStringLiteral("\n(%1)").arg(number);
}

bool SaveBackData(const QString& packPath, const QString& sourcePath, const QString& unitName,
                  const QString& projectName, const QString& singleWorksName, int keep)
{
    long number = 0;
    QString description;
    bool full = false;
    // What the backup would take: the compressed file is smaller, but the store's journal holds
    // the pages it replaces.
    const qint64 needed = QFileInfo(packPath).size();
    try {
        // Opening already replaces a store found damaged; the inner try is for damage that first
        // shows while adding. An error from startAnew or from the second add reaches the outer
        // catches, so the retry happens once.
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
        full = (e.code() & 0xff) == kDiskFull;
    } catch (const std::bad_alloc&) {
        number = 7;
        description = QStringLiteral("内存不足，无法压缩这份备份。");
    } catch (const std::exception& e) {
        description = errorDescription(e);
    }
    ui::Warning(backupFailureText(BackDataPath(), needed, number, description, full));
    return false;
}

}  // namespace storage

// m_path and m_db are set before the body runs, so startAnew can already be called here. An error
// other than damage is passed on, so that a passing failure does not set a sound store aside.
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

// A missing file is copied from the template. Without a template the connection creates an empty
// database, and the absent table then makes kSchema run, so both ways lead to a BackData table.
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
    // Throwing Corrupt rather than an AppError makes isDamagedDatabase true, and so lets the
    // default constructor replace the store. Names are compared without regard to case, as SQLite
    // does.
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
    // The first pass gives the plain stamp; another store set aside within the same second gets
    // "-2", then "-3". The search is needed because moveFileOrFolder replaces an existing target.
    // isSymLink catches links whose target is gone, for which exists is false.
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

// Compression, the slow part, comes before the lock, so other writers wait only for the database
// work. The old rows go and the new one arrives in a single transaction.
void BackupStore::add(const QString& packPath, const QString& sourcePath, const QString& unitName,
                      const QString& projectName, const QString& singleWorksName, int keep)
{
    if (!QFileInfo(packPath).isFile())
        raise(53, QStringLiteral("找不到文件“%1”。").arg(QDir::toNativeSeparators(packPath)));
    const QByteArray data = zipped(packPath);
    m_lastSize = data.size();

    // Declared before the transaction and so destroyed after it: the lock is still held while the
    // transaction ends, also on an exception.
    const WriterLock writing(m_path);
    db::Transaction transaction(*m_db);
    // The newest keep-1 rows of the source stay; the new row makes them keep.
    QList<qint64> old;
    // ID breaks ties between backups made in the same second. With SourcePath declared NOCASE,
    // paths that differ only in ASCII case share one set.
    db::Recordset rs = m_db->query(
        QStringLiteral("SELECT ID FROM BackData WHERE SourcePath = ? ORDER BY BackTime DESC, ID DESC"), {sourcePath});
    // With keep 3 and five rows, n 0 and 1 stay and 2, 3 and 4 are collected: two rows remain
    // beside the new one. A keep of 0 or less acts as 1, so the earlier rows all go. The ids are
    // deleted after the query is closed, not under an open cursor.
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

// The target is touched last, once the archive has been unpacked in a scratch folder and its file
// has been read as a unit work.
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
    // add packs a single file, so none or several at the top of the archive count as damage.
    if (files.size() != 1)
        raise(3021, QStringLiteral("该备份已损坏。"));
    UnitWorkFile::Contents contents;
    const UnitWorkFile::Result check = UnitWorkFile::read(files.first().absoluteFilePath(), &contents, true);
    if (!check.ok())
        raise(3021, QStringLiteral("该备份已损坏：%1").arg(check.message));
    QString error;
    // error is still empty when mkpath failed, because copyFile was not called; the general text
    // serves then.
    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath())
        || !storage::copyFile(files.first().absoluteFilePath(), targetPath, true, &error))
        raise(75, error.isEmpty() ? QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(targetPath)) : error);
}

void BackupStore::restore(qint64 id, const QString& targetPath, int keep)
{
    // Read before add runs, as add may delete this very row. An unknown id ends here with nothing
    // changed.
    const Row row = rowOf(id);
    Scratch tmp;
    if (!tmp.isValid())
        raise(75, QStringLiteral("无法建立临时文件夹。"));
    // The backup comes out (and is checked) first, so that keeping the replaced file, which
    // may push the oldest backups out, cannot lose it.
    const QString restored = tmp.path() + QLatin1Char('/') + QFileInfo(targetPath).fileName();
    extract(id, restored);
    if (QFileInfo(targetPath).isFile()) {
        // The row's names fit the replaced file only when it lies at the row's own source path.
        // Elsewhere the file's base name becomes the unit name and the other two stay empty.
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
    const WriterLock writing(m_path);
    db::Transaction transaction(*m_db);
    // One transaction covers the whole list, so the removals take effect together. An id without a
    // row deletes nothing and is no error.
    for (qint64 id : ids)
        m_db->execute(QStringLiteral("DELETE FROM BackData WHERE ID = ?"), {id});
    transaction.commit();
}

void BackupStore::compact()
{
    const WriterLock writing(m_path);
    m_db->compact();
}
