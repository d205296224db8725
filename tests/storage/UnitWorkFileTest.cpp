/*
 * Writes unit-work containers into a fresh temporary folder, reads them back and checks both the
 * result and what is left on disk. Good containers come from UnitWorkFile::pack on the sample unit
 * work. Bad ones are spelled out byte by byte with craft() or made by altering a good one. Most
 * refusals are checked twice: by the status, and by listing the folder around the target, since a
 * partial result or temporary would show there. Status::Damaged is expected for bad container
 * content, Failed for an operation that can't be carried out, and NotFound for a path that is no
 * regular file. The tag functions of ModMergeAndUnpick run on the same containers, and the
 * checksum is tested by itself at the end.
 */
#include "common/TestFiles.h"
#include "StorageTestSupport.h"

#include "platform/system/Crc32.h"
#include "foundation/TemporaryFiles.h"
#include "storage/AtomicFileWriter.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/TemporaryCleanup.h"
#include "storage/UnitWorkFile.h"

#include <QStringEncoder>

#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace storetest;
using UnitWorkFile::Status;

namespace {

// One line of a crafted entry list. The path goes into the header exactly as given, so it may be
// one that no file system would accept; bytes is ignored when folder is set.
struct CraftedEntry {
    QString path;
    QByteArray bytes;
    bool folder = false;
};

// A container written by hand, to feed the reader what the writer never writes.
QByteArray craft(const QList<CraftedEntry>& entries, const QString& tag = QStringLiteral("t;"))
{
    QStringEncoder enc("GB18030");
    // The header opens with the tag, an at sign that ends it, the format mark and the entry count.
    // The count is taken from the list, so it agrees with the lines that follow.
    QByteArray header = enc.encode(tag) + "@UWF1\r\n" + QByteArray::number(entries.size()) + "\r\n";
    QByteArray data;
    for (const CraftedEntry& e : entries) {
        if (e.folder) {
            header += "D\t" + QByteArray(enc.encode(e.path)) + "\r\n";
            continue;
        }
        // Size and checksum are worked out from the real bytes, so a container with an odd path is
        // sound in every other respect and can be refused for the path alone.
        const quint32 crc = sys::crc32Update(0, e.bytes.constData(), e.bytes.size());
        header += "F\t" + QByteArray::number(e.bytes.size()) + '\t'
                  + QByteArray::number(crc, 16).toUpper().rightJustified(8, '0') + '\t'
                  + QByteArray(enc.encode(e.path)) + "\r\n";
        // File contents follow one another with no separator, in the order of the F lines; only
        // the sizes in the header tell where one ends and the next begins.
        data += e.bytes;
    }
    // The leading number counts the header's bytes from after the grave accent to the start of the
    // data. With tag "t;" and one file "a" holding "hello", that is 9 for the tag line, 3 for the
    // count and 16 for the entry, so the container starts with "28`".
    return QByteArray::number(header.size()) + '`' + header + data;
}

class UnitWorkFileTest : public ::testing::Test {
protected:
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // Packs the sample unit work into path("out/<file>") and returns the container path.
    QString packSample(const QString& file = QStringLiteral("办公楼.ZQWJ"))
    {
        // The sources stay in the fixture so that a test can change them and pack again, or
        // compare the unpacked tree with them.
        sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("办公楼"));
        // pack does not create the folder of its target, so it has to exist first.
        QDir().mkpath(path(QStringLiteral("out")));
        const QString target = path(QStringLiteral("out/") + file);
        const auto r = UnitWorkFile::pack(sources, target, sampleTag());
        // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return target;
    }

    // Nothing but `expected` lies in the folder (no temporary leftovers).
    void expectOnly(const QString& folder, const QStringList& expected)
    {
        // Hidden is needed because temporaries start with a dot, and System so that pipes and
        // broken links are listed too. Without them a leftover could go unseen.
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.sort();
        QStringList want = expected;
        want.sort();
        EXPECT_EQ(names, want);
    }

    // A new folder for each test, as the framework builds a new fixture object each time; it is
    // removed with the fixture.
    QTemporaryDir dir;
    // The working folder at index 0 and the information file at index 1, in the order makeUnitWork
    // returns them. Empty until packSample or the test itself fills it.
    QStringList sources;
};

