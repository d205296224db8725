/*
 * Lists the projects of one edition and copies the ticked ones to the other edition's folder under
 * that edition's file extensions. sidesOf settles the index, folders and extensions for a
 * direction; LoadPrjIndex fills the grid from that index, CheckGCRow sets the ticks, and
 * ChangeGCFiles works through them. A project is copied as a whole folder by copyProject, which
 * has RenameGCFiles change the extensions, while a loose unit work is copied as a single file.
 * Results gather in a CopyReport, from which the summary and log are worded.
 */
#include "imports/EditionCopy.h"

#include "imports/oldedition/OldEditionListing.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/AtomicFileWriter.h"
#include "storage/FileOperations.h"
#include "storage/PrjTreeColumns.h"
#include "storage/UnitWorkNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace imports::editioncopy {

namespace PC = PrjTreeColumns;
using oldedition::pathIgnoringCase;

namespace {

constexpr int kTickCol = 1;
constexpr int kTickWidth = 400;  // twips

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A path of the older edition's side: its folders found in any letter case.
QString oldSide(const QString& oldFolder, const QStringList& levels)
{
    // An empty folder stays empty instead of becoming a path made of the levels alone;
    // LoadPrjIndex takes an empty index path as no index.
    if (oldFolder.isEmpty())
        return QString();
    QString path = QDir::cleanPath(oldFolder);
    for (const QString& level : levels)
        path = pathIgnoringCase(path, level);
    return path;
}

}  // namespace

// The two directions return the same five values with source and target exchanged. For norm files
// from old to new, .MVDE files under the older edition's 定额文件 are the source and get .ZDWJ; the
// other way, .ZDWJ becomes .MVDE.
Sides sidesOf(Direction direction, FileType type, const QString& oldFolder, const QString& thisFolder)
{
    const bool norm = type == FileType::Norm;
    const QString index = norm ? QStringLiteral("DEOpen.Buff") : QStringLiteral("QDOpen.Buff");
    const QString root = norm ? QStringLiteral("定额文件") : QStringLiteral("清单文件");
    const QString oldExt = norm ? QStringLiteral(".MVDE") : QStringLiteral(".MVQD");
    const QString newExt = norm ? QStringLiteral(".ZDWJ") : QStringLiteral(".ZQWJ");
    const QString oldIndex = oldSide(oldFolder, {QStringLiteral("Sysdata"), index});
    const QString oldRoot = oldSide(oldFolder, {root});
    const QString thisIndex = pathIgnoringCase(pathIgnoringCase(thisFolder, QStringLiteral("SysData")), index);
    const QString thisRoot = thisFolder + QLatin1Char('/') + root;
    if (direction == Direction::OldToNew)
        return {oldIndex, oldRoot, thisRoot, oldExt, newExt};
    return {thisIndex, thisRoot, oldRoot, newExt, oldExt};
}

QString notesText()
{
    return QStringList{
        QStringLiteral("注意事项:(选中行双击或勾选要转换的工程,然后转换)"),
        QStringLiteral("1.本转换针对默认路径下工程文件;"),
        QStringLiteral("2.原文件保留,转换后的文件自动复制到相应版本下,打开窗口[刷新]可见;"),
        QStringLiteral("3.转换后的文件打开时还须进行如下设置:"),
        QStringLiteral("   定额文件:费用汇总中[默认费用];"),
        QStringLiteral("   清单文件:措施项目删原有措施费率项目然后[调用],其他项目[默认],费用汇总[默认费用]"),
    }.join(QStringLiteral("\r\n"));
}

namespace {

// The list of no index: its caption row, with the name and tick columns when it has none yet.
void captionRowOnly(grid::GridModel& list)
{
    // A list that already has both columns loses its rows but keeps its layout.
    list.setRows(1);
    if (list.cols() <= kTickCol) {
        list.setCols(kTickCol + 1);
        list.setFixedRows(1);
        list.setText(0, PC::Name, QStringLiteral("工程文件目录"));
        list.setColWidth(PC::Name, 3000);
        list.setColWidth(kTickCol, kTickWidth);
        list.setEditable(false);
    }
}

}  // namespace

// A missing index is a normal case: the list shows just its caption row and the result is true. An
// unreadable or unsuitable file also leaves the caption row, but returns false and fills error if
// one was passed.
bool LoadPrjIndex(const QString& indexFile, grid::GridModel& list, QString* error)
{
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile()) {
        captionRowOnly(list);
        return true;
    }
    // Read into a grid of its own, so that a failed load leaves no partial rows in list.
    grid::GridModel loaded;
    if (const grid::FileResult read = grid::GridFile::load(indexFile, loaded); !read) {
        captionRowOnly(list);
        if (error)
            *error = QStringLiteral("工程索引文件无法读取：%1\n%2").arg(native(indexFile), read.error);
        return false;
    }
    // ChangeGCFiles reads the Level column, so a grid too narrow to hold it is refused here.
    if (loaded.cols() <= PC::Level || loaded.rows() < 1) {
        captionRowOnly(list);
        if (error)
            *error = QStringLiteral("不是工程索引文件：%1").arg(native(indexFile));
        return false;
    }
    loaded.setColHidden(kTickCol, false);
    loaded.setColWidth(kTickCol, kTickWidth);
    loaded.setColCheckBox(kTickCol, true);
    // Ticks are changed by the window's own clicks and keys, never by the grid's editing.
    loaded.setEditable(false);
    // Whatever the file holds in this column must not count as a tick; each row below the caption
    // starts at "0".
    for (int r = 1; r < loaded.rows(); ++r)
        loaded.setText(r, kTickCol, QStringLiteral("0"));
    list = std::move(loaded);
    return true;
}

