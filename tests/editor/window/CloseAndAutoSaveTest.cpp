/*
 * Checks how an editor window ends and how it saves itself in between, by comparing the unit-work
 * file's bytes before and after. The closing tests run Form_Unload() or close() and look at the
 * question asked, the slot and the working copy. The autosave tests move a clock held by the
 * fixture and call the tick by hand, so no real minutes pass. Both halves turn on the slot
 * record's NeedSave, where -1 means changed and 0 means saved. A slot is released on closing, so
 * paths and slot numbers are read beforehand.
 */
#include "WindowTestSupport.h"
#include "storage/UnitWorkLabel.h"

#include "editor/sheets/AutoSave.h"
#include "editor/sheets/BakPro.h"
#include "editor/sheets/EditorGlobals.h"
#include "platform/ui/RecordingResponder.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace wintest;

namespace {

class CloseTest : public WindowFixture {
protected:
    // Changing the cell does not by itself make closing ask, so the flag is raised by hand. A test
    // further down changes a cell without the flag and closes without a question.
    void edit(frmEdit* w)
    {
        w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("改过的名称"));
        w->slotRecord().NeedSave = -1;
    }
};

// The answer to "是否保存所做的修改！" and what closing then does.
struct CloseCase {
    const char* name;
    ui::Answer answer;
    // The value Form_Unload() must return. When it is false, the slot has to stay in use.
    bool closes;
    // Whether the unit-work file's bytes differ after closing.
    bool saved;
};

// How the unit work came into its window: made new (no save-on-close flag) or opened from its
// file (the flag set).
struct CloseQuestionCase {
    CloseCase close;
    bool openedFromFile;
};

class CloseQuestionTest : public CloseTest, public ::testing::WithParamInterface<CloseQuestionCase> {};

TEST_P(CloseQuestionTest, AChangedUnitWorkAsksBeforeClosing)
{
    const CloseCase c = GetParam().close;
    frmEdit* w = openUnitWork();
    const int slot = w->miFormIndex();
    if (GetParam().openedFromFile)
        w->slotRecord().SaveOnClose = -1;
    // A copy rather than a reference: the slot is given up when the window closes, and the path
    // and work folder are still needed afterwards.
    const PrjWindowInfo record = w->slotRecord();
    edit(w);
    // Read after the edit, which lives in the grid and has not reached the file. A difference
    // later therefore means that closing saved.
    const QByteArray before = readFile(record.FilePath());

    ui::RecordingResponder boxes;
    boxes.queueAnswers({c.answer});
    EXPECT_EQ(w->Form_Unload(), c.closes);

    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().first().text, frmEdit::SaveQuestion(storage::UnitWorkLabel(record)));
    EXPECT_EQ(boxes.requests().first().buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(readFile(record.FilePath()) != before, c.saved);
    EXPECT_EQ(PrjWindows[slot].inUse(), !c.closes);
    EXPECT_EQ(QFileInfo(record.WorkFolder).isDir(), !c.saved) << "a closing save takes the working copy along";
    EXPECT_FALSE(editor::isEditorClosing());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestionTest,
    ::testing::Values(CloseQuestionCase{{"Yes", ui::Answer::Yes, true, true}, false},
                      CloseQuestionCase{{"No", ui::Answer::No, true, false}, false},
                      CloseQuestionCase{{"Cancel", ui::Answer::Cancel, false, false}, false},
                      CloseQuestionCase{{"Yes", ui::Answer::Yes, true, true}, true},
                      CloseQuestionCase{{"No", ui::Answer::No, true, false}, true},
                      CloseQuestionCase{{"Cancel", ui::Answer::Cancel, false, false}, true}),
    [](const auto& info) {
        // Test names must be unique within the suite. Each answer appears twice, so the suffix
        // tells for example Yes_New from Yes_OpenedFromFile.
        return std::string(info.param.close.name) + (info.param.openedFromFile ? "_OpenedFromFile" : "_New");
    });

TEST_F(CloseTest, AnUnchangedUnitWorkClosesWithoutAQuestionOrASave)
{
    frmEdit* w = openUnitWork();
    const int slot = w->miFormIndex();
    const QByteArray before = readFile(w->slotRecord().FilePath());
    const QString file = w->slotRecord().FilePath();
    EXPECT_TRUE(w->Form_Unload());
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(PrjWindows[slot].inUse());
    EXPECT_EQ(EditWindows.find(slot), nullptr);
}

