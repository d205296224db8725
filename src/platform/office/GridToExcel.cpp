#include "platform/office/GridToExcel.h"

#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <vector>

namespace office {

namespace {

const QString kSideFont = QStringLiteral("&\"宋体,常规\"&9");
const QString kTitleFont = QStringLiteral("&\"黑体,常规\"&16");

// A text shown as it reads inside header codes.
QString literal(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The grid's alignment codes as the workbook takes them: left, centre or right; every other
// code centres.
XlsxStyle::Align alignOf(grid::Alignment a)
{
    switch (a) {
    case grid::Alignment::LeftCenter: return XlsxStyle::Align::Left;
    case grid::Alignment::RightCenter: return XlsxStyle::Align::Right;
    default: return XlsxStyle::Align::Center;
    }
}

void report(const ExportProgress& progress, int percent)
{
    if (progress)
        progress(percent);
}

}  // namespace

QString excelHeader(const QString& left, const QString& right, const QString& title)
{
    const QString lines = QStringLiteral("\n\n\n");
    QString header;
    if (!left.isEmpty())
        header += QStringLiteral("&L") + kSideFont + lines + literal(left);
    if (!title.isEmpty())
        header += QStringLiteral("&C") + kTitleFont + literal(title);
    if (!right.isEmpty())
        header += QStringLiteral("&R") + kSideFont + lines + right;
    return header;
}

namespace {

// The cell blocks of the grid's scrollable cells, as the export formats them one by one: each
// merged block is one, and so is every cell outside the merged blocks.
long long cellBlocks(const grid::GridModel& g, const XlsxSheet& whole)
{
    long long blocks = static_cast<long long>(std::max(g.rows() - 1, 0)) * std::max(g.cols() - 1, 0);
    for (const XlsxMerge& m : whole.merges) {
        const int row1 = std::max(m.row1, 1), col1 = std::max(m.col1, 1);
        if (row1 > m.row2 || col1 > m.col2)
            continue;
        blocks -= static_cast<long long>(m.row2 - row1 + 1) * (m.col2 - col1 + 1) - 1;
    }
    return blocks;
}

XlsxSheet buildSheet(const grid::GridModel& g, const GridToExcelSettings& settings, long long* blocks)
{
    // The whole grid first, with the merges of its equal neighbours, then without its fixed row
    // and column and its zero-width columns.
    GridSheetOptions options;
    options.alignment = false;
    options.border = true;
    const XlsxSheet whole = sheetFromGrid(g, options);
    if (blocks)
        *blocks = cellBlocks(g, whole);

    std::vector<int> columns;  // grid columns written, in order
    std::vector<int> at(static_cast<size_t>(g.cols()), -1);
    for (int c = 1; c < g.cols(); ++c) {
        if (settings.clearHiddenColumns && g.colWidth(c) == 0)
            continue;
        at[static_cast<size_t>(c)] = static_cast<int>(columns.size());
        columns.push_back(c);
    }
    XlsxSheet sheet;
    sheet.name = settings.sheetName.isEmpty() ? QStringLiteral("Sheet1") : settings.sheetName;
    const int rows = std::max(g.rows() - 1, 0);
    sheet.resize(rows, static_cast<int>(columns.size()));
    for (int i = 0; i < sheet.cols; ++i)
        sheet.widths[i] = whole.widths.value(columns[static_cast<size_t>(i)], -1);
    const double minimum = settings.rowHeight() > 0 ? std::ceil(settings.rowHeight() * 1.3) : 0;
    for (int r = 0; r < rows; ++r) {
        double h = whole.heights.value(r + 1, -1);
        if (minimum > 0 && h != 0 && h < minimum)
            h = minimum;
        sheet.heights[r] = h;
    }
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < sheet.cols; ++i) {
            const int c = columns[static_cast<size_t>(i)];
            const XlsxCell& from = whole.cell(r + 1, c);
            XlsxCell& cell = sheet.cell(r, i);
            cell = from;
            XlsxStyle style = whole.styles[from.style];
            style.wrap = true;
            style.border = true;
            style.color = QColor();  // the export writes every text in the automatic colour
            if (settings.alignment) {
                const std::optional<grid::Alignment> own = g.cellAlignment(r + 1, c);
                style.align = alignOf(own ? *own : g.colAlignment(c));
            }
            cell.style = sheet.styleIndex(style);
        }
    }
    for (const XlsxMerge& m : whole.merges) {
        if (m.row1 < 1 || m.col1 < 1)
            continue;
        // The block's written columns.
        int first = -1, last = -1;
        for (int c = m.col1; c <= m.col2; ++c) {
            const int k = at[static_cast<size_t>(c)];
            if (k < 0)
                continue;
            if (first < 0)
                first = k;
            last = k;
        }
        if (first < 0 || (first == last && m.row1 == m.row2))
            continue;
        sheet.merges.push_back({m.row1 - 1, first, m.row2 - 1, last});
    }

