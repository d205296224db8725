// The editor window's sheet commands: numbering and folding, marker rows and row marks. The
// work is done by the procedures of editor/commands on the page grids; the window picks the grid
// and hands over the unit work's values.
#include "editor/window/SheetCommandsPart.h"

#include "editor/window/frmEdit.h"

#include "editor/commands/MarkerRows.h"
#include "editor/commands/RowMarks.h"
#include "editor/commands/SheetOutline.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/CodeEditorPart.h"
#include "storage/PrjWindowInfo.h"

SheetCommandsPart::SheetCommandsPart(frmEdit& window) : m_window(window) {}

editor::SheetContext& SheetCommandsPart::sheetContext()
{
    if (m_window.isLoaded()) {
        PrjWindowInfo& record = m_window.slotRecord();
        m_window.m_sheetContext.pricingMode = record.PricingMode;
        m_window.m_sheetContext.topItemLevel = m_window.m_pages->miBaseLevel;
        m_window.m_sheetContext.mainSystem = m_window.mlMainSystemID;
        m_window.m_sheetContext.record = &record;
    }
    return m_window.m_sheetContext;
}

// The grid of index `index` when it is 1 or more, else the grid of the tab shown; nullptr on the
// reports tab and before the window loaded.
grid::GridModel* SheetCommandsPart::shownGrid(int index)
{
    return m_window.vsfEdit(index >= 1 ? index : m_window.Tab() + 1);
}

void SheetCommandsPart::RefreshXH()
{
    const int tab = m_window.Tab();
    if (!m_window.isLoaded() || (tab != frmEdit::SubItemTab && tab != frmEdit::MeasureTab))
        return;
    editor::RefreshXH(*m_window.vsfEdit(tab + 1), m_window.slotRecord().PricingMode);
}

int SheetCommandsPart::FindStartRow(int SendRow)
{
    grid::GridModel* grid = shownGrid();
    return grid ? editor::FindStartRow(*grid, SendRow) : -1;
}

int SheetCommandsPart::FindEndRow(int SendRow)
{
    grid::GridModel* grid = shownGrid();
    return grid ? editor::FindEndRow(*grid, SendRow) : 0;
}

bool SheetCommandsPart::HasCSLongCode()
{
    return m_window.isLoaded() && editor::HasCSLongCode(*m_window.vsfEdit(EditorGrid::Measures));
}

void SheetCommandsPart::ExpandNode(int SendIndex)
{
    if (grid::GridModel* grid = shownGrid(SendIndex))
        editor::ExpandNode(*grid);
}

void SheetCommandsPart::CloseNode(int SendIndex)
{
    // The grid's own cell editor closes as the folded grid is shown again; the code editor
    // could be left over a folded row.
    m_window.parts().codeEditor().HideColForEdit();
    if (grid::GridModel* grid = shownGrid(SendIndex))
        editor::CloseNode(*grid);
}

void SheetCommandsPart::InputXJ(int SendIndex)
{
    const int index = SendIndex >= EditorGrid::SubItems ? SendIndex : m_window.Tab() + 1;
    if (!m_window.isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    editor::InputXJ(*m_window.vsfEdit(index), index, sheetContext());
}

void SheetCommandsPart::InputBT()
{
    const int index = m_window.Tab() + 1;
    if (!m_window.isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    editor::InputBT(*m_window.vsfEdit(index), sheetContext());
}

void SheetCommandsPart::AddmnuPart()
{
    if (!m_window.isLoaded())
        return;
    editor::AddmnuPart(*m_window.m_bars[frmEdit::SubItemTab], [this] { return editor::openNormSystem(m_window.mlMainSystemXH); });
}

void SheetCommandsPart::AddPart(const QString& SendPartName)
{
    if (!m_window.isLoaded())
        return;
    grid::GridModel& sheet = *m_window.vsfEdit(EditorGrid::SubItems);
    const int title = editor::AddPart(sheet, SendPartName, sheetContext());
    // The next code is typed on the row after the title.
    if (title >= 0 && title + 1 < sheet.rows() && m_window.Tab() == frmEdit::SubItemTab)
        m_window.parts().codeEditor().editCodeWithFocus(EditorGrid::SubItems);
}

// FBXJ: a subtotal, then the next code on the following row.
void SheetCommandsPart::subtotalThenNextCode()
{
    const int index = m_window.Tab() + 1;
    if (!m_window.isLoaded() || (index != EditorGrid::SubItems && index != EditorGrid::Measures))
        return;
    if (editor::SubtotalThenNextRow(*m_window.vsfEdit(index), index, sheetContext()) >= 0)
        m_window.parts().codeEditor().editCodeWithFocus(index);
}

void SheetCommandsPart::MakeAsJS()
{
    if (m_window.isLoaded())
        editor::MakeAsJS(*m_window.vsfEdit(EditorGrid::SubItems), sheetContext());
}

void SheetCommandsPart::MakeAsZYGC()
{
    if (m_window.isLoaded())
        editor::MakeAsZYGC(*m_window.vsfEdit(EditorGrid::SubItems), sheetContext());
}

void SheetCommandsPart::MakeQFLX(int SendKind, int SendQFLX)
{
    if (m_window.isLoaded())
        editor::MakeQFLX(*m_window.vsfEdit(EditorGrid::SubItems), SendKind, SendQFLX, sheetContext());
}

void SheetCommandsPart::MakeFontColor(const QColor& SendColor)
{
    if (grid::GridModel* grid = shownGrid())
        editor::MakeFontColor(*grid, SendColor, sheetContext());
}

void SheetCommandsPart::MakeBackColor(const QColor& SendColor)
{
    if (grid::GridModel* grid = shownGrid())
        editor::MakeBackColor(*grid, SendColor, sheetContext());
}
