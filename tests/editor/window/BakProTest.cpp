/*
 * Checks what a save with BakPro leaves on disk and in the slot record: the unit-work file, the
 * backup rows, the log, the folder markers, the working copy and the changed flag. Most tests open
 * a window, change it with edit, call BakPro and then read the results back from the files. The
 * failure tests block one step by putting a folder where a file belongs, or a file where a folder
 * belongs, and some responders start a second save from inside an open message box. The two
 * process tests fork children that run UnitWorkSaver without a window, one for saves at the same
 * time and one for saves killed midway.
 */
#include "WindowTestSupport.h"

#include "editor/sheets/BakPro.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/ProjectSummaryKey.h"
#include "storage/TemporaryCleanup.h"

#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace wintest;

namespace {

class BakProTest : public WindowFixture {
protected:
    // The unit work changed since its last save, as an edit leaves it.
    void edit(frmEdit* w, const QString& name = QStringLiteral("场地平整（改）"))
    {
        w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, name);
        // The flag is set by hand, since a backup row is made only for a changed unit work;
        // without it the tests that count rows would find none.
        w->slotRecord().NeedSave = -1;
    }

    // The sub-item sheet's name cell of row 1 as the unit-work file holds it.
    QString savedName(const QString& container)
    {
        const QString target = path(QStringLiteral("unpacked"));
        // One test may unpack several times into this folder. Emptying it first keeps a page of an
        // earlier pack from passing for the new one.
        QDir(target).removeRecursively();
        // Problems come back as marker texts instead of assertions, so a failed comparison shows
        // whether the container or the page was at fault.
        if (!UnitWorkFile::unpack(container, target).ok())
            return QStringLiteral("<damaged>");
        QDir d(target);
        // The container holds the pages inside a folder of their own. If there is none, value(0)
        // gives an empty name, the load fails and the result is <no FB>.
        const QString folder = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        grid::GridModel sheet;
        if (!grid::GridFile::load(target + QLatin1Char('/') + folder + QStringLiteral("/FB"), sheet))
            return QStringLiteral("<no FB>");
        return sheet.text(1, SheetColumns::Name);
    }

    QString logFile(const PrjWindowInfo& r) const
    {
        return storage::saveLogFilePath(r.ProjectName(), r.SingleWorksName(), r.UnitName);
    }
};

TEST_F(BakProTest, SavesPagesPacksReplacesBacksUpAndLogsInOrder)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    edit(w);
    const QString source = r.FilePath();
    // Plants a snapshot so that the undo folder exists before the save; its absence afterwards
    // then proves something.
    writeFile(r.UndoFolder + QStringLiteral("/gcl1"), "snapshot");

    // The second argument is true for a closing save, which deletes the working copy on success.
    // The third says whether the unit-work file is replaced or the pack stays in the backup
    // folder.
    ASSERT_TRUE(w->BakPro(true, false, true));

    EXPECT_EQ(savedName(source), QStringLiteral("场地平整（改）"));
    QString tag;
    ASSERT_TRUE(UnitWorkFile::readTag(source, &tag).ok());
    EXPECT_EQ(tag, w->pages().msFileTag.trimmed());
    // QString::split keeps empty pieces, so 42 parts mean 41 semicolons, however many fields are
    // blank.
    EXPECT_EQ(tag.split(QLatin1Char(';')).size(), 42);
    EXPECT_EQ(QDir(storage::BakPath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("BackData.dat"), QStringLiteral("BackData.dat.lock")}))
        << "the save packs beside the unit-work file and leaves nothing in the backup folder but the store";
    EXPECT_EQ(QDir(r.FileFolder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList())
        << "no temporary of the pack stays beside the file";
    EXPECT_FALSE(QFileInfo::exists(r.UndoFolder)) << "a save drops the undo snapshots";
    EXPECT_TRUE(QFileInfo(r.WorkFolder).isDir()) << "only closing deletes the working copy";
    EXPECT_EQ(backupRows(source), 1);
    EXPECT_EQ(r.NeedSave, 0);

    const QString wf = r.WorkFolder;
    // The order of the blocks is the order of the steps: the pages are written, the backup is
    // made, the pack is built and the file is replaced. The text uses CRLF line ends and the tag
    // untrimmed, and the log file ends with one more line break than SaveLog.
    const QString expected =
        QStringLiteral("frmEdit_SaveDWInfo\r\n") + w->pages().msFileTag + QStringLiteral("\r\n")
        + QStringLiteral("DWInfo SUCCESS\r\nPath:") + wf + QStringLiteral("\r\n")
        + QStringLiteral("FB SUCCESS\r\nPath:") + wf + QStringLiteral("\r\n")
        + QStringLiteral("QT SUCCESS\r\nPath:") + wf + QStringLiteral("\r\n")
        + QStringLiteral("\r\n备份路径: ") + storage::BakPath() + QStringLiteral("\r\n")
        + QStringLiteral("\r\nmodMDI_ZipOneFile\r\n")
        + QStringLiteral("原路径1: ") + wf + QStringLiteral("\r\n")
        + QStringLiteral("原路径2: ") + r.InfoFilePath() + QStringLiteral("\r\n")
        + QStringLiteral("目标路径: ") + source + QStringLiteral("\r\n")
        + QStringLiteral("\r\n替换路径: ") + source + QStringLiteral("\r\n");
    EXPECT_EQ(SaveLog, expected);
    EXPECT_EQ(logFile(r), path(QStringLiteral("ErrRecord/办公楼~主楼~土建工程.Log")));
    EXPECT_EQ(QString::fromUtf8(readFile(logFile(r))), expected + QStringLiteral("\r\n"));
}

