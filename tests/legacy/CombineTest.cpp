/*
 * Packs files into one compressed archive with ClsCombine, unpacks them again, and checks the
 * bytes, the error code, the error flag and the files left on disk. The plain layout inside an
 * archive is a 2-byte count, a 4-byte total length, a table of fixed-size entries and then the
 * file data; an LZSS head and compression wrap all of it. Archives come either from the packer
 * itself or from combine() and compressed(), which can write tables that contradict their data. A
 * run sets source and destination first and then calls BinaryCombine or Decompress, whose outcome
 * is read from the same object afterwards.
 */
#include "legacy/codecs/ClsCombine.h"
#include "legacy/codecs/Lzss.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStringDecoder>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <vector>

namespace {

// The ASSERT ends only this helper when the file can't be opened; the calling test runs on with
// its failure recorded. Parent folders are made first because QFile doesn't create them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so a test for an empty file has to check separately
// that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Repeatable bytes from 0 to 250 that differ by seed, so that swapped or shifted file contents
// show up. Seed 1 gives 1, 8, 15 and so on; at i = 36 the value 253 wraps to 2. The sequence
// repeats after 251 bytes, which doesn't line up with power-of-two block sizes.
QByteArray pattern(int n, int seed)
{
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char((i * 7 + seed) % 251);
    return out;
}

// The combined data of a compressed file.
QByteArray combinedOf(const QString& path)
{
    // The compressed data begins right after the head, whose length is read from the head itself,
    // and the decoder is told how many bytes to expect.
    const QByteArray packed = readFile(path);
    lzss::CompressHead head;
    EXPECT_TRUE(lzss::readHead(packed, head));
    QByteArray data;
    EXPECT_EQ(lzss::decode(packed.mid(head.headLength), head.originalLength, data), lzss::Status::Ok);
    return data;
}

// One table entry for combine(). The overrides change only what the table claims; the bytes
// written stay as given.
struct RawEntry {
    QByteArray name;
    QByteArray bytes;
    // -1 means the true value is used. Zero and above is written as it stands, so a position of 0
    // can be forced.
    qint32 sizeOverride = -1;
    qint32 positionOverride = -1;
};

// A combined file built by hand, for the entries an honest packer never writes.
QByteArray combine(const std::vector<RawEntry>& entries, int entrySize = 136, int totalSkew = 0, int countOverride = -1)
{
    // One more than the files, since entry 0 is a blank one that is counted too.
    const int count = int(entries.size()) + 1;
    QByteArray out(6 + entrySize * count, '\0');
    // Positions count from 1: with one file and 136-byte entries the data starts at offset 6 + 272
    // = 278, so the entry says 279.
    qint32 position = entrySize * count + 7;
    // Starts at 1 and leaves entry 0 all zero, as the packer does.
    for (int k = 1; k < count; ++k) {
        const RawEntry& e = entries[size_t(k - 1)];
        char* p = out.data() + 6 + entrySize * k;
        qToLittleEndian<qint32>(e.sizeOverride >= 0 ? e.sizeOverride : qint32(e.bytes.size()), p);
        qToLittleEndian<qint32>(e.positionOverride >= 0 ? e.positionOverride : position, p + 4);
        // The name field is what remains after size and position, 128 bytes of a 136-byte entry.
        // Short names are padded with spaces and longer ones are cut, so a name can't run into the
        // next entry.
        const QByteArray name = e.name.leftJustified(entrySize - 8, ' ', true);
        std::copy(name.cbegin(), name.cend(), p + 8);
        // Moves on by the real byte count, even under a size override, so that one false entry
        // doesn't shift the positions of those after it.
        position += qint32(e.bytes.size());
    }
    for (const RawEntry& e : entries)
        out += e.bytes;
    // Written last because the total at offset 2 needs the finished length. totalSkew makes the
    // stated total differ from the real one without adding bytes.
    qToLittleEndian<qint16>(qint16(countOverride >= 0 ? countOverride : count), out.data());
    qToLittleEndian<qint32>(qint32(out.size() + totalSkew), out.data() + 2);
    return out;
}

// Wraps combined data as a packed file. The head stores the uncompressed length, which the decoder
// needs.
QByteArray compressed(const QByteArray& combined, const char* kind = "FMX")
{
    lzss::CompressHead head;
    head.kind = kind;
    head.originalLength = qint32(combined.size());
    return lzss::writeHead(head) + lzss::encode(combined);
}

// Gives each test its own temporary folder, removed with the fixture, so that leftovers such as
// in.tmp can be checked for by plain names.
class Combine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Each call overwrites in.fmx in the test folder, and the work file in.tmp appears beside it.
    // The object comes from the caller, so its handlers and earlier errors carry into the run.
    void unpack(ClsCombine& c, const QByteArray& file, const QString& out)
    {
        writeFile(path(QStringLiteral("in.fmx")), file);
        c.GetSourceFile(path(QStringLiteral("in.fmx")));
        c.GetDestination(out);
        c.Decompress();
    }
};

}  // namespace