TEST_F(UnitWorkFileTest, RoundTripKeepsEveryFileFolderAndTheTag)
{
    const QString container = packSample();
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(container), sampleTag());

    // The head: the header's byte count, a grave accent, then the tag in code page 936.
    const QByteArray bytes = readFile(container);
    const QByteArray gbTag = QStringEncoder("GB18030").encode(sampleTag());
    // Only digits come before the separator, so the first grave accent is the right one. A later
    // byte of the same value could be the second half of a Chinese character in the tag.
    const qsizetype accent = bytes.indexOf('`');
    ASSERT_GT(accent, 0);
    EXPECT_EQ(bytes.mid(accent + 1, gbTag.size() + 1), gbTag + '@');
    EXPECT_TRUE(bytes.contains(QByteArray(QStringEncoder("GB18030").encode(QStringLiteral("办公楼/PrintData/深层/目录/P_2")))));

    const QString dest = path(QStringLiteral("unpacked"));
    const auto r = UnitWorkFile::unpack(container, dest);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // The container holds both sources side by side, so the destination has to match the whole
    // slot folder and not just the working folder.
    EXPECT_EQ(tree(dest), tree(path(QStringLiteral("slot"))));
    EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/办公楼/Undo")).isDir());
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/办公楼/空文件")).size(), 0);
    // Listing the parent also shows whether unpacking left a work folder next to its destination.
    expectOnly(path(QString()), {QStringLiteral("slot"), QStringLiteral("out"), QStringLiteral("unpacked")});
}

TEST_F(UnitWorkFileTest, PackingAgainReplacesTheOldContainer)
{
    const QString container = packSample();
    // The same page gets shorter content, so the check after unpacking tells the new container
    // from the old one.
    writeFile(sources[0] + QStringLiteral("/FB"), "changed");
    ASSERT_TRUE(UnitWorkFile::pack(sources, container, QStringLiteral("新;")).ok());
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(container), QStringLiteral("新;"));
    ASSERT_TRUE(UnitWorkFile::unpack(container, path(QStringLiteral("u"))).ok());
    EXPECT_EQ(readFile(path(QStringLiteral("u/办公楼/FB"))), "changed");
    expectOnly(path(QStringLiteral("out")), {QStringLiteral("办公楼.ZQWJ")});
}

TEST_F(UnitWorkFileTest, LeftoversOfAKilledAnalysisOrWriteAreNeverPacked)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("办公楼"));
    const QString work = sources[0];
    writeFile(work + QStringLiteral("/GCCJ.mdb"), "analysis");
    // These names are a database under construction, its journal and a half-written page. The
    // finished GCCJ.mdb beside them must still be packed, so the names have to be told apart by
    // more than their stem.
    for (const char* name : {".GCCJ.mdb.new", ".GCCJ.mdb.new-journal", ".FB.tmp-Ab12Cd"})
        writeFile(work + QLatin1Char('/') + QString::fromUtf8(name), "left over");
    const QString container = path(QStringLiteral("out/办公楼.ZQWJ"));
    QDir().mkpath(path(QStringLiteral("out")));
    ASSERT_TRUE(UnitWorkFile::pack(sources, container, sampleTag()).ok());
    const QString dest = path(QStringLiteral("u"));
    ASSERT_TRUE(UnitWorkFile::unpack(container, dest).ok());
    EXPECT_EQ(readFile(dest + QStringLiteral("/办公楼/GCCJ.mdb")), "analysis");
    for (const char* name : {".GCCJ.mdb.new", ".GCCJ.mdb.new-journal", ".FB.tmp-Ab12Cd"})
        EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/办公楼/") + QString::fromUtf8(name))) << name;
}

// The first at sign ends the tag in the header, so one inside the text would cut it short. It is
// stored as the full-width character and comes back that way: "a@b;c;" is read as "a＠b;c;".
TEST_F(UnitWorkFileTest, AnAtSignInTheTagIsStoredFullWidth)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    const QString target = path(QStringLiteral("U.ZQWJ"));
    ASSERT_TRUE(UnitWorkFile::pack(sources, target, QStringLiteral("a@b;c;")).ok());
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(target), QStringLiteral("a＠b;c;"));
    EXPECT_TRUE(UnitWorkFile::unpack(target, path(QStringLiteral("u"))).ok());
}

