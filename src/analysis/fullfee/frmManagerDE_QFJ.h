#pragma once
#include <QDialog>

#include "analysis/fullfee/FullFeePriceLists.h"
#include "platform/grid/GridModel.h"

class QLineEdit;
class QPushButton;

namespace grid {
class GridWidget;
}

// 全费价目表 (modal, from the main window's 全费用单价库): the regions' full-fee price tables of the
// program folder's 全费价目表, the default one (定额11) shown at opening; a norm found by its code
// (Enter in 定额号) or stepped through by part of its name (Enter in 定额名称 or 查找). Only reads.
class frmManagerDE_QFJ : public QDialog {
    Q_OBJECT
public:
    explicit frmManagerDE_QFJ(QWidget* parent = nullptr);
    ~frmManagerDE_QFJ() override;

    grid::GridModel& regions() { return m_tree; }
    grid::GridModel& table() { return m_table; }
    grid::GridWidget* tableView() const { return vsfQfjmb; }
    QLineEdit* codeBox() const { return txtCode; }
    QLineEdit* nameBox() const { return txtName; }
    QPushButton* findButton() const { return cmdFind; }
    // The region shown at a row of the list (from 1).
    void chooseRegion(int row);

public slots:
    void cmdFind_Click();
    void FindQfjCode(const QString& code);
    void FindQfjName(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void FillQfjTree();
    void LoadQfjFile(const QString& path);
    void showRow(int row);

    grid::GridModel m_tree;   // vsfTree
    grid::GridModel m_table;  // vsfQfjmb
    analysis::fullfee::PriceListNameSearch m_search;
    int m_region = -1;
    bool m_loaded = false;
    grid::GridWidget* vsfTree = nullptr;
    grid::GridWidget* vsfQfjmb = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdFind = nullptr;
};
