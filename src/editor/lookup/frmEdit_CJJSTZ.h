#pragma once
#include <QDialog>

#include "editor/lookup/PriceAdjustment.h"
#include "editor/lookup/SideTablesEditor.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
namespace grid {
class GridWidget;
}

// 材料暂估价/工料机费用调整表: confirmed prices of provisional materials and construction-period
// prices of the other resources, with their differences (beyond the risk range for the latter).
// The table is built from the saved materials page CJ at every opening and takes back what the
// page CJ_TZ kept; closing keeps it in CJ_TZ and writes the sum of the differences into the
// other items' "价格调整费用". The rules are in PriceAdjustment.h.
class frmEdit_CJJSTZ : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_CJJSTZ(lookup::SideTablesEditor* editor = nullptr, QWidget* parent = nullptr);

    grid::GridModel vsfLXModel;    // the display kinds: row 1 provisional, row 2 the others
    grid::GridWidget* vsfLX = nullptr;
    grid::GridModel vsfCJTZModel;  // the table
    grid::GridWidget* vsfCJTZ = nullptr;
    QLineEdit* txtD = nullptr;     // the risk range in per cent
    QLabel* lblNote = nullptr;

    lookup::AdjustKind shownKind() const { return m_kind; }

public slots:
    // Shows a kind as if its row of the kind list became current.
    void ShowTZKind(lookup::AdjustKind kind);
    // Closing keeps the table and puts its sum into the other items (nothing for an empty table).
    void done(int result) override;

private:
    void InitKindList();
    void loadTable();
    void afterPriceEdit(int row);
    void GoNextTZRow(int row);
    void PutTZToQT();

    editor::EditorPointer<lookup::SideTablesEditor> m_editor;
    lookup::AdjustKind m_kind = lookup::AdjustKind::Provisional;
    bool m_closed = false;
};