// Closing a changed unit work opened from its file, with the real box: the question waits in its
// own event loop until "否" is clicked, and the edits are dropped.
TEST_F(CloseTest, ClosingAChangedOpenedUnitWorkWaitsForTheAnswerOfTheRealBox)
{
    frmEdit* w = openUnitWork();
    const int slot = w->miFormIndex();
    const QString file = w->slotRecord().FilePath();
    const QByteArray before = readFile(file);
    w->slotRecord().SaveOnClose = -1;
    edit(w);
    const QString question = frmEdit::SaveQuestion(storage::UnitWorkLabel(w->slotRecord()));

    QString asked;
    bool timerRan = false;
    // Looks for the modal box every 10 ms and tries again while there is none. Starting from 500
    // this gives 501 looks, about five seconds, before it gives up. The inner lambda copies
    // triesLeft because the call that made it has returned by the time the timer fires; the rest
    // is captured by reference and must stay alive that long.
    std::function<void(int)> clickNo = [&](int triesLeft) {
        QTimer::singleShot(10, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    clickNo(triesLeft - 1);
                return;
            }
            timerRan = true;
            asked = box->text();
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::NoRole)
                    b->click();
        });
    };
    // Has to be scheduled before close(), which does not return until the box is answered.
    clickNo(500);
    // With no responder set, the question comes up as a real QMessageBox. The previous responder
    // is kept and put back right after closing.
    ui::MessageResponder* guard = ui::setMessageResponder(nullptr);
    const bool closed = w->close();
    ui::setMessageResponder(guard);

    EXPECT_TRUE(timerRan);
    EXPECT_EQ(asked, question);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(PrjWindows[slot].inUse());
    EXPECT_EQ(readFile(file), before) << "the edits were dropped";
}

// Opened from its file and nothing of the user's changed since (what the program derived on a
// page meanwhile is none of it): closing asks nothing and leaves the file as it is, twice over.
TEST_F(CloseTest, AnUnchangedUnitWorkOpenedFromItsFileClosesWithoutWritingIt)
{
    frmEdit* w = openUnitWork();
    const int slot = w->miFormIndex();
    const QString file = w->slotRecord().FilePath();
    const QByteArray before = readFile(file);
    w->slotRecord().SaveOnClose = -1;
    // The cell changes but NeedSave stays as it was, which is how a value derived by the program
    // differs from a user's edit.
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("派生的名称"));
    ui::RecordingResponder boxes;
    EXPECT_TRUE(w->Form_Unload());
    EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(PrjWindows[slot].inUse());
}

TEST_F(CloseTest, AFailedSaveKeepsTheWindowAndItsWorkingCopy)
{
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    edit(w);
    // The unit-work file's place holds a folder: the pack cannot take it.
    QFile::remove(r.FilePath());
    // Creating a subfolder turns the unit-work path itself into a folder that is not empty, so no
    // file can be written there.
    QDir().mkpath(r.FilePath() + QStringLiteral("/x"));
    ui::RecordingResponder boxes;
    // The second answer is for the box that reports the failure. Without it, only the save
    // question would have an answer queued.
    boxes.queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    EXPECT_FALSE(w->Form_Unload());
    EXPECT_TRUE(r.inUse());
    EXPECT_TRUE(QFileInfo(r.WorkFolder).isDir());
    EXPECT_EQ(boxes.requests().size(), 2);  // the question, then the packing step's failure
}

TEST_F(CloseTest, OneEditorClosesAtATime)
{
    frmEdit* first = openUnitWork();
    UnitWorkSetup other;
    other.name = QStringLiteral("安装工程");
    frmEdit* second = openUnitWork(other);
    edit(first);
    // Starts as true so that the false expected below can only come from the call made inside the
    // question.
    bool secondClosed = true;
    // The first window is still waiting for its answer while this runs, so the second is asked to
    // close in the middle of the first one's closing. It must refuse, and it closes normally once
    // the first is done.
    CallbackResponder boxes([&](const ui::MessageRequest&) {
        EXPECT_TRUE(editor::isEditorClosing());
        secondClosed = second->Form_Unload();
        return ui::Answer::No;
    });
    EXPECT_TRUE(first->Form_Unload());
    EXPECT_FALSE(secondClosed);
    EXPECT_TRUE(second->Form_Unload());
}

TEST_F(CloseTest, ClosingTheWindowRunsTheSameStepsAndFreesTheSlot)
{
    frmEdit* w = openUnitWork();
    const int slot = w->miFormIndex();
    ui::CommandBars* bars = makeMainBars();
    w->setTab(frmEdit::SubItemTab);
    ASSERT_TRUE(bars->isEnabled(QStringLiteral("miEAdd")));
    QPointer<frmEdit> alive(w);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(PrjWindows[slot].inUse());
    EXPECT_FALSE(bars->isEnabled(QStringLiteral("miEAdd")));
    EXPECT_FALSE(bars->isBandVisible(QStringLiteral("barLeft")));
    EXPECT_FALSE(bars->isBandVisible(QStringLiteral("barBottom")));
}

// ---- autosave ----

class WindowAutoSaveTest : public WindowFixture {};

