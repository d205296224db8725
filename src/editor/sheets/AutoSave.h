#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// The autosave rule of one editor window, without the timer: the window starts a timer of
// kTickMilliseconds when start() says so and calls TimeAutoBak_Timer at every tick. The clock,
// the changed test, the progress window, the save and the pause are handed in, so the rule runs
// and is tested without a screen or a real clock.
class AutoSave {
public:
    static constexpr int kTickMilliseconds = 15000;

    struct Hooks {
        std::function<QDateTime()> now;                  // the clock
        std::function<bool()> changed;                   // the slot's changed flag is -1
        std::function<bool(const QString&, int)> setTip; // progress window tip; false: cannot show
        // BakPro(True, False, True). False: the save failed and has told the user why; it may
        // also throw, and the rule then tells.
        std::function<bool()> save;
        std::function<void(int)> wait;                   // pause of so many milliseconds
    };

    enum class Tick {
        Off,        // not armed
        NotDue,     // not more minute boundaries than the setting since the last autosave
        Unchanged,  // due, but nothing changed since the last save
        TipFailed,  // the progress window could not be shown: nothing saved
        Saved,
        Failed,     // the save failed; shown, and retried at the next tick
    };

    explicit AutoSave(Hooks hooks);

    // Arms the rule at window load when the setting (autosave minutes) is above 0: the clock
    // starts now. False: no autosave for this window, and no timer.
    bool start(int settingMinutes);
    bool isArmed() const { return m_minutes > 0; }

    Tick TimeAutoBak_Timer();

    QDateTime mdLastSave() const { return m_lastSave; }

    // The number of minute boundaries crossed between two times (seconds play no part).
    static qint64 MinuteBoundaries(const QDateTime& from, const QDateTime& to);

private:
    Hooks m_hooks;
    int m_minutes = 0;
    QDateTime m_lastSave;
};
