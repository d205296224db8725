#include "platform/office/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

constexpr zip_uint64_t kLargestPart = 64u << 20;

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
    const QFileInfo target(path);
    if (!target.dir().exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
    QString temporary;
    {
        QTemporaryFile probe(target.absoluteDir().filePath(QStringLiteral(".docx-XXXXXX")));
        probe.setAutoRemove(false);
        if (!probe.open())
            return QStringLiteral("文件夹“%1”不能写入：%2")
                .arg(QDir::toNativeSeparators(target.absolutePath()), probe.errorString());
        temporary = probe.fileName();
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    int zerr = 0;
    std::unique_ptr<zip_t, ZipDiscard> z(zip_open(temporaryName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr));
    const auto fail = [&](const QString& why) {
        z.reset();
        QFile::remove(temporary);
        return why;
    };
    if (!z)
        return fail(QStringLiteral("文件“%1”不能建立。").arg(QDir::toNativeSeparators(temporary)));
    // The pieced parts' sources live until the package is closed.
    std::vector<std::unique_ptr<PieceSource>> pieced;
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
            return fail(QString::fromUtf8(zip_strerror(z.get())));
        const zip_int64_t index = zip_file_add(z.get(), part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(QString::fromUtf8(zip_strerror(z.get())));
        }
        zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The buffers stay alive until the package is closed, which writes it.
    if (zip_close(z.get()) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(z.get()));
        return fail(QStringLiteral("文件“%1”不能写入：%2").arg(QDir::toNativeSeparators(path), why));
    }
    (void)z.release();
    if (std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(path));
    }
    return {};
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
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        ZipPart part;
        if (!readPart(z.get(), static_cast<zip_uint64_t>(i), st, part.bytes) || !(st.valid & ZIP_STAT_NAME))
            return fail(QStringLiteral("文件“%1”已损坏。").arg(QDir::toNativeSeparators(path)));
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
    return index >= 0 && readPart(zip_, static_cast<zip_uint64_t>(index), st, out);
}

}  // namespace office
