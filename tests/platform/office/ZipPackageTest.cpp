#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
