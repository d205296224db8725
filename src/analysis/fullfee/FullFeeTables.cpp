/*
 * Fills the two grids of the main window's full-fee dialog. Style one copies the caller's sheet,
 * passes each priced row through the fee sheet and writes price, fees and amount back as cell
 * text. Style two reads those cells and calculates nothing itself, so it needs a finished
 * style-one grid. The caller's sheet stays unchanged, and a failed style-one run returns its
 * reason in the result's error, with ok set only at the very end.
 */
#include "analysis/fullfee/FullFeeTables.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

namespace analysis::fullfee {

namespace {
namespace S = SheetColumns;
namespace F = FullFeeColumns;
using numbers::leading;

// A column beyond the grid's width counts as 0, so a narrower sheet reads as having no value
// there.
double num(const grid::GridModel& g, int r, int c) { return c < g.cols() ? leading(g.text(r, c)) : 0.0; }
// Index of a capital letter in the fee bases: 'A' gives 0, 'M' 12 and 'R' 17.
constexpr int letter(char c) { return c - 'A'; }
}  // namespace

RunResult styleOneByBill(const WindowBillInput& in)
{
    RunResult res;
    if (!in.sheet || !in.fees) {
        res.error = QStringLiteral("本单位工程没有分部分项或费用表。");
        return res;
    }
    FeeSheetRows fy;
    if (!LoadFYinfo(*in.fees, UnitWorkFiles::FY, fy, &res.error))
        return res;
    // Prepared once, because the fee rows are the same for the whole sheet and only the bases
    // change from row to row.
    const fees::PreparedFeeSheet sheet(fy.rows, fy.count());
    const int n = fy.count();
    grid::GridModel& g = res.table;
    g = *in.sheet;
    if (g.cols() < S::Count)
        g.setCols(S::Count);
    for (int c : {7, 10, 14, 15, 29, 33, 34, 36, 50})
        g.setColWidth(c, 0);
    for (int c : {19, 20, 21, 22})
        g.setColWidth(c, 900);
    g.setColWidth(F::FullPrice, 1100);
    g.setColWidth(F::FullAmount, 1200);
    g.setText(0, F::FullAmount, QStringLiteral("合价"));
    double s = 0, t = 0;
    const QString cents = QStringLiteral("0.00");
    for (int r = 1; r < g.rows(); ++r) {
        const long kind = numbers::whole(num(g, r, S::RowKind));
        const double u = num(g, r, S::UnitPrice);
        // A row of another kind or with a zero unit price keeps the text copied from the sheet and
        // adds nothing to the sums.
        if (kind == 0 && u != 0) {
            fees::FeeBases bases;
            bases.Letter[letter('A')] = in.measureSheet ? 0 : u;
            bases.Letter[letter('B')] = in.measureSheet ? u : 0;
            bases.Letter[letter('R')] = num(g, r, S::CompositeLabour);
            bases.Letter[letter('M')] = num(g, r, 30);
            const fees::FeeSheetRun run = sheet.evaluate(bases);
            if (!run.ok) {
                res.error = QStringLiteral("费用汇总表不能计算（第%1行）。").arg(run.row);
                return res;
            }
            g.setText(r, F::FullPrice, numbers::plain(n > 0 ? run.amounts[n] : 0));
            // 规费 and 增值税 by the rows so named, as the editor's dialog takes them.
            if (fy.regulatoryRow > 0 && fy.regulatoryRow < n)
                g.setText(r, F::Regulatory, numbers::money(run.amounts[fy.regulatoryRow]));
            // Fee rows count from 1, so 0 fails this test, and so does the last row n, whose
            // amount is already the full price. With n = 12, rows 1 to 11 qualify.
            if (fy.vatRow > 0 && fy.vatRow < n)
                g.setText(r, F::Vat, numbers::money(run.amounts[fy.vatRow]));
            g.setText(r, F::FullAmount, numbers::format(num(g, r, S::Quantity) * num(g, r, F::FullPrice), cents));
            // The sums read the cell back, so they add amounts already rounded to cents. Two rows
            // of 1.004 show 1.00 each and give a subtotal of 2.00, not 2.01.
            s += num(g, r, F::FullAmount);
            t += num(g, r, F::FullAmount);
        }
        const long marker = numbers::whole(num(g, r, S::RecordId));
        // A subtotal row takes what has gathered since the previous subtotal and then clears s; t
        // runs on through the whole sheet for the total row.
        if (marker == long(RowMarker::Subtotal) || marker == long(RowMarker::Total)) {
            g.setText(r, F::FullAmount, numbers::format(marker == long(RowMarker::Subtotal) ? s : t, cents));
            for (int c = 16; c <= 23; ++c)
                g.setText(r, c, QString());
            if (marker == long(RowMarker::Subtotal))
                s = 0;
        }
    }
    // Runs last, when the amounts are already fixed as text, and upwards, so that removals don't
    // shift rows still to be visited. With a bill item in row 5 and higher levels in rows 6 to 8,
    // r = 8 walks top up to 5, three rows go from row 6 on, and the scan resumes at row 4.
    if (in.onlyBills)
        for (int r = g.rows() - 1; r >= 1; --r) {
            int top = r;
            while (top >= 1 && num(g, top, S::Level) > 0)
                --top;
            if (top < r)
                g.removeRows(top + 1, r - top);
            r = top;
        }
    res.ok = true;
    return res;
}

// Starts from a fresh grid, so nothing of an earlier run survives. A style-one grid with no row
// below its header yields the captions alone.
void CreatQFJ2(const grid::GridModel& one, grid::GridModel& out)
{
    out = grid::GridModel();
    out.setCols(16);
    out.setRows(2);
    out.setMergeCells(grid::MergeMode::Free);
    static const char* captions[16] = {"",     "序号",   "项目编码", "项目名称", "工作内容", "定额号", "单位", "工程量",
                                       "人工费", "材料费", "机械费",   "管理费",   "利润",     "规费",   "税金", "综合单价"};
    static const int widths[16] = {0, 600, 800, 1600, 1600, 1000, 500, 800, 900, 900, 900, 900, 900, 900, 900, 1100};
    for (int c = 0; c < 16; ++c) {
        out.setText(1, c, QString::fromUtf8(captions[c]));
        out.setColWidth(c, widths[c]);
    }
    // Row 0 hidden: the captions of row 1 head the table.
    out.setFixedRows(0);
    out.setFixedCols(0);
    out.setRowHeight(0, 0);
    for (int c : {1, 2, 3, 15})
        out.setMergeCol(c, true);
    if (one.rows() < 2)
        return;
    grid::GridModel::BatchUpdate batch(out);
    // The item's cells are repeated on every row of its group, since a column merges only where
    // neighbouring cells hold the same text.
    const auto itemCells = [&](int at, int b) {
        out.setText(at, 1, one.text(b, S::Sequence));
        out.setText(at, 2, one.text(b, S::Code));
        out.setText(at, 3, one.text(b, S::Name));
        out.setText(at, 15, one.text(b, F::FullPrice));
    };
    for (int b = 1; b < one.rows(); ++b) {
        if (one.text(b, S::Code).isEmpty() || numbers::whole(num(one, b, S::RowKind)) != 0)
            continue;
        // The bill item's norm rows: the rows of a higher level right below it.
        for (int k = b + 1; k < one.rows() && num(one, k, S::Level) > 0; ++k) {
            const int at = out.rows();
            out.setRows(at + 1);
            itemCells(at, b);
            // Source columns for target columns 4 to 14, in order; the subtotal row below uses the
            // same shift of 8 for its parts, 16 to 8 up to 22 to 14.
            const int from[11] = {S::Name, S::Code, S::Unit, S::ContentRatio, 16, 17, 18, 19, 20, 21, 22};
            for (int i = 0; i < 11; ++i)
                out.setText(at, 4 + i, one.text(k, from[i]));
        }
        const int at = out.rows();
        out.setRows(at + 1);
        itemCells(at, b);
        out.setText(at, 4, QStringLiteral("      小计"));
        for (int c = 16; c <= 22; ++c)
            out.setText(at, c - 8, one.text(b, c));
    }
}

exporting::PutOptions styleOneTableOptions()
{
    exporting::PutOptions o;
    o.textWrittenColumn = 2;
    return o;
}

office::GridToExcelSettings windowStyleTwoSettings(const QString& unitWorkName)
{
    office::GridToExcelSettings s;
    s.landscape = true;
    s.pageBreaks = false;
    s.alignment = false;
    s.setRowHeight(20);
    s.title = kWindowStyleTwoTitle;
    s.headerLeft = QStringLiteral("工程名称:") + unitWorkName;
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

}  // namespace analysis::fullfee
