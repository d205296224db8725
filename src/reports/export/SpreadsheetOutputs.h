#pragma once
#include <QString>

namespace reports {
class ReportsOwner;
struct OutputRequest;
}

// The spreadsheet outputs of the reports tab: report tables (one workbook, one sheet per report)
// and covers filled from their workbook templates, for Excel and for WPS Spreadsheets. Each output
// is saved under the program folder's Excel folder and then opened by the desktop's program.
namespace reports::xlsx {

// The report list of a request: the one number of the report on show as it stands ("19"), the
// numbers of the multi-table choice each followed by ";".
QString reportListText(const OutputRequest& request);

// OutToExcelDB, OutToEtDB: the reports of the list into one workbook. The save dialog proposes
// <program folder>/Excel/<title of the list's first report>.xlsx; then as output::deliver().
void OutToExcelDB(ReportsOwner& owner, const QString& list);
void OutToEtDB(ReportsOwner& owner, const QString& list);

// The cover template SysFile/PrintSet/FM<n>.xlsx of the program folder.
QString coverWorkbookTemplate(const QString& programFolder, int number);

// OutToExcelFM, OutToEtFM: cover n filled from its workbook template into
// <program folder>/Excel/FM<n>.xlsx (the filled workbook is the saved file); then as
// output::deliver(). A missing template is named and nothing is written; an amount that cannot be
// worked out throws the AppError for the reports page's box.
void OutToExcelFM(ReportsOwner& owner, int number);
void OutToEtFM(ReportsOwner& owner, int number);

// Sets exportExcel and exportWps of reports::outputHooks(): a table goes to OutToExcelDB or
// OutToEtDB, a cover to its cover output. The other hooks are left as they are.
void installSpreadsheetHooks();

}  // namespace reports::xlsx
