/*
 * Builds the information grid from database records and turns a filled one into its tag text.
 * BuildInfoGrid clears the grid, has ApplyTableHead lay out the columns, and then appends the
 * DWinfo rows below the header. UnitWorkTag later reads the value column by position, so the row
 * order made here decides which piece of the tag means what.
 */
#include "editor/sheets/InfoGrid.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "storage/UnitWorkFile.h"

namespace {

grid::Alignment alignmentOf(const db::Recordset& rs, const char* field)
{
    // Null and codes outside the enumeration both give General, the highest code accepted.
    if (rs.isNull(QLatin1String(field)))
        return grid::Alignment::General;
    const long long code = rs.integer(QLatin1String(field));
    if (code < 0 || code > static_cast<long long>(grid::Alignment::General))
        return grid::Alignment::General;
    return static_cast<grid::Alignment>(code);
}

}  // namespace

void ApplyTableHead(db::Connection& mainConn, const QString& key, grid::GridModel& grid)
{
    // Queried before the grid is touched, so a query that throws leaves the layout as it was.
    db::Recordset rs = mainConn.query(
        QStringLiteral("select * from TableHead where key=? order by code"), {key});
    if (grid.rows() < 1)
        grid.setRows(1);
    // Each record fills the last column and adds another: three records fill columns 0 to 2 and
    // leave column 3, which gets width 0 at the end.
    grid.setCols(1);
    while (!rs.eof()) {
        const int col = grid.cols() - 1;
        grid.setCols(grid.cols() + 1);
        grid.setText(SheetColumns::HeaderRow, col, rs.text(QStringLiteral("FieldName")));
        grid.setColWidth(col, static_cast<int>(rs.integer(QStringLiteral("FieldLenth1"))));
        grid.setFixedAlignment(col, grid::Alignment::CenterCenter);
        grid.setColAlignment(col, alignmentOf(rs, "Align"));
        rs.moveNext();
    }
    grid.setColWidth(grid.cols() - 1, 0);
}

void BuildInfoGrid(db::Connection& mainConn, grid::GridModel& grid)
{
    grid::GridModel::BatchUpdate batch(grid);
    grid.clear();
    grid.setRows(1);
    grid.setFixedRows(1);
    ApplyTableHead(mainConn, EditorGrid::tableHeadKey(EditorGrid::Info), grid);
    // The table head may describe fewer columns than the code below writes, so the missing ones
    // are added.
    if (grid.cols() < InfoColumns::Count)
        grid.setCols(InfoColumns::Count);
    grid.setOutlineCol(InfoColumns::Outline);
    grid.setColAlignment(InfoColumns::Outline, grid::Alignment::CenterCenter);
    grid.setColAlignment(InfoColumns::ItemName, grid::Alignment::LeftCenter);
    grid.setColAlignment(InfoColumns::Value, grid::Alignment::LeftCenter);

    db::Recordset rs = mainConn.query(QStringLiteral("select * from DWinfo order by code"));
    while (!rs.eof()) {
        // The row count before growing is the new row's index; the first record lands in row 1,
        // under the header.
        const int row = grid.rows();
        grid.setRows(row + 1);
        const long long id = rs.integer(QStringLiteral("ID"));
        const int level = static_cast<int>(rs.integer(QStringLiteral("Class")));
        grid.setRowData(row, id);
        grid.setNode(row, true);
        grid.setOutlineLevel(row, level < 0 ? 0 : level);
        grid.setText(row, InfoColumns::ItemName, rs.text(QStringLiteral("Name")));
        grid.setText(row, InfoColumns::InputKind, rs.text(QStringLiteral("Kind")));
        grid.setText(row, InfoColumns::RecordId, QString::number(id));
        if (level == 0)
            grid.setBold(grid::CellRange(row, InfoColumns::Outline, row, InfoColumns::ItemName), true);
        rs.moveNext();
    }
}

QString UnitWorkTag(const grid::GridModel& info)
{
    QString tag;
    for (int row = 0; row < info.rows(); ++row) {
        // Empty values still add their ";", since a value is found by its position: "V", "a" and
        // "" give "V;a;;".
        tag += UnitWorkFile::tagValue(info.text(row, InfoColumns::Value));
        tag += QLatin1Char(';');
    }
    return tag;
}
