#include "storage/UnitWorkFile.h"

#include "foundation/TemporaryFiles.h"
#include "storage/AtomicFileWriter.h"
#include "storage/TemporaryCleanup.h"
#include "platform/system/Crc32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace UnitWorkFile {
namespace {

using storage::AtomicFileWriter;
using sys::crc32Update;
using storage::systemErrorText;

constexpr const char* kCodec = "GB18030";
constexpr qint64 kMaxHeader = 64 * 1024 * 1024;
constexpr int kMaxLengthDigits = 9;
constexpr int kMaxComponentBytes = 255;
constexpr int kMaxPathBytes = 4000;
constexpr qint64 kBufferSize = 1024 * 1024;
constexpr QStringView kListLine = u"UWF1\r\n";
constexpr QStringView kCrLf = u"\r\n";

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

Result ok() { return {}; }
Result failed(const QString& message) { return {Status::Failed, message}; }

Result damaged(const QString& container, const QString& why)
{
    return {Status::Damaged, QStringLiteral("工程文件“%1”已损坏：%2。").arg(native(container), why)};
}

// An open file descriptor that closes itself.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Opens a plain file for reading. Anything else (a pipe, a device, a folder) is refused with
// ENOENT without being opened (opening a device can do something) and without waiting on it: a
// pipe put there meanwhile would block a reader until a writer came.
int openForReading(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// Reads up to size bytes; returns the count read (less only at the end of the file) or -1.
qint64 readFully(int fd, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

bool isAllDigits(QStringView s, int maxDigits)
{
    if (s.isEmpty() || s.size() > maxDigits)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The blanks that Trim removes: spaces only.
QString trimBlanks(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin) == u' ')
        ++begin;
    while (end > begin && s.at(end - 1) == u' ')
        --end;
    return s.mid(begin, end - begin);
}

struct Head {
    qint64 headerStart = 0;  // first byte of the header text
    qint64 headerLength = 0;
    qint64 fileSize = 0;
};

// Reads "digits`" at the start of the file.
Result readHead(int fd, const QString& container, Head* head)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
    head->fileSize = st.st_size;
    char start[kMaxLengthDigits + 1];
    const qint64 n = readFully(fd, start, sizeof start);
    if (n < 0)
        return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
    int accent = -1;
    for (int i = 0; i < n; ++i) {
        if (start[i] == '`') {
            accent = i;
            break;
        }
        if (start[i] < '0' || start[i] > '9')
            break;
    }
    if (accent <= 0)
        return damaged(container, QStringLiteral("文件头不完整"));
    qint64 length = 0;
    for (int i = 0; i < accent; ++i)
        length = length * 10 + (start[i] - '0');
    head->headerStart = accent + 1;
    head->headerLength = length;
    if (length <= 0 || length > kMaxHeader || head->headerStart + length > head->fileSize)
        return damaged(container, QStringLiteral("文件头长度不对"));
    return ok();
}

Result readHeaderText(int fd, const QString& container, const Head& head, QByteArray* bytes)
{
    bytes->resize(head.headerLength);
    qint64 done = 0;
    while (done < head.headerLength) {
        const ssize_t n = ::pread(fd, bytes->data() + done, static_cast<size_t>(head.headerLength - done),
                                  head.headerStart + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
        }
        if (n == 0)
            return damaged(container, QStringLiteral("文件头不完整"));
        done += n;
    }
    return ok();
}

// The head and the header text of a container, decoded (the tag, "@", the entry list).
Result readDecodedHeader(int fd, const QString& container, QString* text)
{
    Head head;
    if (Result r = readHead(fd, container, &head); !r.ok())
        return r;
    QByteArray bytes;
    if (Result r = readHeaderText(fd, container, head, &bytes); !r.ok())
        return r;
    *text = QStringDecoder(kCodec).decode(bytes);
    return ok();
}

// One pass over the entry list, linear in its length: every path is kept once (the sets share
// the entries' strings), and the folder an entry lies in is found as an earlier folder entry
// rather than by taking every prefix of every path apart.
Result parseEntryList(const QString& container, QStringView list, const Head& head, Contents* contents)
{
    const QString bad = QStringLiteral("文件目录不对");
    if (!list.startsWith(kListLine) || !list.endsWith(kCrLf))
        return damaged(container, bad);
    QStringView rest = list.mid(kListLine.size());
    qsizetype end = rest.indexOf(kCrLf);
    const QStringView countText = rest.left(end);
    if (!isAllDigits(countText, 7))
        return damaged(container, bad);
    const int count = countText.toInt();
    if (count > kMaxEntries)
        return damaged(container, QStringLiteral("文件太多（超过%1个）").arg(kMaxEntries));
    rest = rest.mid(end + kCrLf.size());

    contents->entries.clear();
    contents->entries.reserve(count);
    QSet<QString> folders, seen;
    folders.reserve(count);
    seen.reserve(count);
    const qint64 dataOffset = head.headerStart + head.headerLength;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        end = rest.indexOf(kCrLf);
        if (end < 0)
            return damaged(container, bad);
        const QStringView line = rest.left(end);
        rest = rest.mid(end + kCrLf.size());
        Entry e;
        QStringView path;
        if (line.startsWith(u"D\t")) {
            e.folder = true;
            path = line.mid(2);
        } else if (line.startsWith(u"F\t")) {
            const qsizetype a = line.indexOf(u'\t', 2);
            const qsizetype b = a < 0 ? -1 : line.indexOf(u'\t', a + 1);
            if (b < 0 || b - a - 1 != 8 || !isAllDigits(line.mid(2, a - 2), 18))
                return damaged(container, bad);
            bool crcOk = false;
            e.size = line.mid(2, a - 2).toLongLong();
            e.crc = line.mid(a + 1, 8).toUInt(&crcOk, 16);
            if (!crcOk)
                return damaged(container, bad);
            path = line.mid(b + 1);
            total += e.size;
            if (e.size > head.fileSize || total > head.fileSize)
                return damaged(container, QStringLiteral("文件大小不对"));
        } else {
            return damaged(container, bad);
        }
        if (path.contains(u'\t'))
            return damaged(container, bad);
        e.path = path.toString();
        if (!isSafeEntryPath(e.path))
            return damaged(container, QStringLiteral("含有不安全的路径“%1”").arg(e.path));
        if (e.path.count(u'/') >= kMaxDepth)
            return damaged(container, QStringLiteral("路径“%1”的层次太深").arg(e.path));
        if (seen.contains(e.path))
            return damaged(container, QStringLiteral("路径“%1”重复").arg(e.path));
        // What lies in a folder comes after the folder's own entry, as pack() writes it; so no
        // path can be both a file and a folder.
        if (const qsizetype slash = e.path.lastIndexOf(u'/'); slash > 0 && !folders.contains(e.path.left(slash)))
            return damaged(container, QStringLiteral("路径“%1”不在文件夹中").arg(e.path));
        seen.insert(e.path);
        if (e.folder)
            folders.insert(e.path);
        contents->entries.append(std::move(e));
    }
    if (!rest.isEmpty())
        return damaged(container, bad);
    if (dataOffset + total != head.fileSize)
        return damaged(container, QStringLiteral("文件大小不对"));
    contents->dataOffset = dataOffset;
    return ok();
}

