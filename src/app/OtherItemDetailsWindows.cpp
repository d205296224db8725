/*
 * Registers two catalog entries that look up the active editor on each call, so they follow a
 * change of editor and give null without one.
 */
#include "app/OtherItemDetailsWindows.h"

#include "app/WindowCatalog.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

namespace app {
namespace {

frmEdit* activeEditor()
{
    const int slot = modMDI::activeEditorSlot();
    // A slot of 0 or less means no active editor.
    return slot > 0 ? qobject_cast<frmEdit*>(EditWindows.find(slot)) : nullptr;
}

}  // namespace

void registerOtherItemDetails()
{
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QTMX"), []() -> QWidget* {
        frmEdit* editor = activeEditor();
        return editor ? editor->parts().otherItems().openOtherItemDetails() : nullptr;
    });
    // Uses the details window the editor already has and opens none itself; without it there is no
    // picker.
    WindowCatalog::registerWindow(QStringLiteral("frmEdit_QTMXCJ"), []() -> QWidget* {
        frmEdit* editor = activeEditor();
        frmEdit_QTMX* details = editor ? editor->parts().otherItems().otherItemDetails() : nullptr;
        return details ? details->makePicker(details) : nullptr;
    });
}

}  // namespace app
