#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// 生成工料机分析表 (modal over the main window): 生成 builds the chosen format over the sub-item sheet
// of the editor the window was opened for, as that editor shows it, its materials grid and the
// last resource analysis; 导出Excel writes the table as it stands (every column as text). The
// rate boxes show for 格式三 only. A build that cannot run says why and leaves the table as it was.
// The Word calculation table (导出Word) has no way in: its button stays hidden, as does the grid
// it would read.
class frmEdit_midsub : public QDialog {
    Q_OBJECT
public:
    // Takes the editor (nullptr: none; 生成 then says so).
    explicit frmEdit_midsub(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_midsub() override;

    grid::GridModel& table() { return m_table; }

    grid::GridWidget* vsfData = nullptr;
    QComboBox* cmbKind = nullptr;
    QCheckBox* chkHB = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtGF = nullptr;
    QLineEdit* txtSB = nullptr;
    QLineEdit* txtSL = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdWord = nullptr;  // hidden, no action
    QPushButton* cmd = nullptr;      // "正在生成Word文档......", never shown

public slots:
    void cmdSure_Click();
    void PuttoExcel();
    void cmbKind_Click(int index);

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
};
