#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QPushButton;
class QTabBar;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// 特殊报价表 (modal over the main window, maximised): 生成 builds the quotation of the unit work of
// the editor the window was opened for, from its sub-item sheet and materials grid as that editor
// shows them and its last resource analysis, and shows the first view; each tab shows its view of
// that table; 输出EXCEL writes the view on screen. The table is the window's own: another unit
// work's build never shows here, and closing the window drops it.
class frmEdit_CreatBJB : public QDialog {
    Q_OBJECT
public:
    // Takes the editor (nullptr: none; 生成 then says so).
    explicit frmEdit_CreatBJB(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_CreatBJB() override;

    // The built table (no rows before the first build) and the view on screen.
    const grid::GridModel& table() const { return m_table; }
    grid::GridModel& shown() { return m_view; }
    bool hasTable() const { return m_hasTable; }

    QPushButton* cmdCreat = nullptr;
    QPushButton* cmdExcel = nullptr;
    QTabBar* TabSP = nullptr;
    grid::GridWidget* vsfBJB = nullptr;

public slots:
    void cmdCreat_Click();
    void ShowBJBTab(int tab);  // 1 to 3
    void PuttoExcel();

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
    grid::GridModel m_view;
    bool m_hasTable = false;
};
