/*
 * Fills a caller's grid with repeatable bill and norm rows, with no random input. fillSheet sizes
 * the grid and walks the bills, and fillRow writes each row's texts, row data and outline state.
 * The column count is left to the caller.
 */
#pragma once
// The sheets of the large unit work the benchmarks share: 5,000 bill items with six norm rows
// each (30,000 norm rows), every column filled as the entry and pricing code fill it.
#include "editor/shell/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QString>

namespace bench_sample {

inline constexpr int kBillItems = 5000;
inline constexpr int kNormsPerBill = 6;  // 30,000 norm rows

inline void fillRow(grid::GridModel& sheet, int row, bool bill, int n)
{
    namespace C = SheetColumns;
    // Every column gets this amount first, n = 1 giving "1235.56"; the writes below then replace
    // the non-money columns, so they must stay after the loop.
    const QString money = QString::number(1234.56 + n, 'f', 2);
    for (int col = 0; col < C::Count; ++col)
        sheet.setText(row, col, money);
    sheet.setText(row, C::Sequence, bill ? QString::number(n) : QString());
    sheet.setText(row, C::Check, QStringLiteral("0"));
    sheet.setText(row, C::RowSystem, QStringLiteral("1"));
    // Bill 1 gives "010101000001"; norm 25 gives "1-6-26", so norm codes repeat down the sheet.
    sheet.setText(row, C::Code, bill ? QStringLiteral("010101%1").arg(n % 1000000, 6, 10, QLatin1Char('0'))
                                     : QStringLiteral("1-%1-%2").arg(n % 20 + 1).arg(n % 300 + 1));
    sheet.setText(row, C::Name, bill ? QStringLiteral("挖一般土方 三类土 深度2m以内 第%1项").arg(n)
                                     : QStringLiteral("人工挖土方 普通土 深度2m以内"));
    sheet.setText(row, C::Unit, bill ? QStringLiteral("m3") : QStringLiteral("10m3"));
    sheet.setText(row, C::FeeType, bill ? QStringLiteral("AFY") : QString());
    sheet.setText(row, C::RowKind, rowKindText(bill ? SheetRowKind::BillItem : SheetRowKind::Norm));
    sheet.setText(row, C::Features, bill ? QStringLiteral("土壤类别:三类土$挖土深度:2m以内$弃土运距:1km$") : QString());
    const int level = bill ? SheetLevel::Bill : SheetLevel::Norm;
    sheet.setText(row, C::Level, QString::number(level));
    sheet.setText(row, C::Mark, QStringLiteral("0"));
    sheet.setText(row, C::RecordId, QString::number(1000 + n));
    // Same number as the RecordId text; change both together.
    sheet.setRowData(row, 1000 + n);
    sheet.setNode(row, true);
    sheet.setOutlineLevel(row, level);
    if (bill) {
        sheet.setBold(grid::CellRange(row, 0, row, C::Count - 1), true);
        sheet.setBackColor(grid::CellRange(row, 1, row, C::Count - 1), QColor(231, 235, 239));
    }
}

inline void fillSheet(grid::GridModel& sheet, int bills, int normsPerBill)
{
    // Lives until the function returns, so it spans the resize and all row writes.
    grid::GridModel::BatchUpdate batch(sheet);
    // Row 0 is counted but not filled; 5,000 bills with six norms need 35,001 rows.
    sheet.setRows(1 + bills * (1 + normsPerBill));
    int row = 1;
    for (int b = 0; b < bills; ++b) {
        fillRow(sheet, row++, true, b + 1);
        // Bills number from 1, norms from 0 across the whole sheet: with six per bill, the second
        // bill's norms are 6 to 11.
        for (int k = 0; k < normsPerBill; ++k)
            fillRow(sheet, row++, false, b * normsPerBill + k);
    }
}

}  // namespace bench_sample