// Fixes the byte layout with one 120-byte file: 6 bytes of counts, two entries of 136 and the data
// make 6 + 272 + 120 = 398.
TEST_F(Combine, OneFileMakesTheKnownCombinedFileAndComesBack)
{
    const QByteArray bytes = pattern(120, 1);
    writeFile(path(QStringLiteral("in/a.dat")), bytes);
    ClsCombine c;
    c.GetSource(1, path(QStringLiteral("in/a.dat")));
    c.GetDestination(path(QStringLiteral("packed.fmx")));
    c.BinaryCombine();
    ASSERT_TRUE(c.bGetSuccess());
    EXPECT_FALSE(c.ErrTag());
    const QByteArray packed = readFile(path(QStringLiteral("packed.fmx")));
    EXPECT_EQ(packed.left(10).toHex(), QByteArray("464d580c00008e010000"));  // FMX, 12, 0, 398
    const QByteArray combined = combinedOf(path(QStringLiteral("packed.fmx")));
    ASSERT_EQ(combined.size(), 398);
    // The count is 2 for a single file because the blank entry 0 is included.
    EXPECT_EQ(qFromLittleEndian<qint16>(combined.constData()), 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(combined.constData() + 2), 398);
    EXPECT_EQ(combined.mid(6, 136), QByteArray(136, '\0'));
    // Entry 1 starts at 6 + 136 = 142 with the size, then the position at 146 and the name at 150.
    // The position 279 is the data offset 278 counted from 1.
    EXPECT_EQ(qFromLittleEndian<qint32>(combined.constData() + 142), 120);
    EXPECT_EQ(qFromLittleEndian<qint32>(combined.constData() + 146), 279);
    EXPECT_EQ(combined.mid(150, 128), QByteArray("a.dat") + QByteArray(123, ' '));
    EXPECT_EQ(combined.mid(278), bytes);

    ClsCombine u;
    u.GetSourceFile(path(QStringLiteral("packed.fmx")));
    u.GetDestination(path(QStringLiteral("out")));
    u.Decompress();
    EXPECT_TRUE(u.bGetSuccess());
    EXPECT_EQ(readFile(path(QStringLiteral("out/a.dat"))), bytes);
    // The packed file's uncompressed work copy takes its name with the extension tmp and must be
    // gone after a good run.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("packed.tmp"))));
}

