#include "storage/TemporaryCleanup.h"

#include "foundation/TemporaryFiles.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace storage {
namespace {

const QString kTagRewriteSuffix = QStringLiteral("%tmp");
const QString kRenumberSuffix = QStringLiteral("tmp#");

// Runs `removeIn` over the folder and, to `depth` levels, its subfolders (links not followed).
int sweep(const QString& folder, int depth, const std::function<int(const QString&)>& removeIn)
{
    int removed = removeIn(folder);
    if (depth <= 0)
        return removed;
    const QFileInfoList subfolders = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& sub : subfolders)
        removed += sweep(sub.absoluteFilePath(), depth - 1, removeIn);
    return removed;
}

int sweep(const QString& folder, int depth)
{
    return sweep(folder, depth, [](const QString& f) { return tempfiles::removeAbandoned(f, isProgramTemporary); });
}

// The summary database under construction in a project folder (one with the folders' marker).
int removeAbandonedSummaryBuilds(const QString& folder)
{
    if (!QFileInfo(QDir(folder).filePath(kProjectFolderMarker)).isFile())
        return 0;
    return tempfiles::removeAbandoned(folder, [](const QString& name) {
        return name.compare(kSummaryBuildName, Qt::CaseInsensitive) == 0
               || name.compare(kSummaryBuildName + QStringLiteral("-journal"), Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

bool isProgramTemporary(const QString& name)
{
    // The database of an analysis is built as ".<name>.new" (with SQLite's journal beside it)
    // and renamed into place when the analysis ends.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\..+\\.(tmp|unpack)-[A-Za-z0-9]{6}|\\.unzip-[A-Za-z0-9]{6}|.+\\.(zqwj|zdwj)(%tmp|tmp#)"
                       "|\\..+\\.new(-journal|-wal|-shm)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(name).hasMatch();
}

bool isOfficeOutputTemporary(const QString& name)
{
    // ".<title>-XXXXXX.xlsx", ".xlsx-XXXXXX", ".docx-XXXXXX" and the zip library's
    // ".docx-XXXXXX.YYYYYY" are what older builds left.
    static const QRegularExpression older(
        QStringLiteral("^\\.(.+-[A-Za-z0-9]{6}\\.(xlsx|docx)|(xlsx|docx)-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return isProgramTemporary(name) || older.match(name).hasMatch();
}

int removeAbandonedTemporariesOf(const QString& file)
{
    const QFileInfo info(file);
    const QString name = info.fileName();
    if (name.isEmpty())
        return 0;
    const QString fresh = QLatin1Char('.') + name + QStringLiteral(".tmp-");
    const QString renumberFresh = QLatin1Char('.') + name + kRenumberSuffix + QStringLiteral(".tmp-");
    return tempfiles::removeAbandoned(info.absolutePath(), [&](const QString& entry) {
        return entry == name + kTagRewriteSuffix || entry == name + kRenumberSuffix
               || tempfiles::hasUniqueSuffix(entry, fresh) || tempfiles::hasUniqueSuffix(entry, renumberFresh);
    });
}

int removeAbandonedTemporariesIn(const QStringList& folders, int depth)
{
    int removed = 0;
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            removed += sweep(folder, depth);
    return removed;
}

int removeAbandonedTemporariesAtStart(const QStringList& projectRoots)
{
    int removed = 0;
    // UnZip and MVemp hold nothing but the runs' scratch folders (and what older builds left
    // directly in them): a run's own is locked while it runs.
    for (const QString& scratch : {UnZipRoot(), MVempRoot()})
        if (!scratch.isEmpty())
            removed += tempfiles::removeAbandoned(scratch, [](const QString&) { return true; });
    removed += removeAbandonedTemporariesIn({AppPath(), SysDataPath(), BakPath()}, 0);
    // The office outputs' folders: a killed output's one temporary (".<name>.tmp-XXXXXX"), and
    // the several an older build of the program made for one output.
    for (const QString& outputs : {QStringLiteral("Excel"), QStringLiteral("Word")}) {
        if (!AppPath().isEmpty())
            removed += tempfiles::removeAbandoned(QDir(AppPath()).filePath(outputs), isOfficeOutputTemporary);
    }
    // The open unit works' folders (Prj/<slot>/<unit work>): what a killed analysis left there.
    removed += removeAbandonedTemporariesIn({PrjPath()}, 2);
    // Projects lie in a project folder, a single-works folder below it, and the unit works' own
    // files: a few levels are enough, and a deep data folder is not walked whole at every start.
    removed += removeAbandonedTemporariesIn(projectRoots, 3);
    for (const QString& root : projectRoots)
        if (!root.isEmpty() && QFileInfo(root).isDir())
            removed += sweep(root, 2, removeAbandonedSummaryBuilds);
    // The e-bid exports' folders (PB, 济南接口/<project>, 日照接口/<project>): a publish killed
    // before its files were renamed into place.
    if (!AppPath().isEmpty())
        removed += sweep(AppPath(), 2, [](const QString& f) { return tempfiles::removeAbandonedOwnedFolders(f, tempfiles::kStagingPrefix); });
    // Killed runs' folders in the system's temporary folder: their unpacked unit works and working
    // databases.
    removed += tempfiles::removeAbandonedRunFolders();
    const QString backup = QFileInfo(tempfiles::systemScratchPrefix(tempfiles::kBackupScratch)).fileName();
    const QString unzip = QFileInfo(tempfiles::systemScratchPrefix(tempfiles::kUnzipScratch)).fileName();
    removed += tempfiles::removeAbandoned(QDir::tempPath(), [&](const QString& entry) {
        return tempfiles::hasUniqueSuffix(entry, backup) || tempfiles::hasUniqueSuffix(entry, unzip);
    });
    return removed;
}

}  // namespace storage
