#pragma once
#include <QDialog>

#include <memory>

#include "platform/grid/GridModel.h"

class QCheckBox;
class QPushButton;

namespace grid {
class GridWidget;
struct EditEvent;
}

namespace analysis {
class AnalysisEditor;
}

// 材料指标分析 (modal, from the materials tab's 指标): the groups of the user-data file UserCLZB
// summed over the unit work's materials page and divided by its building area. 数据维护 shows the
// groups' kinds and code ranges for editing (增行, 删行, 保存修改); 重新汇总 sums again; 导出EXCEL
// writes the table as shown. Closing with unsaved group edits asks first.
class frmEdit_CJZB : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double GetJZMJ READ buildingArea WRITE setBuildingArea)
public:
    // The groups file is read from the user-data folder unless a path is given (tests).
    explicit frmEdit_CJZB(analysis::AnalysisEditor* editor, QWidget* parent = nullptr, const QString& groupsFile = {});
    ~frmEdit_CJZB() override;

    double buildingArea() const { return m_area; }
    void setBuildingArea(double area);

    grid::GridModel& table() { return m_table; }
    bool hasUnsavedEdits() const { return m_dirty; }
    QString groupsFile() const { return m_file; }

    QPushButton* cmdHZ = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QCheckBox* chkModify = nullptr;
    QPushButton* cmdEXCEL = nullptr;
    QPushButton* cmdClose = nullptr;
    grid::GridWidget* vsfCJ = nullptr;

public slots:
    void TotalCJZB();
    void Save();
    void AddRow();
    void DeleteRow();
    void SetMaintenance(bool on);
    void ExportExcel();

    // Closing (关闭, Escape, the window's close box) asks first when groups were edited.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadGroups();
    void beforeEdit(grid::EditEvent* event);
    bool mayClose();

    std::unique_ptr<analysis::AnalysisEditor> m_editor;
    grid::GridModel m_table;
    QString m_file;
    double m_area = 0;
    bool m_summed = false;
    bool m_dirty = false;
    bool m_fileUnreadable = false;  // a groups file is there but could not be used
};
