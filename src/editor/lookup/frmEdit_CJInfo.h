#pragma once
#include <QDialog>

#include "editor/lookup/SideTablesEditor.h"
#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 主要材料信息维护: the brands and origins of the unit work's main materials. The table is built
// from the materials page each time the window opens, takes back what the page CJCDXX kept, and
// lets the user type brands and origins, merge them from origin files (.cdxx) and workbooks
// (.xls), save the table as an origin file and export it as a workbook. Closing keeps the table
// in CJCDXX. The rules are in BrandTable.h.
class frmEdit_CJInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_CJInfo(lookup::SideTablesEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel vsfCJModel;
    grid::GridWidget* vsfCJ = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEXCEL = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void LoadCDXXFrom();  // "调用模板"
    void SaveCDXXAs();    // "另存为模板"
    void cmdEXCEL_Click();
    // However the window closes, the table is kept in CJCDXX first (not an empty one).
    void done(int result) override;

private:
    void FillMainCJ();
    void keepTable();

    editor::EditorPointer<lookup::SideTablesEditor> m_editor;
    bool m_edited = false;  // brands or origins typed or merged since the window opened
    bool m_kept = false;
};
