/*
 * Replaces a file in one step: the bytes go to a freshly named file in the target's folder, which
 * takes the target's name only when complete. Callers run open(), write() and commit() in that
 * order, and each returns an empty string or a message to show. The descriptor and the temporary's
 * path are the shared state; discard() clears both, from a failed commit() or from the destructor.
 */
#include "platform/office/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace office {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// A new file "<prefix>XXXXXX" (six letters or digits: the fresh names the start-up sweep knows),
// created exclusively with 0666 less the umask, no link followed, and locked (flock) so that the
// sweep leaves it alone while it is written. The descriptor, or -1 with errno set.
int createFresh(const QString& prefix, QString* path)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Only a name already taken leads to another attempt; another error, such as a folder without
    // permission, ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString candidate = prefix;
        for (int i = 0; i < 6; ++i)
            candidate += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
        }
        *path = candidate;
        return fd;
    }
    // After 100 taken names errno is set again, since open() builds its message from it.
    errno = EEXIST;
    return -1;
}

}  // namespace

// The path is made absolute here, so a later change of working directory cannot move the target.
ReplacingFile::ReplacingFile(const QString& target) : m_target(QFileInfo(target).absoluteFilePath()) {}

ReplacingFile::~ReplacingFile() { discard(); }

QString ReplacingFile::open()
{
    const QFileInfo target(m_target);
    if (!target.dir().exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
    const QString prefix = target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp-"));
    m_fd = createFresh(prefix, &m_temporary);
    if (m_fd < 0) {
        // Copied at once, because the calls below may overwrite errno.
        const int err = errno;
        m_temporary.clear();
        return QStringLiteral("文件夹“%1”不能写入：%2").arg(QDir::toNativeSeparators(target.absolutePath()), systemReason(err));
    }
    return {};
}

QString ReplacingFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(m_target));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // One call may take only part of the bytes, so the loop advances by what was accepted. Empty
    // input writes nothing and succeeds.
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk.
            const int err = n < 0 ? errno : ENOSPC;
            return QStringLiteral("文件“%1”不能写入：%2").arg(QDir::toNativeSeparators(m_target), systemReason(err));
        }
        data += n;
        left -= n;
    }
    return {};
}

QString ReplacingFile::commit()
{
    if (m_fd < 0)
        return QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(m_target));
    // The content reaches the disk before the name does, so a crash never leaves a short file
    // under the target's name.
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        // Saved before discard(), whose unlink and close can change errno.
        const int err = errno;
        discard();
        return QStringLiteral("文件“%1”不能写入：%2").arg(QDir::toNativeSeparators(m_target), systemReason(err));
    }
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int err = errno;
        discard();
        return QStringLiteral("文件“%1”不能写入：%2").arg(QDir::toNativeSeparators(m_target), systemReason(err));
    }
    ::close(m_fd);
    // With both members cleared, the destructor's discard() does nothing. A stale number here
    // could close a descriptor opened since by other code.
    m_fd = -1;
    m_temporary.clear();
    return {};
}

void ReplacingFile::discard()
{
    // Removed by name before the close, so the lock is held until the name is gone. A second call
    // finds nothing to do.
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace office
