#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/grid/GridModel.h"

class QPushButton;
class QRadioButton;
class frmEdit_SetSJ;
namespace grid {
class GridWidget;
}

// 商砼价格维护: the ready-mix concrete price list of the reference database, non-pumped and pumped,
// three prices each. OK stores the list shown and puts its prices into the market-price entry
// that opened it.
class frmEdit_SH : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_SH(frmEdit_SetSJ* entry = nullptr, QWidget* parent = nullptr);

    grid::GridModel& vsfSH() { return m_list; }
    QRadioButton* optSH1 = nullptr;  // 非泵送商品砼
    QRadioButton* optSH2 = nullptr;  // 泵送商品砼
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void LoadSHPrice(int kind);
    void cmdSure_Click();

private:
    void InitSHGrid();

    QPointer<frmEdit_SetSJ> m_entry;
    grid::GridModel m_list;
    grid::GridWidget* m_view = nullptr;
};
