/*
 * Drives the backup window frmBackup through its buttons against a BackupStore holding three
 * backups of two unit works. Each test checks the list, the store and the restored files on disk.
 * Message boxes and file dialogs are answered from queues, which have to be filled before the
 * click that uses them. The last test also opens real editors through the global CurPrjInfo and
 * PrjWindows, because a file being edited must not be replaced.
 */
#include "StorageTestSupport.h"

#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/BackupStore.h"
#include "storage/UnitWorkFile.h"
#include "storage/frmBackup.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidget>

using namespace storetest;

namespace {

class frmBackupTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        makeBackDataTemplate(storage::BackDataTemplatePath());
        a = at(QStringLiteral("清单文件/项目/甲.ZQWJ"));
        b = at(QStringLiteral("清单文件/项目/乙.ZQWJ"));
        // The store is shared with the window, so a test can look into it after the window has
        // changed it.
        store = std::make_shared<BackupStore>();
        // Each file is packed and then added at once, because a is packed again later. The order
        // of the add calls makes the list, newest first: a2, b1, a1.
        pack(a, "a1");
        store->add(a, a, QStringLiteral("甲"), QStringLiteral("项目"), QString(), 5);
        // Keeps the bytes of the a1 version before a is overwritten with a2; the restore tests
        // compare with them.
        aFirst = readFile(a);
        pack(b, "b1");
        store->add(b, b, QStringLiteral("乙"), QStringLiteral("项目"), QStringLiteral("单项"), 5);
        pack(a, "a2");
        store->add(a, a, QStringLiteral("甲"), QStringLiteral("项目"), QString(), 5);
    }
    void pack(const QString& path, const QByteArray& content)
    {
        const QStringList src = makeUnitWork(at(QStringLiteral("src")), QFileInfo(path).completeBaseName());
        // Different content in FB is what makes the two versions of a file distinguishable.
        writeFile(src[0] + QStringLiteral("/FB"), content);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(UnitWorkFile::pack(src, path, QStringLiteral("t;")).ok());
    }
    static QStringList column(const frmBackup& w, int col)
    {
        QStringList out;
        for (int i = 0; i < w.list()->topLevelItemCount(); ++i)
            out << w.list()->topLevelItem(i)->text(col);
        return out;
    }
    // Rows are positions in the list as filtered at the moment. Unfiltered, the a1 backup is row
    // 2; filtered to a, it is row 1.
    static void select(const frmBackup& w, QList<int> rows)
    {
        w.list()->clearSelection();
        for (int r : rows)
            w.list()->topLevelItem(r)->setSelected(true);
    }

    QString a, b;
    QByteArray aFirst;
    std::shared_ptr<BackupStore> store;
};

TEST_F(frmBackupTest, ListsNewestFirstAndFiltersBySource)
{
    frmBackup w(nullptr, store);
    EXPECT_EQ(column(w, frmBackup::ColUnit), (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("甲")}));
    EXPECT_EQ(column(w, frmBackup::ColSingleWorks), (QStringList{QString(), QStringLiteral("单项"), QString()}));
    EXPECT_EQ(w.sourceBox()->count(), 3);  // all, and the two sources

    // Each source entry carries its file path as item data, so it is looked up by path and not by
    // its shown text.
    w.sourceBox()->setCurrentIndex(w.sourceBox()->findData(b));
    EXPECT_EQ(column(w, frmBackup::ColUnit), QStringList{QStringLiteral("乙")});
    EXPECT_EQ(column(w, frmBackup::ColSource), QStringList{QDir::toNativeSeparators(b)});
}

TEST_F(frmBackupTest, RestoresTheSelectedBackupToItsSource)
{
    ui::RecordingResponder boxes;
    // Yes answers the question whether to restore, Ok the closing note.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    frmBackup w(nullptr, store);
    w.sourceBox()->setCurrentIndex(w.sourceBox()->findData(a));
    select(w, {1});  // the older backup of 甲
    w.restoreButton()->click();
    EXPECT_EQ(readFile(a), aFirst);
    ASSERT_EQ(boxes.requests().size(), 2);
    EXPECT_EQ(boxes.requests()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(w.restoredFiles(), QStringList{a});
    // The replaced file is now a backup too, and the filter stayed.
    EXPECT_EQ(w.list()->topLevelItemCount(), 3);
    // The two backups of a became three. The list also shows three, where without the filter it
    // would show four with the one of b.
    EXPECT_EQ(store->count(a), 3);
}

TEST_F(frmBackupTest, AnsweringNoRestoresNothing)
{
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::No});
    const QByteArray before = readFile(a);
    frmBackup w(nullptr, store);
    // Row 2 is the a1 backup, while the file on disk holds a2, so an unwanted restore would change
    // the file.
    select(w, {2});
    w.restoreButton()->click();
    EXPECT_EQ(readFile(a), before);
    EXPECT_TRUE(w.restoredFiles().isEmpty());
}

