#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/grid/GridModel.h"

namespace grid {
class GridWidget;
}

// The region picker of the three library windows (材机库管理, the consumption-norm material library
// and its machine-shift and mix library): up to four marked regions of its grid, filled by the
// window it serves, passed on to that window through GetDJCount, GetDJCoreDJCodeStr,
// GetDJCoreNameStr and, last, GetDJCoreCodeStr whenever the marked regions change.
class frmmanagerCJ_DJCoreCode : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetShowForm READ showForm WRITE setGetShowForm)
public:
    explicit frmmanagerCJ_DJCoreCode(QWidget* parent = nullptr);
    ~frmmanagerCJ_DJCoreCode() override;

    QString showForm() const { return m_showForm; }
    void setGetShowForm(const QString& name) { m_showForm = name; }
    // The window the choice goes to (the one named by GetShowForm).
    void setTarget(QObject* window) { m_target = window; }

    grid::GridModel& vsgDQ() { return m_dq; }
    grid::GridWidget* gridView() const { return m_view; }

    // A click on a row: its mark toggled ("最多能查看四个地区价格！" for a fifth), then the marked
    // regions, in the grid's order, passed on when they differ from those passed last.
    void ClickRow(int row);
    // The codes passed last, ";"-joined (kept for the program's run, as the picker exists once).
    static QString passedCodes();

private:
    grid::GridModel m_dq;
    grid::GridWidget* m_view = nullptr;
    QString m_showForm;
    QPointer<QObject> m_target;
};