// A folder source is stored under its own last name with backslashes, while a single file keeps
// only its file name. Empty files get an entry; empty folders get none and so can't come back.
TEST_F(Combine, ANestedFolderKeepsItsRelativeNamesAndDropsEmptyFolders)
{
    writeFile(path(QStringLiteral("data/proj/b.dat")), pattern(300, 2));
    writeFile(path(QStringLiteral("data/proj/sub/a.dat")), pattern(50, 3));
    writeFile(path(QStringLiteral("data/proj/sub/空.txt")), QByteArray());
    writeFile(path(QStringLiteral("x/c.dat")), pattern(10, 4));
    QDir().mkpath(path(QStringLiteral("data/proj/empty")));
    ClsCombine c;
    c.GetSource(1, path(QStringLiteral("data/proj/")));
    c.GetSource(3, path(QStringLiteral("x/c.dat")));  // place 2 stays empty and is passed over
    // The destination names a folder only, so the packer supplies the file name 合并文件 and the
    // extension set below it.
    c.GetDestination(path(QStringLiteral("outdir")) + QLatin1Char('/'));
    c.GetExtend(QStringLiteral("fmx"));
    QDir().mkpath(path(QStringLiteral("outdir")));
    c.BinaryCombine();
    ASSERT_TRUE(c.bGetSuccess());
    const QString file = path(QStringLiteral("outdir/合并文件.fmx"));
    const QByteArray combined = combinedOf(file);
    // Four files and the blank entry.
    ASSERT_EQ(qFromLittleEndian<qint16>(combined.constData()), 5);
    QStringList names;
    // Reads the 128-byte name field past the size and position of each entry. The names are stored
    // in a Chinese code page, so 空 takes two bytes there, and trimming removes the space padding.
    for (int k = 1; k < 5; ++k)
        names << QString(QStringDecoder("GB18030").decode(combined.mid(6 + 136 * k + 8, 128))).trimmed();
    // Files of a folder come before those of its subfolder, and the sources follow in the order of
    // their places.
    EXPECT_EQ(names, (QStringList{"proj\\b.dat", "proj\\sub\\a.dat", "proj\\sub\\空.txt", "c.dat"}));

    ClsCombine u;
    u.GetSourceFile(file);
    u.GetDestination(path(QStringLiteral("restored")));
    u.Decompress();
    ASSERT_TRUE(u.bGetSuccess());
    EXPECT_EQ(readFile(path(QStringLiteral("restored/proj/b.dat"))), pattern(300, 2));
    EXPECT_EQ(readFile(path(QStringLiteral("restored/proj/sub/a.dat"))), pattern(50, 3));
    // readFile would return nothing for a missing file as well, so existence is checked on its
    // own.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("restored/proj/sub/空.txt"))).isFile());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("restored/proj/sub/空.txt"))).size(), 0);
    EXPECT_EQ(readFile(path(QStringLiteral("restored/c.dat"))), pattern(10, 4));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("restored/proj/empty"))));
}

// The table holds at most 240 entries with the blank one, which leaves 239 for files. The 240
// files made here would need 241, and the packer then writes no output at all instead of a
// shortened archive.
TEST_F(Combine, TwoHundredThirtyNineFilesPackAndOneMoreWritesNothing)
{
    for (int i = 0; i < 240; ++i)
        writeFile(path(QStringLiteral("many/f%1.txt").arg(i, 3, 10, QLatin1Char('0'))), QByteArray::number(i));
    ClsCombine c;
    c.GetSource(1, path(QStringLiteral("many")));
    c.GetDestination(path(QStringLiteral("too.fmx")));
    c.BinaryCombine();
    EXPECT_FALSE(c.bGetSuccess());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("too.fmx"))));

    // Taking away the last file brings the count to the limit. The same object is used again, so
    // its earlier refusal must not stick.
    QFile::remove(path(QStringLiteral("many/f239.txt")));
    c.GetSource(1, path(QStringLiteral("many")));
    c.BinaryCombine();
    ASSERT_TRUE(c.bGetSuccess());
    ClsCombine u;
    u.GetSourceFile(path(QStringLiteral("too.fmx")));
    u.GetDestination(path(QStringLiteral("back")));
    u.Decompress();
    ASSERT_TRUE(u.bGetSuccess());
    EXPECT_EQ(QDir(path(QStringLiteral("back/many"))).entryList(QDir::Files).size(), 239);
    EXPECT_EQ(readFile(path(QStringLiteral("back/many/f238.txt"))), QByteArray("238"));
}

