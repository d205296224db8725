/*
 * Turns stored entry names into text and back, and edits a finished archive in place.
 * clearUtf8Marks locates the central directory with findDirectory, loads it whole and walks its
 * records in order. For a marked entry, localOffset leads to the local header, which is patched in
 * the file at once, while the directory is patched in memory and written back in one piece after
 * the loop. No byte is inserted or removed, so the offsets stored in the archive stay valid.
 */
#include "foundation/ZipEntryNames.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zipnames {
namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64End = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint16 kUtf8Mark = 0x0800;  // general purpose bit 11
constexpr int kEndSize = 22;
constexpr int kLocatorSize = 20;
constexpr int kZip64EndSize = 56;
constexpr int kCentralSize = 46;
constexpr int kMaxComment = 0xFFFF;

// Builds the number from its highest byte down: the bytes 50 4B 01 02 give 0x02014b50. The cast to
// quint8 keeps bytes from 0x80 up from being sign-extended. Nothing checks the range here, so the
// caller must know that at + size lies inside bytes.
quint64 le(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(bytes[at + i]);
    return v;
}

void putLe16(QByteArray& bytes, qsizetype at, quint16 v)
{
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

// Empty for a range outside the file. The size is compared with what is left after the offset,
// because offset + size could overflow on damaged values. A read may also come back short, so
// callers compare the length they got with the one they asked for.
QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    if (offset < 0 || size < 0 || offset > file.size() || size > file.size() - offset || !file.seek(offset))
        return {};
    return file.read(size);
}

// Where the central directory lies, from the end records (ZIP64 ones when the classic record
// says so).
struct Directory {
    quint64 entries = 0;
    quint64 offset = 0;
    quint64 size = 0;
};

bool findDirectory(QFile& file, Directory* dir, QString* error)
{
    const qint64 fileSize = file.size();
    // The end record is 22 bytes plus a comment of at most 65535, so the last 65557 bytes must
    // contain it.
    const qint64 tailSize = qMin<qint64>(fileSize, kEndSize + kMaxComment);
    const QByteArray tail = readAt(file, fileSize - tailSize, tailSize);
    if (tail.size() != tailSize) {
        *error = QStringLiteral("无法读取压缩文件");
        return false;
    }
    qsizetype end = -1;
    // Searches from the back. The signature could also turn up inside the comment, so a match
    // counts only when its own comment length ends exactly at the end of the file. A file under 22
    // bytes never enters the loop.
    for (qsizetype at = tail.size() - kEndSize; at >= 0; --at)
        if (le(tail, at, 4) == kEndOfDirectory && at + kEndSize + qsizetype(le(tail, at + 20, 2)) == tail.size()) {
            end = at;
            break;
        }
    if (end < 0) {
        *error = QStringLiteral("压缩文件没有目录结尾");
        return false;
    }
    dir->entries = le(tail, end + 10, 2);
    dir->size = le(tail, end + 12, 4);
    dir->offset = le(tail, end + 16, 4);
    if (dir->entries == 0xFFFF || dir->size == 0xFFFFFFFF || dir->offset == 0xFFFFFFFF) {
        const qint64 endInFile = fileSize - tailSize + end;
        // The ZIP64 locator stands directly before the classic end record, and its bytes 8 to 15
        // hold the offset of the ZIP64 end record.
        const QByteArray locator = readAt(file, endInFile - kLocatorSize, kLocatorSize);
        if (locator.size() != kLocatorSize || le(locator, 0, 4) != kZip64Locator) {
            *error = QStringLiteral("压缩文件的ZIP64目录结尾缺失");
            return false;
        }
        const QByteArray record = readAt(file, qint64(le(locator, 8, 8)), kZip64EndSize);
        if (record.size() != kZip64EndSize || le(record, 0, 4) != kZip64End) {
            *error = QStringLiteral("压缩文件的ZIP64目录结尾已损坏");
            return false;
        }
        dir->entries = le(record, 32, 8);
        dir->size = le(record, 40, 8);
        dir->offset = le(record, 48, 8);
    }
    // Subtracting after the first test avoids an unsigned wrap-around. From here on both values
    // are no larger than the file, so callers can cast them to qint64.
    if (dir->offset > quint64(fileSize) || dir->size > quint64(fileSize) - dir->offset) {
        *error = QStringLiteral("压缩文件的目录超出文件");
        return false;
    }
    return true;
}