TEST_F(UnitWorkFileTest, AReaderOfAFewPagesGetsThoseAndEveryFolderAfterTheWholeFileIsChecked)
{
    // The pages named, found below the top folder whatever comes between them, in that folder; no
    // other file or folder, not the information file beside the folder, not a file of the same
    // name deeper down.
    const QByteArray bytes = craft({{QStringLiteral("工程"), QByteArray(), true},
                                    {QStringLiteral("工程/FB"), "sheet"},
                                    {QStringLiteral("工程/CJ"), "materials"},
                                    {QStringLiteral("工程/Undo"), QByteArray(), true},
                                    {QStringLiteral("工程/Undo/CJ"), "older"},
                                    {QStringLiteral("工程/FY"), "fees"},
                                    {QStringLiteral("工程/QT"), "others"},
                                    {QStringLiteral("工程.MVQ"), "info"}});
    const QString container = path(QStringLiteral("工程.ZQWJ"));
    writeFile(container, bytes);
    const QString dest = path(QStringLiteral("pages"));
    // The third argument names the wanted pages relative to the top folder, so "CJ" picks 工程/CJ
    // but not 工程/Undo/CJ.
    const auto r = UnitWorkFile::unpack(container, dest, {QStringLiteral("CJ"), QStringLiteral("FY")});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QMap<QString, QByteArray> written = tree(dest);
    EXPECT_EQ(written.keys(), (QStringList{QStringLiteral("工程"), QStringLiteral("工程/CJ"), QStringLiteral("工程/FY")}));
    EXPECT_EQ(written.value(QStringLiteral("工程/CJ")), "materials");
    EXPECT_EQ(written.value(QStringLiteral("工程/FY")), "fees");

    // A flipped byte in a page not asked for still makes the file damaged, and nothing comes out.
    QByteArray flipped = bytes;
    // "others" occurs only in the data of page QT, since the header holds paths and not contents.
    // Changing the letter's case keeps every size right and leaves the checksum as the one thing
    // that can reveal it.
    flipped[flipped.indexOf("others")] = 'O';
    writeFile(container, flipped);
    QDir().mkpath(path(QStringLiteral("target")));
    const auto bad = UnitWorkFile::unpack(container, path(QStringLiteral("target/u")), {QStringLiteral("CJ")});
    EXPECT_EQ(bad.status, Status::Damaged);
    expectOnly(path(QStringLiteral("target")), {});
}

TEST_F(UnitWorkFileTest, AContainerCutAnywhereIsDamagedAndNothingIsWritten)
{
    const QString container = packSample();
    const QByteArray whole = readFile(container);
    // Nine cuts, from a tenth of the file to nine tenths, so the end falls in different parts of
    // it. Ten tenths would be the whole container, which is valid.
    for (int tenth = 1; tenth <= 9; ++tenth) {
        SCOPED_TRACE(tenth);
        const QString cut = path(QStringLiteral("cut.ZQWJ"));
        writeFile(cut, whole.left(whole.size() * tenth / 10));
        // The destination's parent exists and is empty, so anything unpacking creates on the way,
        // under whatever name, shows up in the listing.
        QDir().mkpath(path(QStringLiteral("target")));
        const auto r = UnitWorkFile::unpack(cut, path(QStringLiteral("target/u")));
        EXPECT_EQ(r.status, Status::Damaged) << r.message.toStdString();
        expectOnly(path(QStringLiteral("target")), {});
    }
}