TEST_F(BakProTest, AnUnchangedUnitWorkIsPackedAndLoggedWithoutABackupRow)
{
    frmEdit* w = openUnitWork();
    ASSERT_EQ(w->slotRecord().NeedSave, 0);
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(backupRows(w->slotRecord().FilePath()), 0);
    EXPECT_TRUE(SaveLog.contains(QStringLiteral("替换路径: ")));

    // A backup row only for the first save after a change.
    edit(w);
    ASSERT_TRUE(w->BakPro(true, false, true));
    // The save before this one cleared the changed flag, so this one packs the file again but adds
    // no row.
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(backupRows(w->slotRecord().FilePath()), 1);
}

TEST_F(BakProTest, KeepsAsManyBackupsAsSettingFifteenSays)
{
    settings[editor::kSettingBackupsKept] = 2;
    frmEdit* w = openUnitWork();
    for (int i = 0; i < 3; ++i) {
        // Three changed saves against a limit of two: the third has to push out the oldest row. A
        // new name each time makes the saves differ in content.
        edit(w, QStringLiteral("第%1次").arg(i));
        ASSERT_TRUE(w->BakPro(true, false, true));
    }
    EXPECT_EQ(backupRows(w->slotRecord().FilePath()), 2);
}

TEST_F(BakProTest, WithoutReplacingThePackStaysInTheBackupFolderAndTheFileIsUntouched)
{
    frmEdit* w = openUnitWork();
    const QByteArray before = readFile(w->slotRecord().FilePath());
    edit(w);
    // With the third argument false, the pack keeps a name joined from project, single works and
    // unit name, while the unit-work file must stay the same byte for byte.
    ASSERT_TRUE(w->BakPro(true, false, false));
    EXPECT_EQ(readFile(w->slotRecord().FilePath()), before);
    EXPECT_EQ(savedName(UnitWorkSaver::keptPackPath(w->slotRecord())), QStringLiteral("场地平整（改）"));
    EXPECT_EQ(QFileInfo(UnitWorkSaver::keptPackPath(w->slotRecord())).fileName(),
              QStringLiteral("办公楼~主楼~土建工程.ZQWJ"));
    EXPECT_FALSE(SaveLog.contains(QStringLiteral("替换路径")));
}

TEST_F(BakProTest, AUnitWorkFileInTheBackupFolderIsPackedInPlaceAndKept)
{
    const int slot = prepareUnitWork();
    PrjWindowInfo& r = PrjWindows[slot];
    // The file is moved first, while FilePath() still gives its old place; then the record is
    // pointed at the new folder. Both happen before the window opens.
    QFile::rename(r.FilePath(), storage::BakPath() + QLatin1Char('/') + r.UnitName + r.FileExt);
    r.FileFolder = storage::BakPath();
    frmEdit* w = openWindow(slot);
    edit(w);
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(savedName(r.FilePath()), QStringLiteral("场地平整（改）"));
    // Replacing was asked for, yet no replacement is logged, because the pack is already where the
    // file belongs.
    EXPECT_FALSE(SaveLog.contains(QStringLiteral("替换路径")));
}

