#pragma once
#include "platform/office/XlsxWriter.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace grid {
class GridModel;
}

// A report table of the print data as one formatted worksheet: header rows, body, column widths
// and formats, merges, borders and the page set-up, for the three spreadsheet profiles. Built
// without any office program; the platform's workbook writer writes the result.
namespace reports {
struct PrintSettings;
}

namespace reports::xlsx {

// The exporters: the Excel one of the reports tab, the WPS Spreadsheets one, and the earlier Excel
// one that puts the title and project line into two sheet rows.
enum class Profile { Excel, Wps, Earlier };

// The unit-work values the sheets print.
struct UnitWorkValues {
    int pricingMode = 2;  // 1 norm mode
    QString projectName, singleWorkName, unitWorkName;
    QString preparedOn, organisation, preparer, reviewer;
    QString bidder, representative;
};

// The values from the unit work's information values by information row (3 project, 4 single
// work, 5 unit work, 8 compilation date, 10 organisation, 11 compiler, 12 reviewer, 20 bidder, 21
// its legal representative); a missing row is empty.
UnitWorkValues unitWorkValuesFromInfo(const QStringList& info, int pricingMode);

// One report of a list.
struct ReportTable {
    int number = 0;     // the report number (P_<n>)
    int position = 1;   // its 1-based place in the list
    const grid::GridModel* table = nullptr;  // the print data
};

// The report sheet. `listText` is the list exactly as given (only the sheet name and nothing
// else depends on the position). Cells are addressed by shown column throughout: a hidden
// column takes no sheet column and moves nothing.
office::XlsxSheet buildReportSheet(const ReportTable& report, Profile profile, const UnitWorkValues& values,
                                   const PrintSettings& settings);

// The two footer lines of the Excel profile (signature block in norm mode, bid block otherwise).
QString footerFirstLine(const UnitWorkValues& values);
QString footerSecondLine(const UnitWorkValues& values);

// The unit-work names of the project line by the level word; a report of at most 2 columns always
// gets all three.
QString projectNames(const QString& levelWord, int columnCount, const UnitWorkValues& values);

// A sheet name the workbook accepts: characters []:*?/\ become "_", at most 31 characters, no
// apostrophe at either end, not empty; `taken` (compared without case) gets "(2)", "(3)"... .
QString validSheetName(const QString& wanted, const QStringList& taken);

// Column width in the spreadsheet's character unit of a report column of `twips`.
double sheetColumnWidth(int twips, Profile profile);

// Whether a body text of a right-aligned (code 7) column shows as a blank cell: not ending in "%"
// and of leading value 0 ("0", "0.00", "-", "").
bool isBlankZero(const QString& text);

// The height a spreadsheet row keeps unless told otherwise, in points.
inline constexpr double kDefaultRowPoints = 15;
// How wide a text stands in a font of `fontSize` points, in points (an estimate that errs wide).
double textPoints(const QString& text, double fontSize);
// The lines a text takes wrapped in `usable` points of width (each line feed starting one), and
// how high they stand with their spacing and the cell's margins, in points.
int wrappedLineCount(const QString& text, double usable, double fontSize);
double wrappedTextPoints(const QString& text, double usable, double fontSize);
// The rows as high as the wrapped texts of their cells: a spreadsheet keeps a row at its default
// height whatever its cells wrap, and a long text would run into the rows below. A cell merged
// down several rows shares its height among them. Rows without such a text keep the default.
void fitRowHeights(office::XlsxSheet& sheet);

}  // namespace reports::xlsx
