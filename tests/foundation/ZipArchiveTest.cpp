/*
 * Packs with CGZipFiles, unpacks with CGUnzipFiles and compares the results on disk byte for byte.
 * Where a test needs an archive with chosen entry names or storage method, makeRawArchive writes
 * it through libzip, and some tests then change bytes in the finished file. Results are judged by
 * the return code, which is 0 or a libzip error code, by GetLastMessage and by what lies in the
 * temporary folder. The rule behind most of the tests is all or nothing: a refused archive leaves
 * the target as it was and no temporary beside it.
 */
#include <gtest/gtest.h>

#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <zip.h>

#include <limits>

#include "common/StoredZipNames.h"
#include "foundation/AppError.h"
#include "foundation/CGUnzipFiles.h"
#include "foundation/CGZipFiles.h"

namespace {

// Creates missing parent folders, so a deep path takes one call, and replaces an existing file,
// which the tests use to put a changed archive back. The ASSERT needs a void function and ends
// only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so existence has
// to be checked separately where it matters.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixed seed yields the same bytes on every run. Such bytes hardly compress, which the ratio
// cases rely on. The array may start uninitialized because the loop fills every byte.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(gen.bounded(256));
    return out;
}

// Every file (relative path -> bytes) and folder (relative path + "/") under a folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // QMap orders its keys and compares keys and values, so two trees under different roots are
    // equal when their relative paths and contents are.
    QMap<QString, QByteArray> out;
    // Without Hidden the iterator would pass over dot files such as ".MVPJ.tag", and their loss
    // would go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = root.relativeFilePath(info.filePath());
        if (info.isDir())
            out.insert(rel + u'/', QByteArray());
        else
            out.insert(rel, readFile(info.filePath()));
    }
    return out;
}

// An archive written with libzip directly, entry names taken as raw bytes.
void makeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries,
                    zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8, zip_int32_t method = ZIP_CM_DEFAULT)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // The source only points at the bytes, and the final 0 leaves them with the caller. libzip
        // reads them in zip_close, so entries has to live until then; the loop binds by reference
        // and makes no copies that would die early.
        zip_source_t* src = zip_source_buffer(z, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t index = zip_file_add(z, name.constData(), src, nameFlags);
        ASSERT_GE(index, 0) << name.toStdString() << ": " << zip_strerror(z);
        // With ZIP_CM_STORE the data appears unchanged in the file, so a test can find it there
        // and alter it.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), method, 0);
    }
    // libzip writes the archive only at this point; up to here the entries are just queued.
    ASSERT_EQ(zip_close(z), 0);
}

// Sorts the names so that comparisons do not depend on the order in the archive; expected lists
// must be written in sorted order too. An archive that cannot be opened gives an empty list.
QStringList entryNames(const QString& archive)
{
    QStringList names;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return names;
    // The strict reading takes a name without the UTF-8 mark as code page 437, so Chinese names
    // come out right only if they were stored with the mark.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT));
    // Closes the archive without writing anything back.
    zip_discard(z);
    names.sort();
    return names;
}

// Each test gets a directory of its own that goes away with the fixture. Since nothing else writes
// there, a listing of its top level is an exact check for leftovers. path() only joins names and
// creates nothing.
class ZipArchive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    QString path(const QString& rel) const { return m_tmp.filePath(rel); }

    // A unit-work-like folder with Chinese file and folder names, an empty folder and a hidden file.
    QString makeSourceFolder()
    {
        const QString src = path(QStringLiteral("源/工程1"));
        writeFile(src + QStringLiteral("/单位工程.ZQWJ"), randomBytes(200000, 1));
        writeFile(src + QStringLiteral("/说明.txt"), QStringLiteral("分部分项工程量清单\n").toUtf8());
        // Random bytes followed by a run of zeros put data that packs badly and data that packs
        // well into one entry.
        writeFile(src + QStringLiteral("/子目录/深层/材料.dat"), randomBytes(5000, 2) + QByteArray(3000, '\0'));
        // An empty file and, below, an empty folder have no content to carry them, so they survive
        // only if the archive records them as entries.
        writeFile(src + QStringLiteral("/.MVPJ.tag"), QByteArray());
        QDir().mkpath(src + QStringLiteral("/空文件夹"));
        return src;
    }

    QTemporaryDir m_tmp;
};

