// The .qdz container: header, directory and members byte for byte, the reading back of packages
// of one and ten members, and packages that must be refused.
#include "common/StoredZipNames.h"
#include "ebid/bideval/QdzFile.h"
#include "foundation/CGZipFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <zip.h>

namespace {

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison in the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves this helper alone; the calling test runs on and fails later at whatever
// needed the file.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// There is no bounds check: four bytes must exist from `at` on, which is why the callers assert
// the size first.
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
QByteArray gbk(const QString& s) { return QStringEncoder("GB18030").encode(s); }

// Byte i is i * 7 + seed, cut to eight bits: seed 1 gives 1, 8, 15. Members with neighbouring
// seeds differ at each position, so a swapped or shifted member cannot compare equal.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) & 0xff);
    return b;
}

class QdzFileTest : public ::testing::Test {
protected:
    QString at(const QString& rel) const { return dir.path() + u'/' + rel; }
    QTemporaryDir dir;
};

// The byte layout, for every kind and for one, two and ten members of uneven sizes.
TEST_F(QdzFileTest, HeaderDirectoryAndMembersByteForByte)
{
    // The sizes are uneven so that a wrong running offset cannot cancel out, and 0x10000 needs the
    // third byte of the length field.
    const std::vector<std::vector<int>> memberSets = {{1}, {100, 101}, {1, 100, 101, 199, 200, 250, 7, 0x10000, 3, 5}};
    for (int kind = 1; kind <= 5; ++kind) {
        for (const std::vector<int>& sizes : memberSets) {
            QStringList files;
            QList<QByteArray> contents;
            for (int i = 0; i < int(sizes.size()); ++i) {
                const QString file = at(QStringLiteral("工程%1号.mdb").arg(i));
                contents << pattern(sizes[size_t(i)], i);
                writeAll(file, contents.last());
                files << file;
            }
            const QString target = at(QStringLiteral("p.qdz"));
            QString error;
            ASSERT_TRUE(bideval::writeQdz(target, files, kind, &error)) << error.toStdString();
            const QByteArray b = readAll(target);
            const int n = int(sizes.size());
            // The header takes 0xC900 = 51456 bytes and each directory entry 268. With ten members
            // the first one therefore starts at 51456 + 2680 = 54136.
            qint64 expectedSize = 0xC900 + 268 * n;
            for (int s : sizes)
                expectedSize += s;
            // This has to be an ASSERT: the reads below go to fixed offsets and would run past the
            // end of a shorter file.
            ASSERT_EQ(b.size(), expectedSize);
            // The length is passed explicitly because the text holds zero bytes, at which the
            // constructor would otherwise stop.
            EXPECT_EQ(b.left(10), QByteArray("ZAVAZEV\0\0\0", 10));
            EXPECT_EQ(b.mid(10, 4), QByteArray("0011"));
            EXPECT_EQ(b.mid(14, 8), gbk(QStringLiteral("墨凡软件")));
            EXPECT_EQ(int(b[22]), kind);
            EXPECT_EQ(b.mid(23, 6), gbk(QStringLiteral("定额11")));
            EXPECT_EQ(b.mid(29, 27), QByteArray(27, ' '));
            EXPECT_EQ(b.mid(56, 8), gbk(QStringLiteral("编制单位")));
            EXPECT_EQ(b[64], '\0');
            const double ole = qFromLittleEndian<double>(b.constData() + 156);
            // Unlike its neighbours this field is held to a lower bound and not to an exact value.
            EXPECT_GT(ole, 45000.0);
            EXPECT_EQ(b.mid(164, 30), QByteArray(30, '\0'));
            EXPECT_EQ(u32(b, 194), 268u);
            EXPECT_EQ(u32(b, 198), quint32(n));
            EXPECT_EQ(b.mid(202, 10), QByteArray("\0\0\0\0\3\2\1\0\0\0", 10));
            EXPECT_EQ(b.mid(212, 0xC900 - 212), QByteArray(0xC900 - 212, '\0'));
            // Members lie back to back in the order of the file list. For sizes 100 and 101 the
            // first is at 51456 + 536 = 51992 and the second at 52092.
            quint32 offset = 0xC900 + 268 * n;
            for (int i = 0; i < n; ++i) {
                const int e = 0xC900 + 268 * i;
                EXPECT_EQ(b.mid(e, 4), QByteArray(".mdb"));
                EXPECT_EQ(u32(b, e + 4), offset);
                EXPECT_EQ(u32(b, e + 8), quint32(sizes[size_t(i)]));
                const QByteArray name = gbk(QStringLiteral("工程%1号.mdb").arg(i));
                EXPECT_EQ(b.mid(e + 12, name.size()), name);
                // The name field is 256 bytes wide whatever the name's length, and the rest must
                // be zeros, with nothing left over from an earlier entry.
                EXPECT_EQ(b.mid(e + 12 + name.size(), 256 - name.size()), QByteArray(256 - int(name.size()), '\0'));
                EXPECT_EQ(b.mid(offset, sizes[size_t(i)]), contents[i]);
                offset += quint32(sizes[size_t(i)]);
            }
            for (const QString& f : files)
                QFile::remove(f);
        }
    }
}

