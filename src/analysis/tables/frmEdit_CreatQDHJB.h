#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QPushButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// 生成清单合价表 (modal over the main window): the bill total-price table of the unit work of
// the editor it was opened for, built when it opens from the sub-item sheet as shown; 导出Excel
// writes it to a workbook, 关闭 closes.
class frmEdit_CreatQDHJB : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_CreatQDHJB(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_CreatQDHJB() override;

    grid::GridModel& table() { return m_table; }

    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    grid::GridWidget* vsfQDHJB = nullptr;

public slots:
    void CreatQDHJB();
    void PuttoExcel();

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
};
