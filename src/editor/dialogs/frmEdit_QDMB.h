#pragma once
#include <QDialog>

#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/dialogs/BillTemplate.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 调用清单模板进行组价: bill items of the sub-item sheet of the editor window active when it loads
// priced from a saved bill pricing template. The current list is a copy of the sheet; the
// template list the chosen 分部清单组价.qdmb. The work is done by editor::FindQDCode,
// FilterSourceQD and ApplyBillTemplate; the editor is asked only to reprice its sheet.
class frmEdit_QDMB : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_QDMB(editor::AuxDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel current;  // vsfCurrent
    grid::GridModel source;   // vsfSource
    grid::GridWidget* vsfCurrent = nullptr;
    grid::GridWidget* vsfSource = nullptr;
    QRadioButton* optPath_GC = nullptr;
    QRadioButton* optPath_File = nullptr;
    QLineEdit* txtFilePath = nullptr;
    QPushButton* cmdView = nullptr;
    QRadioButton* optCode9 = nullptr;
    QRadioButton* optCode12 = nullptr;
    QCheckBox* chkName = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdClear = nullptr;
    QRadioButton* optCurrentRow = nullptr;
    QRadioButton* optSelectRow = nullptr;
    QRadioButton* optAllRow = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;

    editor::TemplateScope scope() const;
    editor::TemplateMatchRule rule() const;

public slots:
    void cmdView_Click();
    // True when the file was read into the template list.
    bool LoadQDMB(const QString& path);
    void FindQDCode();
    void ClearQDCode();
    void FilterSourceQD(int row);
    void vsfSource_DblClick();
    void ApplyQDMB();
    // Copies conversion file OldHSCode of SendPath into the unit work as NewHSCode, with its
    // temporary materials.
    void RowPasteHSInfo(const QString& SendPath, long OldHSCode, long NewHSCode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void LoadCurrentQD();
    void setListColumns(grid::GridModel& list, bool templateList);

    editor::EditorPointer<editor::AuxDialogsEditor> m_editor;
    bool m_loaded = false;
    int m_filteredRow = -1;
};
