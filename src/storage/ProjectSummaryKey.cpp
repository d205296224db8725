/*
 * Cleans both paths before relating them, so "a/./b" and "a/b" give the same key for one file.
 */
#include "storage/ProjectSummaryKey.h"

#include <QDir>

namespace storage {

QString ProjectSummaryKey(const QString& unitWorkFile, const QString& projectFolder)
{
    QString relative = QDir(QDir::cleanPath(projectFolder)).relativeFilePath(QDir::cleanPath(unitWorkFile));
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("\\\\") + relative;
}

}  // namespace storage
