#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QCheckBox;
class QPushButton;

namespace grid {
class GridWidget;
}
namespace analysis {
class AnalysisEditor;
}

// 生成全费价模式 of the main window's 全费价模式 (modal): the full-fee unit prices of the unit work in
// the active editor, as its own sheet (生成全费样式一: by bill item on the sheet the editor shows, or
// by norm) or, in bill mode, as every bill item with its norm rows (全费样式二); each to a workbook.
// It keeps nothing.
class frmEdit_QFJ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_QFJ(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_QFJ() override;

    grid::GridModel& table() { return m_table; }
    grid::GridModel& styleTwo() { return m_styleTwo; }
    bool showsStyleTwo() const;
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;

public slots:
    void cmdCreat_Click();
    void cmdCreat2_Click();
    void cmdExcel_Click();
    void cmdExcel2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    bool ready() const;

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;     // vsfQFJ
    grid::GridModel m_styleTwo;  // vsfQFJ2
    bool m_loaded = false;
    bool m_normMode = false;
    bool m_styleOneBuilt = false;
    grid::GridWidget* vsfQFJ = nullptr;
    grid::GridWidget* vsfQFJ2 = nullptr;
    QCheckBox* chkUnit = nullptr;
    QCheckBox* chkNoDE = nullptr;
};
