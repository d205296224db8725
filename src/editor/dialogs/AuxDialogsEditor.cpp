#include "editor/dialogs/AuxDialogsEditor.h"

#include "storage/modMDI.h"

namespace editor {

AuxDialogsEditor* ActiveAuxDialogsEditor()
{
    return dynamic_cast<AuxDialogsEditor*>(LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

}  // namespace editor
