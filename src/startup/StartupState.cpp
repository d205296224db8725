#include "startup/StartupState.h"

#include "startup/AppFolders.h"
#include "startup/NormBase.h"
#include "startup/ReferenceData.h"
#include "startup/SettingsTable.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/ScratchRoot.h"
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

void SetPasswordWhereMissing(const QString& databasePath, const QString& password)
{
    if (password.isEmpty() || !QFileInfo(databasePath).isFile())
        return;
    db::Connection connection;
    try {
        connection.open(databasePath);
    } catch (const db::Error&) {
        // It has a password already (or is no database): the program's own open says which.
        return;
    }
    connection.setPassword(password);
}

void ProtectProgramDatabases(const QString& password)
{
    if (password.isEmpty())
        return;
    QStringList names;
    for (int position = 1; position <= NormBaseInfo.count(); ++position) {
        const QString name = NormBaseInfo[position].DbName;
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    for (const QString& name : std::as_const(names))
        SetPasswordWhereMissing(AppFolders.SysDataPath + QLatin1Char('/') + name, password);
    SetPasswordWhereMissing(AppFolders.UserDataPath + QStringLiteral("/GCCJ.mdb"), password);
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
        // The shipped databases come without a password: a password given in the settings is
        // set on them the first time it meets them.
        const QString mainDatabase = AppFolders.SysDataPath + QStringLiteral("/BillMain.mdb");
        SetPasswordWhereMissing(mainDatabase, DatabasePassword);
        MainConn.OpenAccess(mainDatabase, DatabasePassword);
        NormBaseInfo.Load(MainConn.Connection());
        ProtectProgramDatabases(DatabasePassword);
        NormBaseConnections.clear();
        SettingsTable.Load(MainConn.Connection());
        ApplyDisplayFormats();
        SetProjectFolders(SettingsTable.Text(6));
        // The run's own folder in the system's temporary folder: every scratch folder and working
        // database of this run lies in it, and goes with it when a killed run left it.
        if (tempfiles::startRunFolder())
            db::setScratchRoot(tempfiles::runFolder());
        return true;
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        Shutdown();
        return false;
    }
}

void RemoveAbandonedTemporaries()
{
    storage::removeAbandonedTemporariesAtStart({ProjectRoots.Bill, ProjectRoots.Norm});
}

void Shutdown()
{
    NormBaseConnections.clear();
    NormBaseInfo.clear();
    SettingsTable.clear();
    MainConn.Connection().close();
}

}  // namespace modStart
