// Rows entered into the editor window's sheet from outside it.
#include "editor/window/RowEntryPart.h"

#include "editor/window/frmEdit.h"

#include "editor/entry/EntryCore.h"
#include "platform/grid/GridWidget.h"

RowEntryPart::RowEntryPart(frmEdit& window) : m_window(window) {}

bool RowEntryPart::FillDeInfo(const QString& SendCode, qint32 SendSystemID, double& SendNum)
{
    return m_window.isLoaded() && m_window.m_entry->FillDeInfo(SendCode, SendSystemID, SendNum);
}

bool RowEntryPart::AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID)
{
    if (!m_window.isLoaded() || !m_window.m_entry->AutoFillDeInfo(SendCode, SendSystemID))
        return false;
    focusSheet();
    return true;
}

int RowEntryPart::FillOneBill(const QString& SendCode)
{
    if (!m_window.isLoaded())
        return 0;
    m_window.m_entry->FillOneBill(SendCode);
    // The pane shows the characteristics and rule of the item just put into the row.
    m_window.showRowInItemPane();
    focusSheet();
    return 0;
}

// After a row was entered from outside the sheet, the user goes on typing in the sheet.
void RowEntryPart::focusSheet()
{
    const int tab = m_window.Tab();
    if (tab == frmEdit::SubItemTab || tab == frmEdit::MeasureTab)
        if (grid::GridWidget* view = m_window.m_views[static_cast<size_t>(tab + 1)])
            view->setFocus();
}

bool RowEntryPart::FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber)
{
    return m_window.isLoaded() && m_window.m_entry->FillOneZC(SendCode, SendRow, SendNumber);
}
