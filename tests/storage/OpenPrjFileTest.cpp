/*
 * Tests modMDI::OpenPrjFile, which unpacks a unit work file into a slot folder and offers a
 * restore from backup when the file is damaged. SetUp packs a sample file, and the tests compare
 * what comes out with the sources that went in. Message boxes and the backup browser are answered
 * from inside the call, so answers and modal callbacks have to be set up before OpenPrjFile runs.
 * One test forks two processes to show that runs sharing a program folder do not disturb each
 * other.
 */
#include "StorageTestSupport.h"

#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/BackupStore.h"
#include "storage/UnitWorkFile.h"
#include "storage/frmBackup.h"

#include <QPushButton>
#include <QTreeWidget>

#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;

namespace {

// Holds one packed unit work, 土建.ZQWJ, and the sources it was made from: sources[0] is the work
// folder and sources[1] its information file. SetUp does not create slotFolder, so tests can use
// its absence as proof that nothing was unpacked.
class OpenPrjFileTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        makeBackDataTemplate(storage::BackDataTemplatePath());
        slotFolder = at(QStringLiteral("Prj/1"));
        sources = makeUnitWork(at(QStringLiteral("work")), QStringLiteral("土建"));
        file = at(QStringLiteral("清单文件/项目/土建.ZQWJ"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(UnitWorkFile::pack(sources, file, QStringLiteral("tag;")).ok());
    }
    // Keeps the first half of the bytes, so a file of 1000 bytes shrinks to 500. The file still
    // exists under its proper extension, which takes OpenPrjFile past its silent refusals and into
    // the failure while unpacking.
    void damage()
    {
        QByteArray bytes = readFile(file);
        writeFile(file, bytes.left(bytes.size() / 2));
    }
    QString slotFolder, file;
    QStringList sources;
};

TEST_F(OpenPrjFileTest, UnpacksTheFolderAndTheInformationFileUnderTheFilesName)
{
    const QString renamed = at(QStringLiteral("清单文件/项目/改名.ZQWJ"));
    QFile::copy(file, renamed);
    ASSERT_TRUE(modMDI::OpenPrjFile(renamed, slotFolder));
    // The entries were packed as 土建, yet they come out as 改名: the name of the outer file decides,
    // so a file renamed by the user still opens under its new name.
    EXPECT_EQ(tree(slotFolder + QStringLiteral("/改名")), tree(sources[0]));
    EXPECT_EQ(readFile(slotFolder + QStringLiteral("/改名.MVQ")), readFile(sources[1]));
    // The unpacking folder is only a stop on the way to the slot and has to be empty again after
    // success.
    EXPECT_TRUE(QDir(storage::UnZipPath()).isEmpty());

    // A norm-mode file brings its information file as .MVD, whatever it was called inside.
    const QString norm = at(QStringLiteral("定额文件/安装.zdwj"));
    QDir().mkpath(QFileInfo(norm).absolutePath());
    // The packed bytes are the same as before. Only the outer extension differs, here in lower
    // case, and it alone selects norm mode and with it .MVD.
    QFile::copy(file, norm);
    ASSERT_TRUE(modMDI::OpenPrjFile(norm, at(QStringLiteral("Prj/2"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/2/安装/FB"))).isFile());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Prj/2/安装.MVD"))).isFile());
}

// Two runs on one program folder (two programs, or a killed run's leftovers and a new one) unpack
// and read unit works at once: neither empties the other's unpacking or scratch folder.
TEST_F(OpenPrjFileTest, TwoRunsUnpackingAtOnceLeaveEachOthersFoldersAlone)
{
    QStringList files;
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        const QStringList work = makeUnitWork(at(QStringLiteral("work-") + name), name);
        // The page of 2 MiB makes unpacking slow enough for the two runs to overlap, and its exact
        // size is checked later, so a page cut short is noticed.
        writeFile(work[0] + QStringLiteral("/大页"), QByteArray(2 * 1024 * 1024, name == QStringLiteral("甲") ? 'j' : 'y'));
        files << at(QStringLiteral("清单文件/项目/") + name + QStringLiteral(".ZQWJ"));
        ASSERT_TRUE(UnitWorkFile::pack(work, files.last(), QStringLiteral("tag;")).ok());
    }
    constexpr int kRounds = 20;
    pid_t children[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        // fork returns 0 in the child, which runs the rounds below, while the parent goes on to
        // start the second child. Both then work at the same time.
        children[k] = ::fork();
        if (children[k] != 0)
            continue;
        ui::RecordingResponder boxes;
        const QString name = QFileInfo(files[k]).completeBaseName();
        // The exit code tells the parent what failed: 2 for unpacking into the slot, 3 for
        // unpacking into the scratch folder, 4 for a page of the wrong size, 5 for an unexpected
        // message box. The first failure ends the rounds. The child leaves through _exit, so it
        // never returns into the test runner or tears down the fixture that the parent still uses.
        int code = 0;
        for (int i = 0; i < kRounds && code == 0; ++i) {
            // Into its own slot, as opening a unit work does, and into the scratch folder, as the
            // summary and the price collection read one.
            const QString slot = at(QStringLiteral("Prj/%1").arg(k + 1));
            // Without this, the page left by the round before would satisfy the isFile check even
            // if this round unpacked nothing.
            QDir(slot).removeRecursively();
            if (!modMDI::OpenPrjFile(files[k], slot) || !QFileInfo(slot + u'/' + name + QStringLiteral("/大页")).isFile())
                code = 2;
            // Empties this run's scratch folder while the other run may be reading from its own.
            // If both shared one folder, the other run would end with code 3 or 4.
            modMDI::ResetTempFolder();
            if (code == 0 && !modMDI::OpenPrjFile(files[k], storage::MVempPath()))
                code = 3;
            if (code == 0 && readFile(storage::MVempPath() + u'/' + name + QStringLiteral("/大页")).size() != 2 * 1024 * 1024)
                code = 4;
        }
        ::_exit(code != 0 ? code : boxes.requests().isEmpty() ? 0 : 5);
    }
    for (pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFEXITED comes first because the exit code means something only if the child ended by
        // itself and was not killed by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
    }
}

