/*
 * Turns a result grid into a plain worksheet under a set of options and writes it to a file. The
 * option functions return presets, putSheet applies them column by column, and PuttoExcel hands
 * the sheet to the writer and passes its outcome on. Grid row 0 serves as the header row whose
 * texts decide which columns are written as text.
 */
#include "analysis/export/PuttoExcel.h"

#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"

#include <vector>

namespace analysis::exporting {

namespace {

// Header texts are compared whole, so blanks or NUL characters at the end would defeat the match.
// Leading blanks are kept.
QString trimmedRight(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QChar(0)))
        text.chop(1);
    return text;
}

}  // namespace

PutOptions billCodeOptions()
{
    PutOptions o;
    o.isTextColumn = [](const QString& header) { return header == QStringLiteral("项目编码"); };
    return o;
}

PutOptions keyItemsOptions()
{
    // Built on the bill-code set, so a change to its text column applies here too.
    PutOptions o = billCodeOptions();
    o.firstColumn = 1;
    o.ruledRowsBelow = 0;
    o.border = false;
    return o;
}

PutOptions resourceAnalysisOptions()
{
    PutOptions o;
    o.firstColumn = 1;
    o.isTextColumn = [](const QString&) { return true; };
    return o;
}

PutOptions dataCheckOptions()
{
    PutOptions o;
    o.isTextColumn = [](const QString& header) { return header == QStringLiteral("编码"); };
    return o;
}

office::XlsxSheet putSheet(const grid::GridModel& g, const PutOptions& options)
{
    std::vector<int> columns;
    // A negative first column counts as 0. Hidden and zero-width columns are dropped, so below k
    // is the sheet position and c the grid column behind it.
    for (int c = std::max(options.firstColumn, 0); c < g.cols(); ++c)
        if (!g.isColHidden(c) && g.colWidth(c) != 0)
            columns.push_back(c);
    const int n = static_cast<int>(columns.size());
    office::XlsxSheet sheet;
    sheet.resize(g.rows() + options.ruledRowsBelow, n);
    for (int k = 0; k < n; ++k) {
        const int c = columns[static_cast<size_t>(k)];
        const int twips = g.colWidth(c);
        // At the default factor 1200 twips give 1200 * 0.008 = 9.6; a negative grid width becomes
        // -1.
        sheet.widths[k] = twips > 0 ? twips * options.widthFactor : -1;
        // An empty function is skipped, since calling it would throw, and a grid without rows has
        // no header to read. Written columns count from 1, so a textWrittenColumn of 0 matches
        // none.
        const bool text = (options.isTextColumn && g.rows() > 0 && options.isTextColumn(trimmedRight(g.text(0, c)))) ||
                          k + 1 == options.textWrittenColumn;
        for (int r = 0; r < sheet.rows; ++r) {
            office::XlsxCell& cell = sheet.cell(r, k);
            office::XlsxStyle style;
            style.fontSize = options.fontSize;
            style.border = options.border;
            if (options.colours && r < g.rows()) {
                style.color = g.cellForeColor(r, c);
                style.fill = g.cellBackColor(r, c);
            }
            cell.text = r < g.rows() ? g.text(r, c) : QString();
            double value = 0;
            QString format;
            // The text format covers the whole column, header and empty rows included. In other
            // columns row 0 is never converted, so a header such as 100 stays text.
            if (text)
                style.numberFormat = QStringLiteral("@");
            else if (r > 0 && office::plainNumber(cell.text, &value, &format)) {
                cell.isNumber = true;
                cell.value = value;
                style.numberFormat = format;
            }
            cell.style = sheet.styleIndex(style);
        }
    }
    return sheet;
}

office::GridToExcelResult PuttoExcel(const grid::GridModel& grid, const QString& path, const PutOptions& options)
{
    office::GridToExcelResult result;
    const office::XlsxResult written = office::writeXlsx(path, {putSheet(grid, options)});
    result.ok = written.ok;
    result.error = written.error;
    return result;
}

}  // namespace analysis::exporting
