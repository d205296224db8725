/*
 * Makes at most one autosave attempt per tick, reaching the clock, tip and save through the hooks.
 * m_lastSave moves only on arming and after a successful save, so a skipped or failed save comes
 * due again.
 */
#include "editor/sheets/AutoSave.h"

#include "foundation/AppError.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kTipPicture = 2;
constexpr int kDoneTipMilliseconds = 500;

}  // namespace

AutoSave::AutoSave(Hooks hooks) : m_hooks(std::move(hooks)) {}

bool AutoSave::start(int settingMinutes)
{
    m_minutes = settingMinutes > 0 ? settingMinutes : 0;
    if (m_minutes > 0)
        m_lastSave = m_hooks.now();
    return isArmed();
}

qint64 AutoSave::MinuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    // Seconds are cut first: 10:00:59 to 10:01:00 counts as one boundary.
    const auto toMinute = [](QDateTime t) {
        t.setTime(QTime(t.time().hour(), t.time().minute()));
        return t;
    };
    return toMinute(from).secsTo(toMinute(to)) / 60;
}

AutoSave::Tick AutoSave::TimeAutoBak_Timer()
{
    if (!isArmed())
        return Tick::Off;
    try {
        const QDateTime now = m_hooks.now();
        // With a setting of 5 and a last save at 10:00:40, 10:05:59 gives 5 and is not due;
        // 10:06:00 gives 6 and is.
        if (MinuteBoundaries(m_lastSave, now) <= m_minutes)
            return Tick::NotDue;
        // With nothing to save the clock stays, so the test repeats at every tick.
        if (!m_hooks.changed())
            return Tick::Unchanged;
        if (!m_hooks.setTip(QStringLiteral("自动保存中"), kTipPicture))
            return Tick::TipFailed;
        if (!m_hooks.save()) {
            // Not "done": the clock stays, so the next tick tries again.
            m_hooks.setTip(QString(), 0);
            return Tick::Failed;
        }
        m_hooks.setTip(QStringLiteral("自动保存完毕"), kTipPicture);
        m_hooks.wait(kDoneTipMilliseconds);
        m_hooks.setTip(QString(), 0);
        // The clock is read again so that the time spent saving and pausing does not shorten the
        // next interval.
        m_lastSave = m_hooks.now();
        return Tick::Saved;
    } catch (const std::exception& e) {
        const auto* app = dynamic_cast<const AppError*>(&e);
        const long number = app ? app->number() : 0;
        m_hooks.setTip(QString(), 0);
        ui::MsgBox(QString::number(number) + QStringLiteral("  ") + errorDescription(e) + QStringLiteral("\r\n")
                   + QStringLiteral("自动保存"));
        return Tick::Failed;
    }
}
