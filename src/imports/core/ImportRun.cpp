/*
 * Switches the editor's global editing state for an import's writes and puts it back in
 * destructors, so an exception restores it as well. runImportWrites wraps the caller's writes in
 * that state and the target's run, and turns a std::exception into a message and false.
 */
#include "imports/core/ImportRun.h"

#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorGlobals.h"
#include "imports/core/ImportTarget.h"
#include "platform/ui/MessageBox.h"
#include "startup/SettingsTable.h"

namespace imports {

// The initialisers save the old values before the body overwrites them.
ScopedImportRun::ScopedImportRun(MainMaterials mainMaterials)
    : m_interactive(InteractiveEntry),
      m_suspendUndo(SuspendUndo),
      m_switchesSetting(mainMaterials == MainMaterials::Suppressed),
      m_hadSetting(modStart::SettingsTable.has(kSettingNoMainMaterials)),
      m_setting(modStart::SettingsTable.Text(kSettingNoMainMaterials))
{
    InteractiveEntry = false;
    SuspendUndo = true;
    if (m_switchesSetting)
        modStart::SettingsTable.SetText(kSettingNoMainMaterials, QStringLiteral("1"));
}

ScopedImportRun::~ScopedImportRun()
{
    InteractiveEntry = m_interactive;
    SuspendUndo = m_suspendUndo;
    // A setting the table did not hold reads as 0, as before the run.
    if (m_switchesSetting)
        modStart::SettingsTable.SetText(kSettingNoMainMaterials, m_hadSetting ? m_setting : QStringLiteral("0"));
}

TargetRun::TargetRun(ImportTarget& target) : m_target(target) { m_target.beginRun(); }
TargetRun::~TargetRun() { m_target.endRun(); }

bool runImportWrites(ImportTarget& target, ScopedImportRun::MainMaterials mainMaterials, const std::function<void()>& writes)
{
    BusyPointer busy;
    // Destruction runs backwards: the target's run ends while the editing state is still switched.
    ScopedImportRun run(mainMaterials);
    TargetRun open(target);
    try {
        writes();
    } catch (const std::exception& e) {
        // The busy object outlives the message box, so the pointer is restored by hand first.
        busy.restore();
        ui::MsgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::None, ui::kProductTitle);
        return false;
    }
    return true;
}

}  // namespace imports
