/*
 * Packs files and whole folders into one compressed archive, and unpacks such an archive below a
 * destination folder. The setters only check and store their input; BinaryCombine and Decompress
 * then clear the error state and do the work. Packing lists the files, joins a head, a table of
 * entries and the contents, writes that to the target and compresses it in place. Unpacking
 * decodes the archive, checks the whole table and then writes the files. Success is set at the
 * very end of either run, and the progress callback can stop the coding through m_goOn.
 */
#include "legacy/codecs/ClsCombine.h"

#include "legacy/codecs/Lzss.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr const char* kCodec = "GB18030";
// The joined data starts with a 16-bit entry count and a 32-bit total length, six bytes in
// little-endian order.
constexpr int kCombineHead = 6;
// An entry is a 4-byte size, a 4-byte position and a name field, which is 128 bytes wide in the
// long form and 32 in the short.
constexpr int kLongEntry = 136;
constexpr int kShortEntry = 40;
constexpr int kMinCompress = 100;
constexpr qint16 kRevision = 1;
constexpr int kFileAccessError = 75;
const QString kFileAccessText = QStringLiteral("Path/File access error");

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

QString withoutTrailingSeparator(QString path)
{
    if (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    return path;
}

// P cut before its last "." followed by ".tmp", or P followed by ".tmp".
QString temporaryPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? path.left(dot) : path) + QStringLiteral(".tmp");
}

// Accepts both separators: D:\in/a.txt gives a.txt. Without a separator i ends at -1 and the whole
// path is returned.
QString lastPart(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !isSeparator(path[i]))
        --i;
    return path.mid(i + 1);
}

// A name that would reach outside the destination.
bool unsafeName(const QString& name)
{
    // The colon rules out drive letters, and a leading separator would make the name absolute.
    if (name.isEmpty() || isSeparator(name.front()) || name.contains(QLatin1Char(':')))
        return true;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    // Whole parts are compared, so a\..\b is refused while a..b passes.
    for (const QString& part : name.split(QRegularExpression(QStringLiteral("[\\\\/]"))))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

bool readWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns whatever it got even when reading breaks off, so the error state decides.
    return file.error() == QFileDevice::NoError;
}

// Written under a temporary name beside the target and renamed over it, so a target is either
// its old self or complete. Not synced to disk: an unpack of 239 files would spend most of its time
// waiting for the disk, and a lost unpack is simply run again.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    // Lying in the target's own folder keeps the rename within one file system.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Switched off only after the rename; on each earlier return the destructor deletes the
    // temporary file.
    file.setAutoRemove(false);
    return true;
}

}  // namespace

ClsCombine::ClsCombine() : m_sources(QString()) {}

ClsCombine::~ClsCombine()
{
    m_goOn = false;
    m_sources.clear();
    m_topFolders.clear();
}

// Keeps the latest code. With raise false the flag stays as it was, so a code can be set without
// the error counting as raised. Both runs reset code and flag, so a setter's error has to be
// looked at before a run starts.
void ClsCombine::record(int code, bool raise)
{
    m_errCode = code;
    if (raise)
        m_errTag = true;
}

void ClsCombine::GetExtend(const QString& extension)
{
    m_extension = extension.startsWith(QLatin1Char('.')) ? extension : QStringLiteral(".") + extension;
}

// Code 1 stands for an empty path, 2 for a missing one and 3 for a folder. A refused path leaves
// the earlier source in place.
void ClsCombine::GetSourceFile(const QString& path)
{
    if (path.isEmpty())
        return record(1, true);
    const QFileInfo info(path);
    if (!info.exists())
        return record(2, true);
    if (info.isDir())
        return record(3, true);
    m_sourceFile = path;
}

void ClsCombine::GetSource(int index, const QString& path)
{
    if (index < 1)
        return record(8, true);
    if (path.isEmpty())
        return record(1, true);
    const QString trimmed = withoutTrailingSeparator(path);
    const QFileInfo info(trimmed);
    if (!info.isFile() && !info.isDir())
        return record(2, true);
    // Indexes count from 1 and may leave gaps: index 3 on a list of one adds two blanks and fills
    // the last. formatSource passes over the blanks.
    while (m_sources.size() < index)
        m_sources.append(QString());
    m_sources[index - 1] = trimmed;
}

