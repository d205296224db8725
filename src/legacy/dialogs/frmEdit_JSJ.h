#pragma once
#include <QDialog>

#include "legacy/dialogs/ScaffoldingFees.h"
#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 各册脚手架搭拆费: the installation scaffolding items of table jsj with each one's base, rate,
// labour share and fee. It only shows them: nothing is returned or written. The bases are the
// labour of the active unit work's installation norms per item, as its live scaffolding items
// take them; 0 without a unit work.
class frmEdit_JSJ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_JSJ(QWidget* parent = nullptr);

    // The bases the table is filled with (before it shows; by default the active unit work's).
    void setBases(const legacy::ScaffoldingBaseTable& bases);
    // Fills the table (its first showing does so); a failure is told and the rows read stay.
    void load();

    grid::GridModel& vsfJSJ() { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();

    grid::GridModel m_grid;
    grid::GridWidget* m_view;
    QPushButton* cmdSure;
    QPushButton* cmdCacel;
    legacy::ScaffoldingBaseTable m_bases{};
    bool m_basesGiven = false;
    bool m_loaded = false;
};

// The bases of the active unit work's sub-item sheet; all 0 without an editor window.
legacy::ScaffoldingBaseTable ActiveScaffoldingBases();
