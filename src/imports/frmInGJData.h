#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/grid/GridModel.h"

class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入钢筋数据...: a rebar summary (.HZ or .MVHZ) previewed and its norms inserted above the current
// row of the sub-item sheet of the editor window active when the dialog was made
// (imports::rebar). Modal over the editor. 导入 stays disabled until a file has been read.
class frmInGJData : public QDialog {
    Q_OBJECT

public:
    explicit frmInGJData(QWidget* parent = nullptr);
    ~frmInGJData() override;

    void setTargetEditor(QWidget* editor);
    grid::GridModel& gidGJ() { return m_grid; }
    QPushButton* cmdIn = nullptr;

public slots:
    void GetGJData();
    // Reads a file into the preview; whatever fails is told and clears the preview.
    bool ReadFile(const QString& path);
    void cmdIn_Click();

private:
    QPointer<frmEdit> m_editor;
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    bool m_read = false;
};
