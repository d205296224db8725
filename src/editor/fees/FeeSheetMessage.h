#pragma once
#include <QString>
#include <span>

#include "editor/fees/FeeSheet.h"

// The fee-sheet engine as the editor, the reports and the fee-file manager call it: the run of
// fees::CalcFeeSheet, with the sheet's fault shown to the user.
namespace modFuction {

// The text of the box that a faulty fee sheet shows.
inline const QString kFeeSheetFaultText = QStringLiteral("费用文件有误！");

// Runs the sheet (rows[0] is row 1; the counted rows' formulas are trimmed in place) and returns
// its 60 amounts; ok becomes the run's flag. A run that stops at a fault of the sheet first shows
// "费用文件有误！" (OK button, product title); one that stops silently shows nothing.
fees::FeeAmounts CalcFeeSheet(const fees::FeeBases& bases, std::span<fees::FeeSheetRow> rows, int count, bool& ok);

// Shows the box for a run of a prepared sheet that stopped at a fault of the sheet; nothing for
// any other run.
void ShowFeeSheetFault(const fees::FeeSheetRun& run);

}  // namespace modFuction
