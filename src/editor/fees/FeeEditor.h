#pragma once
#include <QString>

#include "editor/sheets/UnitWorkEditor.h"

namespace fees {

class FeeTab;

// What the fee dialogs ask of the editor window of their unit work beyond its pages: its fee tab,
// the repricing of a sheet, and forgetting a bill fee template its pricing holds read. The window
// implements it.
class FeeEditor : public virtual editor::UnitWorkEditor {
public:
    // The fee tab of the unit work (nullptr before the window loaded).
    virtual FeeTab* feeTab() const = 0;
    // Reprices a sheet (SendIndex 2 the sub-item sheet, 3 the measure sheet) and stores its totals.
    virtual void TotalPrice(int SendIndex) = 0;
    // A bill fee template saved under `path` is read afresh by the next pricing.
    virtual void forgetBillFeeTemplate(const QString& path) = 0;

protected:
    ~FeeEditor() = default;
};

}  // namespace fees
