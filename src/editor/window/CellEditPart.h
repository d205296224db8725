#pragma once
#include <QObject>
#include <QString>

class frmEdit;

namespace editor {
struct CellEditContext;
}
namespace grid {
class GridWidget;
}

// The editor window's typing into its grids (see editor::vsfEdit_AfterEdit): the cell-edit
// handler of every grid with the hooks it calls, the information grid's edits, the unit display
// and 工程量乘系数. Its public slots are procedures the tab tools and other windows call by name,
// the main window's ChangeUnitDisplay among them.
class CellEditPart : public QObject {
    Q_OBJECT

public:
    explicit CellEditPart(frmEdit& window);

public slots:
    // The cell-edit handler of every grid; entry and the importers call it for rows they wrote.
    void vsfEdit_AfterEdit(int Index, int Row, int Col);
    // The unit display: column 8 kept, column 7 rewritten for the new display (SendKind 1 base
    // units, else norm units) on sheet SendIndex (2 or 3). ChangeUnitDisplay does both sheets of
    // the mode, reprices them, and records the display (record, information row 25, column 7).
    void ChangeUnit(int SendIndex, int SendKind);
    // 工程量乘系数 on the sheet of the tab shown (SendIndex 0 current, 1 marked, 2 all, 3 selected rows).
    void MakeGclCoe(int SendIndex, double SendCoe);
    void ChangeUnitDisplay(int SendKind);

public:
    // The window's steps: the hooks set when the window loads, a grid's edits connected.
    void setUpCellEdits();
    void connectCellEdits(int gridIndex, grid::GridWidget* view);

private:
    editor::CellEditContext cellEditContext();
    void afterInfoEdit(int row, int col);

    frmEdit& m_window;
    // The cell of the edit being typed and the text it held before.
    struct TypedEdit {
        int grid = -1;
        int row = -1;
        int col = -1;
        QString before;
    };
    TypedEdit m_typedEdit;
};
