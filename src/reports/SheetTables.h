#pragma once
#include <QString>

// The report bodies with a walk of their own over one page (the sheet-copy scheme): the titled
// sheet tables, the measure bill tables, the price-difference tables, the norm-mode budget table
// and the merged-title lists, and the checks that refuse a definition too narrow for its body
// before any row is written.
namespace reports {

class ReportDispatch;
class SheetCopy;

// Registers every body of this family into a dispatch.
void registerSheetTables(ReportDispatch& dispatch);

void registerTitledSheetTables(ReportDispatch& dispatch);    // B81 to B84, B91, B92
void registerMeasureBillTables(ReportDispatch& dispatch);    // B101, B102
void registerPriceDifferenceTables(ReportDispatch& dispatch);  // B129, B130
void registerBudgetTable(ReportDispatch& dispatch);          // YS
void registerMergedTitleLists(ReportDispatch& dispatch);     // B6, B9, A3, A4

// Refuses (AppError naming the table and the column) a table without print column `printCol`.
void requireColumn(const SheetCopy& copy, const QString& tableCode, int printCol);
// The same for a table of `cols` print columns whose filler does not use the sheet-copy frame.
void requirePrintColumn(const QString& tableCode, int printCol, int cols);
// Refuses a print column that is not mapped to a page column.
void requireMapped(const SheetCopy& copy, const QString& tableCode, int printCol);
// Refuses a print column whose column data does not name a page column (a number, 0 included).
void requirePageColumn(const SheetCopy& copy, const QString& tableCode, int printCol);

// A computed number that is no money total: plain decimal text.
QString plainNumber(double value);

}  // namespace reports
