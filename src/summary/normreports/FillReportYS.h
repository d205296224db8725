#pragma once
#include "summary/reports/ReportFrame.h"

// The multi-unit report builder of norm mode.
namespace summary::normreports {

const reports::DispatchTable& dispatchYS();
void FillReportYS(PreviewBuild& build, const ReportInputs& inputs);

// The fee tables: one fee sheet of every chosen work ("FY", "FY_" and its number) and the fee
// sheets of works with several, with their totals per building area ("FY_T").
reports::SectionEnd feeSheet(PreviewBuild& build, const ReportInputs& inputs);
reports::SectionEnd feeSheetTotals(PreviewBuild& build, const ReportInputs& inputs);
// The other items ("BA").
reports::SectionEnd otherItems(PreviewBuild& build, const ReportInputs& inputs);
// The norm items ("YS"), with the base price of each row's norm system in column 17.
reports::SectionEnd normItems(PreviewBuild& build, const ReportInputs& inputs);
QVariant normSystemBasePrice(const db::Recordset& rs);
// The fee sheet a code names: 0 for "FY", n for a code with "FY_" and the whole number n after
// its first "_"; -1 for any other text after it.
int feeSheetNumber(const QString& code);

}  // namespace summary::normreports