// Reads the header of an open container into contents.
Result readContents(int fd, const QString& container, Contents* contents)
{
    Head head;
    if (Result r = readHead(fd, container, &head); !r.ok())
        return r;
    QByteArray bytes;
    if (Result r = readHeaderText(fd, container, head, &bytes); !r.ok())
        return r;
    QStringDecoder decoder(kCodec);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return damaged(container, QStringLiteral("文件头不是有效的文字"));
    const qsizetype at = text.indexOf(u'@');
    if (at < 0)
        return damaged(container, QStringLiteral("文件头不完整"));
    contents->tag = trimBlanks(text.left(at));
    return parseEntryList(container, QStringView(text).mid(at + 1), head, contents);
}

// Streams `size` bytes from fd (at its current position) through the CRC and, when out is set,
// into it. Returns false with a message when the bytes cannot be read or do not match.
Result streamEntry(int fd, const QString& container, const Entry& e, std::vector<char>& buffer,
                   AtomicFileWriter* outFile, int outFd)
{
    quint32 crc = 0;
    qint64 left = e.size;
    while (left > 0) {
        const qint64 want = std::min<qint64>(left, static_cast<qint64>(buffer.size()));
        const qint64 n = readFully(fd, buffer.data(), want);
        if (n < 0)
            return damaged(container, QStringLiteral("无法读取：%1").arg(systemErrorText(errno)));
        if (n < want)
            return damaged(container, QStringLiteral("文件不完整"));
        crc = crc32Update(crc, buffer.data(), static_cast<size_t>(n));
        if (outFile && !outFile->write(buffer.data(), n))
            return failed(outFile->errorString());
        if (outFd >= 0) {
            const char* p = buffer.data();
            qint64 rest = n;
            while (rest > 0) {
                const ssize_t w = ::write(outFd, p, static_cast<size_t>(rest));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return failed(QStringLiteral("写入“%1”失败：%2").arg(e.path, systemErrorText(errno)));
                }
                p += w;
                rest -= w;
            }
        }
        left -= n;
    }
    if (crc != e.crc)
        return damaged(container, QStringLiteral("“%1”的校验码不对").arg(e.path));
    return ok();
}

