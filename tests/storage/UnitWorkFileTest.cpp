#include "StorageTestSupport.h"

#include "platform/system/Crc32.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/UnitWorkFile.h"

#include <QStringEncoder>

#include <csignal>
#include <sys/resource.h>

using namespace storetest;
using UnitWorkFile::Status;

namespace {

struct CraftedEntry {
    QString path;
    QByteArray bytes;
    bool folder = false;
};

// A container written by hand, to feed the reader what the writer never writes.
QByteArray craft(const QList<CraftedEntry>& entries, const QString& tag = QStringLiteral("t;"))
{
    QStringEncoder enc("GB18030");
    QByteArray header = enc.encode(tag) + "@UWF1\r\n" + QByteArray::number(entries.size()) + "\r\n";
    QByteArray data;
    for (const CraftedEntry& e : entries) {
        if (e.folder) {
            header += "D\t" + QByteArray(enc.encode(e.path)) + "\r\n";
            continue;
        }
        const quint32 crc = sys::crc32Update(0, e.bytes.constData(), e.bytes.size());
        header += "F\t" + QByteArray::number(e.bytes.size()) + '\t'
                  + QByteArray::number(crc, 16).toUpper().rightJustified(8, '0') + '\t'
                  + QByteArray(enc.encode(e.path)) + "\r\n";
        data += e.bytes;
    }
    return QByteArray::number(header.size()) + '`' + header + data;
}

class UnitWorkFileTest : public ::testing::Test {
protected:
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }

    // Packs the sample unit work into path("out/<file>") and returns the container path.
    QString packSample(const QString& file = QStringLiteral("办公楼.ZQWJ"))
    {
        sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("办公楼"));
        QDir().mkpath(path(QStringLiteral("out")));
        const QString target = path(QStringLiteral("out/") + file);
        const auto r = UnitWorkFile::pack(sources, target, sampleTag());
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return target;
    }

    // Nothing but `expected` lies in the folder (no temporary leftovers).
    void expectOnly(const QString& folder, const QStringList& expected)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.sort();
        QStringList want = expected;
        want.sort();
        EXPECT_EQ(names, want);
    }

    QTemporaryDir dir;
    QStringList sources;
};

TEST_F(UnitWorkFileTest, RoundTripKeepsEveryFileFolderAndTheTag)
{
    const QString container = packSample();
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(container), sampleTag());

    // The head: the header's byte count, a grave accent, then the tag in code page 936.
    const QByteArray bytes = readFile(container);
    const QByteArray gbTag = QStringEncoder("GB18030").encode(sampleTag());
    const qsizetype accent = bytes.indexOf('`');
    ASSERT_GT(accent, 0);
    EXPECT_EQ(bytes.mid(accent + 1, gbTag.size() + 1), gbTag + '@');
    EXPECT_TRUE(bytes.contains(QByteArray(QStringEncoder("GB18030").encode(QStringLiteral("办公楼/PrintData/深层/目录/P_2")))));

    const QString dest = path(QStringLiteral("unpacked"));
    const auto r = UnitWorkFile::unpack(container, dest);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(tree(dest), tree(path(QStringLiteral("slot"))));
    EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/办公楼/Undo")).isDir());
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/办公楼/空文件")).size(), 0);
    expectOnly(path(QString()), {QStringLiteral("slot"), QStringLiteral("out"), QStringLiteral("unpacked")});
}

TEST_F(UnitWorkFileTest, PackingAgainReplacesTheOldContainer)
{
    const QString container = packSample();
    writeFile(sources[0] + QStringLiteral("/FB"), "changed");
    ASSERT_TRUE(UnitWorkFile::pack(sources, container, QStringLiteral("新;")).ok());
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(container), QStringLiteral("新;"));
    ASSERT_TRUE(UnitWorkFile::unpack(container, path(QStringLiteral("u"))).ok());
    EXPECT_EQ(readFile(path(QStringLiteral("u/办公楼/FB"))), "changed");
    expectOnly(path(QStringLiteral("out")), {QStringLiteral("办公楼.ZQWJ")});
}

TEST_F(UnitWorkFileTest, AnAtSignInTheTagIsStoredFullWidth)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
    const QString target = path(QStringLiteral("U.ZQWJ"));
    ASSERT_TRUE(UnitWorkFile::pack(sources, target, QStringLiteral("a@b;c;")).ok());
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(target), QStringLiteral("a＠b;c;"));
    EXPECT_TRUE(UnitWorkFile::unpack(target, path(QStringLiteral("u"))).ok());
}

