#include "editor/sheets/BakPro.h"

#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "storage/BackupStore.h"
#include "storage/FileOperations.h"
#include "storage/PrjWindowInfo.h"
#include "storage/ProjectSummaryKey.h"
#include "storage/SaveLog.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

constexpr long kFileAccessError = 75;
const QString kProcedure = QStringLiteral("BakPro");

QString forLog(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

UnitWorkSaver::UnitWorkSaver(UnitWorkPages& pages, QWidget* owner) : m_pages(pages), m_owner(owner) {}

QString UnitWorkSaver::keptPackPath(const PrjWindowInfo& slot)
{
    // Named as the save log is: unit works of one name in other single works or projects never
    // meet in one file.
    const QString log = storage::saveLogFilePath(slot.ProjectName(), slot.SingleWorksName(), slot.UnitName);
    return storage::BakPath() + QLatin1Char('/') + QFileInfo(log).completeBaseName() + slot.FileExt;
}

QString UnitWorkSaver::sourcePath(const PrjWindowInfo& slot)
{
    return slot.FilePath();
}

QString UnitWorkSaver::projectFolder(const PrjWindowInfo& slot)
{
    const QString folder = QDir::cleanPath(slot.FileFolder);
    if (slot.SingleWorksName().isEmpty())
        return folder;
    return QFileInfo(folder).absolutePath();
}

bool UnitWorkSaver::BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile)
{
    // A save already under way keeps its log: the refused one leaves everything as it is.
    if (m_inSave)
        return false;
    SaveLog.clear();

    BusyPointer busy;
    // Every box of a save lets events through: the save counts as running until its last box is
    // answered, so that no autosave tick or close starts meanwhile.
    const QScopedValueRollback<bool> running(m_inSave, true);
    bool completed = false;
    try {
        runSave(bSave, bDelSourFile, bReplaceSourZipFile, &completed);
    } catch (const std::exception& e) {
        storage::writeSaveLogFile(m_pages.slot().ProjectName(), m_pages.slot().SingleWorksName(),
                                  m_pages.slot().UnitName);
        busy.restore();
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, kProcedure);
        return false;
    }
    WriteErrRecord();
    return completed;
}

void UnitWorkSaver::runSave(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile, bool* completed)
{
    PrjWindowInfo& slot = m_pages.slot();
    if (bSave) {
        modMDI::DeleteFileOrFolder(modMDI::kFolderKind, slot.UndoFolder, m_owner);
        // A page that cannot be written is shown by SaveAllFile. Packing then would put the older
        // pages into the unit-work file as if they were the new ones, so the save ends here.
        if (!m_pages.SaveAllFile())
            return;
    }

    storage::appendSaveLog(QString());
    storage::appendSaveLog(QStringLiteral("备份路径: ") + forLog(storage::BakPath()));

    // The pack is written into a file of its own beside the unit-work file and takes the file's
    // place in one rename once it is whole (UnitWorkFile::pack): no other save, of this window or
    // of a unit work of the same name, ever writes or reads it, and the file the user saved is on
    // the disk before the backup is made of it. The sources are kept until the file holds them.
    const QString source = sourcePath(slot);
    const QString pack = bReplaceSourZipFile ? source : keptPackPath(slot);
    if (!modMDI::ZipOneFile({slot.WorkFolder, slot.InfoFilePath()}, pack, false, m_owner, m_pages.msFileTag))
        return;
    // A unit-work file kept in the backup folder under its own name was packed where it lies.
    const QString inBackupFolder = storage::BakPath() + QLatin1Char('/') + slot.UnitName + slot.FileExt;
    if (bReplaceSourZipFile && source.compare(inBackupFolder, Qt::CaseInsensitive) != 0) {
        storage::appendSaveLog(QString());
        storage::appendSaveLog(QStringLiteral("替换路径: ") + forLog(source));
    }

    if (slot.NeedSave == -1)
        storage::SaveBackData(pack, source, slot.UnitName, slot.ProjectName(), slot.SingleWorksName(),
                              static_cast<int>(editor::setting(editor::kSettingBackupsKept)));

    slot.NeedSave = 0;

    const QString marker = modMDI::kFolderMarker;
    if (!slot.SingleWorksName().isEmpty())
        editor::touchFolderMarker(slot.FileFolder + QLatin1Char('/') + marker);
    if (!slot.ProjectName().isEmpty())
        editor::touchFolderMarker(projectFolder(slot) + QLatin1Char('/') + marker);

    if (slot.NeedCollect == -1) {
        const QString project = projectFolder(slot);
        editor::SetProjectChange(project + QStringLiteral("/XMHZ.hz"), source, project);
    }
    // The working copy goes last: a step above that fails leaves the window able to save again.
    if (bDelSourFile) {
        modMDI::DeleteFileOrFolder(modMDI::kFolderKind, slot.WorkFolder, m_owner);
        modMDI::DeleteFileOrFolder(modMDI::kFileKind, slot.InfoFilePath(), m_owner);
    }
    *completed = true;
}

void UnitWorkSaver::WriteErrRecord()
{
    const PrjWindowInfo& slot = m_pages.slot();
    QString error;
    // The unit work is saved by now; a log that cannot be written is told, and the save stands.
    if (!storage::writeSaveLogFile(slot.ProjectName(), slot.SingleWorksName(), slot.UnitName, &error))
        ui::MsgBox(QStringLiteral("保存日志无法写入：") + error, ui::Buttons::Ok, ui::Icon::Warning, kProcedure);
}

namespace editor {

void touchFolderMarker(const QString& markerPath)
{
    if (!QFileInfo(markerPath).isFile())
        return;
    QFile marker(markerPath);
    if (!marker.open(QIODevice::ReadWrite)
        || !marker.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime))
        throw AppError(kFileAccessError, kProcedure,
                       QStringLiteral("无法更新文件“%1”。").arg(QDir::toNativeSeparators(markerPath)));
}

void SetProjectChange(const QString& summaryDatabase, const QString& unitWorkFile, const QString& projectFolder)
{
    if (!QFileInfo(summaryDatabase).isFile() || !QFileInfo(unitWorkFile).isFile())
        return;
    try {
        db::Connection summary;
        summary.open(summaryDatabase);
        summary.execute(QStringLiteral("UPDATE h_ProjectOrg SET IsChange = True WHERE OppPath = ?"),
                        {storage::ProjectSummaryKey(unitWorkFile, projectFolder)});
    } catch (const std::exception&) {
        // A summary database that cannot be updated is left as it is.
    }
}

}  // namespace editor
