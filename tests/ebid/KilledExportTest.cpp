// What an e-bid export leaves when it is killed (its run folder in the system's temporary folder,
// nothing in the folder the user hands on), what the next run removes of it, and what a full
// temporary folder tells.
#include "RizhaoFixture.h"

#include "common/LimitedChild.h"
#include "common/TestFiles.h"
#include "ebid/common/EbidCommon.h"
#include "foundation/TemporaryFiles.h"
#include "platform/db/ScratchRoot.h"
#include "platform/ui/RecordingResponder.h"

#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace ebidtest;
using namespace rizhaotest;

namespace {

using testfiles::age;

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The system's temporary folder is one of the test's own while the test runs.
class KilledExportTest : public RizhaoFixture {
protected:
    void SetUp() override
    {
        RizhaoFixture::SetUp();
        if (IsSkipped())
            return;
        temp = at(QStringLiteral("tmp"));
        m_temp = std::make_unique<testfiles::OwnTemporaryFolder>(temp);
    }
    void TearDown() override
    {
        m_temp.reset();
        RizhaoFixture::TearDown();
    }

    grid::GridModel twoWorks(const UnitWork& first, const UnitWork& second)
    {
        uw1 = first;
        uw2 = second;
        return outlinedTree(home.path(), QStringLiteral("办公楼"),
                            {{1, 0, QStringLiteral("办公楼")},
                             {2, 1, QStringLiteral("单项")},
                             {3, 2, uw1.name, &uw1, QStringLiteral("单项")},
                             {3, 2, uw2.name, &uw2, QStringLiteral("单项")}});
    }

    rizhao::ExportRequest request(const grid::GridModel& tree)
    {
        rizhao::ExportRequest r;
        r.tree = &tree;
        r.selectedRow = 1;
        r.kind = rizhao::DocKind::Bid;
        r.programFolder = home.path();
        return r;
    }

    QString temp;
    UnitWork uw1, uw2;
    std::unique_ptr<testfiles::OwnTemporaryFolder> m_temp;
};

// A child that makes its run folder as the program's start does, writes its path into `fd` and
// then runs `body`.
int startedRun(int fd, const std::function<int()>& body)
{
    if (!tempfiles::startRunFolder())
        return 20;
    db::setScratchRoot(tempfiles::runFolder());
    const QByteArray path = QFile::encodeName(tempfiles::runFolder());
    if (::write(fd, path.constData(), size_t(path.size())) != path.size())
        return 21;
    ::close(fd);
    return body();
}

QString readPath(int fd)
{
    QByteArray path(4096, '\0');
    const ssize_t n = ::read(fd, path.data(), size_t(path.size()));
    ::close(fd);
    return n > 0 ? QFile::decodeName(path.left(n)) : QString();
}

// Killed after its second unit work's database was filled: the output folder holds nothing of
// the run, and everything it had unpacked or built lies in its run folder, which the next run
// removes; a running program's run folder and a look-alike without an owner record stay.
TEST_F(KilledExportTest, AKilledExportLeavesNothingInTheOutputFolderAndTheNextRunRemovesItsData)
{
    const grid::GridModel tree = twoWorks(sampleUnitWork(QStringLiteral("单位1")), sampleUnitWork(QStringLiteral("单位2")));
    const QString output = at(QStringLiteral("日照接口/办公楼"));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const testchild::Outcome killed = testchild::run({60, 0, 0}, [&] {
        ::close(fds[0]);
        return startedRun(fds[1], [&] {
            rizhao::ExportRequest r = request(tree);
            r.finished = [](const QString& unitWork, db::Connection&) {
                if (unitWork == QStringLiteral("单位2"))
                    ::raise(SIGKILL);
            };
            rizhao::CreatRZData(r);
            return 30;
        });
    });
    ::close(fds[1]);
    const QString run = readPath(fds[0]);
    ASSERT_EQ(killed.signal, SIGKILL) << "exit " << killed.code;
    ASSERT_FALSE(run.isEmpty());

    // The folder the user hands on: nothing of the killed run, hidden or not.
    EXPECT_EQ(everythingIn(output), QStringList{});
    // The run's data all lie in its run folder.
    EXPECT_TRUE(tempfiles::hasOwnerRecord(run));
    QStringList inRun = everythingIn(run);
    inRun.removeAll(tempfiles::kOwnerRecordName);
    ASSERT_EQ(inRun.size(), 2) << inRun.join(u' ').toStdString();
    EXPECT_TRUE(inRun[0].startsWith(QStringLiteral("mofan-ebid-")));
    EXPECT_TRUE(inRun[1].startsWith(QStringLiteral("mofan-exchange-")));
    QStringList elsewhere = everythingIn(temp);
    elsewhere.removeAll(QFileInfo(run).fileName());
    EXPECT_EQ(elsewhere, QStringList{});

    // Another instance still running, and a look-alike of another program's.
    int liveFds[2];
    ASSERT_EQ(::pipe(liveFds), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::close(liveFds[0]);
        ::_exit(startedRun(liveFds[1], [] {
            ::sleep(60);
            return 0;
        }));
    }
    ::close(liveFds[1]);
    const QString liveRun = readPath(liveFds[0]);
    const QString lookAlike = temp + QStringLiteral("/mofan-run-Ab12Cd");
    writeBytes(lookAlike + QStringLiteral("/keep"), "not ours");
    for (const QString& folder : {run, liveRun, lookAlike})
        age(folder);

    const rizhao::ExportResult next = rizhao::CreatRZData(request(tree));
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(run));
    EXPECT_TRUE(QFileInfo::exists(liveRun));
    EXPECT_TRUE(QFileInfo::exists(lookAlike + QStringLiteral("/keep")));
    EXPECT_EQ(everythingIn(output), (QStringList{QStringLiteral("单项单位1.rzt"), QStringLiteral("单项单位2.rzt")}));
}