// Progress is the share of the combined data handled so far, reported after each block of 40960
// bytes and at the end. The handler may cancel from inside its own call.
TEST_F(Combine, ProgressComesPerBlockAndACancelStopsWithCode254)
{
    // The 278 bytes of counts and table bring the combined data to exactly 100000, so the steps
    // are 40960, 81920 and 100000 over 100000.
    writeFile(path(QStringLiteral("big.dat")), pattern(100000 - 278, 5));
    std::vector<float> steps;
    ClsCombine c;
    c.setProgressHandler([&](float f) { steps.push_back(f); });
    c.GetSource(1, path(QStringLiteral("big.dat")));
    c.GetDestination(path(QStringLiteral("big.fmx")));
    c.BinaryCombine();
    ASSERT_TRUE(c.bGetSuccess());
    EXPECT_EQ(steps, (std::vector<float>{40960.0f / 100000.0f, 81920.0f / 100000.0f, 1.0f}));

    steps.clear();
    ClsCombine u;
    u.setProgressHandler([&](float f) { steps.push_back(f); });
    unpack(u, readFile(path(QStringLiteral("big.fmx"))), path(QStringLiteral("o")));
    EXPECT_TRUE(u.bGetSuccess());
    EXPECT_EQ(steps, (std::vector<float>{40960.0f / 100000.0f, 81920.0f / 100000.0f, 1.0f}));

    // Cancelling at the first report must stop before the destination folder is made and must
    // remove the work file. The error flag stays clear here, whereas a cancelled packing run below
    // sets it.
    ClsCombine stopUnpack;
    stopUnpack.setProgressHandler([&](float) { stopUnpack.CancelProcss(true); });
    unpack(stopUnpack, readFile(path(QStringLiteral("big.fmx"))), path(QStringLiteral("o2")));
    EXPECT_EQ(stopUnpack.ErrCode(), 254);
    EXPECT_FALSE(stopUnpack.ErrTag());
    EXPECT_FALSE(stopUnpack.bGetSuccess());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("o2"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("in.tmp"))));

    ClsCombine stop;
    stop.setProgressHandler([&](float) { stop.CancelProcss(true); });
    stop.GetSource(1, path(QStringLiteral("big.dat")));
    stop.GetDestination(path(QStringLiteral("stopped.fmx")));
    stop.BinaryCombine();
    EXPECT_EQ(stop.ErrCode(), 254);
    EXPECT_TRUE(stop.ErrTag());
    EXPECT_FALSE(stop.bGetSuccess());
    // The uncompressed combined file stays; the temporary is gone.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("stopped.fmx"))).size(), 100000);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("stopped.tmp"))));
}

// Faults in the compressed wrapping itself are found before anything is unpacked: code 4 for a bad
// head, code 5 for data that doesn't decode to the stated length. Neither sets the error flag, and
// the source file keeps its bytes.
TEST_F(Combine, FilesThatAreNotCompressedOrAreCutShortAreRefusedUnchanged)
{
    const QByteArray good = compressed(combine({{"a.txt", pattern(2000, 6)}}));
    // The head is 12 bytes long, so 11 bytes are one too few. The last case replaces bytes 6 to 9,
    // the stated original length, with 0x7FFFFFFF.
    const struct { const char* what; QByteArray file; int code; } cases[] = {
        {"wrong kind", QByteArray("PK\x03\x04") + good.mid(4), 4},
        {"shorter than its head", good.left(11), 4},
        {"cut short", good.left(good.size() / 2), 5},
        {"declared length over the cap", good.left(6) + QByteArray("\xff\xff\xff\x7f", 4) + good.mid(10), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClsCombine u;
        unpack(u, c.file, path(QStringLiteral("none")));
        EXPECT_EQ(u.ErrCode(), c.code);
        EXPECT_FALSE(u.bGetSuccess());
        EXPECT_FALSE(u.ErrTag());
        EXPECT_EQ(readFile(path(QStringLiteral("in.fmx"))), c.file);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("none"))));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("in.tmp"))));
    }
}

