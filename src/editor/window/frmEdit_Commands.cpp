// The editor window's sheet commands: numbering and folding, marker rows and row marks. The
// work is done by the procedures of editor/commands on the page grids; the window picks the grid
// and hands over the unit work's values.
#include "editor/window/frmEdit.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/RowMarks.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "storage/PrjWindowInfo.h"

editor::SheetContext& frmEdit::sheetContext()
{
    if (isLoaded()) {
        PrjWindowInfo& record = slotRecord();
        m_sheetContext.pricingMode = record.PricingMode;
        m_sheetContext.topItemLevel = m_pages->miBaseLevel;
        m_sheetContext.mainSystem = mlMainSystemID;
        m_sheetContext.record = &record;
    }
    return m_sheetContext;
}

// The grid of index `index` when it is 1 or more, else the grid of the tab shown; nullptr on the
// reports tab and before the window loaded.
grid::GridModel* frmEdit::shownGrid(int index)
{
    return vsfEdit(index >= 1 ? index : Tab() + 1);
}

void frmEdit::RefreshXH()
{
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    editor::RefreshXH(*vsfEdit(tab + 1), slotRecord().PricingMode);
}

int frmEdit::FindStartRow(int SendRow)
{
    grid::GridModel* grid = shownGrid();
    return grid ? editor::FindStartRow(*grid, SendRow) : -1;
}

int frmEdit::FindEndRow(int SendRow)
{
    grid::GridModel* grid = shownGrid();
    return grid ? editor::FindEndRow(*grid, SendRow) : 0;
}

bool frmEdit::HasCSLongCode()
{
    return isLoaded() && editor::HasCSLongCode(*vsfEdit(EditorGrid::Measures));
}

void frmEdit::ExpandNode(int SendIndex)
{
    if (grid::GridModel* grid = shownGrid(SendIndex))
        editor::ExpandNode(*grid);
}

void frmEdit::CloseNode(int SendIndex)
{
    // The grid's own cell editor closes as the folded grid is shown again; the code editor
    // could be left over a folded row.
    m_codeEditor->HideColForEdit();
    if (grid::GridModel* grid = shownGrid(SendIndex))
        editor::CloseNode(*grid);
}

void frmEdit::InputXJ(int SendIndex)
{
    const int index = SendIndex >= EditorGrid::SubItems ? SendIndex : Tab() + 1;
    if (!isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    editor::InputXJ(*vsfEdit(index), index, sheetContext());
}

void frmEdit::InputBT()
{
    const int index = Tab() + 1;
    if (!isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    editor::InputBT(*vsfEdit(index), sheetContext());
}

void frmEdit::AddmnuPart()
{
    if (!isLoaded())
        return;
    editor::AddmnuPart(*m_bars[SubItemTab], [this] { return editor::openNormSystem(mlMainSystemXH); });
}

void frmEdit::AddPart(const QString& SendPartName)
{
    if (!isLoaded())
        return;
    grid::GridModel& sheet = *vsfEdit(EditorGrid::SubItems);
    const int title = editor::AddPart(sheet, SendPartName, sheetContext());
    // The next code is typed on the row after the title.
    if (title >= 0 && title + 1 < sheet.rows() && Tab() == SubItemTab)
        m_codeEditor->editCodeWithFocus(EditorGrid::SubItems);
}

// FBXJ: a subtotal, then the next code on the following row.
void frmEdit::subtotalThenNextCode()
{
    const int index = Tab() + 1;
    if (!isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    if (editor::SubtotalThenNextRow(*vsfEdit(index), index, sheetContext()) >= 0)
        m_codeEditor->editCodeWithFocus(index);
}

void frmEdit::MakeAsJS()
{
    if (isLoaded())
        editor::MakeAsJS(*vsfEdit(EditorGrid::SubItems), sheetContext());
}

void frmEdit::MakeAsZYGC()
{
    if (isLoaded())
        editor::MakeAsZYGC(*vsfEdit(EditorGrid::SubItems), sheetContext());
}

void frmEdit::MakeQFLX(int SendKind, int SendQFLX)
{
    if (isLoaded())
        editor::MakeQFLX(*vsfEdit(EditorGrid::SubItems), SendKind, SendQFLX, sheetContext());
}

void frmEdit::MakeFontColor(const QColor& SendColor)
{
    if (grid::GridModel* grid = shownGrid())
        editor::MakeFontColor(*grid, SendColor, sheetContext());
}

void frmEdit::MakeBackColor(const QColor& SendColor)
{
    if (grid::GridModel* grid = shownGrid())
        editor::MakeBackColor(*grid, SendColor, sheetContext());
}
