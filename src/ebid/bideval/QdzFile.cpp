#include "ebid/bideval/QdzFile.h"

#include "ebid/common/EbidCommon.h"
#include "foundation/CGUnzipFiles.h"
#include "foundation/CGZipFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cstring>

namespace bideval {
namespace {

constexpr const char* kCodec = "GB18030";
constexpr int kHeaderSize = 256;
constexpr int kVersionOffset = 10;
constexpr int kHeaderPricingOffset = 202;
constexpr int kEntryNameOffset = 12;
constexpr int kEntryNameBytes = kEntrySize - kEntryNameOffset;

QByteArray encode(const QString& text)
{
    QStringEncoder encoder(kCodec);
    return encoder.encode(text);
}

void putU32(QByteArray& bytes, int at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }
quint32 getU32(const QByteArray& bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The bytes of the files a member unpacked to.
qint64 unpackedSize(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += f.size();
    return total;
}

}  // namespace

QdzLayout qdzLayout0011(int kind, const QString& producer)
{
    QdzLayout l;
    l.version = "0011";
    l.directoryOffset = kDirectoryOffset;
    l.product = producer;
    l.kind = kind;
    l.normText = QStringLiteral("定额11");
    l.company = QStringLiteral("编制单位");
    l.flags = QByteArray("\x03\x02\x01", 3);
    l.memberNameChars = kMaxMemberNameChars;
    return l;
}

QdzLayout qdzLayout0005(int jjKind, const QString& company)
{
    QdzLayout l;
    l.version = "0005";
    l.product = QStringLiteral("MV2004");
    l.kind = 2;
    l.company = company;
    l.pricing = jjKind == 1 ? 4 : 1;
    l.flags = QByteArray(1, '\x01');
    l.readerChecksSignature = true;
    return l;
}

namespace {

// The text's bytes in code page 936, as many whole characters as fit into `width` bytes.
QByteArray encodeWithin(const QString& text, int width)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray c = encode(text.mid(i, n));
        if (out.size() + c.size() > width)
            break;
        out += c;
        i += n - 1;
    }
    return out;
}

void putText(QByteArray& head, int at, int width, const QString& text)
{
    const QByteArray bytes = encodeWithin(text, width);
    std::memcpy(head.data() + at, bytes.constData(), size_t(bytes.size()));
}

}  // namespace

bool writeQdz(const QString& target, const QStringList& memberFiles, int kind, QString* error, const QString& producer)
{
    return writeQdz(target, memberFiles, qdzLayout0011(kind, producer), error);
}

bool writeQdz(const QString& target, const QStringList& memberFiles, const QdzLayout& layout, QString* error)
{
    if (memberFiles.isEmpty()) {
        *error = QStringLiteral("没有可以打包的数据库：%1").arg(native(target));
        return false;
    }
    if (memberFiles.size() > kMaxMembers) {
        *error = QStringLiteral("评标文件最多容纳%1个数据库：%2").arg(kMaxMembers).arg(native(target));
        return false;
    }
    const int n = int(memberFiles.size());
    QList<QdzEntry> entries;
    quint64 offset = quint64(layout.directoryOffset) + quint64(kEntrySize) * quint64(n);
    for (const QString& file : memberFiles) {
        const QFileInfo info(file);
        QdzEntry e;
        e.type = QStringLiteral(".mdb");
        e.name = info.fileName();
        if (encode(e.name).size() > kEntryNameBytes) {
            *error = QStringLiteral("数据库文件名过长：%1").arg(e.name);
            return false;
        }
        if (quint64(info.size()) + offset > 0xFFFFFFFFull) {
            *error = QStringLiteral("数据库过大，无法打包：%1").arg(native(file));
            return false;
        }
        e.offset = quint32(offset);
        e.length = quint32(info.size());
        offset += e.length;
        entries << e;
    }

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入文件：%1").arg(native(target));
        return false;
    }
    QByteArray head(layout.directoryOffset + kEntrySize * n, '\0');
    std::memcpy(head.data(), "ZAVAZEV", 7);
    std::memcpy(head.data() + kVersionOffset, layout.version.constData(), size_t(qMin<qsizetype>(layout.version.size(), 4)));
    putText(head, 14, 8, layout.product);
    head[kHeaderKindOffset] = char(layout.kind);
    if (!layout.normText.isEmpty()) {
        std::memset(head.data() + 23, ' ', 33);
        putText(head, 23, 33, layout.normText);
    }
    putText(head, 56, 100, layout.company);
    // The packing time: the moment the file is written, local time to the second.
    const double ole = ebid::oleDate(QDateTime::currentDateTime());
    qToLittleEndian(ole, head.data() + 156);
    putU32(head, kHeaderEntrySizeOffset, quint32(kEntrySize));
    putU32(head, kHeaderCountOffset, quint32(n));
    putU32(head, kHeaderPricingOffset, quint32(layout.pricing));
    std::memcpy(head.data() + 206, layout.flags.constData(), size_t(qMin<qsizetype>(layout.flags.size(), kHeaderSize - 206)));
    for (int i = 0; i < n; ++i) {
        const int at = layout.directoryOffset + kEntrySize * i;
        std::memcpy(head.data() + at, ".mdb", 4);
        putU32(head, at + 4, entries[i].offset);
        putU32(head, at + 8, entries[i].length);
        const QByteArray name = encode(entries[i].name);
        std::memcpy(head.data() + at + kEntryNameOffset, name.constData(), size_t(name.size()));
    }
    if (out.write(head) != head.size()) {
        out.cancelWriting();
        *error = QStringLiteral("无法写入文件：%1").arg(native(target));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        QFile member(memberFiles[i]);
        if (!member.open(QIODevice::ReadOnly)) {
            out.cancelWriting();
            *error = QStringLiteral("无法读取文件：%1").arg(native(memberFiles[i]));
            return false;
        }
        qint64 left = entries[i].length;
        while (left > 0) {
            const QByteArray block = member.read(qMin<qint64>(left, 1 << 20));
            if (block.isEmpty() || out.write(block) != block.size()) {
                out.cancelWriting();
                *error = QStringLiteral("无法写入文件：%1").arg(native(target));
                return false;
            }
            left -= block.size();
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("无法写入文件：%1").arg(native(target));
        return false;
    }
    return true;
}