void ClsCombine::GetDestination(const QString& path)
{
    if (path.isEmpty())
        return record(1, true);
    // A closing separator marks the destination as a folder even if it does not exist yet, so it
    // is noted before being cut off.
    if (isSeparator(path.back()))
        m_destinationIsFolder = true;
    m_destination = withoutTrailingSeparator(path);
}

// Handles waiting events during long coding, so a handler can run in the middle of a pack or
// unpack. The result tells the coder whether to go on.
bool ClsCombine::progress(float fraction)
{
    if (m_progress)
        m_progress(fraction);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return m_goOn;
}

// Replaces folders by their contents, one level per pass, until a pass finds no folder with
// entries. Empty folders drop out. If the sources hold no files at all it still returns true with
// an empty list; code 10 is for sources that are all blank.
bool ClsCombine::formatSource(QStringList& files)
{
    m_topFolders.clear();
    QStringList list;
    for (const QString& s : m_sources)
        if (!s.trimmed().isEmpty())
            list << s;
    if (list.isEmpty()) {
        record(10, true);
        return false;
    }
    bool firstPass = true;
    for (;;) {
        QStringList next;
        bool expanded = false;
        for (const QString& path : list) {
            const QFileInfo info(path);
            if (!info.isDir()) {
                next << path;
                continue;
            }
            // Only folders named as sources are kept, because entryName builds the stored names
            // from them.
            if (firstPass)
                m_topFolders << path;
            const QStringList entries = QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries)
                next << path + QLatin1Char('/') + entry;
            expanded = expanded || !entries.isEmpty();
        }
        list = next;
        firstPass = false;
        if (!expanded)
            break;
    }
    files.clear();
    for (const QString& path : list)
        if (!QFileInfo(path).isDir())
            files << path;
    return true;
}

// Keeps the source folder's own name: with folder D:/in/data, the file D:/in/data/sub/a.txt is
// stored as data\sub\a.txt. The separator check keeps D:/in/data2 from matching. A file named
// directly as a source gets its bare name.
QString ClsCombine::entryName(const QString& file) const
{
    for (const QString& folder : m_topFolders) {
        if (file.size() > folder.size() && file.startsWith(folder, Qt::CaseInsensitive) && isSeparator(file[folder.size()])) {
            QString name = lastPart(folder) + file.mid(folder.size());
            name.replace(QLatin1Char('/'), QLatin1Char('\\'));
            return name;
        }
    }
    return lastPart(file);
}

