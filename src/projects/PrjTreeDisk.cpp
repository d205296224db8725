#include "projects/PrjTreeDisk.h"

#include "foundation/AppError.h"
#include "storage/AtomicFileWriter.h"
#include "storage/FileOperations.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrjTreeDisk {
namespace {

const QString kSource = QStringLiteral("PrjTreeDisk");

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] void fail(const QString& description) { throw AppError(75, kSource, description); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// An empty marker where there is none; an existing one (or a link in its place) is left alone.
void makeEmptyMarker(const QString& folder)
{
    const QString marker = MarkerPath(folder);
    const int fd = ::open(encoded(marker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST)
        fail(QStringLiteral("无法建立“%1”：%2").arg(native(marker), storage::systemErrorText(errno)));
}

// Another entry of the target's folder under the target's name, letter case ignored: the tree
// takes names differing only in case for one node, as the file systems the files are shared
// with do. `self` (the entry being moved) does not count. Empty when there is none.
QString takenIgnoringCase(const QString& target, const QString& self)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        if (!self.isEmpty() && (path == self || SameEntry(path, self)))
            continue;
        return path;
    }
    return {};
}

}  // namespace

bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool SameEntry(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    if (::lstat(encoded(a).constData(), &sa) != 0 || ::lstat(encoded(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString MarkerPath(const QString& folder) { return folder + QLatin1Char('/') + modMDI::kFolderMarker; }

bool MakeNodeFolder(const QString& root, const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        fail(kTargetExists.arg(native(folder)));
    if (!QFileInfo(root).isDir())
        modMDI::MakeFolders(root);  // the root itself is never marked
    if (info.isDir()) {
        makeEmptyMarker(folder);
        return false;
    }
    if (!modMDI::MakePrjFolders(folder))
        fail(QStringLiteral("无法建立文件夹“%1”。").arg(native(folder)));
    return true;
}

void RemoveFile(const QString& file)
{
    const QFileInfo info(file);
    if (!EntryExists(file))
        return;
    if (info.isDir() && !info.isSymLink())
        fail(QStringLiteral("“%1”是文件夹，不是工程文件。").arg(native(file)));
    if (::unlink(encoded(file).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("无法删除“%1”：%2").arg(native(file), storage::systemErrorText(errno)));
}

void RemoveFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        // The link goes, never what it points to.
        if (::unlink(encoded(folder).constData()) != 0 && errno != ENOENT)
            fail(QStringLiteral("无法删除“%1”：%2").arg(native(folder), storage::systemErrorText(errno)));
        return;
    }
    if (!info.isDir())
        return;
    QDir(folder).removeRecursively();
    if (EntryExists(folder))
        fail(QStringLiteral("文件夹“%1”没有能够完全删除。").arg(native(folder)));
}

QStringList ContentBesidesMarker(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                               QDir::Name);
    names.removeAll(modMDI::kFolderMarker);
    return names;
}

void MoveEntry(const QString& from, const QString& to)
{
    if (!EntryExists(from))
        fail(QStringLiteral("找不到“%1”。").arg(native(from)));
    if (from == to)
        return;
    const QString taken = takenIgnoringCase(to, from);
    if (!taken.isEmpty())
        fail(kTargetExists.arg(native(taken)));
    if (EntryExists(to)) {
        // The same file under another spelling (a change of case where case is ignored): the
        // plain rename gives it the new spelling.
        if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
            fail(QStringLiteral("无法把“%1”改名为“%2”：%3").arg(native(from), native(to), storage::systemErrorText(errno)));
        return;
    }
    QString error;
    if (!storage::moveFileOrFolder(from, to, &error))
        fail(error);
}

void CopyFile(const QString& from, const QString& to)
{
    if (EntryExists(to))
        fail(kTargetExists.arg(native(to)));
    const QString taken = takenIgnoringCase(to, QString());
    if (!taken.isEmpty())
        fail(kTargetExists.arg(native(taken)));
    modMDI::MakeFolders(QFileInfo(to).absolutePath());
    QString error;
    if (!storage::copyFile(from, to, true, &error))
        fail(error);
}

QByteArray ReadMarker(const QString& folder, bool* exists)
{
    const QString marker = MarkerPath(folder);
    const QFileInfo info(marker);
    *exists = info.isFile() && !info.isSymLink();
    if (!*exists)
        return {};
    QFile f(marker);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法读取“%1”：%2").arg(native(marker), f.errorString()));
    return f.readAll();
}

void WriteMarker(const QString& folder, const QByteArray& bytes)
{
    const QString marker = MarkerPath(folder);
    storage::AtomicFileWriter writer(marker);
    if (!writer.open() || !writer.write(bytes) || !writer.commit())
        fail(QStringLiteral("无法写入“%1”：%2").arg(native(marker), writer.errorString()));
}

}  // namespace PrjTreeDisk