TEST_F(UnitWorkFileTest, DamagedContentIsRefusedBeforeAnythingIsWritten)
{
    const QByteArray good = craft(
        {{QStringLiteral("a"), "hello"}, {QStringLiteral("b"), QByteArray(), true}, {QStringLiteral("b/c"), "world"}});
    writeFile(path(QStringLiteral("good.ZQWJ")), good);
    UnitWorkFile::Contents contents;
    // The crafted container must read well untouched. Otherwise the cases below could be refused
    // for a mistake in craft() and not for the damage each one adds.
    ASSERT_TRUE(UnitWorkFile::read(path(QStringLiteral("good.ZQWJ")), &contents, true).ok());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray badCrc = good;
    // The last byte belongs to "world", the content of b/c, so the data no longer fits its
    // recorded checksum while all lengths still do.
    badCrc[badCrc.size() - 1] = 'X';
    QByteArray badSize = good;
    // Both files are five bytes long, so both lines change and the header promises 12 bytes of
    // data where 10 follow. One digit replaces another, which keeps the header's own length right.
    badSize.replace("F\t5\t", "F\t6\t");
    QByteArray noAccent = good;
    noAccent.replace('`', ' ');
    QByteArray hugeLength = good;
    // Only the digits before the accent are replaced. A reader has to compare the number with the
    // file's size before relying on it.
    hugeLength.replace(0, good.indexOf('`'), "999999999");
    const QList<Case> cases = {
        {"one byte too many at the end", good + 'x'},
        {"a flipped data byte", badCrc},
        {"a size that does not add up", badSize},
        {"no grave accent", noAccent},
        {"a header longer than the file", hugeLength},
        {"no digits", QByteArray("`abc@UWF1\r\n0\r\n")},
        {"no entry list", QByteArray("3`t;@")},
        {"an empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(QStringLiteral("bad.ZQWJ")), c.bytes);
        // Each case starts with an empty target folder, so a leftover is reported for the case
        // that made it and not for those after it.
        QDir(path(QStringLiteral("target"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("target")));
        const auto r = UnitWorkFile::unpack(path(QStringLiteral("bad.ZQWJ")), path(QStringLiteral("target/u")));
        EXPECT_EQ(r.status, Status::Damaged);
        EXPECT_FALSE(r.message.isEmpty());
        expectOnly(path(QStringLiteral("target")), {});
    }
}

TEST_F(UnitWorkFileTest, HostileEntryPathsAreRefusedAndNothingIsWritten)
{
    // The cases cover climbing out with "..", absolute and drive paths, backslashes, empty or "."
    // components, a trailing slash, an empty name and a control character. The last ones are wrong
    // only as a list: a path given twice, a file used as a folder, a folder entry after its
    // content, and a good entry before a bad one, which must not be written either.
    const QList<QList<CraftedEntry>> cases = {
        {{QStringLiteral("../x"), "evil"}},
        {{QStringLiteral("a/../../x"), "evil"}},
        {{QStringLiteral("/tmp/x"), "evil"}},
        {{QStringLiteral("C:x"), "evil"}},
        {{QStringLiteral("c:/x"), "evil"}},
        {{QStringLiteral("..\\x"), "evil"}},
        {{QStringLiteral("a\\..\\..\\x"), "evil"}},
        {{QStringLiteral("a//x"), "evil"}},
        {{QStringLiteral("./x"), "evil"}},
        {{QStringLiteral("a/"), "evil"}},
        {{QStringLiteral(".."), QByteArray(), true}},
        {{QString(), "evil"}},
        {{QStringLiteral("a\rb"), "evil"}},
        {{QStringLiteral("dup"), "1"}, {QStringLiteral("dup"), "2"}},
        {{QStringLiteral("f"), "file"}, {QStringLiteral("f/inside"), "then a folder"}},
        {{QStringLiteral("d/x"), "in a folder that has no entry before it"}, {QStringLiteral("d"), QByteArray(), true}},
        {{QStringLiteral("ok"), "fine"}, {QStringLiteral("../x"), "evil"}},
    };
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.last().path.toStdString());
        writeFile(path(QStringLiteral("area/evil.ZQWJ")), craft(entries));
        const auto r = UnitWorkFile::unpack(path(QStringLiteral("area/evil.ZQWJ")), path(QStringLiteral("area/target/u")));
        EXPECT_EQ(r.status, Status::Damaged);
        // From area/target/u, a path such as "../x" would land in area/target. As not even target
        // may exist, this catches both an escaped file and a destination made too early.
        expectOnly(path(QStringLiteral("area")), {QStringLiteral("evil.ZQWJ")});
        expectOnly(path(QString()), {QStringLiteral("area")});
    }
}

TEST_F(UnitWorkFileTest, UnpackRefusesAFolderThatIsNotEmpty)
{
    const QString container = packSample();
    writeFile(path(QStringLiteral("busy/keep")), "mine");
    const auto r = UnitWorkFile::unpack(container, path(QStringLiteral("busy")));
    // The container is sound, so the status is Failed and not Damaged; the fault lies with the
    // destination. A folder that exists but is empty is accepted, as the second half shows.
    EXPECT_EQ(r.status, Status::Failed);
    expectOnly(path(QStringLiteral("busy")), {QStringLiteral("keep")});

    QDir().mkpath(path(QStringLiteral("empty")));
    EXPECT_TRUE(UnitWorkFile::unpack(container, path(QStringLiteral("empty"))).ok());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("empty/办公楼/FB"))).isFile());
}

