/*
 * Joins the fee-sheet engine to the message box: the sheet runs first, a reported fault is shown
 * next, and the amounts reached are returned even after a failure.
 */
#include "editor/fees/FeeSheetMessage.h"

#include "platform/ui/MessageBox.h"

namespace modFuction {

fees::FeeAmounts CalcFeeSheet(const fees::FeeBases& bases, std::span<fees::FeeSheetRow> rows, int count, bool& ok)
{
    const fees::FeeSheetRun run = fees::CalcFeeSheet(bases, rows, count);
    ShowFeeSheetFault(run);
    ok = run.ok;
    return run.amounts;
}

void ShowFeeSheetFault(const fees::FeeSheetRun& run)
{
    if (run.reported())
        ui::MsgBox(kFeeSheetFaultText, ui::Buttons::Ok, ui::Icon::None, ui::kProductTitle);
}

}  // namespace modFuction
