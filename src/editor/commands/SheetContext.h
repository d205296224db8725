#pragma once
#include <QtGlobal>
#include <functional>

struct PrjWindowInfo;

namespace editor {

// What the sheet commands (outline and numbering, marker rows, row marks) know of the editor
// window they act for. The window fills the unit-work values from its pages before each command;
// the hook and the batch flag are its own state.
struct SheetContext {
    qint32 pricingMode = 2;  // PrjWindowInfo.PricingMode: 1 norm mode, 2 bill mode
    int topItemLevel = 0;    // TopItemLevel (miBaseLevel): level of the top item rows, 1 norm mode, 0 bill mode
    long mainSystem = 0;     // SystemCode of the main norm system; rows with column 2 empty or 0 belong to it
    // The open-window record whose change flags a command sets; none: the flags are not kept.
    PrjWindowInfo* record = nullptr;

    // BatchXJ: set while many subtotal rows are inserted at once; InputXJ then does not reprice,
    // the caller reprices once at its end.
    bool batchXJ = false;

    // TotalPrice(grid index): reprices a sheet (2 the sub-item sheet, 3 the measure sheet) and its
    // sums. Unset: nothing is repriced.
    std::function<void(int gridIndex)> TotalPrice;

    bool isNormMode() const { return pricingMode == 1; }

    // A change of the sheet's content or marks: the unit work needs saving and its summary
    // collecting again.
    void contentChanged() const;
    // A change of formats only (colours): the unit work needs saving.
    void formatChanged() const;
};

}  // namespace editor
