/*
 * Packs the sources of a unit work into one file with modMDI::ZipOneFile and checks the result on
 * disk, in the global SaveLog and in the message boxes shown. Each test starts from freshly made
 * sources and saves to a target below the test's program folder. The failure tests first make a
 * good save, then force a second one to fail and compare the target byte for byte. The last test
 * covers how the collected log is written to its own file under ErrRecord.
 */
#include "common/TestFiles.h"
#include "StorageTestSupport.h"

#include "platform/ui/RecordingResponder.h"
#include "storage/ModMergeAndUnpick.h"
#include "storage/UnitWorkFile.h"


using namespace storetest;

namespace {

// sources[0] is the unit work's folder, into which tests write further files, and sources[1] is
// its .MVQ file.
class ZipOneFileTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        sources = makeUnitWork(at(QStringLiteral("Prj/1")), QStringLiteral("土建"));
    }
    QStringList sources;
};

TEST_F(ZipOneFileTest, PacksAndLogsItsSteps)
{
    const QString target = at(QStringLiteral("清单文件/项目/单项/土建.ZQWJ"));
    // The third argument tells whether the sources are deleted after packing; here they must
    // survive.
    ASSERT_TRUE(modMDI::ZipOneFile(sources, target, false, nullptr, sampleTag()));
    EXPECT_EQ(ModMergeAndUnpick::GetFileTag(target), sampleTag());
    EXPECT_TRUE(QFileInfo::exists(sources[0]));
    EXPECT_TRUE(QFileInfo::exists(sources[1]));
    // Every folder it had to make is marked as a project-tree folder.
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("清单文件/MVPJ.tag"))));
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("清单文件/项目/单项/MVPJ.tag"))));

    const QString folder = at(QStringLiteral("清单文件/项目/单项"));
    // The whole log is compared, so it has to be empty when the test begins. Several folders are
    // made, but only the deepest one gets a 创建成功 line.
    EXPECT_EQ(SaveLog, QStringLiteral("\r\nmodMDI_ZipOneFile\r\n") + folder + QStringLiteral("创建成功\r\n")
                           + QStringLiteral("原路径1: ") + sources[0] + QStringLiteral("\r\n")
                           + QStringLiteral("原路径2: ") + sources[1] + QStringLiteral("\r\n")
                           + QStringLiteral("目标路径: ") + target + QStringLiteral("\r\n"));

    // A second save into the existing folder logs no folder line; doubled separators collapse.
    SaveLog.clear();
    const QString doubled = at(QStringLiteral("清单文件//项目/单项//土建.ZQWJ"));
    // A doubled separator becomes a single one and is not removed: the source ending in // is
    // logged with one trailing /.
    ASSERT_TRUE(modMDI::ZipOneFile({sources[0] + QStringLiteral("//")}, doubled, false, nullptr, QStringLiteral("t")));
    EXPECT_EQ(SaveLog, QStringLiteral("\r\nmodMDI_ZipOneFile\r\n原路径1: ") + sources[0] + QStringLiteral("/\r\n目标路径: ")
                           + target + QStringLiteral("\r\n"));
}

TEST_F(ZipOneFileTest, DeletesTheSourcesOnlyAfterPacking)
{
    const QString target = at(QStringLiteral("out/土建.ZQWJ"));
    ASSERT_TRUE(modMDI::ZipOneFile(sources, target, true, nullptr, QStringLiteral("t")));
    EXPECT_FALSE(QFileInfo::exists(sources[0]));
    EXPECT_FALSE(QFileInfo::exists(sources[1]));
    // Unpacking shows that both sources had reached the file before they were deleted.
    ASSERT_TRUE(UnitWorkFile::unpack(target, at(QStringLiteral("back"))).ok());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("back/土建/FB"))).isFile());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("back/土建.MVQ"))).isFile());
}

TEST_F(ZipOneFileTest, AMissingSourceGivesFalseAndWritesNothing)
{
    const QString target = at(QStringLiteral("out/土建.ZQWJ"));
    QDir().mkpath(at(QStringLiteral("out")));
    // The first source exists and deletion is asked for, so this also proves that a failed call
    // does not delete the sources it did find.
    EXPECT_FALSE(modMDI::ZipOneFile({sources[0], at(QStringLiteral("none.MVQ"))}, target, true, nullptr, QStringLiteral("t")));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo::exists(sources[0]));
}

