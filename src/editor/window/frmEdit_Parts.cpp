// What the editor window hands on to its areas' parts (EditorParts): the tab shown and the sheet
// commands' shared state.
#include "editor/window/frmEdit.h"

#include "editor/window/BorrowedNormsPart.h"
#include "editor/window/CellEditPart.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/NormFollowUpsPart.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/SheetCommandsPart.h"
#include "editor/window/SheetEventsPart.h"
#include "editor/window/SheetRowsPart.h"
#include "editor/window/SheetSortPart.h"
#include "editor/window/TabToolsPart.h"
#include "editor/window/TabSwitchPart.h"

int frmEdit::Tab() const
{
    return m_parts->tabSwitch().Tab();
}

void frmEdit::setTab(int tab)
{
    m_parts->tabSwitch().setTab(tab);
}

editor::SheetContext& frmEdit::sheetContext()
{
    return m_parts->sheetCommands().sheetContext();
}

grid::GridModel* frmEdit::shownGrid(int index)
{
    return m_parts->sheetCommands().shownGrid(index);
}
