#pragma once
#include <QWidget>

#include <memory>

#include "analysis/checks/DataChecks.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace grid {
class GridWidget;
}

namespace analysis {
class AnalysisEditor;
}

// The two check windows (modeless, beside the editor they were opened for and on top): each run
// fills the result grid; a double click on a finding takes that editor to its tab and row; the
// re-run button runs again on the editor as it stands; 导出Excel writes the list. A window is bound
// to its editor for its whole life and closes when that editor closes.
class DataCheckWindow : public QWidget {
    Q_OBJECT
public:
    ~DataCheckWindow() override;

    grid::GridModel& table() { return m_table; }
    analysis::AnalysisEditor* editor() const { return m_editor.get(); }

    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Label1 = nullptr;
    grid::GridWidget* vsfData = nullptr;

public slots:
    // InitVsfData, then the window's run.
    void Rerun();
    // The locate step for a row of the result grid (a double click on it).
    void Locate(int row);
    void PuttoExcel();

protected:
    DataCheckWindow(analysis::checks::CheckKind kind, analysis::AnalysisEditor* editor);
    // The run of the window over its editor; throws what fails.
    virtual void run() = 0;
    // The run, told once when it fails (the rows found so far stay).
    void runTold();
    void addButtons(QWidget* extra);

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;

private:
    analysis::checks::CheckKind m_kind;
};

// 工程数据自检: rows with a code but an empty unit, a zero quantity or a zero unit price.
class frmEdit_GCCheck : public DataCheckWindow {
    Q_OBJECT
public:
    explicit frmEdit_GCCheck(analysis::AnalysisEditor* editor);
    QLabel* Label2 = nullptr;

protected:
    void run() override;
};

// 同类项单价对比: the rows of the current sheet that carry the current row's code.
class frmEdit_GCDJBD : public DataCheckWindow {
    Q_OBJECT
public:
    explicit frmEdit_GCDJBD(analysis::AnalysisEditor* editor);
    QCheckBox* chkMC = nullptr;

protected:
    void run() override;
};
