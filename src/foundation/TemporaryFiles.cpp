/*
 * Creates uniquely named temporary files and folders and clears away those whose owner is gone. An
 * owner shows it is alive by holding a flock on an open descriptor; the sweeps take a file or
 * folder as abandoned when it is old enough and its lock is free. Folders can also carry a small
 * owner record, which the folder sweeps require before removing anything. Once startRunFolder has
 * succeeded, scratchRoot points into this process's run folder, so prefixes asked for earlier lie
 * directly in the system's temporary folder.
 */
#include "foundation/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempfiles {
namespace {

constexpr int kSuffixLength = 6;
constexpr int kAttempts = 100;
constexpr char kSuffixChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString randomSuffix()
{
    QString s;
    s.reserve(kSuffixLength);
    // The -1 leaves out the string's closing NUL, so the index runs from 0 to 61.
    for (int i = 0; i < kSuffixLength; ++i)
        s += QLatin1Char(kSuffixChars[QRandomGenerator::global()->bounded(int(sizeof kSuffixChars - 1))]);
    return s;
}

// Has to accept the same characters as kSuffixChars, or the sweeps would no longer recognise names
// made here.
bool isSuffixChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Returns at once when the lock is taken, retrying only after a signal. A flock belongs to the
// open file, so a second open of the same path is refused even within the owning process.
bool tryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool oldEnough(const struct stat& st, int graceSeconds)
{
    const time_t now = ::time(nullptr);
    // A time in the future (another machine's clock) is never old.
    return st.st_mtime <= now && now - st.st_mtime >= graceSeconds;
}

}  // namespace

OwnerLock::~OwnerLock() { release(); }