TEST_F(UnitWorkFileTest, GetFileTagResults)
{
    writeFile(path(QStringLiteral("junk.ZQWJ")), "not a unit work");
    // The length is right, five bytes for "abcde", but no at sign ends the tag, so this is an
    // error and not a tag of "abcde".
    writeFile(path(QStringLiteral("noat.ZQWJ")), "5`abcde");
    // Nine bytes: two blanks, "a;b;", two more blanks and the at sign. The blanks at both ends are
    // dropped from the result.
    writeFile(path(QStringLiteral("blanks.ZQWJ")), QByteArray("9`  a;b;  @"));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(path(QStringLiteral("missing.ZQWJ"))), QStringLiteral("@NotFindFile@"));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(dir.path()), QStringLiteral("@NotFindFile@"));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(path(QStringLiteral("junk.ZQWJ"))), QStringLiteral("@Error@"));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(path(QStringLiteral("noat.ZQWJ"))), QStringLiteral("@Error@"));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(path(QStringLiteral("blanks.ZQWJ"))), QStringLiteral("a;b;"));
}

TEST_F(UnitWorkFileTest, SetFileTagRewritesOnlyTheTag)
{
    const QString container = packSample();
    // An empty string means success; failures come back as the same marker texts that GetFileTag
    // uses. The new tag is shorter than the sample's 42 pieces, so the header's length changes and
    // the data moves, yet the unpacked tree must stay the same.
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(container, QStringLiteral("新标签;42;")), QString());
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(container), QStringLiteral("新标签;42;"));
    ASSERT_TRUE(UnitWorkFile::unpack(container, path(QStringLiteral("u"))).ok());
    EXPECT_EQ(tree(path(QStringLiteral("u"))), tree(path(QStringLiteral("slot"))));
    expectOnly(path(QStringLiteral("out")), {QStringLiteral("办公楼.ZQWJ")});
}

TEST_F(UnitWorkFileTest, SetFileTagOnAMissingOrDamagedFile)
{
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(path(QStringLiteral("missing.ZQWJ")), QStringLiteral("x")),
              QStringLiteral("@NotFindFile@"));
    // A rewrite must not bring the missing file into being, nor leave its "%tmp" working file.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ZQWJ"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ZQWJ%tmp"))));
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(dir.path(), QStringLiteral("x")), QStringLiteral("@NotFindFile@"));

    QByteArray bad = craft({{QStringLiteral("a"), "hello"}});
    // "hello" becomes "hell!", which only the checksum can show. The tag itself is still readable,
    // so the refusal proves that the rewrite checks the data too.
    bad[bad.size() - 1] = '!';
    writeFile(path(QStringLiteral("bad.ZQWJ")), bad);
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(path(QStringLiteral("bad.ZQWJ")), QStringLiteral("x")), QStringLiteral("@Error@"));
    EXPECT_EQ(readFile(path(QStringLiteral("bad.ZQWJ"))), bad);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bad.ZQWJ%tmp"))));
}

TEST_F(UnitWorkFileTest, PackingAMissingSourceFailsAndWritesNothing)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    // The first source exists and only the second is missing, so a container holding half of the
    // unit work would be possible; neither it nor a temporary may remain.
    const auto r = UnitWorkFile::pack({sources[0], path(QStringLiteral("slot/nothing.MVQ"))},
                                      path(QStringLiteral("U.ZQWJ")), QStringLiteral("t"));
    EXPECT_EQ(r.status, Status::Failed);
    expectOnly(path(QString()), {QStringLiteral("slot")});
}

