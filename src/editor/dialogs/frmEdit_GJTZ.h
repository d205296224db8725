#pragma once
#include <QDialog>

#include "editor/dialogs/BulkItemsEditor.h"
#include "platform/grid/GridModel.h"

class QPushButton;
namespace grid {
class GridWidget;
}

// 钢筋调整: actual tonnages of nine rebar adjustment norms typed into column 3; OK puts one norm
// row for each into the sub-item sheet above its current row, all or none.
class frmEdit_GJTZ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_GJTZ(editor::BulkItemsEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel list;
    grid::GridWidget* vsfGJ = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();

private:
    editor::EditorPointer<editor::BulkItemsEditor> m_editor;
};
