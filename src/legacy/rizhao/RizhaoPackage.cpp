/*
 * Packs the databases of a folder into one package file and unpacks such a file again, leaving the
 * format itself to the bideval functions.
 */
#include "legacy/rizhao/RizhaoPackage.h"

#include <QDir>

namespace legacyrz {

bool MakeQdzFile(const QString& folder, const QString& packagePath, int jjKind, QString* error, const QString& company)
{
    const QDir dir(folder);
    QStringList members;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        members << f.absoluteFilePath();
    if (members.isEmpty()) {
        if (error)
            *error = QStringLiteral("文件夹“%1”中没有可打包的数据库。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Only an empty folder is caught here; other refusals come from writeQdz through the same
    // error pointer.
    return bideval::writeQdz(packagePath, members, bideval::qdzLayout0005(jjKind, company), error);
}

bool OpenQdzFile(const QString& path, const QString& folder, QStringList* databases, QString* error)
{
    return bideval::openQdzFile(path, folder, bideval::qdzLayout0005(2), databases, error);
}

}  // namespace legacyrz
