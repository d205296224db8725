/*
 * Finds what an older edition left on disk and turns it into lists to choose from. The listings
 * get their file names from filesOf, cut the extension off by its length, and pass paths through
 * pathIgnoringCase so that later reads use the spelling on disk. A project's display name comes
 * out of the first record of its own file. No state is kept here between calls.
 */
#include "imports/oldedition/OldEditionListing.h"

#include "foundation/modFuction.h"
#include "imports/StartFolders.h"
#include "imports/oldedition/OldEditionRecords.h"
#include "storage/UnitWorkNames.h"

#include <QDir>
#include <QFileInfo>

namespace imports::oldedition {

QString installFolder(Edition edition)
{
    return registeredFolder(editionInfo(edition).registryKey, kSystemPathValue);
}

bool keepInstallFolder(Edition edition, const QString& folder)
{
    return keepRegisteredFolder(editionInfo(edition).registryKey, kSystemPathValue, folder);
}

QString pathIgnoringCase(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + UnitWorkNames::ExistingSpelling(folder, name);
}

QString dataPathOf(const QString& install, const QString& folder)
{
    return install.isEmpty() ? QString() : pathIgnoringCase(install, folder);
}

namespace {

// The names of the files of a folder that match a pattern, in any letter case, sorted.
QStringList filesOf(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    QStringList names = modFuction::ListFiles(folder + QLatin1Char('/') + pattern);
    // ListFiles signals success by an empty first entry, with the names after it; a first entry
    // with text is no file name.
    if (names.isEmpty() || !names.front().isEmpty())
        return {};  // "Wrong": nothing matches
    names.removeFirst();
    return names;
}

}  // namespace

std::vector<ProjectEntry> listProjects(Edition edition, const QString& dataPath, const QString& letter)
{
    std::vector<ProjectEntry> list;
    if (edition == Edition::MVPX04) {
        for (const QString& file : filesOf(dataPath, QStringLiteral("*.XM"))) {
            if (file.size() <= 4)
                continue;
            const QString code = file.left(file.size() - 3);
            list.push_back({code, xmProjectName(dataPath + QLatin1Char('/') + file), pathIgnoringCase(dataPath, code)});
        }
        return list;
    }
    if (letter.isEmpty())
        return list;
    for (const QString& file : filesOf(dataPath, letter + QStringLiteral("*.lib"))) {
        // The shortest name taken has six characters: "A1.lib" gives the stem "A1" and the code
        // "1", while "A.lib" would leave an empty code.
        if (file.size() <= 5)
            continue;
        const QString stem = file.left(file.size() - 4);
        list.push_back({stem.mid(1), libProjectName(dataPath + QLatin1Char('/') + file), pathIgnoringCase(dataPath, stem)});
    }
    return list;
}

std::vector<SingleWorksEntry> projectTree(const QString& projectFolder)
{
    std::vector<SingleWorksEntry> tree;
    for (const QString& file : filesOf(projectFolder, QStringLiteral("*.DX"))) {
        SingleWorksEntry entry;
        entry.name = file.left(file.size() - 3);
        if (entry.name.isEmpty())
            continue;
        const QString folder = pathIgnoringCase(projectFolder, entry.name);
        // A .DX file without a folder of its name still gives an entry, with no unit works.
        if (QFileInfo(folder).isDir())
            for (const QString& unit : filesOf(folder, QStringLiteral("*.DW")))
                if (unit.size() > 3)
                    entry.unitWorks << unit.left(unit.size() - 3);
        tree.push_back(std::move(entry));
    }
    return tree;
}

}  // namespace imports::oldedition
