/*
 * Copies, moves and deletes files and folders, reporting failure as false, with a text and an
 * errno-style code where the function takes them. copyTree walks down the tree and hands each
 * plain file to copyFile, which writes through AtomicFileWriter. moveFileOrFolder tries a rename
 * first; between file systems it copies with those two and then deletes the source. isSameOrInside
 * guards both tree copies and moves against a path that lies within the other.
 */
#include "storage/FileOperations.h"

#include "storage/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace storage {
namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Returns false so that a caller can report and leave in one statement. Either pointer may be
// null.
bool fail(QString* error, int* errorCode, int code, const QString& text)
{
    if (error)
        *error = text;
    if (errorCode)
        *errorCode = code;
    return false;
}

// Works on the path's text: ".." is resolved, symbolic links are not.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A link is unlinked itself, even when it leads to a folder, so nothing behind it is deleted. A
// path that is already gone counts as removed.
bool removeAny(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

}  // namespace

bool isSameOrInside(const QString& inner, const QString& outer)
{
    const QString in = cleanAbsolute(inner);
    const QString out = cleanAbsolute(outer);
    // The added slash keeps "/a/bc" from counting as inside "/a/b". The root already ends in one
    // and gets no second.
    return in == out || in.startsWith(out.endsWith(QLatin1Char('/')) ? out : out + QLatin1Char('/'));
}

bool copyFile(const QString& source, const QString& target, bool durable, QString* error, int* errorCode)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        const int err = errno;
        return fail(error, errorCode, err, QStringLiteral("无法读取“%1”：%2").arg(native(source), systemErrorText(err)));
    }
    AtomicFileWriter out(target, QString(), durable);
    bool ok = out.open();
    std::vector<char> buffer(1024 * 1024);
    int err = 0;
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            ::close(in);
            return fail(error, errorCode, err, QStringLiteral("无法读取“%1”：%2").arg(native(source), systemErrorText(err)));
        }
        if (n == 0)
            break;
        ok = out.write(buffer.data(), n);
    }
    ::close(in);
    if (ok)
        ok = out.commit();
    // EIO stands in when errno is 0, so that a failure is not reported with code 0.
    if (!ok)
        return fail(error, errorCode, errno ? errno : EIO, out.errorString());
    return true;
}

bool copyTree(const QString& source, const QString& target, QString* error, int* errorCode)
{
    if (isSameOrInside(target, source))
        return fail(error, errorCode, EINVAL,
                    QStringLiteral("不能把“%1”复制到它自己里面。").arg(native(source)));
    if (!QDir().mkpath(target))
        return fail(error, errorCode, errno ? errno : EACCES,
                    QStringLiteral("无法建立文件夹“%1”。").arg(native(target)));
    const QFileInfoList list = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& info : list) {
        const QString to = target + QLatin1Char('/') + info.fileName();
        // Tested before isDir, which follows links and is true for a link to a folder.
        if (info.isSymLink()) {
            // Links are copied as links, so that a link to a folder above cannot loop.
            removeAny(to);
            if (!QFile::link(info.symLinkTarget(), to))
                return fail(error, errorCode, EIO, QStringLiteral("无法复制“%1”。").arg(native(info.absoluteFilePath())));
        } else if (info.isDir()) {
            if (!copyTree(info.absoluteFilePath(), to, error, errorCode))
                return false;
        } else if (!copyFile(info.absoluteFilePath(), to, false, error, errorCode)) {
            return false;
        }
    }
    return true;
}

bool moveFileOrFolder(const QString& source, const QString& target, QString* error)
{
    const QFileInfo from(source);
    // exists is false for a link whose target is gone; the isSymLink test lets such a link be
    // moved too.
    if (!from.exists() && !from.isSymLink())
        return fail(error, nullptr, ENOENT, QStringLiteral("找不到“%1”。").arg(native(source)));
    if (cleanAbsolute(source) == cleanAbsolute(target))
        return true;
    // Both directions are refused: clearing away a target that contains the source would delete
    // the source with it.
    if (isSameOrInside(target, source) || isSameOrInside(source, target))
        return fail(error, nullptr, EINVAL,
                    QStringLiteral("不能把“%1”移到“%2”。").arg(native(source), native(target)));
    const bool folder = from.isDir() && !from.isSymLink();
    const QFileInfo to(target);
    // A folder, or anything where a file goes that is not a file, is cleared out of the way;
    // a file over a file is replaced by the rename itself, in one step.
    if ((to.exists() || to.isSymLink()) && (folder || (to.isDir() && !to.isSymLink())) && !removeAny(target))
        return fail(error, nullptr, EACCES, QStringLiteral("无法删除“%1”。").arg(native(target)));
    const QByteArray s = QFile::encodeName(source);
    const QByteArray t = QFile::encodeName(target);
    if (::rename(s.constData(), t.constData()) == 0)
        return true;
    if (errno != EXDEV)
        return fail(error, nullptr, errno,
                    QStringLiteral("无法把“%1”移到“%2”：%3").arg(native(source), native(target), systemErrorText(errno)));
    if (folder) {
        // The source is deleted only after the whole copy has succeeded. A failure midway leaves
        // it complete, with part of the copy at the target.
        if (!copyTree(source, target, error))
            return false;
        QDir(source).removeRecursively();
        return true;
    }
    if (!copyFile(source, target, true, error))
        return false;
    ::unlink(s.constData());
    return true;
}

bool emptyFolder(const QString& folder)
{
    bool ok = true;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // removeAny stands before ok in the condition, so the remaining entries are still deleted
    // after one has failed.
    for (const QFileInfo& info : list)
        ok = removeAny(info.absoluteFilePath()) && ok;
    return ok;
}

}  // namespace storage
