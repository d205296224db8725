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

}  // namespace

bool writeQdz(const QString& target, const QStringList& memberFiles, int kind, QString* error,
              const QString& producer)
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
    quint64 offset = quint64(kDirectoryOffset) + quint64(kEntrySize) * quint64(n);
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
    QByteArray head(kDirectoryOffset + kEntrySize * n, '\0');
    std::memcpy(head.data(), "ZAVAZEV", 7);
    std::memcpy(head.data() + 10, "0011", 4);
    const QByteArray maker = encode(producer).left(8);
    std::memcpy(head.data() + 14, maker.constData(), size_t(maker.size()));
    head[kHeaderKindOffset] = char(kind);
    const QByteArray norm = encode(QStringLiteral("定额11"));
    std::memset(head.data() + 23, ' ', 33);
    std::memcpy(head.data() + 23, norm.constData(), size_t(norm.size()));
    const QByteArray org = encode(QStringLiteral("编制单位"));
    std::memcpy(head.data() + 56, org.constData(), size_t(org.size()));
    // The packing time: the moment the file is written, local time to the second.
    const double ole = ebid::oleDate(QDateTime::currentDateTime());
    qToLittleEndian(ole, head.data() + 156);
    putU32(head, kHeaderEntrySizeOffset, quint32(kEntrySize));
    putU32(head, kHeaderCountOffset, quint32(n));
    const unsigned char fixed[10] = {0, 0, 0, 0, 3, 2, 1, 0, 0, 0};
    std::memcpy(head.data() + 202, fixed, sizeof fixed);
    for (int i = 0; i < n; ++i) {
        const int at = kDirectoryOffset + kEntrySize * i;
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

QString bareMemberName(const QString& stored)
{
    QString name = stored.left(kMaxMemberNameChars);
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
    const qint32 n = qint32(getU32(head, kHeaderCountOffset));
    if (n < 1 || n > kMaxMembers) {
        *error = n > kMaxMembers ? QStringLiteral("评标文件中的数据库超过%1个：%2").arg(kMaxMembers).arg(native(path)) : notPackage;
        return false;
    }
    const qint64 dataStart = qint64(kDirectoryOffset) + qint64(kEntrySize) * n;
    if (size < dataStart || !file.seek(kDirectoryOffset)) {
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
            || bareMemberName(e.name).isEmpty()) {
            *error = notPackage;
            return false;
        }
        list << e;
    }
    *kind = quint8(head[kHeaderKindOffset]);
    *entries = list;
    return true;
}

bool openQdzFile(const QString& path, const QString& folder, QString* databasePath, QString* error)
{
    int kind = 0;
    QList<QdzEntry> entries;
    if (!readQdzDirectory(path, &kind, &entries, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件：%1").arg(native(path));
        return false;
    }
    QString last;
    for (int i = 0; i < entries.size(); ++i) {
        const QdzEntry& e = entries[i];
        const QString name = bareMemberName(e.name);
        // Each member comes out into a folder of its own, so a database found there came out of
        // this member and of nothing earlier.
        const QString memberFolder = QDir(folder).filePath(QString::number(i + 1));
        QDir(memberFolder).removeRecursively();
        QDir().mkpath(memberFolder);
        const QString archive = QDir(memberFolder).filePath(QStringLiteral("member.zip"));
        QFile out(archive);
        if (!file.seek(e.offset) || !out.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("无法读取评标文件：%1").arg(native(path));
            return false;
        }
        qint64 left = e.length;
        while (left > 0) {
            const QByteArray block = file.read(qMin<qint64>(left, 1 << 20));
            if (block.isEmpty() || out.write(block) != block.size()) {
                *error = QStringLiteral("无法读取评标文件：%1").arg(native(path));
                return false;
            }
            left -= block.size();
        }
        out.close();
        const QString extracted = QDir(memberFolder).filePath(QStringLiteral("db"));
        CGUnzipFiles unzip;
        unzip.setHonorDirectories(false);
        if (unzip.Unzip(archive, extracted) != 0) {
            *error = QStringLiteral("评标文件中的“%1”不是有效的压缩数据：%2\n%3")
                         .arg(name, native(path), unzip.GetLastMessage());
            return false;
        }
        QString db = QDir(extracted).filePath(name);
        if (!QFileInfo(db).isFile()) {
            const QString alternative = QDir(extracted).filePath(QStringLiteral("_") + name);
            if (!QFileInfo(alternative).isFile()) {
                *error = QStringLiteral("评标文件中没有数据库“%1”：%2").arg(name, native(path));
                return false;
            }
            db = alternative;
        }
        last = db;
    }
    *databasePath = last;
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
