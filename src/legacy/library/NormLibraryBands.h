#pragma once
#include <QWidget>
#include <functional>

#include "platform/grid/GridModel.h"

class QLineEdit;
class frmManagerDE;
namespace grid {
class GridWidget;
}

// What the older bands of the norm library share: the norm library window they drive (its one
// shared instance, reached through a hook that start-up fills) and the region list with its find
// bar.
namespace legacy {

using NormLibraryLookup = std::function<frmManagerDE*()>;
void setNormLibraryLookup(NormLibraryLookup lookup);
// The loaded norm library window, or nullptr.
frmManagerDE* normLibrary();

// The region list vsgDQ (column 1 the name, 2 the region code, as the norm library lays out its
// regions) under the bar barMain with 快速定位 and its text field. Choosing another row sets the
// norm library window's region; a find makes the first region whose name contains the text the
// list's top and current row, which chooses it.
class RegionListPane : public QWidget {
    Q_OBJECT
public:
    explicit RegionListPane(QWidget* parent = nullptr);

    grid::GridModel& regions() { return m_regions; }
    grid::GridWidget* view() const { return vsgDQ; }
    QLineEdit* findText() const { return tool_FindTxt; }
    // The list's current row set to its first, without choosing it.
    void resetCurrentRow();
    // 快速定位 with the text given.
    void find(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rowChanged(int row);

    grid::GridModel m_regions;
    grid::GridWidget* vsgDQ;
    QWidget* barMain;
    QLineEdit* tool_FindTxt;
    int m_row = -1;
    int m_filling = 0;
};

}  // namespace legacy