Result checkData(int fd, const QString& container, const Contents& contents, std::vector<char>& buffer)
{
    if (::lseek(fd, contents.dataOffset, SEEK_SET) < 0)
        return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
    for (const Entry& e : contents.entries) {
        if (e.folder)
            continue;
        if (Result r = streamEntry(fd, container, e, buffer, nullptr, -1); !r.ok())
            return r;
    }
    return ok();
}

// ---- packing ----

struct PackItem {
    QString source;  // the file on disk; empty for a folder
    Entry entry;
};

Result collect(const QString& folder, const QString& prefix, QList<PackItem>* items)
{
    const QFileInfoList list = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& info : list) {
        // A temporary left by a killed write or analysis is no part of the unit work.
        if (storage::isProgramTemporary(info.fileName()))
            continue;
        const QString path = prefix + QLatin1Char('/') + info.fileName();
        if (!isSafeEntryPath(path))
            return failed(QStringLiteral("文件名“%1”不能存入工程文件。").arg(native(info.absoluteFilePath())));
        // Nothing is written that reading would refuse.
        if (items->size() >= kMaxEntries)
            return failed(QStringLiteral("工程文件中的文件太多（超过%1个）。").arg(kMaxEntries));
        if (path.count(u'/') >= kMaxDepth)
            return failed(QStringLiteral("“%1”的文件夹层次太深，不能存入工程文件。").arg(native(info.absoluteFilePath())));
        if (info.isDir()) {
            if (info.isSymLink())
                return failed(QStringLiteral("“%1”是文件夹链接，不能存入工程文件。").arg(native(info.absoluteFilePath())));
            items->append({QString(), Entry{path, true, 0, 0}});
            if (Result r = collect(info.absoluteFilePath(), path, items); !r.ok())
                return r;
        } else if (info.isFile()) {
            items->append({info.absoluteFilePath(), Entry{path, false, info.size(), 0}});
        }
    }
    return ok();
}

QByteArray encode(QStringEncoder& encoder, const QString& text)
{
    return encoder.encode(text);
}

}  // namespace

QString storedTag(const QString& tag)
{
    QString t = tag;
    t.replace(u'@', QChar(0xFF20));
    return t;
}

namespace {
constexpr char16_t kTagSeparator = u';';
constexpr char16_t kSeparatorInValue = u'\x1F';
}  // namespace

QString tagValue(const QString& value)
{
    QString v = value;
    v.replace(kTagSeparator, kSeparatorInValue);
    return v;
}

QStringList splitTag(const QString& tag)
{
    QStringList pieces = tag.split(kTagSeparator);
    for (QString& piece : pieces)
        piece.replace(kSeparatorInValue, kTagSeparator);
    return pieces;
}