// An error belongs to one run: the next run on the same object starts with code 0 and can succeed.
TEST_F(Combine, OneFailureNoLongerDisablesTheInstance)
{
    ClsCombine u;
    unpack(u, QByteArray("not a compressed file at all"), path(QStringLiteral("o")));
    ASSERT_EQ(u.ErrCode(), 4);
    unpack(u, compressed(combine({{"a.txt", pattern(500, 7)}})), path(QStringLiteral("o")));
    EXPECT_EQ(u.ErrCode(), 0);
    EXPECT_TRUE(u.bGetSuccess());
    EXPECT_EQ(readFile(path(QStringLiteral("o/a.txt"))), pattern(500, 7));
}

// A refused name costs only its own entry. The run goes on, still counts as a success and reports
// the names it left out.
TEST_F(Combine, NamesThatWouldLeaveTheDestinationArePassedOverAndListed)
{
    ClsCombine u;
    // The six refused names step up at once, step up after entering a folder, carry a drive
    // letter, begin with a backslash, begin with a slash, or hold a control character. That last
    // literal is split because \x01b would be read as a single escape.
    unpack(u,
           compressed(combine({{"..\\evil.txt", "x"},
                               {"sub\\..\\..\\evil2.txt", "x"},
                               {"C:\\evil3.txt", "x"},
                               {"\\evil4.txt", "x"},
                               {"/evil5.txt", "x"},
                               {"a\x01" "b.txt", "x"},
                               {"ok\\good.txt", "fine"}})),
           path(QStringLiteral("dest")));
    EXPECT_TRUE(u.bGetSuccess());
    EXPECT_EQ(u.skippedNames().size(), 6);
    EXPECT_EQ(readFile(path(QStringLiteral("dest/ok/good.txt"))), QByteArray("fine"));
    // Lists the whole test folder, not just dest, so that a file written beside the destination
    // would be seen too. Sorting is needed because the iterator promises no order.
    QStringList everything;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        everything << QDir(dir.path()).relativeFilePath(it.next());
    everything.sort();
    EXPECT_EQ(everything, (QStringList{"dest/ok/good.txt", "in.fmx"}));
}

// The entire table is checked before the first file is written: in several cases entry "a" is
// sound and only "b" is wrong, yet "a" must not appear either. Unlike a bad head, these cases set
// the error flag along with code 4.
TEST_F(Combine, TablesThatDoNotHoldTogetherAreRefusedBeforeAnyWrite)
{
    std::vector<RawEntry> many;
    for (int i = 0; i < 240; ++i)
        many.push_back({QByteArray("f") + QByteArray::number(i), "x"});
    // Each case breaks one rule. For the single file "a" the real length is 6 + 272 + 3 = 281, so
    // a skew of 16 states 297, and a count of 30 would need a table of 4080 bytes.
    const struct { const char* what; QByteArray combined; } cases[] = {
        {"240 files", combine(many)},
        {"size beyond the data", combine({{"a", "abc"}, {"b", "def", 5000}})},
        {"position beyond the data", combine({{"a", "abc"}, {"b", "def", -1, 90000}})},
        {"size past the end of the 32-bit range", combine({{"a", "abc"}, {"b", "def", 0x7FFFFFFF}})},
        {"position zero", combine({{"a", "abc"}, {"b", "def", -1, 0}})},
        {"total length 16 off", combine({{"a", "abc"}}, 136, 16)},
        {"more entries than the table", combine({{"a", "abc"}}, 136, 0, 30)},
        {"no entries", combine({{"a", "abc"}}, 136, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case may have left, so the emptiness check below speaks for this
        // case alone. That check also holds when the folder was never made.
        QDir(path(QStringLiteral("dest"))).removeRecursively();
        ClsCombine u;
        unpack(u, compressed(c.combined), path(QStringLiteral("dest")));
        EXPECT_EQ(u.ErrCode(), 4);
        EXPECT_TRUE(u.ErrTag());
        EXPECT_FALSE(u.bGetSuccess());
        EXPECT_TRUE(QDir(path(QStringLiteral("dest"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }
    // 16 bytes off is refused, 15 are not.
    ClsCombine u;
    unpack(u, compressed(combine({{"a", "abc"}}, 136, 15)), path(QStringLiteral("dest2")));
    EXPECT_TRUE(u.bGetSuccess());
}

// Entries may also be 40 bytes long, which leaves 32 for the name. The existing file is longer
// than its replacement, so 777 bytes coming back proves that no old tail remains.
TEST_F(Combine, ShortNameDataAndOverwritesComeBackExactly)
{
    writeFile(path(QStringLiteral("dest/a.txt")), QByteArray(5000, 'z'));
    ClsCombine u;
    unpack(u, compressed(combine({{"a.txt", pattern(777, 8)}, {"dir\\b.txt", QByteArray()}}, 40), "FMZ"), path(QStringLiteral("dest")));
    ASSERT_TRUE(u.bGetSuccess());
    EXPECT_EQ(readFile(path(QStringLiteral("dest/a.txt"))), pattern(777, 8));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("dest/dir/b.txt"))));
}

// Without a destination the failure goes to the notifier once, titled with the routine's name. The
// work file in.tmp stays behind on this path.
TEST_F(Combine, AMissingDestinationShowsTheErrorBoxAndIsNoSuccess)
{
    std::vector<QString> boxes;
    ClsCombine u;
    u.setNotifier([&](ClsCombine::Icon icon, const QString& text, const QString& title) {
        EXPECT_EQ(icon, ClsCombine::Icon::Critical);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error ")));
        boxes.push_back(title);
    });
    writeFile(path(QStringLiteral("in.fmx")), compressed(combine({{"a.txt", "abc"}})));
    u.GetSourceFile(path(QStringLiteral("in.fmx")));
    u.Decompress();
    EXPECT_EQ(boxes, (std::vector<QString>{QStringLiteral("Zip_BinaryExtract")}));
    EXPECT_FALSE(u.bGetSuccess());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("in.tmp"))));
}

