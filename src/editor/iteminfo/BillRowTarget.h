#pragma once
#include <functional>

#include "libraries/data/BillCharacteristics.h"

namespace grid {
class GridModel;
}

namespace iteminfo {

class ItemPaneEditor;

// What the item pane's bill panel and the item characteristics dialog share about the editor's
// bill rows.

// A bill row as the editor takes it: by the kind's leading number, so an empty kind is a bill row.
bool IsBillSheetRow(const grid::GridModel& sheet, int row);

// The sheet grid of the editor's current tab (the sub-item sheet or the measures sheet), or
// nullptr on other tabs and when the editor is not loaded.
grid::GridModel* CurrentBillSheet(ItemPaneEditor* editor);

// The previous or next row of the same outline level under the same parent; -1 when there is none.
int SiblingBillRow(const grid::GridModel& sheet, int row, bool next);

// An editor's sheet row as the write-back target: the name and column 48 change together, after
// one undo snapshot of the editor, and the unit work is marked changed.
class SheetRowTarget : public billlib::TZBillTarget {
public:
    SheetRowTarget(ItemPaneEditor& editor, grid::GridModel& sheet, int row, std::function<void()> fit = {});
    bool hasRow() const override;
    QString nameCell() const override;
    void writeNameAndText(const QString& name, const QString& tzText) override;
    void fitNameColumn() override;

private:
    ItemPaneEditor& m_editor;
    grid::GridModel& m_sheet;
    int m_row;
    std::function<void()> m_fit;
};

}  // namespace iteminfo
