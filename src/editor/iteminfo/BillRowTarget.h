#pragma once
#include "libraries/data/BillCharacteristics.h"

namespace grid {
class GridModel;
class GridWidget;
}

namespace iteminfo {

class ItemPaneEditor;

// What the item pane's bill panel and the item characteristics dialog share about the editor's
// bill rows.

// A bill row as the editor takes it: its kind cell reads as the number 0 (an empty cell or one
// that holds no number reads as 0; "0.5" or a number too large for a kind does not).
bool IsBillSheetRow(const grid::GridModel& sheet, int row);

// The sheet grid of the editor's current tab (the sub-item sheet or the measures sheet), or
// nullptr on other tabs and when the editor is not loaded.
grid::GridModel* CurrentBillSheet(ItemPaneEditor* editor);
// The view of that sheet, or nullptr.
grid::GridWidget* CurrentBillView(ItemPaneEditor* editor);

// Makes a row of the editor's current sheet its current row, with the cursor's column kept, and
// its top visible row.
void ShowBillRow(ItemPaneEditor& editor, grid::GridModel& sheet, int row);

// The previous or next row of the same outline level under the same parent; -1 when there is none.
int SiblingBillRow(const grid::GridModel& sheet, int row, bool next);

// An editor's sheet row as the write-back target: the name and column 48 change together, after
// one undo snapshot of the editor, and the unit work is marked changed. The name column is fitted
// in the view of the editor's current sheet.
class SheetRowTarget : public billlib::TZBillTarget {
public:
    SheetRowTarget(ItemPaneEditor& editor, grid::GridModel& sheet, int row);
    bool hasRow() const override;
    QString nameCell() const override;
    void writeNameAndText(const QString& name, const QString& tzText) override;
    void fitNameColumn() override;

private:
    ItemPaneEditor& m_editor;
    grid::GridModel& m_sheet;
    int m_row;
};

}  // namespace iteminfo
