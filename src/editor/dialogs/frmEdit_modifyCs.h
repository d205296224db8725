#pragma once
#include <QDialog>

#include "editor/dialogs/AuxDialogsEditor.h"
#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 修改措施费率: the rates of the rate-based measure items of the active unit work in one table;
// the changed ones are written back and the measure sheet is computed again
// (MeasureRateTable.h). A rate that is not a number is refused as it is typed.
class frmEdit_modifyCs : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_modifyCs(editor::AuxDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel vsfCSFLModel;
    grid::GridWidget* vsfCSFL = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

private:
    editor::EditorPointer<editor::AuxDialogsEditor> m_editor;
};
