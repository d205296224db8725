/*
 * Turns a slot number, counted from 1, into its editor interface by casting the slot's window and
 * checking that it is loaded.
 */
#include "editor/sheets/UnitWorkEditor.h"

#include <QWidget>

#include "storage/PrjWindowInfo.h"

namespace editor {

UnitWorkEditor* LoadedEditorOfSlot(int slot)
{
    if (slot < 1 || slot > EditWindows.count())
        return nullptr;
    auto* w = dynamic_cast<UnitWorkEditor*>(EditWindows.find(slot));
    return w && w->isLoaded() ? w : nullptr;
}

}  // namespace editor
