#include "platform/office/ZipPackage.h"

#include "platform/office/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace office {

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// The whole content of a memory source the package was written into.
bool sourceBytes(zip_source_t* source, QByteArray& out)
{
    if (zip_source_open(source) != 0)
        return false;
    bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(source) : -1;
    ok = size >= 0 && size < (zip_int64_t(1) << 31) && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<qsizetype>(size));
        ok = zip_source_read(source, out.data(), static_cast<zip_uint64_t>(size)) == size;
    }
    zip_source_close(source);
    return ok;
}

constexpr zip_uint64_t kLargestPart = 64u << 20;
// A whole package: what all its parts hold together, and how many parts it has. An office file
// the program writes or reads is a few megabytes in a few dozen parts.
constexpr zip_uint64_t kLargestPackage = 256u << 20;
constexpr zip_int64_t kMostParts = 4096;

// The package's part count, or -1 when it has more parts than are read.
zip_int64_t partCount(zip_t* z)
{
    const zip_int64_t count = zip_get_num_entries(z, 0);
    return count >= 0 && count <= kMostParts ? count : -1;
}

// A part read from its pieces as the package is written. It tells the package what a buffer
// source tells: its length, its time, and that it is stored as it is until compressed.
struct PieceSource {
    std::function<std::function<bool(QByteArray&)>()> make;
    zip_uint64_t size = 0;
    time_t mtime = 0;
    std::function<bool(QByteArray&)> next;
    QByteArray buffer;
    qsizetype at = 0;
    bool done = false;
    zip_error_t error{};
};

zip_int64_t readPieces(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<PieceSource*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->next = s->make();
        s->buffer.clear();
        s->at = 0;
        s->done = false;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* out = static_cast<char*>(data);
        zip_uint64_t n = 0;
        while (n < length) {
            if (s->at == s->buffer.size()) {
                s->buffer.clear();
                s->at = 0;
                if (s->done || !s->next(s->buffer)) {
                    s->done = true;
                    break;
                }
                continue;
            }
            const zip_uint64_t k = std::min<zip_uint64_t>(length - n, zip_uint64_t(s->buffer.size() - s->at));
            std::memcpy(out + n, s->buffer.constData() + s->at, k);
            n += k;
            s->at += qsizetype(k);
        }
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        s->next = nullptr;
        s->buffer = QByteArray();
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&s->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->mtime = s->mtime;
        st->size = s->size;
        st->comp_size = s->size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD
                    | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The part at index, with what the package tells of it; false when it cannot be read whole or is
// above the largest size read.
bool readPart(zip_t* z, zip_uint64_t index, zip_stat_t& st, QByteArray& out)
{
    if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kLargestPart)
        return false;
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f)
        return false;
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = st.size ? zip_fread(f, out.data(), st.size) : 0;
    zip_fclose(f);
    return n == static_cast<zip_int64_t>(st.size);
}

}  // namespace

QString writeZipPackage(const QString& path, const QVector<ZipPart>& parts)
{
    ReplacingFile file(path);
    if (QString why = file.open(); !why.isEmpty())
        return why;
    // The package is put together in memory and written into the one temporary: the zip library
    // makes no temporary files of its own.
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!memory) {
        zip_error_fini(&zerr);
        return QStringLiteral("内存不足，文件“%1”不能写入。").arg(QDir::toNativeSeparators(path));
    }
    std::unique_ptr<zip_source_t, SourceFree> keep(memory);
    // The pieced parts' sources live until the package is closed (or discarded).
    std::vector<std::unique_ptr<PieceSource>> pieced;
    std::unique_ptr<zip_t, ZipDiscard> z(zip_open_from_source(memory, ZIP_TRUNCATE, &zerr));
    zip_error_fini(&zerr);
    if (!z)
        return QStringLiteral("文件“%1”不能建立。").arg(QDir::toNativeSeparators(path));
    // The package now holds the source too; this reference keeps it for reading back once the
    // package is closed.
    zip_source_keep(memory);
    for (const ZipPart& part : parts) {
        zip_source_t* source = nullptr;
        if (part.pieces) {
            auto s = std::make_unique<PieceSource>();
            s->make = part.pieces;
            s->mtime = std::time(nullptr);
            zip_error_init(&s->error);
            const std::function<bool(QByteArray&)> next = part.pieces();
            QByteArray piece;
            while (next(piece)) {
                s->size += zip_uint64_t(piece.size());
                piece.clear();
            }
            source = zip_source_function(z.get(), readPieces, s.get());
            pieced.push_back(std::move(s));
        } else {
            source = zip_source_buffer(z.get(), part.bytes.constData(), static_cast<zip_uint64_t>(part.bytes.size()), 0);
        }
        if (!source)
            return QString::fromUtf8(zip_strerror(z.get()));
        const zip_int64_t index = zip_file_add(z.get(), part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return QString::fromUtf8(zip_strerror(z.get()));
        }
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The parts' buffers stay alive until the package is closed, which writes it.
    if (zip_close(z.get()) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(z.get()));
        return QStringLiteral("文件“%1”不能写入：%2").arg(QDir::toNativeSeparators(path), why);
    }
    (void)z.release();
    QByteArray bytes;
    if (!sourceBytes(memory, bytes))
        return QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(path));
    if (QString why = file.write(bytes); !why.isEmpty())
        return why;
    return file.commit();
}

bool readZipPackage(const QString& path, QVector<ZipPart>& parts, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    parts.clear();
    int zerr = 0;
    std::unique_ptr<zip_t, ZipDiscard> z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr));
    if (!z)
        return fail(QFileInfo::exists(path) ? QStringLiteral("文件“%1”不是有效的文档。").arg(QDir::toNativeSeparators(path))
                                            : QStringLiteral("文件“%1”不存在。").arg(QDir::toNativeSeparators(path)));
    const QString damaged = QStringLiteral("文件“%1”已损坏。").arg(QDir::toNativeSeparators(path));
    const zip_int64_t count = partCount(z.get());
    if (count < 0)
        return fail(damaged);
    // The sizes the package gives are added up before anything is unpacked; a part never yields
    // more than its given size.
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > kLargestPart || (total += st.size) > kLargestPackage)
            return fail(damaged);
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ZipPart part;
        if (!readPart(z.get(), static_cast<zip_uint64_t>(i), st, part.bytes) || !(st.valid & ZIP_STAT_NAME))
            return fail(damaged);
        part.name = QString::fromUtf8(st.name);
        part.compress = !(st.valid & ZIP_STAT_COMP_METHOD) || st.comp_method != ZIP_CM_STORE;
        parts << part;
    }
    return true;
}

const ZipPart* findZipPart(const QVector<ZipPart>& parts, const QString& name)
{
    for (const ZipPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

ZipPart* findZipPart(QVector<ZipPart>& parts, const QString& name)
{
    parts.detach();  // the part found may be changed
    return const_cast<ZipPart*>(findZipPart(std::as_const(parts), name));
}

ZipPartReader::ZipPartReader(const QString& path)
{
    int zerr = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (zip_ && partCount(zip_) < 0) {
        zip_discard(zip_);
        zip_ = nullptr;
    }
}

ZipPartReader::~ZipPartReader()
{
    if (zip_)
        zip_discard(zip_);
}

bool ZipPartReader::read(const QString& name, QByteArray& out) const
{
    if (!zip_)
        return false;
    const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), 0);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > kLargestPackage - std::min(read_, kLargestPackage))
        return false;
    if (!readPart(zip_, static_cast<zip_uint64_t>(index), st, out))
        return false;
    read_ += st.size;
    return true;
}

}  // namespace office
