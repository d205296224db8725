#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// 生成工程预算表(显示市场价与地区价差额) (modal over the main window, norm mode): 生成 has the editor
// the window was opened for save its sub-item sheet and reprice a copy at the region's prices,
// then shows the budget table; a repricing that fails is told and the table stays as it was.
// 输出EXCEL writes the table as a landscape workbook (enabled once a table is there).
class frmEdit_CreatYSB : public QDialog {
    Q_OBJECT
public:
    // Takes the editor (nullptr: none; 生成 then says so).
    explicit frmEdit_CreatYSB(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_CreatYSB() override;

    grid::GridModel& table() { return m_table; }

    grid::GridWidget* vsfYSB = nullptr;
    QPushButton* cmdCreat = nullptr;
    QPushButton* cmdExcel = nullptr;
    QProgressBar* cp = nullptr;
    QLabel* lbl = nullptr;

public slots:
    void cmdCreat_Click();
    void cmdExcel_Click();

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
};
