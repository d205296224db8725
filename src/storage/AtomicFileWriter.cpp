/*
 * Writes a file under a temporary name with POSIX calls and renames it over the target. The order
 * is open, any number of write and writeAt calls, then commit. Two fields carry the state: m_fd is
 * -1 while no file is open, which makes write, writeAt and commit return false, and m_temp names a
 * file that still has to be removed. A failed step leaves both as they stand for discard, which
 * the destructor and the next open call.
 */
#include "storage/AtomicFileWriter.h"

#include "foundation/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

// The temporary file has to share the target's folder because rename() cannot move a file from one
// file system to another.
QString temporaryPrefix(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".tmp-");
}

QString systemErrorText(int err)
{
    // The causes an estimator meets, in the messages' own language; the system's text (English
    // under most locales) for the rest.
    switch (err) {
    case ENOSPC: return QStringLiteral("磁盘空间不足");
    case EDQUOT: return QStringLiteral("超出了磁盘配额");
    case EACCES:
    case EPERM: return QStringLiteral("没有权限");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case ENOENT: return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR: return QStringLiteral("这是一个文件夹");
    case EEXIST: return QStringLiteral("文件已经存在");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EIO: return QStringLiteral("读写磁盘时出错");
    case EBUSY: return QStringLiteral("文件正被占用");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    default: return QString::fromLocal8Bit(std::strerror(err));
    }
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

AtomicFileWriter::AtomicFileWriter(QString target, QString tempPath, bool durable)
    : m_target(std::move(target)), m_fixedTemp(std::move(tempPath)), m_durable(durable)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

// Returns false in every case, so a failing step can record its message and leave in one
// statement.
bool AtomicFileWriter::fail(const QString& what, int err)
{
    m_error = what + QStringLiteral("：") + systemErrorText(err);
    return false;
}

bool AtomicFileWriter::open()
{
    // A writer may be opened again: an unfinished temporary file of the previous round is removed
    // first, and its error state is reset.
    discard();
    m_error.clear();
    m_renameFailed = false;
    const QString folder = QFileInfo(m_target).absolutePath();
    if (m_fixedTemp.isEmpty()) {
        // Made with the umask's mode like every other file of the program, and locked while it
        // is written, so that a later save can tell it from one a killed program left behind.
        m_fd = tempfiles::createUniqueFile(temporaryPrefix(m_target), &m_temp);
        if (m_fd < 0)
            return fail(QStringLiteral("无法在“%1”中建立临时文件").arg(QDir::toNativeSeparators(folder)), errno);
    } else {
        // A fixed temporary name may be left over from an interrupted run, perhaps as a link:
        // whatever is there goes, and the file is made new, so nothing is ever written through it.
        const QByteArray temp = QFile::encodeName(m_fixedTemp);
        ::unlink(temp.constData());
        // O_EXCL makes the call fail if the name has come back since the unlink, instead of
        // opening what is there.
        m_fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return fail(QStringLiteral("无法建立临时文件“%1”").arg(QDir::toNativeSeparators(m_fixedTemp)), errno);
        tempfiles::lockDescriptor(m_fd);
        m_temp = m_fixedTemp;
    }
    // A replaced file keeps its permissions.
    struct stat st {};
    // The mask drops the file type bits, so a mode of 0100640 is passed on as 0640. A target that
    // does not exist yet leaves the new file with the mode it was made with.
    if (::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool AtomicFileWriter::write(const void* data, qint64 size)
{
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    // One call may take fewer bytes than asked: if 4096 of 10000 are written, the next round
    // starts at byte 4096 with 5904 left. EINTR means that a signal came before anything was
    // written, so the same piece is tried again.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("写入“%1”失败").arg(QDir::toNativeSeparators(m_target)), errno);
        }
        p += n;
        size -= n;
    }
    return true;
}

bool AtomicFileWriter::writeAt(qint64 offset, const void* data, qint64 size)
{
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite() leaves the file position alone, so a later write() goes on where the last one
        // ended. The offset therefore has to be moved by hand after a short write.
        const ssize_t n = ::pwrite(m_fd, p, static_cast<size_t>(size), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(QStringLiteral("写入“%1”失败").arg(QDir::toNativeSeparators(m_target)), errno);
        }
        p += n;
        size -= n;
        offset += n;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return false;
    // The data must reach the disk before the rename; otherwise a machine crash could leave the
    // target's name on a file whose content is missing.
    if (m_durable && ::fsync(m_fd) != 0)
        return fail(QStringLiteral("写入“%1”失败").arg(QDir::toNativeSeparators(m_target)), errno);
    const int fd = m_fd;
    // Cleared before the close, because a descriptor must not be closed twice even when close()
    // reports an error: discard would otherwise close a number that may already belong to another
    // file.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("写入“%1”失败").arg(QDir::toNativeSeparators(m_target)), errno);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0) {
        // The temporary file still exists here and m_temp still names it, so discard removes it.
        // Since m_fd is already -1, another commit returns false, and a new attempt has to open
        // and write again.
        m_renameFailed = true;
        return fail(QStringLiteral("无法替换“%1”").arg(QDir::toNativeSeparators(m_target)), errno);
    }
    // From here the content belongs to the target, and a forgotten name keeps discard from
    // deleting anything.
    m_temp.clear();
    if (m_durable)
        syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

// May be called at any point and repeatedly. It leaves the error text and renameFailed() alone, so
// a caller can still read them afterwards.
void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
    }
}

}  // namespace storage
