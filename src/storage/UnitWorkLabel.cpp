#include "storage/UnitWorkLabel.h"

#include "platform/grid/GridModel.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace storage {
namespace {

QString sameFile(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// The project folder of a unit work: the folder above its single works'.
QString projectFolderOf(const PrjWindowInfo& record)
{
    return sameFile(QFileInfo(sameFile(record.FileFolder)).path());
}

}  // namespace

bool OpenWorksOfSeveralProjects()
{
    QString first;
    for (int slot = 1; slot <= PrjWindows.count(); ++slot) {
        const PrjWindowInfo& record = PrjWindows[slot];
        if (!record.inUse())
            continue;
        const QString project = projectFolderOf(record);
        if (first.isEmpty())
            first = project;
        else if (project.compare(first, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

QString UnitWorkLabel(const QString& project, const QString& singleWorks, const QString& unitWork)
{
    QStringList parts;
    if (OpenWorksOfSeveralProjects() && !project.trimmed().isEmpty())
        parts << project.trimmed();
    if (!singleWorks.trimmed().isEmpty())
        parts << singleWorks.trimmed();
    parts << unitWork.trimmed();
    return parts.join(QLatin1Char('/'));
}

QString UnitWorkLabel(const PrjWindowInfo& record)
{
    return UnitWorkLabel(record.ProjectName(), record.SingleWorksName(), record.UnitName);
}

QString UnitWorkLabelOfFile(const QString& unitWorkFile, const QString& projectFolder)
{
    const QString file = sameFile(unitWorkFile);
    for (int slot = 1; slot <= PrjWindows.count(); ++slot) {
        const PrjWindowInfo& record = PrjWindows[slot];
        if (record.inUse() && sameFile(record.FilePath()).compare(file, Qt::CaseInsensitive) == 0)
            return UnitWorkLabel(record);
    }
    const QFileInfo info(file);
    const QString folder = info.path();
    if (!projectFolder.isEmpty() && folder.compare(sameFile(projectFolder), Qt::CaseInsensitive) == 0)
        return UnitWorkLabel(QFileInfo(folder).fileName(), QString(), info.completeBaseName());
    return UnitWorkLabel(QFileInfo(QFileInfo(folder).path()).fileName(), QFileInfo(folder).fileName(), info.completeBaseName());
}

QString UnitWorkLabelOfTreeRow(const grid::GridModel& tree, int row)
{
    namespace T = PrjTreeColumns;
    if (row < 1 || row >= tree.rows() || tree.cols() <= T::Path)
        return QString();
    const auto level = [&tree](int r) { return tree.text(r, T::Level).trimmed(); };
    const QFileInfo file(sameFile(tree.text(row, T::Path)));
    const QString folder = file.path();
    // The single works above the row whose folder holds the file; none for a unit work right in
    // its project.
    QString single;
    int r = row - 1;
    for (; r >= 1 && level(r) != QLatin1String("1"); --r) {
        if (level(r) != QLatin1String("2") || !single.isEmpty())
            continue;
        const QString path = sameFile(tree.text(r, T::Path));
        const bool holds = tree.text(r, T::Path).trimmed().isEmpty()
                               ? QFileInfo(folder).fileName() == tree.text(r, T::Name).trimmed()
                               : folder.compare(path, Qt::CaseInsensitive) == 0;
        if (holds)
            single = tree.text(r, T::Name);
    }
    const QString project = r >= 1 ? tree.text(r, T::Name) : QString();
    const QString name = tree.text(row, T::Name).trimmed().isEmpty() ? file.completeBaseName() : tree.text(row, T::Name);
    return UnitWorkLabel(project, single, name);
}

}  // namespace storage