// A publish killed before its files reached their names leaves a staging folder with an owner
// record; the next publish into that folder removes it, and leaves a look-alike alone.
TEST_F(KilledExportTest, TheNextPublishRemovesWhatAKilledPublishStagedAndNothingElse)
{
    const QString output = at(QStringLiteral("out"));
    QDir().mkpath(output);
    const testchild::Outcome killed = testchild::run({30, 0, 0}, [&] {
        tempfiles::ScratchFolder staging(output + QLatin1Char('/') + tempfiles::kStagingPrefix,
                                         tempfiles::ScratchFolder::Record::Owner);
        writeBytes(staging.path() + QStringLiteral("/单项单位1.rzt"), "a half copied file");
        ::raise(SIGKILL);
        return 1;
    });
    ASSERT_EQ(killed.signal, SIGKILL);
    QStringList left = everythingIn(output);
    ASSERT_EQ(left.size(), 1);
    const QString abandoned = output + QLatin1Char('/') + left.first();
    const QString lookAlike = output + QLatin1Char('/') + tempfiles::kStagingPrefix + QStringLiteral("Ab12Cd");
    writeBytes(lookAlike + QStringLiteral("/keep"), "not ours");
    age(abandoned);
    age(lookAlike);

    writeBytes(at(QStringLiteral("built.rzt")), "the new file");
    QString error;
    ASSERT_TRUE(ebid::publishFile(at(QStringLiteral("built.rzt")), output + QStringLiteral("/单项单位1.rzt"), &error))
        << error.toStdString();
    EXPECT_EQ(everythingIn(output), (QStringList{lookAlike.section(u'/', -1), QStringLiteral("单项单位1.rzt")}));
    EXPECT_EQ(bytesOf(output + QStringLiteral("/单项单位1.rzt")), "the new file");
}

// A full temporary folder: the export says that the unit work could not be unpacked into it for
// want of room, once, and never that the sound file cannot be opened.
TEST_F(KilledExportTest, AFullTemporaryFolderIsToldOnceAsWhatItIs)
{
    if (!testchild::canMountSmallDisk(at(QStringLiteral("probe"))))
        GTEST_SKIP() << "no small file system can be mounted here";
    UnitWork big = sampleUnitWork(QStringLiteral("单位1"));
    big.pages.push_back(ExtraPage{QStringLiteral("BIG"), 2, {{{1, QString(200 * 1024, QChar(u'x'))}}}, {}, 1});
    const grid::GridModel tree = twoWorks(big, sampleUnitWork(QStringLiteral("单位2")));
    const testchild::Outcome o = testchild::run({60, 0, 0}, [&] {
        if (!testchild::mountSmallDisk(temp, 96 * 1024))
            return 40;
        ui::RecordingResponder boxes;
        const rizhao::ExportResult r = rizhao::CreatRZData(request(tree));
        if (r.ok)
            return 41;
        if (!boxes.texts().isEmpty())
            return 42;  // a box besides the run's message
        if (r.error.contains(QStringLiteral("无法打开")))
            return 43;
        if (!r.error.contains(QStringLiteral("单位工程“单项/单位1”")) || !r.error.contains(QStringLiteral("临时文件夹"))
            || !r.error.contains(QStringLiteral("空间不足")))
            return 44;
        return 0;
    });
    EXPECT_TRUE(o.ok()) << "exit " << o.code << " signal " << o.signal << (o.timedOut ? " timed out" : "");
}

}  // namespace