bool isSafeEntryPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return false;
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter() && path.at(0).unicode() < 128)
        return false;
    // One pass, without copies: the reader checks every entry of a header that may be long.
    qsizetype pathBytes = 0, partBytes = 0, partStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path.at(i) == u'/') {
            const QStringView part = QStringView(path).mid(partStart, i - partStart);
            if (part.isEmpty() || part == u"." || part == u"..")
                return false;
            if (partBytes > kMaxComponentBytes)
                return false;
            pathBytes += partBytes + (i < path.size() ? 1 : 0);
            partBytes = 0;
            partStart = i + 1;
            continue;
        }
        const char16_t c = path.at(i).unicode();
        if (c < 0x20 || c == 0x7F || c == u'\\')
            return false;
        // Its length in UTF-8, as the file system counts it: a surrogate pair is four bytes.
        partBytes += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isSurrogate(c) ? 2 : 3;
    }
    return pathBytes <= kMaxPathBytes;
}

Result pack(const QStringList& sources, const QString& target, const QString& tag)
{
    QList<PackItem> items;
    QSet<QString> roots;
    for (const QString& source : sources) {
        const QFileInfo info(QDir::cleanPath(source));
        const QString name = info.fileName();
        if (!isSafeEntryPath(name))
            return failed(QStringLiteral("文件名“%1”不能存入工程文件。").arg(native(source)));
        if (roots.contains(name))
            return failed(QStringLiteral("“%1”与另一项同名，不能存入同一个工程文件。").arg(native(source)));
        roots.insert(name);
        if (info.isDir()) {
            items.append({QString(), Entry{name, true, 0, 0}});
            if (Result r = collect(info.absoluteFilePath(), name, &items); !r.ok())
                return r;
        } else if (info.isFile()) {
            items.append({info.absoluteFilePath(), Entry{name, false, info.size(), 0}});
        } else {
            return failed(QStringLiteral("找不到“%1”。").arg(native(source)));
        }
    }

    if (items.size() > kMaxEntries)
        return failed(QStringLiteral("工程文件中的文件太多（超过%1个）。").arg(kMaxEntries));

    // Temporaries of this file that earlier saves left behind when they were killed go first.
    storage::removeAbandonedTemporariesOf(target);

    // The header, with every CRC written as a placeholder of fixed width that is filled in
    // once the file's bytes have gone through; the header's length does not change.
    QStringEncoder encoder(kCodec);
    QByteArray header = encode(encoder, storedTag(tag));
    header += '@';
    header += "UWF1\r\n" + QByteArray::number(items.size()) + "\r\n";
    std::vector<qint64> crcOffsets(items.size(), -1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Entry& e = items.at(i).entry;
        if (e.folder) {
            header += "D\t";
        } else {
            header += "F\t" + QByteArray::number(e.size) + '\t';
            crcOffsets[i] = header.size();
            header += "00000000\t";
        }
        header += encode(encoder, e.path);
        header += "\r\n";
    }
    if (encoder.hasError())
        return failed(QStringLiteral("工程信息含有不能保存的字符。"));
    if (header.size() > kMaxHeader)
        return failed(QStringLiteral("工程文件中的文件太多。"));
    const QByteArray head = QByteArray::number(header.size()) + '`';
    const qint64 headerStart = head.size();

    AtomicFileWriter out(target);
    if (!out.open() || !out.write(head) || !out.write(header))
        return failed(out.errorString());

    std::vector<char> buffer(kBufferSize);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PackItem& item = items.at(i);
        if (item.entry.folder)
            continue;
        Fd in(openForReading(item.source));
        if (!in.valid())
            return failed(QStringLiteral("无法读取“%1”：%2").arg(native(item.source), systemErrorText(errno)));
        quint32 crc = 0;
        qint64 left = item.entry.size;
        while (left > 0) {
            const qint64 want = std::min<qint64>(left, kBufferSize);
            const qint64 n = readFully(in.get(), buffer.data(), want);
            if (n < 0)
                return failed(QStringLiteral("无法读取“%1”：%2").arg(native(item.source), systemErrorText(errno)));
            if (n < want)
                break;
            crc = crc32Update(crc, buffer.data(), static_cast<size_t>(n));
            if (!out.write(buffer.data(), n))
                return failed(out.errorString());
            left -= n;
        }
        // A file that shrank or grew while it was read would make the sizes lie.
        char probe;
        if (left != 0 || readFully(in.get(), &probe, 1) != 0)
            return failed(QStringLiteral("“%1”在保存时被改动，请重新保存。").arg(native(item.source)));
        const QByteArray hex = QByteArray::number(crc, 16).toUpper().rightJustified(8, '0');
        if (!out.writeAt(headerStart + crcOffsets[i], hex.constData(), 8))
            return failed(out.errorString());
    }
    if (!out.commit())
        return failed(out.errorString());
    return ok();
}

