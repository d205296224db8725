/*
 * Finds the loaded frmEdit of a slot, counting slots from 1.
 */
#include "editor/window/EditorOfSlot.h"

#include "editor/window/frmEdit.h"
#include "storage/PrjWindowInfo.h"

namespace editor {

frmEdit* LoadedEditorOfSlot(int slot)
{
    if (slot < 1 || slot > EditWindows.count())
        return nullptr;
    // The cast gives null for a missing window or another class.
    auto* w = qobject_cast<frmEdit*>(EditWindows.find(slot));
    return w && w->isLoaded() ? w : nullptr;
}

}  // namespace editor
