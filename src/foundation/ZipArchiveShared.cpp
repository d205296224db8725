#include "foundation/ZipArchiveShared.h"

#include <QStringDecoder>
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
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    // Equal when the entry carries the UTF-8 mark or the name is plain ASCII.
    if (strict && rawBytes == QByteArray(strict))
        return QString::fromUtf8(rawBytes);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(rawBytes);
    if (!utf8.hasError())
        return asUtf8;
    QStringDecoder chinese("GB18030");
    if (chinese.isValid())
        return chinese.decode(rawBytes);
    return strict ? QString::fromUtf8(strict) : QString::fromLatin1(rawBytes);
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
