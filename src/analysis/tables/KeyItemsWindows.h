#pragma once
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "analysis/tables/KeyItems.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

class frmFindSJShow;

// 重点项目排查选项 (modal): the order, all rows or the first N, and whether the share column shows;
// 确定 opens the result window beside the editor, on top.
class frmFindSJ : public QDialog {
    Q_OBJECT
public:
    explicit frmFindSJ(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmFindSJ() override;

    QRadioButton* opt[3] = {};
    QRadioButton* optShowAll = nullptr;
    QRadioButton* optOnly = nullptr;
    QLineEdit* txtCount = nullptr;
    QCheckBox* chkPoint = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCacel = nullptr;

    // The one result window while it is open.
    static frmFindSJShow* shown();

public slots:
    void Sure();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
};

// 重点项目排查 (modeless, on top): the ranked items of the unit work it was opened for; it closes
// when that editor closes. 导出到EXCEL writes its workbook; 打印 has no action and stays disabled.
class frmFindSJShow : public QWidget {
    Q_OBJECT
public:
    frmFindSJShow(std::unique_ptr<analysis::AnalysisEditor> editor, const analysis::tables::KeyItemsRequest& request,
                  bool showShare);
    ~frmFindSJShow() override;

    grid::GridModel& table() { return m_table; }
    void setShareShown(bool shown);

    QPushButton* mnuFPrint = nullptr;
    QPushButton* mnuFExcel = nullptr;
    QPushButton* mnuFExit = nullptr;
    grid::GridWidget* vsfFind = nullptr;

public slots:
    void PuttoExcel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
};
