#pragma once
#include <QString>
#include <QtGlobal>

#include "editor/sheets/UnitWorkEditor.h"

namespace lookup {

// What the norm browser, the guides and the main-material lists ask of the editor window they
// serve, beyond its pages: putting a norm, a bill item or a main material into the sheet, the
// renumbering after it and the code box over the sheet.
// The window implements it; a lookup window takes it from the slot of the window that was active
// when it loaded and holds it with editor::EditorPointer, so a closed editor is never called.
class LookupEditor : public virtual editor::UnitWorkEditor {
public:
    // A norm of the library (its code as stored, the norm system's code) into the current row of
    // the sheet shown; the row moves down one.
    virtual bool AutoFillDeInfo(const QString& SendCode, qint32 SendSystemID) = 0;
    // A main material by code into row SendRow of the sheet shown, with that quantity.
    virtual bool FillOneZC(qint32 SendCode, qint32 SendRow, double SendNumber) = 0;
    // The current column of the sub-item sheet is the code column: the code box takes the focus
    // with the text of the row's code cell, all selected.
    virtual void reopenCodeBox(int row) = 0;
    // A bill item of the library by code into the current row of the sheet shown, as a bill row
    // (the bill guide and the reverse lookup); the result is not examined.
    virtual int FillOneBill(const QString& SendCode) = 0;
    // Renumbers the sheet shown after an insert from a guide.
    virtual void RefreshXH() = 0;
    // A main-material price written from the guide: the item pane shows it where it lists that
    // material (only while the sheet's current row is a main-material row).
    virtual void showMainMaterialPrice(long code, const QString& price) = 0;
    // The keyboard back to the sheet shown (its code box when that is open over it): Escape in a
    // guide's find box.
    virtual void focusSheet() {}

protected:
    ~LookupEditor() = default;
};

// The editor of a slot as the lookups take it; nullptr when the slot has no loaded editor.
LookupEditor* LookupEditorOfSlot(int slot);
// The editor of the window active now.
LookupEditor* ActiveLookupEditor();

}  // namespace lookup
