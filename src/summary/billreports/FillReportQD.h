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

}  // namespace summary::billreports
