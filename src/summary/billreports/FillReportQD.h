#pragma once
#include "summary/reports/ReportFrame.h"

// The multi-unit report builders of bill mode: one for the 2003 edition, one for 2008 and 2013.
namespace summary::billreports {

// Their dispatch tables in the order the codes are tried.
const reports::DispatchTable& dispatch03();
const reports::DispatchTable& dispatch13();

void FillReportQD03(PreviewBuild& build, const ReportInputs& inputs);
void FillReportQD13(PreviewBuild& build, const ReportInputs& inputs);

// The fee tables (fee sheet, fee detail with its total, fee summary page).
reports::SectionEnd feeSheet03(PreviewBuild& build, const ReportInputs& inputs);  // "B5"
reports::SectionEnd feeSheet13(PreviewBuild& build, const ReportInputs& inputs);  // "B57"
reports::SectionEnd feeDetail03(PreviewBuild& build, const ReportInputs& inputs);  // "B13"
reports::SectionEnd feeDetail13(PreviewBuild& build, const ReportInputs& inputs);  // "B13"
reports::SectionEnd feeSummary(PreviewBuild& build, const ReportInputs& inputs);   // "B55", "B56"

// The lists: other items ("BA" and the detail tables "B121" to "B126"), measure items ("B9",
// "B101", "B102" of 2003; "B100", "B101", "B102" of 2008/2013), bill items ("A3", "B6").
reports::SectionEnd otherItems03(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd otherItems13(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd measureItems03(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd measureItems13(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd billItems03(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd billItems13(PreviewBuild& build, const ReportInputs& inputs);

// Items with their norm rows: measure items ("B91", "B92", "B82" of 2003; "B84", "B82" of
// 2008/2013), bill items ("B62", "B81" of 2003; "B83", "B81" of 2008/2013) and the 2003
// composite-price analysis "B61".
reports::SectionEnd measuresWithNorms03(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd measuresWithNorms13(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd billsWithNorms03(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd billsWithNorms13(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd priceAnalysis03(PreviewBuild& build, const ReportInputs& inputs);
// The price adjustment tables "B129" and "B130" of 2008/2013.
reports::SectionEnd priceAdjustments13(PreviewBuild& build, const ReportInputs& inputs);

}  // namespace summary::billreports