TEST_F(ZipArchive, FolderWithChineseNamesRoundTripsByteForByte)
{
    const QString src = makeSourceFolder();
    CGZipFiles zip;
    zip.setZipFileName(path(QStringLiteral("备份.zip")));
    ASSERT_EQ(zip.ZipFolder(src), 0) << zip.GetLastMessage().toStdString();

    // names are stored in UTF-8 with the archive's UTF-8 mark (the strict reading honours only the mark)
    EXPECT_TRUE(entryNames(path(QStringLiteral("备份.zip"))).contains(QStringLiteral("子目录/深层/材料.dat")));

    CGUnzipFiles unzip;
    unzip.setZipFileName(path(QStringLiteral("备份.zip")));
    unzip.setExtractDir(path(QStringLiteral("还原")));
    // Needed for the subfolders to come back; without it the files land directly in the target.
    unzip.setHonorDirectories(true);
    ASSERT_EQ(unzip.Unzip(), 0) << unzip.GetLastMessage().toStdString();
    // The equality also shows that entry names are relative to the packed folder: "源/工程1/说明.txt"
    // returns as "还原/说明.txt", without "工程1" in front.
    EXPECT_EQ(snapshot(path(QStringLiteral("还原"))), snapshot(src));
    EXPECT_TRUE(snapshot(path(QStringLiteral("还原"))).contains(QStringLiteral("空文件夹/")));
    // nothing left beside the target
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("备份.zip"), QStringLiteral("源"), QStringLiteral("还原")}));
}

TEST_F(ZipArchive, EncryptedRoundTripAndWrongPassword)
{
    const QString src = makeSourceFolder();
    const QString archive = path(QStringLiteral("加密.zip"));
    CGZipFiles zip;
    zip.setZipFileName(archive);
    zip.setEncrypted(true);
    zip.setPassword(QStringLiteral("墨凡2016"));
    ASSERT_EQ(zip.ZipFolder(src), 0) << zip.GetLastMessage().toStdString();

    // Asks libzip directly, since the encryption method can be read without a password. The lookup
    // also shows that entry names stay readable in an encrypted archive.
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "单位工程.ZQWJ", 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    zip_discard(z);

    CGUnzipFiles wrong;
    wrong.setHonorDirectories(true);
    wrong.setPassword(QStringLiteral("墨凡2017"));
    // This overload takes archive and target as arguments in place of the two setters. A wrong
    // password and a missing one have different codes, so a caller can tell whether to ask or to
    // ask again.
    EXPECT_EQ(wrong.Unzip(archive, path(QStringLiteral("错"))), ZIP_ER_WRONGPASSWD);
    EXPECT_FALSE(wrong.GetLastMessage().isEmpty());
    // The target folder itself must not appear either, not just its files.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("错"))));

    CGUnzipFiles none;
    EXPECT_EQ(none.Unzip(archive, path(QStringLiteral("无"))), ZIP_ER_NOPASSWD);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("无"))));

    CGUnzipFiles right;
    right.setHonorDirectories(true);
    int asked = 0;
    // The source holds four files, yet the password is asked for once and then used for the whole
    // archive.
    right.setPasswordCallback([&] { ++asked; return QStringLiteral("墨凡2016"); });
    ASSERT_EQ(right.Unzip(archive, path(QStringLiteral("对"))), 0) << right.GetLastMessage().toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(snapshot(path(QStringLiteral("对"))), snapshot(src));
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("加密.zip"), QStringLiteral("对"), QStringLiteral("源")}));

    // When packing, a callback that supplies no password ends the run before an archive exists, so
    // no unencrypted file is left in its place.
    CGZipFiles cancelled;
    cancelled.setZipFileName(path(QStringLiteral("取消.zip")));
    cancelled.setEncrypted(true);
    cancelled.setPasswordCallback([] { return QString(); });
    EXPECT_EQ(cancelled.ZipFolder(src), ZIP_ER_NOPASSWD);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("取消.zip"))));
}

TEST_F(ZipArchive, HostileNamesRefuseTheWholeArchiveBeforeWritingAnything)
{
    // Names that climb out with "..", start at a root or a drive, or use backslashes for the same;
    // "ok/.." stays inside but resolves to the target folder itself. Each shares its archive with
    // the ordinary "ok.txt", which must not be written either.
    const char* hostile[] = {"../x", "/abs", "C:/x", "a/../../x", "..\\x", "a\\..\\..\\x", "C:x", "d:\\x", "ok/.."};
    for (const char* name : hostile) {
        // Without folders only the last part of a name would be used, "../x" becoming "x", and
        // still the archive is refused.
        for (bool honour : {true, false}) {
            QTemporaryDir outer;
            ASSERT_TRUE(outer.isValid());
            // The target lies at a/b/work/target, so a climbing name would still end inside outer,
            // where the snapshot sees it: "a/../../x" would land at a/b/work/x.
            const QString base = outer.filePath(QStringLiteral("a/b"));
            const QString archive = base + QStringLiteral("/hostile.zip");
            QDir().mkpath(base);
            makeRawArchive(archive, {{"ok.txt", "fine"}, {name, "evil"}}, ZIP_FL_ENC_GUESS);
            // Taken after the archive is written, so the archive is part of both snapshots and any
            // difference comes from Unzip.
            const auto before = snapshot(outer.path());

            CGUnzipFiles unzip;
            unzip.setHonorDirectories(honour);
            EXPECT_EQ(unzip.Unzip(archive, base + QStringLiteral("/work/target")), ZIP_ER_INCONS) << name;
            EXPECT_FALSE(unzip.GetLastMessage().isEmpty());
            EXPECT_EQ(snapshot(outer.path()), before) << name;
        }
    }
    // An absolute path would land outside outer, where the snapshots do not reach.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs")));
}