// The offset of an entry's local header: from its ZIP64 extra field when the header says so.
bool localOffset(const QByteArray& cd, qsizetype at, quint64* offset)
{
    *offset = le(cd, at + 42, 4);
    if (*offset != 0xFFFFFFFF)
        return true;
    // The caller has already checked that the whole record, with its name and extra field, lies
    // inside cd.
    const qsizetype nameLength = qsizetype(le(cd, at + 28, 2));
    const qsizetype extraLength = qsizetype(le(cd, at + 30, 2));
    qsizetype field = at + kCentralSize + nameLength;
    const qsizetype extraEnd = field + extraLength;
    // Each extra field is a two-byte id, a two-byte size and that many bytes of data.
    while (field + 4 <= extraEnd) {
        const quint64 id = le(cd, field, 2);
        const qsizetype size = qsizetype(le(cd, field + 2, 2));
        if (field + 4 + size > extraEnd)
            return false;
        if (id == 0x0001) {
            // Present in this order, each only when its classic field is all ones.
            qsizetype value = field + 4;
            // With both sizes all ones, the offset starts 16 bytes into the field's data; with
            // neither, at its first byte.
            if (le(cd, at + 24, 4) == 0xFFFFFFFF)
                value += 8;
            if (le(cd, at + 20, 4) == 0xFFFFFFFF)
                value += 8;
            if (value + 8 > field + 4 + size)
                return false;
            *offset = le(cd, value, 8);
            return true;
        }
        field += 4 + size;
    }
    return false;
}

}  // namespace

QByteArray codePage936Bytes(const QString& name)
{
    QStringEncoder chinese("GB18030");
    return chinese.encode(name);
}

QString decode(const QByteArray& raw, bool markedUtf8)
{
    if (markedUtf8)
        return QString::fromUtf8(raw);
    QStringDecoder chinese("GB18030", QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() can be asked only after
    // this assignment. Without a GB18030 converter each byte becomes one Latin-1 character.
    const QString text = chinese.isValid() ? chinese.decode(raw) : QString::fromLatin1(raw);
    if (!chinese.isValid() || !chinese.hasError())
        return text;
    // Not code page 936: a tool that wrote UTF-8 and left the mark off.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(raw);
    // When the bytes fit neither encoding, the GB18030 reading is kept with its replacement
    // characters.
    return utf8.hasError() ? text : asUtf8;
}

bool clearUtf8Marks(const QString& path, QString* error)
{
    QFile file(path);
    const QString where = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("无法打开压缩文件 %1").arg(where);
        return false;
    }
    Directory dir;
    QString why;
    if (!findDirectory(file, &dir, &why)) {
        *error = QStringLiteral("%1: %2").arg(why, where);
        return false;
    }
    QByteArray cd = readAt(file, qint64(dir.offset), qint64(dir.size));
    if (quint64(cd.size()) != dir.size) {
        *error = QStringLiteral("无法读取压缩文件的目录: %1").arg(where);
        return false;
    }
    const auto damaged = [&] {
        *error = QStringLiteral("压缩文件的目录已损坏: %1").arg(where);
        return false;
    };
    bool changed = false;
    qsizetype at = 0;
    for (quint64 n = 0; n < dir.entries; ++n) {
        // The 46 fixed bytes must be present before the three length fields in them can be read.
        if (at + kCentralSize > cd.size() || le(cd, at, 4) != kCentralHeader)
            return damaged();
        // Name, extra field and comment follow the fixed part: lengths 8, 0 and 0 make a record of
        // 54 bytes.
        const qsizetype length = kCentralSize + qsizetype(le(cd, at + 28, 2) + le(cd, at + 30, 2) + le(cd, at + 32, 2));
        if (at + length > cd.size())
            return damaged();
        const quint16 flags = quint16(le(cd, at + 8, 2));
        if (flags & kUtf8Mark) {
            quint64 offset = 0;
            if (!localOffset(cd, at, &offset))
                return damaged();
            QByteArray local = readAt(file, qint64(offset), 8);
            if (local.size() != 8 || le(local, 0, 4) != kLocalHeader)
                return damaged();
            // The flags are at byte 6 here but at byte 8 in the directory record, which has one
            // more version field before them. Only bit 11 is cleared: 0x0808 becomes 0x0008.
            putLe16(local, 6, quint16(le(local, 6, 2) & ~kUtf8Mark));
            if (!file.seek(qint64(offset) + 6) || file.write(local.mid(6, 2)) != 2) {
                *error = QStringLiteral("无法写入压缩文件 %1").arg(where);
                return false;
            }
            putLe16(cd, at + 8, quint16(flags & ~kUtf8Mark));
            changed = true;
        }
        at += length;
    }
    // An archive without marks is not written to. The flush belongs to the test because buffered
    // writes may fail only then.
    if (changed && (!file.seek(qint64(dir.offset)) || file.write(cd) != cd.size() || !file.flush())) {
        *error = QStringLiteral("无法写入压缩文件 %1").arg(where);
        return false;
    }
    return true;
}

}  // namespace zipnames
