// The editor window's side of the dialogs of the user's item libraries: the supplementary items
// (frmEdit_BC), the other-items library (frmEdit_QT) and the equipment and after-tax items
// (frmEdit_SB) reach their unit work through editor::UserItemsEditor.
#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/MaterialsTabPart.h"

int frmEdit::supplementarySheet() const
{
    const int tab = Tab();
    return isLoaded() && (tab == SubItemTab || tab == MeasureTab) ? tab + 1 : 0;
}

void frmEdit::putSupplementaryItems(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab)
{
    m_parts->borrowedNorms().PutBCtoEdit(vsfNewBC, vsfOldBC, newItemsTab);
}

void frmEdit::moveSupplementaryItems(const grid::GridModel& vsfOldBC)
{
    m_parts->borrowedNorms().PutBCtoQT(vsfOldBC);
}

void frmEdit::otherItemsImported()
{
    if (!isLoaded())
        return;
    m_cellHooks->TotalQTPrice();
    markChanged();
}

void frmEdit::equipmentPageWritten()
{
    if (!isLoaded())
        return;
    m_parts->materialsTab().TotalSBPrice();
    markChanged();
}