TEST_F(ZipArchive, NamesWithControlCharactersAreRefusedLikeTheContainerRefusesThem)
{
    // The first literal is split because a hex escape takes in every hex digit that follows:
    // "\x01b" would be the single character 0x1b.
    const char* names[] = {"a\x01" "b.txt", "line\nbreak.txt", "tab\tname.txt", "esc\x1b" ".txt", "del\x7f" ".txt",
                           "dir\r/x.txt"};
    for (const char* name : names) {
        // Percent encoding keeps the control characters legible in a failure report.
        SCOPED_TRACE(QByteArray(name).toPercentEncoding().toStdString());
        const QString archive = path(QStringLiteral("control.zip"));
        // The same path serves every round, as makeRawArchive truncates what is there.
        makeRawArchive(archive, {{"ok.txt", "fine"}, {name, "odd"}}, ZIP_FL_ENC_RAW);
        CGUnzipFiles unzip;
        unzip.setHonorDirectories(true);
        EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_INCONS);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
    }
}

using testfiles::withDeclaredSize;

TEST_F(ZipArchive, WhatAnArchiveDeclaresIsCheckedAgainstTheLimitsBeforeAnythingIsWritten)
{
    // A megabyte of zeros packs into a kilobyte: over a limit of half a megabyte it is refused.
    const QString archive = path(QStringLiteral("bomb.zip"));
    makeRawArchive(archive, {{"small.txt", "fine"}, {"zeros.bin", QByteArray(1 << 20, '\0')}});
    // Shows that the packed size is far below the limit, so the refusal has to come from the
    // unpacked size.
    EXPECT_LT(QFileInfo(archive).size(), 10000);
    CGUnzipFiles unzip;
    // The limit is 524288 bytes, while the entries declare 1048576 and 4.
    unzip.setMaxBytes(512 * 1024);
    EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_INCONS);
    EXPECT_TRUE(unzip.GetLastMessage().contains(QStringLiteral("太大")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));

    CGUnzipFiles fewer;
    // The archive has two entries, one more than allowed here; its size is within the default
    // limit.
    fewer.setMaxEntries(1);
    EXPECT_EQ(fewer.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_INCONS);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));

    CGUnzipFiles enough;
    // The same archive passes with the default limits, which shows that the two refusals came from
    // the limits set above.
    EXPECT_EQ(enough.Unzip(archive, path(QStringLiteral("out"))), 0) << enough.GetLastMessage().toStdString();
    EXPECT_EQ(QFileInfo(path(QStringLiteral("out/zeros.bin"))).size(), 1 << 20);
    // The LL matters: 4 << 30 does not fit into an int, while the long long gives 4294967296.
    EXPECT_EQ(CGUnzipFiles::kDefaultMaxBytes, 4LL << 30);
}