TEST_F(OpenPrjFileTest, AMissingFileOrAnotherExtensionGivesFalseSilently)
{
    ui::RecordingResponder boxes;
    EXPECT_FALSE(modMDI::OpenPrjFile(at(QStringLiteral("none.ZQWJ")), slotFolder));
    const QString other = at(QStringLiteral("土建.zip"));
    // The content is a valid unit work file, so the extension is the only reason for the refusal.
    QFile::copy(file, other);
    EXPECT_FALSE(modMDI::OpenPrjFile(other, slotFolder));
    EXPECT_TRUE(boxes.requests().isEmpty());
    // The refusal comes before the slot is touched; not even its folder is made.
    EXPECT_FALSE(QFileInfo::exists(slotFolder));
}

TEST_F(OpenPrjFileTest, ADamagedFileAsksToRestoreAndCancelGivesFalse)
{
    damage();
    ui::RecordingResponder boxes;
    // The box is answered while OpenPrjFile is still running, so the answer must already be
    // queued.
    boxes.queueAnswers({ui::Answer::Cancel});
    EXPECT_FALSE(modMDI::OpenPrjFile(file, slotFolder));
    ASSERT_EQ(boxes.requests().size(), 1);
    const ui::MessageRequest& q = boxes.requests().first();
    EXPECT_EQ(q.text, QStringLiteral("工程文件发生异常无法正常打开，要从备份中还原吗？"));
    EXPECT_EQ(q.caption, QStringLiteral("文件打开失败"));
    EXPECT_EQ(q.icon, ui::Icon::Critical);
    EXPECT_EQ(q.buttons, ui::Buttons::OkCancel);
    // A failed unpacking leaves nothing half done, neither under the unit work's name in the slot
    // nor in the unpacking folder.
    EXPECT_FALSE(QFileInfo::exists(slotFolder + QStringLiteral("/土建")));
    EXPECT_TRUE(QDir(storage::UnZipPath()).isEmpty());
}

TEST_F(OpenPrjFileTest, ADamagedFileIsRestoredFromItsBackupAndOpened)
{
    const QByteArray good = readFile(file);
    // The backup has to be taken while the file is still whole; after damage() there would be
    // nothing good to restore.
    BackupStore().add(file, file, QStringLiteral("土建"), QStringLiteral("项目"), QString(), 5);
    damage();

    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Ok});
    bool listed = false;
    // Runs while OpenPrjFile waits in the modal browser, so it has to end that dialog itself or
    // the test would hang. An unexpected dialog is closed too, which leaves listed false and fails
    // the check after the call.
    whenModalShown([&](QWidget* w) {
        auto* browser = qobject_cast<frmBackup*>(w);
        if (!browser) {
            w->close();
            return;
        }
        // In this use the browser shows the single backup of this file and hides the button for
        // restoring to another place, since the file is to be opened where it is.
        listed = browser->list()->topLevelItemCount() == 1 && browser->restoreToButton()->isHidden();
        browser->restoreButton()->click();  // the newest backup is selected
    });
    EXPECT_TRUE(modMDI::OpenPrjFile(file, slotFolder));
    EXPECT_TRUE(listed);
    EXPECT_EQ(readFile(file), good);
    // True alone could mean that only the file was restored; this shows that the restored file was
    // unpacked as well.
    EXPECT_EQ(tree(slotFolder + QStringLiteral("/土建")), tree(sources[0]));

    // The damaged file was kept as a backup before it was replaced; being damaged, it can be
    // listed but never restored.
    BackupStore store;
    // One backup was added by the test and the second is the damaged file. The list begins with
    // the newest, so first() is the damaged one.
    ASSERT_EQ(store.count(file), 2);
    EXPECT_THROW(store.extract(store.list(file).first().id, at(QStringLiteral("kept.ZQWJ"))), AppError);
    // The failed extraction leaves no partial file at the target.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("kept.ZQWJ"))));
}

TEST_F(OpenPrjFileTest, ClosingTheBrowserWithoutRestoringGivesFalse)
{
    damage();
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Ok});
    // Agreeing to the restore is not enough: closing the browser leaves the file damaged, so the
    // call has to give false.
    whenModalShown([](QWidget* w) { w->close(); });
    EXPECT_FALSE(modMDI::OpenPrjFile(file, slotFolder));
    EXPECT_FALSE(QFileInfo::exists(slotFolder + QStringLiteral("/土建")));
}

}  // namespace
