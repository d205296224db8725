#pragma once
#include <QWidget>

#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}
namespace analysis::prices {
class InfoPriceHost;
}

// 信息价设置 of the price collection: the collected materials priced with information or inquiry
// prices, typed or imported from station files (one, or the average of several), project
// information files and workbooks, raised by the combined coefficient, and handed back to the
// collection window as market prices. Modeless over the collection window; closing it only hides
// it, so its grid and typed prices stay until the collection fills it again.
class frmCjCollectCJXXJ : public QWidget {
    Q_OBJECT
public:
    explicit frmCjCollectCJXXJ(QWidget* parent = nullptr);
    ~frmCjCollectCJXXJ() override;

    // The collection window that fills and takes the grid.
    void setHost(analysis::prices::InfoPriceHost* host) { m_host = host; }
    analysis::prices::InfoPriceHost* host() const { return m_host; }

    grid::GridModel& priceGrid() { return m_grid; }
    grid::GridWidget* gridView() const { return vsfCJ; }
    QLineEdit* coefficientBox() const { return txtCoe; }
    QPushButton* button(const QString& name) const;
    QString statusText() const;

public slots:
    // InitCJDataVsf: the grid filled afresh from the collection's material list.
    bool InitCJDataVsf();
    void cmdGet_Click();
    void cmdMove_Click();
    void cmdChangeDW_Click();
    void cmdSave_Click();
    void cmdEXCEL_Click();
    void cmdSure_Click();
    void cmdXXJView_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void afterEdit(int row, int col);
    void fitPriceColumns();

    analysis::prices::InfoPriceHost* m_host = nullptr;
    grid::GridModel m_grid;  // vsfCJ
    QWidget* Frame1 = nullptr;
    QLineEdit* txtCoe = nullptr;
    QProgressBar* cp = nullptr;
    QLabel* lbl = nullptr;
    QLabel* lbInfo = nullptr;
    grid::GridWidget* vsfCJ = nullptr;
};