// A write that fails half way (here the file-size limit, as a full disk would) leaves the
// previous container whole and no temporary file behind.
TEST_F(UnitWorkFileTest, AFailedWriteLeavesTheOldContainerWhole)
{
    const QString container = packSample();
    const QByteArray before = readFile(container);
    // Written before the limit is set, as this file alone is larger than the limit. It makes the
    // next container outgrow the limit, while the old one lies 100 bytes below it.
    writeFile(sources[0] + QStringLiteral("/big"), QByteArray(before.size() * 2, 'b'));

    // decltype does not evaluate its operand, so nothing is packed here; it only names the result
    // type. The variable stands outside the lambda so that the checks run after the limited call
    // is over.
    decltype(UnitWorkFile::pack(sources, container, QString())) r;
    testfiles::withFileSizeLimit(static_cast<rlim_t>(before.size() + 100),
                                 [&] { r = UnitWorkFile::pack(sources, container, QStringLiteral("new")); });

    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(readFile(container), before);
    expectOnly(path(QStringLiteral("out")), {QStringLiteral("办公楼.ZQWJ")});
}

TEST_F(UnitWorkFileTest, PackingIntoAMissingFolderFails)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    const auto r = UnitWorkFile::pack(sources, path(QStringLiteral("no/such/U.ZQWJ")), QStringLiteral("t"));
    EXPECT_EQ(r.status, Status::Failed);
    // Not even the first missing level may be created.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
}


// A chain of folder entries, each one level below the one before: "a", "a/a", "a/a/a", ...
QList<CraftedEntry> folderChain(int depth, const QString& component = QStringLiteral("a"))
{
    QList<CraftedEntry> entries;
    QString p;
    for (int i = 0; i < depth; ++i) {
        // Parents come before their children, the order the reader asks for. The slash is left out
        // on the first round, since a leading one would make the path absolute.
        p += (p.isEmpty() ? QString() : QStringLiteral("/")) + component;
        entries.append({p, QByteArray(), true});
    }
    return entries;
}

TEST_F(UnitWorkFileTest, PathsDeeperThanTheLimitAreRefusedAndThoseWithinItRead)
{
    // Exactly the limit is still allowed, for reading and for unpacking; one level more is refused
    // below.
    writeFile(path(QStringLiteral("deep.ZQWJ")), craft(folderChain(UnitWorkFile::kMaxDepth)));
    UnitWorkFile::Contents contents;
    ASSERT_TRUE(UnitWorkFile::read(path(QStringLiteral("deep.ZQWJ")), &contents, true).ok());
    EXPECT_EQ(contents.entries.size(), UnitWorkFile::kMaxDepth);
    ASSERT_TRUE(UnitWorkFile::unpack(path(QStringLiteral("deep.ZQWJ")), path(QStringLiteral("u"))).ok());

    // The container of the fault: a megabyte of header, every path as deep as its length allows.
    // Refused at its first entry past the limit, before any path is taken apart.
    QList<CraftedEntry> nested = folderChain(UnitWorkFile::kMaxDepth + 1);
    QString deepest = nested.last().path;
    while (deepest.size() < 3900)
        deepest += QStringLiteral("/a");
    // 260 paths of more than 3900 characters each give over 1,014,000 bytes, which takes the
    // header past the megabyte checked below.
    for (int i = 0; i < 260; ++i)
        nested.append({deepest + QStringLiteral("/f%1").arg(i), QByteArray()});
    const QByteArray hostile = craft(nested);
    EXPECT_GT(hostile.size(), 1000000);
    writeFile(path(QStringLiteral("nested.ZQWJ")), hostile);
    QDir().mkpath(path(QStringLiteral("target")));
    const auto r = UnitWorkFile::unpack(path(QStringLiteral("nested.ZQWJ")), path(QStringLiteral("target/u")));
    EXPECT_EQ(r.status, Status::Damaged);
    // Damaged alone could come from another check; the wording shows that the depth limit was what
    // refused the file.
    EXPECT_TRUE(r.message.contains(QStringLiteral("层次太深"))) << r.message.toStdString();
    expectOnly(path(QStringLiteral("target")), {});
}

