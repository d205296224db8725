/*
 * Holds the program's folder paths in three globals and creates the folders that must exist.
 * RecordAppFolders has to run first, because CreateAppFolders and SetProjectFolders build on the
 * paths it stores in AppFolders. SetProjectFolders then replaces the default project roots and
 * indexes according to the setting. A folder that cannot be made ends either of the two creating
 * calls with AppError.
 */
#include "startup/AppFolders.h"

#include "foundation/AppError.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>

namespace modStart {

AppFolderSet AppFolders;
PricingModePaths ProjectRoots;
PricingModePaths ProjectIndex;

namespace {

const QString kBillFolder = QStringLiteral("清单文件");
const QString kNormFolder = QStringLiteral("定额文件");

// mkpath also makes missing parents and succeeds when the folder already exists, so repeated calls
// do no harm.
void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw AppError(75, QStringLiteral("modStart"),
                       QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(path)));
}

}  // namespace

void RecordAppFolders(const QString& appPath)
{
    // A relative path is resolved against the current directory at this moment, so later directory
    // changes do not matter. cleanPath drops a trailing separator, which lets under() add its own:
    // "C:/App/" becomes "C:/App", and Prj becomes "C:/App/Prj".
    const QString app = QDir::cleanPath(QFileInfo(appPath).absoluteFilePath());
    const auto under = [&app](const QString& name) { return app + QLatin1Char('/') + name; };
    AppFolderSet f;
    f.AppPath = app;
    f.SysDataPath = under(QStringLiteral("SysData"));
    f.UserDataPath = under(QStringLiteral("UserData"));
    f.SysFile = under(QStringLiteral("SysFile"));
    f.PrjPath = under(QStringLiteral("Prj"));
    f.MVempPath = under(QStringLiteral("MVemp"));
    f.BakPath = under(QStringLiteral("备份"));
    f.BakPath1 = under(QStringLiteral("备份1"));
    f.BakPath2 = under(QStringLiteral("备份2"));
    f.BakPath3 = under(QStringLiteral("备份3"));
    f.UnZip = under(QStringLiteral("UnZip"));
    f.Word = under(QStringLiteral("Word"));
    f.Excel = under(QStringLiteral("Excel"));
    f.ErrRecord = under(QStringLiteral("ErrRecord"));
    f.UserFee = under(QStringLiteral("用户费用"));
    f.BillFiles = under(kBillFolder);
    f.NormFiles = under(kNormFolder);
    AppFolders = f;
    storage::setProgramFolder(app);

    // Until the settings are read, the default case.
    ProjectRoots = {f.BillFiles, f.NormFiles};
    ProjectIndex = {f.SysDataPath + QStringLiteral("/QDOpen.Buff"), f.SysDataPath + QStringLiteral("/DEOpen.Buff")};
}

void CreateAppFolders()
{
    // Folders are made in this order and the first failure stops the loop, leaving the later ones
    // unmade.
    for (const QString* path : {&AppFolders.PrjPath, &AppFolders.BillFiles, &AppFolders.NormFiles,
                                &AppFolders.BakPath, &AppFolders.Word, &AppFolders.Excel})
        makeFolder(*path);
}

void SetProjectFolders(const QString& dataFolderSetting)
{
    // A setting of nothing but spaces counts as no data folder.
    const QString named = dataFolderSetting.trimmed();
    // A data folder that is named but missing (a removed drive, a folder deleted since) is
    // treated as not named at all: the index must stay with the roots it describes.
    if (!named.isEmpty() && QFileInfo(named).isDir()) {
        const QString data = QDir::cleanPath(QFileInfo(named).absoluteFilePath());
        ProjectRoots = {data + QLatin1Char('/') + kBillFolder, data + QLatin1Char('/') + kNormFolder};
        // Built from the roots assigned just above, so the order matters: "D:/Data" gives the bill
        // root "D:/Data/清单文件" and the index "D:/Data/清单文件/QDProIndex".
        ProjectIndex = {ProjectRoots.Bill + QStringLiteral("/QDProIndex"),
                        ProjectRoots.Norm + QStringLiteral("/DEProIndex")};
    } else {
        ProjectRoots = {AppFolders.BillFiles, AppFolders.NormFiles};
        ProjectIndex = {AppFolders.SysDataPath + QStringLiteral("/QDOpen.Buff"),
                        AppFolders.SysDataPath + QStringLiteral("/DEOpen.Buff")};
    }
    // CreateAppFolders covers the default roots only; roots under a named data folder are created
    // here.
    makeFolder(ProjectRoots.Bill);
    makeFolder(ProjectRoots.Norm);
}

}  // namespace modStart
