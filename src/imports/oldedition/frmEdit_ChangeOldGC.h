#pragma once
#include <QString>
#include <QWidget>

#include <vector>

#include "imports/oldedition/OldEditionCodes.h"
#include "imports/oldedition/OldEditionListing.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 文件转换: a unit work saved by one of three older editions of the product family is chosen
// (the edition, then a norm class and a project, or a 2004 project's single works and unit work)
// and converted into a new unit work of this program, made and opened by the project manager and
// filled through the editor's entry operations (imports::oldedition). The window does not block;
// it stays open after a conversion. The editing state is switched only while a conversion writes.
class frmEdit_ChangeOldGC : public QWidget {
    Q_OBJECT

public:
    explicit frmEdit_ChangeOldGC(QWidget* parent = nullptr);
    ~frmEdit_ChangeOldGC() override;

    QRadioButton* optZH = nullptr;
    QRadioButton* optXHL = nullptr;
    QRadioButton* optQD = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lbl = nullptr;

    grid::GridModel& vsfGC() { return m_gc; }
    grid::GridModel& vsfTree() { return m_tree; }
    grid::GridModel& vsfGCInfo() { return m_staging; }
    grid::GridWidget* vsfGCView() const { return m_gcView; }
    grid::GridWidget* vsfTreeView() const { return m_treeView; }

    imports::oldedition::Edition edition() const { return m_edition; }
    QString msSysPath() const { return m_sysPath; }
    QString msDataPath() const { return m_dataPath; }
    QString msDEKind() const { return m_deKind; }
    int mlDXRow() const { return m_dxRow; }
    int miFormTag() const { return m_formTag; }

public slots:
    // Choosing an edition as its option would: the tree, the install folder and the list anew.
    void chooseEdition(imports::oldedition::Edition edition);
    void cmdSure_Click();
    // Selects a row of the class or project tree, or of the project list, as a click would.
    void selectTreeRow(int row);
    void selectProjectRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void GetOldSysPath();
    void FillDEKindTree();
    void FillGCList();
    void FillGCTree(int row);
    void vsfTree_AfterRowColChange(int row);
    void vsfGC_AfterRowColChange(int row);
    void FillWork(const QString& sendPath);

    imports::oldedition::Edition m_edition = imports::oldedition::Edition::MVPX03;
    QString m_sysPath;
    QString m_dataPath;
    QString m_deKind;
    bool m_filling = false;
    int m_dxRow = 0;
    int m_formTag = 0;
    int m_treeRow = -1;  // the rows the handlers last took
    int m_gcRow = -1;
    bool m_centred = false;
    std::vector<imports::oldedition::ProjectEntry> m_projects;

    grid::GridModel m_gc;
    grid::GridModel m_tree;
    grid::GridModel m_staging;
    grid::GridWidget* m_gcView = nullptr;
    grid::GridWidget* m_treeView = nullptr;
};