TEST_F(BakProTest, ClosingSaveDeletesTheWorkingCopyOnlyOnceTheFileHoldsIt)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    edit(w);
    ASSERT_TRUE(w->BakPro(true, true, true));
    EXPECT_FALSE(QFileInfo::exists(r.WorkFolder));
    EXPECT_FALSE(QFileInfo::exists(r.InfoFilePath()));
    EXPECT_EQ(savedName(r.FilePath()), QStringLiteral("场地平整（改）"));
}

TEST_F(BakProTest, ASecondSaveWhileOneRunsIsRefusedAndChangesNothing)
{
    frmEdit* w = openUnitWork();
    edit(w);
    // The backup step fails with a box; while it is open the autosave or a close comes in.
    QDir().mkpath(storage::BackDataPath());
    // Starts as true so that the check below also fails if the box never opens and the inner call
    // never runs.
    bool second = true;
    QString logDuringSecond;
    QByteArray fileDuringSecond;
    CallbackResponder boxes([&](const ui::MessageRequest&) {
        fileDuringSecond = readFile(w->slotRecord().FilePath());
        const QString logBefore = SaveLog;
        second = w->BakPro(true, false, true);
        logDuringSecond = SaveLog;
        EXPECT_EQ(logDuringSecond, logBefore) << "the running save keeps its log";
        EXPECT_TRUE(w->isInSave());
        EXPECT_FALSE(w->Form_Unload()) << "no close while a save runs";
        return ui::Answer::Ok;
    });
    // A failed backup is reported but does not fail the save: the file is still replaced and the
    // result is true. The single box counted next shows that the refused inner save opened none of
    // its own.
    EXPECT_TRUE(w->BakPro(true, false, true));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(storage::kBackupErrorText));
    EXPECT_FALSE(second);
    EXPECT_TRUE(logDuringSecond.contains(QStringLiteral("modMDI_ZipOneFile")));
    EXPECT_FALSE(w->isInSave());
    EXPECT_EQ(savedName(w->slotRecord().FilePath()), QStringLiteral("场地平整（改）"));
}

TEST_F(BakProTest, WhileAFailedSaveShowsItsErrorNoOtherSaveOrCloseStarts)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    edit(w);
    // The unit-work file cannot be replaced: its folder is a file now.
    QDir(r.FileFolder).removeRecursively();
    writeFile(r.FileFolder, "not a folder");
    // Both flags start as true, so a callback that is never reached cannot look like a refusal.
    bool nested = true;
    bool closed = true;
    CallbackResponder boxes([&](const ui::MessageRequest& request) {
        if (request.caption == QLatin1String("ZipOneFile")) {
            // The autosave tick or a close arriving while the box is open.
            nested = w->BakPro(true, false, true);
            closed = w->Form_Unload();
        }
        return ui::Answer::Ok;
    });
    // Runs as a closing save, which would delete the working copy on success. After the failure
    // that folder is the remaining place with the user's changes, so it has to stay.
    EXPECT_FALSE(w->BakPro(true, true, true));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.m_requests.first().caption, QStringLiteral("ZipOneFile"));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(w->isInSave());
    EXPECT_TRUE(QFileInfo(r.WorkFolder).isDir());
}

// Each way a save can fail before the unit-work file is replaced: shown, reported as a failure,
// the file as it was, no backup row, the changed flag still set, the log written up to there.
struct FailureCase {
    // Becomes the last part of the test name, as in
    // Steps/BakProFailureTest.FailsWithoutTouchingTheUnitWorkFile/page, so it may hold only
    // letters and digits.
    const char* name;
    // Selects the branch of the test: page, pack, or anything else for the blocked folder, which
    // is why the third case can pass file.
    const char* blocked;   // what is made a folder to make the step fail
    const char* caption;   // the box that tells
};

class BakProFailureTest : public BakProTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BakProFailureTest, FailsWithoutTouchingTheUnitWorkFile)
{
    const FailureCase c = GetParam();
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    edit(w);
    const QByteArray before = readFile(r.FilePath());
    const QString blocked = QString::fromLatin1(c.blocked);
    if (blocked == QLatin1String("page")) {
        QFile::remove(r.WorkFolder + QStringLiteral("/FB"));
        // The inner folder x keeps FB from being empty, so it can neither be opened as a file nor
        // removed as an empty folder.
        QDir().mkpath(r.WorkFolder + QStringLiteral("/FB/x"));
    } else if (blocked == QLatin1String("pack")) {
        // The unit-work file's place holds a folder: the pack cannot take it.
        QFile::remove(r.FilePath());
        QDir().mkpath(r.FilePath() + QStringLiteral("/x"));
    } else {
        // The unit-work file cannot be replaced: its folder is a file now.
        QDir(r.FileFolder).removeRecursively();
        writeFile(r.FileFolder, "not a folder");
    }

