// Layout "0008" of the earlier writers (and "0005" of the older Rizhao writer): the header bytes by
// variant, pricing mode and kind, the directory's offsets for one to ten members, and the
// reader's refusals, with nothing extracted from a package it refuses.
#include "ebid/bideval/QdzFile.h"
#include "ebid/legacy/LegacyPackage.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace {

// Writes packages from small zipped members, then checks them twice: byte by byte at fixed
// offsets, and through the reader that unpacks them again. The offsets assume a header of 256
// bytes, a directory of 268 bytes for each member, and the members' zipped bytes behind it. The
// refusal cases start from one good package and damage a single spot each, so a failure points to
// one rule. A file that cannot be opened reads as an empty array here and shows up in the
// comparisons that follow.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder when needed and replaces earlier content. The ASSERT leaves only this helper,
// so a caller goes on after a failed open.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Names and texts in the package are compared in this encoding; the Chinese characters used here
// take two bytes each, so the four of a product name fill its 8 bytes exactly.
QByteArray gbk(const QString& s) { return QStringEncoder("GB18030").encode(s); }
// Reads four bytes in the file's byte order whatever the host's; the caller must make sure that
// they lie inside the array.
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

class LegacyPackageFileTest : public ::testing::Test {
protected:
    QString at(const QString& rel) const { return dir.path() + u'/' + rel; }
    // Zipped databases of the sizes given, as the run leaves them: "<name>.mdb" holding a zip.
    QStringList members(const std::vector<int>& sizes)
    {
        QStringList files;
        // A new folder for each call, since zipping works on a whole folder and must not meet the
        // members of an earlier set.
        const QString folder = at(QStringLiteral("m%1").arg(++sets));
        for (int i = 0; i < int(sizes.size()); ++i) {
            QByteArray content(sizes[size_t(i)], '\0');
            // The start value depends on the member, so contents differ even at equal sizes:
            // member 0 begins 0, 13, 26 and member 1 begins 1, 14, 27.
            for (int k = 0; k < content.size(); ++k)
                content[k] = char((k * 13 + i) & 0xff);
            writeAll(folder + QStringLiteral("/工程%1.mdb").arg(i), content);
            files << folder + QStringLiteral("/工程%1.mdb").arg(i);
        }
        QString error;
        // The files keep their paths but now hold zips, so their size on disk is no longer the
        // size asked for.
        EXPECT_TRUE(bideval::zipMdbFiles(folder, &error)) << error.toStdString();
        return files;
    }
    QTemporaryDir dir;
    int sets = 0;
};

// The header by variant × pricing mode × kind: product name, kind byte and bytes 202 to 209.
TEST_F(LegacyPackageFileTest, HeaderBytesByVariantModeAndKind)
{
    struct Case {
        bool laiwu;
        int jjKind;
        int kindIndex;
        QByteArray product;
        int kind;
        QByteArray bytes202;
    };
    // The length is given because the text contains zero bytes; without it the array would end
    // after the sixth character.
    const QByteArray mv("MV2004\0\0", 8);
    // For the LW variant the kind byte is the list index plus one, so index 3 gives 4, while both
    // PBQD rows expect 2. The first four of the bytes from 202 follow the pricing mode: 4 for mode
    // 1, 1 for mode 2.
    const std::vector<Case> cases = {
        {false, 1, 0, gbk(QStringLiteral("墨凡套价")), 2, QByteArray("\x04\0\0\0\x01\0\0\0", 8)},
        {false, 2, 1, gbk(QStringLiteral("墨凡套价")), 2, QByteArray("\x01\0\0\0\x01\0\0\0", 8)},
        {true, 1, 0, mv, 1, QByteArray("\x04\0\0\0\x01\x01\x01\0", 8)},
        {true, 2, 1, mv, 2, QByteArray("\x01\0\0\0\x01\x01\x01\0", 8)},
        {true, 2, 3, mv, 4, QByteArray("\x01\0\0\0\x01\x01\x01\0", 8)},
        {true, 1, 4, mv, 5, QByteArray("\x04\0\0\0\x01\x01\x01\0", 8)},
    };
    const QStringList files = members({300});
    for (const Case& c : cases) {
        const legacybid::Variant& v = c.laiwu ? legacybid::lwVariant() : legacybid::pbqdVariant();
        const QString target = at(QStringLiteral("p.qdz"));
        QString error;
        // One second earlier, because the stamp in the header carries no fraction of a second.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ASSERT_TRUE(bideval::writeQdz(target, files, legacybid::qdzLayout0008(v, c.kindIndex, c.jjKind, QStringLiteral("某造价公司")), &error))
            << error.toStdString();
        const QByteArray b = readAll(target);
        const std::string what = v.className.toStdString() + " " + std::to_string(c.jjKind) + " " + std::to_string(c.kindIndex);
        EXPECT_EQ(b.left(10), QByteArray("ZAVAZEV\0\0\0", 10)) << what;
        EXPECT_EQ(b.mid(10, 4), QByteArray("0008")) << what;
        EXPECT_EQ(b.mid(14, 8), c.product) << what;
        EXPECT_EQ(int(quint8(b[22])), c.kind) << what;
        EXPECT_EQ(b.mid(23, 33), QByteArray(33, '\0')) << what;
        const QByteArray company = gbk(QStringLiteral("某造价公司"));
        EXPECT_EQ(b.mid(56, company.size()), company) << what;
        // The company field runs from 56 to 155: five characters take 10 bytes and the other 90
        // must be zero.
        EXPECT_EQ(b.mid(56 + company.size(), 100 - company.size()), QByteArray(100 - company.size(), '\0')) << what;
        const double ole = qFromLittleEndian<double>(b.constData() + 156);
        // An exact comparison of doubles: it holds only if the stamp was formed as whole seconds
        // divided by 86400.
        EXPECT_EQ(ole, std::floor(ole * 86400.0 + 0.5) / 86400.0) << "to the second";
        // Unix seconds become days, moved by the 25569 days between the OLE date origin and 1970.
        // The day taken off leaves room for a stamp in local time, which may lie behind UTC.
        EXPECT_GE(ole, (before.toSecsSinceEpoch() / 86400.0) + 25569.0 - 1.0) << what;
        EXPECT_EQ(b.mid(164, 30), QByteArray(30, '\0')) << what;
        EXPECT_EQ(u32(b, 194), 268u) << what;
        EXPECT_EQ(u32(b, 198), 1u) << what;
        EXPECT_EQ(b.mid(202, 8), c.bytes202) << what;
        EXPECT_EQ(b.mid(210, 46), QByteArray(46, '\0')) << what;
        // The directory follows the header at once.
        EXPECT_EQ(b.mid(256, 4), QByteArray(".mdb")) << what;
    }
}