// The setters check their argument at once and leave a code: 8 for place 0, 2 for a path that
// doesn't exist, 1 for an empty path, 3 for a folder given as the packed file. Each later call
// replaces the code before it.
TEST_F(Combine, PropertiesCheckAndStoreTheirValues)
{
    ClsCombine c;
    c.GetSource(0, path(QStringLiteral("x")));
    EXPECT_EQ(c.ErrCode(), 8);
    c.GetSource(1, path(QStringLiteral("missing")));
    EXPECT_EQ(c.ErrCode(), 2);
    c.GetSourceFile(QString());
    EXPECT_EQ(c.ErrCode(), 1);
    c.GetSourceFile(dir.path());
    EXPECT_EQ(c.ErrCode(), 3);
    EXPECT_TRUE(c.ErrTag());
    // Only blank sources: code 10; a blank destination: code 9 without the flag.
    ClsCombine d;
    d.GetDestination(path(QStringLiteral("o.fmx")));
    d.BinaryCombine();
    EXPECT_EQ(d.ErrCode(), 10);
    ClsCombine e;
    writeFile(path(QStringLiteral("a.txt")), "abc");
    e.GetSource(1, path(QStringLiteral("a.txt")));
    e.BinaryCombine();
    EXPECT_EQ(e.ErrCode(), 9);
    EXPECT_FALSE(e.ErrTag());
    // The extension always begins with "."; a destination that is no folder is the file's path.
    for (const auto& [extension, file] : {std::pair{"", "plain."}, std::pair{"fmx", "plain.fmx"}, std::pair{".gcz", "plain.gcz"}}) {
        ClsCombine g;
        g.GetSource(1, path(QStringLiteral("a.txt")));
        g.GetDestination(path(QStringLiteral("plain")));
        g.GetExtend(QString::fromLatin1(extension));
        g.BinaryCombine();
        EXPECT_TRUE(g.bGetSuccess());
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(file)))) << file;
    }
    // Only empty folders: nothing written, no success, no flag.
    QDir().mkpath(path(QStringLiteral("hollow/inner")));
    ClsCombine f;
    f.GetSource(1, path(QStringLiteral("hollow")));
    f.GetDestination(path(QStringLiteral("hollow.fmx")));
    f.BinaryCombine();
    EXPECT_FALSE(f.bGetSuccess());
    EXPECT_FALSE(f.ErrTag());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("hollow.fmx"))));
}
