#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

// Where other programs of the family and other vendors' programs keep their files, as their values
// under HKEY_LOCAL_MACHINE in the registry stand-in name them: the import dialogs' first folder and
// the install folders of the older editions.
namespace imports {

// The first key (sub-key, folder below the value's path) whose value `valueName` can be read
// decides: the value up to its first NUL, "\" read as "/", with the folder below appended, when
// that folder exists; else no folder. Without a folder the user's home folder is given.
QString startFolderFromRegistry(std::initializer_list<std::pair<QString, QString>> keys, const QString& valueName);

// The folder a value under HKEY_LOCAL_MACHINE names (up to its first NUL, "\" read as "/"), or an
// empty text when the value is missing or empty.
QString registeredFolder(const QString& subKey, const QString& valueName);
// Keeps a folder the user chose for a program that is not registered: written into that value of
// the registry stand-in, where registeredFolder finds it from now on.
bool keepRegisteredFolder(const QString& subKey, const QString& valueName, const QString& folder);

}  // namespace imports
