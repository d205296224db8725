/*
 * Finds a folder that holds the reference set and copies it into the program folder without
 * overwriting files already there. A SysData folder in the program folder is the one mark that the
 * filling has finished, so everything else is copied first and SysData comes into place by a
 * rename at the end. A copy that fails throws at once and leaves what was copied so far, which the
 * next run keeps and continues from.
 */
#include "startup/ReferenceData.h"

#include "foundation/AppError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace modStart {
namespace {

const QString kSysData = QStringLiteral("SysData");
const QString kPartial = QStringLiteral("SysData.partial");

bool holdsReferenceSet(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/SysData/BillMain.mdb")).isFile();
}

[[noreturn]] void copyFailed(const QString& path)
{
    throw AppError(75, QStringLiteral("modStart"),
                   QStringLiteral("无法复制基础数据文件“%1”。").arg(QDir::toNativeSeparators(path)));
}

void copyFile(const QString& source, const QString& target)
{
    // QFile::copy refuses to overwrite, so without this check a file kept from an earlier run
    // would be reported as a failed copy.
    if (QFileInfo::exists(target))
        return;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
        copyFailed(target);
    // Installed reference files may be read-only; the program's copies are its own to change.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

// Copies every file of the tree that the target lacks. Symbolic links are not followed.
void copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        copyFailed(target);
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir base(source);
    while (it.hasNext()) {
        const QString path = it.next();
        // With source /r/SysFile and target /p/SysFile, the file /r/SysFile/EUDC/EUDC.TTE goes to
        // /p/SysFile/EUDC/EUDC.TTE.
        const QString to = target + QLatin1Char('/') + base.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(to))
                copyFailed(to);
        } else {
            copyFile(path, to);
        }
    }
}

}  // namespace

QString FindReferenceData(const QString& executableFolder)
{
    const QString fromEnvironment = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    // A variable that is set decides alone: when its folder lacks the set, the result is empty and
    // the installed places are not tried.
    if (!fromEnvironment.isEmpty())
        return holdsReferenceSet(fromEnvironment) ? QDir::cleanPath(fromEnvironment) : QString();
    for (const QString& relative : {QStringLiteral("refdata"), QStringLiteral("../share/mofan/refdata"),
                                    QStringLiteral("../share/mofan")}) {
        const QString folder = QDir::cleanPath(executableFolder + QLatin1Char('/') + relative);
        if (holdsReferenceSet(folder))
            return folder;
    }
    return QString();
}

bool IsFirstStart(const QString& appPath)
{
    return !QFileInfo(appPath + QLatin1Char('/') + kSysData).isDir();
}

// The caller must keep out an empty referenceFolder, as Prepare does, because QDir takes an empty
// path for the current folder.
void FillProgramFolder(const QString& appPath, const QString& referenceFolder)
{
    const QDir source(referenceFolder);
    // Everything but SysData first: the templates of the root, SysFile, UserData.
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Links are skipped here as well, since the filter in copyTree covers only what lies below
        // its source folder.
        if (entry.fileName() == kSysData || entry.isSymLink())
            continue;
        const QString target = appPath + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(entry.absoluteFilePath(), target);
        else
            copyFile(entry.absoluteFilePath(), target);
    }
    const QString sysData = appPath + QLatin1Char('/') + kSysData;
    if (QFileInfo(sysData).isDir() || !QFileInfo(source.filePath(kSysData)).isDir())
        return;
    const QString partial = appPath + QLatin1Char('/') + kPartial;
    // A leftover partial folder may hold a file that was cut off half way, and copyFile would keep
    // it as it is, so the copy starts from nothing.
    QDir(partial).removeRecursively();
    copyTree(source.filePath(kSysData), partial);
    if (!QDir().rename(partial, sysData))
        copyFailed(sysData);
}

}  // namespace modStart
