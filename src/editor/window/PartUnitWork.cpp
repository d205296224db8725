/*
 * Forwards each call to the editor window held by reference, which must outlive this object;
 * pages() and slotRecord() do not test isLoaded() first.
 */
#include "editor/window/PartUnitWork.h"

#include "editor/window/frmEdit.h"

bool PartUnitWork::isLoaded() const
{
    return m_unitWorkWindow.isLoaded();
}

UnitWorkPages& PartUnitWork::pages()
{
    return m_unitWorkWindow.pages();
}

PrjWindowInfo& PartUnitWork::slotRecord()
{
    return m_unitWorkWindow.slotRecord();
}
