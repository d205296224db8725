#pragma once
#include <QString>

class QWidget;
class UnitWorkPages;
struct PrjWindowInfo;

// Saving an open unit work: its pages, the container in the project tree, a backup, the marks
// of the project tree and the project summary, and the save log. Every save of the program goes
// through UnitWorkSaver::BakPro: the main window's save command, save-as, a new unit work's first
// activation, closing the window, the autosave and the project summary output.
class UnitWorkSaver {
public:
    explicit UnitWorkSaver(UnitWorkPages& pages, QWidget* owner = nullptr);
    UnitWorkSaver(const UnitWorkSaver&) = delete;
    UnitWorkSaver& operator=(const UnitWorkSaver&) = delete;

    // frmEdit.BakPro. In order:
    //  1. refuses (false, changing nothing, the running save's log included) while a save of this
    //     window runs (mbInSave); else empties SaveLog;
    //  2. with bSave: deletes the Undo folder and writes the information file and every page
    //     (SaveAllFile);
    //  3. logs "备份路径: " and packs the working folder and the information file with the unit
    //     work's tag (modMDI::ZipOneFile): with bReplaceSourZipFile straight into the unit-work
    //     file in the project tree, through a file of its own beside it that takes the file's
    //     place once it is whole ("替换路径: " in the log, unless the file lies in the backup
    //     folder under its own name); without, into keptPackPath, and the unit-work file stays;
    //  4. when the unit work changed since its last save: one backup row of what was packed;
    //  5. clears the changed flag;
    //  6. renews the MVPJ.tag markers of the single works and the project, and, when the
    //     project summary is out of date, flags the unit work in the project's XMHZ.hz;
    //  7. with bDelSourFile deletes the working folder and the information file;
    //  8. writes the save log to ErrRecord/<project>~<single works>~<unit work>.Log.
    // True when everything was saved. A page that cannot be written or a pack that fails ends
    // the save as a failure (false): each is shown by the step that failed (or in a box
    // captioned "BakPro"), the unit-work file and the working folder stay as they were, no
    // backup row is added, the changed flag stays set, and the log collected so far is written.
    bool BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);

    // mbInSave: a save of this window is under way (closing the window is refused meanwhile).
    bool isInSave() const { return m_inSave; }

    // The paths of a save.
    // Where a save without bReplaceSourZipFile leaves its pack: 备份/<project>~<single
    // works>~<unit work><ext>, named as the save log is.
    static QString keptPackPath(const PrjWindowInfo& slot);
    static QString sourcePath(const PrjWindowInfo& slot);  // the unit-work file in the project tree
    // The project folder: the parent of the file folder when the unit work lies in a single
    // works, else the file folder itself.
    static QString projectFolder(const PrjWindowInfo& slot);

private:
    void runSave(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile, bool* completed);
    void WriteErrRecord();

    UnitWorkPages& m_pages;
    QWidget* m_owner;
    bool m_inSave = false;
};

namespace editor {

// Renews a marker file's modification time, keeping its content. A missing marker is left alone.
// Throws AppError when an existing one cannot be touched.
void touchFolderMarker(const QString& markerPath);

// frmEdit.SetProjectChange: when both files exist, flags the unit work's row of the project
// summary database as changed (h_ProjectOrg.IsChange), so that the next summary output collects
// it again. The row is found by its change key (storage::ProjectSummaryKey). Every failure is
// ignored.
void SetProjectChange(const QString& summaryDatabase, const QString& unitWorkFile, const QString& projectFolder);

}  // namespace editor