QString bareMemberName(const QString& stored, int maxChars)
{
    QString name = stored.left(maxChars);
    while (!name.isEmpty() && (name.back() == u' ' || name.back() == QChar(0)))
        name.chop(1);
    const qsizetype cut = qMax(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return {};
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c == u':')
            return {};
    return name;
}

bool readQdzDirectory(const QString& path, int* kind, QList<QdzEntry>* entries, QString* error)
{
    QdzHeader header;
    if (!readQdzDirectory(path, qdzLayout0011(0), &header, entries, error))
        return false;
    *kind = header.kind;
    return true;
}

bool readQdzDirectory(const QString& path, const QdzLayout& layout, QdzHeader* header, QList<QdzEntry>* entries,
                      QString* error)
{
    const QString notPackage = QStringLiteral("文件不是有效的评标文件（qdz）或已损坏：%1").arg(native(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(native(path));
        return false;
    }
    const qint64 size = file.size();
    if (size < kHeaderSize) {
        *error = notPackage;
        return false;
    }
    const QByteArray head = file.read(kHeaderSize);
    if (head.size() != kHeaderSize) {
        *error = notPackage;
        return false;
    }
    if (layout.readerChecksSignature) {
        if (head.left(10) != QByteArray("ZAVAZEV\0\0\0", 10)) {
            *error = notPackage;
            return false;
        }
        if (head.mid(kVersionOffset, 4) != layout.version) {
            *error = QStringLiteral("评标文件的版本不是%1：%2").arg(QString::fromLatin1(layout.version), native(path));
            return false;
        }
    }
    const qint32 n = qint32(getU32(head, kHeaderCountOffset));
    if (n < 1 || n > kMaxMembers) {
        *error = n > kMaxMembers ? QStringLiteral("评标文件中的数据库超过%1个：%2").arg(kMaxMembers).arg(native(path)) : notPackage;
        return false;
    }
    const qint64 dataStart = qint64(layout.directoryOffset) + qint64(kEntrySize) * n;
    if (size < dataStart || !file.seek(layout.directoryOffset)) {
        *error = notPackage;
        return false;
    }
    const QByteArray dir = file.read(qint64(kEntrySize) * n);
    if (dir.size() != qint64(kEntrySize) * n) {
        *error = notPackage;
        return false;
    }
    QStringDecoder decoder(kCodec);
    QList<QdzEntry> list;
    for (int i = 0; i < n; ++i) {
        const int at = kEntrySize * i;
        QdzEntry e;
        e.type = QString::fromLatin1(dir.constData() + at, 4);
        e.offset = getU32(dir, at + 4);
        e.length = getU32(dir, at + 8);
        QByteArray raw = dir.mid(at + kEntryNameOffset, kEntryNameBytes);
        const qsizetype nul = raw.indexOf('\0');
        if (nul >= 0)
            raw.truncate(nul);
        e.name = decoder.decode(raw);
        if (qint64(e.offset) < dataStart || qint64(e.offset) + qint64(e.length) > size || e.length == 0
            || bareMemberName(e.name, layout.memberNameChars).isEmpty()) {
            *error = notPackage;
            return false;
        }
        list << e;
    }
    header->kind = quint8(head[kHeaderKindOffset]);
    header->pricing = qint32(getU32(head, kHeaderPricingOffset));
    *entries = list;
    return true;
}

bool openQdzFile(const QString& path, const QString& folder, QString* databasePath, QString* error)
{
    QStringList databases;
    if (!openQdzFile(path, folder, qdzLayout0011(0), &databases, error))
        return false;
    *databasePath = databases.last();
    return true;
}

bool openQdzFile(const QString& path, const QString& folder, const QdzLayout& layout, QStringList* databases,
                 QString* error)
{
    QdzHeader header;
    QList<QdzEntry> entries;
    if (!readQdzDirectory(path, layout, &header, &entries, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(native(path));
        return false;
    }
    QStringList found;
    // What the members may unpack to together: the package's bound, shared out as they come.
    qint64 packageLeft = kExchangePackageBytes;
    // A package refused part way leaves nothing of what came out before.
    QStringList made;
    const auto fail = [&made, error](const QString& message) {
        *error = message;
        for (const QString& f : made)
            QDir(f).removeRecursively();
        return false;
    };
    for (int i = 0; i < entries.size(); ++i) {
        const QdzEntry& e = entries[i];
        const QString name = bareMemberName(e.name, layout.memberNameChars);
        // Each member comes out into a folder of its own, so a database found there came out of
        // this member and of nothing earlier.
        const QString memberFolder = QDir(folder).filePath(QString::number(i + 1));
        QDir(memberFolder).removeRecursively();
        QDir().mkpath(memberFolder);
        made << memberFolder;
        const QString archive = QDir(memberFolder).filePath(QStringLiteral("member.zip"));
        QFile out(archive);
        if (!file.seek(e.offset) || !out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("无法读取评标文件：%1").arg(native(path)));
        qint64 left = e.length;
        while (left > 0) {
            const QByteArray block = file.read(qMin<qint64>(left, 1 << 20));
            if (block.isEmpty() || out.write(block) != block.size())
                return fail(QStringLiteral("无法读取评标文件：%1").arg(native(path)));
            left -= block.size();
        }
        out.close();
        const QString extracted = QDir(memberFolder).filePath(QStringLiteral("db"));
        CGUnzipFiles unzip;
        unzip.setHonorDirectories(false);
        useExchangePackageBounds(unzip, packageLeft);
        if (unzip.Unzip(archive, extracted) != 0)
            return fail(QStringLiteral("评标文件中的“%1”不是有效的压缩数据：%2\n%3").arg(name, native(path), unzip.GetLastMessage()));
        packageLeft -= unpackedSize(extracted);
        QString db = QDir(extracted).filePath(name);
        if (!QFileInfo(db).isFile()) {
            const QString alternative = QDir(extracted).filePath(QStringLiteral("_") + name);
            if (!QFileInfo(alternative).isFile())
                return fail(QStringLiteral("评标文件中没有数据库“%1”：%2").arg(name, native(path)));
            db = alternative;
        }
        found << db;
    }
    *databases = found;
    return true;
}

bool zipMdbFiles(const QString& folder, QString* error)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString db = QDir(folder).filePath(name);
        const QString archive = QDir(folder).filePath(name.left(name.size() - 4) + QStringLiteral(".zip"));
        CGZipFiles zip;
        ebid::prepareExchangeZip(zip, archive);
        zip.AddFile(db);
        if (zip.MakeZipFile() != 0) {
            *error = QStringLiteral("压缩数据库失败：%1\n%2").arg(native(db), zip.GetLastMessage());
            QFile::remove(archive);
            return false;
        }
        if (!QFile::remove(db) || !QFile::rename(archive, db)) {
            *error = QStringLiteral("压缩数据库失败：%1").arg(native(db));
            return false;
        }
    }
    return true;
}

}  // namespace bideval
