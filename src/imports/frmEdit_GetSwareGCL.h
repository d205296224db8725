#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/grid/GridModel.h"

class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入清华斯维尔文件: another vendor's takeoff file (.jgk) previewed and imported into the unit work
// of the editor window active when the dialog was made (imports::takeoff). Modal over the editor.
// 导入 stays disabled until a file has been read.
class frmEdit_GetSwareGCL : public QDialog {
    Q_OBJECT

public:
    explicit frmEdit_GetSwareGCL(QWidget* parent = nullptr);
    ~frmEdit_GetSwareGCL() override;

    void setTargetEditor(QWidget* editor);
    grid::GridModel& vsfExcel() { return m_grid; }
    QPushButton* cmdPut = nullptr;

public slots:
    void GetSwareFile();
    // Reads a file into the preview; a refused or failed reading is told and clears the preview.
    bool FillSwareData(const QString& path);
    void cmdPut_Click();

private:
    QPointer<frmEdit> m_editor;
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    bool m_read = false;
};