// One entry's bound and its ratio to the packed size: an entry past either is refused before
// anything is written; below the ratio's floor any ratio passes; the exchange packages' bounds.
TEST_F(ZipArchive, AnEntryPastItsOwnBoundOrItsRatioIsRefusedBeforeAnythingIsWritten)
{
    const QString zeros = path(QStringLiteral("zeros.zip"));
    const QString noise = path(QStringLiteral("noise.zip"));
    makeRawArchive(zeros, {{"small.txt", "fine"}, {"zeros.bin", QByteArray(100000, '\0')}});
    makeRawArchive(noise, {{"noise.bin", randomBytes(100000, 3)}});
    const QString out = path(QStringLiteral("out"));
    // One row for each run. A ratio of 0 turns the ratio test off, and a larger one is the highest
    // allowed unpacked size per packed byte. The archive is held by reference, so the strings
    // above must outlive the table.
    struct Case {
        const char* name;
        const QString& archive;
        qint64 entryBytes, ratio, floor;
        // The noise entry has 100000 bytes: a bound of 50000 refuses it, and one of 100000 still
        // accepts it. The zeros pack to far less than a tenth of their size and break a ratio of
        // 10, but with a floor of 200000 the entry of 100000 bytes is too small for the ratio to
        // count.
        const char* refusal;  // nullptr: unpacked
    } const cases[] = {
        {"entry bound", noise, 50000, 0, 0, "最多50000字节"},
        {"entry bound met", noise, 100000, 0, 0, nullptr},
        {"ratio", zeros, 1 << 20, 10, 0, "10倍以上"},
        {"ratio of noise", noise, 1 << 20, 10, 0, nullptr},
        {"ratio below its floor", zeros, 1 << 20, 10, 200000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case leaves its files here, and the check that the target does not exist
        // would then fail in a later refused case.
        QDir(out).removeRecursively();
        CGUnzipFiles unzip;
        unzip.setMaxEntryBytes(c.entryBytes);
        unzip.setMaxRatio(c.ratio, c.floor);
        const long rc = unzip.Unzip(c.archive, out);
        if (!c.refusal) {
            EXPECT_EQ(rc, 0) << unzip.GetLastMessage().toStdString();
            continue;
        }
        EXPECT_EQ(rc, ZIP_ER_INCONS);
        EXPECT_TRUE(unzip.GetLastMessage().contains(QString::fromUtf8(c.refusal))) << unzip.GetLastMessage().toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
        // Only the two archives remain, so a refused run has also left no temporary folder.
        EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{QStringLiteral("noise.zip"), QStringLiteral("zeros.zip")}));
    }
    CGUnzipFiles exchange;
    // The caller chooses only the bound on the whole; the other three are set by the function. The
    // entry bound of 512 MiB is kept even above a total of 300 MiB, where the total is reached
    // first.
    useExchangePackageBounds(exchange, 300LL << 20);
    EXPECT_EQ(exchange.MaxBytes(), 300LL << 20);
    EXPECT_EQ(exchange.MaxEntryBytes(), 512LL << 20);
    EXPECT_EQ(exchange.MaxRatio(), 100);
    EXPECT_EQ(exchange.RatioFloor(), 64LL << 20);
    // A plain extraction keeps its one bound on the whole.
    CGUnzipFiles plain;
    // With both bounds equal, an entry past its own bound is past the total as well, so the entry
    // bound refuses nothing extra.
    EXPECT_EQ(plain.MaxEntryBytes(), CGUnzipFiles::kDefaultMaxBytes);
    EXPECT_EQ(plain.MaxRatio(), 0);
}

TEST_F(ZipArchive, AnArchiveThatDoesNotFitTheFreeSpaceIsRefused)
{
    // Five hundred entries that each declare almost four gigabytes: terabytes in all.
    QList<QPair<QByteArray, QByteArray>> entries;
    for (int i = 0; i < 500; ++i)
        entries.append({"e" + QByteArray::number(i), QByteArray(1000, 'x')});
    const QString archive = path(QStringLiteral("huge.zip"));
    makeRawArchive(archive, entries);
    // Only the declared sizes change; each entry still holds 1000 bytes. The value stays one below
    // 0xffffffff, which the ZIP format reserves to point to a 64-bit size. In all, 500 times
    // 4294967294 is about 2.1 terabytes.
    writeFile(archive, withDeclaredSize(readFile(archive), 0xfffffffeu));
    CGUnzipFiles unzip;
    // With the total limit lifted, the free space is the check that remains. Each entry still fits
    // the default entry bound of 4294967296, by two bytes.
    unzip.setMaxBytes(std::numeric_limits<qint64>::max());
    // A full disk is reported as ZIP_ER_WRITE, apart from the ZIP_ER_INCONS used for limits, so
    // the two causes can be told apart.
    EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_WRITE);
    EXPECT_TRUE(unzip.GetLastMessage().contains(QStringLiteral("磁盘空间"))) << unzip.GetLastMessage().toStdString();
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("huge.zip")});
}

TEST_F(ZipArchive, AnEntryThatInflatesPastWhatItDeclaredFailsAndNothingIsWritten)
{
    const QString archive = path(QStringLiteral("liar.zip"));
    makeRawArchive(archive, {{"zeros.bin", QByteArray(100000, '\0')}});
    // The entry declares 1000 bytes but inflates to 100000. The declared size passes the checks
    // made beforehand, so the mismatch has to be caught while the data is read.
    writeFile(archive, withDeclaredSize(readFile(archive), 1000));
    CGUnzipFiles unzip;
    // Any failure code will do here; what counts is that nothing reaches the target.
    EXPECT_NE(unzip.Unzip(archive, path(QStringLiteral("out"))), 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("liar.zip")});
}

