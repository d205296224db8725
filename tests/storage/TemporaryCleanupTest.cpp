#include "StorageTestSupport.h"

#include "foundation/TemporaryFiles.h"
#include "storage/StorageFolders.h"
#include "storage/TemporaryCleanup.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace storetest;

namespace {

using testfiles::age;

QString leftover(const QString& path, bool folder = false)
{
    if (folder) {
        writeFile(path + QStringLiteral("/inside"), "half unpacked");
        age(path + QStringLiteral("/inside"));
    } else {
        writeFile(path, "half written");
    }
    age(path);
    return path;
}

// The system's temporary folder is one of the test's own, so that other programs' files there
// play no part.
class TemporaryCleanupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_temp = std::make_unique<testfiles::OwnTemporaryFolder>(at(QStringLiteral("tmp")));
    }
    void TearDown() override
    {
        m_temp.reset();
        ProgramFolderTest::TearDown();
    }
    std::unique_ptr<testfiles::OwnTemporaryFolder> m_temp;
};

TEST_F(TemporaryCleanupTest, TheStartRemovesWhatKilledSavesAndUnpacksLeftBehindAndNothingElse)
{
    const QString root = at(QStringLiteral("清单文件"));
    const QString project = root + QStringLiteral("/项目/单项");
    QDir().mkpath(storage::BakPath());
    const QStringList gone = {
        leftover(storage::UnZipRoot() + QStringLiteral("/0f8e3c1a-unpacked-on-its-way"), true),
        leftover(storage::UnZipRoot() + QStringLiteral("/.u.unpack-Ab12Cd"), true),
        leftover(storage::UnZipRoot() + QStringLiteral("/run-Ab12Cd"), true),    // a killed run's own
        leftover(storage::MVempRoot() + QStringLiteral("/run-Ab12Cd"), true),
        leftover(storage::MVempRoot() + QStringLiteral("/土建"), true),          // an older build's
        leftover(storage::BakPath() + QStringLiteral("/.BackData.dat.tmp-x1Y2z3")),
        leftover(project + QStringLiteral("/.甲.ZQWJ.tmp-AAAAAA")),
        leftover(project + QStringLiteral("/甲.ZQWJ%tmp")),
        leftover(project + QStringLiteral("/乙.zdwj%tmp")),
        leftover(project + QStringLiteral("/甲.ZQWJtmp#")),
        leftover(project + QStringLiteral("/.unzip-q1w2e3"), true),
        leftover(project + QStringLiteral("/.乙.unpack-zzzzzz"), true),
        leftover(QDir::tempPath() + QStringLiteral("/mofan-backup-Q9w8E7"), true),
        leftover(QDir::tempPath() + QStringLiteral("/mofan-unzip-Q9w8E7"), true),
        // A killed analysis: its database under construction and the journal beside it.
        leftover(storage::PrjPath() + QStringLiteral("/1/土建/.GCCJ.mdb.new")),
        leftover(storage::PrjPath() + QStringLiteral("/1/土建/.GCCJ.mdb.new-journal")),
    };
    const QStringList kept = {
        leftover(project + QStringLiteral("/甲.ZQWJ")),
        leftover(project + QStringLiteral("/notes.tmp-abcdef")),    // no leading dot: not ours
        leftover(project + QStringLiteral("/.甲.ZQWJ.tmp-toolong1")),  // not six characters
        leftover(project + QStringLiteral("/备注%tmp")),             // not a unit-work file's
        leftover(root + QStringLiteral("/a/b/c/d/.深.ZQWJ.tmp-AAAAAA")),  // deeper than projects lie
        leftover(QDir::tempPath() + QStringLiteral("/.x.ZQWJ.tmp-AAAAAA")),  // not in the program's folders
        leftover(storage::PrjPath() + QStringLiteral("/1/土建/GCCJ.mdb")),
        leftover(storage::PrjPath() + QStringLiteral("/1/土建/GCCJ.mdb.new")),  // no leading dot: not ours
    };
    // Being written by a running program (locked), or just made: kept too.
    const QString busy = leftover(project + QStringLiteral("/.丙.ZQWJ.tmp-Busy01"));
    tempfiles::OwnerLock lock;
    ASSERT_TRUE(lock.lock(busy));
    // This run's scratch folders, however old what lies in them.
    const QString unpacking = leftover(storage::UnZipPath() + QStringLiteral("/unpacking"), true);
    const QString reading = leftover(storage::MVempPath() + QStringLiteral("/土建"), true);
    age(storage::UnZipPath());
    age(storage::MVempPath());
    const QString fresh = project + QStringLiteral("/.丁.ZQWJ.tmp-Fresh1");
    writeFile(fresh, "just made");
    // A link is removed as a link, never followed.
    const QString target = leftover(at(QStringLiteral("elsewhere/keep.me")));
    const QString link = project + QStringLiteral("/.戊.ZQWJ.tmp-Link01");
    ASSERT_TRUE(QFile::link(target, link));
    struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(link).constData(), old, AT_SYMLINK_NOFOLLOW), 0);

    const int removed = storage::removeAbandonedTemporariesAtStart({root});
    EXPECT_EQ(removed, gone.size() + 1);
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept + QStringList{busy, fresh, target, unpacking, reading})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST_F(TemporaryCleanupTest, ScratchFoldersAreLockedWhileTheyLiveAndGoWithTheirOwner)
{
    QString path;
    {
        tempfiles::ScratchFolder scratch(at(QStringLiteral(".unzip-")));
        ASSERT_TRUE(scratch.isValid());
        path = scratch.path();
        EXPECT_TRUE(tempfiles::hasUniqueSuffix(QFileInfo(path).fileName(), QStringLiteral(".unzip-")));
        age(path);
        EXPECT_FALSE(tempfiles::isAbandoned(path));
        EXPECT_EQ(storage::removeAbandonedTemporariesIn({at(QString())}, 0), 0);
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A folder as a killed run of the program leaves it: made and locked by a child process with the
// owner record in it, the child killed; its change time set back.
QString killedRunsFolder(const QString& prefix)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        tempfiles::ScratchFolder folder(prefix, tempfiles::ScratchFolder::Record::Owner);
        writeFile(folder.path() + QStringLiteral("/单位1/FB"), "the estimator's bill items");
        const QByteArray path = QFile::encodeName(folder.path());
        if (::write(fds[1], path.constData(), size_t(path.size())) < 0)
            ::_exit(1);
        ::close(fds[1]);
        ::raise(SIGKILL);
    }
    ::close(fds[1]);
    QByteArray path(4096, '\0');
    const ssize_t n = ::read(fds[0], path.data(), size_t(path.size()));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (n <= 0)
        return {};
    const QString folder = QFile::decodeName(path.left(n));
    age(folder);
    return folder;
}

