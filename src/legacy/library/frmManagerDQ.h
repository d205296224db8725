#pragma once
#include <QDialog>

namespace legacy {
class RegionListPane;
}
namespace grid {
class GridModel;
}

// A small tool window with the region list and its find bar alone: choosing or finding a region
// sets the norm library window's region. Whoever shows it fills the list.
class frmManagerDQ : public QDialog {
    Q_OBJECT
public:
    explicit frmManagerDQ(QWidget* parent = nullptr);

    grid::GridModel& regions();
    legacy::RegionListPane* regionPane() const { return pic; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    legacy::RegionListPane* pic;
    bool m_loaded = false;
};
