#pragma once
#include <QString>

// The project and single-works summary tables B3, B31, B4, B41, B51 and B52: one line per single
// works of the project (XMFY) or per unit work of the single works (DXFY), with a total line.
namespace reports {

struct FillContext;

// Whether the table code is one of the summary tables.
bool isSummaryTable(const QString& tableCode);

// Fills a summary table from the summary page whose path the cost roll-up left in the inputs; an
// empty path or a page that is not there gives no body rows. A report-column table wider than the
// summary page's 15 columns is refused before any row is written, with an AppError naming it.
void FillSummaryData(FillContext& context, const QString& tableCode);

}  // namespace reports
