#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
class Error;
}

// The backup store 备份/BackData.dat: a database with one row per backup of a unit-work file,
// holding the file zipped. Made from the shipped SysData/BackData.mdb when missing. Whatever
// writes it (a backup, a removal, a compaction) holds the lock file "BackData.dat.lock" beside
// it meanwhile, so that one writer at a time changes it.
//
//     BackData(ID          INTEGER PRIMARY KEY AUTOINCREMENT,  the key
//              BackTime    TEXT,  when the backup was made, "yyyy-MM-dd HH:mm:ss"
//              SourcePath  TEXT,  the unit-work file that was backed up
//              UnitName    TEXT,  unit-work name
//              ProjectName TEXT,  project name
//              SingleName  TEXT,  single-works name
//              Pack        BLOB)  a ZIP archive holding the unit-work file under its own name
//
// Every method throws (AppError, db::Error) on failure and leaves the store as it was.
class BackupStore {
public:
    struct Row {
        qint64 id = 0;
        QDateTime time;
        QString sourcePath;
        QString unitName;
        QString projectName;
        QString singleWorksName;
    };

    // The store at path, made from templatePath when missing (or, without the template, made
    // with the table above). Opens it at once.
    explicit BackupStore(const QString& path, const QString& templatePath, const QString& password = QString());
    // The program's store: 备份/BackData.dat, from SysData/BackData.mdb. A store whose file is
    // damaged goes aside (startAnew) and a new one takes its place.
    BackupStore();
    ~BackupStore();
    BackupStore(const BackupStore&) = delete;
    BackupStore& operator=(const BackupStore&) = delete;

    // Adds a backup of the unit-work file at packPath, recorded under sourcePath. The rows of
    // that source are kept to `keep` (at least 1): the oldest go first.
    void add(const QString& packPath, const QString& sourcePath, const QString& unitName,
             const QString& projectName, const QString& singleWorksName, int keep);
    // Newest first; an empty filter lists every source.
    QList<Row> list(const QString& sourcePath = QString()) const;
    // The source paths that have backups, in order.
    QStringList sources() const;
    int count(const QString& sourcePath) const;
    // Writes the unit-work file of a backup to targetPath, replacing what lies there only once the
    // whole file is written and checked. A backup whose file is damaged is refused.
    void extract(qint64 id, const QString& targetPath) const;
    // Puts a backup's file back at targetPath (its source path, or another); a file already there
    // is first kept as a backup itself (with the same `keep`).
    void restore(qint64 id, const QString& targetPath, int keep);
    void remove(const QList<qint64>& ids);
    // Rebuilds the store's file without the space of deleted rows.
    void compact();

    const QString& path() const { return m_path; }
    // The size of the last backup's zipped copy that add made.
    qint64 lastBackupSize() const { return m_lastSize; }

    // Moves the store's damaged file aside, kept as "<name>-损坏-<date>-<time>.<ext>" beside it
    // with its journal, tells the user so in a box, and starts a new store in its place.
    void startAnew(const QString& templatePath, const QString& password);

private:
    void open(const QString& templatePath, const QString& password);
    Row rowOf(qint64 id) const;

    QString m_path;
    std::unique_ptr<db::Connection> m_db;
    qint64 m_lastSize = 0;
};

namespace storage {

// The number of backups kept per unit-work file (setting 15), as start-up and the settings
// dialog record it; used where the store is written outside a save (restoring). Default 5.
void setBackupsKept(int count);
int backupsKept();

// The editor's backup after a save (frmEdit.SaveBackData's service): adds one backup of the
// saved unit-work file to the program's store, keeping `keep` rows per source (setting 15).
// Errors are shown and go no further: a store whose disk is full is named, with the room left
// and the room wanted, in words of its own; any other error as "工程备份时出错，请于研发人员联系"
// with the description and number. True when the backup was stored.
bool SaveBackData(const QString& packPath, const QString& sourcePath, const QString& unitName,
                  const QString& projectName, const QString& singleWorksName, int keep);

// The box's text for a backup of `needed` bytes that failed (see SaveBackData).
QString backupFailureText(const QString& storePath, qint64 needed, long number, const QString& description,
                          bool diskFull);

// True for an error that says a database file itself is damaged (not a passing failure).
bool isDamagedDatabase(const db::Error& e);

inline const QString kBackupErrorText = QStringLiteral("工程备份时出错，请于研发人员联系");

}  // namespace storage