// What killed runs left in the system's temporary folder (their run folders, with unpacked unit
// works and working databases), in the e-bid exports' folders (a publish's staging folder) and in
// project folders (the summary's database under construction) goes at the start; look-alikes that
// carry no owner record, a project folder's summary being built, and a running program's run
// folder stay.
TEST_F(TemporaryCleanupTest, TheStartRemovesWhatKilledRunsLeftAndOnlyThat)
{
    const QString root = at(QStringLiteral("清单文件"));
    const QString project = root + QStringLiteral("/办公楼");
    writeFile(project + QStringLiteral("/MVPJ.tag"), "");
    const QString output = storage::AppPath() + QStringLiteral("/日照接口/办公楼");
    QDir().mkpath(output);
    const QString run = killedRunsFolder(QDir::tempPath() + QStringLiteral("/mofan-run-"));
    const QString staging = killedRunsFolder(output + QLatin1Char('/') + tempfiles::kStagingPrefix);
    ASSERT_FALSE(run.isEmpty());
    ASSERT_FALSE(staging.isEmpty());
    const QStringList gone = {run, staging, leftover(project + QStringLiteral("/XMHZ.hz.new"))};
    const QStringList kept = {
        leftover(QDir::tempPath() + QStringLiteral("/mofan-run-Ab12Cd"), true),          // no owner record
        leftover(output + QLatin1Char('/') + tempfiles::kStagingPrefix + QStringLiteral("Ab12Cd"), true),
        leftover(root + QStringLiteral("/别处/XMHZ.hz.new")),                             // no project folder
        leftover(project + QStringLiteral("/XMHZ.hz")),
    };
    // A summary being built and this program's own run folder are locked.
    const QString building = leftover(root + QStringLiteral("/在建/XMHZ.hz.new"));
    writeFile(root + QStringLiteral("/在建/MVPJ.tag"), "");
    tempfiles::OwnerLock buildLock;
    ASSERT_TRUE(buildLock.lock(building));
    ASSERT_TRUE(tempfiles::startRunFolder());
    const QString ours = tempfiles::runFolder();
    EXPECT_TRUE(ours.startsWith(QDir::tempPath() + QStringLiteral("/mofan-run-")));
    EXPECT_TRUE(tempfiles::hasOwnerRecord(ours));
    EXPECT_EQ(tempfiles::systemScratchPrefix(tempfiles::kEbidScratch), ours + QStringLiteral("/mofan-ebid-"));
    age(ours);

    storage::removeAbandonedTemporariesAtStart({root});
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept + QStringList{building, ours})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    tempfiles::endRunFolder();
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_EQ(tempfiles::scratchRoot(), QDir::tempPath());
}

}  // namespace

// A killed or size-limited office output leaves its one temporary in Excel/ or Word/ (and an older
// build left several); the start removes them when abandoned, and keeps the outputs, a temporary
// still being written and what is not an output's temporary.
TEST_F(TemporaryCleanupTest, TheStartRemovesWhatKilledOfficeOutputsLeftInTheirFolders)
{
    const QString excel = storage::AppPath() + QStringLiteral("/Excel");
    const QString word = storage::AppPath() + QStringLiteral("/Word");
    const QStringList gone = {
        leftover(excel + QStringLiteral("/.分部分项工程量清单.xlsx.tmp-Ab12Cd")),
        leftover(word + QStringLiteral("/.FM1.docx.tmp-Zz9Yy8")),
        leftover(excel + QStringLiteral("/.分部分项工程量清单-Ab12Cd.xlsx")),
        leftover(excel + QStringLiteral("/.xlsx-Q1w2E3")),
        leftover(word + QStringLiteral("/.docx-Q1w2E3")),
        leftover(word + QStringLiteral("/.docx-Q1w2E3.x9Y8z7")),
    };
    const QStringList kept = {
        leftover(excel + QStringLiteral("/分部分项工程量清单.xlsx")),
        leftover(word + QStringLiteral("/FM1.docx")),
        leftover(word + QStringLiteral("/~$FM1.docx")),                 // Word's own lock file
        leftover(excel + QStringLiteral("/.~lock.表.xlsx#")),          // LibreOffice's
        leftover(excel + QStringLiteral("/.docx-toolong1")),            // not six characters
        leftover(excel + QStringLiteral("/notes-Ab12Cd.xlsx")),         // no leading dot: the user's
    };
    const QString busy = leftover(word + QStringLiteral("/.FM2.docx.tmp-Busy01"));
    tempfiles::OwnerLock lock;
    ASSERT_TRUE(lock.lock(busy));

    EXPECT_EQ(storage::removeAbandonedTemporariesAtStart({}), gone.size());
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept + QStringList{busy})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}
