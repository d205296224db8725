/*
 * Helpers for trimming and replacing text, filtering key codes and listing files by pattern.
 */
#include "foundation/modFuction.h"

#include <QDir>

namespace modFuction {

// Only spaces and NUL characters are cut from the end; tabs and line breaks stay.
QString TrimTrailing(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == QChar(0)))
        --end;
    return text.left(end);
}

QString ReplaceBytes(QString& text, const QString& oldText, const QString& newText)
{
    // An empty text or oldText gives an empty result and leaves text as it was; otherwise text
    // itself is changed and returned.
    if (text.isEmpty() || oldText.isEmpty())
        return QString();
    text.replace(oldText, newText, Qt::CaseSensitive);
    return text;
}

int FilterNameKey(int keyCode)
{
    switch (keyCode) {
    case 34: case 36: case 37: case 38: case 39: case 42: case 46: case 47:
    case 58: case 59: case 60: case 61: case 62: case 63: case 64:
    case 91: case 92: case 93: case 96: case 124: case 126:
        return 0;
    default:
        return keyCode;
    }
}

QStringList ListFiles(const QString& pattern)
{
    QString normalized = pattern;
    normalized.replace(u'\\', u'/');
    const qsizetype slash = normalized.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : normalized.left(slash + 1);
    QString filter = normalized.mid(slash + 1);
    // "*.*" takes every file, with or without an extension, as the file search always did.
    if (filter.isEmpty() || filter == QStringLiteral("*.*"))
        filter = QStringLiteral("*");

    const QDir dir(folder);
    const QStringList names = dir.exists()
        ? dir.entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase)
        : QStringList();
    // No folder and no match look alike to the caller: one entry, "Wrong".
    if (names.isEmpty())
        return {QStringLiteral("Wrong")};
    // The empty first entry puts the names at index 1 onwards, so a successful list has at least
    // two entries.
    return QStringList{QString()} + names;
}

}  // namespace modFuction
