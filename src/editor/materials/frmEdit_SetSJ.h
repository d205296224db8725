#pragma once
#include <QDialog>
#include <QPointer>

#include "editor/materials/MaterialsEditor.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace grid {
class GridWidget;
}

// 市场价输入: the tax-included market prices of the mixes of one open unit work, in a short list
// copied from the materials grid. Loading brings the resource analysis up to date when the unit
// work changed since the last one and proposes the pumped ready-mix prices for unpriced mixes; OK
// writes the prices into the materials grid and reprices the unit work. The rules are in
// PriceDialogRules.h.
class frmEdit_SetSJ : public QDialog {
    Q_OBJECT
public:
    // editor: the window to work on; nullptr takes the active editor window.
    explicit frmEdit_SetSJ(materials::MaterialsEditor* editor = nullptr, QWidget* parent = nullptr);

    materials::MaterialsEditor* editor() const { return m_editor; }
    grid::GridModel& vsfSJ() { return m_entry; }
    grid::GridWidget* vsfSJView() const { return m_view; }

    QCheckBox* chkZG = nullptr;  // 设为暂估
    QPushButton* cmdModify = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lbl = nullptr;

public slots:
    // The group prices of a ready-mix kind (1 non-pumped, 2 pumped) into the list: SendType 0 only
    // the unpriced mixes, any other value every listed mix.
    void PutSHPrice(int SendKind, int SendType);
    void cmdSure_Click();
    // 修改商砼价: the ready-mix price list, modally.
    void cmdModify_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void InitSJGrid();
    void onKeyDownEdit(int row, int col, int& keyCode);

    editor::EditorPointer<materials::MaterialsEditor> m_editor;
    grid::GridModel m_entry;
    grid::GridWidget* m_view = nullptr;
};
