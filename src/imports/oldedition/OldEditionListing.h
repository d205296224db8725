#pragma once
#include <QString>
#include <QStringList>

#include <vector>

#include "imports/oldedition/OldEditionCodes.h"

// What the conversion dialog lists of an older edition: its install folder, the data folder of a
// norm class, the projects there and the single works and unit works of a 2004 project. The old
// editions ran where names are told apart without regard to letter case, so folders and files are
// found, and extensions matched, in any case; every listing is sorted by name in that manner.
namespace imports::oldedition {

// The install folder that the registry stand-in tells for the edition (HKEY_LOCAL_MACHINE, its
// key, value "SystemPath"), or an empty text when it tells none.
QString installFolder(Edition edition);
// Keeps a folder the user chose for an edition that is not registered, so that it is found there
// from now on.
bool keepInstallFolder(Edition edition, const QString& folder);

// The path of `name` inside `folder` in the spelling that exists on disk (the name itself when
// nothing there matches it without regard to case).
QString pathIgnoringCase(const QString& folder, const QString& name);
// The data folder below an install folder: "<install>/<folder>" in the spelling on disk; empty
// when the install folder is empty (nothing is ever looked for at the file system's root).
QString dataPathOf(const QString& install, const QString& folder);

// A project of the list: its code (column 1), its name (column 2) and the base path the reader is
// given (2000 and 2003: the unit work's folder beside the .lib file; 2004: the project folder).
struct ProjectEntry {
    QString code;
    QString name;
    QString base;
};

// 2000 and 2003: the files "<letter><code>.lib" of the data folder (a name of 5 characters or
// fewer is passed over), each named by its first record. 2004: the files "<code>.XM" (4
// characters or fewer passed over). Nothing for an empty data folder.
std::vector<ProjectEntry> listProjects(Edition edition, const QString& dataPath, const QString& letter);

// A single works of a 2004 project: the name of its .DX file and the unit works of the folder of
// that name (the names of its .DW files).
struct SingleWorksEntry {
    QString name;
    QStringList unitWorks;
};
std::vector<SingleWorksEntry> projectTree(const QString& projectFolder);

}  // namespace imports::oldedition
