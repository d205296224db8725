/*
 * Fills the two grids of the day-work material picker and links them. The class grid and the item
 * grid come from two different connections, and the item query joins in the prices of one region.
 * Choosing a class then moves the item grid by comparing codes as numbers, with no further query.
 * That search relies on the item rows standing in the SysCode order the query gives them.
 */
#include "editor/measures/QTDetailsPicker.h"

#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace measures {

void FillClassList(db::Connection& mainConnection, grid::GridModel& tree)
{
    // The query runs before the grid is cleared, so one that throws leaves the old rows in place.
    db::Recordset rs = mainConnection.query(
        QStringLiteral("select * from D_CJIndex where Kind in ('AA','CC','JJ') order by FiveCode"));
    grid::GridModel::BatchUpdate batch(tree);
    tree.clear();
    tree.setCols(3);
    tree.setRows(1);
    tree.setFixedRows(1);
    tree.setText(0, 1, QStringLiteral("分类"));
    tree.setText(0, 2, QStringLiteral("名称"));
    tree.setColWidth(0, 0);
    tree.setColWidth(1, 450);
    tree.setColWidth(2, 1500);
    for (; !rs.eof(); rs.moveNext()) {
        const int row = tree.rows();
        tree.setRows(row + 1);
        tree.setText(row, 1, rs.text(QStringLiteral("FiveCode")));
        tree.setText(row, 2, rs.text(QStringLiteral("Name")));
    }
}

void FillPickerItems(db::Connection& normSystem, const QString& coreCode, const QString& djCode, grid::GridModel& list)
{
    namespace C = PickerColumns;
    // The region filter sits inside the joined subquery: as an outer condition it would drop the
    // items that have no price there. The table name cannot be a bound parameter, so it is put
    // into the text, while the region code is bound.
    const QString sql =
        QStringLiteral("SELECT D_CJ.SysCode, D_CJ.Name, D_CJ.Unit, P.CorePrice, D_CJ.Code, D_CJ.ID, D_CJ.Kind, D_CJ.Type "
                       "FROM D_CJ LEFT JOIN (SELECT MateID, CorePrice FROM %1 WHERE CoreCode=?) AS P "
                       "ON D_CJ.ID = P.MateID ORDER BY D_CJ.SysCode")
            .arg(modSQL::PriceTable(QStringLiteral("D_CJDJ"), djCode));
    db::Recordset rs = normSystem.query(sql, {coreCode});
    grid::GridModel::BatchUpdate batch(list);
    list.clear();
    list.setCols(C::Count);
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    const std::pair<QString, int> heads[C::Count] = {
        {QString(), 100},
        {QStringLiteral("代号"), 800},
        {QStringLiteral("材机名称"), 3000},
        {QStringLiteral("单位"), 600},
        {QStringLiteral("地区单价"), 800},
        {QStringLiteral("定额号"), 0},
        {QStringLiteral("定额ID"), 0},
        {QStringLiteral("类型"), 500},
        {QStringLiteral("type"), 0}};
    for (int c = 0; c < C::Count; ++c) {
        list.setText(0, c, heads[c].first);
        list.setColWidth(c, heads[c].second);
    }
    const QString fields[] = {QStringLiteral("SysCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
                              QStringLiteral("CorePrice"), QStringLiteral("Code"), QStringLiteral("ID"),
                              QStringLiteral("Kind"), QStringLiteral("Type")};
    for (; !rs.eof(); rs.moveNext()) {
        const int row = list.rows();
        list.setRows(row + 1);
        // The null test goes by position and the text by name, so fields must keep the order of
        // the select list. Field 0 lands in column 1 because column 0 is the fixed column.
        for (int c = 0; c < C::Count - 1; ++c)
            list.setText(row, c + 1, rs.isNull(c) ? QString() : rs.text(fields[c]));
    }
}

int JumpToClass(const grid::GridModel& tree, int treeRow, grid::GridModel& list)
{
    if (treeRow < 1 || treeRow >= tree.rows() || list.rows() < 2)
        return -1;
    const QString code = tree.text(treeRow, 1).trimmed();
    if (code.isEmpty())
        return -1;
    // Class code 12 looks for the first item numbered 12000 or more. A class without items
    // therefore lands on the next higher one.
    const double first = modFuction::LeadingNumber(code) * 1000;
    for (int r = 1; r < list.rows(); ++r)
        if (modFuction::LeadingNumber(list.text(r, PickerColumns::SysCode)) >= first) {
            list.setCurrentCell(r, list.col() >= 1 ? list.col() : PickerColumns::SysCode);
            return r;
        }
    return -1;
}

}  // namespace measures