TEST_F(frmBackupTest, RestoresToAChosenPath)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder dialogs;
    const QString chosen = at(QStringLiteral("另存/甲副本.ZQWJ"));
    // The folder exists but the chosen file does not, so no question about replacing comes up and
    // the closing note is the only box.
    QDir().mkpath(at(QStringLiteral("另存")));
    dialogs.queueAnswer(chosen);
    frmBackup w(nullptr, store);
    select(w, {2});
    w.restoreToButton()->click();
    EXPECT_EQ(readFile(chosen), aFirst);
    EXPECT_EQ(dialogs.lastRequest().kind, ui::FileDialogKind::Save);
    EXPECT_EQ(boxes.requests().size(), 1);  // the closing note

    // Cancelling the dialog restores nothing.
    dialogs.queueAnswer(QString());
    // The empty path queued above stands for a cancelled dialog. Row 0 holds a2, so restoring it
    // to the chosen file would be noticed.
    select(w, {0});
    w.restoreToButton()->click();
    EXPECT_EQ(readFile(chosen), aFirst);
}

TEST_F(frmBackupTest, DeletesTheSelectedRowsAndCompacts)
{
    ui::RecordingResponder boxes;
    boxes.queueAnswers({ui::Answer::Yes});
    frmBackup w(nullptr, store);
    // These are a2 and b1, which leaves only the a1 backup.
    select(w, {0, 1});
    EXPECT_TRUE(w.deleteButton()->isEnabled());
    EXPECT_FALSE(w.restoreButton()->isEnabled());  // one row at a time
    w.deleteButton()->click();
    EXPECT_EQ(column(w, frmBackup::ColUnit), QStringList{QStringLiteral("甲")});
    EXPECT_EQ(store->list().size(), 1);
    // With its only backup gone, b is no longer offered as a source: the entry for all and the one
    // for a remain.
    EXPECT_EQ(w.sourceBox()->count(), 2);
    w.compactButton()->click();
    // Compacting must not lose the backup that is left.
    EXPECT_EQ(store->list().size(), 1);
}

TEST_F(frmBackupTest, AUnitWorkOpenInAnEditorIsNotRestoredOver)
{
    QMdiArea host;
    host.show();
    modMDI::setEditorHost(&host);
    auto openEditor = [](const QString& file) {
        // OpenEditWindow takes no arguments and reads the global CurPrjInfo, so that is cleared
        // first and then filled for each file.
        modMDI::ClearCurPrjInfo();
        CurPrjInfo.FileFolder = QFileInfo(file).absolutePath() + QLatin1Char('/');
        CurPrjInfo.UnitName = QFileInfo(file).completeBaseName();
        CurPrjInfo.FileExt = QStringLiteral(".ZQWJ");
        CurPrjInfo.InfoExt = QStringLiteral(".MVQ");
        modMDI::OpenEditWindow();
    };
    openEditor(a);  // slot 1
    openEditor(b);  // slot 2: active when the window closes
    PrjWindows[1].SaveOnClose = -1;
    // Read while the editors are open, to be compared after both refused restores.
    const QByteArray open = readFile(a);

    ui::RecordingResponder boxes;
    // The answers are used in order: Ok for the first refusal, Yes to replacing the chosen file,
    // Ok for the second refusal.
    boxes.queueAnswers({ui::Answer::Ok, ui::Answer::Yes, ui::Answer::Ok});  // the second asks to replace first
    ui::RecordingFileDialogResponder dialogs;
    dialogs.queueAnswer(a);
    {
        frmBackup w(nullptr, store);
        w.sourceBox()->setCurrentIndex(w.sourceBox()->findData(a));
        select(w, {1});
        w.restoreButton()->click();   // to its source
        w.restoreToButton()->click();  // to a path chosen: the same file
        w.reject();
    }
    const QString said = QStringLiteral("工程“%1”正在编辑，请先关闭它再从备份中还原。").arg(QDir::toNativeSeparators(a));
    // Both ways of restoring must end in the same refusal, including the one where replacing had
    // already been confirmed.
    EXPECT_EQ(boxes.texts().count(said), 2);
    EXPECT_EQ(boxes.texts().last(), said);
    EXPECT_EQ(boxes.requests().first().icon, ui::Icon::Warning);
    EXPECT_EQ(readFile(a), open);
    EXPECT_EQ(store->list().size(), 3) << "the replaced file was not kept as a backup either";
    EXPECT_TRUE(PrjWindows[1].inUse());
    // The refusals must leave the open editor's own flag as it was set above.
    EXPECT_EQ(PrjWindows[1].SaveOnClose, -1);
    EXPECT_EQ(PrjWindows[2].SaveOnClose, -1);  // the active editor saves on closing

    // Once closed, it is restored.
    PrjWindows[1].SaveOnClose = 0;
    // The host wraps each editor in a sub-window, so it is the editor's parent that gets closed.
    EditWindows.find(1)->parentWidget()->close();
    ASSERT_FALSE(PrjWindows[1].inUse());
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    frmBackup w(nullptr, store);
    w.sourceBox()->setCurrentIndex(w.sourceBox()->findData(a));
    // Still row 1, because the refused restores added no backup to the list.
    select(w, {1});
    w.restoreButton()->click();
    EXPECT_EQ(readFile(a), aFirst);
    // The host is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    modMDI::setEditorHost(nullptr);
}

}  // namespace