// An entry marked encrypted in a way the library does not know is refused before any entry is
// opened (opening it would also leak the library's reading state, which the leak check sees).
TEST_F(ZipArchive, AnUnknownEncryptionIsRefusedBeforeAnythingIsOpened)
{
    const QString archive = path(QStringLiteral("strong.zip"));
    makeRawArchive(archive, {{"a.txt", "hello"}}, ZIP_FL_ENC_UTF_8, ZIP_CM_STORE);
    QByteArray bytes = readFile(archive);
    // General-purpose flags: encrypted (bit 0) with strong encryption (bit 6).
    bytes[bytes.indexOf("PK\x03\x04") + 6] = static_cast<char>(bytes[bytes.indexOf("PK\x03\x04") + 6] | 0x41);
    // The central directory record has a second two-byte version field ahead of the flags, so they
    // sit at offset 8 instead of 6. Both headers get the same bits, 0x41 being 1 for bit 0 plus 64
    // for bit 6, so that they agree.
    bytes[bytes.indexOf("PK\x01\x02") + 8] = static_cast<char>(bytes[bytes.indexOf("PK\x01\x02") + 8] | 0x41);
    writeFile(archive, bytes);
    CGUnzipFiles unzip;
    // A password is supplied so that the refusal cannot be put down to a missing one.
    unzip.setPassword(QStringLiteral("secret"));
    EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_ENCRNOTSUPP);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
}

TEST_F(ZipArchive, TruncatedArchiveIsReportedAndNothingExtracted)
{
    const QString archive = path(QStringLiteral("a.zip"));
    makeRawArchive(archive, {{"first.txt", randomBytes(20000, 3)}, {"second.txt", randomBytes(20000, 4)}});
    QByteArray bytes = readFile(archive);
    // The ZIP central directory stands at the end of the file, so the front half has lost it
    // together with most of the second entry.
    writeFile(archive, bytes.left(bytes.size() / 2));

    CGUnzipFiles unzip;
    EXPECT_NE(unzip.Unzip(archive, path(QStringLiteral("out"))), 0);
    EXPECT_FALSE(unzip.GetLastMessage().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("a.zip")});
}

TEST_F(ZipArchive, DamagedEntryLeavesTheTargetAsItWas)
{
    const QString archive = path(QStringLiteral("a.zip"));
    // The marker makes the stored data easy to find in the archive; it works only because
    // ZIP_CM_STORE keeps the bytes as they are.
    const QByteArray second = QByteArray("MARKER") + randomBytes(4000, 5);
    makeRawArchive(archive, {{"first.txt", "whole"}, {"second.txt", second}}, ZIP_FL_ENC_UTF_8, ZIP_CM_STORE);
    QByteArray bytes = readFile(archive);
    const qsizetype at = bytes.indexOf("MARKER");
    // indexOf gives -1 when the marker is missing, and 0 is impossible because a local header
    // comes before the data.
    ASSERT_GT(at, 0);
    // Flips bits in one byte well inside the 4006 bytes of data. Sizes and headers stay valid, so
    // only the checksum can show the damage.
    bytes[at + 1000] = static_cast<char>(bytes[at + 1000] ^ 0x55);
    writeFile(archive, bytes);

    // The first entry is intact and has the same name as this file. If entries were put in place
    // one by one, "whole" would have replaced "old" before the damage in the second was met.
    writeFile(path(QStringLiteral("out/first.txt")), "old");
    CGUnzipFiles unzip;
    EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_CRC);
    EXPECT_TRUE(unzip.GetLastMessage().contains(QStringLiteral("second.txt")));
    EXPECT_EQ(snapshot(path(QStringLiteral("out"))), (QMap<QString, QByteArray>{{"first.txt", "old"}}));
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("a.zip"), QStringLiteral("out")}));
}

TEST_F(ZipArchive, AddFileRefusesAListedName)
{
    CGZipFiles zip;
    zip.AddFile(QStringLiteral("/data/工程/*.*"));
    try {
        // Backslashes and slashes count as the same separator, so this is the name already listed.
        zip.AddFile(QStringLiteral("\\data\\工程\\*.*"));
        FAIL() << "no error for a name listed twice";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), -2147219503);
        EXPECT_EQ(e.source(), QStringLiteral("CGZip::AddFile"));
        EXPECT_EQ(e.description(), QStringLiteral("File is already in Zip List"));
    }
    // Starts at 1 because one name is listed and the refused duplicate took no place; the loop
    // fills the list exactly to kMaxFiles. None of these paths needs to exist, as adding only
    // lists them.
    for (int i = 1; i < CGZipFiles::kMaxFiles; ++i)
        zip.AddFile(QStringLiteral("/f%1").arg(i));
    // The refused name is not kept either, so the size stays at the limit.
    EXPECT_THROW(zip.AddFile(QStringLiteral("/one-too-many")), AppError);
    EXPECT_EQ(zip.Files().size(), CGZipFiles::kMaxFiles);
}

