#pragma once
#include <QString>

#include "editor/sheets/UnitWorkEditor.h"

namespace editor {

// What the explanation-coefficient, over-height and sand-screening dialogs ask of the editor window of their unit
// work: items put in for a scope of the active sheet and taken out of the whole sheet again. The
// window implements it; the dialogs find it through the slot of the window active when they load.
class BulkItemsEditor : public virtual UnitWorkEditor {
public:
    // PutSMXS and ClearSMXS: explanation item `code` at every place of the scope; every
    // explanation row "说明-<code>" removed from the active sheet (whatever the scope).
    virtual void putExplanationItems(long scope, long code) = 0;
    virtual void clearExplanationItems(long scope, const QString& explanationCode) = 0;
    // One explanation row for `code` at the sub-item sheet's current row, or in a new row after
    // it when that row has a code; the code box shows the row's code when the code column is the
    // current one. False when nothing was written (no current row, no such code).
    virtual bool putOneExplanationItem(long code) = 0;
    // PutJXDE and ClearJXDE: over-height norm `code` (norm system 3, quantity 1) at every place of
    // the scope; every level-1 row of that code removed from the active sheet (whatever the scope).
    virtual void putOverHeightNorms(long scope, const QString& code) = 0;
    virtual void clearOverHeightNorms(long scope, const QString& code) = 0;

    // A new empty row at `row` of sheet grid `gridIndex` (the sheet shown), made current and
    // filled with the norm of `code` in the norm system with `systemCode` at that quantity (as
    // typed in the unit display). False when the norm could not be entered.
    virtual bool insertNormRow(int gridIndex, int row, const QString& code, long systemCode, double quantity) = 0;
    // RefreshXH: the sheet shown renumbered and its subtotals rewritten.
    virtual void renumberRows() = 0;

protected:
    ~BulkItemsEditor() = default;
};

// The editor of the window active now (nullptr when none is active or loaded).
BulkItemsEditor* ActiveBulkItemsEditor();

}  // namespace editor
