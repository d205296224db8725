#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The template editor "费用设置" without its window: the five specialty templates (.qf) of a
// bill-mode unit work, one shown at a time in a grid, with the commands of its tool bar. The
// window (frmEdit_BillFY) shows the specialty list and the grid and passes clicks and edits in.
// Every box goes through ui::MsgBox, every file dialog through ui's file-dialog service.
namespace fees {

inline const QString kTemplateLoadFailedText = QStringLiteral("装载费用有误！");
inline const QString kTemplateEmptyText = QStringLiteral("当前费用为空！");
inline const QString kNothingCopiedText = QStringLiteral("没有复制内容！");
inline const QString kSaveChangesText = QStringLiteral("是否保存所做的修改！");

// Column widths (twips) of the template grid, columns 0 to 8.
inline constexpr int kTemplateColumnWidths[9] = {300, 600, 2200, 800, 1500, 0, 1800, 620, 0};

// What the editor reads of the unit work.
struct BillFeeEditorUnitWork {
    QString workFolder;
    QString specialtyText;     // information row 26, column 2
    long specialty = 0;        // its number, 1 to 5
    long mainSystemPosition = 0;  // the main norm system's position in the norm-system table
    long worksKind = 0;        // information row 28, from 1
    long projectClass = 0;     // information row 29, from 1
};

// The presets of the fee-class dialog, each counted from 0.
struct FeeClassPresets {
    long dwKind = 0;
    long zyKind = 0;
    long gcKind = 0;
};

class BillFeeTemplateEditor {
public:
    struct Services {
        // The main database. Unset: editor::mainConnection().
        std::function<db::Connection*()> mainConnection;
        // Reprices the unit work after a save: the bill and norm sheet, then the measure sheet.
        std::function<void()> reprice;
        // A template file was written (the pricing's template cache forgets it).
        std::function<void(const QString& path)> saved;
    };

    explicit BillFeeTemplateEditor(BillFeeEditorUnitWork work, Services services = {});

    // The specialty row chosen first: the first of the five names whose first two characters are
    // those of the unit work's specialty text (case ignored), else 1.
    int SpecialtyRowOfText() const;
    // The row the main norm system selects: position 3 row 2, 5 row 3, 8 row 4, 11 row 5, else 1.
    static int SpecialtyRowOfSystem(long position);

    // Opens on the unit work's specialty, then on the main norm system's (changing specialty
    // saves the template left).
    void Open();
    // The specialty list's current row changed (1 to 5): saves the template into the file of the
    // old row, loads the file of the new one. Nothing is repriced.
    void SelectSpecialty(int row);
    int selectedRow() const { return m_selected; }
    QString selectedName() const;
    QString selectedPath() const;

    grid::GridModel& grid() { return m_grid; }
    const grid::GridModel& grid() const { return m_grid; }
    const BillFeeEditorUnitWork& unitWork() const { return m_work; }

    // Loads a template file whole and lays the grid out; "装载费用有误！" and the grid as it
    // was when the file cannot be read.
    bool LoadFile(const QString& path);
    // MRFY: the selected specialty's default rows of Billfy; nothing when the table has none.
    bool LoadDefault();
    // Lays the grid out: columns, widths, captions, alignment.
    void ApplyLayout();

    // A cell of the grid was edited by the user.
    void CellEdited(int row, int col);
    // The tool commands.
    void ToolClick(const QString& key);
    void AddOneRowFY();
    void DelOneRowFY();
    void CopyFY();
    void PasterFY();
    bool hasCopy() const { return m_copyTag == QLatin1String("Copy"); }
    void OpenFile();
    void SaveAsFile();
    // Writes the fl rates of a specialty, works kind and project class (each from 1) into the grid.
    void ChangeFL(long specialty, long worksKind, long projectClass);
    // Saves the template into the selected specialty's file and reprices; false when the file
    // could not be written.
    bool SaveFLInfo();
    // The fee-class dialog's presets for SetupFY.
    FeeClassPresets SetupPresets() const;

    // Whether the template shown differs from its file.
    bool changed() const { return m_changed; }
    // The window is closing: unsaved changes are offered for saving (Yes saves and reprices, No
    // discards, Cancel keeps the window). False keeps the window open.
    bool QueryClose();

private:
    db::Connection& main() const;
    bool saveTo(const QString& path);

    BillFeeEditorUnitWork m_work;
    Services m_services;
    grid::GridModel m_grid;
    grid::GridModel m_copy;  // vsfTemp
    QString m_copyTag;
    int m_selected = 0;
    bool m_changed = false;
};

}  // namespace fees
