#include "imports/FixedRecords.h"

#include "foundation/modFuction.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>

namespace imports::records {

double doubleAt(const char* record, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(record + offset);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint32 int32At(const char* record, int offset)
{
    return qFromLittleEndian<qint32>(record + offset);
}

qint16 int16At(const char* record, int offset)
{
    return qFromLittleEndian<qint16>(record + offset);
}

namespace {

bool isLead(uchar b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool isTrail(uchar b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

}  // namespace

std::optional<QString> decodeGbk(QByteArrayView bytes, bool dropCutCharacter)
{
    qsizetype size = bytes.size();
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<uchar>(bytes[i]);
        if (b < 0x80)
            continue;
        ascii = false;
        if (!isLead(b))
            return std::nullopt;
        if (i + 1 == size) {
            if (!dropCutCharacter)
                return std::nullopt;
            size = i;  // the cut character goes
            break;
        }
        if (!isTrail(static_cast<uchar>(bytes[i + 1])))
            return std::nullopt;
        ++i;
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), size);
    // Every two-byte GBK character is a character of GB18030 with the same bytes.
    QStringDecoder decoder("GB18030");
    QString text = decoder.decode(bytes.first(size));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> textAt(const char* record, int offset, int length)
{
    QByteArrayView field(record + offset, length);
    if (const qsizetype nul = field.indexOf('\0'); nul >= 0)
        field = field.first(nul);
    const std::optional<QString> text = decodeGbk(field, true);
    if (!text)
        return std::nullopt;
    return modFuction::TrimTrailing(*text);
}

QByteArray gbkField(const QString& text, int length)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes = encoder.encode(text);
    bytes.truncate(length);
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), ' '));
    return bytes;
}

}  // namespace imports::records
