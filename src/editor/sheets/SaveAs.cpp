#include "editor/sheets/SaveAs.h"

#include "editor/sheets/BakPro.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/FileOperations.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr long kDeviceNotReady = 52;
constexpr long kFileAccessError = 75;
const QString kDialogTitle = QStringLiteral("另存为...");
const QString kDeviceNotReadyText = QStringLiteral("磁盘未准备好，请检查软驱后再试！");
const QString kUnknownErrorText = QStringLiteral("未知错误！");
constexpr int kExtensionLength = 5;  // ".ZQWJ", ".ZDWJ"

// The error pattern the file-dialog commands of the editor share.
void reportFileCommandError(const std::exception& e, const QString& caption)
{
    const auto* app = dynamic_cast<const AppError*>(&e);
    if (app && app->number() == kDeviceNotReady)
        ui::Warning(kDeviceNotReadyText, caption);
    else
        ui::MsgBox(kUnknownErrorText);
}

void move(const QString& from, const QString& to)
{
    if (from == to)
        return;
    QString error;
    if (!storage::moveFileOrFolder(from, to, &error))
        throw AppError(kFileAccessError, QStringLiteral("SaveAs"), error);
}

void copy(const QString& from, const QString& to)
{
    QString error;
    if (!storage::copyFile(from, to, false, &error))
        throw AppError(kFileAccessError, QStringLiteral("SaveQDMB"), error);
}

void savePage(const grid::GridModel& grid, const QString& path)
{
    const grid::FileResult result = grid::GridFile::save(grid, path);
    if (!result)
        throw AppError(kFileAccessError, QStringLiteral("SaveQDMB"), result.error);
}

QStringList conversionFiles(const QString& folder)
{
    return QDir(folder).entryList({QLatin1Char('*') + UnitWorkFiles::ConversionSuffix}, QDir::Files | QDir::Hidden,
                                  QDir::Name);
}

// The information grid with the unit-work name rows set to a name, as a load of the unit work
// from a file of that name shows it.
void nameInfoGrid(grid::GridModel& info, const QString& name)
{
    if (info.rows() > InfoRows::UnitWorkTitle && info.cols() > InfoColumns::Value) {
        info.setText(InfoRows::UnitNameAgain, InfoColumns::Value, name);
        info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, name);
    }
}

const QString kSameNameOpenText = QStringLiteral("已打开同名工程，不能另存为此名称，请检查！");
const QString kOtherModeText = QStringLiteral("%1的工程不能另存为%2文件(*%3)，请检查！");

QString modeName(qint32 pricingMode)
{
    return pricingMode == kNormPricing ? QStringLiteral("定额计价") : QStringLiteral("清单计价");
}

bool saveAs(UnitWorkSaver& saver, UnitWorkPages& pages, QWidget* owner)
{
    PrjWindowInfo& slot = pages.slot();
    saver.BakPro(true, false, true);

    const QString ext = slot.FileExt;
    QString start = slot.FileFolder;
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    start += slot.UnitName + ext;
    const QString filter = QStringLiteral("套价文件(*%1)|*%1").arg(ext);
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // the question below is the one asked
    QString chosen = ui::getSaveFileName(kDialogTitle, start, filter, options);
    if (chosen.isEmpty())
        return false;
    if (chosen.right(kExtensionLength).compare(ext, Qt::CaseInsensitive) != 0) {
        // A name typed without the extension gets the unit work's own; the other mode's
        // extension would make a file of the wrong kind and is refused.
        const qint32 otherMode = slot.PricingMode == kNormPricing ? kBillPricing : kNormPricing;
        if (pricingModeOfFile(chosen) == otherMode) {
            ui::MsgBox(kOtherModeText.arg(modeName(slot.PricingMode), modeName(otherMode), containerExtension(otherMode)),
                       ui::Buttons::Ok, ui::Icon::Warning);
            return false;
        }
        chosen += ext;
    }

    const QString newName = QFileInfo(chosen).fileName().chopped(kExtensionLength);
    if (newName.isEmpty())
        return false;
    // The file takes the unit work's own spelling of the extension, the one its later saves use.
    const QFileInfo target(QFileInfo(chosen).absolutePath() + QLatin1Char('/') + newName + ext);
    // Two windows on one file would overwrite each other's saves: refused as opening a file
    // already open is. Another folder's unit work of the same name is no hindrance.
    for (int other = 1; other <= PrjWindows.count(); ++other) {
        const PrjWindowInfo& record = PrjWindows[other];
        if (&record != &slot && record.inUse()
            && record.FilePath().compare(QDir::cleanPath(target.absoluteFilePath()), Qt::CaseInsensitive) == 0) {
            ui::MsgBox(kSameNameOpenText, ui::Buttons::Ok, ui::Icon::Warning);
            return false;
        }
    }
    if (target.exists()
        && ui::MsgBox(QStringLiteral("工程文件已存在,是否覆盖?"), ui::Buttons::YesNo, ui::Icon::None)
               != ui::Answer::Yes)
        return false;

    const QString oldWork = slot.WorkFolder;
    const QString oldInfo = slot.InfoFilePath();
    if (!QFileInfo(oldWork).isDir() || !QFileInfo(oldInfo).isFile())
        return false;

    BusyPointer busy;
    const QString newWork = slot.SlotFolder + QLatin1Char('/') + newName;
    const QString newInfo = newWork + slot.InfoExt;
    grid::GridModel info = pages.vsfEdit(EditorGrid::Info);
    nameInfoGrid(info, newName);

    move(oldInfo, newInfo);
    try {
        move(oldWork, newWork);
    } catch (...) {
        move(newInfo, oldInfo);
        throw;
    }
    if (!modMDI::ZipOneFile({newWork, newInfo}, target.absoluteFilePath(), false, owner, UnitWorkTag(info))) {
        // Shown by the packing step; the unit work stays where it was.
        move(newWork, oldWork);
        move(newInfo, oldInfo);
        return false;
    }

    slot.FileFolder = target.absolutePath();
    slot.UnitName = newName;
    slot.WorkFolder = newWork;
    slot.UndoFolder = newWork + QLatin1Char('/') + UnitWorkFiles::Undo;
    slot.InfoText[InfoRows::UnitNameAgain] = newName;
    slot.InfoText[InfoRows::UnitWorkTitle] = newName;
    nameInfoGrid(pages.vsfEdit(EditorGrid::Info), newName);
    pages.msFileTag = UnitWorkTag(pages.vsfEdit(EditorGrid::Info));
    return true;
}

}  // namespace

