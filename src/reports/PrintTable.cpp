/*
 * Lays out report tables as print-data grids, fits them to the page and writes shown tables back
 * to their files. CreatTableCols turns definition rows of the report list into columns and fills
 * the metadata rows, leaving the body empty. FitColsToPage changes nothing but the column widths
 * of such a grid. SavePrintTable joins a header grid and a body grid into the same layout, so the
 * two must agree on the rows of PrintRow.
 */
#include "reports/PrintTable.h"

#include "reports/ColumnFit.h"

#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

#include <cmath>

namespace reports {

namespace {

double numberIn(const grid::GridModel& g, int row, int col)
{
    return checked::leadingNumberOf(g.text(row, col));
}

// An empty level must not pass for 0, which means a column with a heading of its own.
int levelOf(const grid::GridModel& list, int row)
{
    return checked::leadingIntegerOr<int>(list.text(row, DefinitionCol::Level), -1);  // -1: none of the three
}

// 20 mm gives 20 × 56.7 = 1134 twips; a result too large for an int gives 0.
int twipsOf(double mm)
{
    return checked::roundedIntegerOr<int>(mm * kTwipsPerMm, 0);
}

}  // namespace

// For kind 2, "工程预算表" becomes "工程结算表". Applying it twice changes nothing more, since neither
// replacement contains "预", so an already changed title may pass through again.
QString budgetKindTitle(const QString& title, const ReportInputs& inputs)
{
    if (!inputs.isNormMode())
        return title;
    QString t = title;
    if (inputs.budgetKind == 2)
        t.replace(QStringLiteral("预"), QStringLiteral("结"));
    else if (inputs.budgetKind == 3)
        t.replace(QStringLiteral("预"), QStringLiteral("决"));
    return t;
}

// Level 1 is a heading over the level 2 rows after it and takes no column; level 2 is a column
// under it; level 0 is a column by itself. Captions A, G, x, y, D with levels 0, 1, 2, 2, 0 and
// two header levels give four columns: header row 1 reads A, G, G, D and header row 2 reads A, x,
// y, D.
void CreatTableCols(grid::GridModel& printData, grid::GridModel& list, QString& title, int firstDefinition,
                    int count, int headerLevels, const QString& scope, const ReportInputs& inputs)
{
    printData.clear();
    printData.setCols(0);
    printData.setRows(PrintRow::Metadata);
    printData.setFixedRows(PrintRow::Metadata);
    printData.setFixedCols(0);
    // With 0 as the first row the grid stays at 20 empty rows without columns, and the title is
    // left as it was.
    if (firstDefinition == 0)
        return;
    count = definitionRowsOf(list, firstDefinition, count, title, QStringLiteral("CreatTableCols"));
    // Room for the three cells of row 0 even when the table has fewer columns: a table of one
    // definition builds, and only the cut below drops the scope cell.
    printData.setCols(std::max(count + 1, 3));
    title = budgetKindTitle(title, inputs);
    printData.setText(0, 0, title);
    printData.setText(0, 1, QString::number(headerLevels));
    printData.setText(0, 2, scope);

    const int last = firstDefinition + count - 1;
    int c = 0;
    for (int i = firstDefinition; i <= last; ++i) {
        printData.setFixedAlignment(c, grid::Alignment::CenterCenter);
        QString caption = list.text(i, DefinitionCol::Caption);
        if (caption.startsWith(QLatin1Char('D'))) {
            caption = inputs.region + caption.mid(1);
            if (i < list.rows() && DefinitionCol::Caption < list.cols())
                list.setText(i, DefinitionCol::Caption, caption);
        }
        const int level = levelOf(list, i);
        if (level == 1) {
            int members = 0;
            // The look ahead ends at the table's last definition, so a level 2 row beyond it is
            // not counted as a member.
            while (i + members + 1 <= last && levelOf(list, i + members + 1) == 2)
                ++members;
            for (int k = 0; k <= members && c + k < printData.cols(); ++k)
                printData.setText(PrintRow::Header1, c + k, caption);
            continue;
        }
        if (level == 2) {
            printData.setText(PrintRow::Header2, c, caption);
        } else if (level == 0) {
            printData.setText(PrintRow::Header1, c, caption);
            if (headerLevels == 2)
                printData.setText(PrintRow::Header2, c, caption);
        }
        if (level == 0 || level == 2) {
            // A hidden column keeps its place and its metadata and just gets width 0.
            printData.setColWidth(c, numberIn(list, i, DefinitionCol::Shown) != 0
                                         ? twipsOf(numberIn(list, i, DefinitionCol::Width)) : 0);
            printData.setColData(c, list.text(i, DefinitionCol::Source));
        }
        printData.setText(PrintRow::Caption, c, caption);
        printData.setText(PrintRow::Alignment, c, list.text(i, DefinitionCol::Alignment));
        printData.setText(PrintRow::Shown, c, list.text(i, DefinitionCol::Shown));
        printData.setText(PrintRow::Carried, c, list.text(i, DefinitionCol::Carried));
        printData.setText(PrintRow::Level, c, list.text(i, DefinitionCol::Level));
        printData.setText(PrintRow::ListRow, c, QString::number(i));
        printData.setText(PrintRow::Merge, c, list.text(i, DefinitionCol::Merge));
        printData.setText(PrintRow::BlankZero, c, list.text(i, DefinitionCol::BlankZero));
        ++c;
    }
    // Heading rows took no column, so spare ones are left: five definitions with one heading had
    // room for 6 and used 4.
    printData.setCols(c);
}

void FitColsToPage(grid::GridModel& printData, const PageSettings& page)
{
    // A 210 mm page with margins of 20 mm left and right has 170 × 56.7 = 9639 twips.
    const double printable = (double(page.paperWidth) - page.marginLeft - page.marginRight) * kTwipsPerMm;
    double total = 0;
    // Negative widths count as 0, here and in the list below, so they cannot offset real ones.
    for (int c = 0; c < printData.cols(); ++c)
        total += std::max(printData.colWidth(c), 0);
    if (total == 0)
        throw AppError(11, QStringLiteral("FitColsToPage"),
            QStringLiteral("报表各列的宽度之和为0，无法按页面宽度调整列宽。"));
    QList<int> widths;
    for (int c = 0; c < printData.cols(); ++c)
        widths << std::max(printData.colWidth(c), 0);
    const double size = page.bodySize > 0 ? page.bodySize : 9;
    const double padding = 2 * 50 + 20;  // the cell's spacing on both sides, and a little room
    const QList<ColumnRoom> rooms = printDataRooms(
        printData, [size](const QString& text) { return estimatedTwips(text, size); }, padding,
        estimatedTwips(QStringLiteral("中中"), size) + padding);
    const QList<int> fitted = fitColumnWidths(widths, rooms, printable);
    for (int c = 0; c < printData.cols(); ++c)
        printData.setColWidth(c, fitted[c]);
}

void SavePrintTable(const grid::GridModel& header, const grid::GridModel& body, const QString& path,
                    const QString& title, const ReportInputs& inputs)
{
    QString scope;
    // The save below replaces the file, so its scope has to be read first. A missing or unreadable
    // file gives an empty scope.
    if (QFileInfo(path).isFile()) {
        grid::GridModel before;
        if (grid::GridFile::load(path, before))
            scope = before.text(0, 2);
    }
    grid::GridModel table = body;
    table.setFixedRows(0);
    table.insertRows(0, PrintRow::Metadata);
    const int cols = table.cols();
    if (cols > 0)
        table.setText(0, 0, budgetKindTitle(title, inputs));
    if (cols > 1)
        table.setText(0, 1, QString::number(header.fixedRows()));
    if (cols > 2)
        table.setText(0, 2, scope);
    // Header row d is file row d + 1: row 0 becomes Header1 and row 2 becomes Caption. Body
    // columns beyond the header's get no metadata from it.
    for (int d = 0; d <= 18; ++d)
        for (int f = 0; f < std::min(cols, header.cols()); ++f)
            table.setText(d + 1, f, header.text(d, f));
    table.setFixedRows(PrintRow::Metadata);
    for (int f = 0; f < cols; ++f)
        table.setFixedAlignment(f, grid::Alignment::CenterCenter);
    const grid::FileResult saved = grid::GridFile::save(table, path);
    if (!saved)
        throw AppError(75, QStringLiteral("SavePrintTable"), saved.error);
}

}  // namespace reports