Result read(const QString& container, Contents* contents, bool withData)
{
    if (!QFileInfo(container).isFile())
        return {Status::NotFound, QStringLiteral("找不到工程文件“%1”。").arg(native(container))};
    Fd fd(openForReading(container));
    if (!fd.valid())
        return failed(QStringLiteral("无法打开“%1”：%2").arg(native(container), systemErrorText(errno)));
    if (Result r = readContents(fd.get(), container, contents); !r.ok())
        return r;
    if (!withData)
        return ok();
    std::vector<char> buffer(kBufferSize);
    return checkData(fd.get(), container, *contents, buffer);
}

Result readTag(const QString& container, QString* tag)
{
    if (!QFileInfo(container).isFile())
        return {Status::NotFound, QStringLiteral("找不到工程文件“%1”。").arg(native(container))};
    Fd fd(openForReading(container));
    if (!fd.valid())
        return failed(QStringLiteral("无法打开“%1”：%2").arg(native(container), systemErrorText(errno)));
    // The project tree reads the tag of every unit work: only the header's beginning, up to the
    // "@", is read and decoded, however long the entry list after it.
    Head head;
    if (Result r = readHead(fd.get(), container, &head); !r.ok())
        return r;
    QStringDecoder decoder(kCodec);
    QString text;
    std::vector<char> chunk(4096);
    for (qint64 done = 0; done < head.headerLength;) {
        const qint64 want = std::min<qint64>(head.headerLength - done, static_cast<qint64>(chunk.size()));
        const ssize_t n = ::pread(fd.get(), chunk.data(), static_cast<size_t>(want), head.headerStart + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
        if (n == 0)
            break;
        const qsizetype from = text.size();
        text += decoder.decode(QByteArrayView(chunk.data(), n));
        done += n;
        if (const qsizetype at = text.indexOf(u'@', from); at >= 0) {
            *tag = trimBlanks(text.left(at));
            return ok();
        }
    }
    return damaged(container, QStringLiteral("文件头不完整"));
}

namespace {

// Whether a file entry is one of `pages` (names below the container's top folder); every file is
// when no page is named.
bool wantedFile(const Entry& e, const QStringList& pages)
{
    if (pages.isEmpty())
        return true;
    const qsizetype slash = e.path.indexOf(u'/');
    return slash > 0 && pages.contains(QStringView(e.path).mid(slash + 1));
}

// Writes the checked entries into `folder` (fresh and empty), reading the data from fd: every
// entry, or with `pages` the files of those names below the top folder and the top folders.
Result writeEntries(int fd, const QString& container, const Contents& contents, const QString& folder,
                    const QStringList& pages)
{
    qint64 at = contents.dataOffset;  // where the next file's bytes begin
    bool positioned = false;
    std::vector<char> buffer(kBufferSize);
    // The checks have made sure that every entry's folder has its own entry before it, so each
    // folder is made once, in one step, inside a folder that exists.
    for (const Entry& e : contents.entries) {
        const QString path = folder + QLatin1Char('/') + e.path;
        if (e.folder) {
            if (!pages.isEmpty() && e.path.contains(u'/'))
                continue;
            if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
                return failed(QStringLiteral("无法建立文件夹“%1”：%2").arg(native(path), systemErrorText(errno)));
            continue;
        }
        const qint64 start = at;
        at += e.size;
        if (!wantedFile(e, pages)) {
            positioned = false;
            continue;
        }
        if (!positioned && ::lseek(fd, start, SEEK_SET) < 0)
            return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
        positioned = true;
        Fd out(::open(QFile::encodeName(path).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out.valid())
            return failed(QStringLiteral("无法写入“%1”：%2").arg(native(path), systemErrorText(errno)));
        if (Result r = streamEntry(fd, container, e, buffer, nullptr, out.get()); !r.ok())
            return r;
    }
    return ok();
}

bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

Result unpack(const QString& container, const QString& destination, const QStringList& pages)
{
    Contents contents;
    if (Result r = read(container, &contents, true); !r.ok())
        return r;

    const QFileInfo dest(QDir::cleanPath(QFileInfo(destination).absoluteFilePath()));
    if (dest.exists() && !(dest.isDir() && !dest.isSymLink() && isEmptyFolder(dest.absoluteFilePath())))
        return failed(QStringLiteral("“%1”已经存在。").arg(native(dest.absoluteFilePath())));
    const QString parent = dest.absolutePath();
    if (!QDir().mkpath(parent))
        return failed(QStringLiteral("无法建立文件夹“%1”。").arg(native(parent)));

    // Locked while it is filled, so that one a killed program left behind can be told and removed.
    tempfiles::OwnerLock lock;
    const QString temp =
        tempfiles::createUniqueFolder(parent + QLatin1String("/.") + dest.fileName() + QLatin1String(".unpack-"), &lock);
    if (temp.isEmpty())
        return failed(QStringLiteral("无法在“%1”中建立临时文件夹：%2").arg(native(parent), systemErrorText(errno)));
    const QByteArray pattern = QFile::encodeName(temp);

    Fd fd(openForReading(container));
    Result r = fd.valid() ? writeEntries(fd.get(), container, contents, temp, pages)
                          : failed(QStringLiteral("无法打开“%1”：%2").arg(native(container), systemErrorText(errno)));
    if (r.ok()) {
        // rename() also replaces an empty folder of that name, in one step.
        const QByteArray to = QFile::encodeName(dest.absoluteFilePath());
        if (::rename(pattern.constData(), to.constData()) != 0)
            r = failed(QStringLiteral("无法建立“%1”：%2").arg(native(dest.absoluteFilePath()), systemErrorText(errno)));
    }
    if (!r.ok())
        QDir(temp).removeRecursively();
    return r;
}

Result rewriteTag(const QString& container, const QString& tag, const QString& tempPath, bool* replaceFailed)
{
    if (replaceFailed)
        *replaceFailed = false;
    Contents contents;
    if (Result r = read(container, &contents, false); !r.ok())
        return r;
    Fd fd(openForReading(container));
    if (!fd.valid())
        return failed(QStringLiteral("无法打开“%1”：%2").arg(native(container), systemErrorText(errno)));
    storage::removeAbandonedTemporariesOf(container);

    // The entry list is carried over as it stands; only the tag in front of it changes.
    QString oldText;
    if (Result r = readDecodedHeader(fd.get(), container, &oldText); !r.ok())
        return r;
    QStringEncoder encoder(kCodec);
    QByteArray header = encoder.encode(storedTag(tag) + oldText.mid(oldText.indexOf(u'@')));
    if (encoder.hasError())
        return failed(QStringLiteral("工程信息含有不能保存的字符。"));
    const QByteArray headBytes = QByteArray::number(header.size()) + '`';

    AtomicFileWriter out(container, tempPath);
    if (!out.open() || !out.write(headBytes) || !out.write(header))
        return failed(out.errorString());
    if (::lseek(fd.get(), contents.dataOffset, SEEK_SET) < 0)
        return failed(QStringLiteral("无法读取“%1”：%2").arg(native(container), systemErrorText(errno)));
    std::vector<char> buffer(kBufferSize);
    for (const Entry& e : contents.entries) {
        if (e.folder)
            continue;
        if (Result r = streamEntry(fd.get(), container, e, buffer, &out, -1); !r.ok())
            return r;
    }
    if (!out.commit()) {
        if (replaceFailed)
            *replaceFailed = out.renameFailed();
        return failed(out.errorString());
    }
    return ok();
}

}  // namespace UnitWorkFile
