#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include "platform/office/ZipPackage.h"

using office::ZipPart;

namespace {

QVector<ZipPart> sampleParts()
{
    return {{QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>"), true},
            {QStringLiteral("xl/workbook.xml"), QByteArrayLiteral("<workbook/>"), true},
            {QStringLiteral("xl/media/empty.bin"), QByteArray(), false},
            {QStringLiteral("xl/中文.xml"), QByteArray(5000, 'x'), true}};
}

}  // namespace

// A package written whole reads back part for part, in order, stored parts still stored; the
// same parts read one by one by name, missing names refused.
TEST(ZipPackage, PartsReadBackWholeAndByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xlsx"));
    ASSERT_TRUE(office::writeZipPackage(path, sampleParts()).isEmpty());

    QVector<ZipPart> parts;
    ASSERT_TRUE(office::readZipPackage(path, parts));
    ASSERT_EQ(parts.size(), sampleParts().size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].name, sampleParts()[i].name);
        EXPECT_EQ(parts[i].bytes, sampleParts()[i].bytes);
        if (parts[i].bytes.size() > 1000 || !sampleParts()[i].compress)  // tiny parts may be kept stored
            EXPECT_EQ(parts[i].compress, sampleParts()[i].compress) << parts[i].name.toStdString();
    }
    ASSERT_NE(office::findZipPart(parts, QStringLiteral("xl/workbook.xml")), nullptr);
    EXPECT_EQ(office::findZipPart(parts, QStringLiteral("xl/workbook.xml"))->bytes, QByteArrayLiteral("<workbook/>"));
    EXPECT_EQ(office::findZipPart(parts, QStringLiteral("xl/Workbook.xml")), nullptr);

    // A part found for changing is the list's own, not a shared copy's.
    const QVector<ZipPart> kept = parts;
    office::findZipPart(parts, QStringLiteral("xl/workbook.xml"))->bytes = "<changed/>";
    EXPECT_EQ(office::findZipPart(kept, QStringLiteral("xl/workbook.xml"))->bytes, QByteArrayLiteral("<workbook/>"));

    const office::ZipPartReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    for (const ZipPart& p : sampleParts()) {
        QByteArray bytes = "left over";
        EXPECT_TRUE(reader.read(p.name, bytes)) << p.name.toStdString();
        EXPECT_EQ(bytes, p.bytes);
    }
    QByteArray bytes;
    EXPECT_FALSE(reader.read(QStringLiteral("xl/sharedStrings.xml"), bytes));
}