void ClsCombine::BinaryCombine()
{
    m_success = false;
    m_errCode = 0;
    m_errTag = false;
    if (m_destination.trimmed().isEmpty())
        return record(9, false);
    QString target = m_destination;
    // A folder as destination gets a fixed file name; otherwise the destination is itself the file
    // name. The extension is added to both further down.
    if (m_destinationIsFolder || QFileInfo(m_destination).isDir())
        target = m_destination + QStringLiteral("/合并文件");
    QStringList files;
    if (!formatSource(files))
        return;
    if (files.isEmpty())
        return;
    // Ends without a code, so m_success staying false is the sign of it.
    if (files.size() > kMaxFiles)
        return;
    QList<QByteArray> contents;
    qint64 total = 0;
    for (const QString& file : files) {
        QByteArray bytes;
        if (!readWhole(file, bytes))
            return;
        total += bytes.size();
        contents << bytes;
    }
    // One more than the files, because entry 0 stays zeroed and real entries start at 1;
    // binaryExtract skips it likewise.
    const qint32 count = qint32(files.size() + 1);
    total += qint64(kLongEntry) * count + kCombineHead;
    // Checked in 64 bits before the total is narrowed to the 32-bit field.
    if (total > lzss::kMaxOriginalLength)
        return;
    QByteArray combined(kCombineHead + kLongEntry * count, '\0');
    qToLittleEndian<qint16>(qint16(count), combined.data());
    qToLittleEndian<qint32>(qint32(total), combined.data() + 2);
    QStringEncoder encoder(kCodec);
    // Positions count from 1. With two files the table has 3 entries or 408 bytes, so the first
    // content lies at offset 414 and is stored as 415.
    qint32 position = kLongEntry * count + 7;
    for (int k = 1; k < count; ++k) {
        char* entry = combined.data() + kCombineHead + kLongEntry * k;
        const QByteArray& bytes = contents[k - 1];
        qToLittleEndian<qint32>(qint32(bytes.size()), entry);
        qToLittleEndian<qint32>(position, entry + 4);
        QByteArray name = QByteArray(encoder.encode(entryName(files[k - 1]))).left(kLongEntry - 8);
        // Padded to exactly 128 bytes, the space left in the entry, so the copy cannot run into
        // the next one.
        name = name.leftJustified(kLongEntry - 8, ' ');
        std::copy(name.cbegin(), name.cend(), entry + 8);
        position += qint32(bytes.size());
    }
    for (const QByteArray& bytes : contents)
        combined += bytes;
    target += m_extension;
    // The sources are forgotten here, even if writing fails below, and must be given again for the
    // next pack.
    m_sources = QStringList(QString());
    if (!writeWhole(target, combined))
        return;
    if (!compress(target))
        return;
    m_success = true;
}

// Replaces the file by its compressed form. Every failure deletes the temporary file and leaves
// the original bytes at the path.
bool ClsCombine::compress(const QString& path)
{
    m_goOn = true;
    QByteArray bytes;
    const QString temp = temporaryPath(path);
    // A code other than 0 is recorded and raised; 0 means a file access failure, which goes to the
    // notify callback instead.
    auto fail = [&](int code) {
        QFile::remove(temp);
        if (code != 0)
            record(code, true);
        else if (m_notify)
            m_notify(Icon::Warning, QString::number(kFileAccessError) + kFileAccessText, QStringLiteral("Zip_Compress"));
        return false;
    };
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(2);
    QFile::remove(temp);
    if (!readWhole(path, bytes))
        return fail(0);
    // Also keeps the progress division below from having a zero divisor. A joined archive of even
    // one file has at least 6 + 272 = 278 bytes and passes.
    if (bytes.size() < kMinCompress)
        return fail(6);
    if (bytes.startsWith("FMX") || bytes.startsWith("FMZ"))
        return fail(7);
    lzss::CompressHead head;
    head.originalLength = qint32(bytes.size());
    head.revision = kRevision;
    lzss::Status status;
    const qint64 size = bytes.size();
    const QByteArray data = lzss::encode(bytes, [&](qint64 used) { return progress(float(double(used) / double(size))); }, &status);
    if (status != lzss::Status::Ok)
        return fail(254);
    // Written whole under the temporary name, then renamed over the original.
    QFile out(temp);
    // The flush brings out write errors that buffering would hide until after the rename.
    if (!out.open(QIODevice::WriteOnly) || out.write(lzss::writeHead(head)) != lzss::kHeadSize || out.write(data) != data.size()
        || !out.flush()) {
        out.close();
        return fail(0);
    }
    out.close();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(0);
    if (m_progress)
        m_progress(1.0f);
    return true;
}

