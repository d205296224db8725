#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

// Where the import dialogs' file choice starts: the folder a takeoff program keeps its files in,
// as its value under HKEY_LOCAL_MACHINE in the registry stand-in names it.
namespace imports {

// The first key (sub-key, folder below the value's path) whose value `valueName` can be read
// decides: the value up to its first NUL, "\" read as "/", with the folder below appended, when
// that folder exists; else no folder. Without a folder the user's home folder is given.
QString startFolderFromRegistry(std::initializer_list<std::pair<QString, QString>> keys, const QString& valueName);

}  // namespace imports