    ui::RecordingResponder boxes;
    EXPECT_FALSE(w->BakPro(true, true, true));

    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().caption, QString::fromLatin1(c.caption));
    // The other two cases remove the unit-work file while setting up, so its bytes can be compared
    // in this case only.
    if (blocked == QLatin1String("page"))
        EXPECT_EQ(readFile(r.FilePath()), before);
    EXPECT_EQ(backupRows(r.FilePath()), 0);
    EXPECT_EQ(r.NeedSave, -1);
    EXPECT_TRUE(QFileInfo(r.WorkFolder).isDir()) << "the working copy stays after a failed save";
    EXPECT_TRUE(QFileInfo(r.InfoFilePath()).isFile());
    EXPECT_FALSE(QFileInfo(UnitWorkSaver::keptPackPath(r)).exists());
    // Looks for finished packs and for dot-named temporaries. QDir::Hidden is needed, as names
    // that start with a dot are not listed otherwise.
    EXPECT_EQ(QDir(storage::BakPath()).entryList({QStringLiteral("*.ZQWJ"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(w->isInSave());
    // The log reaches the disk after a failure too, beginning with the heading of the first step.
    EXPECT_TRUE(readFile(storage::saveLogFilePath(r.ProjectName(), r.SingleWorksName(), r.UnitName))
                    .startsWith("frmEdit_SaveDWInfo"));
}

INSTANTIATE_TEST_SUITE_P(Steps, BakProFailureTest,
                         ::testing::Values(FailureCase{"page", "page", "SaveAllFile"},
                                           FailureCase{"pack", "pack", "ZipOneFile"},
                                           FailureCase{"folder", "file", "ZipOneFile"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BakProTest, MarksTheSingleWorksAndProjectFoldersAndKeepsTheirContent)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    const QString single = r.FileFolder + QStringLiteral("/MVPJ.tag");
    const QString project = QFileInfo(r.FileFolder).absolutePath() + QStringLiteral("/MVPJ.tag");
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString& marker : {single, project}) {
        QFile f(marker);
        // Qt changes a file's time only through an open file. ReadWrite does not truncate, so the
        // project marker keeps its text for the last check.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(w->BakPro(true, false, true));
    // The markers were set back three days, so passing one day later than that is proof of an
    // update, with room for coarse file times.
    EXPECT_GT(QFileInfo(single).lastModified(), old.addDays(1));
    EXPECT_GT(QFileInfo(project).lastModified(), old.addDays(1));
    EXPECT_EQ(readFile(single), QByteArray()) << "an empty marker stays empty";
    EXPECT_EQ(readFile(project), QByteArray("project"));
}

TEST_F(BakProTest, AUnitWorkInTheProjectFolderMarksOnlyTheProjectAndLogsWithAnEmptySingleWorksName)
{
    UnitWorkSetup setup;
    // Without a single works the file lies directly in the project folder. The empty name still
    // keeps its place in the log name, hence the two tildes in a row.
    setup.singleWorks.clear();
    frmEdit* w = openUnitWork(setup);
    PrjWindowInfo& r = w->slotRecord();
    QFile::remove(r.FileFolder + QStringLiteral("/MVPJ.tag"));  // a missing marker is not made
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_FALSE(QFileInfo::exists(r.FileFolder + QStringLiteral("/MVPJ.tag")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("ErrRecord/办公楼~~土建工程.Log"))).isFile());
}

TEST_F(BakProTest, AnOutOfDateSummaryFlagsTheUnitWorkInTheProjectSummary)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    const QString project = UnitWorkSaver::projectFolder(r);
    {
        // The block closes this connection before the save opens the summary itself.
        db::Connection summary;
        summary.open(project + QStringLiteral("/XMHZ.hz"), QString(), db::Connection::OpenMode::CreateIfMissing);
        summary.executeScript(QStringLiteral("CREATE TABLE h_ProjectOrg (ID INTEGER, OppPath TEXT, IsChange INTEGER);"));
        // The keys as the summary output writes them: two backslashes, the single works, one
        // backslash, the file name.
        summary.execute(QStringLiteral("INSERT INTO h_ProjectOrg VALUES (1, '\\\\主楼\\土建工程.ZQWJ', 0)"));
        // A second unit work of the same single works serves as a control: its flag must stay 0,
        // which shows that the whole key is compared.
        summary.execute(QStringLiteral("INSERT INTO h_ProjectOrg VALUES (2, '\\\\主楼\\其他.ZQWJ', 0)"));
    }

    r.NeedCollect = -1;
    ASSERT_TRUE(w->BakPro(true, false, true));
    EXPECT_EQ(r.NeedCollect, -1) << "the summary output clears it once it collected the unit work";
    db::Connection summary;
    summary.open(project + QStringLiteral("/XMHZ.hz"));
    db::Recordset rs = summary.query(QStringLiteral("SELECT ID, IsChange FROM h_ProjectOrg ORDER BY ID"));
    EXPECT_NE(rs.integer(QStringLiteral("IsChange")), 0);
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("IsChange")), 0);
}

