#include "platform/office/GridToExcel.h"

#include "platform/grid/GridModel.h"

namespace office {

QString excelHeader(const QString& left, const QString& right)
{
    QString header;
    if (!left.isEmpty())
        header += QStringLiteral("&L") + QString(left).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!right.isEmpty())
        header += QStringLiteral("&R") + right;
    return header;
}

XlsxResult SaveToExcel(const grid::GridModel& grid, const QString& path, const GridToExcelSettings& settings)
{
    GridSheetOptions options;
    options.skipHiddenColumns = true;
    options.alignment = settings.alignment;
    XlsxSheet body = sheetFromGrid(grid, options);
    XlsxSheet sheet = body;
    if (!settings.title.isEmpty() && body.cols > 0) {
        // The title row above the grid, merged across its columns.
        sheet.resize(body.rows + 1, body.cols);
        sheet.widths = body.widths;
        for (int r = 0; r < body.rows; ++r)
            for (int c = 0; c < body.cols; ++c)
                sheet.cell(r + 1, c) = body.cell(r, c);
        XlsxStyle title;
        title.bold = true;
        title.fontSize = 16;
        title.align = XlsxStyle::Align::Center;
        sheet.cell(0, 0).text = settings.title;
        sheet.cell(0, 0).style = sheet.styleIndex(title);
        sheet.merges.clear();
        if (body.cols > 1)
            sheet.merges.push_back({0, 0, 0, body.cols - 1});
        for (const XlsxMerge& m : body.merges)
            sheet.merges.push_back({m.row1 + 1, m.col1, m.row2 + 1, m.col2});
    }
    sheet.page.landscape = settings.landscape;
    sheet.page.header = excelHeader(settings.headerLeft, settings.headerRight);
    return writeXlsx(path, {sheet});
}

}  // namespace office
