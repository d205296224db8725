/*
 * Finds the side-tables interface of the active slot's editor or of a given window.
 */
#include "editor/lookup/SideTablesEditor.h"

#include <QWidget>

#include "storage/modMDI.h"

namespace lookup {

SideTablesEditor* ActiveSideTablesEditor()
{
    return editor::AreaEditor<SideTablesEditor>(editor::LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

SideTablesEditor* SideTablesEditorOf(QWidget* editorWindow)
{
    // The cast gives null for a null or foreign widget; an unloaded editor yields nullptr too.
    auto* editor = dynamic_cast<editor::UnitWorkEditor*>(editorWindow);
    return editor && editor->isLoaded() ? editor::AreaEditor<SideTablesEditor>(editor) : nullptr;
}

}  // namespace lookup
