#pragma once
#include <QWidget>

#include "platform/grid/GridModel.h"

class QTabWidget;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}
namespace legacy {
class RegionListPane;
}

// A borderless band over the norm library window with three tabs: 地区 (its regions; choosing one
// sets the window's region, a find locates one by name), 专业 (the norm systems; choosing one
// switches the window) and 章节 (the chapter outline of the system; choosing one moves the
// window's norm list to the chapter's first norm). Whoever shows it fills the region and
// specialty lists and hands it the system's connection before it loads.
class frmManagerDE_ChartIndex : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString GetSystemCode READ systemCode WRITE setGetSystemCode)
public:
    explicit frmManagerDE_ChartIndex(QWidget* parent = nullptr);
    ~frmManagerDE_ChartIndex() override;

    void setGetConectionStr(db::Connection* norm) { m_norm = norm; }
    QString systemCode() const { return m_systemCode; }
    void setGetSystemCode(const QString& code) { m_systemCode = code; }

    // Form_Load: the region list's current row set to its first, the chapter list built.
    void load();
    // The chapter outline built again through the connection; a failed query is told once and
    // the list keeps the rows read.
    void InittreChartIndex();

    grid::GridModel& regions();
    grid::GridModel& systems() { return m_systems; }
    grid::GridModel& chapters() { return m_chapters; }
    legacy::RegionListPane* regionPane() const { return m_regionPane; }
    QTabWidget* tabs() const { return tabDEIndex; }
    grid::GridWidget* chapterView() const { return vsgDMSY; }
    grid::GridWidget* systemView() const { return vsgDE; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chapterChanged(int row);
    void systemChanged(int row);

    db::Connection* m_norm = nullptr;
    QString m_systemCode;
    QTabWidget* tabDEIndex;
    legacy::RegionListPane* m_regionPane;
    grid::GridModel m_systems, m_chapters;
    grid::GridWidget* vsgDE;
    grid::GridWidget* vsgDMSY;
    int m_systemRow = -1, m_chapterRow = -1;
    int m_filling = 0;
    bool m_loaded = false;
};
