#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace grid {
class GridWidget;
}
namespace analysis {
class AnalysisEditor;
}

// 信息价设置 (modal, from the materials tab's 信息价): the unit work's materials priced with
// information prices (工程造价信息价) or market inquiry prices (市场询价), typed or imported from
// station files (one, or several averaged), project information files and workbooks, raised by the
// combined coefficient; 设置为市场价 makes them the unit work's market prices (the materials tab and
// the sub-item sheet's main materials, repriced) and closes. The grid is kept as the unit work's
// page CJXXJ however the dialog closes, and comes back at the next opening.
class frmEdit_CJXXJ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_CJXXJ(analysis::AnalysisEditor* editor, QWidget* parent = nullptr);
    ~frmEdit_CJXXJ() override;

    grid::GridModel& priceGrid() { return m_grid; }
    grid::GridWidget* gridView() const { return vsfCJ; }
    QLineEdit* coefficientBox() const { return txtCoe; }
    QCheckBox* taxIncludedBox() const { return chkHS; }
    QPushButton* button(const QString& name) const;
    QString sourceLabel() const;
    QString statusText() const;
    // <WorkFolder>/CJXXJ of the unit work; empty without one.
    QString pagePath() const;

public slots:
    void cmdGet_Click();
    void cmdMove_Click();
    void cmdSave_Click();
    void cmdEXCEL_Click();
    void cmdSure_Click();
    void cmdFind_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    void afterEdit(int row, int col);
    void coefficientChanged();
    void fitPriceColumns();
    void showSource(const QString& source);
    void saveCJXXJ();

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_grid;    // vsfCJ
    grid::GridModel m_opened;  // the grid as the opening left it
    bool m_loaded = false;
    bool m_saved = false;
    QWidget* Frame1 = nullptr;
    QLineEdit* txtCoe = nullptr;
    QCheckBox* chkHS = nullptr;
    QProgressBar* cp = nullptr;
    QLabel* lbl = nullptr;
    QLabel* lbInfo = nullptr;
    grid::GridWidget* vsfCJ = nullptr;
};