TEST_F(ZipArchive, WildcardTakesTheFilesDirectlyInTheFolderUnderBareNames)
{
    const QString folder = path(QStringLiteral("包"));
    writeFile(folder + QStringLiteral("/招标.mdb"), "db");
    writeFile(folder + QStringLiteral("/noext"), "n");
    writeFile(folder + QStringLiteral("/sub/inner.txt"), "deep");

    CGZipFiles zip;
    zip.setZipFileName(folder);  // no extension: ".zip" is added
    // The pattern "*.*" means every file directly in the folder, including "noext", which has no
    // dot. It does not go into "sub".
    zip.AddFile(folder + QStringLiteral("\\*.*"));
    ASSERT_EQ(zip.MakeZipFile(), 0) << zip.GetLastMessage().toStdString();
    EXPECT_EQ(entryNames(folder + QStringLiteral(".zip")), (QStringList{QStringLiteral("noext"), QStringLiteral("招标.mdb")}));

    CGZipFiles rooted;
    rooted.setZipFileName(path(QStringLiteral("rooted.zip")));
    // With a root directory set, names are stored relative to it, giving "包/sub/inner.txt";
    // without one the entry would be just "inner.txt".
    rooted.setRootDirectory(m_tmp.path());
    rooted.AddFile(folder + QStringLiteral("/sub/inner.txt"));
    ASSERT_EQ(rooted.MakeZipFile(), 0);
    EXPECT_EQ(entryNames(path(QStringLiteral("rooted.zip"))), QStringList{QStringLiteral("包/sub/inner.txt")});
}

TEST_F(ZipArchive, MakeZipFileFailuresWriteNothing)
{
    writeFile(path(QStringLiteral("a/x.txt")), "x");
    writeFile(path(QStringLiteral("b/x.txt")), "y");

    // The first file exists and the second does not. One missing file stops the whole archive, and
    // the message names it.
    CGZipFiles missing;
    missing.setZipFileName(path(QStringLiteral("m.zip")));
    missing.AddFile(path(QStringLiteral("a/x.txt")));
    missing.AddFile(path(QStringLiteral("a/nothere.txt")));
    EXPECT_EQ(missing.MakeZipFile(), ZIP_ER_NOENT);
    EXPECT_TRUE(missing.GetLastMessage().contains(QStringLiteral("nothere.txt")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("m.zip"))));

    CGZipFiles clash;  // two files under one bare name
    clash.setZipFileName(path(QStringLiteral("c.zip")));
    clash.AddFile(path(QStringLiteral("a/x.txt")));
    clash.AddFile(path(QStringLiteral("b/x.txt")));
    EXPECT_EQ(clash.MakeZipFile(), ZIP_ER_EXISTS);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.zip"))));

    CGZipFiles empty;
    empty.setZipFileName(path(QStringLiteral("e.zip")));
    // A pattern that matches nothing is an error like a missing file; no empty archive is made.
    empty.AddFile(path(QStringLiteral("a/*.mdb")));
    EXPECT_EQ(empty.MakeZipFile(), ZIP_ER_NOENT);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("e.zip"))));
}

TEST_F(ZipArchive, UpdatingAddsToTheArchiveOtherwiseItIsNew)
{
    writeFile(path(QStringLiteral("a.txt")), "a");
    writeFile(path(QStringLiteral("b.txt")), "b");
    const QString archive = path(QStringLiteral("u.zip"));
    {
        // Each step uses a new object, so neither the file list nor the updating setting carries
        // over.
        CGZipFiles zip;
        zip.setZipFileName(archive);
        zip.AddFile(path(QStringLiteral("a.txt")));
        ASSERT_EQ(zip.MakeZipFile(), 0);
    }
    {
        CGZipFiles zip;
        zip.setZipFileName(archive);
        zip.setUpdatingZip(true);
        zip.AddFile(path(QStringLiteral("b.txt")));
        ASSERT_EQ(zip.MakeZipFile(), 0);
        EXPECT_EQ(entryNames(archive), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    }
    {
        CGZipFiles zip;
        zip.setZipFileName(archive);
        // Updating is off by default, so the existing archive is replaced and "a.txt" is gone.
        zip.AddFile(path(QStringLiteral("b.txt")));
        ASSERT_EQ(zip.MakeZipFile(), 0);
        EXPECT_EQ(entryNames(archive), QStringList{QStringLiteral("b.txt")});
    }
}

TEST_F(ZipArchive, UnmarkedNamesInCodePage936AreRead)
{
    // GB18030 encodes these characters with the same bytes as code page 936.
    QStringEncoder gbk("GB18030");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray name = gbk.encode(QStringLiteral("工程/清单.txt"));
    const QString archive = path(QStringLiteral("old.zip"));
    // The encoded name is not valid UTF-8, so libzip's guess stores it without the UTF-8 mark, as
    // an older packer would.
    makeRawArchive(archive, {{name, "清单"}}, ZIP_FL_ENC_GUESS);

    CGUnzipFiles unzip;
    unzip.setHonorDirectories(true);
    ASSERT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), 0) << unzip.GetLastMessage().toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("out/工程/清单.txt"))), QByteArray("清单"));
}