TEST_F(UnitWorkFileTest, MoreEntriesThanTheLimitAreRefusedBeforeAnythingIsWritten)
{
    // Empty files, written straight into the header (the CRC of nothing is 0).
    const auto emptyFiles = [](int count) {
        QByteArray header = "t;@UWF1\r\n" + QByteArray::number(count) + "\r\n";
        for (int i = 0; i < count; ++i)
            header += "F\t0\t00000000\te" + QByteArray::number(i) + "\r\n";
        return QByteArray::number(header.size()) + '`' + header;
    };
    // One entry over the limit, with every line valid in itself, so the count is the only reason
    // to refuse. Exactly the limit is read without complaint further down.
    writeFile(path(QStringLiteral("many.ZQWJ")), emptyFiles(UnitWorkFile::kMaxEntries + 1));
    QDir().mkpath(path(QStringLiteral("target")));
    const auto r = UnitWorkFile::unpack(path(QStringLiteral("many.ZQWJ")), path(QStringLiteral("target/u")));
    EXPECT_EQ(r.status, Status::Damaged);
    EXPECT_TRUE(r.message.contains(QString::number(UnitWorkFile::kMaxEntries))) << r.message.toStdString();
    expectOnly(path(QStringLiteral("target")), {});

    writeFile(path(QStringLiteral("many.ZQWJ")), emptyFiles(UnitWorkFile::kMaxEntries));
    UnitWorkFile::Contents contents;
    EXPECT_TRUE(UnitWorkFile::read(path(QStringLiteral("many.ZQWJ")), &contents, false).ok());
}

TEST_F(UnitWorkFileTest, PackingWritesNothingThatReadingWouldRefuse)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    QString deep = sources[0];
    // Stored paths begin with the working folder's own name, so U plus kMaxDepth folders below it
    // is one level too many.
    for (int i = 0; i < UnitWorkFile::kMaxDepth; ++i)
        deep += QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(deep));
    const auto r = UnitWorkFile::pack(sources, path(QStringLiteral("U.ZQWJ")), QStringLiteral("t"));
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("U.ZQWJ"))));
}

TEST_F(UnitWorkFileTest, ASemicolonInsideATagValueSurvivesTheRoundTrip)
{
    const QStringList values = {QStringLiteral("a;b"), QStringLiteral(";"), QString(), QStringLiteral("中文；全角")};
    QString tag;
    // Each value is encoded before the separator is added, so the semicolons left in the tag are
    // the real separators. Encoding the joined tag would hide those as well.
    for (const QString& v : values)
        tag += UnitWorkFile::tagValue(v) + QLatin1Char(';');
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    ASSERT_TRUE(UnitWorkFile::pack(sources, path(QStringLiteral("U.ZQWJ")), tag).ok());
    const QStringList pieces = UnitWorkFile::splitTag(ModMergeAndUnpick::GetFileTag(path(QStringLiteral("U.ZQWJ"))));
    // The tag ends with a separator, so splitting four values gives five pieces, the last one
    // empty. The full-width semicolon is an ordinary character and comes back unchanged.
    EXPECT_EQ(pieces, values + QStringList{QString()});
    // A tag written before holds no stand-in and splits as it always did.
    EXPECT_EQ(UnitWorkFile::splitTag(QStringLiteral("x;y;")), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QString()}));
}

TEST_F(UnitWorkFileTest, APipeOrAFolderNamedLikeAContainerIsNoContainerAndNeverBlocks)
{
    const QString fifo = path(QStringLiteral("pipe.ZQWJ"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. A reader that did so would hang the test run and not merely fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(fifo), ModMergeAndUnpick::kNotFindFile);
    UnitWorkFile::Contents contents;
    EXPECT_EQ(UnitWorkFile::read(fifo, &contents, true).status, Status::NotFound);
    EXPECT_EQ(UnitWorkFile::unpack(fifo, path(QStringLiteral("u"))).status, Status::NotFound);
}

// Sets a file's change times back, as a leftover of an earlier run has them.
void age(const QString& file, int seconds = 3600)
{
    struct utimbuf times {};
    // Both times are set, by default one hour back. A failed assertion only leaves this helper, so
    // the calling test would go on.
    times.actime = times.modtime = ::time(nullptr) - seconds;
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &times), 0);
}

