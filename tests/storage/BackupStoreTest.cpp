/*
 * Exercises the store of unit-work backups: adding with a limit per source, restoring, removing,
 * compacting, and what the user is told when something goes wrong. BackupStore is used directly
 * where errors may be thrown, while storage::SaveBackData wraps it for saving, turning a failure
 * into one message box and a false result. Both work on the one file at BackDataPath(), so a new
 * BackupStore sees what an earlier one wrote. The fixture lays down the template from which that
 * file is made.
 */
#include "StorageTestSupport.h"

#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/BackupStore.h"
#include "storage/UnitWorkFile.h"

#include "common/LimitedChild.h"


using namespace storetest;

namespace {

class BackupStoreTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The override replaces the base class's SetUp, so it has to be called here, before the
        // template is written.
        ProgramFolderTest::SetUp();
        makeBackDataTemplate(storage::BackDataTemplatePath());
    }

    // A unit-work file at `path` whose FB page holds `content`.
    void makeUnitWorkFile(const QString& path, const QByteArray& content)
    {
        // The counter gives each call a fresh folder, so packing the same path twice, as the
        // restore test does with two versions, does not mix their pages.
        const QString slot = at(QStringLiteral("slot-") + QString::number(++m_made));
        const QStringList src = makeUnitWork(slot, QFileInfo(path).completeBaseName());
        writeFile(src[0] + QStringLiteral("/FB"), content);
        // The target's folder may not exist yet, as with 清单文件/项目 in the tests below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failed assertion here leaves only this helper; the calling test runs on, marked as
        // failed.
        ASSERT_TRUE(UnitWorkFile::pack(src, path, QStringLiteral("tag;")).ok());
    }

    // Keeps the order of the rows, which the tests rely on because list() gives the newest first.
    QList<qint64> ids(const QList<BackupStore::Row>& rows)
    {
        QList<qint64> out;
        for (const auto& r : rows)
            out << r.id;
        return out;
    }

    int m_made = 0;
};

