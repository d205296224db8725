#pragma once
#include <QDialog>
#include <array>

#include "editor/dialogs/BulkItemsEditor.h"
#include "platform/grid/GridModel.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 建筑物超高人工、机械增加: the over-height norms of BillMain's table JX put into the active sheet
// for a scope (no undo snapshot meanwhile) or cleared from the whole sheet.
class frmEdit_JX : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_JX(editor::BulkItemsEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel list;
    grid::GridWidget* vsfJX = nullptr;
    std::array<QRadioButton*, 4> optScope{};
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExplain = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* fraExplain = nullptr;

    int scope() const;
    // The code of the list row the buttons work on, empty when the list has no rows.
    QString chosenCode() const;

public slots:
    void cmdInsert_Click();
    void cmdClear_Click();
    void cmdExplain_Click();

private:
    editor::EditorPointer<editor::BulkItemsEditor> m_editor;
};