// A save that fails half way (the file-size limit stands in for a full disk) reports the
// failure, keeps the previous unit-work file whole and deletes no source.
TEST_F(ZipOneFileTest, AFailedSaveKeepsTheOldFileAndTheSources)
{
    ui::RecordingResponder boxes;
    const QString target = at(QStringLiteral("out/土建.ZQWJ"));
    ASSERT_TRUE(modMDI::ZipOneFile(sources, target, false, nullptr, QStringLiteral("old")));
    const QByteArray before = readFile(target);
    // The added file is three times the old size n, while the limit below is n + 1000 bytes. By
    // itself it passes the limit only if n is over 500: with n = 2000 it is 6000 bytes against
    // 3000.
    writeFile(sources[0] + QStringLiteral("/GCCJ.mdb"), QByteArray(before.size() * 3, 'g'));

    // Starts as true so that the check below fails if the lambda never runs.
    bool packed = true;
    // Only the save runs under the limit; reading and checking the files happens outside it.
    testfiles::withFileSizeLimit(static_cast<rlim_t>(before.size() + 1000), [&] {
        packed = modMDI::ZipOneFile(sources, target, true, nullptr, QStringLiteral("new"));
    });

    EXPECT_FALSE(packed);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("ZipOneFile"));
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Information);
    EXPECT_EQ(readFile(target), before);
    // Hidden files are listed too, so a partly written temporary file left in the folder would be
    // noticed.
    EXPECT_EQ(QDir(at(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("MVPJ.tag"), QStringLiteral("土建.ZQWJ")}));
    EXPECT_TRUE(QFileInfo::exists(sources[0]));
    EXPECT_TRUE(QFileInfo::exists(sources[1]));
}

TEST_F(ZipOneFileTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    // Permission bits do not stop the superuser, so the second save would succeed and the test
    // would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    ui::RecordingResponder boxes;
    const QString target = at(QStringLiteral("ro/土建.ZQWJ"));
    // This save also makes the folder, so it has to come before the write permission is taken
    // away.
    ASSERT_TRUE(modMDI::ZipOneFile(sources, target, false, nullptr, QStringLiteral("old")));
    const QByteArray before = readFile(target);
    QFile::setPermissions(at(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(modMDI::ZipOneFile(sources, target, false, nullptr, QStringLiteral("new")));
    // Write permission is given back before the checks, so the folder can be removed whatever
    // their outcome.
    QFile::setPermissions(at(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readFile(target), before);
    // The box belongs to the failed save; the successful one before it shows none.
    EXPECT_EQ(boxes.requests().size(), 1);
}

TEST_F(ZipOneFileTest, TheSaveLogFile)
{
    SaveLog.clear();
    storage::appendSaveLog(QStringLiteral("frmEdit_SaveDWInfo"));
    storage::appendSaveLog(QStringLiteral("a;b;"));
    ASSERT_TRUE(storage::writeSaveLogFile(QStringLiteral("办公楼"), QString(), QStringLiteral("土建")));
    // Project, single works and unit are joined with ~, so an empty single works leaves two in a
    // row.
    const QString file = at(QStringLiteral("ErrRecord/办公楼~~土建.Log"));
    EXPECT_EQ(storage::saveLogFilePath(QStringLiteral("办公楼"), QString(), QStringLiteral("土建")), file);
    // Each appended entry ends with a line break and writing the file adds one more, hence the
    // empty line at the end.
    EXPECT_EQ(QString::fromUtf8(readFile(file)), QStringLiteral("frmEdit_SaveDWInfo\r\na;b;\r\n\r\n"));

    // Replaced at every save; a name can never lead out of ErrRecord.
    SaveLog = QStringLiteral("second");
    ASSERT_TRUE(storage::writeSaveLogFile(QStringLiteral("办公楼"), QString(), QStringLiteral("土建")));
    EXPECT_EQ(readFile(file), "second\r\n");
    // Slashes inside a name become underscores while dots stay: ../../x turns into .._.._x, which
    // is one plain file name.
    EXPECT_EQ(storage::saveLogFilePath(QStringLiteral("../../x"), QStringLiteral("a/b"), QStringLiteral("u")),
              at(QStringLiteral("ErrRecord/.._.._x~a_b~u.Log")));
}

}  // namespace