TEST_F(BackupStoreTest, KeepsTheConfiguredNumberOfRowsPerSourceOldestFirstOut)
{
    const QString a = at(QStringLiteral("清单文件/项目/甲.ZQWJ"));
    const QString b = at(QStringLiteral("清单文件/项目/乙.ZQWJ"));
    makeUnitWorkFile(a, "a");
    makeUnitWorkFile(b, "b");
    BackupStore store;
    EXPECT_TRUE(QFileInfo(storage::BackDataPath()).isFile());

    // The arguments are the file to read, the source path it is filed under, three names, and how
    // many rows to keep for that source. This row is the oldest in the store and still survives
    // the five backups of the other source.
    store.add(b, b, QStringLiteral("乙"), QStringLiteral("项目"), QString(), 3);
    QList<qint64> added;
    // With a limit of 3 the count goes 1, 2, 3, 3, 3: from the fourth backup on, each new row
    // pushes out the oldest.
    for (int i = 0; i < 5; ++i) {
        store.add(a, a, QStringLiteral("甲"), QStringLiteral("项目"), QString(), 3);
        added << store.list(a).first().id;  // newest first
        EXPECT_EQ(store.count(a), std::min(i + 1, 3));
    }
    // The three newest are left, listed newest first; the other source keeps its row.
    EXPECT_EQ(ids(store.list(a)), (QList<qint64>{added[4], added[3], added[2]}));
    EXPECT_EQ(store.count(b), 1);
    // Sorted on both sides, so the test does not depend on the order of sources().
    QStringList sources = store.sources();
    sources.sort();
    QStringList expected{a, b};
    expected.sort();
    EXPECT_EQ(sources, expected);
    // Without an argument list() covers all sources: three rows of one and one of the other.
    EXPECT_EQ(store.list().size(), 4);

    // A smaller number kept takes effect at the next backup.
    store.add(a, a, QStringLiteral("甲"), QStringLiteral("项目"), QString(), 1);
    // One add may drop several rows: three were held, and the new limit of 1 leaves only the
    // newest.
    EXPECT_EQ(store.count(a), 1);
    const BackupStore::Row row = store.list(a).first();
    EXPECT_EQ(row.unitName, QStringLiteral("甲"));
    EXPECT_EQ(row.projectName, QStringLiteral("项目"));
    EXPECT_TRUE(row.singleWorksName.isEmpty());
    // The time is set by the store while the test runs, so it is compared with some seconds'
    // leeway.
    EXPECT_LE(qAbs(row.time.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(BackupStoreTest, ARestoredUnitWorkIsByteIdenticalToWhatWasBackedUp)
{
    const QString file = at(QStringLiteral("清单文件/土建.ZQWJ"));
    makeUnitWorkFile(file, QByteArray(200000, 'v') + "version 1");
    const QByteArray v1 = readFile(file);
    BackupStore store;
    store.add(file, file, QStringLiteral("土建"), QString(), QString(), 5);
    const qint64 first = store.list(file).first().id;

    makeUnitWorkFile(file, "version 2");
    const QByteArray v2 = readFile(file);
    // Were the two versions equal, the byte comparisons below could not tell a restore from a file
    // left untouched.
    ASSERT_NE(v1, v2);
    // Puts the first backup back over the file, after storing the version now there. The last
    // argument is the number of rows to keep when that happens.
    store.restore(first, file, 5);
    EXPECT_EQ(readFile(file), v1);

    // The file it replaced was kept as a backup first.
    ASSERT_EQ(store.count(file), 2);
    const QString kept = at(QStringLiteral("kept.ZQWJ"));
    // The newest row is the one restore() added, so extracting it has to give version 2.
    store.extract(store.list(file).first().id, kept);
    EXPECT_EQ(readFile(kept), v2);

    // Restoring to a chosen path leaves the source alone.
    const QString elsewhere = at(QStringLiteral("别处/副本.ZQWJ"));
    store.restore(first, elsewhere, 5);
    EXPECT_EQ(readFile(elsewhere), v1);
    EXPECT_EQ(readFile(file), v1);
}

TEST_F(BackupStoreTest, RestoringDoesNotLoseTheBackupWhenKeepingTheReplacedFilePushesItOut)
{
    const QString file = at(QStringLiteral("土建.ZQWJ"));
    makeUnitWorkFile(file, "good");
    const QByteArray good = readFile(file);
    BackupStore store;
    // With a limit of 1, backing up the damaged file during the restore pushes out the very row
    // being restored. Its content must therefore be in hand before that backup is made, or the
    // good version is lost.
    store.add(file, file, QStringLiteral("土建"), QString(), QString(), 1);
    writeFile(file, "damaged");
    store.restore(store.list(file).first().id, file, 1);
    EXPECT_EQ(readFile(file), good);
    // The row left is the one made from the replaced file; the good version now lives in the file
    // itself.
    EXPECT_EQ(store.count(file), 1);
}

TEST_F(BackupStoreTest, ADamagedBackupIsRefusedAndTheTargetStays)
{
    const QString file = at(QStringLiteral("土建.ZQWJ"));
    // add() takes these bytes although they are no unit work. The content is judged on restoring,
    // which throws before the target is touched.
    writeFile(file, "12`not a unit work");
    BackupStore store;
    store.add(file, file, QStringLiteral("土建"), QString(), QString(), 5);
    const QString target = at(QStringLiteral("target.ZQWJ"));
    writeFile(target, "mine");
    EXPECT_THROW(store.restore(store.list().first().id, target, 5), AppError);
    EXPECT_EQ(readFile(target), "mine");
}

TEST_F(BackupStoreTest, DeleteAndCompact)
{
    const QString file = at(QStringLiteral("土建.ZQWJ"));
    QByteArray noise(300000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919) ^ (i >> 3));
    makeUnitWorkFile(file, noise);
    BackupStore store;
    for (int i = 0; i < 4; ++i)
        store.add(file, file, QStringLiteral("土建"), QString(), QString(), 10);
    const QList<qint64> all = ids(store.list(file));
    // Takes out the newest and the third newest; the other two must keep their ids and their
    // order.
    store.remove({all[0], all[2]});
    EXPECT_EQ(ids(store.list(file)), (QList<qint64>{all[1], all[3]}));
    store.remove(ids(store.list(file)));
    // Measured after the last rows are removed, so the smaller size found afterwards is the work
    // of compact() and not of the deletion.
    const qint64 before = QFileInfo(storage::BackDataPath()).size();
    store.compact();
    EXPECT_LT(QFileInfo(storage::BackDataPath()).size(), before);
    EXPECT_TRUE(store.list().isEmpty());
}

TEST_F(BackupStoreTest, SaveBackDataReportsItsErrorsAndGoesOn)
{
    ui::RecordingResponder boxes;
    // The source file does not exist. The error arrives as a box and a false result, not as an
    // exception, so a save can carry on.
    EXPECT_FALSE(storage::SaveBackData(at(QStringLiteral("missing.ZQWJ")), at(QStringLiteral("missing.ZQWJ")),
                                       QStringLiteral("土建"), QString(), QString(), 5));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("工程备份时出错，请于研发人员联系")));

    const QString file = at(QStringLiteral("土建.ZQWJ"));
    makeUnitWorkFile(file, "x");
    EXPECT_TRUE(storage::SaveBackData(file, file, QStringLiteral("土建"), QString(), QString(), 5));
    // A new BackupStore reads the file again, which shows that the row was really stored.
    EXPECT_EQ(BackupStore().count(file), 1);
}

