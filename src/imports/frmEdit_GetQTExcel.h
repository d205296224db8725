#pragma once
#include <QDialog>
#include <QPointer>

#include "imports/OtherItemsImport.h"
#include "platform/grid/GridModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入Excel文件: a workbook sheet's rows into the other-items page of the active unit work (kind 0,
// norm mode), or into the day-work (kind 1) or special-items (kind 2) table of the other items'
// detail window that shows it (its owner). The page is totalled afterwards; the detail window
// totals its tables itself.
class frmEdit_GetQTExcel : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetWindowKind READ GetWindowKind WRITE setGetWindowKind)

public:
    explicit frmEdit_GetQTExcel(QWidget* parent = nullptr);

    int GetWindowKind() const { return m_kind; }
    void setGetWindowKind(int kind);
    void setTargetEditor(QWidget* editor);
    // The detail table written for kinds 1 and 2 (the owner's, unless a test gives one).
    void setDetailTable(grid::GridModel* table) { m_detailTable = table; }

    grid::GridModel& vsfExcel() { return m_grid; }
    imports::OtherItemsColumns columns() const;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDW = nullptr;
    QLineEdit* txtSL = nullptr;
    QLineEdit* txtDJ = nullptr;
    QComboBox* cmbSheet = nullptr;
    QPushButton* cmdPut = nullptr;

public slots:
    void OpenExcelFile();
    bool LoadWorkbook(const QString& path);
    void ShowSheet(int sheet);
    void cmdDel_Click();
    void cmdPut_Click();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    grid::GridModel* detailTable() const;

    int m_kind = 0;
    QPointer<frmEdit> m_editor;
    grid::GridModel* m_detailTable = nullptr;
    QString m_file;
    grid::GridModel m_grid;
    grid::GridWidget* m_view = nullptr;
    QLabel* m_labels[5] = {};
};