// Names in code page 936 are stored as their bytes without the UTF-8 mark, also those whose bytes
// happen to be valid UTF-8 (楼 is C2 A5), which the library refuses as code page 437 and marks as
// UTF-8 when it guesses; the archive reads back under the same names, in this program and in
// Info-ZIP's zipinfo.
TEST_F(ZipArchive, CodePage936NamesAreStoredUnmarkedWhateverTheirBytes)
{
    // Mixes names whose encoded bytes are also valid UTF-8, such as "住宅楼", with "办公楼", whose bytes
    // are not, and with plain ASCII, so that each way of storing a name is met.
    const QStringList names = {QStringLiteral("1#楼.mdb"), QStringLiteral("住宅楼.mdb"), QStringLiteral("A楼.mdb"),
                               QStringLiteral("办公楼.mdb"), QStringLiteral("plain.mdb"), QStringLiteral("A-1 b.txt")};
    const QString folder = path(QStringLiteral("names"));
    // Each file holds its own name, so reading it back also shows that content and name still
    // belong together.
    for (const QString& name : names)
        writeFile(folder + u'/' + name, name.toUtf8());
    writeFile(folder + QStringLiteral("/楼层/2#楼.txt"), "deep");

    const QString listed = path(QStringLiteral("listed.zip"));
    CGZipFiles zip;
    zip.setZipFileName(listed);
    zip.setNamesInCodePage936(true);
    zip.AddFile(folder + QStringLiteral("/*.*"));
    ASSERT_EQ(zip.MakeZipFile(), 0) << zip.GetLastMessage().toStdString();
    const QString tree = path(QStringLiteral("tree.zip"));
    CGZipFiles whole;
    whole.setZipFileName(tree);
    whole.setNamesInCodePage936(true);
    ASSERT_EQ(whole.ZipFolder(folder), 0) << whole.GetLastMessage().toStdString();

    // ZipFolder goes down into subfolders and also stores an entry for the folder itself, unlike
    // the pattern used for the other archive.
    QStringList treeNames = names;
    treeNames << QStringLiteral("楼层/") << QStringLiteral("楼层/2#楼.txt");
    for (const auto& [archive, expected] : {std::pair{listed, names}, std::pair{tree, treeNames}}) {
        // Compares the stored bytes, not decoded text, so a conversion error made alike in packing
        // and unpacking cannot cancel out.
        EXPECT_EQ(zipnames_test::unmarkedNames(archive), zipnames_test::codePage936(expected)) << archive.toStdString();
        if (zipnames_test::haveZipinfo())
            EXPECT_EQ(zipnames_test::zipinfoNames(archive), zipnames_test::codePage936(expected)) << archive.toStdString();
        // No temporary is left beside the archive.
        EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".names-")), QStringList());

        // A separate target for each archive, out-listed and out-tree, keeps files of the first
        // from standing in for missing ones of the second.
        const QString out = path(QStringLiteral("out-") + QFileInfo(archive).baseName());
        CGUnzipFiles unzip;
        unzip.setHonorDirectories(true);
        ASSERT_EQ(unzip.Unzip(archive, out), 0) << unzip.GetLastMessage().toStdString();
        for (const QString& n : names)
            EXPECT_EQ(readFile(out + u'/' + n), n.toUtf8()) << n.toStdString();
    }

    // Updating adds under the same rule and keeps the names already there.
    writeFile(path(QStringLiteral("more/3#楼.mdb")), "3");
    CGZipFiles update;
    update.setZipFileName(listed);
    update.setNamesInCodePage936(true);
    update.setUpdatingZip(true);
    update.AddFile(path(QStringLiteral("more/3#楼.mdb")));
    ASSERT_EQ(update.MakeZipFile(), 0) << update.GetLastMessage().toStdString();
    EXPECT_EQ(zipnames_test::unmarkedNames(listed), zipnames_test::codePage936(names + QStringList{QStringLiteral("3#楼.mdb")}));
}

