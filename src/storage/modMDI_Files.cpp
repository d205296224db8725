#include "storage/modMDI.h"

#include "foundation/AppError.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "storage/AtomicFileWriter.h"
#include "storage/FileOperations.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace modMDI {
namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString withoutOneTrailingSeparator(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Makes every missing level of the path, with the folder marker in each level made when asked.
bool makeLevels(const QString& path, bool markers)
{
    const QString folder = withoutTrailingSeparators(path);
    if (folder.isEmpty() || folder == QLatin1String("/") || !folder.contains(QLatin1Char('/')))
        return false;
    const QStringList parts = folder.split(QLatin1Char('/'));
    QString level = parts.first();  // empty for an absolute path: the root
    for (qsizetype i = 1; i < parts.size(); ++i) {
        level += QLatin1Char('/') + parts.at(i);
        if (parts.at(i).isEmpty())
            continue;  // a doubled separator
        const QFileInfo info(level);
        if (info.isDir())
            continue;
        if (::mkdir(QFile::encodeName(level).constData(), 0777) != 0 && !(errno == EEXIST && QFileInfo(level).isDir()))
            throw AppError(75, QStringLiteral("MakeFolders"),
                           QStringLiteral("无法建立文件夹“%1”：%2").arg(native(level), storage::systemErrorText(errno)));
        if (markers) {
            QFile marker(level + QLatin1Char('/') + kFolderMarker);
            if (!marker.open(QIODevice::WriteOnly))
                throw AppError(75, QStringLiteral("MakePrjFolders"),
                               QStringLiteral("无法建立“%1”：%2").arg(native(marker.fileName()), marker.errorString()));
        }
    }
    return true;
}

}  // namespace

bool MakeFolders(const QString& path)
{
    return makeLevels(path, false);
}

bool MakePrjFolders(const QString& path)
{
    return makeLevels(path, true);
}

void DeleteFileOrFolder(int kind, const QString& path, QWidget* owner)
{
    Q_UNUSED(owner);
    if (kind == kFileKind) {
        const QFileInfo info(path);
        if (path.isEmpty() || !(info.isFile() || info.isSymLink()) || info.isDir())
            return;
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            ui::MsgBox(QStringLiteral("无法删除“%1”：%2").arg(native(path), storage::systemErrorText(errno)));
        return;
    }
    const QString folder = withoutTrailingSeparators(path);
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return;
    const QFileInfo info(folder);
    if (info.isSymLink())
        ::unlink(QFile::encodeName(folder).constData());  // the link goes, never what it points to
    else if (info.isDir())
        QDir(folder).removeRecursively();  // like the shell's delete: a failure is not reported
}

void RenameFileOrFolder(const QString& oldPath, const QString& newPath, QWidget* owner)
{
    Q_UNUSED(owner);
    const QString from = withoutOneTrailingSeparator(oldPath);
    const QString to = withoutOneTrailingSeparator(newPath);
    // Names differing only in case are different files here, so a change of case is a rename.
    if (from.isEmpty() || to.isEmpty() || from == to)
        return;
    const QFileInfo info(from);
    if (!info.exists() && !info.isSymLink())
        return;
    storage::moveFileOrFolder(from, to, nullptr);
}

void CopyFileOrFolder(int kind, const QString& source, const QString& target, QWidget* owner)
{
    Q_UNUSED(owner);
    QString error;
    if (kind == kFileKind) {
        if (!QFileInfo(source).isFile())
            return;
        try {
            if (!MakeFolders(QFileInfo(target).absolutePath()))
                return;
        } catch (const std::exception& e) {
            ui::Warning(errorDescription(e));
            return;
        }
        if (!storage::copyFile(source, target, true, &error))
            ui::Warning(error);
        return;
    }
    const QString from = withoutTrailingSeparators(source);
    const QString to = withoutTrailingSeparators(target);
    if (!QFileInfo(from).isDir() || to.isEmpty())
        return;
    int code = 0;
    if (!storage::copyTree(from, to, &error, &code))
        ui::MsgBox(QStringLiteral("%1\n(%2)").arg(error).arg(code));
}

void ResetTempFolder(QWidget* owner)
{
    Q_UNUSED(owner);
    // This run's scratch folder is emptied, not deleted: it stays locked as this run's.
    const QString folder = storage::MVempPath();
    if (!folder.isEmpty())
        storage::emptyFolder(folder);
}

void OpenInExplorer(const QString& folder)
{
    const QString path = withoutTrailingSeparators(folder);
    if (!path.isEmpty())
        sys::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace modMDI
