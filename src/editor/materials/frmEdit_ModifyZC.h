#pragma once
#include <QDialog>
#include <QPointer>

#include "platform/grid/GridModel.h"
#include "editor/materials/MaterialsEditor.h"

class QLineEdit;
class QPushButton;
namespace grid {
class GridWidget;
}

// 统一修改主材价: the main materials of the materials grid with their names, prices and tax
// rates, to change one by one or all by a coefficient; OK writes the changes into the materials
// grid and the matching main-material rows of the sub-item sheet. The rules are in
// PriceDialogRules.h.
class frmEdit_ModifyZC : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_ModifyZC(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel& vsfZC() { return m_list; }
    grid::GridWidget* vsfZCView() const { return m_view; }
    QLineEdit* txtCoe = nullptr;
    QPushButton* cmdCoe = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    // "=": every price times the coefficient, after the question.
    void cmdCoe_Click();
    void cmdSure_Click();

private:
    editor::EditorPointer<materials::MaterialsEditor> m_editor;
    grid::GridModel m_list;
    grid::GridWidget* m_view = nullptr;
};
