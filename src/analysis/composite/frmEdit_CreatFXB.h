#pragma once
#include <QDialog>

#include <memory>

#include "analysis/composite/CompositeTable.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// The window of a composite unit-price analysis table (modal over the main window): 生成
// builds the table of the sheet the editor showed when the window opened (the 分部分项 tab: the
// sub-item sheet, any other: the measures), 输出EXCEL writes it to a workbook. The two tables
// differ by their layout; the full-fee one adds its specialty list and rate boxes.
class CompositeAnalysisWindow : public QDialog {
    Q_OBJECT
public:
    // Takes the editor (nullptr: no editor; the buttons then only say so).
    CompositeAnalysisWindow(analysis::composite::Layout layout, analysis::AnalysisEditor* editor,
                            QWidget* parent = nullptr);
    ~CompositeAnalysisWindow() override;

    grid::GridModel& table() { return m_table; }
    int sheetIndex() const;  // EditorGrid::SubItems or Measures

    QPushButton* cmdCreat = nullptr;
    QPushButton* cmdExcel = nullptr;
    QCheckBox* chkZC = nullptr;
    QCheckBox* chkFY = nullptr;
    QLabel* lbl = nullptr;
    QProgressBar* cp = nullptr;
    grid::GridWidget* vsfFXB = nullptr;
    // The full-fee table only.
    QComboBox* cmbZY = nullptr;
    QLineEdit* txtGF = nullptr;
    QLineEdit* txtSJ = nullptr;

    // Default rates of a specialty's list position (-1: typed text that is no list item).
    static double feeRateOf(int position);
    static constexpr double kTaxRate = 0.0348;

public slots:
    void Creat();
    void ExportExcel();
    void SetZYRates(int position);

private:
    QString title() const;
    analysis::composite::Layout m_layout;
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    int m_tab = 0;
    grid::GridModel m_table;
};

// 工程量清单综合单价分析表 (表09).
class frmEdit_CreatFXB : public CompositeAnalysisWindow {
    Q_OBJECT
public:
    explicit frmEdit_CreatFXB(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
};

// 全费综合单价分析表, with 规费 and 税金 at the typed rates.
class frmEdit_CreatFXB3 : public CompositeAnalysisWindow {
    Q_OBJECT
public:
    explicit frmEdit_CreatFXB3(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
};
