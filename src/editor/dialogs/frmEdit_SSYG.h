#pragma once
#include <QDialog>

#include "editor/dialogs/BulkItemsEditor.h"
#include "editor/dialogs/SandScreening.h"

class QPushButton;
class QRadioButton;

// 调用筛砂用工: the labour of screening the sand of the sheet's mortars put in as norm "3-5-6":
// one total row at the current row, one row after each mortar-consuming norm, or one after the
// current norm. Inputs, set before it is shown: GetTabindex (the sheet grid), GetRow (its current
// row) and GetJLDW (the unit display; 2 divides the quantities by 10).
class frmEdit_SSYG : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int GetTabindex MEMBER GetTabindex)
    Q_PROPERTY(int GetRow MEMBER GetRow)
    Q_PROPERTY(int GetJLDW MEMBER GetJLDW)
public:
    explicit frmEdit_SSYG(editor::BulkItemsEditor* editor = nullptr, QWidget* parent = nullptr);

    int GetTabindex = 2;
    int GetRow = 0;
    int GetJLDW = 1;

    QRadioButton* optZSL = nullptr;
    QRadioButton* optFBSL = nullptr;
    QRadioButton* optBXSL = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

    editor::SandMode mode() const;
    // The norm system of a code, as the rows are read (replaceable in tests).
    editor::NormSystemByCode normSystems;

public slots:
    void cmdSure_Click();
    // Works out the sand and, when all rows were read, puts the rows in and renumbers the sheet.
    void AnalyzSSYG();

private:
    editor::EditorPointer<editor::BulkItemsEditor> m_editor;
};
