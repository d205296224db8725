#include "storage/StorageFolders.h"

#include <QDir>

namespace storage {
namespace {

QString g_appPath;

// Empty until the program folder is recorded, so that nothing is ever made or deleted at the
// root of the file system by mistake.
QString under(const QString& name)
{
    if (g_appPath.isEmpty())
        return QString();
    return g_appPath + QLatin1Char('/') + name;
}

}  // namespace

void setProgramFolder(const QString& appPath)
{
    g_appPath = QDir::cleanPath(appPath);
}

QString AppPath() { return g_appPath; }
QString PrjPath() { return under(QStringLiteral("Prj")); }
QString UnZipPath() { return under(QStringLiteral("UnZip")); }
QString BakPath() { return under(QStringLiteral("备份")); }
QString MVempPath() { return under(QStringLiteral("MVemp")); }
QString SysDataPath() { return under(QStringLiteral("SysData")); }
QString ErrRecordPath() { return under(QStringLiteral("ErrRecord")); }
QString BackDataPath() { return under(QStringLiteral("备份/BackData.dat")); }
QString BackDataTemplatePath() { return under(QStringLiteral("SysData/BackData.mdb")); }

}  // namespace storage
