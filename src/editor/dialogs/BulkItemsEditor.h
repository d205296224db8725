#pragma once
#include <QString>
#include <vector>

#include "editor/sheets/UnitWorkEditor.h"

namespace editor {

struct FormworkPlan;

struct NormRowInsertion {
    int row = 0;
    QString code;
    long systemCode = 0;
    double quantity = 0;
};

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

    // Norm rows put into sheet grid `gridIndex` (the sheet shown), in the order given: each a new
    // empty row at its `row`, made current and filled with the norm of its code in the norm
    // system with its system code at its quantity (as typed in the unit display). All or nothing:
    // when one cannot be entered the sheet is put back as it was and false returned. When all
    // went in the sheet is renumbered (RefreshXH).
    virtual bool insertNormRows(int gridIndex, const std::vector<NormRowInsertion>& rows) = 0;
    // The chosen formwork link on sheet grid `gridIndex` (the sheet shown), whose current row is
    // the formwork norm: the row re-entered as the plan says (with the offers after a quantity
    // held off meanwhile, and on again however it ends), then the linked norm inserted below it
    // with the plan's quantity and name suffix, and the sheet renumbered. False when the linked
    // norm could not be entered.
    virtual bool applyFormworkLink(int gridIndex, const FormworkPlan& plan) = 0;

protected:
    ~BulkItemsEditor() = default;
};

// The editor of the window active now (nullptr when none is active or loaded).
BulkItemsEditor* ActiveBulkItemsEditor();

}  // namespace editor