// Ten members are accepted by the layout test above, so eleven is the first count over the limit.
// Both refused calls use one target path, and the single check at the end covers them both.
TEST_F(QdzFileTest, NoMemberOrTooManyWriteNothing)
{
    QString error;
    EXPECT_FALSE(bideval::writeQdz(at(QStringLiteral("p.qdz")), {}, 2, &error));
    QStringList eleven;
    for (int i = 0; i < 11; ++i) {
        eleven << at(QStringLiteral("%1.mdb").arg(i));
        // The eleven files really exist, so the refusal is down to their number and not to a
        // missing file.
        writeAll(eleven.last(), "x");
    }
    EXPECT_FALSE(bideval::writeQdz(at(QStringLiteral("p.qdz")), eleven, 2, &error));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("p.qdz"))));
}

// Packages of 1 and 10 zipped databases come back whole; the path names the last member's
// database, and a member name's folder part and its length beyond 100 characters are dropped.
TEST_F(QdzFileTest, ReadsBackPackagesOfOneAndTenMembers)
{
    for (int n : {1, 10}) {
        // zipMdbFiles works on a whole folder, so each round starts from an empty one and meets no
        // databases that the round before has already zipped.
        QDir(at(QStringLiteral("src"))).removeRecursively();
        QDir().mkpath(at(QStringLiteral("src")));
        QStringList members;
        for (int i = 0; i < n; ++i) {
            const QString db = at(QStringLiteral("src/库%1.mdb").arg(i));
            // Length and content both depend on i, which identifies the member: the last of ten is
            // 309 bytes long with seed 9.
            writeAll(db, pattern(300 + i, i));
            members << db;
        }
        QString error;
        ASSERT_TRUE(bideval::zipMdbFiles(at(QStringLiteral("src")), &error)) << error.toStdString();
        // The archive takes the place of the database under the same .mdb name, so the paths in
        // `members` stay valid and no .zip file may be left beside them.
        EXPECT_TRUE(QDir(at(QStringLiteral("src"))).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
        ASSERT_TRUE(bideval::writeQdz(at(QStringLiteral("p.qdz")), members, 3, &error)) << error.toStdString();
        // Each round unpacks into its own folder, so a database from the first cannot pass for one
        // of the second.
        const QString out = at(QStringLiteral("out%1").arg(n));
        QString db;
        ASSERT_TRUE(bideval::openQdzFile(at(QStringLiteral("p.qdz")), out, &db, &error)) << error.toStdString();
        EXPECT_TRUE(db.endsWith(QStringLiteral("/库%1.mdb").arg(n - 1))) << db.toStdString();
        EXPECT_EQ(readAll(db), pattern(300 + n - 1, n - 1));
        int kind = 0;
        QList<bideval::QdzEntry> entries;
        // The directory can be read without unpacking anything; it must return the kind 3 given to
        // writeQdz and one entry for each member.
        ASSERT_TRUE(bideval::readQdzDirectory(at(QStringLiteral("p.qdz")), &kind, &entries, &error));
        EXPECT_EQ(kind, 3);
        EXPECT_EQ(entries.size(), n);
    }
    EXPECT_EQ(bideval::bareMemberName(QStringLiteral("..\\..\\evil.mdb  ")), QStringLiteral("evil.mdb"));
    EXPECT_EQ(bideval::bareMemberName(QStringLiteral("a/b/c.mdb")), QStringLiteral("c.mdb"));
    // The name has 124 characters, and the cut to 100 takes the extension with it.
    EXPECT_EQ(bideval::bareMemberName(QString(120, u'长') + QStringLiteral(".mdb")), QString(100, u'长'));
    // Once the folder part is gone, \"..\" remains. It would name the parent folder, so the result
    // is empty, as it is for a name of blanks.
    EXPECT_EQ(bideval::bareMemberName(QStringLiteral("x/..")), QString());
    EXPECT_EQ(bideval::bareMemberName(QStringLiteral("   ")), QString());
}

// The zipped database's entry name is code page 936 without the UTF-8 mark.
TEST_F(QdzFileTest, ZippedDatabaseNamesAreCodePage936)
{
    QDir().mkpath(at(QStringLiteral("z")));
    writeAll(at(QStringLiteral("z/办公楼.mdb")), "db");
    QString error;
    ASSERT_TRUE(bideval::zipMdbFiles(at(QStringLiteral("z")), &error)) << error.toStdString();
    int err = 0;
    zip_t* archive = zip_open(QFile::encodeName(at(QStringLiteral("z/办公楼.mdb"))).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    // The raw flag asks for the stored bytes; without it libzip would convert the name, and the
    // code page could not be checked. The pointer belongs to the archive, so it is used before
    // zip_discard.
    const char* raw = zip_get_name(archive, 0, ZIP_FL_ENC_RAW);
    EXPECT_EQ(QByteArray(raw), gbk(QStringLiteral("办公楼.mdb")));
    zip_stat_t st;
    zip_stat_init(&st);
    ASSERT_EQ(zip_stat_index(archive, 0, ZIP_FL_ENC_RAW, &st), 0);
    zip_discard(archive);
    // General purpose flag bit 11 (UTF-8) is clear in the local header.
    const QByteArray bytes = readAll(at(QStringLiteral("z/办公楼.mdb")));
    // Eight bytes reach just to the end of the flag word, which sits at offset 6 of the local
    // header.
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(u32(bytes, 0), 0x04034b50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 6) & 0x0800, 0);
}

// A package of another program whose member holds the database under its code-page-936 name without
// the UTF-8 mark is read, also when those bytes happen to be valid UTF-8 ("1#楼.mdb"); and the
// program's own members are stored so, whatever the name.
TEST_F(QdzFileTest, MemberNamesWithoutTheMarkAreCodePage936)
{
    // 楼 is C2 A5 in code page 936, which is also a valid UTF-8 sequence. A reader that tries UTF-8
    // first would accept \"1#楼.mdb\" and return a wrong name.
    for (const QString& name : {QStringLiteral("1#楼.mdb"), QStringLiteral("住宅楼.mdb"), QStringLiteral("A楼.mdb"),
                                QStringLiteral("办公楼.mdb"), QStringLiteral("plain.mdb")}) {
        SCOPED_TRACE(name.toStdString());
        QDir(at(QStringLiteral("in"))).removeRecursively();
        QDir().mkpath(at(QStringLiteral("in")));
        const QString member = at(QStringLiteral("in/") + name);
        // The member is a zip although its name ends in .mdb, the same form that zipMdbFiles
        // leaves behind.
        zipnames_test::writeUnmarkedArchive(member, name, "database of " + name.toUtf8());
        QString error;
        ASSERT_TRUE(bideval::writeQdz(at(QStringLiteral("other.qdz")), {member}, 2, &error)) << error.toStdString();
        QString db;
        // The hash gives each name a folder of its own, so a file unpacked for the previous name
        // cannot satisfy the checks.
        const QString out = at(QStringLiteral("out-") + QString::number(qHash(name)));
        ASSERT_TRUE(bideval::openQdzFile(at(QStringLiteral("other.qdz")), out, &db, &error)) << error.toStdString();
        EXPECT_EQ(QFileInfo(db).fileName(), name);
        EXPECT_EQ(readAll(db), "database of " + name.toUtf8());

        QDir().mkpath(at(QStringLiteral("own")));
        writeAll(at(QStringLiteral("own/") + name), "db");
        ASSERT_TRUE(bideval::zipMdbFiles(at(QStringLiteral("own")), &error)) << error.toStdString();
        EXPECT_EQ(zipnames_test::unmarkedNames(at(QStringLiteral("own/") + name)), zipnames_test::codePage936({name}));
        // The folder is emptied for the next name, because zipMdbFiles would otherwise take in the
        // archive made in this round.
        QDir(at(QStringLiteral("own"))).removeRecursively();
    }
}

// Files that are not packages are refused with a message naming them, before anything is read out.
TEST_F(QdzFileTest, RefusesWhatIsNotASoundPackage)
{
    // The member is plain text, so good.qdz is sound as a container and fails just when its member
    // is unzipped. The last case below relies on that.
    writeAll(at(QStringLiteral("m.mdb")), "not a zip at all");
    QString error;
    ASSERT_TRUE(bideval::writeQdz(at(QStringLiteral("good.qdz")), {at(QStringLiteral("m.mdb"))}, 2, &error));
    const QByteArray good = readAll(at(QStringLiteral("good.qdz")));

    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    };
    // Each case copies `good` and damages one field: the count at 198, or in the first entry the
    // offset at +4, the length at +8 or the name at +12. The single member is 16 bytes long and
    // starts at 51724, so a length of 9999 runs past the end, and offset 100 points back into the
    // header.
    const std::vector<Case> cases = {
        {"empty", [] { return QByteArray(); }},
        {"short", [&] { return good.left(0xC900); }},
        {"count 0", [&] { QByteArray b = good; qToLittleEndian<quint32>(0, b.data() + 198); return b; }},
        {"count 11", [&] { QByteArray b = good; qToLittleEndian<quint32>(11, b.data() + 198); return b; }},
        {"count -1", [&] { QByteArray b = good; qToLittleEndian<quint32>(0xFFFFFFFFu, b.data() + 198); return b; }},
        {"length past the end", [&] { QByteArray b = good; qToLittleEndian<quint32>(9999, b.data() + 0xC900 + 8); return b; }},
        {"offset inside the directory", [&] { QByteArray b = good; qToLittleEndian<quint32>(100, b.data() + 0xC900 + 4); return b; }},
        {"offset past the end", [&] { QByteArray b = good; qToLittleEndian<quint32>(0x7FFFFFF0u, b.data() + 0xC900 + 4); return b; }},
        {"name ..", [&] { QByteArray b = good; std::memset(b.data() + 0xC900 + 12, 0, 256); std::memcpy(b.data() + 0xC900 + 12, "..", 2); return b; }},
        {"member not a zip", [&] { return good; }},
    };
    for (const Case& c : cases) {
        const QString path = at(QStringLiteral("bad.qdz"));
        writeAll(path, c.bytes());
        // The marker proves that a refused package leaves the caller's path as it was, even when
        // the failure comes as late as the unzipping.
        QString db = QStringLiteral("unchanged");
        error.clear();
        EXPECT_FALSE(bideval::openQdzFile(path, at(QStringLiteral("out")), &db, &error)) << c.what;
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << c.what << ": " << error.toStdString();
        EXPECT_EQ(db, QStringLiteral("unchanged")) << c.what;
    }
}

}  // namespace
