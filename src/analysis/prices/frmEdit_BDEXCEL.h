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

// 文件比对 (modal, from the sub-item bar's 比对): the unit work's sub-item sheet beside a sheet of a
// priced workbook; 比对 marks the workbook's codes, quantities and prices that differ from the
// sheet's rows in order, 增行 and 删行 line the workbook's rows up with the sheet, 结果另存 writes
// the marked sheet as a new workbook. It only reads the unit work and the chosen workbook.
class frmEdit_BDEXCEL : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_BDEXCEL(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_BDEXCEL() override;

    grid::GridModel& dataGrid() { return m_data; }
    grid::GridModel& excelGrid() { return m_excel; }
    grid::GridWidget* excelView() const { return vsfExcel; }
    QString workbookPath() const { return m_path; }
    QString statusText() const;

    QPushButton* cmdView = nullptr;
    QComboBox* cmbSheet = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtNum = nullptr;
    QLineEdit* txtSCDJ = nullptr;
    QLineEdit* txtDEDJ = nullptr;
    QLineEdit* txtQS = nullptr;
    QLineEdit* txtValue = nullptr;
    QCheckBox* chkDJ = nullptr;
    QPushButton* cmdPut = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // 浏览Excel: a workbook chosen, its sheets listed and the first one read.
    void OpenExcelFile();
    // The sheet at an index of the list (from 0) read into the workbook's grid.
    void LoadExcelSheet(int index);
    void CompareExcel();
    void cmdAdd_Click();
    void cmdDel_Click();
    // 结果另存: the workbook's grid as it stands, marks included.
    void cmdSave_Click();

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_data;   // vsfData: the sheet as it was when the window opened
    grid::GridModel m_excel;  // vsfExcel: the chosen sheet of the workbook
    QString m_path;
    grid::GridWidget* vsfData = nullptr;
    grid::GridWidget* vsfExcel = nullptr;
    QLabel* lbsm = nullptr;
};
