#pragma once
#include "editor/sheets/UnitWorkEditor.h"

namespace grid {
class GridModel;
}

namespace editor {

// What the dialogs of the user's item libraries (supplementary items, other items, equipment and
// after-tax items) ask of the editor window of their unit work beyond its pages and slot record.
// The window implements it.
class UserItemsEditor : public virtual UnitWorkEditor {
public:
    // The sheet the supplementary items are listed from and written to: the grid index of the
    // sub-item (2) or measure sheet (3) when one of them is shown, else 0.
    virtual int supplementarySheet() const = 0;
    // PutBCtoEdit and PutBCtoQT of the window, on the dialog's grids.
    virtual void putSupplementaryItems(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC,
                                       bool newItemsTab) = 0;
    virtual void moveSupplementaryItems(const grid::GridModel& vsfOldBC) = 0;
    // Items were put into the other-items sheet: its amounts and totals are recomputed and the unit
    // work is marked changed.
    virtual void otherItemsImported() = 0;
    // The equipment page was written: the unit work's equipment total is taken afresh from it and
    // the unit work is marked changed.
    virtual void equipmentPageWritten() = 0;

protected:
    ~UserItemsEditor() = default;
};

}  // namespace editor
