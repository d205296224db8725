/*
 * Takes the first source that gives a non-empty folder, in the order command line, environment,
 * home directory, and makes it absolute.
 */
#include "app/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

QString resolveProgramFolder(const QStringList& arguments)
{
    QString folder;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A closing "--home" without a value is ignored.
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) {
            folder = arguments.at(i + 1);
            break;
        }
        if (a.startsWith(QLatin1String("--home="))) {
            // Drops the seven characters of "--home=", so "--home=/data" gives "/data".
            folder = a.mid(7);
            break;
        }
    }
    if (folder.isEmpty())
        folder = qEnvironmentVariable("MOFAN_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/mofan");
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace app