// Two programs (or two windows whose boxes let each other's autosave run) saving unit works of
// one name at once: each save packs into a file of its own beside its own unit-work file, so no
// save ever takes the other's pack; the backup store takes one writer at a time.
TEST_F(BakProTest, UnitWorksOfOneNameSavedAtOnceKeepTheirOwnContents)
{
    UnitWorkSetup one;
    one.singleWorks = QStringLiteral("一号楼");
    UnitWorkSetup two;
    two.singleWorks = QStringLiteral("二号楼");
    // Both slots are prepared before the fork, so each child inherits them and the parent still
    // knows the file paths afterwards.
    const int workSlots[] = {prepareUnitWork(one), prepareUnitWork(two)};
    const QString buildings[] = {one.singleWorks, two.singleWorks};
    constexpr int kSaves = 15;
    const QString mark = QStringLiteral("标记");

    pid_t children[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        // The parent goes straight on to start the next child, so that both run together. A failed
        // fork gives -1, which the loop over the children reports.
        if (children[k] != 0)
            continue;
        // The child: saves its unit work over and over, each time with new contents.
        ui::RecordingResponder boxes;
        PrjWindowInfo& r = PrjWindows[workSlots[k]];
        UnitWorkPages pages(r, mainConn);
        pages.msFileTag = QStringLiteral("tag;");
        UnitWorkSaver saver(pages);
        // Half a megabyte of one letter, a for the first child and b for the second, follows the
        // line with the building and the number of the save.
        const QByteArray bulk(512 * 1024, char('a' + k));
        int code = 0;
        for (int i = 1; i <= kSaves && code == 0; ++i) {
            writeFile(r.WorkFolder + u'/' + mark, (buildings[k] + QStringLiteral(" %1\n").arg(i)).toUtf8() + bulk);
            // Every save sets this back to 0, so it is set again to give each of the fifteen its
            // own backup row.
            r.NeedSave = -1;
            if (!saver.BakPro(false, false, true))
                code = 2;
        }
        // Any message box counts as a failure and turns the exit code into 3. The texts go to
        // stderr because the responder's memory ends with the child. Leaving by _exit keeps the
        // child from running the fixture's clean-up or further tests.
        if (!boxes.requests().isEmpty()) {
            std::fprintf(stderr, "%s\n", boxes.texts().join(u'|').toLocal8Bit().constData());
            code = 3;
        }
        ::_exit(code);
    }
    // Waits for both children before a file is read. A crash fails the check as well, because
    // WIFEXITED is false for a child ended by a signal.
    for (pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or told something: " << status;
    }

    const auto markOf = [&](const QString& container) -> QString {
        // Both unit-work files are named 土建工程.ZQWJ, so the hash of the full path is added to give
        // each its own folder.
        const QString target = path(QStringLiteral("看/") + QFileInfo(container).completeBaseName() + QString::number(qHash(container)));
        QDir(target).removeRecursively();
        if (!UnitWorkFile::unpack(container, target).ok())
            return QStringLiteral("<damaged>");
        const QString folder = QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        return QString::fromUtf8(readFile(target + u'/' + folder + u'/' + mark).split('\n').first());
    };
    BackupStore store;
    for (int k = 0; k < 2; ++k) {
        const QString file = PrjWindows[workSlots[k]].FilePath();
        // The file has to hold the last save, for example 一号楼 15.
        EXPECT_EQ(markOf(file), buildings[k] + QStringLiteral(" %1").arg(kSaves));
        // Each backup holds a save of its own unit work.
        const QList<BackupStore::Row> rows = store.list(file);
        // Fifteen rows were added for this file, of which five are kept.
        EXPECT_EQ(rows.size(), 5);
        for (const BackupStore::Row& row : rows) {
            const QString copy = path(QStringLiteral("备份出/%1.ZQWJ").arg(row.id));
            store.extract(row.id, copy);
            // The blank after the building is part of the match, so the name has to be complete.
            EXPECT_TRUE(markOf(copy).startsWith(buildings[k] + u' ')) << markOf(copy).toStdString();
        }
    }
    EXPECT_EQ(QDir(storage::BakPath()).entryList({QStringLiteral("*.ZQWJ")}, QDir::Files), QStringList());
}

