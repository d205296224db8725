#pragma once
#include <QString>
#include <QWidget>

#include "platform/grid/GridModel.h"

namespace grid {
class GridWidget;
}

// 价目表说明: the explanation of the consumption-norm material library, the shipped grid file
// SysFile/Help/JMB_SM, shown in a band of that library and of the norm library window.
class frmManagerCJ_XHLSM : public QWidget {
    Q_OBJECT
public:
    // The program folder's file, loaded at once; an empty grid when it is missing or damaged.
    frmManagerCJ_XHLSM();
    explicit frmManagerCJ_XHLSM(const QString& appPath, QWidget* parent = nullptr);
    ~frmManagerCJ_XHLSM() override;

    grid::GridModel& vsgSM() { return m_sm; }
    bool loaded() const { return m_loaded; }

private:
    grid::GridModel m_sm;
    grid::GridWidget* m_view = nullptr;
    bool m_loaded = false;
};
