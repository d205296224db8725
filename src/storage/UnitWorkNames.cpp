#include "storage/UnitWorkNames.h"

#include <QDir>
#include <QFileInfo>

namespace UnitWorkNames {

QString CheckName(const QString& item, const QString& name, const QString& suffix)
{
    if (name.isEmpty())
        return {};
    bool bad = name == QLatin1String(".") || name.contains(QLatin1String(".."))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    for (const QChar c : name)
        bad = bad || c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (bad)
        return kBadCharacters.arg(item, name);
    if ((name + suffix).toUtf8().size() > kMaxNameBytes)
        return kTooLong.arg(item, name);
    return {};
}

QString JoinUnderRoot(const QString& root, const QStringList& levels)
{
    QString path = root;
    for (const QString& level : levels)
        if (!level.isEmpty())
            path += QLatin1Char('/') + level;
    return path;
}

QString ExistingSpelling(const QString& folder, const QString& name)
{
    if (name.isEmpty() || QFileInfo::exists(QDir(folder).filePath(name)))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString ResolveUnderRoot(const QString& root, const QStringList& levels)
{
    QString path = root;
    for (const QString& level : levels)
        if (!level.isEmpty())
            path += QLatin1Char('/') + ExistingSpelling(path, level);
    return path;
}

bool ExistsIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return true;
    const QString spelled = ExistingSpelling(info.absolutePath(), info.fileName());
    return spelled != info.fileName();
}

namespace {

bool within(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

bool IsInsideRoot(const QString& path, const QString& root)
{
    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString cleanPath = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    if (!within(cleanPath, cleanRoot))
        return false;
    // A folder on the way that is a link elsewhere would take what is made there out of the
    // root: the part of the path that exists must stay inside the root once links are resolved.
    QString existing = cleanPath;
    while (!QFileInfo::exists(existing) && existing.size() > cleanRoot.size())
        existing = QFileInfo(existing).absolutePath();
    const QString realRoot = QFileInfo(cleanRoot).canonicalFilePath();
    const QString realExisting = QFileInfo(existing).canonicalFilePath();
    if (realRoot.isEmpty() || realExisting.isEmpty())
        return true;  // the root is not made yet: nothing on the way can lead out of it
    return within(realExisting, realRoot);
}

}  // namespace UnitWorkNames
