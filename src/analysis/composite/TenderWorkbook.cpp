/*
 * Lays a grid out as one printed worksheet and writes it to an xlsx file. A TenderForm carries
 * what differs between the two printed forms; tenderSheet turns it and the grid into cells,
 * merges, widths and page setup, and writeTenderWorkbook passes the sheet to the writer. The texts
 * are first copied to a buffer of the visible columns, because merging blanks the covered heading
 * cells there while the grid itself stays unchanged. Cells are filled from that buffer only after
 * the merges are settled.
 */
#include "analysis/composite/TenderWorkbook.h"

#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"

#include <vector>

namespace analysis::composite {

namespace {

// Header and footer font codes: a quoted font and style, then a size. The size comes last, so text
// put right after it must not start with a digit, or the digit would be read as part of the size.
const QString kSide = QStringLiteral("&\"宋体,常规\"&9");
const QString kTitle = QStringLiteral("&\"黑体,常规\"&16");
const QString kLines = QStringLiteral("\n\n\n");

// In header and footer text an ampersand starts a code, so one inside a name has to be doubled:
// A&B becomes A&&B and prints as A&B.
QString literal(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TenderForm consumptionForm(const QString& unitWorkName)
{
    TenderForm f;
    // Counted from 1 over the visible columns, not the grid's own: 2 and 4 are sheet columns B and
    // D, and a hidden grid column before them shifts which data they cover.
    f.textColumns = {2, 4};
    f.landscape = true;
    f.formattedColumns = 21;
    f.ruledRowsBelow = 4;
    f.unitWorkName = unitWorkName;
    return f;
}

TenderForm separateForm(const QString& unitWorkName)
{
    TenderForm f;
    f.textColumns = {2, 3};
    f.landscape = false;
    f.formattedColumns = 10;
    f.ruledRowsBelow = 3;
    f.unitWorkName = unitWorkName;
    return f;
}

office::XlsxSheet tenderSheet(const grid::GridModel& g, const TenderForm& form)
{
    std::vector<int> columns;
    for (int c = 0; c < g.cols(); ++c)
        if (!g.isColHidden(c))
            columns.push_back(c);
    const int n = static_cast<int>(columns.size());
    const int fixed = g.fixedRows();
    // With fewer visible columns than the form formats, the ruled area shrinks to them: 21 against
    // 18 visible gives 18, and the 18th is then the centred one.
    const int ruled = std::min(form.formattedColumns, n);
    office::XlsxSheet sheet;
    sheet.resize(g.rows() + form.ruledRowsBelow, n);

    // Heading runs: only the first cell of a run keeps its text; the run is merged.
    std::vector<QString> text(static_cast<size_t>(sheet.rows) * n);
    const auto at = [&](int r, int c) -> QString& { return text[static_cast<size_t>(r) * n + c]; };
    for (int r = 0; r < g.rows(); ++r)
        for (int k = 0; k < n; ++k)
            at(r, k) = g.text(r, columns[static_cast<size_t>(k)]);
    // Runs of equal texts across each heading row; a run equal to the one above it (same
    // columns, same text) extends that block down.
    struct Block {
        int row1, row2, col1, col2;
        QString text;
    };
    // open holds the blocks that reach the row just above, done those that can grow no further.
    // For headings A A B over x y B, the A run closes as one row by two columns, while B becomes
    // one column over rows 0 and 1.
    std::vector<Block> open, done;
    for (int h = 0; h < fixed; ++h) {
        std::vector<Block> row;
        for (int c = 0; c < n;) {
            int e = c;
            while (e + 1 < n && at(h, e + 1) == at(h, c))
                ++e;
            row.push_back({h, h, c, e, at(h, c)});
            c = e + 1;
        }
        std::vector<Block> next;
        for (Block b : row) {
            // Only a run with the same columns and text extends a block; a partial match starts
            // its own, so merged ranges never overlap.
            for (const Block& above : open)
                if (above.col1 == b.col1 && above.col2 == b.col2 && above.text == b.text && above.row2 == h - 1)
                    b.row1 = above.row1;
            next.push_back(b);
        }
        // A block carried on appears in next with its old row1, while a fresh run has row1 = h, so
        // row1 and col1 together tell them apart.
        for (const Block& above : open) {
            bool continued = false;
            for (const Block& b : next)
                continued = continued || (b.row1 == above.row1 && b.col1 == above.col1);
            if (!continued)
                done.push_back(above);
        }
        open = std::move(next);
    }
    // Blocks that reach the last heading row have no later row to close them.
    done.insert(done.end(), open.begin(), open.end());
    for (const Block& b : done) {
        // Empty headings stay unmerged, and a single cell is no range to merge.
        if (b.text.isEmpty() || (b.row1 == b.row2 && b.col1 == b.col2))
            continue;
        sheet.merges.push_back({b.row1, b.col1, b.row2, b.col2});
        for (int r = b.row1; r <= b.row2; ++r)
            for (int c = b.col1; c <= b.col2; ++c)
                if (r != b.row1 || c != b.col1)
                    at(r, c).clear();
    }

    office::XlsxStyle base;
    base.fontSize = 9;
    base.wrap = true;
    base.border = true;
    for (int r = 0; r < sheet.rows; ++r) {
        for (int k = 0; k < n; ++k) {
            office::XlsxCell& cell = sheet.cell(r, k);
            cell.text = r < g.rows() ? at(r, k) : QString();
            office::XlsxStyle style;
            if (k < ruled)
                style = base;
            // The last ruled column is centred in the data and empty rows too, not just in the
            // headings.
            if (k == ruled - 1 || r < fixed)
                style.align = office::XlsxStyle::Align::Center;
            const bool textColumn = form.textColumns.contains(k + 1);
            double value = 0;
            QString format;
            // Text columns are tested first, so a code such as 010101 is not turned into a number
            // and keeps its leading zero. Heading rows get neither format.
            if (r >= fixed && textColumn) {
                style.numberFormat = QStringLiteral("@");
            } else if (r >= fixed && office::plainNumber(cell.text, &value, &format)) {
                cell.isNumber = true;
                cell.value = value;
                style.numberFormat = format;
            }
            cell.style = sheet.styleIndex(style);
        }
    }
    // A grid width of 1134 twips gives 1134 / 56.7 * 0.4 = 8. Columns past the formatted ones get
    // -1 instead of a width from the grid.
    for (int k = 0; k < n; ++k)
        sheet.widths[k] = k < form.formattedColumns ? g.colWidth(columns[static_cast<size_t>(k)]) / 56.7 * 0.4 : -1;
    for (int k = 0; k < n; ++k)
        if (sheet.widths[k] == 0)
            sheet.widths[k] = 0.01;  // a zero width would hide the column

    office::XlsxPageSetup& p = sheet.page;
    p.landscape = form.landscape;
    p.paper = 9;
    p.hasMargins = true;
    p.marginLeft = p.marginRight = 0.27244094488189;
    p.marginTop = 0.75;
    p.marginBottom = 0.390551181102362;
    p.marginHeader = 0.38740157480315;
    p.marginFooter = 0.193700787401575;
    p.titleRowFirst = 0;
    // Rows 0 and 1 repeat on each page, or row 0 alone when the grid has a single row.
    p.titleRowLast = std::min(1, g.rows() - 1);
    // The line breaks in kLines push the side texts down below the larger centred title.
    p.header = QStringLiteral("&L") + kSide + kLines + QStringLiteral("  工程名称：") + literal(form.unitWorkName)
               + QStringLiteral("&C") + kTitle + QStringLiteral("分部分项工程量清单综合单价分析表") + QStringLiteral("&R") + kSide
               + kLines + QStringLiteral(" 第 &P 页 共 &N 页");
    p.footer = QStringLiteral("&L") + kSide + QStringLiteral("投标人：") + QString(19, QLatin1Char(' ')) + QStringLiteral("(盖章)")
               + QStringLiteral("\n") + QStringLiteral("法定代表人或委托代理人：") + QString(17, QLatin1Char(' '))
               + QStringLiteral("(签字或盖章)") + QStringLiteral("&R") + kSide + QStringLiteral("\n")
               + QStringLiteral("编制日期：") + QString(22, QLatin1Char(' '));
    return sheet;
}

office::GridToExcelResult writeTenderWorkbook(const grid::GridModel& grid, const QString& path, const TenderForm& form)
{
    office::GridToExcelResult result;
    const office::XlsxResult written = office::writeXlsx(path, {tenderSheet(grid, form)});
    result.ok = written.ok;
    result.error = written.error;
    // The code is chosen by the wording of the writer's message, so rewording it there changes
    // what callers get here. Other failures keep the result's default code.
    if (!written.ok && written.error.contains(QStringLiteral("工作表")))
        result.code = -2;
    return result;
}

}  // namespace analysis::composite
