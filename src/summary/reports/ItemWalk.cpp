/*
 * Turns the records of one query into item rows, each followed by the rows of its children. A new
 * work or item is found by comparing its key with the previous record's, so the query's order must
 * keep the records of a work, and of an item within it, together. Each row is filled in the grid's
 * empty last row and addRow then supplies the next, so the walk ends with one empty row that
 * finish removes.
 */
#include "summary/reports/ItemWalk.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace summary::reports {

namespace {

// One entry per column in the same order, because write pairs columns and fields by position; -1
// marks a cell that is not read through a single field.
std::vector<int> fieldsOf(const db::Recordset& rs, const std::vector<RowColumn>& columns)
{
    std::vector<int> out;
    for (const RowColumn& c : columns)
        out.push_back(c.cell == RowCell::Field ? needField(rs, c.field) : -1);
    return out;
}

}  // namespace

SectionEnd runItemTable(PreviewBuild& build, const ReportInputs& inputs, const ItemTable& table)
{
    const QString sql = table.select + table.from + QStringLiteral("WHERE ") + (table.bracketFilter ? QStringLiteral("(") : QString())
                        + inputs.filter + table.tail;
    db::Recordset rs = build.GetRecordset(sql);
    if (rs.eof())
        return {true, {}};
    const int work = needField(rs, table.workField);
    const int item = needField(rs, table.itemField);
    const int own = needField(rs, table.serialField);
    const int name = needField(rs, QStringLiteral("Name"));
    const std::vector<int> itemFields = fieldsOf(rs, table.itemColumns);
    const std::vector<int> childFields = fieldsOf(rs, table.childColumns);
    SerialNumbers serial(SerialRule::CounterOrOwnCode, build.options().SequenceNum);
    long long lastWork = -1;
    long long lastItem = -1;
    QString itemSerial;
    const auto write = [&](int row, const std::vector<RowColumn>& columns, const std::vector<int>& fields, bool condition) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].onCondition || condition)
                build.setCell(row, columns[i].column, cellText(columns[i], rs, fields[i]));
    };
    while (!rs.eof()) {
        const long long w = rs.integer(work);
        if (w != lastWork)
            build.InsertNameRows(int(w), table.nameColumn);
        const long long i = rs.integer(item);
        if (i != lastItem) {
            // Taken after InsertNameRows, since the name rows are written into the same last rows
            // of the grid.
            const int row = build.writeRow();
            itemSerial = serial.next(formatted(rs.value(own), Format::Text));
            if (!itemSerial.isEmpty() || table.analysis)
                build.setCell(row, 0, itemSerial);
            build.markItemStart(row);
            write(row, table.itemColumns, itemFields, true);
            if (const int style = table.itemStyle ? table.itemStyle(rs) : 0)
                build.SetRowFont(row, style);
            lastItem = i;
            build.addRow();
        }
        const int row = build.writeRow();
        if (table.analysis)
            build.setCell(row, 0, itemSerial);
        write(row, table.childColumns, childFields, !table.childCondition || table.childCondition(rs));
        lastWork = w;
        build.SetRowFont(row, 1);
        // The child's cells are already filled here; the name decides whether they stay. An item
        // with two named children takes three rows, one whose only record has a Null child takes
        // one, and the next record reuses the cleared row.
        if (!formatted(rs.value(name), Format::Text).isEmpty())
            build.addRow();
        else
            build.clearRow(row);  // an item without children leaves nothing in the spare row
        rs.moveNext();
    }
    if (table.analysis) {
        build.BuildMergeRanges(QStringLiteral("0,1,2"), true, 1);
        build.endMergeRangesAbove(build.writeRow());
        build.InitColumnInfo(2);
    }
    return {false, table.columnTypes};
}

}  // namespace summary::reports
