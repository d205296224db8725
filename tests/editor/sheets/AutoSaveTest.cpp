/*
 * Drives the autosave rule with a clock moved by hand and callbacks that only record, so no real
 * timer, file or window takes part. A test calls start, moves the clock, calls TimeAutoBak_Timer
 * for that moment and compares the returned Tick with what the callbacks noted. mdLastSave is the
 * time the count runs from: a save moves it on, while an unchanged unit work or a failed attempt
 * leaves it, which keeps the save due at the next tick.
 */
#include "editor/sheets/AutoSave.h"

#include "foundation/AppError.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

namespace {

// A fake clock and recorders for everything the rule touches.
struct Harness {
    QDateTime clock = QDateTime(QDate(2024, 3, 1), QTime(10, 0, 30));
    bool changed = true;
    bool tipShows = true;
    bool saveFails = false;
    bool saveReportsFailure = false;  // the save told the user itself and says it failed
    int saves = 0;
    QStringList tips;
    QList<int> waits;

    AutoSave make()
    {
        // The callbacks capture this harness by address, so it has to outlive the rule and stay
        // where it is.
        return AutoSave({[this] { return clock; },
                         [this] { return changed; },
                         [this](const QString& tip, int picture) {
                             tips << QStringLiteral("%1/%2").arg(tip).arg(picture);
                             return tipShows;
                         },
                         [this] {
                             // A save fails in two ways: by an exception, which the rule has to
                             // show, or by a plain false, after which the rule stays silent. saves
                             // counts only the calls that got past both.
                             if (saveFails)
                                 throw AppError(61, QStringLiteral("BakPro"), QStringLiteral("磁盘已满"));
                             if (saveReportsFailure)
                                 return false;
                             ++saves;
                             return true;
                         },
                         [this](int ms) { waits << ms; }});
    }
    void tick() { clock = clock.addMSecs(AutoSave::kTickMilliseconds); }
};

TEST(AutoSaveTest, CountsMinuteBoundariesNotElapsedMinutes)
{
    const QDate d(2024, 3, 1);
    // One second counts as 1 because the minute changes, while the 59 seconds of the next case
    // count as 0. Across midnight, 23:59 to 00:10 gives 11.
    EXPECT_EQ(AutoSave::MinuteBoundaries(QDateTime(d, QTime(10, 0, 59)), QDateTime(d, QTime(10, 1, 0))), 1);
    EXPECT_EQ(AutoSave::MinuteBoundaries(QDateTime(d, QTime(10, 0, 0)), QDateTime(d, QTime(10, 0, 59))), 0);
    EXPECT_EQ(AutoSave::MinuteBoundaries(QDateTime(d, QTime(23, 59, 30)), QDateTime(d.addDays(1), QTime(0, 10, 0))), 11);
}

TEST(AutoSaveTest, WithTenMinutesTheFirstSaveComesOnceElevenBoundariesHavePassed)
{
    Harness h;
    AutoSave rule = h.make();
    ASSERT_TRUE(rule.start(10));
    QDateTime savedAt;
    // The limit of 60 ticks ends the loop if the rule never saves; savedAt then stays invalid and
    // the check below fails.
    for (int i = 0; i < 60 && !savedAt.isValid(); ++i) {
        h.tick();
        if (rule.TimeAutoBak_Timer() == AutoSave::Tick::Saved)
            savedAt = h.clock;
    }
    // From 10:00:30 the tenth boundary is 10:10:00, which is not yet enough for ten minutes; the
    // eleventh is 10:11:00.
    EXPECT_EQ(savedAt, QDateTime(QDate(2024, 3, 1), QTime(10, 11, 0)));
    EXPECT_EQ(h.saves, 1);
    // An empty tip with picture 0 takes the progress window down again.
    EXPECT_EQ(h.tips, (QStringList{QStringLiteral("自动保存中/2"), QStringLiteral("自动保存完毕/2"), QStringLiteral("/0")}));
    EXPECT_EQ(h.waits, QList<int>{500});
    EXPECT_EQ(rule.mdLastSave(), savedAt);

    // The clock restarts from that save.
    h.tick();
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::NotDue);
}

TEST(AutoSaveTest, AnUnchangedUnitWorkIsNotSavedAndTheTestRepeats)
{
    Harness h;
    h.changed = false;
    AutoSave rule = h.make();
    rule.start(1);
    const QDateTime loaded = rule.mdLastSave();
    // 10:00:30 plus 150 seconds is 10:03:00, three boundaries against a setting of 1, so only the
    // missing change holds the save back.
    h.clock = h.clock.addSecs(150);
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Unchanged);
    EXPECT_EQ(rule.mdLastSave(), loaded);
    h.changed = true;
    h.tick();
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Saved);
    EXPECT_EQ(h.saves, 1);
}

TEST(AutoSaveTest, NoMinutesSetMeansNoAutosave)
{
    for (int minutes : {0, -5}) {
        Harness h;
        AutoSave rule = h.make();
        EXPECT_FALSE(rule.start(minutes));
        h.clock = h.clock.addDays(1);
        EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Off);
        EXPECT_EQ(h.saves, 0);
    }
}

TEST(AutoSaveTest, AFailedSaveIsShownAndTriedAgainAtTheNextTick)
{
    ui::RecordingResponder boxes;
    Harness h;
    AutoSave rule = h.make();
    rule.start(1);
    const QDateTime loaded = rule.mdLastSave();
    h.clock = h.clock.addSecs(120);
    h.saveFails = true;
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Failed);
    ASSERT_EQ(boxes.requests().size(), 1);
    // The box holds the error number, two spaces and the message, then the name of the operation
    // on a second line.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("61  磁盘已满\r\n自动保存"));
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::None);
    EXPECT_EQ(rule.mdLastSave(), loaded);
    EXPECT_EQ(h.tips.last(), QStringLiteral("/0"));  // the progress window does not stay up

    h.saveFails = false;
    h.tick();
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Saved);
}

TEST(AutoSaveTest, ASaveThatFailedOnItsOwnIsNotCalledDoneAndIsTriedAgain)
{
    ui::RecordingResponder boxes;
    Harness h;
    AutoSave rule = h.make();
    rule.start(1);
    const QDateTime loaded = rule.mdLastSave();
    h.clock = h.clock.addSecs(120);
    h.saveReportsFailure = true;
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Failed);
    EXPECT_TRUE(boxes.requests().isEmpty()) << "the save has shown its own message";
    // The "finished" tip must be absent here, but the window still has to be taken down.
    EXPECT_EQ(h.tips, (QStringList{QStringLiteral("自动保存中/2"), QStringLiteral("/0")}));
    EXPECT_EQ(rule.mdLastSave(), loaded);

    h.saveReportsFailure = false;
    h.tick();
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::Saved);
}

TEST(AutoSaveTest, AProgressWindowThatCannotShowStopsTheTick)
{
    Harness h;
    h.tipShows = false;
    AutoSave rule = h.make();
    rule.start(1);
    const QDateTime loaded = rule.mdLastSave();
    h.clock = h.clock.addSecs(120);
    // The tip comes before the save, so a tip that returns false ends the tick with nothing saved
    // and the time unchanged.
    EXPECT_EQ(rule.TimeAutoBak_Timer(), AutoSave::Tick::TipFailed);
    EXPECT_EQ(h.saves, 0);
    EXPECT_EQ(rule.mdLastSave(), loaded);
}

}  // namespace
