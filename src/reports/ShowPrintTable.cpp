/*
 * Splits print data into the two grids of the reports page. The metadata rows supply the headings,
 * column alignment, merging and zero blanking; the rows after them become the body, styled by
 * their row data. Both results are built in local grids and assigned at the end, so a failure on
 * the way leaves the caller's title and body as they were. The file overload loads the print data
 * first and then runs the same split.
 */
#include "reports/ShowPrintTable.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"

#include <QFileInfo>

namespace reports {

namespace {

const QString kHeiTi = QStringLiteral("黑体");

grid::Alignment alignmentOf(const QString& text)
{
    // Codes other than 4 and 7 align left, and so does a text without a readable code, which falls
    // back to 1.
    const int code = checked::leadingIntegerOr<int>(text, 1);
    switch (code) {
    case 4: return grid::Alignment::CenterCenter;
    case 7: return grid::Alignment::RightCenter;
    default: return grid::Alignment::LeftCenter;
    }
}

bool isFlagOne(const QString& text)
{
    // Compared as a number, so "1", " 1 " and "1.0" set the flag, while an empty text or "2" does
    // not.
    return checked::leadingNumberOf(text.trimmed()) == 1;
}

// The columns from the first to the last wider than 0; none when no column is.
std::pair<int, int> shownColumns(const grid::GridModel& g)
{
    int first = -1, last = -1;
    for (int c = 0; c < g.cols(); ++c)
        if (g.colWidth(c) > 0) {
            if (first < 0)
                first = c;
            last = c;
        }
    return {first, last};
}

}  // namespace

int headingLevels(const grid::GridModel& printData)
{
    // The level count is kept in column 1 of the title row; a grid too small to have that cell
    // counts as one level.
    const int h = printData.rows() > 0 && printData.cols() > 1
                      ? checked::leadingIntegerOr<int>(printData.text(PrintRow::Title, 1), 1)
                      : 1;
    // Clamped to the two levels the title grid can show: "0" gives 1 and "3" gives 2.
    return h >= 2 ? 2 : 1;
}

void ShowPrintTable(const grid::GridModel& data, grid::GridModel& title, grid::GridModel& body)
{
    const int cols = data.cols();
    // Without fixed rows the standard metadata count applies. The cap at the row count makes a
    // short grid give an empty body instead of a negative size.
    const int fixed = std::min(data.fixedRows() > 0 ? data.fixedRows() : PrintRow::Metadata, data.rows());
    const int h = headingLevels(data);

    grid::GridModel t;
    {
        grid::GridModel::BatchUpdate batch(t);
        t.setRows(std::max(fixed, h));
        t.setCols(cols);
        t.setFixedRows(std::min(h, t.rows()));
        t.setMergeCells(grid::MergeMode::Free);
        for (int r = 0; r < t.rows(); ++r)
            t.setRowHeight(r, kTitleRowHeight);
        for (int c = 0; c < cols; ++c) {
            t.setMergeCol(c, true);
            t.setFixedAlignment(c, grid::Alignment::CenterCenter);
            // The column data travels with the title grid, so the column map is not lost when
            // print data is made from it again.
            t.setColData(c, data.colData(c));
            t.setColWidth(c, data.colWidth(c));
            if (data.rows() > PrintRow::Header2) {
                t.setText(0, c, data.text(PrintRow::Header1, c));
                if (t.rows() > 1)
                    t.setText(1, c, data.text(PrintRow::Header2, c));
            }
        }
        for (int r = 0; r < std::min(2, t.rows()); ++r)
            t.setMergeRow(r, true);
        // Title row r takes data row r + 1, so the end at fixed - 2 keeps the source inside the
        // metadata. With 6 fixed rows and 2 levels, title rows 2 to 4 take data rows 3 to 5 at
        // height 0.
        for (int r = h; r <= fixed - 2; ++r) {
            t.setRowHeight(r, 0);
            for (int c = 0; c < cols; ++c)
                t.setText(r, c, data.text(r + 1, c));
        }
        if (cols > 0) {
            t.setFontName(grid::CellRange(0, 0, h - 1, cols - 1), kHeiTi);
            t.setCellAlignment(grid::CellRange(0, 0, h - 1, cols - 1), grid::Alignment::CenterCenter);
        }
        const auto [first, last] = shownColumns(t);
        if (first >= 0 && t.rows() > 0) {
            grid::CellBorders lines;
            // Open at the bottom here and at the top in the body, so the two grids together form
            // one frame. It runs between the outermost visible columns, since a line on a column
            // of width 0 would not show.
            lines.left = lines.top = lines.right = 1;
            lines.bottom = 0;
            t.setBorders(grid::CellRange(0, first, t.rows() - 1, last), lines);
        }
    }

    grid::GridModel b;
    {
        grid::GridModel::BatchUpdate batch(b);
        const int bodyRows = std::max(0, data.rows() - fixed);
        b.setCols(cols);
        b.setRows(bodyRows);
        b.setFixedRows(0);
        b.setFixedCols(0);
        b.setMergeCells(grid::MergeMode::Free);
        for (int c = 0; c < cols; ++c) {
            b.setColWidth(c, data.colWidth(c));
            b.setColAlignment(c, alignmentOf(data.text(PrintRow::Alignment, c)));
            b.setMergeCol(c, isFlagOne(data.text(PrintRow::Merge, c)));
        }
        for (int r = 0; r < bodyRows; ++r) {
            const int src = fixed + r;
            // Row data that holds no number reads as 0, an ordinary row.
            const int kind = checked::leadingIntegerOr<int>(data.rowData(src).toString(), 0);
            if (kind == kStressedRow) {
                if (cols > 0)
                    b.setFontName(grid::CellRange(r, 0, r, cols - 1), kHeiTi);
                // The mark is carried over along with the font, so the body grid still tells
                // stressed rows apart.
                b.setRowData(r, kStressedRow);
            }
            for (int c = 0; c < cols; ++c) {
                const QString text = data.text(src, c);
                if (kind == kFullWidthRow) {
                    // A full-width row skips zero blanking: its cells must keep equal texts for
                    // the row merge to join them.
                    b.setText(r, c, text);
                    b.setMergeRow(r, true);
                    b.setRowData(r, kFullWidthRow);
                } else if (isFlagOne(data.text(PrintRow::BlankZero, c)) && !text.endsWith(QLatin1Char('%'))
                           && checked::leadingNumberOf(text.trimmed()) == 0) {
                    // In a flagged column "0", "0.00" and texts without a leading number become
                    // empty; "0%" stays because of its percent sign.
                    b.setText(r, c, QString());
                } else {
                    b.setText(r, c, text);
                }
            }
        }
        const auto [first, last] = shownColumns(b);
        if (first >= 0 && bodyRows > 0) {
            grid::CellBorders lines;
            lines.left = lines.right = lines.bottom = 1;
            lines.top = 0;
            b.setBorders(grid::CellRange(0, first, bodyRows - 1, last), lines);
        }
    }
    title = t;
    body = b;
}

bool ShowPrintTable(const QString& workFolder, const QString& reportNumber, grid::GridModel& printData,
                    grid::GridModel& title, grid::GridModel& body)
{
    const QString path = printTablePath(workFolder, reportNumber);
    if (!QFileInfo(path).isFile())
        return false;
    // Loaded into a local grid, so a failed read leaves printData unchanged.
    grid::GridModel loaded;
    const grid::FileResult read = grid::GridFile::load(path, loaded);
    if (!read)
        throw AppError(75, QStringLiteral("ShowPrintTable"), read.error);
    printData = loaded;
    ShowPrintTable(printData, title, body);
    return true;
}

}  // namespace reports
