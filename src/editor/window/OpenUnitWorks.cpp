#include "editor/window/OpenUnitWorks.h"

#include "editor/sheets/UnitWorkEditor.h"
#include "editor/window/frmEdit.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace editor {

frmEdit* openEditorOf(const QString& unitWorkFile)
{
    const int slot = modMDI::ClosePrjWindow(unitWorkFile, 0);
    return slot > 0 ? dynamic_cast<frmEdit*>(LoadedEditorOfSlot(slot)) : nullptr;
}

bool hasUnsavedChanges(const QString& unitWorkFile)
{
    frmEdit* window = openEditorOf(unitWorkFile);
    return window && window->slotRecord().NeedSave == -1;
}

}  // namespace editor
