#include "imports/StartFolders.h"

#include "foundation/StartHelpers.h"
#include "platform/system/Registry.h"

#include <QDir>
#include <QFileInfo>

namespace imports {

QString startFolderFromRegistry(std::initializer_list<std::pair<QString, QString>> keys, const QString& valueName)
{
    for (const auto& [subKey, below] : keys) {
        QString value;
        if (!sys::registry::readString(sys::registry::RootKey::LocalMachine, subKey, valueName, value))
            continue;
        const QString folder = QDir::cleanPath(modStart::TrimAtNul(value).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + below);
        // The key that could be read decides, even when its folder is gone.
        return QFileInfo(folder).isDir() ? folder : QDir::homePath();
    }
    return QDir::homePath();
}

}  // namespace imports
