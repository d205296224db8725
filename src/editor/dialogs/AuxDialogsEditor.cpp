/*
 * Looks up the active window's slot on each call and keeps no pointer.
 */
#include "editor/dialogs/AuxDialogsEditor.h"

#include "storage/modMDI.h"

namespace editor {

AuxDialogsEditor* ActiveAuxDialogsEditor()
{
    return AreaEditor<AuxDialogsEditor>(LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

}  // namespace editor
