/*
 * Fills grid models with norm systems, the chapter outline and priced resources, and works out
 * where a popup opens. The fill functions size the grid themselves, so a caller may pass one that
 * still holds an earlier fill. Resources take two steps: GetShowCJRecordSet reads them with the
 * price already turned into text, then FillMaterialGrid lays them out and has MarkSearchColumn
 * write the headings. Nothing is kept between calls except what the grid holds.
 */
#include "libraries/data/NormBand.h"

#include <QColor>
#include <algorithm>

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace normlib {

namespace B = CJBandColumns;

namespace {

QString textOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

const char* const kMaterialCaptions[B::Count] = {"编码", "名称", "单位", "地区价", ""};

}  // namespace

void FillSystemToVsg(const SystemList& systems, int currentPosition, grid::GridModel& grid)
{
    if (grid.cols() < 2)
        grid.setCols(2);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    int k = 0;
    int current = -1;
    // i counts systems from 1 and k counts grid rows. With listed flags 1, 0, 1 and
    // currentPosition 3, the third system lands in row 1 with "3" in column 1, and row 1 becomes
    // current.
    for (int i = 1; i <= systems.size(); ++i) {
        if (systems[i - 1].listed != 1)
            continue;
        if (grid.rows() < k + 1)
            grid.setRows(k + 1);
        grid.setText(k, 0, systems[i - 1].name);
        grid.setText(k, 1, QString::number(i));
        if (i == currentPosition)
            current = k;
        ++k;
    }
    // Cuts off rows left from an earlier, longer list; the loop above can only grow the grid.
    grid.setRows(k);
    if (current >= 0)
        grid.setCurrentCell(current, 0);
}

void FillChartIndex(db::Connection& norm, grid::GridModel& grid)
{
    grid.clear();
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setCols(10);
    grid.setRows(0);
    grid.setOutlineCol(0);
    const QColor shade(228, 237, 237);
    db::Recordset rs = norm.query(
        QStringLiteral("SELECT TomeCode, ChartCode, Name, Col, KindCode, BCKindCode FROM D_DMSY ORDER BY KindCode"));
    for (int n = 0; !rs.eof(); rs.moveNext(), ++n) {
        grid.setRows(n + 1);
        // A null Col falls back to 1, so its row becomes a shaded row at level 0. Col 3 gives
        // level 2.
        const int col = checked::leadingIntegerOr<int>(textOf(rs, 3), 1);
        grid.setNode(n, true);
        grid.setOutlineLevel(n, std::max(0, col - 1));
        grid.setText(n, 0, textOf(rs, 2));
        grid.setText(n, 1, textOf(rs, 2));
        grid.setText(n, 2, textOf(rs, 0));
        grid.setText(n, 3, textOf(rs, 1));
        grid.setText(n, 4, textOf(rs, 5));
        grid.setText(n, 5, textOf(rs, 4));
        if (col == 1)
            grid.setBackColor(grid::CellRange(n, 0, n, grid.cols() - 1), shade);
    }
    grid.setColWidth(0, 1500);
    for (int c = 1; c < grid.cols(); ++c)
        grid.setColWidth(c, 0);
    grid.setColAlignment(0, grid::Alignment::LeftCenter);
    // Folding waits until the last row is in, because a row folds away the deeper rows below it.
    for (int r = 0; r < grid.rows(); ++r)
        grid.setCollapsed(r, grid.outlineLevel(r) == 0);
    if (grid.rows() > 0)
        grid.setCurrentCell(0, 0);
}

std::vector<MaterialRow> GetShowCJRecordSet(db::Connection& norm, const RegionRecord& region)
{
    std::vector<MaterialRow> rows;
    const QString prices = modSQL::PriceTable(QStringLiteral("D_CJDJ"), region.djCode);
    // The CoreCode filter sits inside the subquery. In an outer WHERE it would drop the resources
    // without a price in this region instead of returning them with a null one.
    for (db::Recordset rs = norm.query(QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, P.CorePrice, D_CJ.ID FROM D_CJ "
                                                      "LEFT JOIN (SELECT MateID, CorePrice FROM %1 WHERE CoreCode=?) AS P "
                                                      "ON D_CJ.ID = P.MateID ORDER BY D_CJ.SysCode")
                                           .arg(prices),
                                       {region.coreCode});
         !rs.eof(); rs.moveNext())
        rows.push_back({textOf(rs, 0), textOf(rs, 1), textOf(rs, 2),
                        rs.isNull(3) ? QString() : modFuction::MoneyText(rs.number(3)), textOf(rs, 4)});
    return rows;
}

void MarkSearchColumn(grid::GridModel& grid, int searchCol)
{
    if (grid.rows() < 1 || grid.cols() < B::Count)
        return;
    // Rewriting the four captions also removes an older mark. A searchCol outside 0 to 3 leaves
    // them all unmarked.
    for (int c = 0; c <= B::Price; ++c)
        grid.setText(0, c, (c == searchCol ? kSearchMark : QString()) + QString::fromUtf8(kMaterialCaptions[c]));
}

void FillMaterialGrid(grid::GridModel& grid, const std::vector<MaterialRow>& rows, int searchCol)
{
    using A = grid::Alignment;
    grid::GridModel::BatchUpdate batch(grid);
    grid.setRows(1);
    grid.setCols(B::Count);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setRows(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const MaterialRow& m = rows[static_cast<size_t>(r)];
        grid.setText(r + 1, B::Code, m.sysCode);
        grid.setText(r + 1, B::Name, m.name);
        grid.setText(r + 1, B::Unit, m.unit);
        grid.setText(r + 1, B::Price, m.corePrice);
        grid.setText(r + 1, B::Id, m.id);
    }
    const int widths[B::Count] = {550, 2000, 500, 800, 0};
    const A aligns[B::Count] = {A::CenterCenter, A::LeftCenter, A::CenterCenter, A::RightCenter, A::RightCenter};
    for (int c = 0; c < B::Count; ++c) {
        grid.setColWidth(c, widths[c]);
        grid.setColAlignment(c, aligns[c]);
        grid.setFixedAlignment(c, A::CenterCenter);
    }
    MarkSearchColumn(grid, searchCol);
    // Row 1 exists only when there are resources. The clamp keeps the current cell out of the
    // hidden ID column: a searchCol of 4 selects column 3.
    if (grid.rows() > 1)
        grid.setCurrentCell(1, std::clamp(searchCol, 0, B::Price));
}

int WhereUsedPopupTop(int gridTop, int cellTop, int currentRow, int lastVisibleRow)
{
    // With current row 10, a last visible row of 16 leaves 6 rows, so the popup starts 2250 above
    // the cell; at 17 it is 7 rows and the popup starts 30 above.
    return lastVisibleRow - currentRow < 7 ? gridTop + cellTop - 2250 : gridTop + cellTop - 30;
}

}  // namespace normlib
