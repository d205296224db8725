#pragma once
#include <QDialog>

#include "platform/grid/GridModel.h"

namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

namespace iteminfo {
class ItemPaneEditor;
}

// 项目特征输入: the item characteristics of one bill row of the active editor's sheet, edited in
// the characteristics grid. Every edit is written into the editor row at once; there is no OK.
// UpBill/DownBill step to the previous or next bill of the same outline level.
class frmEdit_TZ : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetBillRow READ GetBillRow WRITE setGetBillRow)

public:
    explicit frmEdit_TZ(QWidget* parent = nullptr);
    ~frmEdit_TZ() override;

    int GetBillRow() const { return m_billRow; }
    void setGetBillRow(int row) { m_billRow = row; }

    void onToolClick(const QString& key);
    grid::GridModel& vsfTZ() { return m_tz; }
    grid::GridWidget* view() const { return m_view; }
    ui::CommandBars* bars() const { return m_bars; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadDialog();
    void fillGrid();
    void showStatus();
    void writeBack();
    void stepBill(bool next);
    grid::GridModel* sheet() const;

    int m_billRow = 0;
    bool m_loaded = false;
    iteminfo::ItemPaneEditor* m_editor = nullptr;
    grid::GridModel m_tz;
    grid::GridWidget* m_view = nullptr;
    ui::CommandBars* m_bars = nullptr;
    QWidget* m_toolbar = nullptr;
    QWidget* m_status = nullptr;
};
