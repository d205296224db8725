/*
 * Lays out the equipment page and its library, prices their rows and totals the page. An edited
 * quantity or price first updates the amount of its row; on the page, every summary row is then
 * recomputed from top to bottom. Summary rows are recognised by their row data and not by their
 * name, and the library has no totalling.
 */
#include "editor/materials/EquipmentPage.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <cmath>

namespace materials {

namespace {

namespace S = SBColumns;

const QString kAmountFormat = QStringLiteral("0.00");

// Blank text, text that is no number, and infinite or NaN values all count as 0, so a single odd
// cell cannot spoil a total.
double number(const grid::GridModel& g, int row, int col)
{
    const QString t = g.text(row, col).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// The three arrays run in column order and need one entry for each of the S::Count columns. A
// width of 0 also hides its column, as it does for the code.
void layOut(grid::GridModel& g, int rows)
{
    g.clear();
    g.setCols(S::Count);
    g.setRows(rows);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setEditable(true);
    static const char* const captions[] = {"序号", "编号", "名称", "单位", "数量", "单价", "金额", "备注"};
    static const int widths[] = {500, 0, 3000, 700, 700, 800, 900, 1000};
    static const grid::Alignment align[] = {
        grid::Alignment::CenterCenter, grid::Alignment::CenterCenter, grid::Alignment::LeftCenter,
        grid::Alignment::CenterCenter, grid::Alignment::RightCenter,  grid::Alignment::RightCenter,
        grid::Alignment::RightCenter,  grid::Alignment::LeftCenter};
    for (int c = 0; c < S::Count; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setColHidden(c, widths[c] == 0);
        g.setColAlignment(c, align[c]);
        g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    for (int r = 1; r < rows; ++r)
        g.setText(r, S::Sequence, QString::number(r));
}

}  // namespace

void SetSBGrid(grid::GridModel& page)
{
    layOut(page, 30);
}

void SetSBKGrid(grid::GridModel& library)
{
    layOut(library, 50);
}

void SBAmount(grid::GridModel& g, int row)
{
    if (row < 1 || row >= g.rows() || g.cols() <= S::Amount)
        return;
    // A quantity of 3 at a price of 12.5 gives "37.50"; if either is blank the amount becomes
    // "0.00".
    g.setText(row, S::Amount, modFuction::FormatNumber(number(g, row, S::Quantity) * number(g, row, S::Price), kAmountFormat));
}

bool MakeSBSummaryRow(grid::GridModel& page, int row)
{
    // Row 1 is refused because the choice between subtotal and total depends on an item or summary
    // row above it.
    if (row < 2 || row >= page.rows() || page.cols() <= S::Amount)
        return false;
    // With a subtotal in row 5, row 6 becomes a total; with an item in row 5, row 6 becomes a
    // subtotal. The amount is left alone here, so TotalSB has to follow.
    if (page.rowData(row - 1).toInt() == kSBSubtotalRow) {
        page.setText(row, S::Name, kSBTotalName);
        page.setRowData(row, kSBTotalRow);
    } else {
        page.setText(row, S::Name, kSBSubtotalName);
        page.setRowData(row, kSBSubtotalRow);
    }
    return true;
}

double TotalSB(grid::GridModel& page)
{
    if (page.cols() <= S::Amount)
        return 0;
    double subtotal = 0;
    double total = 0;
    // Items of 10 and 20, a subtotal, an item of 5, a subtotal and a total give 30.00, 5.00 and
    // 35.00. Summary rows are written and never added, so totalling again does not count them
    // twice. The grand total is not reset by a total row, so a second one includes the items above
    // the first.
    for (int row = 1; row < page.rows(); ++row) {
        const int marker = page.rowData(row).toInt();
        if (marker == kSBSubtotalRow) {
            page.setText(row, S::Amount, modFuction::FormatNumber(subtotal, kAmountFormat));
            subtotal = 0;
        } else if (marker == kSBTotalRow) {
            page.setText(row, S::Amount, modFuction::FormatNumber(total, kAmountFormat));
        } else {
            const double v = number(page, row, S::Amount);
            subtotal += v;
            total += v;
        }
    }
    return total;
}

int AfterSBEdit(grid::GridModel& page, int row, int col)
{
    if (row < 1 || row >= page.rows())
        return -1;
    if (col == S::Quantity || col == S::Price) {
        // The amount has to be written first, because TotalSB sums the amount column and does not
        // multiply again.
        SBAmount(page, row);
        TotalSB(page);
        return -1;
    }
    // The summary row is made as the last condition, so on row 1 the "0" stays ordinary text and
    // -1 is returned.
    if ((col == S::Code || col == S::Name) && page.text(row, col) == QStringLiteral("0") && MakeSBSummaryRow(page, row)) {
        TotalSB(page);
        return row + 1 < page.rows() ? row + 1 : row;
    }
    return -1;
}

void AfterSBKEdit(grid::GridModel& library, int row, int col)
{
    if (col == S::Quantity || col == S::Price)
        SBAmount(library, row);
}

}  // namespace materials
