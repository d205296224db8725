#include "imports/core/ImportRun.h"

#include "editor/sheets/EditorGlobals.h"
#include "startup/SettingsTable.h"

namespace imports {

ScopedImportRun::ScopedImportRun()
    : m_interactive(InteractiveEntry),
      m_suspendUndo(SuspendUndo),
      m_hadSetting(modStart::SettingsTable.has(kSettingNoMainMaterials)),
      m_setting(modStart::SettingsTable.Text(kSettingNoMainMaterials))
{
    InteractiveEntry = false;
    SuspendUndo = true;
    modStart::SettingsTable.SetText(kSettingNoMainMaterials, QStringLiteral("1"));
}

ScopedImportRun::~ScopedImportRun()
{
    InteractiveEntry = m_interactive;
    SuspendUndo = m_suspendUndo;
    // A setting the table did not hold reads as 0, as before the run.
    modStart::SettingsTable.SetText(kSettingNoMainMaterials, m_hadSetting ? m_setting : QStringLiteral("0"));
}

}  // namespace imports
