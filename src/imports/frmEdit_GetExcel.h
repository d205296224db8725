#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

#include "imports/core/SpreadsheetWriters.h"
#include "platform/grid/GridModel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// Excel、Word文件导入...: a sheet of a workbook (.xlsx, .xls) or the first table of a Word
// document (.docx) previewed, its columns named in the six boxes, the preview cleaned with the
// code and name tools, and "导入(&D)" writing the rows into the unit work of the editor window
// active when the dialog was made (imports::PutSpreadsheet). Modal over the editor.
class frmEdit_GetExcel : public QDialog {
    Q_OBJECT

public:
    explicit frmEdit_GetExcel(QWidget* parent = nullptr);
    ~frmEdit_GetExcel() override;

    void setTargetEditor(QWidget* editor);
    grid::GridModel& vsfExcel() { return m_grid; }
    imports::SpreadsheetColumns columns() const;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtTZ = nullptr;
    QLineEdit* txtDW = nullptr;
    QLineEdit* txtSL = nullptr;
    QLineEdit* txtDJ = nullptr;
    QComboBox* cmbSheet = nullptr;
    QPushButton* cmdPut = nullptr;

public slots:
    void OpenSourceFile();
    // Loads a file (its first sheet or its first table); a file that cannot be read is named in a
    // message and clears the preview, so nothing stale can be imported.
    bool LoadSourceFile(const QString& path);
    void LoadExcelSheet(int sheet);
    void cmdDel_Click();
    void cmdBM_Click();
    void cmdMBDel_Click();
    void cmdHB_Click();
    void cmdPut_Click();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void clearPreview();

    QPointer<frmEdit> m_editor;
    QString m_file;
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
};
