#include "imports/StartFolders.h"

#include "foundation/StartHelpers.h"
#include "platform/system/Registry.h"

#include <QDir>
#include <QFileInfo>

namespace imports {

namespace {

QString folderOfValue(const QString& value)
{
    QString text = modStart::TrimAtNul(value).trimmed();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.isEmpty() ? QString() : QDir::cleanPath(text);
}

}  // namespace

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

QString registeredFolder(const QString& subKey, const QString& valueName)
{
    QString value;
    if (!sys::registry::readString(sys::registry::RootKey::LocalMachine, subKey, valueName, value))
        return QString();
    return folderOfValue(value);
}

bool keepRegisteredFolder(const QString& subKey, const QString& valueName, const QString& folder)
{
    return sys::registry::writeString(sys::registry::RootKey::LocalMachine, subKey, valueName, QDir::cleanPath(folder));
}

}  // namespace imports
