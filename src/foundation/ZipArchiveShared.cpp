#include "foundation/ZipArchiveShared.h"

#include "foundation/ZipEntryNames.h"

#include <zip.h>

namespace zipshared {
namespace {

QStringList& messages()
{
    static QStringList store;
    return store;
}

}  // namespace

QString lastMessage() { return messages().join(u'\n'); }

void clearMessages() { messages().clear(); }

void addMessage(const QString& line) { messages().append(line); }

QString errorText(int zipErrorCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, zipErrorCode);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString entryName(zip* archive, quint64 index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    const QByteArray rawBytes(raw);
    // The library gives the stored bytes back unchanged only for a name with the UTF-8 mark (or
    // its Unicode extra field) and for plain ASCII; any other name it converts from code page 437.
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    return zipnames::decode(rawBytes, strict && rawBytes == QByteArray(strict));
}

bool safeRelativePath(const QString& name, QString& relative, bool& isDir)
{
    QString n = name;
    n.replace(u'\\', u'/');
    isDir = n.endsWith(u'/');
    if (n.isEmpty() || n.startsWith(u'/'))
        return false;
    // Control characters (a NUL, a line break, an escape) never belong in a file name.
    for (QChar c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    if (n.size() >= 2 && n.at(1) == u':' && n.at(0).isLetter())
        return false;
    QStringList parts;
    for (const QString& part : n.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".."))
            return false;
        if (part != QStringLiteral("."))
            parts << part;
    }
    relative = parts.join(u'/');
    return true;
}

}  // namespace zipshared
