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

// The windows of the two main-material analyses (modal over the main window): 生成 builds the
// table of the sheet the editor showed when the window opened (the 分部分项 tab: the sub-item
// sheet, any other: the measures), 导出Excel writes its printed form, 关闭 closes.
class MainMaterialAnalysisWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Consumption, Separate };
    MainMaterialAnalysisWindow(Kind kind, analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~MainMaterialAnalysisWindow() override;

    grid::GridModel& table() { return m_table; }

    QPushButton* cmdCreat = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdCancel = nullptr;
    grid::GridWidget* vsfFxb = nullptr;

public slots:
    void Creat();
    void ExportExcel();

private:
    Kind m_kind;
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    int m_tab = 0;
    grid::GridModel m_table;
};

// 工程量清单综合单价分析表(带主材消耗).
class frmEdit_CreatFXB2 : public MainMaterialAnalysisWindow {
    Q_OBJECT
public:
    explicit frmEdit_CreatFXB2(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
};

// 工程量清单综合单价分析表(主材分列).
class frmEdit_CreatFXB4 : public MainMaterialAnalysisWindow {
    Q_OBJECT
public:
    explicit frmEdit_CreatFXB4(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
};
