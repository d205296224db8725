#pragma once
#include <QDialog>

#include <memory>

#include "analysis/fullfee/FullFeeRun.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}
namespace analysis {
class AnalysisEditor;
}

// 生成全费价模式 (modal, from the fee tab's 全费价): the full-fee table of the unit work, computed as
// the dialog opens (by bill item in bill mode, by norm in norm mode) and again on 生成全费价 with the
// options as they stand; 显示全费明细 shows the part columns at once. Each complete run keeps the
// table as the page QFJ and in 全费价 under the program folder; 导出到Excel writes it as the workbook
// 全费模式报价单 and 全费单价另存为 as a full-fee file where the user says. In bill mode 生成全费样式二
// shows the analysis of every item in place of the table, 输出全费样式二 writes it a page per item.
class frmEdit_QFJ2 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int QDType READ qdType WRITE setQDType)
    Q_PROPERTY(int CSType READ csType WRITE setCSType)
public:
    explicit frmEdit_QFJ2(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_QFJ2() override;

    int qdType() const { return m_qdType; }
    void setQDType(int value) { m_qdType = value; }
    int csType() const { return m_csType; }
    void setCSType(int value) { m_csType = value; }

    grid::GridModel& table() { return m_table; }
    grid::GridModel& styleTwo() { return m_styleTwo; }
    bool showsStyleTwo() const;
    int subItemEndRow() const { return m_subItemEndRow; }
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QString statusText() const;

public slots:
    void cmdCreat_Click();
    void chkQFMX_Click();
    void cmdExcel_Click();
    void cmdSL_Click();
    void cmdCreat2_Click();
    void cmdExcel2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    analysis::fullfee::FullFeeOptions options() const;

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;     // vsfQFJ
    grid::GridModel m_styleTwo;  // vsfQFJ2
    int m_qdType = 0;
    int m_csType = 0;
    int m_subItemEndRow = 0;
    bool m_loaded = false;
    bool m_normMode = false;
    grid::GridWidget* vsfQFJ = nullptr;
    grid::GridWidget* vsfQFJ2 = nullptr;
    QWidget* Frame1 = nullptr;
    QCheckBox* chkZHCS = nullptr;
    QCheckBox* chkQFMX = nullptr;
    QCheckBox* chkShow = nullptr;
    QCheckBox* chkNoDE = nullptr;
    QProgressBar* cp = nullptr;
    QLabel* lbl = nullptr;
};