// What is not a package opens as nothing and reads no part; the whole reader says why.
TEST(ZipPackage, NotAPackageReadsNothing)
{
    QTemporaryDir dir;
    const QString notZip = dir.filePath(QStringLiteral("bad.xlsx"));
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 not really a package");
    f.close();
    const QString missing = dir.filePath(QStringLiteral("none.xlsx"));

    for (const QString& path : {notZip, missing}) {
        const office::ZipPartReader reader(path);
        EXPECT_FALSE(reader.isOpen());
        QByteArray bytes;
        EXPECT_FALSE(reader.read(QStringLiteral("xl/workbook.xml"), bytes));
        QVector<ZipPart> parts;
        QString error;
        EXPECT_FALSE(office::readZipPackage(path, parts, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// A part made from its pieces while the package is written reads back as the same bytes written
// whole, whatever the pieces' sizes (empty ones among them); a part of no pieces is empty.
TEST(ZipPackage, APartWrittenFromItsPiecesReadsBackAsWrittenWhole)
{
    QByteArray whole;
    for (int i = 0; i < 20000; ++i)
        whole += "<w:tr><w:tc>" + QByteArray::number(i * 7919 % 1000) + "</w:tc></w:tr>";
    const auto pieces = [whole] {
        return std::function<bool(QByteArray&)>([whole, at = qsizetype(0), n = 0](QByteArray& out) mutable {
            if (at >= whole.size())
                return false;
            const qsizetype size = (n++ % 5) * 997;  // 0, 997, 1994 ... bytes
            out += whole.mid(at, size);
            at += size;
            return true;
        });
    };
    const auto nothing = [] { return std::function<bool(QByteArray&)>([](QByteArray&) { return false; }); };
    QTemporaryDir dir;
    const QString pieced = dir.filePath(QStringLiteral("pieced.docx"));
    ASSERT_TRUE(office::writeZipPackage(pieced, {{QStringLiteral("a.xml"), QByteArrayLiteral("<a/>"), true},
                                                 {QStringLiteral("word/document.xml"), QByteArray(), true, pieces},
                                                 {QStringLiteral("empty.xml"), QByteArray(), true, nothing}})
                    .isEmpty());
    const QString plain = dir.filePath(QStringLiteral("plain.docx"));
    ASSERT_TRUE(office::writeZipPackage(plain, {{QStringLiteral("a.xml"), QByteArrayLiteral("<a/>"), true},
                                                {QStringLiteral("word/document.xml"), whole, true},
                                                {QStringLiteral("empty.xml"), QByteArray(), true}})
                    .isEmpty());
    QVector<ZipPart> a, b;
    ASSERT_TRUE(office::readZipPackage(pieced, a));
    ASSERT_TRUE(office::readZipPackage(plain, b));
    ASSERT_EQ(a.size(), 3);
    ASSERT_EQ(b.size(), 3);
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name.toStdString();
        EXPECT_EQ(a[i].compress, b[i].compress) << a[i].name.toStdString();
    }
    EXPECT_EQ(a[1].bytes, whole);
    EXPECT_EQ(QFileInfo(pieced).size(), QFileInfo(plain).size());
}

namespace {

// A package of `parts` parts that each unpack to `partBytes`: one part is compressed once (a run
// of one byte packs about a thousand to one), and the others are copies of its compressed bytes.
QString bomb(const QTemporaryDir& dir, const QString& name, int parts, qsizetype partBytes)
{
    const QString single = dir.filePath(name + QStringLiteral(".one"));
    const QByteArray run(partBytes, 'a');
    EXPECT_TRUE(office::writeZipPackage(single, {{QStringLiteral("part.xml"), run, true}}).isEmpty());
    int error = 0;
    zip_t* from = zip_open(QFile::encodeName(single).constData(), ZIP_RDONLY, &error);
    const QString path = dir.filePath(name);
    zip_t* to = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(from && to);
    for (int i = 0; i < parts; ++i) {
        zip_source_t* copy = zip_source_zip(to, from, 0, ZIP_FL_COMPRESSED, 0, -1);
        EXPECT_GE(zip_file_add(to, QStringLiteral("part%1.xml").arg(i).toUtf8().constData(), copy, 0), 0);
    }
    EXPECT_EQ(zip_close(to), 0);
    zip_discard(from);
    return path;
}

}  // namespace

// Every part within its own bound is not enough: a package whose parts unpack to more than
// 256 MiB together, or that has more than 4096 parts, is refused as damaged before anything is
// unpacked; the single-part reader stops at the same total.
TEST(ZipPackage, APackageTooLargeInTotalOrInPartsIsRefused)
{
    QTemporaryDir dir;
    const QString large = bomb(dir, QStringLiteral("large.docx"), 5, qsizetype(60) << 20);  // 300 MiB in all
    const QString many = bomb(dir, QStringLiteral("many.docx"), 4097, 1);
    const QString fits = bomb(dir, QStringLiteral("fits.docx"), 4096, 1);
    ASSERT_LT(QFileInfo(large).size(), 2 << 20);
    for (const QString& path : {large, many}) {
        QVector<ZipPart> parts;
        QString error;
        EXPECT_FALSE(office::readZipPackage(path, parts, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("已损坏"))) << error.toStdString();
        EXPECT_TRUE(parts.isEmpty());
    }
    EXPECT_FALSE(office::ZipPartReader(many).isOpen());
    QVector<ZipPart> parts;
    EXPECT_TRUE(office::readZipPackage(fits, parts));
    EXPECT_EQ(parts.size(), 4096);

    const office::ZipPartReader reader(large);
    ASSERT_TRUE(reader.isOpen());
    QByteArray bytes;
    int read = 0;
    for (int i = 0; i < 5; ++i)
        read += reader.read(QStringLiteral("part%1.xml").arg(i), bytes) ? 1 : 0;
    EXPECT_EQ(read, 4);  // the fifth would pass 256 MiB
}

// A package is written through one temporary only, and takes the user's usual file mode like any
// file the program makes; a failure leaves the old file and no temporary.
TEST(ZipPackage, WritingLeavesOneFileWithTheUsualModeAndNoTemporary)
{
    QTemporaryDir dir;
    const mode_t before = ::umask(022);
    const QString path = dir.filePath(QStringLiteral("p.docx"));
    ASSERT_TRUE(office::writeZipPackage(path, sampleParts()).isEmpty());
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.docx")});

    // Into a folder that is gone: refused, nothing made.
    EXPECT_FALSE(office::writeZipPackage(dir.filePath(QStringLiteral("gone/p.docx")), sampleParts()).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("p.docx")});
}