// Blank and "0" mean not ticked; any other text counts as ticked, including the "-1" that
// CheckGCRow writes.
bool isTicked(const grid::GridModel& list, int row)
{
    const QString t = list.text(row, kTickCol).trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// Toggles a row, and with a node its whole group. The caption row and rows outside the list are
// ignored.
void CheckGCRow(grid::GridModel& list, int row)
{
    if (row < 1 || row >= list.rows())
        return;
    // The row's own state decides for the group, read before anything is written. If row 3 is an
    // unticked node whose group ends at row 6, rows 3 to 6 all become "-1", even if row 5 was
    // ticked already.
    const QString tick = isTicked(list, row) ? QStringLiteral("0") : QStringLiteral("-1");
    const int end = list.isNode(row) ? list.groupEnd(row) : row;
    for (int r = row; r <= end; ++r)
        list.setText(r, kTickCol, tick);
}

// The suffix serves only the test for existing files; the name comes back without it and the
// caller adds it. If 甲 and 甲复件 are both taken, the result is 甲复件(2), then 甲复件(3) and so on.
QString freeName(const QString& root, const QString& name, const QString& suffix)
{
    const auto taken = [&](const QString& candidate) {
        return UnitWorkNames::ExistsIgnoringCase(root + QLatin1Char('/') + candidate + suffix);
    };
    if (!taken(name))
        return name;
    const QString copy = name + QStringLiteral("复件");
    if (!taken(copy))
        return copy;
    for (int n = 2;; ++n) {
        const QString numbered = QStringLiteral("%1(%2)").arg(copy).arg(n);
        if (!taken(numbered))
            return numbered;
    }
}

namespace {

// The project folder copied whole under a hidden name beside the target, its unit-work files
// renamed, and the copy given its name once complete: a copy that fails leaves nothing behind.
bool copyProject(const QString& source, const QString& target, const Sides& sides, CopyReport& report, QString* error)
{
    // With the target root inside the source, the staging folder would lie in the very tree being
    // copied.
    if (storage::isSameOrInside(sides.targetRoot, source)) {
        *error = QStringLiteral("不能复制到它自己里面");
        return false;
    }
    if (!QDir().mkpath(sides.targetRoot)) {
        *error = QStringLiteral("无法建立文件夹“%1”").arg(native(sides.targetRoot));
        return false;
    }
    // Made in the target root so that the closing rename stays within one folder. Until automatic
    // removal is switched off, each early return deletes the partial copy through the destructor.
    QTemporaryDir staging(sides.targetRoot + QStringLiteral("/.copy-XXXXXX"));
    if (!staging.isValid()) {
        *error = staging.errorString();
        return false;
    }
    std::error_code failed;
    namespace fs = std::filesystem;
    // The staging folder exists already, so the contents of source go straight into it, not into a
    // subfolder. Links are copied as links, and the error_code overload reports a file error in
    // failed instead of throwing it.
    fs::copy(fs::path(QFile::encodeName(source).toStdString()), fs::path(QFile::encodeName(staging.path()).toStdString()),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, failed);
    if (failed) {
        *error = QString::fromLocal8Bit(failed.message().c_str());
        return false;
    }
    // Kept apart from report until the copy has its final name: if the last rename fails, nothing
    // is counted, and the lines collected here still name the staging folder.
    CopyReport renames;
    const int renamed = RenameGCFiles(staging.path(), sides.sourceExt, sides.targetExt, renames);
    if (::rename(QFile::encodeName(staging.path()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = storage::systemErrorText(errno);
        return false;
    }
    // The copy now lives under target, so the destructor has nothing left to delete.
    staging.setAutoRemove(false);
    report.count += renamed;
    // The files kept under their names are told by their place in the copy.
    for (QString line : renames.failed)
        report.failed << line.replace(staging.path(), target);
    return true;
}

}  // namespace

QString CopyReport::summary() const
{
    return QStringLiteral("共转换完成 ") + QString::number(count) + QStringLiteral(" 文件!");
}

QString CopyReport::log() const
{
    QString text = QStringLiteral("转换记录：\r\n");
    for (const QString& line : written)
        text += native(line) + QStringLiteral("\r\n");
    for (const QString& line : missing)
        text += QStringLiteral("未找到，没有转换：") + native(line) + QStringLiteral("\r\n");
    // These lines got their wording when they were recorded, so no prefix is added.
    for (const QString& line : failed)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Handles the copy's top folder and the folders directly in it; anything deeper keeps its names. A
// file that cannot be renamed is noted in report.failed and the rest go on. Returns the number of
// files renamed.
int RenameGCFiles(const QString& copy, const QString& sourceExt, const QString& targetExt, CopyReport& report)
{
    int renamed = 0;
    const auto renameIn = [&](const QString& folder) {
        // The folder is read once; the names it holds, in any case, are the ones a new name may not take.
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                                 QDir::Name);
        QSet<QString> taken;
        for (const QFileInfo& e : entries)
            taken.insert(e.fileName().toCaseFolded());
        for (const QFileInfo& f : entries) {
            const QString name = f.fileName();
            // The extension must match in exact case: with .MVDE, "a.mvde" keeps its name.
            // isFile() is also true for a link to a file, so links are ruled out separately.
            if (!f.isFile() || f.isSymLink() || name.size() < sourceExt.size() || !name.endsWith(sourceExt, Qt::CaseSensitive))
                continue;
            const QString newName = name.left(name.size() - sourceExt.size()) + targetExt;
            // On POSIX systems rename() silently replaces an existing file, so a name in use has
            // to be caught beforehand.
            if (taken.contains(newName.toCaseFolded())) {
                report.failed << QStringLiteral("已有同名文件，没有改名：") + native(f.absoluteFilePath());
                continue;
            }
            const QString target = folder + QLatin1Char('/') + newName;
            if (::rename(QFile::encodeName(f.absoluteFilePath()).constData(), QFile::encodeName(target).constData()) != 0) {
                report.failed << QStringLiteral("无法改名：%1（%2）").arg(native(f.absoluteFilePath()), storage::systemErrorText(errno));
                continue;
            }
            // Keeps later files of this folder off the new name. If a.MVDE and A.MVDE stand side
            // by side, the first becomes .ZDWJ and the second is reported, since the new names
            // differ only in case. Old names stay in the set as well.
            taken.insert(newName.toCaseFolded());
            ++renamed;
        }
    };
    renameIn(copy);
    const QFileInfoList folders = QDir(copy).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& folder : folders)
        renameIn(folder.absoluteFilePath());
    return renamed;
}

// Takes the ticked rows one by one; a row that fails is recorded and the next one is tried. count
// adds up unit-work files, not rows: a project with 3 renamed files and one loose unit work give
// 4, with 2 lines in written.
CopyReport ChangeGCFiles(const grid::GridModel& list, const Sides& sides)
{
    CopyReport report;
    for (int r = 1; r < list.rows(); ++r) {
        if (!isTicked(list, r))
            continue;
        const QString kind = list.text(r, PC::Level).trimmed();
        const QString name = list.text(r, PC::Name);
        const bool project = kind == QLatin1String("1");
        // Kind "3" is copied on its own only without an outline parent; otherwise ticking a
        // project's group would copy the unit work a second time.
        const bool looseUnitWork = kind == QLatin1String("3") && list.outlineParent(r) < 0;
        if (!project && !looseUnitWork)
            continue;  // travels with its project's folder
        // CheckName returns its objection as text, so an empty result means the name is usable.
        // This runs before the name becomes part of any path.
        if (name.isEmpty()
            || !UnitWorkNames::CheckName(project ? UnitWorkNames::kProjectItem : UnitWorkNames::kUnitWorkItem, name).isEmpty()) {
            report.failed << QStringLiteral("名称不能用作文件名，没有转换：") + name;
            continue;
        }
        QString error;
        if (project) {
            const QString source = pathIgnoringCase(sides.sourceRoot, name);
            if (!QFileInfo(source).isDir()) {
                report.missing << source;
                continue;
            }
            // A folder has no extension, hence the empty suffix. An existing project is not
            // overwritten; the copy gets a free name instead.
            const QString target = sides.targetRoot + QLatin1Char('/') + freeName(sides.targetRoot, name, QString());
            if (!copyProject(source, target, sides, report, &error)) {
                report.failed << QStringLiteral("复制失败：%1（%2）").arg(native(source), error);
                continue;
            }
            report.written << target;
            continue;
        }
        const QString source = pathIgnoringCase(sides.sourceRoot, name + sides.sourceExt);
        if (!QFileInfo(source).isFile()) {
            report.missing << source;
            continue;
        }
        // The extension appears twice on purpose: freeName tests with it but returns the bare
        // name.
        const QString target = sides.targetRoot + QLatin1Char('/') + freeName(sides.targetRoot, name, sides.targetExt) + sides.targetExt;
        if (!QDir().mkpath(sides.targetRoot) || !storage::copyFile(source, target, true, &error)) {
            report.failed << QStringLiteral("复制失败：%1（%2）").arg(native(source), error);
            continue;
        }
        ++report.count;
        report.written << target;
    }
    return report;
}

}  // namespace imports::editioncopy
