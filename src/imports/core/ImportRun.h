#pragma once
#include <QString>
#include <functional>

// The editing state every import runs its writers in: the cell-edit handler makes no follow-up
// offers (InteractiveEntry off), takes no undo snapshots (SuspendUndo on) and, unless the import
// lets the editor add them, calls up no main-material rows (setting 11 on, in memory only). The
// state before is put back when the run ends, however it ends: a writer that throws, a refused
// file, a window that closes.
namespace imports {

inline constexpr int kSettingNoMainMaterials = 11;

class ScopedImportRun {
public:
    enum class MainMaterials { Suppressed, LeftToTheEditor };
    explicit ScopedImportRun(MainMaterials mainMaterials = MainMaterials::Suppressed);
    ~ScopedImportRun();
    ScopedImportRun(const ScopedImportRun&) = delete;
    ScopedImportRun& operator=(const ScopedImportRun&) = delete;

private:
    bool m_interactive;
    bool m_suspendUndo;
    bool m_switchesSetting;
    bool m_hadSetting;
    QString m_setting;
};

class ImportTarget;

// The target's run of writes, open while the object lives (beginRun to endRun).
class TargetRun {
public:
    explicit TargetRun(ImportTarget& target);
    ~TargetRun();
    TargetRun(const TargetRun&) = delete;
    TargetRun& operator=(const TargetRun&) = delete;

private:
    ImportTarget& m_target;
};

// The writes of an import as one run: the busy pointer, the editing state above, the target's
// run of writes open (beginRun to endRun). An error the writes throw is told (its text, OK, the
// product's title) and gives false; the rows written before it stay.
bool runImportWrites(ImportTarget& target, ScopedImportRun::MainMaterials mainMaterials, const std::function<void()>& writes);

}  // namespace imports
