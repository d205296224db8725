/*
 * Numbered help texts are located under the system folder and read whole; a file that cannot be
 * opened gives a null string.
 */
#include "editor/dialogs/TabHelp.h"

#include <QDir>
#include <QFile>

namespace editor {

QString HelpFilePath(const QString& sysFileFolder, long helpIndex)
{
    return QDir(sysFileFolder).filePath(QStringLiteral("Help/help-%1.txt").arg(helpIndex));
}

QString ReadHelpFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace editor