TEST_F(UnitWorkFileTest, AContainerCutAnywhereIsDamagedAndNothingIsWritten)
{
    const QString container = packSample();
    const QByteArray whole = readFile(container);
    for (int tenth = 1; tenth <= 9; ++tenth) {
        SCOPED_TRACE(tenth);
        const QString cut = path(QStringLiteral("cut.ZQWJ"));
        writeFile(cut, whole.left(whole.size() * tenth / 10));
        QDir().mkpath(path(QStringLiteral("target")));
        const auto r = UnitWorkFile::unpack(cut, path(QStringLiteral("target/u")));
        EXPECT_EQ(r.status, Status::Damaged) << r.message.toStdString();
        expectOnly(path(QStringLiteral("target")), {});
    }
}

TEST_F(UnitWorkFileTest, DamagedContentIsRefusedBeforeAnythingIsWritten)
{
    const QByteArray good = craft({{QStringLiteral("a"), "hello"}, {QStringLiteral("b/c"), "world"}});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 1] = 'X';
    QByteArray badSize = good;
    badSize.replace("F\t5\t", "F\t6\t");
    QByteArray noAccent = good;
    noAccent.replace('`', ' ');
    QByteArray hugeLength = good;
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
        {{QStringLiteral("ok"), "fine"}, {QStringLiteral("../x"), "evil"}},
    };
    for (const auto& entries : cases) {
        SCOPED_TRACE(entries.last().path.toStdString());
        writeFile(path(QStringLiteral("area/evil.ZQWJ")), craft(entries));
        const auto r = UnitWorkFile::unpack(path(QStringLiteral("area/evil.ZQWJ")), path(QStringLiteral("area/target/u")));
        EXPECT_EQ(r.status, Status::Damaged);
        expectOnly(path(QStringLiteral("area")), {QStringLiteral("evil.ZQWJ")});
        expectOnly(path(QString()), {QStringLiteral("area")});
    }
}

TEST_F(UnitWorkFileTest, UnpackRefusesAFolderThatIsNotEmpty)
{
    const QString container = packSample();
    writeFile(path(QStringLiteral("busy/keep")), "mine");
    const auto r = UnitWorkFile::unpack(container, path(QStringLiteral("busy")));
    EXPECT_EQ(r.status, Status::Failed);
    expectOnly(path(QStringLiteral("busy")), {QStringLiteral("keep")});

    QDir().mkpath(path(QStringLiteral("empty")));
    EXPECT_TRUE(UnitWorkFile::unpack(container, path(QStringLiteral("empty"))).ok());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("empty/办公楼/FB"))).isFile());
}

TEST_F(UnitWorkFileTest, GetFileTagResults)
{
    writeFile(path(QStringLiteral("junk.ZQWJ")), "not a unit work");
    writeFile(path(QStringLiteral("noat.ZQWJ")), "5`abcde");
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
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ZQWJ"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.ZQWJ%tmp"))));
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(dir.path(), QStringLiteral("x")), QStringLiteral("@NotFindFile@"));

    QByteArray bad = craft({{QStringLiteral("a"), "hello"}});
    bad[bad.size() - 1] = '!';
    writeFile(path(QStringLiteral("bad.ZQWJ")), bad);
    EXPECT_EQ(ModMergeAndUnpick::SetFileTag(path(QStringLiteral("bad.ZQWJ")), QStringLiteral("x")), QStringLiteral("@Error@"));
    EXPECT_EQ(readFile(path(QStringLiteral("bad.ZQWJ"))), bad);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("bad.ZQWJ%tmp"))));
}

TEST_F(UnitWorkFileTest, PackingAMissingSourceFailsAndWritesNothing)
{
    sources = makeUnitWork(path(QStringLiteral("slot")), QStringLiteral("U"));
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
    writeFile(sources[0] + QStringLiteral("/big"), QByteArray(before.size() * 2, 'b'));

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(before.size() + 100);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto r = UnitWorkFile::pack(sources, container, QStringLiteral("new"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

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
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
}

}  // namespace

namespace {

TEST(Crc32Test, MatchesTheStandardCheckValueWhicheverWayItIsFed)
{
    const QByteArray check("123456789");
    EXPECT_EQ(sys::crc32Update(0, check.constData(), check.size()), 0xCBF43926u);
    EXPECT_EQ(sys::crc32Update(0, "", 0), 0u);
    QByteArray big(100003, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 131 + (i >> 5));
    const quint32 whole = sys::crc32Update(0, big.constData(), big.size());
    quint32 pieces = 0;
    for (int at = 0; at < big.size(); at += 997)
        pieces = sys::crc32Update(pieces, big.constData() + at, std::min<int>(997, big.size() - at));
    EXPECT_EQ(pieces, whole);
}

}  // namespace
