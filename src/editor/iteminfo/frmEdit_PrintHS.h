#pragma once
#include <QDialog>

#include "platform/grid/GridModel.h"

namespace grid {
class GridWidget;
}

// 临时换算数据: the conversion sheet of the norm row the item pane shows, written on
// "输出Excel" as a workbook named after the norm code in 临时换算 under the program folder. The
// pane sets the properties and shows it modally; the sheet is built when it first shows (or by
// Form_Load) from the pane's resource grid.
class frmEdit_PrintHS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetDEH MEMBER m_code)
    Q_PROPERTY(QString GetDEName MEMBER m_name)
    Q_PROPERTY(QString GetDEDW MEMBER m_unit)
    Q_PROPERTY(double GetDJ MEMBER m_price)
    Q_PROPERTY(double GetRDDJ MEMBER m_labour)
    Q_PROPERTY(double GetCLDJ MEMBER m_material)
    Q_PROPERTY(double GetJXDJ MEMBER m_machine)

public:
    explicit frmEdit_PrintHS(QWidget* parent = nullptr);
    ~frmEdit_PrintHS() override;

    // Builds the sheet from the properties and the given resource grid (the pane's, when null).
    void Form_Load(const grid::GridModel* resources = nullptr);
    grid::GridModel& sheet() { return m_sheet; }
    // 输出Excel: writes the workbook and closes; a failure keeps the dialog open.
    void cmdPuttoExcel_Click();
    // Where workbooks go (临时换算 under the program folder unless set, for tests).
    QString folder;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_code, m_name, m_unit;
    double m_price = 0, m_labour = 0, m_material = 0, m_machine = 0;
    bool m_built = false;
    grid::GridModel m_sheet;
    grid::GridWidget* vsfCJ = nullptr;
};