// The source is left at -1, so its destructor does not close the descriptor that moved.
OwnerLock::OwnerLock(OwnerLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

OwnerLock& OwnerLock::operator=(OwnerLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool OwnerLock::lock(const QString& path)
{
    release();
    // Read-only access also opens folders. O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a pipe
    // of that name from blocking the call.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (!tryLock(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void OwnerLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // closing the last descriptor of the open file ends the lock
        m_fd = -1;
    }
}

bool lockDescriptor(int fd) { return tryLock(fd); }

// The caller owns the returned descriptor, and closing it ends the lock. O_EXCL makes the
// existence check and the creation one step; a taken name is retried with a new suffix, while any
// other error ends the search. On failure *path is left as it was.
int createUniqueFile(const QString& prefix, QString* path)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString candidate = prefix + randomSuffix();
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        tryLock(fd);  // a file system without locks still gets its file; the grace time covers it
        *path = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

QString createUniqueFolder(const QString& prefix, OwnerLock* lock)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString candidate = prefix + randomSuffix();
        if (::mkdir(QFile::encodeName(candidate).constData(), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        // A lock that cannot be had does not fail the call; a caller that depends on it checks
        // held(), as startRunFolder does.
        if (lock)
            lock->lock(candidate);
        return candidate;
    }
    errno = EEXIST;
    return QString();
}

bool writeOwnerRecord(const QString& folder)
{
    QFile record(QDir(folder).filePath(kOwnerRecordName));
    // NewOnly refuses a record that is already there.
    if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray text = QByteArrayLiteral("mofan\n") + QByteArray::number(qint64(::getpid())) + '\n';
    return record.write(text) == text.size() && record.flush();
}

bool hasOwnerRecord(const QString& folder)
{
    const QString path = QDir(folder).filePath(kOwnerRecordName);
    struct stat st {};
    // A plain file, small: a link or anything else of that name is no record of ours.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 64)
        return false;
    QFile record(path);
    // The first line with its newline is six bytes; the process number after it is not compared.
    return record.open(QIODevice::ReadOnly) && record.read(6) == "mofan\n";
}

// The initialiser of m_path fills m_lock, so m_lock must be declared before m_path. An empty path
// means failure, and the destructor then removes nothing.
ScratchFolder::ScratchFolder(const QString& prefix, Record record) : m_path(createUniqueFolder(prefix, &m_lock))
{
    if (!m_path.isEmpty() && record == Record::Owner && !writeOwnerRecord(m_path)) {
        QDir(m_path).removeRecursively();
        m_path.clear();
    }
}

// Members are destroyed after this body, so the folder is still locked while it is being removed.
ScratchFolder::~ScratchFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

namespace {

const QString kRunPurpose = QStringLiteral("run");

// The run folder of this process, locked until the process ends (never removed by it: a run
// that ends as it should removes it in its last moments, one that is killed leaves it behind).
struct RunFolder {
    OwnerLock lock;
    QString path;
    ~RunFolder() { end(); }
    void end()
    {
        // Removed before the lock is released, so no sweep can take it for abandoned halfway. A
        // second call finds the path empty and does nothing.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
        path.clear();
        lock.release();
    }
};

RunFolder& theRunFolder()
{
    static RunFolder folder;
    return folder;
}

QString runPrefix()
{
    return QDir::tempPath() + QStringLiteral("/mofan-") + kRunPurpose + QLatin1Char('-');
}

}  // namespace

// Repeated calls keep the first folder. Both lock and record are required, because the sweeps of
// other processes go by them. The path is set last, so runFolder stays empty after a failure.
bool startRunFolder()
{
    RunFolder& run = theRunFolder();
    if (!run.path.isEmpty())
        return true;
    OwnerLock lock;
    const QString path = createUniqueFolder(runPrefix(), &lock);
    if (path.isEmpty())
        return false;
    if (!lock.held() || !writeOwnerRecord(path)) {
        QDir(path).removeRecursively();
        return false;
    }
    run.lock = std::move(lock);
    run.path = path;
    return true;
}

QString runFolder() { return theRunFolder().path; }

void endRunFolder() { theRunFolder().end(); }

QString scratchRoot()
{
    const QString run = runFolder();
    return run.isEmpty() ? QDir::tempPath() : run;
}

int removeAbandonedOwnedFolders(const QString& parent, const QString& prefix, int graceSeconds)
{
    return removeAbandoned(
        parent,
        [&](const QString& name) {
            // Name, kind and record must all agree, so a folder that merely looks alike is left
            // alone, as is one whose owner ended before writing the record.
            const QString path = QDir(parent).filePath(name);
            return hasUniqueSuffix(name, prefix) && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
                   && hasOwnerRecord(path);
        },
        graceSeconds);
}

// This process's own run folder survives the sweep, because its lock is held through another
// descriptor.
int removeAbandonedRunFolders(int graceSeconds)
{
    return removeAbandonedOwnedFolders(QDir::tempPath(), QFileInfo(runPrefix()).fileName(), graceSeconds);
}

QString systemScratchPrefix(const QString& purpose)
{
    return scratchRoot() + QStringLiteral("/mofan-") + purpose + QLatin1Char('-');
}

bool hasUniqueSuffix(const QString& name, const QString& prefix)
{
    // With the prefix "a-", "a-AbC123" fits; "a-AbC12" is too short and "a-AbC12_" ends in a
    // character no suffix has.
    if (name.size() != prefix.size() + kSuffixLength || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!isSuffixChar(name.at(i)))
            return false;
    return true;
}

bool isAbandoned(const QString& path, int graceSeconds)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0)
        return false;
    // Links, pipes and sockets are judged by age alone, without trying a lock.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return oldEnough(st, graceSeconds);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The age is read again from the open descriptor, since the path may have come to name
    // something else after the lstat.
    bool abandoned = false;
    // The lock is taken only to see whether another holds it. A file system that refuses locks
    // altogether cannot tell a live owner: what lies there stays.
    if (::fstat(fd, &st) == 0 && oldEnough(st, graceSeconds))
        abandoned = tryLock(fd);
    ::close(fd);
    return abandoned;
}

int removeAbandoned(const QString& folder, const std::function<bool(const QString& name)>& matches, int graceSeconds)
{
    int removed = 0;
    const QFileInfoList list =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : list) {
        if (!matches(info.fileName()))
            continue;
        const QString path = info.absoluteFilePath();
        if (!isAbandoned(path, graceSeconds))
            continue;
        // A link to a folder is unlinked itself, leaving its target alone. A folder counts as one
        // removal, whatever it held.
        const bool ok = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively()
                                                          : ::unlink(QFile::encodeName(path).constData()) == 0;
        if (ok)
            ++removed;
    }
    return removed;
}

}  // namespace tempfiles