void ClsCombine::Decompress()
{
    m_success = false;
    m_errCode = 0;
    m_errTag = false;
    m_skipped.clear();
    m_goOn = true;
    if (m_sourceFile.isEmpty() || !QFileInfo(m_sourceFile).isFile())
        return record(2, false);
    const QString temp = temporaryPath(m_sourceFile);
    QFile::remove(temp);
    QByteArray packed;
    if (!readWhole(m_sourceFile, packed))
        return;
    lzss::CompressHead head;
    // The coded data starts where the head says it ends, so that length must lie inside the file.
    if (!lzss::readHead(packed, head) || head.headLength < lzss::kHeadSize || head.headLength > packed.size())
        return record(4, false);
    // The kind of head decides the entry width, which binaryExtract needs to walk the table.
    m_shortNames = head.kind == "FMZ";
    QByteArray data;
    const qint64 length = head.originalLength;
    // Progress here counts the bytes produced against the length from the head, whereas compress
    // counts the bytes consumed.
    const lzss::Status status = lzss::decode(packed.constData() + head.headLength, packed.size() - head.headLength, length, data,
                                             [&](qint64 done) { return progress(float(double(done) / double(length))); });
    if (status == lzss::Status::Stopped)
        return record(254, false);
    if (status != lzss::Status::Ok)
        return record(5, false);
    if (!writeWhole(temp, data))
        return;
    m_sourceFile = temp;
    if (m_progress)
        m_progress(1.0f);
    // The files are cut from the data in memory. The temporary file is deleted when unpacking
    // succeeds and stays when it fails.
    m_success = binaryExtract(data, temp);
}

bool ClsCombine::binaryExtract(const QByteArray& data, const QString& tempPath)
{
    auto unexpected = [&](const QString& what) {
        if (m_notify)
            m_notify(Icon::Critical, QStringLiteral("Error %1: %2").arg(kFileAccessError).arg(kFileAccessText + QStringLiteral(" ") + what),
                     QStringLiteral("Zip_BinaryExtract"));
        return false;
    };
    const QFileInfo destination(m_destination);
    // A destination that does not exist yet is accepted, since mkpath creates it below; an
    // existing file is not.
    if (m_destination.isEmpty() || (destination.exists() && !destination.isDir()))
        return unexpected(m_destination);
    auto malformed = [&] {
        record(4, true);
        return false;
    };
    if (data.size() < kCombineHead)
        return malformed();
    const qint16 count = qFromLittleEndian<qint16>(data.constData());
    const qint32 total = qFromLittleEndian<qint32>(data.constData() + 2);
    // The stored total may differ from the real size by up to 15 bytes: a total of 1000 accepts
    // 985 to 1015.
    if (qAbs(qint64(data.size()) - total) > 15)
        return malformed();
    const int entrySize = m_shortNames ? kShortEntry : kLongEntry;
    // A count of 1 holds only the unused entry 0 and unpacks to nothing, successfully. The whole
    // table must fit before it is read.
    if (count < 1 || count > kMaxFiles + 1 || kCombineHead + qint64(entrySize) * count > data.size())
        return malformed();
    // Every entry is checked before the first file is written.
    struct Entry {
        qint64 offset;
        qint32 size;
        QString name;
    };
    QList<Entry> entries;
    for (int k = 1; k < count; ++k) {
        const char* p = data.constData() + kCombineHead + qint64(entrySize) * k;
        const qint32 size = qFromLittleEndian<qint32>(p);
        const qint32 position = qFromLittleEndian<qint32>(p + 4);
        // Computed in 64 bits so that large fields cannot wrap. In 500 bytes of data, position 415
        // with size 86 ends exactly at 500 and passes; size 87 is refused.
        if (size < 0 || position < 1 || qint64(position) - 1 + size > data.size())
            return malformed();
        QByteArray raw(p + 8, entrySize - 8);
        // Both spaces and zero bytes count as padding of the name field.
        while (!raw.isEmpty() && (raw.back() == ' ' || raw.back() == '\0'))
            raw.chop(1);
        entries.append({qint64(position) - 1, size, QStringDecoder(kCodec).decode(raw)});
    }
    for (const Entry& entry : entries) {
        if (unsafeName(entry.name)) {
            // A refused name is listed and the rest is still unpacked, so a successful run can
            // have skipped entries.
            m_skipped << entry.name;
            continue;
        }
        QString relative = entry.name;
        // Stored names use backslashes; turned into slashes, they let mkpath create the folders in
        // between.
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = m_destination + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return unexpected(target);
        // A failure here ends the run, and the files already written stay.
        if (!writeWhole(target, data.mid(entry.offset, entry.size)))
            return unexpected(target);
    }
    QFile::remove(tempPath);
    return true;
}