    XlsxPageSetup& page = sheet.page;
    if (settings.pageBreaks && g.rows() - 1 > 2)
        for (int r = 2; r < g.rows(); ++r)
            if (g.rowData(r).toInt() == -1 && g.rowData(r).isValid())
                page.rowBreaks.append(r - 1);
    page.header = excelHeader(settings.headerLeft, settings.headerRight, settings.title);
    page.hasMargins = true;
    page.marginLeft = 0.47244094488189;
    page.marginRight = 0.47244094488189;
    page.marginTop = 1.41732283464567;
    page.marginBottom = 0.590551181102362;
    page.marginHeader = 0.78740157480315;
    page.marginFooter = 0.393700787401575;
    page.centerHorizontally = true;
    page.centerVertically = false;
    page.landscape = settings.landscape;
    return sheet;
}

}  // namespace

XlsxSheet gridToExcelSheet(const grid::GridModel& g, const GridToExcelSettings& settings)
{
    return buildSheet(g, settings, nullptr);
}

GridToExcelResult SaveToExcel(const grid::GridModel& grid, const QString& path, const GridToExcelSettings& settings,
                              const ExportProgress& progress)
{
    GridToExcelResult result;
    report(progress, 5);
    if (grid.rows() < 2 || grid.cols() < 2) {
        result.error = QStringLiteral("表格中没有内容，没有输出。");
        report(progress, 0);
        return result;
    }
    long long blocks = 0;
    XlsxSheet sheet = buildSheet(grid, settings, &blocks);
    report(progress, 15);
    report(progress, 28);
    report(progress, 35);
    report(progress, 37);
    report(progress, 40);
    // The cell blocks (merged blocks and single cells) take about thirty steps between 40 and 70,
    // one a block below 45 of them; a grid of one block takes none.
    if (blocks >= 2) {
        // blocks / 30 to the nearest whole number, halves to the even one, at least 1.
        long long step = blocks / 30;
        const long long rest = blocks % 30;
        if (rest > 15 || (rest == 15 && step % 2 == 1))
            ++step;
        step = std::max(step, 1LL);
        int counter = 40;
        for (long long i = step; i <= blocks; i += step)
            report(progress, ++counter);
    }
    report(progress, 70);
    report(progress, 72);
    report(progress, 76);
    report(progress, 79);
    report(progress, 82);
    report(progress, 87);
    report(progress, 90);
    const XlsxResult written = writeXlsx(path, {sheet});
    if (!written) {
        result.error = written.error;
        const QFileInfo target(path);
        const QFileInfo folder(target.absolutePath());
        if ((target.exists() && !target.isWritable()) || (folder.exists() && !folder.isWritable()))
            result.code = -1;
        else if (written.error.contains(QStringLiteral("工作表")))
            result.code = -2;
        report(progress, 0);
        return result;
    }
    report(progress, 95);
    report(progress, 100);
    result.ok = true;
    return result;
}

}  // namespace office
