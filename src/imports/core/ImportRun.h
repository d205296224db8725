#pragma once
#include <QString>

// The editing state every import runs its writers in: the cell-edit handler makes no follow-up
// offers (InteractiveEntry off), takes no undo snapshots (SuspendUndo on) and calls up no
// main-material rows (setting 11 on, in memory only). The state before is put back when the run
// ends, however it ends: a writer that throws, a refused file, a window that closes.
namespace imports {

inline constexpr int kSettingNoMainMaterials = 11;

class ScopedImportRun {
public:
    ScopedImportRun();
    ~ScopedImportRun();
    ScopedImportRun(const ScopedImportRun&) = delete;
    ScopedImportRun& operator=(const ScopedImportRun&) = delete;

private:
    bool m_interactive;
    bool m_suspendUndo;
    bool m_hadSetting;
    QString m_setting;
};

}  // namespace imports
