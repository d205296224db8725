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
    //  3. logs "备份路径: " and packs the working folder and the information file into
    //     备份/<name><ext> with the unit work's tag (modMDI::ZipOneFile);
    //  4. when the unit work changed since its last save: one backup row of the pack;
    //  5. with bReplaceSourZipFile: copies the pack over the unit-work file in the project tree
    //     ("替换路径: " in the log) and deletes the pack, unless the pack is that file itself;
    //  6. clears the changed flag; with bDelSourFile deletes the working folder and the
    //     information file;
    //  7. renews the MVPJ.tag markers of the single works and the project, and, when the
    //     project summary is out of date, flags the unit work in the project's XMHZ.hz;
    //  8. writes the save log to ErrRecord/<project>~<single works>~<unit work>.Log.
    // True when everything was saved. A page that cannot be written, a pack that fails or a
    // copy over the unit-work file that fails ends the save as a failure (false): each is shown
    // by the step that failed (or in a box captioned "BakPro"), the unit-work file and the
    // working folder stay as they were, no backup row is added for a failed pack, the changed
    // flag stays set, and the log collected so far is written.
    bool BakPro(bool bSave, bool bDelSourFile, bool bReplaceSourZipFile);

    // mbInSave: a save of this window is under way (closing the window is refused meanwhile).
    bool isInSave() const { return m_inSave; }

    // The paths of a save.
    static QString packPath(const PrjWindowInfo& slot);    // 备份/<name><ext>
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
