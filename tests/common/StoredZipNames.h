#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>
#include <zip.h>

// How the entry names of a ZIP archive are stored, as readers other than the program's own see
// them: libzip's raw names with their UTF-8 mark, and Info-ZIP's listing. The e-bid packages store
// code-page-936 bytes without the mark.
namespace zipnames_test {

struct StoredName {
    QByteArray raw;
    bool marked = false;  // the UTF-8 mark (general purpose bit 11)
};

// libzip gives a non-ASCII name back unchanged under ZIP_FL_ENC_STRICT only when it is marked
// UTF-8 (it converts an unmarked one from code page 437).
inline QList<StoredName> storedNames(const QString& archive)
{
    QList<StoredName> out;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const QByteArray raw = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        const QByteArray strict = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT);
        bool ascii = true;
        for (const char c : raw)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        out.push_back({raw, !ascii && raw == strict});
    }
    zip_discard(z);
    return out;
}

// The code-page-936 bytes of names.
inline QSet<QByteArray> codePage936(const QStringList& names)
{
    QStringEncoder gbk("GB18030");
    QSet<QByteArray> out;
    for (const QString& n : names)
        out.insert(gbk.encode(n));
    return out;
}

// The raw names of the entries that carry no UTF-8 mark; a marked one comes back as "<marked>"
// followed by its bytes, so that a comparison with codePage936() fails on it.
inline QSet<QByteArray> unmarkedNames(const QString& archive)
{
    QSet<QByteArray> out;
    for (const StoredName& n : storedNames(archive))
        out.insert(n.marked ? QByteArray("<marked>") + n.raw : n.raw);
    return out;
}

// Clears the UTF-8 mark of the one entry of an archive libzip wrote (its local header at 0, the
// central header found by its signature), as a tool of code page 936 leaves the entry.
inline void unmarkOnlyEntry(const QString& archive)
{
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_TRUE(bytes.startsWith(QByteArray("PK\x03\x04", 4)));
    ASSERT_GT(central, 0);
    bytes[7] = char(bytes[7] & ~0x08);
    bytes[central + 9] = char(bytes[central + 9] & ~0x08);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An archive of one entry stored under `name`'s code-page-936 bytes without the UTF-8 mark, as
// the e-bid platforms' own tools write it.
inline void writeUnmarkedArchive(const QString& archive, const QString& name, const QByteArray& data)
{
    QStringEncoder gbk("GB18030");
    const QByteArray raw = gbk.encode(name);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_source_t* src = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
    ASSERT_GE(zip_file_add(z, raw.constData(), src, ZIP_FL_ENC_GUESS), 0) << zip_strerror(z);
    ASSERT_EQ(zip_close(z), 0);
    unmarkOnlyEntry(archive);
}

inline bool haveZipinfo() { return !QStandardPaths::findExecutable(QStringLiteral("zipinfo")).isEmpty(); }

// The names Info-ZIP's zipinfo lists (as the bytes it prints, one a line).
inline QSet<QByteArray> zipinfoNames(const QString& archive)
{
    QProcess info;
    info.start(QStringLiteral("zipinfo"), {QStringLiteral("-1"), archive});
    info.waitForFinished(30000);
    QSet<QByteArray> out;
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            out.insert(line);
    return out;
}

}  // namespace zipnames_test