// Offsets for one to ten members: the directory at 256, the members back to back behind it, the
// file ending with the last member; ten read back member for member, eleven refused.
TEST_F(LegacyPackageFileTest, OffsetsForOneToTenMembers)
{
    const std::vector<int> sizes = {1, 100, 101, 199, 200, 250, 7, 3000, 3, 5};
    for (int n = 1; n <= 10; ++n) {
        const QStringList files = members(std::vector<int>(sizes.begin(), sizes.begin() + n));
        const QString target = at(QStringLiteral("n%1.qdz").arg(n));
        QString error;
        ASSERT_TRUE(bideval::writeQdz(target, files, legacybid::qdzLayout0008(legacybid::lwVariant(), 2, 2), &error)) << error.toStdString();
        const QByteArray b = readAll(target);
        // The first member starts right behind the directory: at 524 for one member, at 2936 for
        // ten.
        qint64 offset = 256 + 268 * n;
        for (int i = 0; i < n; ++i) {
            // An entry is 4 bytes of extension, 4 of offset, 4 of size and 256 of name, 268
            // together.
            const int entry = 256 + 268 * i;
            const QByteArray member = readAll(files[i]);
            const QByteArray name = gbk(QFileInfo(files[i]).fileName());
            EXPECT_EQ(b.mid(entry, 4), QByteArray(".mdb"));
            EXPECT_EQ(u32(b, entry + 4), quint32(offset)) << n << " " << i;
            EXPECT_EQ(u32(b, entry + 8), quint32(member.size()));
            EXPECT_EQ(b.mid(entry + 12, name.size()), name);
            EXPECT_EQ(b.mid(entry + 12 + name.size(), 256 - name.size()), QByteArray(256 - name.size(), '\0'));
            EXPECT_EQ(b.mid(int(offset), member.size()), member);
            offset += member.size();
        }
        // No padding between the members and nothing after the last one.
        EXPECT_EQ(b.size(), offset) << n;
        QStringList databases;
        const QString out = at(QStringLiteral("out%1").arg(n));
        ASSERT_TRUE(legacybid::OpenQdzFile(target, out, &databases, &error)) << error.toStdString();
        ASSERT_EQ(databases.size(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(QFileInfo(databases[i]).fileName(), QFileInfo(files[i]).fileName());
            // The directory states the zipped size, whereas the extracted database has the size
            // the content had before zipping.
            EXPECT_EQ(QFileInfo(databases[i]).size(), sizes[size_t(i)]);
        }
    }
    QStringList eleven = members(std::vector<int>(10, 9));
    // Listing the first file again makes eleven entries out of existing files, so the count alone
    // is what the writer refuses.
    eleven << eleven.first();
    QString error;
    EXPECT_FALSE(bideval::writeQdz(at(QStringLiteral("11.qdz")), eleven, legacybid::qdzLayout0008(legacybid::pbqdVariant(), 1, 2), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("10"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("11.qdz"))));
    EXPECT_FALSE(bideval::writeQdz(at(QStringLiteral("0.qdz")), {}, legacybid::qdzLayout0008(legacybid::pbqdVariant(), 1, 2), &error));
}

// The reader refuses what is not a sound package of layout 0008, naming the file, and extracts
// nothing; a member name with folders in it comes out under its bare name.
TEST_F(LegacyPackageFileTest, ReaderRefusalsAndBareNames)
{
    const QStringList files = members({500});
    const QString good = at(QStringLiteral("good.qdz"));
    QString error;
    ASSERT_TRUE(bideval::writeQdz(good, files, legacybid::qdzLayout0008(legacybid::pbqdVariant(), 1, 2), &error));
    const QByteArray sound = readAll(good);
    // Overwrites bytes in a copy without changing its length, so all other offsets of the package
    // stay valid.
    const auto with = [&](int at, const QByteArray& bytes) {
        QByteArray b = sound;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const auto le = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray current;
    {
        const QString c = at(QStringLiteral("current.qdz"));
        ASSERT_TRUE(bideval::writeQdz(c, files, 2, &error));
        current = readAll(c);
    }
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // With one member the directory ends at 524. A cut at 400 therefore falls inside it, an offset
    // of 300 points back into it, and writing at 524 destroys the start of the zip. 0xFFFFFFFF is
    // -1 when the count is read as signed.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"shorter than the header", sound.left(200)},
        {"another signature", with(0, "ZAVAZEX")},
        {"layout 0011", current},
        {"version 0005", with(10, "0005")},
        {"no member", with(198, le(0))},
        {"eleven members", with(198, le(11))},
        {"a negative count", with(198, le(0xFFFFFFFF))},
        {"cut inside the directory", sound.left(400)},
        {"a member past the end", sound.left(sound.size() - 1)},
        {"an offset past the end", with(256 + 4, le(quint32(sound.size())))},
        {"an offset inside the directory", with(256 + 4, le(300))},
        {"a name of dots", with(256 + 12, QByteArray("..\0", 3))},
        {"a member that is no zip archive", with(524, "garbage!")},
    };
    for (const Case& c : cases) {
        const QString path = at(QStringLiteral("bad.qdz"));
        writeAll(path, c.bytes);
        const QString out = at(QStringLiteral("refused"));
        // Files left by an earlier case would otherwise be taken for something this one extracted.
        QDir(out).removeRecursively();
        QStringList databases;
        error.clear();
        EXPECT_FALSE(legacybid::OpenQdzFile(path, out, &databases, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("bad.qdz"))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(!QDir(out).exists() || QDir(out).isEmpty()) << c.what;
    }
    // Folders in a member's name are dropped: the database comes out inside the folder given.
    QByteArray named = sound;
    const QByteArray hostile = gbk(QStringLiteral("..\\..\\工程0.mdb"));
    // The name is padded to the full 256 bytes, here 15 of text and 241 zeros, so nothing of the
    // old name remains and the member behind it does not move.
    named.replace(256 + 12, 256, hostile + QByteArray(256 - hostile.size(), '\0'));
    writeAll(at(QStringLiteral("named.qdz")), named);
    QStringList databases;
    const QString out = at(QStringLiteral("named"));
    ASSERT_TRUE(legacybid::OpenQdzFile(at(QStringLiteral("named.qdz")), out, &databases, &error)) << error.toStdString();
    ASSERT_EQ(databases.size(), 1);
    // The slash belongs to the test: without it a sibling folder whose name merely begins the same
    // would pass.
    EXPECT_TRUE(databases.first().startsWith(out + u'/'));
    EXPECT_EQ(QFileInfo(databases.first()).fileName(), QStringLiteral("工程0.mdb"));
    // Two folders up from the output folder is where the dots in the name would have led.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/../工程0.mdb")));
}

// Layout 0005 of the older Rizhao writer is one more description of the same writer.
TEST_F(LegacyPackageFileTest, Layout0005Header)
{
    const QStringList files = members({201});
    for (int jjKind : {1, 2}) {
        const QString target = at(QStringLiteral("r.qdz"));
        QString error;
        ASSERT_TRUE(bideval::writeQdz(target, files, bideval::qdzLayout0005(jjKind), &error));
        const QByteArray b = readAll(target);
        EXPECT_EQ(b.mid(10, 4), QByteArray("0005"));
        EXPECT_EQ(b.mid(14, 8), QByteArray("MV2004\0\0", 8));
        EXPECT_EQ(int(b[22]), 2);
        EXPECT_EQ(int(b[23]), 0);
        EXPECT_EQ(b.mid(56, 8), gbk(bideval::kDefaultProducer));
        EXPECT_EQ(u32(b, 194), 268u);
        EXPECT_EQ(u32(b, 198), 1u);
        // The same coding of the pricing mode as in layout 0008, but the four bytes from 206 hold
        // a plain 1 for both modes.
        EXPECT_EQ(u32(b, 202), jjKind == 1 ? 4u : 1u);
        EXPECT_EQ(b.mid(206, 50), QByteArray("\x01", 1) + QByteArray(49, '\0'));
        // One member again, so its data begins at 256 + 268 = 524 and the file ends with its
        // zipped bytes.
        EXPECT_EQ(u32(b, 256 + 4), 524u);
        EXPECT_EQ(b.size(), 524 + QFileInfo(files[0]).size());
    }
}

}  // namespace
