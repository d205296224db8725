#include "storage/TemporaryCleanup.h"

#include "foundation/TemporaryFiles.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace storage {
namespace {

const QString kTagRewriteSuffix = QStringLiteral("%tmp");
const QString kRenumberSuffix = QStringLiteral("tmp#");

int sweep(const QString& folder, int depth)
{
    int removed = tempfiles::removeAbandoned(folder, isProgramTemporary);
    if (depth <= 0)
        return removed;
    const QFileInfoList subfolders = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& sub : subfolders)
        removed += sweep(sub.absoluteFilePath(), depth - 1);
    return removed;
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
    // UnZip holds nothing but unpacks on their way.
    if (!UnZipPath().isEmpty())
        removed += tempfiles::removeAbandoned(UnZipPath(), [](const QString&) { return true; });
    removed += removeAbandonedTemporariesIn({AppPath(), SysDataPath(), BakPath(), MVempPath()}, 0);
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
    const QString backup = QFileInfo(tempfiles::systemScratchPrefix(tempfiles::kBackupScratch)).fileName();
    const QString unzip = QFileInfo(tempfiles::systemScratchPrefix(tempfiles::kUnzipScratch)).fileName();
    removed += tempfiles::removeAbandoned(QDir::tempPath(), [&](const QString& entry) {
        return tempfiles::hasUniqueSuffix(entry, backup) || tempfiles::hasUniqueSuffix(entry, unzip);
    });
    return removed;
}

}  // namespace storage
