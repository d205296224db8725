#pragma once
#include <QDialog>

#include "analysis/multiproject/ProjectSummary.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace grid {
class GridWidget;
}

// 项目汇总输出 (modal, opened by the project manager's 汇总): the project index tree as the project
// manager saved it to "gchz", ticked by a click on the tick column or a double click on a row
// (the whole subtree with it); 汇入 collects the ticked rows (projects only with 只汇总项目级别),
// 删行, 全部清除, 合计 and 输出Excel work on the summary table below. A missing or damaged tree
// file is told and leaves the tree empty.
class frmHZ : public QDialog {
    Q_OBJECT
public:
    explicit frmHZ(QWidget* parent = nullptr);
    ~frmHZ() override;

    analysis::multiproject::ProjectSummary& summary() { return m_summary; }

    grid::GridWidget* vsfGC = nullptr;
    grid::GridWidget* vsfHZ = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkxm = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdDelall = nullptr;
    QPushButton* cmdHJ = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdSure_Click();
    void cmdDel_Click();
    void cmdDelall_Click();
    void cmdHJ_Click();
    void cmdExcel_Click();

private:
    void showCaptions();

    analysis::multiproject::ProjectSummary m_summary;
};
