#include "platform/system/ProgramFolderLock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {
namespace {

const QString kLockFileName = QStringLiteral("mofan.lock");
constexpr qint64 kLargestRecord = 4096;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QString userName()
{
    if (const struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::getuid());
}

// When this process first asked: near enough to its start for a person to tell two runs apart.
const QDateTime& processStart()
{
    static const QDateTime start = QDateTime::currentDateTime();
    return start;
}

}  // namespace

ProgramFolderLock::~ProgramFolderLock() { release(); }

void ProgramFolderLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);  // the lock goes with the descriptor; the record stays for what it says
    m_fd = -1;
}

QString ProgramFolderLock::lockFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(kLockFileName);
}

ProgramFolderLock::Result ProgramFolderLock::take(const QString& programFolder)
{
    processStart();
    if (held())
        return Result::Taken;
    m_error.clear();
    if (!QDir().mkpath(programFolder)) {
        m_error = QStringLiteral("无法建立程序文件夹“%1”。").arg(QDir::toNativeSeparators(programFolder));
        return Result::Failed;
    }
    const QByteArray path = QFile::encodeName(lockFilePath(programFolder));
    // The descriptor stays in this process alone: a program it starts must not keep the folder
    // held after it ended.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock file of another user's program that this user may not write can still be locked
    // and read: that is enough to learn who holds the folder.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("无法打开锁文件“%1”：%2")
                      .arg(QDir::toNativeSeparators(lockFilePath(programFolder)), systemError(errno));
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Result::Held;
        m_error = QStringLiteral("无法锁定锁文件“%1”：%2")
                      .arg(QDir::toNativeSeparators(lockFilePath(programFolder)), systemError(err));
        return Result::Failed;
    }
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        // Locked, but this user could not say so in the file: no use holding a folder that the
        // program could not write either.
        ::close(fd);
        m_error = QStringLiteral("没有写入程序文件夹“%1”的权限。").arg(QDir::toNativeSeparators(programFolder));
        return Result::Failed;
    }
    m_fd = fd;
    // What an earlier holder wrote is no longer true.
    if (::ftruncate(m_fd, 0) != 0) {
        // An old record that cannot be cleared only misleads a second start's message.
    }
    return Result::Taken;
}

FolderHolder ProgramFolderLock::thisProcess(const QString& socket)
{
    FolderHolder h;
    h.known = true;
    h.pid = ::getpid();
    h.user = userName();
    h.host = QSysInfo::machineHostName();
    h.socket = socket;
    h.started = processStart();
    return h;
}

QByteArray ProgramFolderLock::recordText(const FolderHolder& holder)
{
    const auto line = [](const char* key, const QString& value) {
        QString v = value;
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return QByteArray(key) + '=' + v.toUtf8() + '\n';
    };
    return line("program", QStringLiteral("mofan")) + line("pid", QString::number(holder.pid))
           + line("user", holder.user) + line("host", holder.host)
           + line("started", holder.started.toString(kTimeFormat)) + line("socket", holder.socket) + "end\n";
}

FolderHolder ProgramFolderLock::parseRecord(const QByteArray& text)
{
    FolderHolder h;
    // Only a whole record counts: one being written is read again later.
    if (!text.startsWith("program=mofan\n") || !text.endsWith("end\n"))
        return h;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "pid")
            h.pid = value.toLongLong();
        else if (key == "user")
            h.user = value;
        else if (key == "host")
            h.host = value;
        else if (key == "started")
            h.started = QDateTime::fromString(value, kTimeFormat);
        else if (key == "socket")
            h.socket = value;
    }
    h.known = h.pid > 0;
    return h;
}

bool ProgramFolderLock::publish(const QString& socket)
{
    if (!held())
        return false;
    const QByteArray text = recordText(thisProcess(socket));
    if (::ftruncate(m_fd, 0) != 0)
        return false;
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(m_fd, text.constData() + done, size_t(text.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

FolderHolder ProgramFolderLock::holder(const QString& programFolder)
{
    const int fd = ::open(QFile::encodeName(lockFilePath(programFolder)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text(kLargestRecord, Qt::Uninitialized);
    qint64 got = 0;
    while (got < kLargestRecord) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(kLargestRecord - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    text.truncate(got);
    return parseRecord(text);
}

}  // namespace sys
