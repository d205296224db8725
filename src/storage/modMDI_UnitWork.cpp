#include "storage/modMDI.h"

#include "foundation/AppError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/frmProcess.h"
#include "storage/FileOperations.h"
#include "storage/PrjWindowInfo.h"
#include "storage/SaveLog.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/frmBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace modMDI {
namespace {

using UnitWorkFile::Result;
using UnitWorkFile::Status;

QString forLog(QString path)
{
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return QDir::toNativeSeparators(path);
}

// Moves what an unpacked container holds (its one folder and the information file beside it)
// into the target under the file's name. NotFound when the container held no unit-work folder.
Result moveIntoTarget(const QString& unpacked, const QString& target, const QString& name, const QString& infoExt)
{
    const QFileInfoList folders = QDir(unpacked).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    if (folders.size() != 1)
        return {Status::NotFound, QString()};
    const QString folderName = folders.first().fileName();
    QString info;
    const QFileInfoList files = QDir(unpacked).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : files) {
        if (!f.fileName().endsWith(QLatin1String(".MVQ"), Qt::CaseInsensitive)
            && !f.fileName().endsWith(QLatin1String(".MVD"), Qt::CaseInsensitive))
            continue;
        if (info.isEmpty() || f.completeBaseName() == folderName)
            info = f.absoluteFilePath();
    }

    if (!QDir().mkpath(target))
        return {Status::Failed, QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(target))};
    QString error;
    const QString folderTarget = target + QLatin1Char('/') + name;
    if (!storage::moveFileOrFolder(folders.first().absoluteFilePath(), folderTarget, &error))
        return {Status::Failed, error};
    if (!info.isEmpty() && !storage::moveFileOrFolder(info, folderTarget + infoExt, &error))
        return {Status::Failed, error};
    return {};
}

// Unpacks the file through a folder of its own in UnZip into the target; that folder goes
// afterwards either way. Only its own: an unpack that another one's box let run meanwhile keeps
// its folder.
Result unpackInto(const QString& file, const QString& target, const QStringList& pages)
{
    const QString unzip = storage::UnZipPath();
    if (unzip.isEmpty() || !QDir().mkpath(unzip))
        return {Status::Failed, QStringLiteral("无法建立解压文件夹。")};
    const QString name = QFileInfo(file).fileName().chopped(5);
    const QString infoExt = infoExtension(pricingModeOfFile(file));
    const QString scratch = unzip + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Result r = UnitWorkFile::unpack(file, scratch, pages);
    if (r.ok())
        r = moveIntoTarget(scratch, target, name, infoExt);
    QDir(scratch).removeRecursively();
    return r;
}

}  // namespace

bool ZipOneFile(const QStringList& sources, const QString& target, bool deleteSources, QWidget* owner,
                const QString& tag)
{
    storage::appendSaveLog(QString());
    storage::appendSaveLog(QStringLiteral("modMDI_ZipOneFile"));
    try {
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            MakePrjFolders(folder);
            storage::appendSaveLog(forLog(folder) + QStringLiteral("创建成功"));
        }
        for (qsizetype i = 0; i < sources.size(); ++i)
            storage::appendSaveLog(QStringLiteral("原路径%1: ").arg(i + 1) + forLog(sources.at(i)));
        storage::appendSaveLog(QStringLiteral("目标路径: ") + forLog(target));

        for (const QString& source : sources) {
            const QFileInfo info(source);
            if (!info.isFile() && !info.isDir()) {
                storage::appendSaveLog(QStringLiteral("找不到“%1”。").arg(forLog(source)));
                return false;
            }
        }
        const Result r = UnitWorkFile::pack(sources, target, tag);
        if (!r.ok()) {
            storage::appendSaveLog(r.message);
            ui::MsgBox(r.message, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ZipOneFile"));
            return false;
        }
        // The sources go only once the container holds them.
        if (deleteSources)
            for (const QString& source : sources)
                DeleteFileOrFolder(QFileInfo(source).isDir() ? kFolderKind : kFileKind, source, owner);
        return true;
    } catch (const std::exception& e) {
        storage::appendSaveLog(errorDescription(e));
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("ZipOneFile"));
        return false;
    }
}

Result UnpackPrjFile(const QString& filePath, const QString& targetFolder, QWidget* owner, const QStringList& pages)
{
    if (!QFileInfo(filePath).isFile() || pricingModeOfFile(filePath) == 0)
        return {Status::NotFound, QString()};
    try {
        Result r = unpackInto(filePath, targetFolder, pages);
        // A file that is fine but could not be written out (no room, no right to write, a size
        // limit) goes back to the caller: a backup would not help.
        if (r.ok() || r.status == Status::NotFound || r.status == Status::Failed)
            return r;
        ui::frmProcess::instance().SetTip(QString());
        // Declined or not restored: damaged, and nothing more to tell.
        if (ui::MsgBox(kRestoreQuestion, ui::Buttons::OkCancel, ui::Icon::Critical, kRestoreCaption) != ui::Answer::Ok
            || !frmBackup::RestoreFile(filePath, owner))
            return {Status::Damaged, QString()};
        return unpackInto(filePath, targetFolder, pages);
    } catch (const std::exception& e) {
        return {Status::Failed, errorDescription(e)};
    }
}

bool OpenPrjFile(const QString& filePath, const QString& targetFolder, QWidget* owner)
{
    const Result r = UnpackPrjFile(filePath, targetFolder, owner);
    if (!r.ok() && r.status != Status::NotFound && !r.message.isEmpty())
        ui::Warning(r.message);
    return r.ok();
}

}  // namespace modMDI