// An unmarked name is code page 936 even when its bytes are also valid UTF-8: "1#楼.mdb" of another
// program is not read as "1#¥.mdb".
TEST_F(ZipArchive, AnUnmarkedNameIsCodePage936EvenWhenItIsValidUtf8)
{
    QStringEncoder gbk("GB18030");
    const QByteArray name = gbk.encode(QStringLiteral("1#楼.mdb"));
    // States what the test rests on: 楼 encodes to C2 A5, which read as UTF-8 is "¥".
    ASSERT_EQ(name, QByteArray("1#\xC2\xA5.mdb"));
    const QString archive = path(QStringLiteral("other.zip"));
    makeRawArchive(archive, {{name, "db"}}, ZIP_FL_ENC_GUESS);
    // libzip sees valid UTF-8 and marks the name, so the mark has to be cleared afterwards; the
    // check below confirms that it is gone.
    zipnames_test::unmarkOnlyEntry(archive);
    ASSERT_FALSE(zipnames_test::storedNames(archive).value(0).marked);

    CGUnzipFiles unzip;
    ASSERT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), 0) << unzip.GetLastMessage().toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files), QStringList{QStringLiteral("1#楼.mdb")});

    // Marked, the same bytes are UTF-8; unmarked bytes that are no code-page-936 text but UTF-8 are
    // taken as UTF-8.
    const QString marked = path(QStringLiteral("marked.zip"));
    makeRawArchive(marked, {{name, "db"}}, ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(unzip.Unzip(marked, path(QStringLiteral("marked"))), 0);
    EXPECT_EQ(QDir(path(QStringLiteral("marked"))).entryList(QDir::Files), QStringList{QStringLiteral("1#¥.mdb")});
    const QString utf8 = path(QStringLiteral("utf8.zip"));
    // In UTF-8 the name takes nine bytes before the dot. Read in pairs, the last byte BC would go
    // with "." (2E), which is no valid second byte in code page 936, so only the UTF-8 reading is
    // left.
    makeRawArchive(utf8, {{QStringLiteral("住宅楼.txt").toUtf8(), "t"}}, ZIP_FL_ENC_GUESS);
    zipnames_test::unmarkOnlyEntry(utf8);
    ASSERT_EQ(unzip.Unzip(utf8, path(QStringLiteral("utf8"))), 0);
    EXPECT_EQ(QDir(path(QStringLiteral("utf8"))).entryList(QDir::Files), QStringList{QStringLiteral("住宅楼.txt")});
}

TEST_F(ZipArchive, WithoutHonorDirectoriesFilesGoStraightIntoTheTarget)
{
    const QString archive = path(QStringLiteral("flat.zip"));
    // Folder entries create nothing in this mode, so "d1/" leaves no trace. Two entries end up as
    // "x.txt", and "d2/sub/y.txt" replaces the old "y.txt" in the target.
    makeRawArchive(archive, {{"d1/", ""}, {"d1/x.txt", "x"}, {"d2/sub/y.txt", "y"}, {"d3/x.txt", "x2"}});
    writeFile(path(QStringLiteral("out/y.txt")), "old");

    CGUnzipFiles unzip;
    unzip.setZipFileName(archive);
    unzip.setExtractDir(path(QStringLiteral("out")));
    // Empty arguments fall back to the archive and target given through the setters.
    ASSERT_EQ(unzip.Unzip(QString(), QString()), 0) << unzip.GetLastMessage().toStdString();
    EXPECT_EQ(snapshot(path(QStringLiteral("out"))),
              (QMap<QString, QByteArray>{{"x.txt", "x2"}, {"y.txt", "y"}}));  // the later entry wins
}

TEST_F(ZipArchive, NeverWritesThroughALinkInTheTarget)
{
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QDir().mkpath(path(QStringLiteral("out")));
    // The entry name below is harmless in itself; only this link in the target would carry the
    // file outside. The refusal therefore depends on looking at what is on disk, not just at the
    // names.
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("out/link"))));
    const QString archive = path(QStringLiteral("l.zip"));
    makeRawArchive(archive, {{"link/evil.txt", "evil"}});

    CGUnzipFiles unzip;
    unzip.setHonorDirectories(true);
    EXPECT_EQ(unzip.Unzip(archive, path(QStringLiteral("out"))), ZIP_ER_EXISTS);
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(ZipArchive, MissingArchiveAndSharedMessages)
{
    CGUnzipFiles unzip;
    EXPECT_EQ(unzip.Unzip(path(QStringLiteral("none.zip")), path(QStringLiteral("out"))), ZIP_ER_NOENT);
    EXPECT_FALSE(unzip.GetLastMessage().isEmpty());
    // A newly made CGZipFiles returns the text left by the unzip object, so the last message is
    // shared by both classes. Read it right after the call it belongs to, before another one
    // replaces it.
    EXPECT_EQ(CGZipFiles().GetLastMessage(), unzip.GetLastMessage());

    writeFile(path(QStringLiteral("notzip.zip")), "this is not an archive");
    // A file that exists but is no archive has its own code, distinct from the missing file above.
    EXPECT_EQ(unzip.Unzip(path(QStringLiteral("notzip.zip")), path(QStringLiteral("out"))), ZIP_ER_NOZIP);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));
}

}  // namespace