// The backup store's disk is full: the box says so in words of its own (what is full, how much
// is left), not the system's English, and the store stays as it was.
TEST_F(BackupStoreTest, AFullDiskUnderTheStoreIsToldAsSuch)
{
    if (!testchild::canMountSmallDisk(at(QStringLiteral("probe"))))
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString file = at(QStringLiteral("清单文件/项目/土建.ZQWJ"));
    // Random bytes: the zipped copy is as large as the file.
    QByteArray noise(400 * 1024, Qt::Uninitialized);
    quint32 x = 12345;
    // The unsigned product wraps at 32 bits by definition, so the sequence is the same on each
    // run. The top byte is taken because the high bits of such a generator vary best.
    for (char& c : noise)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    makeUnitWorkFile(file, noise);
    // A second, small unit work for the earlier backup, which has to fit on the little disk where
    // the large one does not.
    const QString small = at(QStringLiteral("清单文件/项目/小.ZQWJ"));
    makeUnitWorkFile(small, "a small unit work");
    const QString told = at(QStringLiteral("told.txt"));
    // The disk is mounted and filled in a child process. Its return code tells how far it got: 40
    // the mount failed, 41 the save succeeded after all, 42 the number of boxes was wrong, 43 the
    // earlier backup was not kept alone.
    const testchild::Outcome o = testchild::run({60, 0, 0}, [&] {
        // 160 KiB against a file of 400 KiB that does not compress, so the second backup cannot
        // fit.
        if (!testchild::mountSmallDisk(storage::BakPath(), 160 * 1024))
            return 40;
        ui::RecordingResponder boxes;
        // An earlier backup of the file, which stays.
        BackupStore().add(small, file, QStringLiteral("土建"), QString(), QString(), 5);
        if (storage::SaveBackData(file, file, QStringLiteral("土建"), QStringLiteral("项目"), QString(), 5))
            return 41;
        if (boxes.texts().size() != 1)
            return 42;
        // The box is recorded in the child's memory, so its text reaches the parent through a
        // file.
        writeFile(told, boxes.lastText().toUtf8());
        return BackupStore().count(file) == 1 ? 0 : 43;
    });
    ASSERT_TRUE(o.ok()) << "child " << o.code << " signal " << o.signal;
    const QString text = QString::fromUtf8(readFile(told));
    EXPECT_TRUE(text.contains(QStringLiteral("备份库“%1”所在的磁盘已满").arg(QDir::toNativeSeparators(storage::BackDataPath()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("只剩"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("工程已保存"))) << text.toStdString();
    // The search ignores case, and rror finds the word error with or without its first letter.
    for (const char* english : {"full", "space", "disk", "rror"})
        EXPECT_FALSE(text.contains(QLatin1String(english), Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(BackupStoreTest, TheStoreIsMadeFromTheShippedTemplate)
{
    // Replaces the template from SetUp with one that can be recognised by its Shipped table.
    QFile::remove(storage::BackDataTemplatePath());
    QDir().mkpath(storage::SysDataPath());
    {
        // The block closes this connection before the store copies or opens anything.
        db::Connection c;
        c.open(storage::BackDataTemplatePath(), QString(), db::Connection::OpenMode::CreateIfMissing);
        c.execute(QStringLiteral("CREATE TABLE Shipped (X INTEGER)"));
    }
    // Constructing the store is enough to create its file. Shipped shows that the template was
    // used, and BackData that the store adds its own table where the template has none.
    BackupStore store;
    db::Connection c;
    c.open(storage::BackDataPath());
    EXPECT_TRUE(c.tableExists(QStringLiteral("Shipped")));
    EXPECT_TRUE(c.tableExists(QStringLiteral("BackData")));
}

TEST_F(BackupStoreTest, ADamagedStoreGoesAsideOnceAndANewOneKeepsTheBackups)
{
    const QString file = at(QStringLiteral("土建.ZQWJ"));
    makeUnitWorkFile(file, "x");
    // A store that is no database, one whose table is not the store's, and one whose password
    // record was doctored: each is damaged.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Each entry writes its own kind of damaged file at the given path. The connections are local
    // to the lambdas, so the file is closed before its bytes are read for comparison.
    const QList<Case> cases = {
        {"no database", [](const QString& p) { writeFile(p, QByteArray(8192, '\x5a')); }},
        {"another table",
         [](const QString& p) {
             db::Connection c;
             c.open(p, QString(), db::Connection::OpenMode::CreateIfMissing);
             c.execute(QStringLiteral("CREATE TABLE BackData (Something TEXT)"));
         }},
        {"a doctored password record",
         [](const QString& p) {
             db::Connection c;
             c.open(p, QString(), db::Connection::OpenMode::CreateIfMissing);
             c.execute(QStringLiteral("CREATE TABLE __mofan_auth (id INTEGER PRIMARY KEY, salt BLOB, iterations INTEGER, hash BLOB)"));
             // The record has the expected columns but claims two billion iterations, a count that
             // has to be refused as damage and not worked through.
             c.execute(QStringLiteral("INSERT INTO __mofan_auth VALUES (1, zeroblob(16), 2000000000, zeroblob(64))"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty folder; otherwise the file put aside by the case before
        // would be counted too.
        QDir(storage::BakPath()).removeRecursively();
        QDir().mkpath(storage::BakPath());
        c.make(storage::BackDataPath());
        const QByteArray damaged = readFile(storage::BackDataPath());

        ui::RecordingResponder boxes;
        // The save succeeds although a box appears: the damaged file is moved aside, a new store
        // is made and the backup goes into it.
        EXPECT_TRUE(storage::SaveBackData(file, file, QStringLiteral("土建"), QString(), QString(), 5));
        ASSERT_EQ(boxes.requests().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("已损坏"))) << boxes.lastText().toStdString();
        const QStringList aside =
            QDir(storage::BakPath()).entryList({QStringLiteral("BackData-损坏-*.dat")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        // The file put aside has to hold the damaged bytes unchanged, so nothing the user might
        // still recover is altered.
        EXPECT_EQ(readFile(storage::BakPath() + QLatin1Char('/') + aside.first()), damaged);
        EXPECT_EQ(BackupStore().count(file), 1);

        // Told once: later saves go on quietly into the new store.
        EXPECT_TRUE(storage::SaveBackData(file, file, QStringLiteral("土建"), QString(), QString(), 5));
        EXPECT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(BackupStore().count(file), 2);
    }
}

TEST_F(BackupStoreTest, AStoreThatCannotBeOpenedForAnotherReasonIsLeftAlone)
{
    const QString file = at(QStringLiteral("土建.ZQWJ"));
    makeUnitWorkFile(file, "x");
    // A folder where the store's file should be: an error to report, not damage to put aside.
    QDir().mkpath(storage::BackDataPath() + QStringLiteral("/in-the-way"));
    ui::RecordingResponder boxes;
    EXPECT_FALSE(storage::SaveBackData(file, file, QStringLiteral("土建"), QString(), QString(), 5));
    ASSERT_EQ(boxes.requests().size(), 1);
    // The general backup error, not the message about damage, since a folder in the way says
    // nothing about the content of a store.
    EXPECT_TRUE(boxes.lastText().startsWith(storage::kBackupErrorText));
    // The inner folder still being at its old path shows that nothing was renamed or removed.
    EXPECT_TRUE(QFileInfo(storage::BackDataPath() + QStringLiteral("/in-the-way")).isDir());
}

}  // namespace
