#include "platform/office/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace office {

namespace {

struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

constexpr zip_uint64_t kLargestPart = 64u << 20;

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
    for (const ZipPart& part : parts) {
        zip_source_t* source = zip_source_buffer(z.get(), part.bytes.constData(), static_cast<zip_uint64_t>(part.bytes.size()), 0);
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
