#pragma once
#include <QDialog>

#include "platform/grid/GridModel.h"

class QLabel;
namespace grid {
class GridWidget;
}

// 清单转换定额...: copies the bill-mode unit work of the editor window active when it loads into a
// norm-mode working copy beside its work folder (imports::CopyBillToNormMode). No command opens it.
class frmChangeQDtoDE : public QDialog {
    Q_OBJECT

public:
    explicit frmChangeQDtoDE(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    grid::GridModel& shownInfo() { return m_info; }

public slots:
    void cmdSure_Click();

private:
    int m_slot = 0;
    bool m_captionAdded = false;
    grid::GridModel m_info;
    grid::GridWidget* m_view = nullptr;
};