TEST_F(UnitWorkFileTest, ASaveRemovesWhatKilledSavesOfTheSameFileLeftBehind)
{
    const QString container = packSample();
    const QString out = path(QStringLiteral("out"));

    // A save killed half way: the process dies with its temporary file open, which no
    // destructor removes; its lock goes with it.
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips destructors. That keeps the writer's temporary
    // file, and also keeps the child from deleting the fixture's folder, which the parent still
    // uses.
    if (child == 0) {
        storage::AtomicFileWriter writer(container);
        const bool opened = writer.open() && writer.write(QByteArray(4096, 'x'));
        ::_exit(opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means the temporary was opened and written. Waiting for the child first also
    // makes sure that its lock is gone before the sweep is tried.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList left = QDir(out).entryList({QStringLiteral(".办公楼.ZQWJ.tmp-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    // Without this the leftover would count as just made and be kept, like the fresh one below.
    age(out + QLatin1Char('/') + left.first());

    writeFile(out + QStringLiteral("/办公楼.ZQWJ%tmp"), "a killed tag rewrite");
    age(out + QStringLiteral("/办公楼.ZQWJ%tmp"));
    // Kept: another file's leftover, a temporary still being written (locked), a fresh one.
    writeFile(out + QStringLiteral("/.其他.ZQWJ.tmp-Ab12Cd"), "another unit work's");
    age(out + QStringLiteral("/.其他.ZQWJ.tmp-Ab12Cd"));
    writeFile(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Busy01"), "still being written");
    age(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Busy01"));
    tempfiles::OwnerLock busy;
    // Its age alone would make this file look abandoned; the lock held here is what has to protect
    // it.
    ASSERT_TRUE(busy.lock(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Busy01")));
    writeFile(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Fresh1"), "just made");

    ASSERT_TRUE(UnitWorkFile::pack(sources, container, QStringLiteral("again;")).ok());
    expectOnly(out, {QStringLiteral("办公楼.ZQWJ"), QStringLiteral(".其他.ZQWJ.tmp-Ab12Cd"),
                     QStringLiteral(".办公楼.ZQWJ.tmp-Busy01"), QStringLiteral(".办公楼.ZQWJ.tmp-Fresh1")});

    // A tag rewrite sweeps the same way.
    busy.release();
    age(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Busy01"));
    age(out + QStringLiteral("/.办公楼.ZQWJ.tmp-Fresh1"));
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(container, QStringLiteral("tag;")), QString());
    expectOnly(out, {QStringLiteral("办公楼.ZQWJ"), QStringLiteral(".其他.ZQWJ.tmp-Ab12Cd")});
}

TEST_F(UnitWorkFileTest, ANewContainerTakesTheUmasksModeLikeEveryOtherFile)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    // The expected modes are 0666 without the mask's bits: 0644, 0640 and 0600. The mask goes into
    // the file name in decimal, so 022 gives U18.ZQWJ, which is used again below.
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const QString target = path(QStringLiteral("U%1.ZQWJ").arg(mask));
        // The mask belongs to the whole process, so it is put back before the first assertion; a
        // failure there would otherwise pass it on to later tests.
        const mode_t before = ::umask(mask);
        const auto r = UnitWorkFile::pack(sources, target, QStringLiteral("t"));
        ::umask(before);
        ASSERT_TRUE(r.ok());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
    // A container written over keeps the mode it had.
    const QString kept = path(QStringLiteral("U18.ZQWJ"));
    // 0604 differs from all the modes made above, so finding it afterwards shows that it was taken
    // from the old file and not from the mask.
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0604), 0);
    ASSERT_TRUE(UnitWorkFile::pack(sources, kept, QStringLiteral("t2")).ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

}  // namespace

namespace {

TEST(Crc32Test, MatchesTheStandardCheckValueWhicheverWayItIsFed)
{
    const QByteArray check("123456789");
    EXPECT_EQ(sys::crc32Update(0, check.constData(), check.size()), 0xCBF43926u);
    // No bytes leave the start value unchanged, which is why the empty files above carry a
    // checksum of eight zeros.
    EXPECT_EQ(sys::crc32Update(0, "", 0), 0u);
    QByteArray big(100003, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 131 + (i >> 5));
    const quint32 whole = sys::crc32Update(0, big.constData(), big.size());
    // Each result is the start value of the next call. 100003 bytes make 100 pieces of 997 and a
    // last one of 303, so the pieces start at changing alignments and the shorter end is covered
    // as well.
    quint32 pieces = 0;
    for (int at = 0; at < big.size(); at += 997)
        pieces = sys::crc32Update(pieces, big.constData() + at, std::min<int>(997, big.size() - at));
    EXPECT_EQ(pieces, whole);
}

}  // namespace
