/*
 * Decides which sheet an entry works on and which column takes its quantity, asking the current
 * tab and the unit work's display mode on each call rather than storing the answer.
 */
#include "editor/entry/EntryCore.h"

#include "editor/entry/BillCodeIndex.h"
#include "editor/sheets/EntryCells.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

namespace editor {

// Both arguments are kept as references, so they must outlive this object.
EntryCore::EntryCore(UnitWorkPages& pages, const RegionInfo& region) : m_pages(pages), m_region(region) {}

// Defined here, where BillCodeIndex is a complete type, as the unique_ptr members need for
// deletion.
EntryCore::~EntryCore() = default;

int EntryCore::gridIndex() const
{
    // Any index other than the measure sheet's falls back to the sub-item sheet.
    const int index = currentGridIndex ? currentGridIndex() : EditorGrid::SubItems;
    return index == EditorGrid::Measures ? EditorGrid::Measures : EditorGrid::SubItems;
}

grid::GridModel& EntryCore::currentGrid()
{
    return m_pages.vsfEdit(gridIndex());
}

int EntryCore::quantityColumn() const
{
    return m_pages.slot().UnitDisplay() == UnitDisplay::BaseUnits ? SheetColumns::BaseQuantity
                                                                  : SheetColumns::Quantity;
}

void EntryCore::setChangedFlags()
{
    PrjWindowInfo& slot = m_pages.slot();
    slot.NeedAnalyseSJ = -1;
    slot.NeedCollect = -1;
    slot.NeedSave = -1;
}

void InitVsf(grid::GridModel& SendVsf)
{
    // The header row stays (a pick list shows no header; the list's view draws row 0 at no
    // height).
    SendVsf.setRows(1);
    for (int col = 0; col < SendVsf.cols(); ++col)
        SendVsf.setColWidth(col, 0);
    if (SendVsf.cols() > 1)
        SendVsf.setColWidth(1, 2845);
}

}  // namespace editor
