// The editor window's side of the dialogs of the user's item libraries: the supplementary items
// (frmEdit_BC), the other-items library (frmEdit_QT) and the equipment and after-tax items
// (frmEdit_SB) reach their unit work through editor::UserItemsEditor.
#include "editor/window/UserItemsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/CellEditHooks.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/MaterialsTabPart.h"

UserItemsPart::UserItemsPart(frmEdit& window) : PartUnitWork(window), m_window(window) {}

int UserItemsPart::supplementarySheet() const
{
    const int tab = m_window.Tab();
    return m_window.isLoaded() && (tab == frmEdit::SubItemTab || tab == frmEdit::MeasureTab) ? tab + 1 : 0;
}

void UserItemsPart::putSupplementaryItems(const grid::GridModel& vsfNewBC, const grid::GridModel& vsfOldBC, bool newItemsTab)
{
    m_window.parts().borrowedNorms().PutBCtoEdit(vsfNewBC, vsfOldBC, newItemsTab);
}

void UserItemsPart::moveSupplementaryItems(const grid::GridModel& vsfOldBC)
{
    m_window.parts().borrowedNorms().PutBCtoQT(vsfOldBC);
}

void UserItemsPart::otherItemsImported()
{
    if (!m_window.isLoaded())
        return;
    m_window.m_cellHooks->TotalQTPrice();
    m_window.markChanged();
}

void UserItemsPart::equipmentPageWritten()
{
    if (!m_window.isLoaded())
        return;
    m_window.parts().materialsTab().TotalSBPrice();
    m_window.markChanged();
}
