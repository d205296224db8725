/*
 * Passes tag reads and rewrites to UnitWorkFile and turns its results into plain strings: the tag
 * or an empty string on success, a marker otherwise.
 */
#include "storage/ModMergeAndUnpick.h"

#include "storage/UnitWorkFile.h"

namespace ModMergeAndUnpick {

QString GetFileTag(const QString& filePath)
{
    QString tag;
    const UnitWorkFile::Result r = UnitWorkFile::readTag(filePath, &tag);
    if (r.status == UnitWorkFile::Status::NotFound)
        return kNotFindFile;
    return r.ok() ? tag : kError;
}

QString SetFileTag(const QString& filePath, const QString& tag)
{
    bool replaceFailed = false;
    const UnitWorkFile::Result r =
        UnitWorkFile::rewriteTag(filePath, tag, filePath + QStringLiteral("%tmp"), &replaceFailed);
    if (r.ok())
        return QString();
    if (r.status == UnitWorkFile::Status::NotFound)
        return kNotFindFile;
    // replaceFailed tells a file that could not be replaced from the other failures.
    return replaceFailed ? kFileInUse : kError;
}

}  // namespace ModMergeAndUnpick