TEST_F(WindowAutoSaveTest, SavesAtTheFirstTickPastTheSettingOnlyWhenChanged)
{
    // Set before the window opens, because the timer is already expected to be running right after
    // that.
    settings[editor::kSettingAutosaveMinutes] = 10;
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    ASSERT_TRUE(w->autoSaveTimer()->isActive());
    EXPECT_EQ(w->autoSaveTimer()->interval(), 15000);
    const QString file = r.FilePath();
    const QByteArray before = readFile(file);

    // Unchanged: the minutes pass, nothing is saved, and the test repeats at every tick.
    for (int i = 0; i < 60; ++i) {
        // Sixty ticks at the 15-second interval come to fifteen minutes, well past the setting of
        // ten. Only the missing change holds the save back.
        clock = clock.addMSecs(AutoSave::kTickMilliseconds);
        w->TimeAutoBak_Timer();
    }
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(backupRows(file), 0);

    // Changed: saved at once, since more than ten minute boundaries lie behind the load.
    w->vsfEdit(EditorGrid::SubItems)->setText(1, SheetColumns::Name, QStringLiteral("自动保存"));
    r.NeedSave = -1;
    clock = clock.addMSecs(AutoSave::kTickMilliseconds);
    w->TimeAutoBak_Timer();
    EXPECT_NE(readFile(file), before);
    EXPECT_EQ(backupRows(file), 1);
    EXPECT_EQ(r.NeedSave, 0);
    EXPECT_EQ(w->autoSave()->mdLastSave(), clock);

    // The clock restarts from that save: a change right after waits for eleven boundaries.
    const QDateTime saved = clock;
    r.NeedSave = -1;
    QDateTime next;
    // Bounded so that a save that never comes ends the loop. Eighty ticks are about twenty
    // minutes, and the save is due after roughly eleven.
    for (int i = 0; i < 80 && !next.isValid(); ++i) {
        clock = clock.addMSecs(AutoSave::kTickMilliseconds);
        w->TimeAutoBak_Timer();
        // The flag falling back to 0 is the sign that this tick saved, so the clock at that moment
        // is kept.
        if (r.NeedSave == 0)
            next = clock;
    }
    ASSERT_TRUE(next.isValid());
    // The boundaries passed must exceed the setting, not just reach it: with 10 set, the tenth
    // does not save and the eleventh does.
    EXPECT_EQ(AutoSave::MinuteBoundaries(saved, next), 11);
    EXPECT_EQ(backupRows(file), 2);
}

TEST_F(WindowAutoSaveTest, AFailedSaveIsNotReportedAsDoneAndIsTriedAgainAtTheNextTick)
{
    settings[editor::kSettingAutosaveMinutes] = 1;
    frmEdit* w = openUnitWork();
    PrjWindowInfo& r = w->slotRecord();
    r.NeedSave = -1;
    // Until the first save this holds the time of loading, and a failed save must not move it.
    const QDateTime loaded = w->autoSave()->mdLastSave();
    QFile::remove(r.FilePath());
    QDir().mkpath(r.FilePath() + QStringLiteral("/x"));  // the pack cannot take the file's place
    // Two minutes cross two minute boundaries, which is more than the setting of 1, so a save is
    // due.
    clock = clock.addSecs(120);
    ui::RecordingResponder boxes;
    // Called on the autosave object instead of the window, because its return value tells a failed
    // tick from a saved one.
    EXPECT_EQ(w->autoSave()->TimeAutoBak_Timer(), AutoSave::Tick::Failed);
    ASSERT_EQ(boxes.requests().size(), 1) << "the packing step tells why, once";
    EXPECT_EQ(boxes.requests().first().caption, QStringLiteral("ZipOneFile"));
    EXPECT_EQ(w->autoSave()->mdLastSave(), loaded);
    EXPECT_EQ(r.NeedSave, -1);

    QDir(r.FilePath()).removeRecursively();
    // One tick is enough for the retry. The failure left both the last-save time and the flag
    // alone, so the save is still overdue.
    clock = clock.addMSecs(AutoSave::kTickMilliseconds);
    EXPECT_EQ(w->autoSave()->TimeAutoBak_Timer(), AutoSave::Tick::Saved);
    EXPECT_EQ(r.NeedSave, 0);
}

TEST_F(WindowAutoSaveTest, SettingZeroNeverStartsTheTimer)
{
    settings[editor::kSettingAutosaveMinutes] = 0;
    frmEdit* w = openUnitWork();
    EXPECT_FALSE(w->autoSaveTimer()->isActive());
    w->slotRecord().NeedSave = -1;
    clock = clock.addSecs(3600);
    const QByteArray before = readFile(w->slotRecord().FilePath());
    // Calls the tick directly although the timer is not running. Even with a change pending and an
    // hour gone by, a setting of 0 must not save.
    w->TimeAutoBak_Timer();
    EXPECT_EQ(readFile(w->slotRecord().FilePath()), before);
}

TEST_F(WindowAutoSaveTest, ATimerTickSavesThroughTheWindow)
{
    settings[editor::kSettingAutosaveMinutes] = 1;
    frmEdit* w = openUnitWork();
    w->slotRecord().NeedSave = -1;
    clock = clock.addSecs(120);
    const QByteArray before = readFile(w->slotRecord().FilePath());
    // Fires the timer's own signal through the meta-object system, so the connection from timer to
    // save is tested too, without waiting for the real interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(w->autoSaveTimer(), "timeout"));
    EXPECT_NE(readFile(w->slotRecord().FilePath()), before);
}

}  // namespace