namespace editor {

bool SaveAs(UnitWorkSaver& saver, UnitWorkPages& pages, QWidget* owner)
{
    try {
        return saveAs(saver, pages, owner);
    } catch (const std::exception& e) {
        reportFileCommandError(e, ui::kProductTitle);
        return false;
    }
}

QString BillTemplateRoot()
{
    return storage::AppPath() + QStringLiteral("/清单组价模板");
}

void KillMBFile(const QString& folder)
{
    QStringList names{kTemplateSheetFile, kTemplateMeasuresFile, UnitWorkFiles::Tempcj};
    names += conversionFiles(folder);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            throw AppError(kFileAccessError, QStringLiteral("KillMBFile"),
                           QStringLiteral("无法删除文件“%1”。").arg(QDir::toNativeSeparators(path)));
    }
}

bool SaveQDMB(UnitWorkPages& pages)
{
    try {
        const PrjWindowInfo& slot = pages.slot();
        const QString root = BillTemplateRoot();
        if (!QDir().mkpath(root))
            throw AppError(kFileAccessError, QStringLiteral("SaveQDMB"), QDir::toNativeSeparators(root));

        const QString name = slot.InfoText[InfoRows::ProjectName] + slot.InfoText[InfoRows::SingleWorksName]
                             + slot.InfoText[InfoRows::UnitWorkTitle];
        ui::SaveOptions options;
        options.confirmOverwrite = true;
        const QString chosen = ui::getSaveFileName(kDialogTitle, root + QLatin1Char('/') + name, QString(), options);
        if (chosen.isEmpty())
            return false;  // cancelled
        const QFileInfo target(chosen);
        if (target.fileName().isEmpty()) {
            ui::Warning(QStringLiteral("文件名不能为空！"), ui::kShortTitle);
            return false;
        }

        const QString work = slot.WorkFolder + QLatin1Char('/');
        savePage(pages.vsfEdit(EditorGrid::SubItems), work + UnitWorkFiles::FB);
        savePage(pages.vsfEdit(EditorGrid::Measures), work + UnitWorkFiles::CS);

        const QString folder = target.absoluteFilePath();
        if (QFileInfo(folder).isDir())
            KillMBFile(folder);
        else if (!QDir().mkpath(folder))
            throw AppError(kFileAccessError, QStringLiteral("SaveQDMB"), QDir::toNativeSeparators(folder));

        const QString into = folder + QLatin1Char('/');
        copy(work + UnitWorkFiles::FB, into + kTemplateSheetFile);
        copy(work + UnitWorkFiles::CS, into + kTemplateMeasuresFile);
        if (QFileInfo(work + UnitWorkFiles::Tempcj).isFile())
            copy(work + UnitWorkFiles::Tempcj, into + UnitWorkFiles::Tempcj);
        for (const QString& hs : conversionFiles(slot.WorkFolder))
            copy(work + hs, into + hs);
        return true;
    } catch (const std::exception& e) {
        reportFileCommandError(e, ui::kShortTitle);
        return false;
    }
}

}  // namespace editor
