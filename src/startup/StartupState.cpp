#include "startup/StartupState.h"

#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/ReferenceData.h"
#include "startup/SettingsTable.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/system/Registry.h"
#include "platform/ui/MessageBox.h"
#include "storage/TemporaryCleanup.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace modStart {

AdoConnectionClass MainConn;
QString DatabasePassword;
qint16 UnitDisplayMode = 1;

QString ReadDatabasePassword()
{
    if (qEnvironmentVariableIsSet("MOFAN_DB_PASSWORD"))
        return qEnvironmentVariable("MOFAN_DB_PASSWORD");
    QString value;
    if (sys::registry::readString(kSettingsKey, QStringLiteral("DatabasePassword"), value))
        return value;
    return QString();
}

bool RegisterPrivateFont(const QString& sysFileFolder)
{
    // Where the original made the font the user's end-user-defined font for code page 936, the
    // program here adds it to its own fonts; the font matching then falls back to it for the
    // private-use characters that no other font draws.
    const QString path = sysFileFolder + QStringLiteral("/EUDC/EUDC.TTE");
    if (!QFileInfo(path).isFile())
        return false;
    return QFontDatabase::addApplicationFont(path) >= 0;
}

bool Prepare(const QString& appPath, const QString& referenceFolder)
{
    try {
        RecordAppFolders(appPath);
        if (IsFirstStart(AppFolders.AppPath) && !referenceFolder.isEmpty())
            FillProgramFolder(AppFolders.AppPath, referenceFolder);
        CreateAppFolders();
        RegisterPrivateFont(AppFolders.SysFile);

        DatabasePassword = ReadDatabasePassword();
        MainConn.OpenAccess(AppFolders.SysDataPath + QStringLiteral("/BillMain.mdb"), DatabasePassword);
        NormBaseInfo.Load(MainConn.Connection());
        NormBaseConnections.clear();
        SettingsTable.Load(MainConn.Connection());
        ApplyDisplayFormats();
        SetProjectFolders(SettingsTable.Text(6));
        // What saves and unpacks of a program that was killed left behind goes now.
        storage::removeAbandonedTemporariesAtStart({ProjectRoots.Bill, ProjectRoots.Norm});
        return true;
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        Shutdown();
        return false;
    }
}

void Shutdown()
{
    NormBaseConnections.clear();
    NormBaseInfo.clear();
    SettingsTable.clear();
    MainConn.Connection().close();
}

}  // namespace modStart
