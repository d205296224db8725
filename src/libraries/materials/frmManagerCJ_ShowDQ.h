#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}
namespace ui {
class CommandBars;
}

// The region band of the material library: the regions of the system's region table as an
// outline, a quick find by name (快速定位, or Enter in the box), and a row change that switches
// the window to that region (its GetSCoreName, GetDJCode, then GetScoreCode).
class frmManagerCJ_ShowDQ : public QWidget {
    Q_OBJECT
public:
    explicit frmManagerCJ_ShowDQ(QWidget* parent = nullptr);
    ~frmManagerCJ_ShowDQ() override;

    grid::GridModel& vsgDQ() { return m_dq; }
    grid::GridWidget* gridView() const { return m_view; }
    ui::CommandBars& barMain() const { return *m_bar; }

    // Fills the grid from the region table (modForDE.FillDQToVsg) with the row of `currentCode`
    // current, telling the window nothing. Throws on a failed read.
    void Fill(db::Connection& billMain, const QString& regionTable, const QString& currentCode);
    // The window told of a row change.
    void setTarget(QObject* window) { m_target = window; }
    // The quick find of the box's text in the region names.
    void QuickFind();
    // The grid's current row changed to `row` (by the user, or a find).
    void RowChanged(int row);

private:
    grid::GridModel m_dq;
    grid::GridWidget* m_view = nullptr;
    ui::CommandBars* m_bar = nullptr;
    QPointer<QObject> m_target;
    int m_row = -1;
    bool m_filling = false;
};
