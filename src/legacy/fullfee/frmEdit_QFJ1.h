#pragma once
#include <QDialog>

#include <memory>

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

// 生成全费价模式 of older editions: the full-fee table of the active editor's unit work, built as
// the window opens (by norm in norm mode, else by bill item) and again on 生成全费价; 导出全费单价
// saves it as a .ZHDJ file, 导出到Excel as the workbook 全费模式报价单. No menu opens it; it stays
// for the tables older editions wrote.
class frmEdit_QFJ1 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int QDType READ qdType WRITE setQDType)
public:
    explicit frmEdit_QFJ1(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_QFJ1() override;

    int qdType() const { return m_qdType; }
    void setQDType(int value) { m_qdType = value; }

    grid::GridModel& table() { return m_table; }
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QString statusText() const;
    int progress() const;

public slots:
    void cmdCreat_Click();
    void cmdSL_Click();
    void cmdExcel_Click();
    // The table as a plain workbook of its shown columns at `path`; false after telling why.
    bool PuttoExcel(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;  // vsfQFJ
    int m_qdType = 0;
    bool m_loaded = false;
    bool m_normMode = false;
    grid::GridWidget* vsfQFJ = nullptr;
    QWidget* Frame1 = nullptr;
    QCheckBox* chkShow = nullptr;
    QCheckBox* chkNoDE = nullptr;
    QProgressBar* cp = nullptr;
    QLabel* lbl = nullptr;
};
