#pragma once
#include <QDialog>
#include <array>

#include "editor/dialogs/BulkItemsEditor.h"
#include "platform/grid/GridModel.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 说明系数: the explanation coefficients of the unit work's main norm system put into the active
// sheet for a scope, one at a time by double click, or cleared from the whole sheet. The inputs
// are properties set before it is shown: GetJJKind (overwritten at load by the unit work's pricing
// mode) and GetSystemXH, the position of the norm system whose list is shown.
class frmEdit_SMXS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetJJKind MEMBER GetJJKind)
    Q_PROPERTY(int GetSystemXH MEMBER GetSystemXH)
public:
    explicit frmEdit_SMXS(editor::BulkItemsEditor* editor = nullptr, QWidget* parent = nullptr);

    int GetJJKind = 0;
    int GetSystemXH = 0;

    grid::GridModel list;
    grid::GridWidget* vsfZC = nullptr;
    QLineEdit* txtCode = nullptr;
    std::array<QRadioButton*, 3> optScope{};
    QPushButton* cmdInsert = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClose = nullptr;

    int scope() const;

public slots:
    void cmdInsert_Click();
    void cmdClear_Click();
    void insertOne(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    editor::EditorPointer<editor::BulkItemsEditor> m_editor;
    bool m_loaded = false;
};
