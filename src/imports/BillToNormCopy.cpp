/*
 * Copies a work folder to "<folder>-1", then rewrites the copy's FB pages and deletes its FY
 * pages. The source is only read. Each step runs after the one before has succeeded, and a failure
 * once copying has begun removes the new folder before returning the error.
 */
#include "imports/BillToNormCopy.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace imports {

namespace {

// Stops at the first failure and leaves what was copied so far; the caller removes it.
bool copyTree(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isSymLink())
            continue;  // a link is not followed out of the folder
        if (entry.isDir() ? !copyTree(entry.filePath(), to) : !QFile::copy(entry.filePath(), to))
            return false;
    }
    return true;
}

// Looks in the folder itself, not in its subfolders, and matches the ending in any letter case.
QStringList pagesEndingIn(const QString& folder, const QString& ending)
{
    QStringList pages;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        if (f.fileName().endsWith(ending, Qt::CaseInsensitive))
            pages << f.filePath();
    return pages;
}

}  // namespace

BillToNormResult CopyBillToNormMode(const QString& workFolder, const QString& infoExtension)
{
    BillToNormResult result;
    const QString target = workFolder + QStringLiteral("-1");
    const QString name = QDir::toNativeSeparators(target);
    // Must come before the copy: later failures delete target recursively, which may only hit a
    // folder made here.
    if (QFileInfo::exists(target)) {
        result.error = QStringLiteral("目标文件夹已经存在：%1").arg(name);
        return result;
    }
    if (!QFileInfo(workFolder).isDir() || !copyTree(workFolder, target)) {
        QDir(target).removeRecursively();
        result.error = QStringLiteral("无法复制单位工程文件夹到：%1").arg(name);
        return result;
    }
    const QString infoTarget = target + QStringLiteral(".MVD");
    // QFile::copy does not overwrite, so an information file left from before has to go first.
    QFile::remove(infoTarget);
    const QString infoSource = workFolder + infoExtension;
    // A missing information file is no error; the copy then simply has none.
    if (QFileInfo(infoSource).isFile() && !QFile::copy(infoSource, infoTarget)) {
        QDir(target).removeRecursively();
        result.error = QStringLiteral("无法复制工程信息文件：%1").arg(QDir::toNativeSeparators(infoTarget));
        return result;
    }
    // A copy that cannot be converted whole is taken away again: no half-made unit work stays.
    const auto fail = [&](const QString& why) {
        QDir(target).removeRecursively();
        QFile::remove(infoTarget);
        result.error = why;
        return result;
    };
    for (const QString& page : pagesEndingIn(target, QStringLiteral("FB"))) {
        grid::GridModel g;
        if (const grid::FileResult r = grid::GridFile::load(page, g); !r)
            return fail(QStringLiteral("无法读取：%1\n%2").arg(QDir::toNativeSeparators(page), r.error));
        // Runs upwards so that a removal does not shift rows still to be checked. Row 0 is never
        // touched.
        for (int r = g.rows() - 1; r >= 1; --r)
            if (g.outlineLevel(r) == 0)
                g.removeRows(r);
        // Added before the next loop, so the new rows become level-1 nodes too. A page of 8 rows
        // with 2 at level 0 shrinks to 6, grows to 16, and rows 1 to 15 are set.
        g.setRows(g.rows() + 10);
        for (int r = g.rows() - 1; r >= 1; --r) {
            g.setNode(r, true);
            g.setOutlineLevel(r, 1);
        }
        if (const grid::FileResult r = grid::GridFile::save(g, page); !r)
            return fail(QStringLiteral("无法保存：%1\n%2").arg(QDir::toNativeSeparators(page), r.error));
        ++result.pagesConverted;
    }
    for (const QString& page : pagesEndingIn(target, QStringLiteral("FY")))
        if (!QFile::remove(page))
            return fail(QStringLiteral("无法删除费用页：%1").arg(QDir::toNativeSeparators(page)));
    result.ok = true;
    return result;
}

}  // namespace imports
