#include "storage/StorageFolders.h"

#include "foundation/TemporaryFiles.h"

#include <QDir>
#include <QFileInfo>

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

// This run's folder under one of the scratch roots, locked while the run lasts.
struct RunScratch {
    tempfiles::OwnerLock lock;
    QString path;

    QString in(const QString& root)
    {
        if (!path.isEmpty() && QFileInfo(path).isDir() && QFileInfo(path).absolutePath() == root)
            return path;
        drop();
        if (root.isEmpty() || !QDir().mkpath(root))
            return QString();
        path = tempfiles::createUniqueFolder(root + QStringLiteral("/run-"), &lock);
        return path;
    }
    void drop()
    {
        if (!path.isEmpty() && lock.held())
            QDir(path).removeRecursively();
        lock.release();
        path.clear();
    }
    ~RunScratch() { drop(); }
};

RunScratch& unzipScratch()
{
    static RunScratch s;
    return s;
}

RunScratch& tempScratch()
{
    static RunScratch s;
    return s;
}

}  // namespace

void setProgramFolder(const QString& appPath)
{
    const QString folder = QDir::cleanPath(appPath);
    if (folder != g_appPath) {
        unzipScratch().drop();
        tempScratch().drop();
    }
    g_appPath = folder;
}

QString AppPath() { return g_appPath; }
QString PrjPath() { return under(QStringLiteral("Prj")); }
QString UnZipRoot() { return under(QStringLiteral("UnZip")); }
QString MVempRoot() { return under(QStringLiteral("MVemp")); }
QString UnZipPath() { return unzipScratch().in(UnZipRoot()); }
QString MVempPath() { return tempScratch().in(MVempRoot()); }
QString BakPath() { return under(QStringLiteral("备份")); }
QString SysDataPath() { return under(QStringLiteral("SysData")); }
QString ErrRecordPath() { return under(QStringLiteral("ErrRecord")); }
QString BackDataPath() { return under(QStringLiteral("备份/BackData.dat")); }
QString BackDataTemplatePath() { return under(QStringLiteral("SysData/BackData.mdb")); }

}  // namespace storage
