// The item pane under the sheet: it shows the rows of the editor the main window bound it to at
// its docking, so only that editor feeds it.
#include "editor/window/frmEdit.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/SheetEventsPart.h"

#include <QVariant>

QWidget* frmEdit::boundItemPane() const
{
    QWidget* info = editor::loadedWindow(QStringLiteral("frmEdit_info"));
    return info && info->property("EditorSlot").toInt() == m_slot ? info : nullptr;
}

void frmEdit::showRowInItemPane()
{
    const int tab = Tab();
    if (!isLoaded() || (tab != SubItemTab && tab != MeasureTab))
        return;
    const int gridIndex = tab + 1;
    const int row = m_pages->vsfEdit(gridIndex).row();
    if (row >= SheetColumns::FirstDataRow) {
        try {
            m_parts->sheetEvents().followRow(gridIndex, row);
        } catch (const std::exception&) {
            // The pane keeps what it showed.
        }
    }
}
