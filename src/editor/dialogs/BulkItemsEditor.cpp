#include "editor/dialogs/BulkItemsEditor.h"

#include "storage/modMDI.h"

namespace editor {

BulkItemsEditor* ActiveBulkItemsEditor()
{
    return AreaEditor<BulkItemsEditor>(LoadedEditorOfSlot(modMDI::activeEditorSlot()));
}

}  // namespace editor
