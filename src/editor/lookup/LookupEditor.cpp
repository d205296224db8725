/*
 * Resolves a slot to its loaded editor, giving null when that is no LookupEditor.
 */
#include "editor/lookup/LookupEditor.h"

#include "storage/modMDI.h"

namespace lookup {

LookupEditor* LookupEditorOfSlot(int slot)
{
    return dynamic_cast<LookupEditor*>(editor::LoadedEditorOfSlot(slot));
}

LookupEditor* ActiveLookupEditor()
{
    return LookupEditorOfSlot(modMDI::activeEditorSlot());
}

}  // namespace lookup
