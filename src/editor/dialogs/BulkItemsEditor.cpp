#include "editor/dialogs/BulkItemsEditor.h"

#include "storage/modMDI.h"

namespace editor {

BulkItemsEditor* ActiveBulkItemsEditor()
{
    return dynamic_cast<BulkItemsEditor*>(LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

}  // namespace editor
