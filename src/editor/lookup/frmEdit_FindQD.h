#pragma once
#include <QDialog>

#include "editor/lookup/BillsOfNorm.h"
#include "editor/lookup/LookupEditor.h"
#include "platform/grid/GridModel.h"

class QLineEdit;
class QPushButton;
namespace db {
class Connection;
}
namespace grid {
class GridWidget;
}

// 反查定额所属清单: the bill items of the library whose work contents name a norm, beside the
// editor that was active when the dialog loaded, in that editor's bill edition; a double click or
// 导入 puts the chosen bill item into its sheet. It stays open (on top, not modal) for further
// searches and inserts.
class frmEdit_FindQD : public QDialog {
    Q_OBJECT
public:
    // The editor served is the one active when the dialog is made, unless one is given; the library
    // is read through `conn` (nullptr: the main connection).
    explicit frmEdit_FindQD(lookup::LookupEditor* editor = nullptr, db::Connection* conn = nullptr, QWidget* parent = nullptr);

    grid::GridModel& results() { return m_qd; }
    grid::GridWidget* resultsView() const { return vsfQD; }
    lookup::LookupEditor* servedEditor() const { return m_editor.get(); }

    QLineEdit* txtDECode = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdPut = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdFind_Click();
    // The bill item of the current row into the editor's sheet (bill mode only).
    void cmdPut_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::Connection* connection() const;

    db::Connection* m_conn = nullptr;
    editor::EditorPointer<lookup::LookupEditor> m_editor;
    grid::GridModel m_qd;
    grid::GridWidget* vsfQD = nullptr;
};
