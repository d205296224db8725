#pragma once
#include <QDialog>
#include <QPointer>

#include "ebid/bideval/TenderPackage.h"
#include "platform/grid/GridModel.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmEdit;
namespace grid {
class GridWidget;
}

// 导入青岛市招标格式文件: a tender package (.qdz) browsed, its project tree shown, the bills with their
// quotas and the measure bills of the unit work clicked listed, and "导入分部、措施" writing both
// lists into the editor window that was active when the dialog was made (ImportTender). Modal
// over the editor; it stays open after an import.
class frmEdit_GetPB : public QDialog {
    Q_OBJECT

public:
    explicit frmEdit_GetPB(QWidget* parent = nullptr);
    ~frmEdit_GetPB() override;

    void setTargetEditor(QWidget* editor);
    QTreeWidget* tvData() const { return m_tree; }
    grid::GridModel& vsfData() { return m_bills; }
    grid::GridModel& vsfDataCS() { return m_measures; }
    const bideval::TenderPackage& package() const { return m_package; }

public slots:
    void cmdOpen_Click();
    // Opens the package at `path`: a refused one is told and changes nothing in the dialog.
    bool OpenPackage(const QString& path);
    // Fills both lists for the node of that h_ProjectOrg ID (empty for a project or single works).
    void tvData_Click(qint64 id);
    void cmdSure_Click();

private:
    void FillTree();

    QPointer<frmEdit> m_editor;
    bideval::TenderPackage m_package;
    grid::GridModel m_bills;
    grid::GridModel m_measures;
    QTreeWidget* m_tree = nullptr;
    grid::GridWidget* m_billView = nullptr;
    grid::GridWidget* m_measureView = nullptr;
    QPushButton* m_cmdOpen = nullptr;
    QPushButton* m_cmdSure = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