// A save killed at any moment (the program killed, the machine's power gone) leaves the unit-work
// file whole, no copy of the unit work in the backup folder, and nothing beside the file that the
// start's sweep does not remove.
TEST_F(BakProTest, ASaveKilledAtAnyMomentLeavesTheFileWholeAndNothingBehind)
{
    const int slot = prepareUnitWork();
    PrjWindowInfo& r = PrjWindows[slot];
    QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
    quint32 x = 7;
    // A fixed seed gives the same bytes in each run. The 32-bit product wraps and the top byte is
    // kept: 7 leads to 3429651764, and shifting by 24 leaves 204. Such data hardly compresses, so
    // packing has two full megabytes to work through.
    for (char& c : noise)
        c = char((x = x * 1103515245u + 12345u) >> 24);
    writeFile(r.WorkFolder + QStringLiteral("/大页"), noise);
    // The delays let the kill fall at different points of a save. The rounds share one slot, so
    // each starts from what the one before left.
    for (const int afterMs : {120, 260, 410}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ui::RecordingResponder boxes;
            UnitWorkPages pages(r, mainConn);
            pages.msFileTag = QStringLiteral("tag;");
            UnitWorkSaver saver(pages);
            // The child saves without end until it is killed, so it never gets back into the test
            // code.
            for (;;) {
                r.NeedSave = -1;
                saver.BakPro(false, false, true);
            }
        }
        ASSERT_GT(child, 0);
        QThread::msleep(afterMs);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // SIGKILL cannot be caught, so the child had no chance to tidy up, and waitpid has
        // returned, so nothing writes here any longer.
        EXPECT_EQ(QDir(storage::BakPath()).entryList({QStringLiteral("*.ZQWJ"), QStringLiteral("*.zqwj")}, QDir::Files),
                  QStringList())
            << "killed after " << afterMs << " ms";
        const QString unpacked = path(QStringLiteral("看"));
        QDir(unpacked).removeRecursively();
        // Whichever save was the last to finish, the container must unpack; a half-written file in
        // its place would fail here.
        EXPECT_TRUE(UnitWorkFile::unpack(r.FilePath(), unpacked).ok()) << "killed after " << afterMs << " ms";
        EXPECT_EQ(readFile(unpacked + QStringLiteral("/土建工程/大页")).size(), noise.size());
        // What the killed save left beside the file goes with the start's sweep once abandoned.
        for (const QString& left : QDir(r.FileFolder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
            testfiles::age(r.FileFolder + u'/' + left);
        storage::removeAbandonedTemporariesAtStart({path(QStringLiteral("清单文件"))});
        // The complete listing, hidden names included, is compared, so a single leftover of a
        // killed save fails the round.
        EXPECT_EQ(QDir(r.FileFolder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("MVPJ.tag"), QStringLiteral("土建工程.ZQWJ")}))
            << "killed after " << afterMs << " ms";
    }
}

TEST(ProjectSummaryKey, IsTheFilePathBelowTheProjectWithBackslashes)
{
    struct Case {
        const char* file;
        const char* project;
        const char* key;
    };
    // The second case has no single works and keeps the two leading backslashes. The third has a
    // doubled slash and a project path ending in one, and must give the same key as the first.
    const Case cases[] = {
        {"/d/清单文件/办公楼/主楼/土建工程.ZQWJ", "/d/清单文件/办公楼", "\\\\主楼\\土建工程.ZQWJ"},
        {"/d/清单文件/办公楼/土建工程.ZQWJ", "/d/清单文件/办公楼", "\\\\土建工程.ZQWJ"},
        {"/d/清单文件/办公楼//主楼/土建工程.ZQWJ", "/d/清单文件/办公楼/", "\\\\主楼\\土建工程.ZQWJ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::ProjectSummaryKey(QString::fromUtf8(c.file), QString::fromUtf8(c.project)),
                  QString::fromUtf8(c.key))
            << c.file;
}

}  // namespace
