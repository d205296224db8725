/*
 * Turns one block of the report list into the index grid of a unit work and settles which of its
 * rows are offered. FillTableIndex replaces the grid, so it comes first; HideIndexCols then sets
 * levels and heights, and addFeeTableRows must follow it, because HideIndexCols would set every
 * height again from the flag cells and undo what was withdrawn or inserted. Being offered is
 * stored nowhere but in the row height, which isOffered reads back.
 */
#include "reports/ReportIndex.h"

#include "reports/ReportInputs.h"
#include "reports/ReportList.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

double numberIn(const grid::GridModel& g, int row, int col)
{
    return checked::leadingNumberOf(g.text(row, col));
}

[[noreturn]] void badBlock(const QString& listPath, const QString& range)
{
    throw AppError(9, QStringLiteral("FillTableIndex"),
        QStringLiteral("报表目录文件“%1”的报表范围“%2”不可用。").arg(QDir::toNativeSeparators(listPath), range));
}

}  // namespace

void FillTableIndex(const grid::GridModel& list, int row, grid::GridModel& index, const QString& listPath)
{
    const QString rangeText = list.text(row, 0);
    const BlockRange b = parseRangeText(rangeText);
    // A block of no rows or columns, one outside the list, or one over the list's fixed row or
    // column 0 (where the range texts stand), is a damaged list: its index would offer nothing
    // or read cells that are not there.
    if (b.r1 < 1 || b.c1 < 1 || b.r2 < b.r1 || b.c2 < b.c1 || b.r2 >= list.rows() || b.c2 >= list.cols())
        badBlock(listPath, rangeText);
    // Both bounds are inclusive: "1,1,40,17," gives 40 rows and 17 columns, and list column 1
    // becomes index column 0.
    const int rows = b.r2 - b.r1 + 1;
    const int cols = b.c2 - b.c1 + 1;
    grid::GridModel built;
    built.setCols(cols);
    built.setRows(rows);
    built.setFixedRows(0);
    built.setFixedCols(0);
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < cols; ++k)
            built.setText(i, k, list.text(b.r1 + i, b.c1 + k));
        // The list row is kept with the index row, so the report can still be found in the list
        // after inserted rows have shifted the index.
        built.setRowData(i, b.r1 + i);
    }
    // The old grid is replaced whole, with its heights, widths and outline levels, so
    // HideIndexCols has to run again afterwards.
    index = std::move(built);
}

int visibilityColumn(const ReportInputs& inputs)
{
    // The mode is tested before the budget kind because the same number means something else in
    // norm mode: 2 is 结算 there, but 控制价 in bill mode.
    if (inputs.isNormMode() || inputs.billSpec < 1)
        return IndexCol::OfferedNormOr2003;
    switch (inputs.budgetKind) {
    case 2: return IndexCol::OfferedControl;
    case 3: return IndexCol::OfferedBid;
    case 4: return IndexCol::OfferedSettlement;
    default: return IndexCol::OfferedNormOr2003;
    }
}

void HideIndexCols(grid::GridModel& index, const ReportInputs& inputs)
{
    const int v = visibilityColumn(inputs);
    // The other columns only get width 0. Their cells must stay, since the code, level and flag
    // are still read from them.
    for (int c = 0; c < index.cols(); ++c)
        if (c != IndexCol::Name)
            index.setColWidth(c, 0);
    index.setOutlineCol(IndexCol::Name);
    for (int r = 0; r < index.rows(); ++r) {
        index.setNode(r, true);
        // A level that is blank or not a number reads 0 and makes the row a bold group row; a
        // negative one is raised to outline level 0 but not set bold.
        const int level = checked::leadingIntegerOr<int>(index.text(r, IndexCol::Level), 0);
        index.setOutlineLevel(r, std::max(level, 0));
        if (level == 0 && index.cols() > 0)
            index.setBold(grid::CellRange(r, 0, r, index.cols() - 1), true);
        index.setRowHeight(r, numberIn(index, r, v) != 0 ? kOfferedRowHeight : 0);
    }
}

// The pricing mode is not tested here, so the caller must keep this to norm mode.
void addFeeTableRows(grid::GridModel& index, const ReportInputs& inputs)
{
    const QString path = QDir(inputs.workFolder).filePath(UnitWorkFiles::TotalFY);
    if (!QFileInfo(path).isFile())
        return;
    grid::GridModel totals;
    const grid::FileResult loaded = grid::GridFile::load(path, totals);
    if (!loaded)
        throw AppError(53, QStringLiteral("InitPrintTab"), loaded.error);
    std::vector<int> classes;
    // A class counts when either column is non-zero. Its row number t in the totals goes on to
    // form the code, data kind and report number.
    for (int t = 0; t < totals.rows(); ++t)
        if (numberIn(totals, t, 4) != 0 || numberIn(totals, t, 11) != 0)
            classes.push_back(t);
    if (classes.size() < 2)
        return;
    int fyRow = 0;
    for (int r = 0; r < index.rows(); ++r)
        if (index.text(r, IndexCol::TableCode) == QStringLiteral("FY"))
            fyRow = r;
    if (index.rows() == 0)
        return;
    // The withdrawn row stays in the grid because it is the template for the rows inserted below.
    index.setRowHeight(fyRow, 0);
    for (int r = 0; r < index.rows(); ++r)
        if (index.text(r, IndexCol::TableCode) == QStringLiteral("FY_T"))
            index.setRowHeight(r, kOfferedRowHeight);
    const int cols = index.cols();
    const auto put = [&](int row, int col, const QString& text) {
        if (col < cols)
            index.setText(row, col, text);
    };
    int k = 0;
    for (const int t : classes) {
        ++k;
        // Inserting below the "FY" row leaves fyRow valid. With "FY" at row 12 and classes 2 and
        // 5, rows 13 and 14 get the codes "FY_2" and "FY_5" and the numbers 1002 and 1005.
        const int row = fyRow + k;
        index.insertRows(row);
        // The cells not overwritten below, such as scope and column definitions, are those of the
        // "FY" row.
        for (int c = 0; c < cols; ++c)
            index.setText(row, c, index.text(fyRow, c));
        index.setRowData(row, index.rowData(fyRow));
        const QString className = totals.text(t, 3);
        put(row, IndexCol::TableCode, QStringLiteral("FY_") + QString::number(t));
        put(row, IndexCol::DataKind, QStringLiteral("FY") + QString::number(t));
        put(row, IndexCol::Number, QString::number(1000 + t));
        put(row, IndexCol::Name, className + QStringLiteral("费用"));
        put(row, IndexCol::Title, className + QStringLiteral("预算费用表"));
        index.setRowHeight(row, kOfferedRowHeight);
        index.setNode(row, true);
        index.setOutlineLevel(row, 1);
        if (cols > 0)
            index.setBold(grid::CellRange(row, 0, row, cols - 1), false);
    }
}

bool isOffered(const grid::GridModel& index, int row)
{
    // A row never given a height has the grid's default one.
    return index.rowHeight(row) != 0;
}

}  // namespace reports
